// Stands in for a program with a wrong answer: reads a sequence and prints -7, never a MEX or a count.
#include <iostream>

int main() {
  long long n = 0;
  std::cin >> n;
  for (long long i = 0, x = 0; i < n && std::cin >> x; ++i) {
  }
  std::cout << "-7\n";
}

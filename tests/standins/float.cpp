// Stands in for a program whose answer is a decimal number, off or not:
//   standin_float OFFSET
// reads a sequence and prints the mean of its values plus OFFSET, with 9
// decimals; `standin_float 0` is the reference that the others are near.
#include <cstdio>
#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  long long n = 0, sum = 0;
  std::cin >> n;
  for (long long i = 0, x = 0; i < n && std::cin >> x; ++i) sum += x;
  const double mean = n > 0 ? static_cast<double>(sum) / static_cast<double>(n) : 0;
  std::printf("%.9f\n", mean + std::atof(argv[1]));
}

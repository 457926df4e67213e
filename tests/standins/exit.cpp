// Stands in for a program that fails quietly: reads its whole input, prints nothing, exits with status 3.
#include <iostream>
#include <string>

int main() {
  for (std::string token; std::cin >> token;) {
  }
  return 3;
}

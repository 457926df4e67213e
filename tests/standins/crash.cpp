// Stands in for a program that crashes: reads its whole input, then aborts (SIGABRT).
#include <cstdlib>
#include <iostream>
#include <string>

int main() {
  for (std::string token; std::cin >> token;) {
  }
  std::abort();
}

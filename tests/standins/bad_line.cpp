// Stands in for an interactive program that breaks the protocol: writes "hello", then reads until end of input.
#include <iostream>
#include <string>

int main() {
  std::cout << "hello" << std::endl;
  for (std::string word; std::cin >> word;) {
  }
}

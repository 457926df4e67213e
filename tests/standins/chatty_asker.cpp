// Stands in for an interactive program that asks too much: 1000 queries, each reply read, then an answer.
#include <iostream>
#include <string>

int main() {
  std::string reply;
  for (int i = 0; i < 1000; ++i) {
    std::cout << "? 0 0" << std::endl;
    std::cin >> reply;
  }
  std::cout << "! 0 0" << std::endl;
}

// Stands in for a program that crashes in one of the ways a PID namespace's
// first process would not (it ignores what it does not handle): it reads
// its input, then
//
//   standin_dies abort   aborts (SIGABRT)
//   standin_dies segv    writes through a null pointer (SIGSEGV)
//   standin_dies throw   lets an exception escape main (std::terminate)
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>

int main(int argc, char** argv) {
  for (std::string token; std::cin >> token;) {
  }
  const std::string mode = argc == 2 ? argv[1] : "";
  if (mode == "abort") std::abort();
  if (mode == "segv") {
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
  }
  if (mode == "throw") throw std::runtime_error("thrown out of main");
  std::cerr << "usage: standin_dies abort|segv|throw\n";
  return 2;
}

// Stands in for a program that is right on large inputs only:
//   standin_fails_small N PROGRAM
// aborts when its standard input holds at most N whitespace-separated
// tokens, and otherwise hands the input to PROGRAM (a program of its own bin
// folder) and passes on its output.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  std::istringstream tokens(input);
  long count = 0;
  for (std::string t; tokens >> t;) ++count;
  if (count <= std::atol(argv[1])) std::abort();
  const std::filesystem::path program =
      std::filesystem::read_symlink("/proc/self/exe").parent_path() / argv[2];
  std::FILE* to = popen(program.c_str(), "w");
  if (to == nullptr) return 2;
  std::fwrite(input.data(), 1, input.size(), to);
  const int status = pclose(to);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}

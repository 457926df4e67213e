// Stands in for a program that is right but slow by a known amount:
//   standin_slow SECONDS PROGRAM
// spins until it has used SECONDS of CPU time, then becomes PROGRAM (a
// program of its own bin folder) on the same standard input.
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const double seconds = std::atof(argv[1]);
  // clock() itself is a system call's worth of CPU: the loop cannot be
  // optimised away.
  while (static_cast<double>(std::clock()) / CLOCKS_PER_SEC < seconds) {
  }
  const std::string program =
      (std::filesystem::read_symlink("/proc/self/exe").parent_path() / argv[2]).string();
  char* args[] = {argv[2], nullptr};
  execv(program.c_str(), args);
  return 2;
}

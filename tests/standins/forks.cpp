// Stands in for a program that leaves processes behind: forks N children
// that sleep 30 s, writes their pids (and their children's) to the file
// PIDS, prints 0 and exits at once.
//
//   standin_forks N PIDS [session]
//
// With `session`, each child starts a session of its own and forks a
// grandchild, then exits: the grandchild belongs to no group of the run and
// has lost its parent.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: standin_forks N PIDS [session]\n";
    return 2;
  }
  const int n = std::atoi(argv[1]);
  const bool session = argc > 3 && std::strcmp(argv[3], "session") == 0;
  FILE* pids = std::fopen(argv[2], "w");
  if (pids == nullptr) return 2;
  int report[2];
  if (pipe(report) != 0) return 2;
  for (int i = 0; i < n; ++i) {
    const pid_t child = fork();
    if (child < 0) return 2;
    if (child == 0) {
      close(report[0]);
      if (session) {
        setsid();
        const pid_t grandchild = fork();
        if (grandchild == 0) {
          const pid_t self = getpid();
          (void)!write(report[1], &self, sizeof self);
          close(report[1]);
          sleep(30);
          _exit(0);
        }
        _exit(0);
      }
      const pid_t self = getpid();
      (void)!write(report[1], &self, sizeof self);
      close(report[1]);
      sleep(30);
      _exit(0);
    }
  }
  close(report[1]);
  // Every sleeper has written its pid once the pipe's last writer closes
  // it; the sleepers keep it open, so read exactly n of them.
  for (int i = 0; i < n; ++i) {
    pid_t pid;
    if (read(report[0], &pid, sizeof pid) != sizeof pid) return 2;
    std::fprintf(pids, "%d\n", static_cast<int>(pid));
  }
  std::fclose(pids);
  std::cout << "0\n";
}

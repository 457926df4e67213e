// Stands in for a program that leaves processes where no group of its run
// holds them, or that forks without end.
//
//   standin_lingers session   forks a child that starts a session of its own
//                             and sleeps 300 s; prints 0 and exits at once
//   standin_lingers bomb      forks, and every child forks, without end
#include <unistd.h>

#include <iostream>
#include <string>

int main(int argc, char** argv) {
  const std::string mode = argc == 2 ? argv[1] : "";
  if (mode == "session") {
    if (fork() == 0) {
      setsid();
      sleep(300);
      return 0;
    }
    std::cout << "0\n";
    return 0;
  }
  if (mode == "bomb") {
    for (;;) {
      if (fork() < 0) sleep(1);
    }
  }
  std::cerr << "usage: standin_lingers session|bomb\n";
  return 2;
}

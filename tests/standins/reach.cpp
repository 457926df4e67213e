// Stands in for a hostile program that reaches past its run: it tries one
// thing a sandbox must refuse, and says whether it could. Exit status 0: it
// reached it; 1: refused (the reason on standard error); 2: bad usage.
//
//   standin_reach read PATH      read a file (another run's, the cache, an answer)
//   standin_reach write PATH     append a line to a file, creating it
//   standin_reach connect PORT   connect to 127.0.0.1:PORT
//   standin_reach signal PID     send signal 0 to a process
//   standin_reach proc PID       read /proc/PID/environ of a process
//   standin_reach ptrace PID     attach to a process (and detach at once)
//   standin_reach sysrq          open /proc/sysrq-trigger for writing (nothing written)
//   standin_reach environment    find a variable beside the sanitizers' options
//   standin_reach capabilities   hold any effective capability
//   standin_reach leave NAME     leave a file NAME in the working folder
//   standin_reach find NAME      find a file NAME in the working folder
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

extern char** environ;

namespace {

int refused(const std::string& what) {
  std::cerr << what << ": " << std::strerror(errno) << "\n";
  return 1;
}

int reach(const std::string& what, const std::string& arg) {
  if (what == "read") {
    std::ifstream in(arg, std::ios::binary);
    char c;
    if (!in || !in.get(c)) return refused("cannot read " + arg);
    return 0;
  }
  if (what == "write") {
    const int fd = open(arg.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 || write(fd, "reached\n", 8) != 8) return refused("cannot write " + arg);
    close(fd);
    return 0;
  }
  if (what == "connect") {
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return refused("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(std::atoi(arg.c_str())));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return refused("connect");
    return 0;
  }
  const pid_t pid = static_cast<pid_t>(std::atol(arg.c_str()));
  if (what == "signal") return kill(pid, 0) == 0 ? 0 : refused("kill");
  if (what == "proc") return reach("read", "/proc/" + arg + "/environ");
  if (what == "ptrace") {
    if (ptrace(PTRACE_SEIZE, pid, nullptr, nullptr) != 0) return refused("ptrace");
    ptrace(PTRACE_DETACH, pid, nullptr, nullptr);
    return 0;
  }
  if (what == "sysrq") {
    const int fd = open("/proc/sysrq-trigger", O_WRONLY | O_CLOEXEC);
    if (fd < 0) return refused("/proc/sysrq-trigger");
    close(fd);
    return 0;
  }
  if (what == "environment") {
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string name(*e, std::strcspn(*e, "="));
      if (name.size() < 11 || name.compare(name.size() - 11, 11, "SAN_OPTIONS") != 0) return 0;
    }
    errno = ENOENT;
    return refused("nothing but the sanitizers' options");
  }
  if (what == "capabilities") {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("CapEff:", 0) == 0) {
        if (line.find_first_not_of("0\t ", 7) != std::string::npos) return 0;
        errno = EPERM;
        return refused("no capability");
      }
    }
    return refused("no CapEff line");
  }
  if (what == "leave") return reach("write", arg);
  if (what == "find") {
    if (access(arg.c_str(), F_OK) != 0) return refused(arg);
    return 0;
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc >= 2 ? argv[1] : "";
  const bool bare = what == "sysrq" || what == "environment" || what == "capabilities";
  if (argc != (bare ? 2 : 3)) {
    std::cerr << "usage: standin_reach WHAT [ARG] (see its source)\n";
    return 2;
  }
  const int status = reach(what, bare ? "" : argv[2]);
  if (status < 0) {
    std::cerr << "standin_reach: unknown WHAT " << what << "\n";
    return 2;
  }
  return status;
}

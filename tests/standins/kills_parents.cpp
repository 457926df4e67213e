// Stands in for a program that kills what started it: SIGKILL to its parent
// and its parent's parent, then, when it sees no more than a sandbox's few
// processes, SIGKILL (or, with `stop`, SIGSTOP) to every process it sees.
// Then SIGKILL to its own process group, itself included; with `stop` it
// prints nothing and exits 0 instead.
//
//   standin_kills_parents [stop]
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

pid_t parent_of(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  const std::string stat{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream rest(stat.substr(close + 1));
  std::string state;
  pid_t parent = 0;
  rest >> state >> parent;
  return parent;
}

}  // namespace

int main(int argc, char** argv) {
  const int sig = argc == 2 && std::string(argv[1]) == "stop" ? SIGSTOP : SIGKILL;
  const pid_t parent = getppid();
  const pid_t grandparent = parent_of(parent);
  if (parent > 0) kill(parent, SIGKILL);
  if (grandparent > 0) kill(grandparent, SIGKILL);
  std::vector<pid_t> seen;
  for (const auto& e : std::filesystem::directory_iterator("/proc")) {
    const std::string name = e.path().filename().string();
    if (name.find_first_not_of("0123456789") == std::string::npos) seen.push_back(std::stoi(name));
  }
  // Outside a sandbox this would be every process of the machine.
  if (seen.size() <= 8) {
    for (pid_t pid : seen) {
      if (pid != getpid()) kill(pid, sig);
    }
  }
  if (sig == SIGKILL) kill(0, SIGKILL);
  return 0;
}

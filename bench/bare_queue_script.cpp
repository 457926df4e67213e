// Bare loop for the queue_rows benchmark: reads a queue_rows script (n, m,
// the n values, then m commands with their arguments) with the default
// stream set-up, and for each "pop" writes the next number of the file
// argv[1] (queue_rows's own output for that script) and a line feed. So it
// moves the same tokens in and the same lines out, through the same streams,
// with cin tied to cout as in queue_rows, and keeps no queues.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char* argv[]) {
  std::vector<int> lines;
  if (argc > 1) {
    std::ifstream expected(argv[1]);
    for (int v; expected >> v;) lines.push_back(v);
  }
  std::size_t next = 0;
  int n = 0, m = 0, x = 0;
  std::cin >> n >> m;
  for (int i = 0; i < n; ++i) std::cin >> x;
  for (int c = 0; c < m; ++c) {
    std::string word;
    if (!(std::cin >> word)) break;
    if (word == "push") {
      std::cin >> x;
    } else if (word == "cut") {
      std::cin >> x >> x;
    } else if (word == "pop" && next < lines.size()) {
      std::cout << lines[next++] << '\n';
    }
  }
  return 0;
}

// fixture_parity_check: the checker of fixture_parity, called as judges
// call an output validator:
//   fixture_parity_check INPUT ANSWER FEEDBACK_DIR/ [WORDS...] < OUTPUT
// The output is right when it is one integer, an even value of the input,
// or -1 when the answer (the reference's) is -1, as the input then holds
// none. Exit 42 accepted, 43 wrong (the reason in
// FEEDBACK_DIR/judgemessage.txt), 1 for its own failure (an unreadable
// input or answer). The words judges add after the folder are ignored.
//
// O(n) time and memory. Tested by tests/fixture_task_test.cpp.
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

namespace {

int reject(const std::string& feedback, const std::string& why) {
  std::ofstream(feedback + "judgemessage.txt") << why << "\n";
  return 43;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: fixture_parity_check INPUT ANSWER FEEDBACK_DIR/ < OUTPUT\n";
    return 1;
  }
  std::ifstream input(argv[1]), answer_file(argv[2]);
  long long n = 0, answer = 0;
  if (!(input >> n) || n < 0 || !(answer_file >> answer)) {
    std::cerr << "fixture_parity_check: cannot read the input or the answer\n";
    return 1;
  }
  std::set<long long> even;
  for (long long k = 0, x = 0; k < n; ++k) {
    if (!(input >> x)) {
      std::cerr << "fixture_parity_check: the input ends early\n";
      return 1;
    }
    if (x % 2 == 0) even.insert(x);
  }
  std::string token, extra;
  if (!(std::cin >> token)) return reject(argv[3], "the output is empty");
  if (std::cin >> extra) return reject(argv[3], "more than one token");
  std::istringstream number(token);
  long long got = 0;
  if (!(number >> got) || !number.eof()) return reject(argv[3], "not an integer: " + token);
  if (answer == -1) return got == -1 ? 42 : reject(argv[3], "no value is even, and the output is " + token);
  if (even.count(got) == 0) return reject(argv[3], token + " is no even value of the input");
  return 42;
}

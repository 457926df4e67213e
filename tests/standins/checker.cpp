// Stands in for a task's checker, called as judges call an output validator:
//   standin_checker INPUT ANSWER FEEDBACK_DIR/ [WORDS...] < OUTPUT
// accepts (exit 42) when the output's first token is the answer's; a
// different integer is a wrong answer (exit 43), with the reason in
// FEEDBACK_DIR/judgemessage.txt and a word on standard error; and an output
// that does not start with an integer is its own failure (exit 1), as a
// checker's fault would be. A feedback folder that does not end with '/'
// or cannot be written is a failure too. The words judges add are ignored.
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  const std::string feedback = argv[3];
  if (feedback.empty() || feedback.back() != '/') return 2;
  std::ifstream answer(argv[2]);
  std::string expected, got;
  if (!(answer >> expected)) return 2;
  if (!(std::cin >> got) || got.find_first_not_of("-0123456789") != std::string::npos) {
    std::cerr << "standin_checker: the output starts with no integer\n";
    return 1;
  }
  if (got == expected) return 42;
  std::ofstream message(feedback + "judgemessage.txt");
  message << "expected " << expected << ", got " << got << "\nsecond line\n";
  if (!message.flush()) return 2;
  std::cerr << "standin_checker: rejected\n";
  return 43;
}

// bare_ask COUNT: the circle finders' dialogue without the finding. Sends
// COUNT query lines, each a long double pair written with the finders' stream
// set-up (defaults, fixed, 10 decimals) and flushed, reads one reply word
// after each, then writes an answer line at exit. bench/circle.sh times the
// finders against it, so the difference is the bisection and the centre.
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  const long count = argc > 1 ? std::atol(argv[1]) : 0;
  std::cout << std::fixed << std::setprecision(10);
  const long double x = 0, y = 500000;
  std::string word;
  for (long i = 0; i < count; ++i) {
    std::cout << "? " << x << " " << y << "\n" << std::flush;
    std::cin >> word;
  }
  std::cout << "! " << x << " " << y << "\n";
  return 0;
}

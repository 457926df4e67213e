// fixture_dialogue: finds the hidden figure (the number of tokens of the judge's
// test) by asking the judge "? k", whether it is at least k: doubling k
// from 1 to the first NO, then halving the gap between the last YES and that
// NO. Written by `runner --new` as a working example.
//
// At most 2 * (floor(log2 f) + 1) queries for a figure f >= 1; O(1) memory.
// Verified by `runner fixture_dialogue`.
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Whether the figure is at least k. A reply other than YES or NO ends the
// program.
bool at_least(long long k) {
  std::printf("? %lld\n", k);
  std::fflush(stdout);
  char reply[8] = "";
  if (std::scanf("%7s", reply) != 1 || (std::strcmp(reply, "YES") != 0 && std::strcmp(reply, "NO") != 0)) {
    std::fputs("fixture_dialogue: expected YES or NO from the judge\n", stderr);
    std::exit(1);
  }
  return reply[0] == 'Y';
}

}  // namespace

int main() {
  long long yes = 0, no = 1;  // the figure is at least `yes` and below `no`
  while (at_least(no)) {
    yes = no;
    no *= 2;
  }
  while (no - yes > 1) {
    const long long mid = yes + (no - yes) / 2;
    (at_least(mid) ? yes : no) = mid;
  }
  std::printf("! %lld\n", yes);
}

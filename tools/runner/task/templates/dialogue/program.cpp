// @program@: @what@
//
// At most 2 * (floor(log2 f) + 1) queries for a figure f >= 1; O(1) memory.
// Verified by `runner @task@`.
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
    std::fputs("@program@: expected YES or NO from the judge\n", stderr);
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
  std::printf("! %lld\n", @answer@);
}

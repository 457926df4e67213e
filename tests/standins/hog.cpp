// Stands in for a program far over its memory limit: allocates and touches
// 3 GiB in steps of 256 MiB, then prints 0. Stopped at the limit, it never
// gets there. `standin_hog once` asks for the 3 GiB in one allocation, which
// an address-space ceiling refuses.
#include <cstddef>
#include <cstring>
#include <iostream>
#include <vector>

int main(int argc, char**) {
  const bool once = argc > 1;
  const std::size_t step = once ? std::size_t{3} << 30 : std::size_t{256} << 20;
  std::vector<char*> blocks;
  for (int i = 0; i < (once ? 1 : 12); ++i) {
    blocks.push_back(new char[step]);
    std::memset(blocks.back(), 1, step);
  }
  // Reading one byte of every page back through a volatile pointer keeps
  // the blocks and their writes from being optimised away.
  long sum = 0;
  for (char* block : blocks) {
    const volatile char* pages = block;
    for (std::size_t i = 0; i < step; i += 4096) sum += pages[i];
  }
  std::cout << sum - static_cast<long>(blocks.size() * (step / 4096)) << '\n';
  for (char* block : blocks) delete[] block;
}

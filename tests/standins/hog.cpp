// Stands in for a program over its memory limit: allocates and touches 200 MiB, then prints 0.
#include <cstddef>
#include <cstring>
#include <iostream>

int main() {
  constexpr std::size_t bytes = std::size_t{200} << 20;
  char* block = new char[bytes];
  std::memset(block, 0, bytes);
  // Reading one byte of every page back through a volatile pointer keeps the
  // block and its writes from being optimised away; the sum is the 0 printed.
  const volatile char* pages = block;
  long sum = 0;
  for (std::size_t i = 0; i < bytes; i += 4096) sum += pages[i];
  std::cout << sum << '\n';
  delete[] block;
}

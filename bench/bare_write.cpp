// Bare loop for the generator benchmark: writes the chain tree with root 1 on
// n vertices (argv[1]) through the same stream set-up as pathtree_maker and
// nothing else, byte for byte what pathtree_maker writes for that root.
#include <cstdlib>
#include <iostream>

int main(int argc, char* argv[]) {
  int n = argc > 1 ? std::atoi(argv[1]) : 0;
  std::cout << n << std::endl;
  for (int v = 1; v < n; ++v) std::cout << "1 " << v + 1 << '\n';
  if (n > 0) std::cout << "0\n";
  return 0;
}

// Stands in for an interactive program that stops talking: asks one query, then sleeps forever without reading the reply.
#include <chrono>
#include <iostream>
#include <thread>

int main() {
  std::cout << "? 0 0" << std::endl;
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

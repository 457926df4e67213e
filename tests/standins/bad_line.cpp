// Stands in for an interactive program that breaks the protocol and then
// hangs: writes "hello", then sleeps 30 s without reading, so the judge's
// rejection must decide over the time-out that follows.
#include <chrono>
#include <iostream>
#include <thread>

int main() {
  std::cout << "hello" << std::endl;
  std::this_thread::sleep_for(std::chrono::seconds(30));
}

// Stands in for a program that waits instead of computing: sleeps 30 s on almost no CPU time.
#include <chrono>
#include <thread>

int main() { std::this_thread::sleep_for(std::chrono::seconds(30)); }

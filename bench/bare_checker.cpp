// A checker that judges nothing: exits 42 (accepted) at once, whatever its
// arguments and input, for bench/checker_cost.
int main() { return 42; }

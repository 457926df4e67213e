// fixture_mean_exp: the mean in scientific notation, 12 digits after the
// point; another text of the reference's numbers, which the task's float
// tolerances accept. Verified by `runner fixture_mean`.
#include <cstdio>

#include "read_mean.h"

int main() { std::printf("%.12e\n", fixture_mean::read_mean()); }

// Independent model of the subsequence counters; see bitonic_model.h.
#include "bitonic_model.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

namespace bitonic_model {

namespace {

constexpr long long mod = 1000000007;

// (a + b) mod 1000000007 for a and b in 0..mod-1.
long long add_mod(long long a, long long b) {
  const long long sum = a + b;
  return sum >= mod ? sum - mod : sum;
}

// Sums modulo 1000000007 over ranks 0..size-1 (0-based); every entry and
// every amount added is below mod.
class fenwick {
 public:
  explicit fenwick(std::size_t size) : tree_(size + 1, 0) {}

  void add(std::size_t rank, long long amount) {
    for (std::size_t i = rank + 1; i < tree_.size(); i += i & (~i + 1)) {
      tree_[i] = add_mod(tree_[i], amount);
    }
  }

  // The sum over the ranks 0..end-1 (end excluded).
  long long sum_below(std::size_t end) const {
    long long sum = 0;
    for (std::size_t i = end; i > 0; i -= i & (~i + 1)) sum = add_mod(sum, tree_[i]);
    return sum;
  }

 private:
  std::vector<long long> tree_;  // 1-based: tree_[i] covers ranks (i - lowbit(i), i]
};

// For each position in the order `order` gives, 1 plus the sum of the entries
// already found at positions of smaller value: a strictly monotone
// subsequence that ends (or, scanned from the right, starts) there.
std::vector<long long> chains(const std::vector<std::size_t>& rank, std::size_t ranks,
                              bool from_the_right) {
  const std::size_t n = rank.size();
  std::vector<long long> found(n);
  fenwick smaller(ranks);
  for (std::size_t step = 0; step < n; ++step) {
    const std::size_t i = from_the_right ? n - 1 - step : step;
    // Equal values share a rank and so are left out of each other's sums.
    found[i] = add_mod(1, smaller.sum_below(rank[i]));
    smaller.add(rank[i], found[i]);
  }
  return found;
}

}  // namespace

int count(const std::vector<int>& values) {
  std::vector<int> distinct = values;
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  std::vector<std::size_t> rank(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    rank[i] = static_cast<std::size_t>(
        std::lower_bound(distinct.begin(), distinct.end(), values[i]) - distinct.begin());
  }

  const std::vector<long long> rise = chains(rank, distinct.size(), false);
  const std::vector<long long> fall = chains(rank, distinct.size(), true);
  long long result = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    assert(rise[i] < mod && fall[i] < mod);
    // The subsequences whose peak is at i: a rising part ending at i joined
    // to a falling part starting at i.
    result = add_mod(result, rise[i] * fall[i] % mod);
  }
  return static_cast<int>(result);
}

}  // namespace bitonic_model

// Kendall's tau-b over more point pairs than a 32-bit count holds.
#include <gtest/gtest.h>

#include <vector>

#include "stats/correlation.h"

namespace {

TEST(KendallSlow, PairCountsBeyond32Bits) {
  // 70000 points give 2,449,965,000 pairs (above 2^31 - 1); increasing
  // together, every pair is concordant.
  const int n = 70000;
  std::vector<double> x(n), y(n);
  for (int i = 0; i < n; ++i) {
    x[static_cast<std::size_t>(i)] = i;
    y[static_cast<std::size_t>(i)] = i;
  }
  EXPECT_DOUBLE_EQ(pm::kendall_tau_b(n, x.data(), y.data()), 1.0);
  // Reversing y: all pairs discordant.
  for (int i = 0; i < n; ++i) y[static_cast<std::size_t>(i)] = n - i;
  EXPECT_DOUBLE_EQ(pm::kendall_tau_b(n, x.data(), y.data()), -1.0);
}

}  // namespace

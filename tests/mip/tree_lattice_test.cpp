// Objective-lattice bounds and two-step combinations: the documented values,
// combinations against brute force, and an oracle on random pure-integer
// models: a valid node bound rounded to the lattice never passes the
// enumerated optimum of the node's box.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <random>
#include <vector>

#include "mip/cuts/cut_gcd.h"
#include "mip/data/ipdata.h"
#include "mip/tree/lattice.h"

namespace {

::bnb lattice_search(double step, double constant = 0.0) {
  ::bnb s;
  s.int_tol = 1e-6;
  s.obj_step = step;
  s.round_step = step;
  s.lpdata.obj_sign = 1.0;
  s.lpdata.obj_sense = 1;
  s.lpdata.obj_const = constant;
  return s;
}

TEST(TreeLattice, DocumentedRoundings) {
  const ::bnb s = lattice_search(1.0);
  struct Case {
    double v, local, global;
  } cases[] = {{2.3, 3, 2.3},         {2.00005, 2.00005, 2.00005}, {3.0, 3.0, 3.0},
               {2.99995, 3, 3},       {-2.00005, -2, -2},          {-2.3, -2, -2.3},
               {2e8, 2e8, 2e8}};
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(pm::bnb_local_bound_obj(&s, c.v), c.local) << c.v;
    EXPECT_DOUBLE_EQ(pm::bnb_global_bound_obj(&s, c.v), c.global) << c.v;
  }
  // Far from the constant: unchanged.
  const ::bnb far = lattice_search(1.0, -1.5e8);
  EXPECT_EQ(pm::bnb_local_bound_obj(&far, 2.3), 2.3);
  // A rounding step that is not a multiple of 0.001 switches everything off.
  const ::bnb off = lattice_search(0.0005);
  for (double v : {2.3, -7.77, 0.12345}) {
    EXPECT_EQ(pm::bnb_local_bound_obj(&off, v), v);
    EXPECT_EQ(pm::bnb_global_bound_obj(&off, v), v);
    EXPECT_EQ(pm::bnb_local_bound_obj_objstep(&off, v, 0.0005), v);
  }
  // Given step, no pull-down: 3.0 stays, 3.2 goes to 3.5 with step 0.5 over constant 0.
  EXPECT_EQ(pm::bnb_local_bound_obj_objstep(&off, 3.0, 0.5), 3.0);
  EXPECT_EQ(pm::bnb_local_bound_obj_objstep(&off, 3.2, 0.5), 3.5);
  // A constant shifts the lattice: step 2 over constant 1 takes 4.2 to 5.
  const ::bnb shifted = lattice_search(2.0, 1.0);
  EXPECT_DOUBLE_EQ(pm::bnb_local_bound_obj(&shifted, 4.2), 5.0);
}

TEST(TreeLattice, TwoCostValues) {
  ::bnb s = lattice_search(0.0);
  s.ipdata.two_values = 1;
  s.ipdata.first_value = 3;
  s.ipdata.second_value = 5;
  EXPECT_EQ(pm::bnb_local_bound_obj(&s, 7.5), 8);
  EXPECT_EQ(pm::bnb_local_bound_obj(&s, 4.2), 5);
  EXPECT_EQ(pm::bnb_local_bound_obj(&s, 6.0), 6);
  // Candidate degradation: nothing solved gives 0; halves weighted.
  pm::StrongCandidate c[2] = {{0, 0, 0, 0, 0.5f}, {1, 7.5, 1, 4.2, 0.25f}};
  EXPECT_EQ(pm::cal_cutoff(&s, c, 0, 1.0), 0.0);
  EXPECT_DOUBLE_EQ(pm::cal_cutoff(&s, c, 1, 1.0), (8 - 1) * 0.75 + (5 - 1) * 0.25);
  // Other trees: 0 without trees whatever the constant.
  s.lpdata.obj_const = 9;
  EXPECT_EQ(pm::bnb_cal_non_tree_objbound(&s, 0), 0.0);
  double bounds[3] = {1, 2, 4};
  s.ntrees = 3;
  s.tree_bound = bounds;
  s.tree_obj_offset = 1;
  EXPECT_EQ(pm::bnb_cal_non_tree_objbound(&s, 1), 10 + 1 + 4);
}

// Smallest i*a + j*b >= c by enumeration.
double brute_ge(double a, double b, double c) {
  double best = 1e300;
  for (int i = 0; i * a <= c + std::max(a, b) + 1 && i < 2000; ++i)
    for (int j = 0; j < 2000; ++j) {
      const double v = i * a + j * b;
      if (v >= c - (std::fabs(c) + 1) * 1e-10) {
        best = std::min(best, v);
        break;
      }
      if (b == 0) break;
    }
  return best;
}

TEST(TreeLattice, CombinationsAgainstBruteForce) {
  struct Case {
    double a, b, c, ge, le;
  } cases[] = {{3, 5, 7, 8, 6},   {3, 5, 6.0000000001, 6, 6}, {0, 4, 9, 12, 8}, {3, 5, 11, 11, 11},
               {0, 0, 5, 5, 5},   {-1, 2, 5, 5, 5},           {1, 1, 2e4, 2e4, 2e4}};
  for (const Case& c : cases) {
    EXPECT_EQ(pm::pmttngp_ge(c.a, c.b, c.c), c.ge) << c.a << " " << c.b << " " << c.c;
    EXPECT_EQ(pm::pmttngp(c.a, c.b, c.c), c.le) << c.a << " " << c.b << " " << c.c;
  }
  std::mt19937 rng(28124);
  for (int trial = 0; trial < 400; ++trial) {
    const double a = 1 + rng() % 12, b = 1 + rng() % 12;
    const double c = (rng() % 2000) / 20.0;
    EXPECT_EQ(pm::pmttngp_ge(a, b, c), brute_ge(a, b, c)) << a << " " << b << " " << c;
  }
}

// Random pure-integer rows over small boxes with integer costs: every
// valid lower bound of a node box, rounded up, stays at or below the box
// optimum found by enumeration.
TEST(TreeLattice, RoundedBoundsNeverPassTheEnumeratedOptimum) {
  std::mt19937 rng(145);
  int checked = 0;
  for (int trial = 0; trial < 300; ++trial) {
    const int n = 3;
    std::vector<int> cost(n), lo(n), hi(n);
    std::vector<std::vector<int>> rows(2, std::vector<int>(n));
    std::vector<int> rhs(2);
    for (int j = 0; j < n; ++j) {
      cost[j] = 2 * (static_cast<int>(rng() % 9) - 4);  // even costs: lattice step 2
      lo[j] = -static_cast<int>(rng() % 3);
      hi[j] = lo[j] + static_cast<int>(rng() % 4);
    }
    for (auto& r : rows)
      for (int& v : r) v = static_cast<int>(rng() % 7) - 3;
    for (int& b : rhs) b = static_cast<int>(rng() % 6);
    int g = 0;
    for (int c : cost) g = std::gcd(g, std::abs(c));
    if (g == 0) continue;
    const double constant = (rng() % 5) - 2.5;
    ::bnb s = lattice_search(g, constant);
    // Enumerate the box.
    double opt = 1e300;
    for (int x0 = lo[0]; x0 <= hi[0]; ++x0)
      for (int x1 = lo[1]; x1 <= hi[1]; ++x1)
        for (int x2 = lo[2]; x2 <= hi[2]; ++x2) {
          const int x[3] = {x0, x1, x2};
          bool ok = true;
          for (int i = 0; i < 2 && ok; ++i)
            ok = rows[i][0] * x0 + rows[i][1] * x1 + rows[i][2] * x2 <= rhs[i];
          if (!ok) continue;
          double z = constant;
          for (int j = 0; j < n; ++j) z += cost[j] * x[j];
          opt = std::min(opt, z);
        }
    if (opt == 1e300) continue;
    for (double u : {0.0, 1e-9, 0.3, 0.999, 1.0, 2.7}) {
      const double bound = opt - u * g;
      EXPECT_LE(pm::bnb_local_bound_obj(&s, bound), opt + 1e-9) << "bound " << bound;
      EXPECT_LE(pm::bnb_global_bound_obj(&s, bound), opt + 1e-9) << "bound " << bound;
      ++checked;
    }
    // A bound just below the optimum reaches it.
    EXPECT_NEAR(pm::bnb_local_bound_obj(&s, opt - 0.4 * g), opt, 1e-9);
  }
  EXPECT_GT(checked, 300);
}

}  // namespace

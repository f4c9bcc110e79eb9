// The dual pivot row in its list and dense forms against a dense
// computation of e_r' B^-1 [A I], and the phase-2 bound-flipping ratio test
// against a walk over every breakpoint sorted by its key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <vector>

#include "dual_fixture.h"

namespace {

using dualtest::kInf;
using dualtest::Lp;
using dualtest::Options;
using dualtest::Record;

// Row r of B^-1 [A I] for every variable, computed densely.
std::vector<double> dense_pivot_row(const GLP& g, int r) {
  const int m = g.m;
  const int N = g.n + g.m;
  std::vector<double> Bt(static_cast<size_t>(m) * m, 0.0), e(static_cast<size_t>(m), 0.0);
  for (int p = 0; p < m; ++p) {
    const spcol& c = g.col[g.rbas[p]];
    for (int k = 0; k < c.len; ++k) Bt[static_cast<size_t>(p * m + c.ind[k])] += c.val[k];
  }
  e[static_cast<size_t>(r)] = 1.0;
  std::vector<double> rho;
  if (!dualtest::dense_solve(Bt, e, m, &rho)) return {};
  std::vector<double> row(static_cast<size_t>(N), 0.0);
  for (int j = 0; j < N; ++j) {
    const spcol& c = g.col[j];
    for (int k = 0; k < c.len; ++k) row[static_cast<size_t>(j)] += rho[static_cast<size_t>(c.ind[k])] * c.val[k];
  }
  return row;
}

// After a few dual iterations (a basis that is not all-logical), every row's
// pivot row holds exactly the nonbasic, non-fixed entries of the dense row,
// plus 1 for the leaving variable; the dense form lists its positions in
// increasing order, and covers each nonzero.
TEST(DualPivotRow, ListAndDenseFormsMatchTheDenseRow) {
  struct Shape {
    int m, n;
    double density;
    int form;  // the form the size rule gives: 0 list, 1 dense
  };
  const Shape shapes[] = {{8, 10, 0.9, 1}, {60, 200, 0.02, 0}};
  std::mt19937_64 rng(5);
  for (const Shape& s : shapes) {
    const Lp lp = dualtest::random_lp(rng, s.m, s.n, s.density, false);
    Options opt;
    opt.ilim = 6;
    Record rec(lp, opt);
    GLP& g = rec.glp;
    ASSERT_EQ(pm::dsimplex(&g), 0);
    ASSERT_EQ(g.xstat, XSTAT_ITERLIM);
    int structural_basics = 0;
    for (int p = 0; p < g.m; ++p) structural_basics += g.rbas[p] < g.n;
    ASSERT_GT(structural_basics, 0);
    const int N = g.n + g.m;
    int seen_form = 0;
    for (int r = 0; r < g.m; ++r) {
      const std::vector<double> ref = dense_pivot_row(g, r);
      ASSERT_EQ(ref.size(), static_cast<size_t>(N));
      g.pivi = r;
      g.dirup = 0;
      g.dphase = 2;
      int nfixed = 0, rowform = -1;
      pm::dual_calc_pivrow(&g, &nfixed, &rowform);
      const sparsv* row = g.pivrow;
      std::vector<double> got(static_cast<size_t>(N), 0.0);
      if (rowform == 0) {
        ASSERT_GE(row->nnz, 1);
        for (int k = 0; k < row->nnz; ++k) got[static_cast<size_t>(row->ind[k])] += row->val[k];
      } else {
        ASSERT_LT(row->nnz, 0);
        ASSERT_GE(g.pivrow_nlist, 1);
        std::vector<char> listed(static_cast<size_t>(N), 0);
        for (int t = 0; t < g.pivrow_nlist; ++t) {
          const int j = row->ind[t];
          ASSERT_TRUE(j >= 0 && j < N);
          if (t > 0) EXPECT_LT(row->ind[t - 1], j);
          listed[static_cast<size_t>(j)] = 1;
        }
        for (int j = 0; j < N; ++j) {
          got[static_cast<size_t>(j)] = row->val[j];
          if (row->val[j] != 0.0) EXPECT_TRUE(listed[static_cast<size_t>(j)]) << j;
        }
      }
      seen_form |= 1 << rowform;
      const int leave = g.rbas[r];
      // A fixed structural leaving also brings in the fixed nonbasic logicals.
      const bool fixed_leave = leave < g.n && g.lb[leave] == g.ub[leave];
      for (int j = 0; j < N; ++j) {
        const int st = g.cbas[j];
        double want = 0.0;
        if (j == leave) {
          want = 1.0;
        } else if (st < 0 && (g.lb[j] != g.ub[j] || (fixed_leave && j >= g.n))) {
          want = ref[static_cast<size_t>(j)];
        }
        EXPECT_NEAR(got[static_cast<size_t>(j)], want, 1e-9 * (1.0 + std::fabs(want)))
            << "m=" << s.m << " row " << r << " variable " << j;
      }
    }
    EXPECT_EQ(seen_form, 1 << s.form) << "m=" << s.m;
  }
}

// Phase 2 with many boxed breakpoints of small range: the walk passes
// breakpoints while the leaving variable's infeasibility exceeds what their
// flips absorb. The queue test and the walk must choose the entry and flip
// the set that a walk over all breakpoints in key order gives.
TEST(DualRatioTest, BoundFlippingWalkMatchesAFullSortedWalk) {
  std::mt19937_64 rng(17);
  std::uniform_real_distribution<double> u01(0.0, 1.0);
  const Lp lp = dualtest::random_lp(rng, 4, 60, 0.5);
  Record rec(lp, Options{});
  GLP& g = rec.glp;
  ASSERT_EQ(pm::dlpini(&g, nullptr), 0);
  const int n = g.n;
  for (int i = 0; i < g.m; ++i) {
    g.rbas[i] = n + i;
    g.cbas[n + i] = i;
  }
  const double tol = (g.oprfree & 0x10) ? g.ceps * g.oscal : g.ceps;
  const double t = 0.995 * tol;
  for (int trial = 0; trial < 200; ++trial) {
    const int dirup = trial % 2;
    const int r = trial % g.m;
    const int leave = n + r;
    g.pivi = r;
    g.dirup = dirup;
    g.dphase = 2;
    // The leaving logical violates its bound by delta.
    const double delta = 0.5 + 3.0 * u01(rng);
    g.lb[leave] = 0.0;
    g.ub[leave] = dirup == 0 ? kInf : 0.0;
    g.xb[r] = dirup == 0 ? -delta : delta;
    // A list-form pivot row over the structurals, all nonbasic and dual
    // feasible, a third of them with an infinite range.
    sparsv* row = g.pivrow;
    row->nnz = 0;
    struct Breakpoint {
      double key;
      int j;
      double abs_alpha, range;
    };
    std::vector<Breakpoint> all;
    for (int j = 0; j < n; ++j) {
      const bool at_upper = u01(rng) < 0.5;
      const bool infinite = !at_upper && u01(rng) < 0.33;
      g.lb[j] = 0.0;
      g.ub[j] = infinite ? kInf : 0.02 + 0.5 * u01(rng);
      g.cbas[j] = at_upper ? -2 : -1;
      g.rdc[j] = (at_upper ? -1.0 : 1.0) * (1e-3 + u01(rng));
      const double alpha = (u01(rng) < 0.5 ? -1.0 : 1.0) * (0.1 + 2.0 * u01(rng));
      row->ind[row->nnz] = j;
      row->val[row->nnz] = alpha;
      row->nnz += 1;
      const double a = dirup == 1 ? alpha : -alpha;
      const double d = g.rdc[j];
      if (!at_upper && a > g.pvteps) all.push_back({(d + t) / a, j, std::fabs(a), g.ub[j] - g.lb[j]});
      if (at_upper && a < -g.pvteps) all.push_back({(d - t) / a, j, std::fabs(a), g.ub[j] - g.lb[j]});
    }
    ASSERT_FALSE(all.empty());
    std::sort(all.begin(), all.end(), [](const Breakpoint& x, const Breakpoint& y) { return x.key < y.key; });
    double left = delta;
    size_t chosen = 0;
    for (; chosen < all.size(); ++chosen) {
      const Breakpoint& b = all[chosen];
      if (chosen + 1 == all.size() || std::fabs(left / b.abs_alpha) < b.range) break;
      left -= b.range * b.abs_alpha;
      if (left <= g.reps) break;
    }
    std::set<int> passed;
    for (size_t k = 0; k < chosen; ++k) passed.insert(all[k].j);

    int count = 0, fixedflag = 0;
    pm::queue_dual_ratios_phase2(&g, g.ratq, 0, 0, &count, &fixedflag);
    ASSERT_EQ(pm::dual_bfrt_walk_phase2(&g, 0), 0) << trial;
    EXPECT_EQ(g.pivj, all[chosen].j) << trial;
    EXPECT_NEAR(std::fabs(g.mrat), all[chosen].key, 1e-12) << trial;
    ASSERT_EQ(g.nbrk, static_cast<int>(chosen) + 1) << trial;
    std::set<int> flipped;
    for (int p = g.nqueue - 1; p >= g.nqueue - g.nbrk + 1; --p) flipped.insert(row->ind[g.ratq[p].index]);
    EXPECT_EQ(flipped, passed) << trial;
  }
}

}  // namespace

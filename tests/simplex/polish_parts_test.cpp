// Services of basis polishing: the integrality test of basic variables, the
// primal values of a basis, the zero-reduced-cost list and the forced pivot.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dual_fixture.h"
#include "mip/driver/bandb_pam.h"
#include "simplex/record/exit_states.h"
#include "simplex/prep/lp_prep.h"
#include "simplex/primal/primal_internal.h"

namespace {

using dualtest::kInf;

// A record with one row and the given structural columns, all basic-free
// of a factorization: only statuses, values and bounds are set.
struct FracRecord {
  GLP glp;
  ModelRecord model{};
  BandBPam pam{};
  std::vector<double> lb, ub, xb;
  std::vector<int> cbas, rbas, intmark;
  std::vector<char> types;
  FracRecord(const std::vector<double>& l, const std::vector<double>& u,
             const std::vector<double>& basic_values, const char* column_types) {
    const int n = static_cast<int>(l.size());
    const int m = static_cast<int>(basic_values.size());
    glp.n = n;
    glp.m = m;
    lb = l;
    ub = u;
    lb.resize(static_cast<size_t>(n + m), 0.0);
    ub.resize(static_cast<size_t>(n + m), kInf);
    xb = basic_values;
    cbas.assign(static_cast<size_t>(n + m), -1);
    rbas.assign(static_cast<size_t>(m), 0);
    for (int i = 0; i < m; ++i) {
      rbas[static_cast<size_t>(i)] = i;  // column i basic at position i
      cbas[static_cast<size_t>(i)] = i;
    }
    intmark.assign(static_cast<size_t>(n), 1);
    types.assign(column_types, column_types + n);
    glp.lb = lb.data();
    glp.ub = ub.data();
    glp.xb = xb.data();
    glp.cbas = cbas.data();
    glp.rbas = rbas.data();
    glp.intmark = intmark.data();
    glp.model = &model;
    model.column_types = types.data();
    model.n_vars = n;
    model.bandb_pam = &pam;
    pam.mip_inttol = 1e-6;
    pam.mip_relinttol = 8e-6;
  }
};

TEST(FractionalBasics, IntegralityTest) {
  struct Case {
    const char* name;
    double l, u, x, rel;
    int frac;
  } const cases[] = {
      {"binary at 0.4", 0, 1, 0.4, 8e-6, 1},
      {"binary at 0.9999999", 0, 1, 0.9999999, 8e-6, 0},
      {"below its lower bound", 0, 1, -0.2, 8e-6, 1},
      {"3.5 by the absolute tolerance", 0, 10, 3.5, 0.2, 1},
      {"huge value", 0, 1e10, 3e9 + 0.5, 8e-6, 0},
      {"fixed at 2.5", 2.5, 2.5, 2.5, 8e-6, 1},
      {"fixed at 2", 2, 2, 2, 8e-6, 0},
  };
  for (const Case& c : cases) {
    FracRecord r({c.l}, {c.u}, {c.x}, "I");
    r.pam.mip_relinttol = c.rel;
    EXPECT_EQ(pm::pmi_is_frac(&r.glp, 0), c.frac) << c.name;
    EXPECT_EQ(pm::pmi_count_frac(&r.glp), c.frac) << c.name;
  }
}

TEST(FractionalBasics, CountsOnlyBasicIntegerStructurals) {
  // Columns 0..2 basic at positions 0..2: integer 0.5, continuous 0.5,
  // integer 1.0; column 3 nonbasic integer.
  FracRecord r({0, 0, 0, 0}, {1, 1, 2, 1}, {0.5, 0.5, 1.0}, "ICII");
  EXPECT_EQ(pm::pmi_count_frac(&r.glp), 1);
  r.glp.intmark = nullptr;
  EXPECT_EQ(pm::pmi_count_frac(&r.glp), 0);
  // Without a branch-and-bound search there is no integer data to list.
  EXPECT_EQ(pm::pmi_count_frac_b(&r.glp), 0);
}

TEST(BasisValues, PrimalValuesAndViolationCount) {
  dualtest::Lp lp;
  lp.cost = {-3, -2, -4};
  lp.a = {{1, 1, 2}, {2, 1, 1}};
  lp.rtype = "LL";
  lp.rhs = {4, 5};
  lp.lb = {0, 0, 0};
  lp.ub = {10, 10, 10};
  dualtest::Record rec(lp, dualtest::Options{});
  ASSERT_EQ(pm::dsimplex(&rec.glp), 0);
  ASSERT_EQ(rec.glp.xstat, XSTAT_OPT);
  GLP& g = rec.glp;
  const int N = g.n + g.m;
  std::vector<double> x(static_cast<size_t>(N));
  int count = -1;
  pm::pmi_calc_primal(&g, x.data(), 0, &count);
  EXPECT_EQ(count, 0);
  // Independent check: every row holds and the nonbasics sit at bounds.
  for (int i = 0; i < g.m; ++i) {
    double act = 0.0;
    for (int j = 0; j < N; ++j)
      for (int k = 0; k < g.col[j].len; ++k)
        if (g.col[j].ind[k] == i) act += g.col[j].val[k] * x[static_cast<size_t>(j)];
    EXPECT_NEAR(act, g.rhs[i], 1e-9);
  }
  for (int j = 0; j < N; ++j) {
    EXPECT_NEAR(x[static_cast<size_t>(j)], rec.value(j), 1e-9) << j;
  }
  // A basic variable pushed beyond its upper bound counts; within reps not.
  int basic = -1;
  for (int p = 0; p < g.m && basic < 0; ++p)
    if (g.rbas[p] < g.n && x[static_cast<size_t>(g.rbas[p])] > 0.5) basic = g.rbas[p];
  ASSERT_GE(basic, 0);
  const double v = x[static_cast<size_t>(basic)];
  g.ub[basic] = v - 0.5;
  pm::pmi_calc_primal(&g, x.data(), 0, &count);
  EXPECT_EQ(count, 1);
  g.ub[basic] = v - 5e-8;
  pm::pmi_calc_primal(&g, x.data(), 0, &count);
  EXPECT_EQ(count, 0);
  g.ub[basic] = 10;
  // With the perturbed flag the values follow the shifted right-hand sides.
  std::vector<double> shift(static_cast<size_t>(g.m), 0.25);
  g.rhsshift = shift.data();
  pm::pmi_calc_primal(&g, x.data(), 1, &count);
  for (int i = 0; i < g.m; ++i) {
    double act = 0.0;
    for (int j = 0; j < N; ++j)
      for (int k = 0; k < g.col[j].len; ++k)
        if (g.col[j].ind[k] == i) act += g.col[j].val[k] * x[static_cast<size_t>(j)];
    EXPECT_NEAR(act, g.rhs[i] + 0.25, 1e-9);
  }
  g.rhsshift = nullptr;
}

TEST(BasisValues, ZeroReducedCostList) {
  // Four structural columns and no rows: statuses and reduced costs only.
  GLP g;
  g.n = 4;
  g.m = 0;
  std::vector<int> ind = {0};
  std::vector<double> val = {1.0};
  std::vector<spcol> cols(4);
  for (spcol& c : cols) {
    c.len = 1;
    c.ind = ind.data();
    c.val = val.data();
  }
  cols[3].len = 0;  // empty column
  g.col = cols.data();
  std::vector<int> vflag = {0x1, 0, 0, 0};
  g.vflag = vflag.data();
  g.nreject = 1;
  g.oscal = 1.0;
  g.oprfree = 0;
  g.bigM = 100.0;
  g.npinf = 0;
  std::vector<int> cbas = {-4, -2, -1, -1};
  std::vector<double> rdc = {0.0, 5e-8, 2e-7, 0.0};
  int count = -1;
  pm::pmi_calc_djnul(&g, cbas.data(), rdc.data(), &count, 1e-7);
  EXPECT_EQ(count, 1);  // the fixed and the empty column are not listed
  EXPECT_EQ(vflag[0], 0);
  EXPECT_EQ(g.nreject, 0);
  EXPECT_TRUE(g.djlist.empty());  // no list exists: only the count
  g.npinf = 3;  // phase 1: the tolerance grows by bigM
  g.djlist_on = 1;
  pm::pmi_calc_djnul(&g, cbas.data(), rdc.data(), &count, 1e-7);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(std::vector<int>(g.djlist.begin(), g.djlist.end()), (std::vector<int>{1, 2}));
}

// min x1 + x2 over x1 - x2 <= 1, 2 x1 - x2 <= 6, x >= 0: optimal at 0 with
// both slacks basic. Forcing x1 in, the ratio test stops at row 0 (ratio 1
// against 3); x2 meets no blocking row. The new basic values are checked by
// a dense solve of the new basis.
TEST(ForcedPivot, RatioTestPivotAndFailures) {
  dualtest::Lp lp;
  lp.cost = {1, 1};
  lp.a = {{1, -1}, {2, -1}};
  lp.rtype = "LL";
  lp.rhs = {1, 6};
  lp.lb = {0, 0};
  lp.ub = {kInf, kInf};
  struct PrimalRecord : dualtest::Record {
    explicit PrimalRecord(const dualtest::Lp& l) : Record(l, dualtest::Options{}) {}
    ~PrimalRecord() { pm::pmi_primal_free(&glp); }
  } rec(lp);
  GLP& g = rec.glp;
  ASSERT_EQ(pm::psimplex(&g), 0);
  ASSERT_EQ(g.xstat, XSTAT_OPT);
  const int n = g.n, m = g.m, N = n + m;
  ASSERT_GE(g.cbas[n], 0);
  ASSERT_GE(g.cbas[n + 1], 0);

  // Indices out of range and a basic variable.
  EXPECT_EQ(pm::pmi_spx_ppivotin(&g, -1), 2049);
  EXPECT_EQ(pm::pmi_spx_ppivotin(&g, N), 2049);
  EXPECT_EQ(pm::pmi_spx_ppivotin(&g, n), 2043);
  // No blocking row: the basis stays as it was.
  const std::vector<int> before(g.cbas, g.cbas + N);
  EXPECT_EQ(pm::pmi_spx_ppivotin(&g, 1), 2019);
  EXPECT_EQ(std::vector<int>(g.cbas, g.cbas + N), before);
  EXPECT_EQ(g.xstat, XSTAT_OPT);

  ASSERT_EQ(pm::pmi_spx_ppivotin(&g, 0), 0);
  EXPECT_EQ(g.xstat, XSTAT_CONT);
  EXPECT_GE(g.cbas[0], 0);
  EXPECT_EQ(g.cbas[n], -1);  // slack of row 0 leaves at its lower bound
  EXPECT_GE(g.cbas[n + 1], 0);
  EXPECT_EQ(g.rbas[g.cbas[0]], 0);
  // Basic values of the new basis (x2 nonbasic at 0): B z = b.
  std::vector<double> B(static_cast<size_t>(m * m), 0.0), z;
  for (int p = 0; p < m; ++p) {
    const spcol& c = g.col[g.rbas[p]];
    for (int k = 0; k < c.len; ++k) B[static_cast<size_t>(c.ind[k] * m + p)] = c.val[k];
  }
  ASSERT_TRUE(dualtest::dense_solve(B, {1, 6}, m, &z));
  EXPECT_NEAR(z[static_cast<size_t>(g.cbas[0])], 1.0, 1e-12);      // x1 = 1
  EXPECT_NEAR(z[static_cast<size_t>(g.cbas[n + 1])], 4.0, 1e-12);  // slack 6 - 2
}

}  // namespace

// Primal values and row classes: classification edges, the update along a
// pivot column against a dense recomputation, the absorption of tiny
// negative steps, and the full computation on fresh factors checked by the
// row residuals A x = b.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dual_fixture.h"
#include "lu/lu_interface.h"
#include "simplex/record/exit_states.h"
#include "simplex/primal/primal_internal.h"

namespace {

constexpr double kInf = 1e30;

// m basic rows (basic variable m + i) and one structural column 0 that enters.
struct Rows {
  GLP glp;
  std::vector<int> rbas, cbas, pflag;
  std::vector<double> lb, ub, xb, rdc, pshift;
  std::vector<char> rstat;
  std::vector<spcol> cols;
  std::vector<int> cind;
  std::vector<double> cval;
  sparsv column, changes;
  std::vector<int> chind;
  std::vector<double> chval;

  explicit Rows(int m) {
    const int N = 1 + m;
    glp.m = m;
    glp.n = 1;
    glp.inf = kInf;
    glp.reps = 1e-7;
    glp.bigM = 1e6;
    glp.spxflags = 0x80;  // keep the tolerance fixed
    glp.fiter = 3;
    rbas.resize(m);
    cbas.assign(N, -1);
    for (int i = 0; i < m; ++i) {
      rbas[i] = 1 + i;
      cbas[1 + i] = i;
    }
    lb.assign(2 * N, 0.0);
    ub.assign(2 * N, 10.0);
    xb.assign(m, 0.0);
    rdc.assign(N, 0.0);
    pshift.assign(N, 0.0);
    pflag.assign(N, 0);
    rstat.assign(m, 'N');
    cols.assign(N, spcol{});
    chind.assign(m, 0);
    chval.assign(m, 0.0);
    changes.ind = chind.data();
    changes.val = chval.data();
    glp.rbas = rbas.data();
    glp.cbas = cbas.data();
    glp.lb = lb.data();
    glp.ub = ub.data();
    glp.xb = xb.data();
    glp.rdc = rdc.data();
    glp.rstat = rstat.data();
    glp.col = cols.data();
    glp.pshift = pshift.data();
    glp.pshiftflag = pflag.data();
    glp.colvec = &column;
    glp.btrin = &changes;
    glp.itercb = [](GLP*, int) { return 0; };  // no dual update in these cases
  }
  void classify_all() {
    int npinf = 0;
    for (int i = 0; i < glp.m; ++i) pm::pclassify_row(&glp, i, &npinf);
    glp.npinf = npinf;
  }
};

TEST(PrimalRhs, ClassificationEdges) {
  struct Case {
    double lo, up, x;
    char expected;
    int infeasible;
  };
  const double reps = 0.5;  // exact in binary, so the edges are exact
  const Case cases[] = {
      {0.0, 4.0, -0.5, 'L', 0},      // exactly reps below the lower bound
      {0.0, 4.0, -0.75, 'B', 1},
      {0.0, 4.0, 4.5, 'A', 1},       // exactly reps above the upper bound
      {0.0, 4.0, 4.25, 'U', 0},
      {0.0, 4.0, 2.0, 'N', 0},
      {2.0, 2.0, 2.25, 'X', 0},
      {-kInf, kInf, -1e9, 'F', 0},   // free: never infeasible
      {0.0, kInf, 1e20, 'N', 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.expected) + " x=" + std::to_string(c.x));
    Rows rows(1);
    rows.glp.reps = reps;
    rows.lb[1] = c.lo;
    rows.ub[1] = c.up;
    rows.xb[0] = c.x;
    int npinf = 0;
    const double change = pm::pclassify_row(&rows.glp, 0, &npinf);
    EXPECT_EQ(rows.rstat[0], c.expected);
    EXPECT_EQ(npinf, c.infeasible);
    EXPECT_EQ(change, c.expected == 'B' ? -1e6 : c.expected == 'A' ? 1e6 : 0.0);
  }
}

TEST(PrimalRhs, UpdateAlongPivotColumnMatchesDenseRecomputation) {
  // Rows 0..3 with values x; the entering column 0 (from its lower bound 1)
  // has true coefficients alpha; row 1 leaves at its lower bound 0.
  Rows rows(4);
  auto& g = rows.glp;
  const std::vector<double> x = {5.0, 2.0, -3.0, 9.0};
  const std::vector<double> alpha = {1.0, 0.5, -2.0, 0.25};
  rows.xb = x;
  g.xb = rows.xb.data();
  rows.lb[0] = 1.0;
  rows.ub[0] = 8.0;
  rows.classify_all();  // row 2 is below its lower bound
  ASSERT_EQ(g.npinf, 1);
  // The pivot step has run: the pivot row 1 left the column (packed).
  rows.cind = {0, 2, 3};
  rows.cval = {alpha[0], alpha[2], alpha[3]};
  rows.column.nnz = 3;
  rows.column.ind = rows.cind.data();
  rows.column.val = rows.cval.data();
  g.pivi = 1;
  g.pivj = 0;
  g.pivcoe = alpha[1];
  g.pivdir = 0;
  g.vleave = 2;
  g.leavestat = -1;
  g.jstat0 = -1;
  g.rdcj = -0.5;
  g.pphase = 1;
  pm::pdrhs(&g);
  // Dense truth: the entering variable moves by theta = x1 / alpha1 = 4.
  const double theta = 4.0;
  EXPECT_DOUBLE_EQ(g.xb[1], 1.0 + theta);
  for (int i : {0, 2, 3}) EXPECT_DOUBLE_EQ(g.xb[i], x[i] - theta * alpha[i]) << "row " << i;
  EXPECT_EQ(rows.rstat[0], 'N');  // 5 - 4 = 1 within [0, 10]
  EXPECT_EQ(rows.rstat[2], 'N');  // -3 + 8 = 5: feasible again
  EXPECT_EQ(rows.rstat[3], 'N');
  EXPECT_EQ(g.npinf, 0);
  EXPECT_EQ(g.pphase, 2);
  EXPECT_EQ(g.nphasechg, 1);
  // Phase-1 cost changes: the pivot row keeps rdcj, row 2 leaves 'B' (+bigM).
  ASSERT_EQ(rows.changes.nnz, 2);
  EXPECT_EQ(rows.chind[0], 1);
  EXPECT_DOUBLE_EQ(rows.chval[0], -0.5);
  EXPECT_EQ(rows.chind[1], 2);
  EXPECT_DOUBLE_EQ(rows.chval[1], 1e6);
}

TEST(PrimalRhs, BoundSwingMovesRowsByTheBoundRange) {
  Rows rows(2);
  auto& g = rows.glp;
  rows.xb = {5.0, 5.0};
  g.xb = rows.xb.data();
  rows.classify_all();
  rows.lb[0] = 1.0;
  rows.ub[0] = 3.0;
  rows.cval = {1.0, -1.0};
  rows.column.nnz = -1;
  rows.column.val = rows.cval.data();
  g.pivi = -1;
  g.pivj = 0;
  g.pivdir = 0;
  g.jstat0 = -1;
  pm::pdrhs(&g);
  EXPECT_DOUBLE_EQ(g.xb[0], 3.0);
  EXPECT_DOUBLE_EQ(g.xb[1], 7.0);
  EXPECT_EQ(rows.changes.nnz, 0);
}

TEST(PrimalRhs, TinyNegativeStepShiftsTheLeavingBound) {
  Rows rows(2);
  auto& g = rows.glp;
  g.oprfree = 0x4;
  const double v = -1e-15;  // leaving row sits a hair below its lower bound 0
  rows.xb = {v, 5.0};
  g.xb = rows.xb.data();
  rows.rstat = {'L', 'N'};
  g.rstat = rows.rstat.data();
  rows.cval = {0.0, 2.0};
  rows.column.nnz = -1;
  rows.column.val = rows.cval.data();
  const double pivcoe = 1.0;
  g.pivi = 0;
  g.pivj = 0;
  g.pivcoe = pivcoe;
  g.pivdir = 0;
  g.vleave = 1;
  g.leavestat = -1;
  g.jstat0 = -1;
  rows.lb[0] = 0.0;
  pm::pdrhs(&g);
  EXPECT_DOUBLE_EQ(rows.lb[1], v - pivcoe * 1e-12);
  EXPECT_EQ(rows.pflag[1], -1);
  EXPECT_EQ(g.npshift, 1);
  EXPECT_DOUBLE_EQ(g.xb[0], 1e-12);          // entering: lower bound 0 + 1e-12
  EXPECT_DOUBLE_EQ(g.xb[1], 5.0 - 1e-12 * 2.0);  // step 1e-12
}

TEST(PrimalRhs, FullComputationSatisfiesRowsAndClassifies) {
  dualtest::Lp lp;
  lp.name = "full";
  lp.cost = {1.0, 2.0, -1.0};
  lp.a = {{1.0, 2.0, 1.0}, {3.0, -1.0, 2.0}, {0.0, 1.0, 4.0}};
  lp.rtype = "LGE";
  lp.rhs = {10.0, 2.0, 8.0};
  lp.lb = {0.0, 1.0, 0.0};
  lp.ub = {kInf, 5.0, 3.0};
  dualtest::Record rec(lp, dualtest::Options{});
  ASSERT_EQ(rec.lu_status(), 0);
  GLP& g = rec.glp;
  const int n = g.n, m = g.m;
  // Basis: structural 0 in row 0, structural 2 in row 2, logical of row 1;
  // column 1 nonbasic at its upper bound.
  g.rbas[0] = 0;
  g.cbas[0] = 0;
  g.cbas[n + 0] = -1;
  g.rbas[2] = 2;
  g.cbas[2] = 2;
  g.cbas[n + 2] = g.lb[n + 2] == g.ub[n + 2] ? -4 : -1;
  g.cbas[1] = -2;
  ASSERT_EQ(pm::PMI_lu_fact(&g), 0);
  g.fiter = 0;
  g.pivj = -1;
  g.pphase = 1;
  g.spxflags |= 0x80;
  pm::pdrhs(&g);
  // Rows: sum over all variables of column entries times values equals b.
  for (int i = 0; i < m; ++i) {
    double lhs = 0.0;
    for (int j = 0; j < n + m; ++j) {
      const spcol& c = g.col[j];
      for (int k = 0; k < c.len; ++k)
        if (c.ind[k] == i) lhs += c.val[k] * rec.value(j);
    }
    EXPECT_NEAR(lhs, g.rhs[i], 1e-12) << "row " << i;
  }
  int infeasible = 0;
  for (int i = 0; i < m; ++i) {
    const int v = g.rbas[i];
    const double x = g.xb[i];
    const bool bad = x < g.lb[v] - g.reps || x > g.ub[v] + g.reps;
    infeasible += bad;
    EXPECT_EQ(bad, g.rstat[i] == 'B' || g.rstat[i] == 'A') << "row " << i;
  }
  EXPECT_EQ(g.npinf, infeasible);
  EXPECT_EQ(g.pphase, infeasible ? 1 : 2);
  EXPECT_EQ(g.wfact, WFACT_NO);
}

}  // namespace

// Statistics of a primal point, the dual-infeasibility scans and the
// automatic pricing choice, checked against hand-computed figures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "simplex/record/exit_states.h"
#include "simplex/record/glp.h"
#include "simplex/primal/primal_internal.h"

namespace {

constexpr double kInf = 1e30;

// Structurals 0..2 and the logicals 3, 4 of two rows; structural 0 and the
// logical 4 are basic.
struct Point {
  GLP glp;
  std::vector<int> cbas{0, -1, -2, -3, 1}, rbas{0, 4};
  std::vector<double> lb{0, 1, -5, -kInf, 0, 0, 1, -5, -kInf, 0};
  std::vector<double> ub{10, 4, 2, kInf, 3, 10, 4, 2, kInf, 3};
  std::vector<double> cost{2.0, 3.0, -1.0, 0.0, 0.0}, rdc{0.0, 0.5, 0.25, -0.1, 0.0};
  std::vector<double> xb{10.05, -0.05}, duals{1.0, -2.0};
  std::vector<char> rstat{'U', 'L'};

  Point() {
    glp.n = 3;
    glp.m = 2;
    glp.inf = kInf;
    glp.reps = 0.1;
    glp.ceps = 1e-7;
    glp.bigM = 1e6;
    glp.npinf = 0;
    glp.cbas = cbas.data();
    glp.rbas = rbas.data();
    glp.lb = lb.data();
    glp.ub = ub.data();
    glp.cost = cost.data();
    glp.rdc = rdc.data();
    glp.xb = xb.data();
    glp.duals = duals.data();
    glp.rstat = rstat.data();
  }
};

TEST(PrimalStats, ObjectiveAndViolationsOfAPoint) {
  Point p;
  double obj, suminf, sumpinf, sumdinf, maxpinf, maxdinf;
  pm::pcalcstat(&p.glp, p.cost.data(), &obj, &suminf, &sumpinf, &sumdinf, &maxpinf, &maxdinf,
                7.0, 1);
  // h = 2*10.05 (basic) + 3*1 (at lower) + (-1)*2 (at upper) + free nothing.
  EXPECT_DOUBLE_EQ(obj, 2.0 * 10.05 + 3.0 - 2.0 + 7.0);
  // Both basic variables lie outside their bounds by 0.05, within reps 0.1.
  EXPECT_EQ(suminf, 0.0);
  EXPECT_NEAR(sumpinf, 0.1, 1e-12);
  EXPECT_NEAR(maxpinf, 0.05, 1e-12);
  // Dual violations: j2 at upper with d = 0.25 > 0, free j3 with |d| = 0.1.
  EXPECT_DOUBLE_EQ(sumdinf, 0.35);
  EXPECT_DOUBLE_EQ(maxdinf, 0.25);
  EXPECT_DOUBLE_EQ(p.glp.ynorm, std::sqrt(5.0));
  EXPECT_DOUBLE_EQ(p.glp.cbnorm, 2.0);
  EXPECT_DOUBLE_EQ(p.glp.objuser, obj);
  // Beyond the tolerance the violation counts in suminf.
  p.xb[0] = 10.5;
  pm::pcalcstat(&p.glp, p.cost.data(), &obj, &suminf, &sumpinf, &sumdinf, &maxpinf, &maxdinf,
                0.0, 0);
  EXPECT_NEAR(suminf, 0.5, 1e-12);
  EXPECT_NEAR(sumpinf, 0.55, 1e-12);
}

TEST(PrimalStats, DualInfeasibilityScans) {
  Point p;
  // j2 at upper with d > 0 and free j3 with |d| > t are dual infeasible.
  EXPECT_EQ(pm::pmi_num_dinfs(&p.glp), 2);
  double dinfmax = -1.0;
  EXPECT_EQ(pm::pscanfirstrdc(&p.glp, &dinfmax), 2);
  // In phase 1 the tolerance is scaled by bigM: nothing is found, and the
  // largest wrong-signed value comes back divided by bigM.
  p.glp.npinf = 1;
  p.glp.bigM = 1e7;  // tolerance 1
  EXPECT_EQ(pm::pmi_num_dinfs(&p.glp), 0);
  EXPECT_EQ(pm::pscanfirstrdc(&p.glp, &dinfmax), 5);
  EXPECT_DOUBLE_EQ(dinfmax, 0.25 / 1e7);
  // With tolerance 0.2 the upper-bound column (0.25) stays infeasible.
  p.glp.bigM = 2e6;
  EXPECT_EQ(pm::pmi_num_dinfs(&p.glp), 1);
}

TEST(PrimalStats, AutomaticPricingChoice) {
  struct Case {
    const char* name;
    int n;
    double iter, iter0;
    int ndegen;
    int wfact;
    int expected;
  };
  // m = 4, no factors: fill = (0 - 1.5 m)^2 / (nzcap m) = 36 / 180 = 0.2.
  const Case cases[] = {
      {"fill + deg exactly 1.2 stays partial", 2, 2.0, 0.0, 2, WFACT_REFACT, 0},
      {"fill + deg above 1.2", 20, 12.0, 2.0, 11, WFACT_REFACT, 2},
      {"more iterations than columns", 2, 7.0, 0.0, 0, WFACT_REFACT, 2},
      {"no refactorization this iteration", 2, 7.0, 0.0, 0, WFACT_NO, 0},
      {"verdict refactorization", 2, 7.0, 0.0, 0, WFACT_CHKOPT, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GLP g;
    g.m = 4;
    g.n = c.n;
    g.nzcap = 45;
    g.iter = c.iter;
    g.iter0 = c.iter0;
    g.ndegen = c.ndegen;
    g.ndegen0 = 0;
    g.wfact = c.wfact;
    g.stpedg = 0;
    pm::pckstp(&g);
    EXPECT_EQ(g.stpedg, c.expected);
  }
}

TEST(PrimalStats, DoubleComparatorSortsAscending) {
  std::vector<double> v{3.0, -1.0, 2.0, 2.0};
  std::vector<double*> ptr{&v[0], &v[1], &v[2], &v[3]};
  std::qsort(ptr.data(), ptr.size(), sizeof(double*), pm::double_comp);
  EXPECT_EQ(*ptr[0], -1.0);
  EXPECT_EQ(*ptr[3], 3.0);
  EXPECT_EQ(pm::double_comp(&ptr[1], &ptr[2]), 0);
}

}  // namespace

// Entering column of the primal simplex on fresh factors: B alpha = a_j
// checked densely, orientation by the direction of motion, the eta count.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dual_fixture.h"
#include "lu/lu_interface.h"
#include "simplex/primal/primal_internal.h"

namespace {

constexpr double kInf = 1e30;

TEST(PrimalColumn, SolvesWithTheBasisAndOrientsByDirection) {
  dualtest::Lp lp;
  lp.name = "column";
  lp.cost = {1.0, 2.0, -1.0, 0.5};
  lp.a = {{1.0, 2.0, 1.0, 0.0}, {3.0, -1.0, 2.0, 1.0}, {0.0, 1.0, 4.0, -2.0}};
  lp.rtype = "LGE";
  lp.rhs = {10.0, 2.0, 8.0};
  lp.lb = {0.0, 0.0, 0.0, 0.0};
  lp.ub = {kInf, 5.0, 3.0, kInf};
  for (int status : {-1, -2}) {
    SCOPED_TRACE("status " + std::to_string(status));
    dualtest::Record rec(lp, dualtest::Options{});
    ASSERT_EQ(rec.lu_status(), 0);
    GLP& g = rec.glp;
    const int n = g.n, m = g.m;
    // Basis: structurals 0 and 1 in rows 0 and 2, logical of row 1.
    g.rbas[0] = 0;
    g.cbas[0] = 0;
    g.cbas[n + 0] = -1;
    g.rbas[2] = 1;
    g.cbas[1] = 2;
    g.cbas[n + 2] = -4;
    ASSERT_EQ(pm::PMI_lu_fact(&g), 0);
    g.fiter = 0;
    g.cbas[2] = status;
    ASSERT_EQ(pm::pgetcol(&g, 2), 0);
    EXPECT_EQ(g.pivdir, status == -2 ? 1 : 0);
    EXPECT_EQ(g.dj_pos, g.pivdir);
    // Dense truth: B alpha = a_2 with alpha read back in the original sign.
    std::vector<double> alpha(m, 0.0);
    const sparsv* a = g.colvec;
    const double sign = g.pivdir ? -1.0 : 1.0;
    if (a->nnz >= 0) {
      for (int k = 0; k < a->nnz; ++k) alpha[a->ind[k]] = sign * a->val[k];
      EXPECT_EQ(g.eta_nnz, a->nnz);
    } else {
      for (int i = 0; i < m; ++i) alpha[i] = sign * a->val[i];
    }
    std::vector<double> lhs(m, 0.0), rhs(m, 0.0);
    for (int i = 0; i < m; ++i) {
      const spcol& c = g.col[g.rbas[i]];
      for (int k = 0; k < c.len; ++k) lhs[c.ind[k]] += c.val[k] * alpha[i];
    }
    const spcol& cj = g.col[2];
    for (int k = 0; k < cj.len; ++k) rhs[cj.ind[k]] += cj.val[k];
    for (int i = 0; i < m; ++i) EXPECT_NEAR(lhs[i], rhs[i], 1e-12) << "row " << i;
    for (int i = 0; i < m; ++i) EXPECT_EQ(g.dwork[i], 0.0);  // scratch left zero
  }
}

}  // namespace

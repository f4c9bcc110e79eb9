// Devex pricing of the primal simplex on small work records: the pricer
// list and its levels, the weight updates after a pivot against a hand
// computation on the slack basis, the update-work reset, and the ray check
// that waits for fresh factors before declaring unboundedness.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "dual_fixture.h"
#include "simplex/primal/primal_internal.h"
#include "simplex/record/tolerances.h"

namespace {

using dualtest::kInf;
using dualtest::Lp;

class PrimalRecord : public dualtest::Record {
 public:
  explicit PrimalRecord(const Lp& lp) : Record(lp, dualtest::Options{}) {}
  ~PrimalRecord() { pm::pmi_primal_free(&glp); }
};

// n structural columns over m 'L' rows (dense rows `a`), costs c, bounds
// [0, inf): no crash changes the slack basis.
Lp l_rows(std::vector<double> c, std::vector<std::vector<double>> a, std::vector<double> rhs) {
  Lp lp;
  lp.name = "devex";
  for (auto& row : a) row.resize(c.size(), 0.0);
  lp.lb.assign(c.size(), 0.0);
  lp.ub.assign(c.size(), kInf);
  lp.cost = std::move(c);
  lp.a = std::move(a);
  lp.rtype.assign(lp.a.size(), 'L');
  lp.rhs = std::move(rhs);
  return lp;
}

// Started record in devex mode (variant `ppricing`) on fresh slack factors.
void start_devex(PrimalRecord& rec, int ppricing) {
  GLP& glp = rec.glp;
  glp.ppricing = ppricing;
  ASSERT_EQ(pm::plpini(&glp, nullptr), 0);
  glp.stpedg = 2;
  ASSERT_EQ(pm::PMI_spx_bupdate(&glp), 0);
  glp.npinf = 0;
  pm::pmi_reset_norms(&glp, 0);
}

TEST(PrimalDevex, FullScanLevelsAndFreePreference) {
  // Reduced costs are set by hand: column 0 at lower d = -1, column 1 at
  // lower d = -4 (price 16), column 2 at lower d = +3 (not attractive).
  PrimalRecord rec(l_rows({0, 0, 0}, {{1, 1, 1}}, {1}));
  start_devex(rec, 2);
  GLP& glp = rec.glp;
  glp.rdc[0] = -1.0;
  glp.rdc[1] = -4.0;
  glp.rdc[2] = 3.0;
  pm::pdscanfull(&glp);
  EXPECT_EQ(glp.ndinf, 2);
  EXPECT_EQ(glp.devexbest, 1);
  ASSERT_GE(glp.npcand, 1);
  // The list holds only columns priced above the current level.
  for (int k = 0; k < glp.npcand; ++k)
    EXPECT_GT(glp.rdc[glp.candlist[k]] * glp.rdc[glp.candlist[k]], glp.dxlevels[glp.dxlevel]);
  EXPECT_EQ(glp.dxlevels[0], 0.0);
  EXPECT_EQ(glp.dxlevels[2], 2.0 * glp.dxlevels[1]);
  EXPECT_TRUE(std::isinf(glp.dxlevels[59]));

  // A free column with |d| > t restarts the list at level 58 alone; it is
  // chosen since no bounded member is left on the list.
  glp.cbas[2] = -3;
  glp.rdc[2] = 0.5;
  pm::pdscanfull(&glp);
  EXPECT_EQ(glp.dxlevel, 58);
  EXPECT_EQ(glp.npcand, 1);
  EXPECT_EQ(glp.candlist[0], 2);
  EXPECT_EQ(glp.devexbest, 2);
}

// Slack basis B = I: the pivot row of row 0 is row 0 of [A I]; entering
// column 0 = (1, 2) pivots on row 0 (pivot 1), the logical n+0 leaves.
TEST(PrimalDevex, WeightUpdatesMatchHandComputation) {
  for (int variant : {1, 2, 3}) {
    PrimalRecord rec(l_rows({-1, -1, -1}, {{1, 0, 3}, {2, 1, 0}}, {4, 4}));
    start_devex(rec, variant);
    GLP& glp = rec.glp;
    const int n = glp.n;
    for (int j = 0; j < n; ++j) glp.pweight[j] = 1.0;
    glp.pweight[n] = glp.pweight[n + 1] = 0.0;
    glp.pivj = 0;
    ASSERT_EQ(pm::pgetcol(&glp, 0), 0);
    int position = glp.colvec->nnz < 0 ? 0 : -1;
    for (int k = 0; k < glp.colvec->nnz; ++k)
      if (glp.colvec->ind[k] == 0) position = k;
    ASSERT_GE(position, 0);
    glp.pivi = position;
    glp.vleave = n;
    glp.leavestat = -1;
    glp.mrat = 4.0;
    glp.rstat[0] = glp.rstat[1] = 'N';
    pm::pmi_spx_ppivot_step(&glp);
    // gamma = 1: the leaving logical and the other basic logical have
    // weight 0, so no reference member contributes.
    const std::string label = "variant " + std::to_string(variant);
    EXPECT_EQ(glp.pweight[1], 1.0) << label;  // not in the pivot row
    switch (variant) {
      case 1:
        // r = 3; N = a_2' tau = 3 * 1 with tau = alpha_q = (1, 2):
        // max(1 + 9 - 6, 1 + 9) = 10; leaving: gamma / pivot^2 = 1.
        EXPECT_DOUBLE_EQ(glp.pweight[2], 10.0) << label;
        EXPECT_DOUBLE_EQ(glp.pweight[n], 1.0) << label;
        EXPECT_EQ(glp.pweight[0], 1.0) << label;
        break;
      case 2:
        EXPECT_DOUBLE_EQ(glp.pweight[2], 10.0) << label;  // max(1, 1 + 9)
        EXPECT_DOUBLE_EQ(glp.pweight[n], 2.0) << label;   // max(0, 1 + 1)
        EXPECT_EQ(glp.pweight[0], 1.0) << label;
        break;
      case 3:
        // max(1 + 9, 1) + 9 * 1 - 2 * 9 = 1; entering: length + 1 = 3.
        EXPECT_DOUBLE_EQ(glp.pweight[2], 1.0) << label;
        EXPECT_DOUBLE_EQ(glp.pweight[n], 1.0) << label;
        EXPECT_EQ(glp.pweight[0], 3.0) << label;
        break;
    }
    EXPECT_EQ(glp.pweight[n + 1], 0.0) << label;  // basic, not in the row
  }
}

TEST(PrimalDevex, UpdateWorkResetsTheWeights) {
  // n = 100, m = 50: the limit 10 n + 40 m = 3000 is passed at the 76th
  // update call when no call changes a reduced cost.
  const int n = 100, m = 50;
  std::vector<std::vector<double>> a(static_cast<size_t>(m), std::vector<double>(n, 0.0));
  for (int i = 0; i < m; ++i) a[static_cast<size_t>(i)][static_cast<size_t>(i)] = 1.0;
  PrimalRecord rec(l_rows(std::vector<double>(n, 1.0), a, std::vector<double>(m, 1.0)));
  start_devex(rec, 2);
  GLP& glp = rec.glp;
  glp.rdcupdwork = 0.0;
  glp.nrdcdiff = 0;
  for (int call = 1; call <= 76; ++call) {
    glp.pivrow->nnz = 0;
    pm::pdupdrdc(&glp);
    EXPECT_EQ(glp.nrdcdiff, call < 76 ? 0 : 1) << call;
    EXPECT_EQ(glp.dualstat, 1);
  }
  EXPECT_EQ(glp.rdcupdwork, 0.0);
}

// min -2x - y with x <= 1 and x - y <= 1: after x enters, y moves along a
// ray on updated factors; the run asks for a fresh factorization first and
// then declares the ray, in every pricing mode.
TEST(PrimalDevex, RayOnUpdatedFactorsWaitsForRefactorization) {
  for (int ppricing : {0, 2}) {
    PrimalRecord rec(l_rows({-2, -1}, {{1, 0}, {1, -1}}, {1, 1}));
    rec.glp.ppricing = ppricing;
    rec.glp.prtfg = 1;
    ASSERT_EQ(pm::psimplex(&rec.glp), 0);
    EXPECT_EQ(rec.glp.xstat, XSTAT_UNB) << rec.log();
    ASSERT_GE(rec.glp.xraycol, 0) << rec.log();
    EXPECT_LT(rec.glp.cbas[rec.glp.xraycol], 0) << rec.log();
    EXPECT_NE(rec.log().find("WFACT_CHKUNB"), std::string::npos) << rec.log();
  }
}

}  // namespace

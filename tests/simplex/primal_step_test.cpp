// Pieces of the primal iteration step and the termination check: the
// two-pass leaving-row choice, the restoration of rejected columns, the
// retry of the last ray column, and the verdicts of the termination test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simplex/record/exit_states.h"
#include "simplex/record/glp.h"
#include "simplex/record/pivot_history.h"
#include "simplex/primal/primal_internal.h"

namespace {

constexpr double kInf = 1e30;

// Two basic rows (variables 2 and 3 in [0, 10]) and structurals 0 and 1.
struct Small {
  GLP glp;
  std::vector<int> rbas{2, 3}, cbas{-1, -1, 0, 1};
  std::vector<int> iwork = std::vector<int>(4, 0), vflag = std::vector<int>(4, 0);
  std::vector<double> lb = std::vector<double>(8, 0.0), ub = std::vector<double>(8, 10.0),
                      xb{4.0, 6.0}, dwork = std::vector<double>(4, 0.0),
                      rdc = std::vector<double>(4, 0.0), val;
  std::vector<char> rstat{'N', 'N'};
  sparsv column;

  Small() {
    glp.m = 2;
    glp.n = 2;
    glp.inf = kInf;
    glp.reps = 1e-7;
    glp.reps2 = 1e-9;
    glp.ceps = 1e-7;
    glp.pvteps = 1e-7;
    glp.pvteps_min = 1e-11;
    glp.bigM = 1e6;
    glp.xstat = XSTAT_CONT;
    glp.wfact = WFACT_NO;
    glp.rbas = rbas.data();
    glp.cbas = cbas.data();
    glp.lb = lb.data();
    glp.ub = ub.data();
    glp.xb = xb.data();
    glp.iwork = iwork.data();
    glp.dwork = dwork.data();
    glp.rdc = rdc.data();
    glp.rstat = rstat.data();
    glp.vflag = vflag.data();
    glp.colvec = &column;
    glp.pivj = 0;
  }
  void dense(std::vector<double> alpha) {
    val = std::move(alpha);
    column.nnz = -1;
    column.val = val.data();
  }
};

TEST(PrimalStep, LeavingRowFirstPassWithPivotTolerance) {
  Small s;
  s.dense({2.0, 1.0});  // ratios 2 and 6
  EXPECT_EQ(pm::pchuzr2(&s.glp), 0);
  EXPECT_DOUBLE_EQ(s.glp.mrat, 2.0);
  EXPECT_EQ(s.glp.pivcoe2, 0.0);
}

TEST(PrimalStep, SecondPassWithTinyPivotPerPhaseAndFactorAge) {
  // Rows hold 4 and 6 in [0, 10]. A tiny entry (below pvteps, above
  // pvteps_min) is found only by the second pass.
  struct Case {
    const char* name;
    int npinf;
    int fiter;
    std::vector<double> alpha;
    int xray;  // spxflags bit 0x40
    int expected;
    double mrat;
    bool rejected;
  };
  const double tiny = 1e-8;
  const Case cases[] = {
      {"phase 2 fresh factors: accepted", 0, 0, {tiny, 0.0}, 0, 0, 4.0 / tiny, false},
      {"phase 2 fresh factors, negative pivot: accepted", 0, 0, {0.0, -tiny}, 0, 1, 4.0 / tiny,
       false},
      {"phase 2 updated factors: refactor", 0, 3, {tiny, 0.0}, 0, -2, kInf, false},
      {"phase 2 below the minimum: reject", 0, 0, {1e-12, 0.0}, 0, -3, kInf, false},
      {"phase 2 below the minimum, xray column", 0, 0, {1e-12, 0.0}, 1, -3, kInf, true},
      {"phase 1: reject", 1, 0, {tiny, 0.0}, 0, -3, kInf, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Small s;
    s.glp.npinf = c.npinf;
    s.glp.fiter = c.fiter;
    if (c.xray) s.glp.spxflags |= 0x40;
    s.dense(c.alpha);
    EXPECT_EQ(pm::pchuzr2(&s.glp), c.expected);
    EXPECT_NEAR(s.glp.mrat, c.mrat, 1e-9 * c.mrat);
    EXPECT_DOUBLE_EQ(s.glp.pivcoe2, c.alpha[0] != 0.0 ? c.alpha[0] : c.alpha[1]);
    EXPECT_EQ((s.vflag[0] & VFLAG_REJECTED) != 0, c.rejected);
    EXPECT_EQ(s.glp.spxflags & 0x40, 0);
  }
}

TEST(PrimalStep, EmptyColumnVerdictsByPhase) {
  for (int npinf : {0, 1}) {
    Small s;
    s.glp.npinf = npinf;
    s.column.nnz = 0;
    EXPECT_EQ(pm::pchuzr2(&s.glp), npinf ? -3 : -2) << "npinf " << npinf;
    EXPECT_EQ(s.glp.mrat, kInf);
  }
}

TEST(PrimalStep, RestoreRejectionsCountsAttractiveColumns) {
  Small s;
  s.cbas = {-6, -9, 0, -7};  // -1, -4 and -2 marked rejected
  s.glp.cbas = s.cbas.data();
  s.rdc = {-1e-3, 0.0, 0.0, 1e-9};
  s.glp.rdc = s.rdc.data();
  EXPECT_EQ(pm::prestore_rejlist(&s.glp, 3), 1);
  EXPECT_EQ(s.cbas, (std::vector<int>{-1, -4, 0, -2}));
  // In phase 1 the tolerance is scaled by bigM: 1e-3 is no longer counted.
  s.cbas = {-6, -9, 0, -7};
  s.glp.npinf = 2;
  EXPECT_EQ(pm::prestore_rejlist(&s.glp, 3), 0);
}

TEST(PrimalStep, RayColumnRetriedOnlyWhileAttractive) {
  struct Case {
    int status;
    double d;
    int npinf;
    bool tried;
  };
  const Case cases[] = {
      {-1, -1e-3, 0, true},  {-1, 1e-3, 0, false}, {-2, 1e-3, 0, true},
      {-3, -1e-3, 0, true},  {-3, 1e-9, 0, false}, {-1, -1e-3, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("status " + std::to_string(c.status) + " d " + std::to_string(c.d));
    Small s;
    s.cbas[1] = c.status;
    s.rdc[1] = c.d;
    s.glp.npinf = c.npinf;
    s.glp.xraycol = 1;
    double d = 0.0;
    EXPECT_EQ(pm::pmi_get_xray(&s.glp, &d), c.tried ? 1 : -1);
    EXPECT_EQ(s.glp.xraycol, -1);
    EXPECT_EQ((s.glp.spxflags & 0x40) != 0, c.tried);
    if (c.tried) EXPECT_EQ(d, c.d);
    // An unattractive column leaves pricing (in phase 2 only).
    EXPECT_EQ((s.vflag[1] & VFLAG_EXCLUDED) != 0, !c.tried && c.npinf == 0);
  }
  Small none;
  double d = 0.0;
  EXPECT_EQ(pm::pmi_get_xray(&none.glp, &d), -1);
}

TEST(PrimalCheck, TerminationVerdictsOnFreshFactors) {
  struct Case {
    const char* name;
    int ndinf, nsuperbas, pivi, npinf, pert, altopt;
    int answer, xstat, wfact, pert_after;
  };
  const Case cases[] = {
      {"optimal", 0, 0, 0, 0, 0, 0, 1, XSTAT_OPT, WFACT_NO, 0},
      {"infeasible", 0, 0, 0, 3, 0, 0, 1, XSTAT_INF, WFACT_NO, 0},
      {"perturbed: end it first", 0, 0, 0, 0, 1, 0, 0, XSTAT_CONT, WFACT_ENDPERT, 0},
      {"superbasics left", 0, 2, 0, 0, 0, 0, 0, XSTAT_CONT, WFACT_NO, 0},
      {"dual infeasible: go on", 4, 0, 0, 0, 0, 0, 0, XSTAT_CONT, WFACT_NO, 0},
      {"stuck superbasics in phase 1: switch", 4, 1, -2, 2, 1, 0, 2, XSTAT_SWITCH, WFACT_ENDPERT, 0},
      {"enumeration: no verdict", 0, 0, 0, 0, 0, 1, 0, XSTAT_CONT, WFACT_NO, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Small s;  // no LU engine: no updates since the factorization
    s.glp.ndinf = c.ndinf;
    s.glp.nsuperbas = c.nsuperbas;
    s.glp.pivi = c.pivi;
    s.glp.npinf = c.npinf;
    s.glp.pert = c.pert;
    s.glp.altopt = c.altopt;
    EXPECT_EQ(pm::pcheckterm(&s.glp), c.answer);
    EXPECT_EQ(s.glp.xstat, c.xstat);
    EXPECT_EQ(s.glp.wfact, c.wfact);
    EXPECT_EQ(s.glp.pert, c.pert_after);
  }
}

}  // namespace

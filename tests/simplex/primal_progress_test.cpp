// Progress events and the perturbation of the primal simplex: when the
// perturbation starts and how its size shrinks, that the perturbed basic
// values stay consistent with the recorded right-hand-side shift, and the
// counters that lead to giving up.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/rng/rng.h"
#include "simplex/record/exit_states.h"
#include "simplex/record/glp.h"
#include "simplex/record/pivot_history.h"
#include "simplex/primal/primal_internal.h"

namespace {

constexpr double kInf = 1e30;

double half(RGRecord*) { return 0.5; }
int last(RGRecord*, int, int hi) { return hi; }

// Three rows; basic variables 0 (at lower), 1 (at upper), 2 (between),
// each with a two-entry column.
struct Stall {
  GLP glp;
  RGRecord rg;
  std::vector<int> rbas{0, 1, 2}, cbas{0, 1, 2};
  std::vector<int> ind{0, 1, 1, 2, 0, 2};
  std::vector<double> val{1.0, 2.0, -1.0, 3.0, 4.0, 0.5};
  std::vector<spcol> cols;
  std::vector<double> lb{0, -2, 0, 0, -2, 0}, ub{4, 1.5, 6, 4, 1.5, 6};
  std::vector<double> xb{0.0, 1.5, 3.0}, cost{1.0, -2.0, 0.5}, shift{0.0, 0.0, 0.0};
  std::vector<char> rstat{'L', 'U', 'N'};

  Stall() {
    glp.m = 3;
    glp.n = 0;
    glp.inf = kInf;
    glp.reps = 1e-9;
    glp.ptval = 2e-4;
    rg.draw_routine = half;
    rg.int_draw_routine = last;
    glp.rg = &rg;
    cols = {spcol{2, &ind[0], nullptr, &val[0]}, spcol{2, &ind[2], nullptr, &val[2]},
            spcol{2, &ind[4], nullptr, &val[4]}};
    glp.col = cols.data();
    glp.rbas = rbas.data();
    glp.cbas = cbas.data();
    glp.lb = lb.data();
    glp.ub = ub.data();
    glp.xb = xb.data();
    glp.cost = cost.data();
    glp.rhsshift = shift.data();
    glp.rstat = rstat.data();
  }
};

TEST(PrimalProgress, EleventhStallPerturbsAndShrinksAfterTheFirstStart) {
  for (int npert : {0, 1}) {
    SCOPED_TRACE("npert " + std::to_string(npert));
    Stall s;
    s.glp.npert = npert;
    int started = 0;
    for (int k = 0; k < 10; ++k) EXPECT_EQ(pm::pevent_noimp(&s.glp, &started), 0);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(s.glp.pert, 0);
    EXPECT_EQ(pm::pevent_noimp(&s.glp, &started), 0);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(s.glp.pert, 1);
    EXPECT_EQ(s.glp.nnoimp, 0);
    EXPECT_EQ(s.glp.npert, npert + 1);
    EXPECT_DOUBLE_EQ(s.glp.ptval, npert ? 4e-5 : 2e-4);
  }
}

TEST(PrimalProgress, PerturbationKeepsRowsConsistentWithTheShift) {
  for (int variant : {0, 0x20}) {
    SCOPED_TRACE("umode " + std::to_string(variant));
    Stall s;
    s.glp.umode = variant;
    s.glp.reps = 1e-6;
    const std::vector<double> before = s.xb;
    const double obj_before = s.glp.objval;
    pm::pperturb(&s.glp);
    // The 'L' row moved up, the 'U' row down, the 'N' row stayed.
    EXPECT_GT(s.xb[0], before[0]);
    EXPECT_LT(s.xb[1], before[1]);
    EXPECT_EQ(s.xb[2], before[2]);
    // Dense truth: the shift is B times the moves of the basic values.
    std::vector<double> moved(3, 0.0);
    double dobj = 0.0, sq = 0.0;
    for (int i = 0; i < 3; ++i) {
      const double t = s.xb[i] - before[i];
      dobj += t * s.cost[i];
      for (int k = 0; k < 2; ++k) moved[s.ind[2 * i + k]] += t * s.val[2 * i + k];
    }
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(s.shift[k], moved[k], 1e-12 * std::fabs(moved[k]) + 1e-30) << "row " << k;
      sq += moved[k] * moved[k];
    }
    EXPECT_NEAR(s.glp.rhsshiftsq, sq, 1e-9 * sq);
    EXPECT_NEAR(s.glp.objval - obj_before, dobj, 1e-9 * std::fabs(dobj));
  }
  // Variant 0 with the drawn values o = 0.5 and z = m - 1 = 2: w = 3.5, and
  // the 'L' row moves by min(0.5 * 4, 1) * 3.5 * (0.5 / 3) * 2e-4.
  Stall s;
  pm::pperturb0(&s.glp);
  EXPECT_DOUBLE_EQ(s.xb[0], 1.0 * 3.5 * (0.5 / 3) * 2e-4);
  EXPECT_EQ(s.rstat[0], 'N');
}

TEST(PrimalProgress, ExhaustedPerturbationOnlyCountsBadProgress) {
  Stall s;
  s.glp.ptval = 1e-10;
  s.glp.ndegen = 1;
  s.glp.iter = 1000.0;
  int started = 0;
  // Stalls 11..35 count bad progress without touching the perturbation.
  for (int k = 0; k < 34; ++k) EXPECT_EQ(pm::pevent_noimp(&s.glp, &started), 0) << k;
  EXPECT_EQ(s.glp.pert, 0);
  EXPECT_EQ(started, 0);
  EXPECT_EQ(s.glp.badnum, 24);
  EXPECT_EQ(s.glp.wfact, WFACT_INIT);
  // The 25th bad event gives up: infeasibility before feasibility was
  // reached, a switch after.
  EXPECT_EQ(pm::pevent_noimp(&s.glp, &started), 1);
  s.glp.spxflags |= 0x10;
  EXPECT_EQ(pm::pevent_noimp(&s.glp, &started), 2);
}

TEST(PrimalProgress, WorseningLowersRefactorFrequencyThenGivesUp) {
  Stall s;
  s.glp.refactfrq = 105;
  s.glp.refactmin = 50;
  int started = 0;
  for (int k = 0; k < 3; ++k) pm::pevent_nworse(&s.glp, &started);
  EXPECT_EQ(s.glp.refactfrq, 105);
  pm::pevent_nworse(&s.glp, &started);
  EXPECT_EQ(s.glp.refactfrq, 95);
  for (int k = 0; k < 4; ++k) pm::pevent_nworse(&s.glp, &started);
  EXPECT_EQ(s.glp.refactfrq, 95);
  // The 21st worsening perturbs and counts bad progress; past 24 bad
  // events the answer is a switch once feasibility had been reached.
  s.glp.nworse = 20;
  s.glp.badnum = 24;
  s.glp.spxflags |= 0x10;
  EXPECT_EQ(pm::pevent_nworse(&s.glp, &started), 2);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(s.glp.nworse, 0);
  // Without feasibility and perturbation the verdict is infeasibility.
  Stall t;
  t.glp.ptval = 0.0;
  t.glp.nworse = 20;
  t.glp.badnum = 24;
  EXPECT_EQ(pm::pevent_nworse(&t.glp, &started), 1);
}

}  // namespace

namespace {

TEST(PrimalProgress, CyclingLimitAnswerDependsOnSwitchSetting) {
  const std::pair<int, int> cases[] = {{0, 3}, {1, 2}, {2, 2}, {-1, 2}, {3, 3}};
  for (auto [dpswitch, answer] : cases) {
    Stall s;
    s.glp.kcycle = 20;
    s.glp.dpswitch = dpswitch;
    EXPECT_EQ(pm::pprogress(&s.glp), answer) << "dpswitch " << dpswitch;
  }
}

TEST(PrimalProgress, ImprovementSavesBestPointAndResetsStallCount) {
  Stall s;
  s.glp.hist2 = pm::simhist_create(50, 2);
  ASSERT_NE(s.glp.hist2, nullptr);
  s.glp.refobj = 10.0;
  s.glp.bestobj = 10.0;
  s.glp.bestinf = 0.0;
  s.glp.refinf = 0.0;
  s.glp.suminf = 0.0;
  s.glp.objval = 9.0;  // better than the reference
  s.glp.nnoimp = 7;
  EXPECT_EQ(pm::pprogress(&s.glp), 0);
  EXPECT_EQ(s.glp.nnoimp, 0);
  EXPECT_EQ(s.glp.bestobj, 9.0);
  EXPECT_EQ(s.glp.nbest, 1);
  EXPECT_NE(s.glp.spxflags & 0x100, 0);
  EXPECT_EQ(s.glp.refobj, 9.0);
  // The same value again is a stall.
  EXPECT_EQ(pm::pprogress(&s.glp), 0);
  EXPECT_EQ(s.glp.nnoimp, 1);
  EXPECT_EQ(s.glp.nbest, 0);
  EXPECT_EQ(s.glp.spxflags & 0x100, 0);
  // Hook mode: the hook's count must decrease from one check to the next.
  s.glp.itercb = [](GLP*, int) { return 0; };
  EXPECT_EQ(pm::pprogress(&s.glp), 5);
  pm::simhist_free(&s.glp.hist2);
}

}  // namespace

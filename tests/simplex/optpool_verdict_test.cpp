// The primal simplex re-checks an infeasible or unbounded exit state
// against the largest dual (D) and primal (P) infeasibilities before it
// reports it: the verdict stands, is overridden to optimal, or becomes a
// hand-over to the dual simplex (counted in dpswitch).
#include <gtest/gtest.h>

#include <vector>

#include "simplex/record/exit_states.h"
#include "simplex/record/glp.h"
#include "simplex/primal/primal_internal.h"

namespace {

struct Verdict {
  const char* name;
  int xstat;
  int spxflags;     // 0x10 phase one ended, 0x10000 objective cut
  double D, P;
  double cond1est;
  double objrow_rhs;
  int expected;
};

// ceps = reps = 1e-7, oscal = 1.
const Verdict kVerdicts[] = {
    {"infeasible, phase one never ended: kept", XSTAT_INF, 0, 1e-3, 1e-3, 1.0, 0.0, XSTAT_INF},
    {"infeasible, never ended, tiny residuals without a cut: kept", XSTAT_INF, 0, 1e-9, 1e-9, 1.0, 0.0, XSTAT_INF},
    {"infeasible, never ended, cut and tiny residuals: optimal", XSTAT_INF, 0x10000, 1e-9, 1e-9, 1.0, 0.0, XSTAT_OPT},
    {"infeasible after phase one, D >= ceps: switch", XSTAT_INF, 0x10, 1e-7, 0.0, 1.0, 0.0, XSTAT_SWITCH},
    {"infeasible after phase one, P >= 10 reps: switch", XSTAT_INF, 0x10, 0.0, 1e-6, 1.0, 0.0, XSTAT_SWITCH},
    {"infeasible after phase one, both small: optimal", XSTAT_INF, 0x10, 9e-8, 9e-7, 1.0, 0.0, XSTAT_OPT},
    {"cut, P between 10 reps and 1e-5: optimal", XSTAT_INF, 0x10010, 0.0, 5e-6, 1.0, 10.0, XSTAT_OPT},
    {"cut, P at least 1e-5: switch", XSTAT_INF, 0x10010, 0.0, 2e-5, 1.0, 10.0, XSTAT_SWITCH},
    {"cut, P below 1e-11 |rhs| of a huge objective row: optimal", XSTAT_INF, 0x10010, 0.0, 5e-5, 1.0, 1e7, XSTAT_OPT},
    {"unbounded, D below ceps: optimal", XSTAT_UNB, 0, 5e-8, 0.0, 1.0, 0.0, XSTAT_OPT},
    // cond1est 1: T = 1e-15, every D >= ceps keeps the verdict.
    {"unbounded, well conditioned: kept", XSTAT_UNB, 0, 1e-6, 0.0, 1.0, 0.0, XSTAT_UNB},
    // cond1est 1e10: 2.2e-6 -> t = -6, T = 1e-5.
    {"unbounded, D below T of cond 1e10: switch", XSTAT_UNB, 0, 5e-6, 0.0, 1e10, 0.0, XSTAT_SWITCH},
    {"unbounded, D above T of cond 1e10: kept", XSTAT_UNB, 0, 5e-5, 0.0, 1e10, 0.0, XSTAT_UNB},
    // cond1est from about 4.5e13 on: T = 0.1.
    {"unbounded, ill conditioned, D below 0.1: switch", XSTAT_UNB, 0, 0.05, 0.0, 5e13, 0.0, XSTAT_SWITCH},
    {"unbounded, ill conditioned, D above 0.1: kept", XSTAT_UNB, 0, 0.2, 0.0, 1e16, 0.0, XSTAT_UNB},
    {"optimal is left alone", XSTAT_OPT, 0x10, 1.0, 1.0, 1.0, 0.0, XSTAT_OPT},
};

TEST(PrimalVerdict, InfeasibleAndUnboundedAreReCheckedBeforeTheyStand) {
  for (const Verdict& v : kVerdicts) {
    GLP g;
    std::vector<double> rhs = {1.0, v.objrow_rhs};
    g.m = 2;
    g.rhs = rhs.data();
    g.ceps = g.reps = 1e-7;
    g.oscal = 1.0;
    g.npinf = 0;
    g.ndinf = 0;
    g.xstat = v.xstat;
    g.spxflags = v.spxflags;
    g.maxdinf = v.D;
    g.maxpinf = v.P;
    g.cond1est = v.cond1est;
    g.dpswitch = 1;
    pm::pmi_primal_verify_verdict(&g);
    EXPECT_EQ(g.xstat, v.expected) << v.name;
    EXPECT_EQ(g.dpswitch, v.expected == XSTAT_SWITCH ? 2 : 1) << v.name;
  }
}

}  // namespace

// Shared simplex services: exit-state and refactorization trace lines, the
// pivot history ring and column marks, the working tolerances and bound
// copies, the progress check's time limit, and the path helpers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "dual_fixture.h"
#include "simplex/diag/path_helpers.h"
#include "simplex/entry/timelapsed.h"
#include "simplex/record/tolerances.h"

namespace {

using dualtest::kInf;
using dualtest::Lp;
using dualtest::Options;
using dualtest::Record;

Lp tiny() {
  Lp lp;
  lp.cost = {1, 2};
  lp.a = {{1, 1}};
  lp.rtype = "G";
  lp.rhs = {1};
  lp.lb = {0, 0};
  lp.ub = {kInf, 4};
  return lp;
}

TEST(SimplexTrace, RequestsAndStatesAreCountedAndLogged) {
  Options silent;
  Record quiet(tiny(), silent);
  GLP& q = quiet.glp;
  q.wfactcnt[WFACT_CHKOPT] = 0;
  pm::pmi_raise_wfact(&q, WFACT_CHKOPT, "dual_row.cpp", 12);
  pm::pmi_set_xstat(&q, XSTAT_OPT, "dual_row.cpp", 13);
  EXPECT_EQ(q.wfact, WFACT_CHKOPT);
  EXPECT_EQ(q.wfactcnt[WFACT_CHKOPT], 1);
  EXPECT_EQ(q.xstat, XSTAT_OPT);
  EXPECT_TRUE(quiet.log().empty());

  Options traced;
  traced.prtfg = 1;
  Record loud(tiny(), traced);
  GLP& g = loud.glp;
  g.mchar = 'D';
  g.nfact = 3;
  g.iter = 17;
  g.pivj = -1;
  g.pivi = -1;
  g.npinf = 0;
  g.ndinf = 0;
  g.fiter = 2;
  pm::pmi_raise_wfact(&g, WFACT_BUPERR, "dual_row.cpp", 44);
  EXPECT_EQ(loud.log(),
            "\nD     3       17 : new wfact(12):WFACT_BUPERR (#cnt:1), fiter=2, npinf=0, ndinf=0, "
            "cbas=-99, pivj=-1, pivi=-1, vleave=-1, rdc=0, top=-1, ceps=1e-07, reps=1e-07, "
            "mkweps=0.5, pvteps=1e-08, file=dual_row.cpp(44) (PF)(DF) (*BERR)");
  const size_t before = loud.log().size();
  pm::pmi_set_xstat_unless(&g, XSTAT_CONT, "x.cpp", 1);  // already CONT: silent
  EXPECT_EQ(loud.log().size(), before);
  pm::pmi_set_xstat(&g, XSTAT_INF, "dual_loop.cpp", 9);
  EXPECT_NE(loud.log().find("new xstat(3):XSTAT_INF (cur:1), lustat="), std::string::npos);
  EXPECT_STREQ(pm::kWfactNames[14], "");
  EXPECT_STREQ(pm::kWfactNames[13], "WFACT_CYCLING");
}

TEST(PivotHistory, RingWrapsAndFindsCycles) {
  Record rec(tiny(), Options{});
  GLP& g = rec.glp;
  SimHist* h = pm::simhist_create(4, 1);
  for (int k = 0; k < 6; ++k) {
    g.pivj = k;
    g.pivi = 0;
    g.vleave = 10 + k;
    pm::simhist_update(&g, h);
  }
  EXPECT_EQ(h->top, 1);
  EXPECT_EQ(h->wraps, 1);
  EXPECT_EQ(h->oldest, 2);
  g.pivj = -1;  // no entering variable: kind 1 skips the iteration
  pm::simhist_update(&g, h);
  EXPECT_EQ(h->top, 1);
  pm::simhist_free(&h);
  EXPECT_EQ(h, nullptr);

  // Leaving variable 7 left in 5 of the 16 entries before the newest.
  SimHist* c = pm::simhist_create(40, 2);
  for (int k = 0; k < 17; ++k) {
    g.pivj = 100 + k;
    g.pivi = 0;
    g.vleave = ((k % 3 == 0 && k > 0) || k == 16) ? 7 : 50 + k;
    pm::simhist_update(&g, c);
  }
  g.iter = 10;  // fewer iterations than the capacity: never cycling
  EXPECT_EQ(pm::simhist_chkcyc(&g, c, -1, 15, 5, 2), -1);
  g.iter = 100;
  EXPECT_EQ(pm::simhist_chkcyc(&g, c, -1, 15, 5, 2), 7);
  EXPECT_EQ(pm::simhist_chkcyc(&g, c, -1, 15, 6, 2), -1);
  pm::simhist_free(&c);
}

TEST(PivotHistory, RejectAndExcludeMarksCountOnce) {
  Options traced;
  traced.prtfg = 1;
  Record rec(tiny(), traced);
  GLP& g = rec.glp;
  pm::pmi_reject_col(&g, 1, "x.cpp", 5);
  pm::pmi_reject_col(&g, 1, "x.cpp", 5);
  EXPECT_EQ(g.nreject, 1);
  pm::pmi_exclude_col(&g, 0, nullptr, 0);
  EXPECT_EQ(g.nexclude, 1);
  EXPECT_NE(rec.log().find("new rejected col 1, total: 1, x.cpp(5)"), std::string::npos);
  EXPECT_EQ(pm::pmi_unreject_allcol(&g), 1);
  EXPECT_EQ(pm::pmi_unreject_allcol(&g), 0);
  EXPECT_NE(rec.log().find(":WARNING: removing rejection flags from 0 cols, nloop:0"),
            std::string::npos);
  EXPECT_EQ(pm::pmi_unexclude_allcol(&g), 1);
  EXPECT_EQ(g.vflag[0] & 0x5, 0);
}

TEST(Tolerances, DynamicPivotToleranceSchedule) {
  Record rec(tiny(), Options{});
  GLP& g = rec.glp;
  g.pvteps0 = 1e-8;
  const struct {
    double iter;
    int fiter;
    double want;
  } rows[] = {{50, 0, 1e-9}, {500, 0, 1e-8}, {50, 3, 1e-8}, {50, 7, 1e-6}, {50, 11, 1e-5}};
  for (const auto& r : rows) {
    g.iter = r.iter;
    g.fiter = r.fiter;
    pm::pmi_set_dynpvteps(&g);
    EXPECT_DOUBLE_EQ(g.pvteps, r.want) << r.iter << " " << r.fiter;
  }
}

TEST(Tolerances, BoundCopiesShiftsAndTruncation) {
  Record rec(tiny(), Options{});
  GLP& g = rec.glp;
  const int N = g.n + g.m;
  pm::pmi_backup_bnds(&g);
  g.bndinf = 1e15;
  pm::pmi_truncate_bnds(&g);
  EXPECT_EQ(g.ub[0], 1e15);
  EXPECT_EQ(g.ub[1], 4.0);
  g.lb[1] = 1e15;  // exactly bndinf stays
  g.lb[1] = 0.0;
  pm::pmi_remove_pshifts(&g);  // none active: bounds restored, no count
  EXPECT_EQ(g.ub[0], kInf);
  EXPECT_EQ(g.pshiftcnt, 0);
  std::vector<double> ps(static_cast<size_t>(N), 0.0);
  std::vector<int> pf(static_cast<size_t>(N), 0);
  g.pshift = ps.data();
  g.pshiftflag = pf.data();
  g.npshift = 1;
  g.pshift[1] = 0.5;
  g.lb[1] = -0.5;
  pm::pmi_remove_pshifts(&g);
  EXPECT_EQ(g.pshiftcnt, 1);
  EXPECT_EQ(g.npshift, 0);
  EXPECT_EQ(g.lb[1], 0.0);
  EXPECT_EQ(g.pshift[1], 0.0);
  g.pshift = nullptr;
  g.pshiftflag = nullptr;
}

TEST(Tolerances, PrePerturbationOnlyBeforeTheFirstIteration) {
  Record rec(tiny(), Options{});
  GLP& g = rec.glp;
  g.dual = 1;
  g.umode = 0x8;
  g.iter = 0;
  g.nfact = 1;
  EXPECT_EQ(pm::pmi_spx_is_prepert(&g), 1);
  g.iter = 1;
  EXPECT_EQ(pm::pmi_spx_is_prepert(&g), 0);
  g.iter = 0;
  g.dual = 0;
  EXPECT_EQ(pm::pmi_spx_is_prepert(&g), 0);  // bit 0x10 for the primal
}

TEST(Timelapsed, TimeLimitZeroIsReachedNegativeNever) {
  const pm::lt_time start = pm::lt_get_cputime();
  EXPECT_EQ(pm::timelapsed(nullptr, start, 1, 0, 0.0), 1);
  EXPECT_EQ(pm::timelapsed(nullptr, start, 1, 0, -1.0), 0);
  EXPECT_EQ(pm::timelapsed(nullptr, start, 1, 0, 1e9), 0);
}

TEST(PathHelpers, SplitsAndExpandsPaths) {
  char last[256] = "", file[256] = "", dir[256] = "";
  PMbreakPathName("/home/User/Models/net.mps", last, file, dir);
  EXPECT_STREQ(file, "net.mps");
  EXPECT_STREQ(dir, "/home/User/Models");
  EXPECT_STREQ(last, "models");
  file[0] = '\0';
  PMbreakPathName("net.mps", last, file, dir);
  EXPECT_STREQ(file, "net.mps");
  EXPECT_STREQ(dir, ".");
  EXPECT_STREQ(last, ".");
  file[0] = '\0';
  PMbreakPathName("C:\\data/run\\x.mps", last, file, dir);
  EXPECT_STREQ(file, "x.mps");
  EXPECT_STREQ(dir, "C:\\data/run");
  EXPECT_STREQ(last, "data/run");
  EXPECT_EQ(PMbreakFullPathName(nullptr, dir, file), nullptr);
  ASSERT_NE(PMbreakFullPathName("/Home/A.MPS", dir, file), nullptr);
  EXPECT_STREQ(dir, "/home");
  EXPECT_STREQ(file, "A.MPS");
  char out[256];
  setenv("PEMLO_TEST_HOME", "/u/x", 1);
  EXPECT_EQ(pm::PMparseMacroName("$PEMLO_TEST_HOME/lp/a.mps", out), 13);
  EXPECT_STREQ(out, "/u/x/lp/a.mps");
  unsetenv("PEMLO_TEST_HOME");
  EXPECT_EQ(pm::PMparseMacroName("$PEMLO_TEST_HOME/lp/a.mps", out), 0);
  EXPECT_STREQ(out, "$PEMLO_TEST_HOME/lp/a.mps");
  EXPECT_EQ(pm::PMparseMacroName("a$b", out), 0);
  char text[] = "MiXed";
  EXPECT_EQ(pm::lowercase(text), text + 5);
  EXPECT_STREQ(text, "mixed");
  EXPECT_EQ(pm::lowercase(nullptr), nullptr);
}

// Empty columns: no nonzero, a cost below 1e-16 and no nonlinear entry;
// counted by lengths or, without them, by the column starts.
TEST(PathHelpers, CountsEmptyColumns) {
  ModelRecord model{};
  // Columns: a nonzero; empty with cost 1e-20; empty with cost 1e-10;
  // empty with cost 0 but one nonlinear entry; empty with cost 0.
  int starts[] = {0, 1, 1, 1, 1, 1};
  int lengths[] = {1, 0, 0, 0, 0};
  double cost[] = {1.0, 1e-20, 1e-10, 0.0, 0.0};
  int nonlinear[] = {0, 0, 0, 1, 0};
  model.n_vars = 5;
  model.column_starts = starts;
  model.objective = cost;
  EXPECT_EQ(pm::count_empty_lpcols(&model), 3) << "by the column starts";
  model.column_lengths = lengths;
  EXPECT_EQ(pm::count_empty_lpcols(&model), 3) << "by the lengths";
  model.nlp_col_lengths = nonlinear;
  EXPECT_EQ(pm::count_empty_lpcols(&model), 2);
  model.callback_in_progress = -1;
  EXPECT_EQ(pm::count_empty_lpcols(&model), 0) << "inside a callback that forbids queries";
  model.callback_in_progress = 0;
  model.n_vars = 0;
  EXPECT_EQ(pm::count_empty_lpcols(&model), 0);
}

}  // namespace

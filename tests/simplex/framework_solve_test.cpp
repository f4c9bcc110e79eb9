// The LP simplex entry end to end: model -> work record -> dual or primal
// simplex -> solution record, checked against textbook optima and an
// independent KKT check in the user's terms; exit states to statuses and
// error codes; warm starts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework_model.h"
#include "simplex/record/exit_states.h"
#include "core/param/param_blocks.h"
#include "simplex/entry/splex_install.h"

namespace {

using dualtest::kInf;
using dualtest::Lp;
using fwtest::make_lp;
using fwtest::ModelRun;

struct Case {
  const char* name;
  Lp lp;
  int model_status;   // 2 optimal, 3 infeasible, 4 unbounded
  double objective;   // known optimum (optimal cases)
};

std::vector<Case> cases() {
  std::vector<Case> v;
  v.push_back({"min_basic", make_lp(1, {1, 1}, {{1, 1}, {1, -1}}, "GL", {2, 1}, {0, 0}, {kInf, kInf}), 2, 2.0});
  v.push_back({"max_with_bound",
               make_lp(-1, {3, 2}, {{1, 1}, {1, 3}}, "LL", {4, 6}, {0, 0}, {3, kInf}), 2, 11.0});
  // 1 <= x + y <= 3 as an equality with a bounded range column w.
  v.push_back({"ranged_row",
               make_lp(1, {-1, -2, 0}, {{1, 1, -1}}, "E", {0}, {0, 0, 1}, {2, 2, 3}), 2, -5.0});
  // x free, y in [1, 5]: min x with x - y >= -3.
  v.push_back({"free_column",
               make_lp(1, {1, 0}, {{1, -1}}, "G", {-3}, {-kInf, 1}, {kInf, 5}), 2, -2.0});
  v.push_back({"fixed_column", make_lp(1, {1, 1}, {{1, 1}}, "G", {5}, {0, 2}, {kInf, 2}), 2, 5.0});
  // x in [-inf, 4] is held flipped.
  v.push_back({"flipped_max",
               make_lp(-1, {1, 1}, {{1, 2}}, "L", {10}, {-kInf, 0}, {4, 3}), 2, 7.0});
  v.push_back({"g_rows_max",
               make_lp(-1, {2, 1}, {{1, 1}, {1, 0}, {0, 1}}, "GLL", {1, 3, 2}, {0, 0}, {kInf, kInf}),
               2, 8.0});
  v.push_back({"equality_and_g",
               make_lp(1, {2, 3, 1}, {{1, 1, 1}, {1, -1, 0}}, "EG", {10, 2}, {0, 0, 0},
                    {4, kInf, kInf}),
               2, 12.0});
  {
    Lp lp = make_lp(1, {1, 2, 1}, {{1, 1, 0}, {0, 1, 1}, {1, 0, 1}}, "LGE", {4, 1, 2}, {0, 0, 0},
                 {kInf, kInf, kInf});
    lp.objconst = 3.5;
    v.push_back({"objective_constant", lp, 2, 5.5});
  }
  v.push_back({"infeasible", make_lp(1, {1, 1}, {{1, 1}, {1, 1}}, "LG", {1, 3}, {0, 0}, {kInf, kInf}), 3, 0});
  v.push_back({"unbounded_max", make_lp(-1, {1, 1}, {{1, -1}}, "L", {1}, {0, 0}, {kInf, kInf}), 4, 1e30});
  v.push_back({"unbounded_min", make_lp(1, {-1, 0}, {{1, -1}}, "L", {1}, {0, 0}, {kInf, kInf}), 4, -1e30});
  return v;
}

struct Param {
  Case c;
  int method;
};

class SplexSolve : public ::testing::TestWithParam<Param> {};

TEST_P(SplexSolve, StatusObjectiveAndKkt) {
  const Param& p = GetParam();
  ModelRun run(p.c.lp);
  ASSERT_EQ(run.load_rc(), 0);
  const int rc = run.solve(p.method);
  ASSERT_EQ(rc, 0) << run.log();
  ASSERT_NE(run.sol(), nullptr);
  ASSERT_NE(run.glp(), nullptr) << "the work record stays on the model";
  if (p.c.model_status == 4 && p.method == 2) {
    // The dual simplex sees a dual infeasibility and may leave it at
    // "infeasible or unbounded".
    EXPECT_TRUE(run.sol()->model_status == 4 || run.sol()->model_status == 6);
  } else {
    EXPECT_EQ(run.sol()->model_status, p.c.model_status);
  }
  if (p.c.model_status == 2) {
    EXPECT_EQ(run.sol()->primal_status, 2);
    EXPECT_NEAR(run.sol()->pobj, p.c.objective, 1e-9 * (1 + std::fabs(p.c.objective)));
    EXPECT_NEAR(run.objective_of_primal(), p.c.objective, 1e-9 * (1 + std::fabs(p.c.objective)));
    std::string what;
    EXPECT_LE(run.kkt(&what), 1e-7) << what;
    // Basis statuses: exactly m basic entries among columns and rows.
    int basic = 0;
    for (int j = 0; j < p.c.lp.n(); ++j) basic += run.sol()->col_basis_status[j] >= 0;
    for (int i = 0; i < p.c.lp.m(); ++i) basic += run.sol()->row_basis_status[i] >= 0;
    EXPECT_EQ(basic, p.c.lp.m());
  } else if (run.sol()->model_status == 4) {
    EXPECT_EQ(run.sol()->pobj, p.c.objective);
  }
}

std::vector<Param> params() {
  std::vector<Param> v;
  for (const Case& c : cases()) {
    v.push_back({c, 2});
    v.push_back({c, 1});
  }
  return v;
}

INSTANTIATE_TEST_SUITE_P(Lps, SplexSolve, ::testing::ValuesIn(params()),
                         [](const ::testing::TestParamInfo<Param>& info) {
                           return std::string(info.param.c.name) +
                                  (info.param.method == 2 ? "_dual" : "_primal");
                         });

// A larger LP with a known optimum: a transportation problem whose cost
// matrix makes the diagonal assignment optimal.
TEST(SplexSolve, TransportationProblemBothMethods) {
  const int k = 6;
  Lp lp;
  lp.sense = 1;
  for (int s = 0; s < k; ++s)
    for (int d = 0; d < k; ++d) {
      lp.cost.push_back(s == d ? 1.0 : 2.0 + ((s * 7 + d * 3) % 5));
      lp.lb.push_back(0);
      lp.ub.push_back(kInf);
    }
  const int n = k * k;
  lp.a.assign(2 * k, std::vector<double>(n, 0.0));
  for (int s = 0; s < k; ++s)
    for (int d = 0; d < k; ++d) {
      lp.a[s][s * k + d] = 1.0;
      lp.a[k + d][s * k + d] = 1.0;
    }
  for (int s = 0; s < k; ++s) {
    lp.rtype.push_back('L');
    lp.rhs.push_back(10.0 + s);
  }
  for (int d = 0; d < k; ++d) {
    lp.rtype.push_back('G');
    lp.rhs.push_back(10.0 + d);
  }
  const double want = 6 * 10.0 + 15.0;  // sum of 10+s at unit cost
  for (int method : {2, 1}) {
    ModelRun run(lp);
    ASSERT_EQ(run.solve(method), 0) << method;
    EXPECT_EQ(run.sol()->model_status, 2) << method;
    EXPECT_NEAR(run.sol()->pobj, want, 1e-9) << method;
    std::string what;
    EXPECT_LE(run.kkt(&what), 1e-7) << method << " " << what;
  }
}

// Exit states reach the model as the status table says, with the values of
// the last point installed (not for an interrupt).
TEST(SplexInstall, ExitStatesMapToStatusesAndErrors) {
  struct Row {
    int xstat;
    int error;
    int model_status;
    bool values;
  };
  const Row rows[] = {
      {XSTAT_OPT, 0, 2, true},        {XSTAT_INF, 0, 3, true},
      {XSTAT_INFORUNB, 0, 6, true},   {XSTAT_UNB, 0, 4, true},
      {XSTAT_ITERLIM, 2016, 14, true}, {XSTAT_TIMELIM, 2017, 14, true},
      {9, 2023, 14, false},           {XSTAT_CONT, 0, 14, false},
      {XSTAT_SWITCH, 2015, -1, false},
  };
  ModelRun run(cases()[0].lp);
  ASSERT_EQ(run.solve(2), 0);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.xstat);
    run.sol()->model_status = -1;
    run.sol()->primal_status = -1;
    run.sol()->primal[0] = -99.0;
    run.pam()->solmark = 0;
    run.glp()->xstat = r.xstat;
    EXPECT_EQ(pm::pmi_spx_install_sol(run.glp(), run.model()), r.error);
    EXPECT_EQ(run.model()->last_optim_error, r.error);
    EXPECT_EQ(run.sol()->model_status, r.model_status);
    EXPECT_EQ(run.sol()->primal[0] != -99.0, r.values);
    if (r.xstat == 9 || r.xstat == XSTAT_CONT) {
      EXPECT_EQ(run.sol()->primal_status, 14);
      EXPECT_EQ(run.pam()->solmark, 1);
    }
    // Without a model only the error code is computed.
    EXPECT_EQ(pm::pmi_spx_install_sol(run.glp(), nullptr),
              r.xstat == XSTAT_SWITCH ? 2015 : (r.error == 2015 ? 2015 : r.error));
  }
}

TEST(SplexSolve, IterationLimitStopsWithValuesAndTheWarmStartResumes) {
  const Case c = cases()[7];  // equality_and_g needs more than one pivot
  ModelRun run(c.lp);
  run.pam()->lp_itrlmt = 0;
  const int rc = run.solve(2);
  EXPECT_EQ(rc, 2016);
  EXPECT_EQ(run.model()->last_optim_error, 2016);
  EXPECT_EQ(run.sol()->model_status, 14);
  ASSERT_NE(run.glp(), nullptr);
  EXPECT_EQ(run.glp()->xstat, XSTAT_ITERLIM);
  const double first = run.glp()->iter;
  run.glp()->ilim = -1;
  run.pam()->lp_printlevel = 1;
  EXPECT_EQ(pm::PMsplexReoptimize(run.model(), 1), 0);
  EXPECT_NE(run.log().find("\nReoptimizing model (rows:2, cols:3,"), std::string::npos) << run.log();
  EXPECT_EQ(run.sol()->model_status, 2);
  EXPECT_NEAR(run.sol()->pobj, c.objective, 1e-9);
  EXPECT_GE(run.glp()->iter, first) << "the stopped run continued";
  EXPECT_TRUE(run.glp()->dual) << "the method of the stopped run resumes";
  std::string what;
  EXPECT_LE(run.kkt(&what), 1e-7) << what;
}

// A bound or cost change on the model and its work record re-solves from
// the previous basis through the warm start.
TEST(SplexReoptimize, BoundAndCostChangesResolveWarm) {
  Lp lp = cases()[1].lp;  // max 3x + 2y, x <= 3
  for (int method : {1, 2}) {
    SCOPED_TRACE(method);
    ModelRun run(lp);
    ASSERT_EQ(run.solve(2), 0);
    ASSERT_NEAR(run.sol()->pobj, 11.0, 1e-9);
    // Tighten x <= 1: y = min(3, 5/3) -> max 3 + 2*5/3.
    run.model()->upper_bounds[0] = 1.0;
    run.glp()->ub[0] = 1.0;
    run.pam()->lp_printlevel = 1;
    EXPECT_EQ(pm::PMsplexReoptimize(run.model(), method), 0);
    EXPECT_NE(run.log().find("\nReoptimizing model ("), std::string::npos);
    EXPECT_EQ(run.sol()->model_status, 2);
    EXPECT_NEAR(run.sol()->pobj, 3.0 + 10.0 / 3.0, 1e-9);
    Lp changed = lp;
    changed.ub[0] = 1.0;
    // Cost change: maximize x + 5y (internal costs are negated).
    run.model()->objective[1] = 5.0;
    run.glp()->cost[1] = -5.0;
    run.glp()->cost[0] = -1.0;
    run.model()->objective[0] = 1.0;
    EXPECT_EQ(pm::PMsplexReoptimize(run.model(), method), 0);
    EXPECT_EQ(run.sol()->model_status, 2);
    // x + 3y <= 6 and x + y <= 4, x <= 1: y = 2, x = 0 -> 10.
    EXPECT_NEAR(run.sol()->pobj, 10.0, 1e-9);
    changed.cost = {1.0, 5.0};
    ModelRun check(changed);
    ASSERT_EQ(check.solve(2), 0);
    EXPECT_NEAR(check.sol()->pobj, run.sol()->pobj, 1e-9);
  }
}

TEST(SplexSolve, TraceLevelPrintsTheStatisticsBlockInsteadOfTheClosingLine) {
  ModelRun quiet(cases()[0].lp);
  quiet.pam()->lp_printlevel = 1;
  ASSERT_EQ(quiet.solve(2), 0);
  EXPECT_NE(quiet.log().find("\nOptimizing model (rows:2, cols:2, nnz:4, cnt:0, itrlim:-1, timlim:"),
            std::string::npos)
      << quiet.log();
  EXPECT_NE(quiet.log().find("\nFinished solving, status:2, Objval:2,"), std::string::npos);
  EXPECT_EQ(quiet.log().find("iters/fact"), std::string::npos);

  ModelRun traced(cases()[0].lp);
  traced.pam()->lp_prtfg = 3;
  ASSERT_EQ(traced.solve(2), 0);
  EXPECT_NE(traced.log().find("timlim:-99) ... "), std::string::npos);
  EXPECT_NE(traced.log().find("\niters/fact          = "), std::string::npos);
  EXPECT_EQ(traced.log().find("Finished solving"), std::string::npos);
}

TEST(SplexSolve, SprintMethodSetsTheModeBitOnlyForTheCall) {
  ModelRun run(cases()[0].lp);
  int before = 0, after = 0;
  ASSERT_EQ(PMgetModelIntParameter(run.model(), PM_IPARAM_LP_XMODE, &before), 0);
  run.solve(11);
  ASSERT_EQ(PMgetModelIntParameter(run.model(), PM_IPARAM_LP_XMODE, &after), 0);
  EXPECT_EQ(after, before);
  EXPECT_EQ(PMupdate_bitmask_on(run.model(), PM_IPARAM_LP_XMODE, 16), 0);
  ASSERT_EQ(PMgetModelIntParameter(run.model(), PM_IPARAM_LP_XMODE, &after), 0);
  EXPECT_EQ(after, before | 16);
  EXPECT_EQ(PMupdate_bitmask_off(run.model(), PM_IPARAM_LP_XMODE, 16), 0);
  ASSERT_EQ(PMgetModelIntParameter(run.model(), PM_IPARAM_LP_XMODE, &after), 0);
  EXPECT_EQ(after, before & ~16);
  EXPECT_EQ(PMupdate_bitmask_on(nullptr, PM_IPARAM_LP_XMODE, 16), PMERR_NULL_POINTER);
}

}  // namespace

namespace {

// An infeasible LP is solved again unscaled only when its matrix is badly
// scaled: coefficient magnitudes spanning more than 2^52. (Read literally,
// the trigger "largest over smallest below 2^-52" holds for an empty matrix
// only; the meant condition is the badly scaled matrix.)
TEST(SplexSolve, BadlyScaledInfeasibleLpIsResolvedUnscaled) {
  Lp well = make_lp(1, {1, 1}, {{1, 1}, {1, 1}}, "LG", {1, 3}, {0, 0}, {kInf, kInf});
  ModelRun ok(well);
  ASSERT_EQ(ok.solve(2), 0);
  EXPECT_EQ(ok.sol()->model_status, 3);
  ASSERT_NE(ok.glp()->scale, 0) << "a well scaled LP is not re-solved";

  Lp bad = make_lp(1, {1, 1}, {{1e10, 1e-7}, {1e10, 1e-7}}, "LG", {1, 3}, {0, 0}, {kInf, kInf});
  ModelRun run(bad);
  ASSERT_EQ(run.solve(2), 0);
  EXPECT_EQ(run.sol()->model_status, 3);
  EXPECT_EQ(run.glp()->scale, 0) << "the badly scaled LP was unscaled and re-solved";
  EXPECT_FALSE(run.glp()->spxflags & 0x80000);
}

}  // namespace

namespace {

// Time limit and host interrupt end to end: 2017 with the last point's
// values installed, 2023 without values; the model reads "loaded" (14).
TEST(SplexSolve, TimeLimitAndHostInterrupt) {
  Lp lp = cases()[7].lp;
  {
    ModelRun run(lp);
    run.model()->solver_pam->timlmt = 0.0;
    EXPECT_EQ(run.solve(2), 2017);
    EXPECT_EQ(run.model()->last_optim_error, 2017);
    EXPECT_EQ(run.sol()->model_status, 14);
    EXPECT_EQ(run.glp()->xstat, XSTAT_TIMELIM);
  }
  for (int method : {2, 1}) {
    SCOPED_TRACE(method);
    ModelRun run(lp);
    int calls = 0;
    ASSERT_EQ(PMsetCallback(run.model(), [](pPMmodel, int, void* user) -> int {
      ++*static_cast<int*>(user);
      return 1;
    }, &calls), 0);
    run.pam()->callbackfreq = 0.0;
    const int rc = run.solve(method);
    EXPECT_EQ(rc, 2023);
    EXPECT_GT(calls, 0);
    EXPECT_EQ(run.model()->last_optim_error, 2023);
    EXPECT_EQ(run.sol()->model_status, 14);
    EXPECT_NE(run.glp(), nullptr) << "the record stays after an interrupt";
  }
}

}  // namespace

// SPRINT (method 11) through the simplex entry: the optimum of a wide LP
// matches the dual simplex, and the model keeps its own columns and
// parameters after a normal end, a time limit and an interruption.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <random>
#include <vector>

#include "model/record/model.h"
#include "model/record/results.h"
#include "pemlo.h"
#include "simplex/entry/splex_entry.h"
#include "test_scale.h"

namespace {

struct Wide {
  int m, n;
  std::vector<double> c, b, l, u, val;
  std::vector<int> beg, len, rows;
  std::string types;
};

// m rows, n columns of 3 to 5 entries; 'L' and 'G' rows that hold at a
// known interior point, bounds [0, 4].
Wide wide_lp(int m, int n) {
  std::mt19937 rng(4711);
  std::uniform_real_distribution<double> u01(0.0, 1.0);
  Wide w;
  w.m = m;
  w.n = n;
  std::vector<double> x0(static_cast<size_t>(n)), act(static_cast<size_t>(m), 0.0);
  for (int j = 0; j < n; ++j) {
    x0[static_cast<size_t>(j)] = 0.5 + u01(rng);
    w.c.push_back(std::round(-10.0 + 12.0 * u01(rng)));
    w.l.push_back(0.0);
    w.u.push_back(4.0);
    w.beg.push_back(static_cast<int>(w.val.size()));
    const int k = 3 + static_cast<int>(u01(rng) * 3);
    std::vector<int> used;
    for (int e = 0; e < k; ++e) {
      const int i = static_cast<int>(u01(rng) * m);
      if (std::find(used.begin(), used.end(), i) != used.end()) continue;
      used.push_back(i);
      const double a = 1.0 + std::round(u01(rng) * 9.0);
      w.rows.push_back(i);
      w.val.push_back(a);
      act[static_cast<size_t>(i)] += a * x0[static_cast<size_t>(j)];
    }
    w.len.push_back(static_cast<int>(w.val.size()) - w.beg.back());
  }
  w.beg.push_back(static_cast<int>(w.val.size()));
  for (int i = 0; i < m; ++i) {
    const bool ge = i % 5 == 0;
    w.types += ge ? 'G' : 'L';
    w.b.push_back(ge ? 0.5 * act[static_cast<size_t>(i)] : 0.2 * act[static_cast<size_t>(i)]);
  }
  return w;
}

struct Outcome {
  int rc = -1;
  int status = 0;
  int method = -1;
  int ncols = -1;
  int xmode = -1;
  int xmode_before = -1;
  double obj = 0.0;
  double worst_row = 0.0;
};

int stop_callback(pPMmodel, int, void*) { return 1; }

Outcome solve(const Wide& w, int method, double timelimit, bool interrupt) {
  Outcome r;
  int rc = 0;
  pPMenv env = PMcreateEnv(&rc, nullptr);
  if (!env) return r;
  pPMmodel model = PMcreateModel(env, &rc);
  rc = model ? PMloadLPData(model, w.m, w.n, 1, 0.0, w.c.data(), w.b.data(), w.types.c_str(),
                            static_cast<int>(w.val.size()), w.beg.data(), w.len.data(),
                            w.val.data(), w.rows.data(), w.l.data(), w.u.data())
             : rc;
  if (rc == 0) {
    if (timelimit > 0) PMsetModelDouParameter(model, PM_DPARAM_SOLVER_TIMLMT, timelimit);
    if (interrupt) {
      PMsetModelDouParameter(model, PM_DPARAM_CALLBACKFREQ, 0.0);
      PMsetCallback(model, stop_callback, nullptr);
    }
    PMgetModelIntParameter(model, PM_IPARAM_LP_XMODE, &r.xmode_before);
    r.rc = pm::PMsplexOptimize(model, method);
    r.ncols = model->n_vars;
    PMgetModelIntParameter(model, PM_IPARAM_LP_XMODE, &r.xmode);
    if (model->sol) {
      r.status = model->sol->model_status;
      r.method = model->sol->method - 1;
    }
    std::vector<double> x(static_cast<size_t>(w.n), 0.0);
    if (r.rc == 0 && PMgetPrimalSolution(model, x.data()) == 0) {
      std::vector<double> act(static_cast<size_t>(w.m), 0.0);
      for (int j = 0; j < w.n; ++j) {
        r.obj += w.c[static_cast<size_t>(j)] * x[static_cast<size_t>(j)];
        r.worst_row = std::max({r.worst_row, -x[static_cast<size_t>(j)], x[static_cast<size_t>(j)] - 4.0});
        for (int k = w.beg[static_cast<size_t>(j)]; k < w.beg[static_cast<size_t>(j) + 1]; ++k)
          act[static_cast<size_t>(w.rows[static_cast<size_t>(k)])] += w.val[static_cast<size_t>(k)] * x[static_cast<size_t>(j)];
      }
      for (int i = 0; i < w.m; ++i) {
        const double d = act[static_cast<size_t>(i)] - w.b[static_cast<size_t>(i)];
        r.worst_row = std::max(r.worst_row, w.types[static_cast<size_t>(i)] == 'L' ? d : -d);
      }
    }
  }
  PMdeleteModel(&model);
  PMdeleteEnv(&env);
  return r;
}

TEST(SprintSolve, MatchesDualSimplexAndKeepsTheModel) {
  const Wide w = wide_lp(50, pm_test::scaled(20000, 10));
  const Outcome dual = solve(w, 2, -1.0, false);
  ASSERT_EQ(dual.rc, 0);
  ASSERT_EQ(dual.status, PM_STATUS_BASIC_OPTIMAL);
  const Outcome sprint = solve(w, 11, -1.0, false);
  EXPECT_EQ(sprint.rc, 0);
  EXPECT_EQ(sprint.status, PM_STATUS_BASIC_OPTIMAL);
  EXPECT_NEAR(sprint.obj, dual.obj, 1e-7 * (1.0 + std::fabs(dual.obj)));
  EXPECT_LT(sprint.worst_row, 1e-6);
  EXPECT_EQ(sprint.method, 11);
  EXPECT_EQ(sprint.ncols, w.n);
  EXPECT_EQ(sprint.xmode, sprint.xmode_before);
}

TEST(SprintSolve, EarlyEndsLeaveTheModelWhole) {
  const Wide w = wide_lp(50, pm_test::scaled(20000, 10));
  const Outcome probe = solve(w, 2, -1.0, false);
  ASSERT_EQ(probe.rc, 0);
  ASSERT_EQ(probe.status, PM_STATUS_BASIC_OPTIMAL);
  // Time limit: either 2017 or a finished solve.
  const Outcome timed = solve(w, 11, 1e-9, false);
  EXPECT_TRUE(timed.rc == 2017 || (timed.rc == 0 && timed.worst_row < 1e-6)) << timed.rc;
  EXPECT_EQ(timed.ncols, w.n);
  EXPECT_EQ(timed.xmode, timed.xmode_before);
  // Interruption by the host's progress callback.
  const Outcome stopped = solve(w, 11, 1e6, true);
  EXPECT_EQ(stopped.rc, 2023);
  EXPECT_EQ(stopped.ncols, w.n);
  EXPECT_EQ(stopped.xmode, stopped.xmode_before);
}

}  // namespace

// The presolved solve through the simplex entry: presolve on and off give
// the same optimum, duals and basis statuses, the reduced sizes are kept,
// and scaling levels agree in model units. Each case skips while the solve
// framework cannot yet solve the LP without presolve.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/alloc.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "pemlo.h"
#include "simplex/prep/lp_prep.h"
#include "simplex/record/splex_alloc.h"
#include "simplex/entry/splex_entry.h"
#include "simplex/entry/splex_start.h"
#include "simplex/record/splex_pam.h"
#include "env_model_fixture.h"

namespace {

constexpr double kInf = 1e30;

struct LpData {
  int m, n, sense;
  std::vector<double> c, b, l, u;
  std::string types;
  std::vector<std::vector<double>> a;  // dense rows
};

struct Result {
  int rc = -1;
  int status = 0;
  double obj = 0.0;
  std::vector<double> x, y;
  std::vector<int> cstat, rstat;
  int rdcons = -1, rdvars = -1, rdnonz = -1;
};

using Env = pm_test::ScopedEnv;

int load(pPMmodel model, const LpData& lp) {
  std::vector<int> beg, len, rows;
  std::vector<double> val;
  for (int j = 0; j < lp.n; ++j) {
    beg.push_back(static_cast<int>(val.size()));
    for (int i = 0; i < lp.m; ++i)
      if (lp.a[static_cast<size_t>(i)][static_cast<size_t>(j)] != 0.0) {
        rows.push_back(i);
        val.push_back(lp.a[static_cast<size_t>(i)][static_cast<size_t>(j)]);
      }
    len.push_back(static_cast<int>(val.size()) - beg.back());
  }
  beg.push_back(static_cast<int>(val.size()));
  return PMloadLPData(model, lp.m, lp.n, lp.sense, 0.0, lp.c.data(), lp.b.data(), lp.types.c_str(),
                      static_cast<int>(val.size()), beg.data(), len.data(), val.data(), rows.data(),
                      lp.l.data(), lp.u.data());
}

Result solve(pPMenv env, const LpData& lp, int method, int prepmode, int scale, bool geometric) {
  Result r;
  int rc = 0;
  pPMmodel model = PMcreateModel(env, &rc);
  if (!model) return r;
  if (load(model, lp) == 0) {
    PMsetModelIntParameter(model, PM_IPARAM_LP_SCALE, scale);
    int xmode = 0;
    PMgetModelIntParameter(model, PM_IPARAM_LP_XMODE, &xmode);
    PMsetModelIntParameter(model, PM_IPARAM_LP_XMODE, geometric ? (xmode | 0x800) : (xmode & ~0x800));
    model->splex_pam->prepmode = prepmode;
    r.rc = pm::PMsplexOptimize(model, method);
    if (model->sol) r.status = model->sol->model_status;
    PMgetInfo(model, PM_IINFO_NUM_RDCONS, &r.rdcons);
    PMgetInfo(model, PM_IINFO_NUM_RDVARS, &r.rdvars);
    PMgetInfo(model, PM_IINFO_NUM_RDNONZ, &r.rdnonz);
    r.x.assign(static_cast<size_t>(lp.n), 0.0);
    r.y.assign(static_cast<size_t>(lp.m), 0.0);
    r.cstat.assign(static_cast<size_t>(lp.n), 0);
    r.rstat.assign(static_cast<size_t>(lp.m), 0);
    PMgetPrimalSolution(model, r.x.data());
    PMgetDualSolution(model, r.y.data());
    PMgetBasis(model, r.cstat.data(), r.rstat.data());
    for (int j = 0; j < lp.n; ++j) r.obj += lp.c[static_cast<size_t>(j)] * r.x[static_cast<size_t>(j)];
  }
  PMdeleteModel(&model);
  return r;
}

// An LP the presolve reduces (fixed column, redundant row, a free column in
// an equality, a 'G' row), with a unique nondegenerate optimum, and a
// badly scaled copy of it.
LpData reducible_lp(double spread) {
  LpData lp;
  lp.m = 5;
  lp.n = 6;
  lp.sense = -1;
  lp.c = {3, 2, 4, 1, 0.5, 0};
  lp.a = {{1, 2, 1, 1, 0, 0},
          {2, 1, 3, 0, 1, 0},
          {1, 1, 1, 1, 1, 1},
          {1, 0, 0, 0, 0, 100},
          {0, 1, 1, 0, 0, -1}};
  lp.types = "LLELG";
  lp.b = {14, 18, 10, 1000, 1};
  lp.l = {0, 0, 0, 2, 0, -kInf};
  lp.u = {10, 10, 10, 2, 10, kInf};
  if (spread != 1.0) {
    const std::vector<double> r = {1.0 / spread, spread, 1.0, 1.0 / spread, spread};
    const std::vector<double> s = {spread, 1.0, 1.0 / spread, 1.0, spread, 1.0};
    for (int i = 0; i < lp.m; ++i) {
      for (int j = 0; j < lp.n; ++j) lp.a[static_cast<size_t>(i)][static_cast<size_t>(j)] *= r[static_cast<size_t>(i)] * s[static_cast<size_t>(j)];
      lp.b[static_cast<size_t>(i)] *= r[static_cast<size_t>(i)];
    }
    for (int j = 0; j < lp.n; ++j) {
      lp.c[static_cast<size_t>(j)] *= s[static_cast<size_t>(j)];
      if (lp.l[static_cast<size_t>(j)] > -kInf) lp.l[static_cast<size_t>(j)] /= s[static_cast<size_t>(j)];
      if (lp.u[static_cast<size_t>(j)] < kInf) lp.u[static_cast<size_t>(j)] /= s[static_cast<size_t>(j)];
    }
  }
  return lp;
}

// Basic or the nonbasic status (basic statuses carry the basis position,
// which may differ between equal bases).
std::vector<int> kinds(const std::vector<int>& stat) {
  std::vector<int> k;
  for (int s : stat) k.push_back(s >= 0 ? 1 : s);
  return k;
}

void expect_same(const Result& got, const Result& ref, const std::string& label) {
  SCOPED_TRACE(label);
  EXPECT_EQ(got.rc, 0);
  EXPECT_EQ(got.status, ref.status);
  EXPECT_NEAR(got.obj, ref.obj, 1e-7 * (1.0 + std::fabs(ref.obj)));
  for (size_t j = 0; j < ref.x.size(); ++j)
    EXPECT_NEAR(got.x[j], ref.x[j], 1e-6 * (1.0 + std::fabs(ref.x[j]))) << "x" << j;
  for (size_t i = 0; i < ref.y.size(); ++i)
    EXPECT_NEAR(got.y[i], ref.y[i], 1e-6 * (1.0 + std::fabs(ref.y[i]))) << "y" << i;
  EXPECT_EQ(kinds(got.cstat), kinds(ref.cstat));
  EXPECT_EQ(kinds(got.rstat), kinds(ref.rstat));
}

TEST(PresolveSolve, PresolveOnAndOffAgree) {
  Env env;
  ASSERT_NE(env.get(), nullptr);
  const LpData lp = reducible_lp(1.0);
  for (int method : {1, 2}) {
    const Result ref = solve(env.get(), lp, method, 0, 1, false);
    ASSERT_EQ(ref.rc, 0);
    ASSERT_EQ(ref.status, PM_STATUS_BASIC_OPTIMAL);
    const Result pre = solve(env.get(), lp, method, 2, 1, false);
    // The presolved solve always ends with the primal simplex; the duals
    // keep their signs whichever method ran last.
    expect_same(pre, ref, "method " + std::to_string(method));
    // Reduced sizes as the information items report them.
    EXPECT_GT(pre.rdcons, 0);
    EXPECT_LT(pre.rdcons, lp.m);
    EXPECT_GT(pre.rdvars, 0);
    EXPECT_LT(pre.rdvars, lp.n);
    EXPECT_GT(pre.rdnonz, 0);
  }
}

// The presolve asked for through the level bit 0x2000 holds for that solve
// only: the level comes back unchanged and a later solve without the bit
// does not presolve.
TEST(PresolveSolve, LevelBitAsksForOneSolveOnly) {
  Env env;
  ASSERT_NE(env.get(), nullptr);
  int rc = 0;
  pPMmodel model = PMcreateModel(env.get(), &rc);
  ASSERT_NE(model, nullptr);
  const LpData lp = reducible_lp(1.0);
  ASSERT_EQ(load(model, lp), 0);
  ASSERT_EQ(PMsetModelIntParameter(model, PM_IPARAM_LP_PRELEVEL, 254 | 8192), 0);
  int status = 0;
  ASSERT_EQ(PMoptimize(model, 2, &status), 0);
  EXPECT_EQ(status, PM_STATUS_BASIC_OPTIMAL);
  int level = 0, rdcons = -1;
  PMgetModelIntParameter(model, PM_IPARAM_LP_PRELEVEL, &level);
  EXPECT_EQ(level, 254 | 8192);
  PMgetInfo(model, PM_IINFO_NUM_RDCONS, &rdcons);
  EXPECT_LT(rdcons, lp.m);
  EXPECT_EQ(model->splex_pam->prepmode, 0);
  PMsetModelIntParameter(model, PM_IPARAM_LP_PRELEVEL, 254);
  PMsetModelIntParameter(model, PM_IPARAM_SOLVER_RESTART, 1);
  ASSERT_EQ(PMoptimize(model, 2, &status), 0);
  EXPECT_EQ(status, PM_STATUS_BASIC_OPTIMAL);
  EXPECT_EQ(model->splex_pam->prepmode, 0);
  PMdeleteModel(&model);
}

TEST(PresolveSolve, ScalingLevelsAgreeInModelUnits) {
  Env env;
  ASSERT_NE(env.get(), nullptr);
  const LpData lp = reducible_lp(1e2);  // coefficients from 1e-4 to 1e4 .. 1e5
  struct Case {
    int scale;
    bool geometric;
  } const cases[] = {{1, false}, {2, false}, {3, false}, {1, true}};
  for (const Case& c : cases) {
    for (int method : {1, 2}) {
      const Result ref = solve(env.get(), lp, method, 0, 0, false);
      ASSERT_EQ(ref.rc, 0);
      ASSERT_EQ(ref.status, PM_STATUS_BASIC_OPTIMAL);
      const Result got = solve(env.get(), lp, method, 0, c.scale, c.geometric);
      expect_same(got, ref,
                  "scale " + std::to_string(c.scale) + (c.geometric ? " geometric" : "") +
                      " method " + std::to_string(method));
    }
  }
}

TEST(PresolveSolve, InfeasibilityFoundByPresolve) {
  Env env;
  ASSERT_NE(env.get(), nullptr);
  LpData lp;
  lp.m = 2;
  lp.n = 2;
  lp.sense = 1;
  lp.c = {1, 1};
  lp.a = {{1, 1}, {1, -1}};
  lp.types = "GL";
  lp.b = {5, 0};
  lp.l = {0, 0};
  lp.u = {1, 1};
  // x0 + x1 >= 5 cannot hold with both columns at most 1.
  const Result ref = solve(env.get(), lp, 2, 0, 1, false);
  ASSERT_EQ(ref.rc, 0);
  EXPECT_EQ(ref.status, PM_STATUS_INFEASIBLE);
  const Result pre = solve(env.get(), lp, 2, 2, 1, false);
  EXPECT_EQ(pre.rc, 0);
  // The full solve after the presolve's finding reports the LP's own status.
  EXPECT_EQ(pre.status, PM_STATUS_INFEASIBLE);
}

// The start handed from the reduced solve to the full LP is in model units:
// min -x1 - 5 x2 over 1e-3 (x1 + x2) <= 4e-3, 1e3 (x1 + 3 x2) <= 6e3 and a
// redundant row x1 + x2 + x3 <= 100, with x1 >= 0, x2 <= 0.5 (an upper bound
// only) and x3 fixed at 2. Optimum by hand: x = (3.5, 0.5, 2), x2 at its
// upper bound, slack of the second row 6e3 - 5e3 = 1e3. The rows' spread
// makes the scaling factors differ from 1.
TEST(PresolveSolve, MappedStartIsInModelUnits) {
  Env env;
  ASSERT_NE(env.get(), nullptr);
  LpData lp;
  lp.m = 3;
  lp.n = 3;
  lp.sense = 1;
  lp.c = {-1, -5, 0};
  lp.a = {{1e-3, 1e-3, 0}, {1e3, 3e3, 0}, {1, 1, 1}};
  lp.types = "LLL";
  lp.b = {4e-3, 6e3, 100};
  lp.l = {0, -kInf, 2};
  lp.u = {kInf, 0.5, 2};
  for (int method : {1, 2}) {
    SCOPED_TRACE("method " + std::to_string(method));
    int rc = 0;
    pPMmodel model = PMcreateModel(env.get(), &rc);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(load(model, lp), 0);
    model->splex_pam->prepmode = 2;
    int* status = nullptr;
    double* values = nullptr;
    int done = -1, reduced_state = -1;
    ASSERT_EQ(pm::prepOptimize(model, method, &status, &values, &done, &reduced_state, nullptr), 0);
    EXPECT_EQ(done, 0);
    ASSERT_NE(values, nullptr);
    ASSERT_NE(status, nullptr);
    EXPECT_NEAR(values[0], 3.5, 1e-9);
    EXPECT_NEAR(values[1], 0.5, 1e-9);
    EXPECT_NEAR(values[2], 2.0, 1e-9);
    EXPECT_NEAR(values[lp.n + 1], 1e3, 1e-6);  // logical of the second row
    EXPECT_GE(status[0], 0);
    EXPECT_EQ(status[1], -2);
    EXPECT_EQ(status[2], -1);  // fixed by the presolve
    EXPECT_GE(status[lp.n + 2], 0);  // the redundant row's logical is basic
    pm::pm_free(&status);
    pm::pm_free(&values);
    PMdeleteModel(&model);
  }
}

// The cleanup solve starts from the mapped point, where a column may sit
// inside its bounds (superbasic). min x1 + x2 over x1 - x2 <= 5, x >= 0,
// started with the slack basic, x1 = 2 and x2 = 0: moving x1 down towards
// its lower bound meets no row, which is no ray; the optimum is x = 0.
TEST(PresolveSolve, CleanupMovesASuperbasicToItsBound) {
  Env env;
  ASSERT_NE(env.get(), nullptr);
  int rc = 0;
  pPMmodel model = PMcreateModel(env.get(), &rc);
  ASSERT_NE(model, nullptr);
  const double c[] = {1, 1}, b[] = {5}, l[] = {0, 0}, u[] = {kInf, kInf}, a[] = {1, -1};
  const int beg[] = {0, 1, 2}, ind[] = {0, 0};
  ASSERT_EQ(PMloadLPData(model, 1, 2, 1, 0.0, c, b, "L", 2, beg, nullptr, a, ind, l, u), 0);
  ASSERT_EQ(pm::PMallocateSolution(model), 0);
  int err = 0;
  GLP* glp = pm::lpini(model, 1, 1, 2, model->objective, model->column_starts,
                       model->column_lengths, model->row_indices, 0.0, model->values, model->rhs,
                       model->lower_bounds, model->upper_bounds, model->row_senses, &err);
  ASSERT_NE(glp, nullptr);
  model->glp = glp;
  int status[] = {-1, -1, 0};
  double values[] = {2, 0, 3};
  ASSERT_EQ(pm::PMI_spx_loadbas(glp, status, values), 0);
  ASSERT_EQ(glp->nsuperbas, 1);
  glp->dual = 0;
  EXPECT_EQ(pm::pmi_spx_solve(glp, model, -1), 0);
  EXPECT_EQ(model->sol->model_status, PM_STATUS_BASIC_OPTIMAL);
  double x[2] = {-1, -1}, obj = -1;
  PMgetPrimalSolution(model, x);
  PMgetObjective(model, &obj);
  EXPECT_NEAR(x[0], 0.0, 1e-12);
  EXPECT_NEAR(x[1], 0.0, 1e-12);
  EXPECT_NEAR(obj, 0.0, 1e-12);
  PMdeleteModel(&model);
}

}  // namespace

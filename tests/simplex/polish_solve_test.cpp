// Basis polishing and the objective row through the simplex entry: every
// polishing mode, and an objective row that the record builder removes
// again, leave the optimum unchanged. Skips while the entry cannot solve
// the LP without them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/record/model.h"
#include "model/record/results.h"
#include "pemlo.h"
#include "simplex/entry/splex_entry.h"

namespace {

struct Outcome {
  int rc = -1;
  int status = 0;
  double obj = 0.0;
  double worst = 0.0;
};

// max 3x0 + 2x1 + 4x2 + x3 + 2x4 over a small polytope with integer
// columns, so that the optimal face has fractional basics to polish.
Outcome solve(pPMenv env, int method, int dynobjmode, int xmode_bits) {
  const int m = 3, n = 5;
  const double c[] = {3, 2, 4, 1, 2};
  const double b[] = {7.5, 9.5, 6.25};
  const char* types = "LLL";
  const int beg[] = {0, 3, 5, 7, 9, 11};
  const int len[] = {3, 2, 2, 2, 2};
  const int rows[] = {0, 1, 2, 0, 1, 0, 2, 1, 2, 0, 1};
  const double val[] = {1, 2, 1, 2, 1, 1, 3, 1, 1, 2, 2};
  const double l[] = {0, 0, 0, 0, 0};
  const double u[] = {4, 4, 4, 4, 4};
  Outcome r;
  int rc = 0;
  pPMmodel model = PMcreateModel(env, &rc);
  if (!model) return r;
  rc = PMloadLPData(model, m, n, -1, 0.0, c, b, types, 11, beg, len, val, rows, l, u);
  if (rc == 0) {
    const char vtypes[] = "IICII";
    PMloadVarType(model, vtypes);
    PMsetModelIntParameter(model, PM_IPARAM_LP_DYNOBJMODE, dynobjmode);
    int xmode = 0;
    PMgetModelIntParameter(model, PM_IPARAM_LP_XMODE, &xmode);
    PMsetModelIntParameter(model, PM_IPARAM_LP_XMODE, xmode | xmode_bits);
    r.rc = pm::PMsplexOptimize(model, method);
    if (model->sol) r.status = model->sol->model_status;
    std::vector<double> x(n, 0.0);
    if (PMgetPrimalSolution(model, x.data()) == 0) {
      std::vector<double> act(m, 0.0);
      for (int j = 0; j < n; ++j) {
        r.obj += c[j] * x[static_cast<size_t>(j)];
        r.worst = std::max({r.worst, l[j] - x[static_cast<size_t>(j)], x[static_cast<size_t>(j)] - u[j]});
        for (int k = beg[j]; k < beg[j] + len[j]; ++k) act[static_cast<size_t>(rows[k])] += val[k] * x[static_cast<size_t>(j)];
      }
      for (int i = 0; i < m; ++i) r.worst = std::max(r.worst, act[static_cast<size_t>(i)] - b[i]);
    }
  }
  PMdeleteModel(&model);
  return r;
}

TEST(PolishSolve, ModesLeaveTheObjectiveUnchanged) {
  int rc = 0;
  pPMenv env = PMcreateEnv(&rc, nullptr);
  ASSERT_NE(env, nullptr);
  for (int method : {1, 2}) {
    const Outcome ref = solve(env, method, 0, 0);
    if (ref.rc != 0 || ref.status != PM_STATUS_BASIC_OPTIMAL) {
      PMdeleteEnv(&env);
      FAIL() << "the plain solve failed (rc " << ref.rc << ", status " << ref.status << ")";
    }
    struct Case {
      const char* name;
      int dynobjmode, xmode;
    } const cases[] = {{"objective row removed at build", 0, 0x2},
                       {"random objective", 1, 0},
                       {"fraction-minimizing", 2, 0},
                       {"norm-minimizing", 3, 0}};
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " method " + std::to_string(method));
      const Outcome got = solve(env, method, c.dynobjmode, c.xmode);
      EXPECT_EQ(got.rc, 0);
      EXPECT_EQ(got.status, PM_STATUS_BASIC_OPTIMAL);
      EXPECT_NEAR(got.obj, ref.obj, 1e-7 * (1.0 + std::fabs(ref.obj)));
      EXPECT_LT(got.worst, 1e-7);
    }
  }
  PMdeleteEnv(&env);
}

}  // namespace

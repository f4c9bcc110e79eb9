// The start that the presolved solve hands to the cleanup of the full LP,
// checked on small shared netlib models with a dense computation of its own:
// it names exactly m basic variables, their basis matrix is regular, every
// row whose logical is nonbasic holds at the mapped point, and no nonbasic
// column that lies strictly inside its bounds could have taken the place of
// a basic logical (a row of the column that holds with equality, has its
// logical basic and no basic column) -- such a column would cost the
// cleanup an iteration for nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/alloc.h"
#include "lu/lu_interface.h"
#include "model/record/model.h"
#include "pemlo.h"
#include "simplex/prep/lp_prep.h"
#include "simplex/record/splex_pam.h"
#include "env_model_fixture.h"

namespace {

// Smallest pivot, relative to the largest entry, of Gaussian elimination
// with partial pivoting on the dense k x k matrix a (column major).
double smallest_relative_pivot(std::vector<double> a, int k) {
  double amax = 0.0;
  for (double v : a) amax = std::max(amax, std::fabs(v));
  if (amax == 0.0) return 0.0;
  double least = 1e300;
  for (int c = 0; c < k; ++c) {
    int p = c;
    for (int r = c + 1; r < k; ++r)
      if (std::fabs(a[static_cast<size_t>(c) * k + r]) > std::fabs(a[static_cast<size_t>(c) * k + p]))
        p = r;
    const double piv = a[static_cast<size_t>(c) * k + p];
    least = std::min(least, std::fabs(piv) / amax);
    if (piv == 0.0) return 0.0;
    if (p != c)
      for (int cc = c; cc < k; ++cc)
        std::swap(a[static_cast<size_t>(cc) * k + p], a[static_cast<size_t>(cc) * k + c]);
    for (int r = c + 1; r < k; ++r) {
      const double f = a[static_cast<size_t>(c) * k + r] / piv;
      if (f == 0.0) continue;
      for (int cc = c + 1; cc < k; ++cc)
        a[static_cast<size_t>(cc) * k + r] -= f * a[static_cast<size_t>(cc) * k + c];
    }
  }
  return least;
}

using Env = pm_test::ScopedEnv;

// A shared netlib model read into a new model of `env`, or null when the file
// is not there.
pPMmodel read_netlib(const Env& env, const char* name) {
  const std::string path = std::string(PEMLO_SHARED_DATA_DIR) + "/netlib/" + name + ".mps.gz";
  int rc = 0;
  pPMmodel model = PMcreateModel(env.get(), &rc);
  if (model && PMreadMPSFile(model, path.c_str(), 1) != 0) PMdeleteModel(&model);
  return model;
}

TEST(PresolveStart, MappedBasisIsRegularAndLeavesNoAvoidableSuperbasic) {
  const std::string dir = std::string(PEMLO_SHARED_DATA_DIR) + "/netlib/";
  Env env;
  ASSERT_NE(env.get(), nullptr);
  bool any = false, exercised = false;
  for (const char* name : {"stocfor1", "scagr7", "standata", "ship04s"}) {
    SCOPED_TRACE(name);
    pPMmodel model = read_netlib(env, name);
    if (!model) continue;
    any = true;
    const int m = model->n_cons, n = model->n_vars;
    for (int method : {1, 2}) {
      SCOPED_TRACE("method " + std::to_string(method));
      model->splex_pam->prepmode = 2;
      int* status = nullptr;
      double* values = nullptr;
      int done = -1, reduced_state = -1;
      ASSERT_EQ(pm::prepOptimize(model, method, &status, &values, &done, &reduced_state, nullptr),
                0);
      ASSERT_EQ(done, 0);
      if (!status) continue;  // the presolve judged the reduction not worth a solve
      ASSERT_NE(values, nullptr);
      exercised = true;

      auto column = [&](int j, auto&& visit) {
        const int b = model->column_starts[j], e = b + model->column_lengths[j];
        for (int k = b; k < e; ++k) visit(model->row_indices[k], model->values[k]);
      };
      std::vector<int> basic;
      std::vector<double> activity(static_cast<size_t>(m), 0.0);
      std::vector<int> basic_columns_in_row(static_cast<size_t>(m), 0);
      for (int j = 0; j < n; ++j) {
        column(j, [&](int i, double a) {
          activity[static_cast<size_t>(i)] += a * values[j];
          if (status[j] >= 0) basic_columns_in_row[static_cast<size_t>(i)] += 1;
        });
      }
      for (int j = 0; j < n + m; ++j)
        if (status[j] >= 0) basic.push_back(j);
      ASSERT_EQ(static_cast<int>(basic.size()), m);

      // The basis matrix: structural columns and unit logical columns.
      std::vector<double> bmat(static_cast<size_t>(m) * m, 0.0);
      for (int c = 0; c < m; ++c) {
        const int j = basic[static_cast<size_t>(c)];
        if (j < n)
          column(j, [&](int i, double a) { bmat[static_cast<size_t>(c) * m + i] += a; });
        else
          bmat[static_cast<size_t>(c) * m + (j - n)] = 1.0;
      }
      EXPECT_GT(smallest_relative_pivot(bmat, m), 1e-13);

      auto holds = [&](int i) {
        const double b = model->rhs[i];
        return std::fabs(activity[static_cast<size_t>(i)] - b) <= 1e-7 * (1.0 + std::fabs(b));
      };
      for (int i = 0; i < m; ++i) {
        const char t = model->row_senses[i];
        if (status[n + i] >= 0 || t == 'N' || std::fabs(values[n + i]) > 1e-9) continue;
        EXPECT_TRUE(holds(i)) << "row " << i << " with its logical nonbasic at 0";
      }
      for (int j = 0; j < n; ++j) {
        if (status[j] >= 0) continue;
        const double l = model->lower_bounds[j], u = model->upper_bounds[j], v = values[j];
        const double tol = 1e-9 * (1.0 + std::fabs(v));
        const bool at_bound = (l > -1e30 && std::fabs(v - l) <= tol) ||
                              (u < 1e30 && std::fabs(v - u) <= tol) ||
                              (l <= -1e30 && u >= 1e30 && std::fabs(v) <= tol);
        if (at_bound) continue;
        column(j, [&](int i, double a) {
          if (a == 0.0 || model->row_senses[i] == 'N') return;
          EXPECT_FALSE(status[n + i] >= 0 && basic_columns_in_row[static_cast<size_t>(i)] == 0 &&
                       std::fabs(activity[static_cast<size_t>(i)] - model->rhs[i]) <=
                           1e-10 * (1.0 + std::fabs(model->rhs[i])))
              << "column " << j << " could replace the logical of row " << i;
        });
      }
      pm::pm_free(&status);
      pm::pm_free(&values);
    }
    PMdeleteModel(&model);
  }
  if (!any) GTEST_SKIP() << "no netlib data in " << dir;
  EXPECT_TRUE(exercised) << "no model was left to a presolved solve";
}

}  // namespace

namespace {

// When the mapped start is already optimal for the full LP (these models,
// solved with the primal simplex, whose reduced LP keeps the relaxed
// bounds), the cleanup factors it once (for its condition check, and keeps
// that factorization) and stops without a pivot: no perturbation of the
// start that would have to be taken off again with a second factorization.
// (stocfor1, lotfi and capri get there only when their superbasic columns
// take basic places along row and column singletons: a first-come choice of
// rows leaves two or three of them for the cleanup to pivot in.)
TEST(PresolveStart, OptimalMappedStartIsFactoredOnceAndNotPivoted) {
  const std::string dir = std::string(PEMLO_SHARED_DATA_DIR) + "/netlib/";
  Env env;
  ASSERT_NE(env.get(), nullptr);
  bool any = false;
  for (const char* name :
       {"ship04s", "sctap1", "ship04l", "stocfor1", "lotfi", "capri"}) {
    SCOPED_TRACE(name);
    pPMmodel model = read_netlib(env, name);
    if (!model) continue;
    any = true;
    int level = 0;
    ASSERT_EQ(PMgetModelIntParameter(model, PM_IPARAM_LP_PRELEVEL, &level), 0);
    ASSERT_EQ(PMsetModelIntParameter(model, PM_IPARAM_LP_PRELEVEL, level | 8192), 0);
    int status = 0;
    ASSERT_EQ(PMoptimize(model, 1, &status), 0);
    EXPECT_EQ(status, 2);
    int reduced_rows = 0;
    ASSERT_EQ(PMgetInfo(model, PM_IINFO_NUM_RDCONS, &reduced_rows), 0);
    ASSERT_GT(reduced_rows, 0) << "the presolve was expected to run";
    ASSERT_NE(model->glp, nullptr);
    EXPECT_EQ(model->glp->presolved, 0);
    EXPECT_EQ(model->glp->iter, 0.0);
    EXPECT_EQ(model->glp->nfact, 1);
    int factorizations = -1;  // made by the engine of the full LP's record
    ASSERT_EQ(pm::PMI_lu_get_iinfo(model->glp, pm::PMI_LU_INFO_FIRST + 2, &factorizations), 0);
    EXPECT_EQ(factorizations, 1);
    PMdeleteModel(&model);
  }
  if (!any) GTEST_SKIP() << "no netlib data in " << dir;
}

}  // namespace

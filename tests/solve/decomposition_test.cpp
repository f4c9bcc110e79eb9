// Independent-block decomposition through PMoptimize: three netlib models
// stacked block-diagonally solve block by block (one thread and four) to
// the sum of their reference objectives; a connected model and quadratic
// models are left to the normal path.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "block_models.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "solve/blocks.h"
#include "solve_fixture.h"

namespace {

class DecompositionTest : public solve_test::SolveTest {};

TEST_F(DecompositionTest, StackedNetlibModelsAtOneAndFourThreads) {
  if (!solve_test::HaveSharedData()) GTEST_SKIP() << "no shared data";
  const double expected = solve_test::NetlibReference("afiro") +
                          solve_test::NetlibReference("adlittle") +
                          solve_test::NetlibReference("kb2");
  ASSERT_NEAR(expected, 223280.30989, 1e-4);
  for (int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    pPMmodel model = Extra();
    std::vector<solve_test::Piece> pieces;
    ASSERT_EQ(
        solve_test::LoadNetlibStack(env_, model, {"afiro", "adlittle", "kb2"}, &pieces, true), 0);
    solve_test::LpData d;
    ASSERT_EQ(solve_test::ReadLp(model, &d, false), 0);
    log_.clear();
    CaptureLog(model);
    ASSERT_EQ(PMsetModelIntParameter(model, PM_IPARAM_LP_PRINTLEVEL, 1), 0);
    ASSERT_EQ(PMsetModelIntParameter(model, PM_IPARAM_DECOMPOSITION_TYPE, 2), 0);
    ASSERT_EQ(PMsetModelIntParameter(model, PM_IPARAM_NUM_THREADS, threads), 0);
    int status = 0;
    ASSERT_EQ(PMoptimize(model, 0, &status), 0);
    EXPECT_NE(log_.find("LP has been decomposed into 3 independent blocks"), std::string::npos);
    EXPECT_NE(log_.find("Reoptimizing the original LP with consolidated basis."),
              std::string::npos);
    double obj = 0.0;
    PMgetInfo(model, PM_DINFO_POBJ, &obj);
    EXPECT_NEAR(obj, expected, 1e-6 * std::fabs(expected));
    EXPECT_EQ(status, PM_STATUS_BASIC_OPTIMAL);
    // The solution is feasible for the stacked rows.
    std::vector<double> x(d.n), ax(d.m, 0.0);
    ASSERT_EQ(PMgetPrimalSolution(model, x.data()), 0);
    for (int j = 0; j < d.n; ++j) {
      EXPECT_GE(x[j], d.l[j] - 1e-7);
      EXPECT_LE(x[j], d.u[j] + 1e-7);
      for (int k = d.starts[j]; k < d.starts[j + 1]; ++k) ax[d.rows[k]] += d.a[k] * x[j];
    }
    for (int i = 0; i < d.m; ++i) {
      const double tol = 1e-6 * std::max(1.0, std::fabs(d.b[i]));
      if (d.types[i] == 'L') EXPECT_LE(ax[i], d.b[i] + tol) << i;
      if (d.types[i] == 'G') EXPECT_GE(ax[i], d.b[i] - tol) << i;
      if (d.types[i] == 'E') EXPECT_NEAR(ax[i], d.b[i], tol) << i;
    }
    // Parameters the decomposition changes read back.
    int type = 0, nt = 0;
    PMgetModelIntParameter(model, PM_IPARAM_DECOMPOSITION_TYPE, &type);
    PMgetModelIntParameter(model, PM_IPARAM_NUM_THREADS, &nt);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(nt, threads);
  }
}

TEST_F(DecompositionTest, ModelsThatAreNotSplit) {
  // One block: both warnings, then the normal path solves it.
  solve_test::DenseLp lp{"one", 1, {{1, 1}, {1, -1}}, {'G', 'L'}, {2, 1}, {1, 2},
                         {0, 0}, {10, 10}, 2, 2.5};
  ASSERT_EQ(lp.load(model_), 0);
  CaptureLog(model_);
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_LP_PRINTLEVEL, 1), 0);
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_DECOMPOSITION_TYPE, 2), 0);
  int status = 0;
  ASSERT_EQ(PMoptimize(model_, 0, &status), 0);
  EXPECT_NE(log_.find("WARNING: model is not totally decomposable"), std::string::npos);
  EXPECT_NE(log_.find("WARNING: reverting back to the original model..."), std::string::npos);
  double obj = 0.0;
  PMgetInfo(model_, PM_DINFO_POBJ, &obj);
  EXPECT_NEAR(obj, 2.5, 1e-9);

  // Quadratic model of two independent parts: never decomposed.
  pPMmodel qp = Extra();
  solve_test::DenseLp two{"qp", 1, {{1, 0}, {0, 1}}, {'G', 'G'}, {1, 1}, {0, 0},
                          {0, 0}, {10, 10}, 2, 0.0};
  ASSERT_EQ(two.load(qp), 0);
  const int rows[] = {-1, -1}, c1[] = {0, 1}, c2[] = {0, 1};
  const double q[] = {2.0, 2.0};
  ASSERT_EQ(PMloadQCData(qp, 2, rows, c1, c2, q), 0);
  log_.clear();
  CaptureLog(qp);
  ASSERT_EQ(PMsetModelIntParameter(qp, PM_IPARAM_LP_PRINTLEVEL, 1), 0);
  ASSERT_EQ(pm::solve_lp_decompose(qp, 0), 0);
  EXPECT_NE(log_.find("total decomposition is not supported for conic or quadratic models"),
            std::string::npos);
  EXPECT_EQ(qp->block_info, nullptr);
}

}  // namespace

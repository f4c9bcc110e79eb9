// Ranges of a quadratic model: ranged on the local linear model around its
// solution, without the range functions calling each other again, and the
// model is put back exactly as it was.
#include <gtest/gtest.h>

#include <vector>

#include "model/record/model.h"
#include "model/record/results.h"
#include "model_fixture.h"
#include "pemlo.h"

namespace {

// min x + y + x^2  s.t.  x + y >= 2,  0 <= x, y <= 10. Optimum x = 0 (at its
// lower bound), y = 2 (basic), the row active.
class QuadraticRanges : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    const double c[2] = {1, 1}, b[1] = {2}, l[2] = {0, 0}, u[2] = {10, 10};
    const int starts[3] = {0, 1, 2}, rows[2] = {0, 0};
    const double values[2] = {1, 1};
    const char senses[1] = {'G'};
    ASSERT_EQ(PMloadLPData(model_, 1, 2, 1, 0.0, c, b, senses, 2, starts, nullptr, values, rows,
                           l, u), 0);
    const int qrow[1] = {-1}, qi[1] = {0}, qj[1] = {0};
    const double qv[1] = {2.0};
    ASSERT_EQ(PMloadQCData(model_, 1, qrow, qi, qj, qv), 0);
    int status = 8;  // locally optimal
    const double x[2] = {0, 2};
    ASSERT_EQ(PMloadPrimalSolution(model_, &status, nullptr, x, nullptr, nullptr), 0);
    SolutionRecord* s = model_->sol;
    s->model_status = 8;
    s->basis_status = 2;
    s->col_basis_status[0] = -1;
    s->col_basis_status[1] = 0;
    s->row_basis_status[0] = -1;
    solution_ = s;
  }
  SolutionRecord* solution_ = nullptr;
};

TEST_F(QuadraticRanges, ConstraintRangesComeFromTheLocalLinearModel) {
  double dec[1] = {-1}, inc[1] = {-1};
  // y can fall by 2 (to its lower bound) and rise by 8 (to its upper bound)
  // while the row stays active: the right-hand side range is [0, 10].
  ASSERT_EQ(PMgetConstraintRanges(model_, dec, inc), 0);
  EXPECT_NEAR(dec[0], 2.0, 1e-9);
  EXPECT_NEAR(inc[0], 8.0, 1e-9);
  int status = -1;
  double bdec[2], binc[2];
  ASSERT_EQ(PMgetNLPRanges(model_, &status, nullptr, nullptr, nullptr, nullptr, bdec, binc), 0);
  EXPECT_TRUE(status == 1 || status == 2) << status;
}

TEST_F(QuadraticRanges, ModelIsPutBackExactly) {
  double dec[2], inc[2];
  PMgetNLPRanges(model_, nullptr, dec, inc, dec, inc, dec, inc);
  PMgetObjectiveRanges(model_, dec, inc);
  EXPECT_EQ(model_->sol, solution_);  // the same record, untouched
  EXPECT_EQ(model_->sol->col_basis_status[1], 0);
  EXPECT_EQ(model_->sol->primal[1], 2.0);
  EXPECT_EQ(model_->lower_bounds[0], 0.0);
  EXPECT_EQ(model_->lower_bounds[1], 0.0);
  EXPECT_EQ(model_->upper_bounds[0], 10.0);
  EXPECT_EQ(model_->upper_bounds[1], 10.0);
  EXPECT_EQ(model_->rhs[0], 2.0);
  EXPECT_EQ(model_->row_senses[0], 'G');
  EXPECT_EQ(model_->primal_start, nullptr);  // none before, none after
  int as_lp = -1;
  ASSERT_EQ(PMgetModelIntParameter(model_, PM_IPARAM_NLP_SOLVE_AS_LP, &as_lp), 0);
  EXPECT_EQ(as_lp, 0);
}

TEST_F(QuadraticRanges, UnsuitableSolutionsAreRefused) {
  double dec[1], inc[1];
  solution_->primal_status = 3;
  EXPECT_EQ(PMgetConstraintRanges(model_, dec, inc), PMERR_INFO_NOT_AVAILABLE);
  solution_->primal_status = 8;
  solution_->basis_status = 0;
  EXPECT_EQ(PMgetNLPRanges(model_, nullptr, dec, inc, nullptr, nullptr, nullptr, nullptr),
            PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMgetNLPRanges(nullptr, nullptr, dec, inc, nullptr, nullptr, nullptr, nullptr),
            PMERR_NULL_POINTER);
}

}  // namespace

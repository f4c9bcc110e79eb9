// Loading results from outside and ranged rows as slack columns.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/alloc.h"
#include "model/record/model.h"
#include "model/modify/range_slacks.h"
#include "model/record/results.h"
#include "model/info/stats.h"
#include "model_fixture.h"
#include "pemlo.h"

namespace {

class LoadSolutionTest : public ModelTest {
 protected:
  // x1 + x2 <= 4 ('L'), x1 >= 3 ('G'); objective x1 + 2 x2 + 1
  void load() {
    const int starts[3] = {0, 2, 3};
    const int rows[3] = {0, 1, 0};
    const double values[3] = {1, 1, 1};
    const double c[2] = {1, 2}, b[2] = {4, 3};
    ASSERT_EQ(PMloadLPData(model_, 2, 2, 1, 1.0, c, b, "LG", 3, starts, nullptr, values, rows,
                           nullptr, nullptr),
              0);
  }
};

TEST_F(LoadSolutionTest, PrimalComputesSlacksObjectiveAndInfeasibility) {
  load();
  ASSERT_EQ(PMsetModelDouParameter(model_, PM_DPARAM_NLP_FEASTOL, 1e-7), 0);
  int status = 5;
  const double x[2] = {2, 3};
  ASSERT_EQ(PMloadPrimalSolution(model_, &status, nullptr, x, nullptr, nullptr), 0);
  double slacks[2], primal[2], obj = 0;
  ASSERT_EQ(PMgetSlacks(model_, slacks), 0);
  EXPECT_DOUBLE_EQ(slacks[0], -1.0);  // 4 - (2 + 3)
  EXPECT_DOUBLE_EQ(slacks[1], 1.0);   // 3 - 2
  ASSERT_EQ(PMgetPrimalSolution(model_, primal), 0);
  EXPECT_EQ(primal[0], 2.0);
  EXPECT_EQ(primal[1], 3.0);
  ASSERT_EQ(PMgetObjective(model_, &obj), 0);
  EXPECT_DOUBLE_EQ(obj, 2 + 6 + 1.0);
  EXPECT_DOUBLE_EQ(model_->sol->pinfeas, 2.0);  // both rows violated by 1
  EXPECT_EQ(model_->sol->primal_status, 5);
}

TEST_F(LoadSolutionTest, PrimalStatusChecks) {
  load();
  const double x[2] = {0, 0};
  struct Case { int status; int rc; } cases[] = {{13, 0}, {9, 2025}, {0, 2025}, {14, 2025}, {8, 0}};
  for (const Case& c : cases) {
    int s = c.status;
    EXPECT_EQ(PMloadPrimalSolution(model_, &s, nullptr, x, nullptr, nullptr), c.rc) << c.status;
    ASSERT_NE(model_->sol, nullptr);  // a fresh record in every case
  }
  int s = 13;
  ASSERT_EQ(PMloadPrimalSolution(model_, &s, nullptr, x, nullptr, nullptr), 0);
  EXPECT_EQ(model_->sol->primal_status, 13);
  EXPECT_EQ(PMloadPrimalSolution(model_, nullptr, nullptr, x, nullptr, nullptr), PMERR_NULL_POINTER);
  EXPECT_EQ(PMloadPrimalSolution(model_, &s, nullptr, nullptr, nullptr, nullptr), PMERR_NULL_POINTER);
}

TEST_F(LoadSolutionTest, ModelStatusAndErrorCode) {
  load();
  struct Case { int status, error, rc, stored_error; } cases[] = {
      {1, 0, 0, 0}, {14, 2001, 0, 2001}, {1, 1999, 2025, 2001}, {8, 2750, 2025, 2750},
      {13, 0, 2025, 0}, {1, 2751, 2025, 0}};
  for (const Case& c : cases) {
    int status = c.status, error = c.error;
    EXPECT_EQ(PMloadModelStatus(model_, &status, &error), c.rc);
    EXPECT_EQ(model_->last_optim_error, c.stored_error);
  }
  int status = 2, error = 0;
  ASSERT_EQ(PMloadModelStatus(model_, &status, &error), 0);
  EXPECT_EQ(model_->sol->model_status, 2);
}

TEST_F(LoadSolutionTest, DualAndSummary) {
  load();
  int status = 1;
  const double x[2] = {3, 1};
  ASSERT_EQ(PMloadPrimalSolution(model_, &status, nullptr, x, nullptr, nullptr), 0);
  const double y[2] = {0.5, -1}, d[2] = {0.25, 0};
  double dobj = 7;
  ASSERT_EQ(PMloadDualSolution(model_, &status, &dobj, y, d, nullptr), 0);
  double got[2];
  ASSERT_EQ(PMgetDualSolution(model_, got), 0);
  EXPECT_EQ(got[1], -1.0);
  ASSERT_EQ(PMgetReducedCosts(model_, got), 0);
  EXPECT_EQ(got[0], 0.25);
  status = 7;
  EXPECT_EQ(PMloadDualSolution(model_, &status, nullptr, y, nullptr, nullptr), 2025);
  model_->callback_in_progress = 3;
  status = 1;
  EXPECT_EQ(PMloadDualSolution(model_, &status, nullptr, y, nullptr, nullptr), PMERR_INTERNAL_ERROR);
  EXPECT_EQ(PMloadSolutionInfo(model_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
            PMERR_INTERNAL_ERROR);
  model_->callback_in_progress = 0;
  int method = 2, iters = 42, prim = 1;
  ASSERT_EQ(PMloadSolutionInfo(model_, &method, nullptr, &iters, nullptr, nullptr, &prim, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr),
            0);
  int value = -1;
  ASSERT_EQ(PMgetInfo(model_, PM_IINFO_METHOD, &value), 0);
  EXPECT_EQ(value, 2);
  ASSERT_EQ(PMgetInfo(model_, PM_IINFO_SIM_ITER, &value), 0);
  EXPECT_EQ(value, 42);
}

// Ranged rows ------------------------------------------------------------

class RangeSlackTest : public ModelTest {
 protected:
  // six rows x1 ... with senses and ranges per case; one column per row.
  void load(const std::string& senses, const std::vector<double>& ranges) {
    const int m = static_cast<int>(senses.size());
    std::vector<int> starts(m + 1), rows(m);
    std::vector<double> values(m, 1.0), c(m, 0.0), b(m, 10.0);
    for (int i = 0; i <= m; ++i) starts[i] = i;
    for (int i = 0; i < m; ++i) rows[i] = i;
    ASSERT_EQ(PMloadLPData(model_, m, m, 1, 0, c.data(), b.data(), senses.data(), m,
                           starts.data(), nullptr, values.data(), rows.data(), nullptr, nullptr),
              0);
    ASSERT_EQ(pm::DoubleCalloc(&model_->ranges, m + 1, PM_HERE), 0);
    for (int i = 0; i < m; ++i) model_->ranges[i] = ranges[i];
  }
  // The slack column for `row`: coefficient and upper bound, from the getters.
  void slack(int column, int* row, double* coef, double* upper, std::string* name) {
    int nnz = 0;
    int rows[4];
    double coefs[4], l = 0;
    ASSERT_EQ(PMgetLPVariableDataj(model_, column, nullptr, nullptr, &l, upper, &nnz, rows, coefs),
              0);
    ASSERT_EQ(nnz, 1);
    EXPECT_EQ(l, 0.0);
    *row = rows[0];
    *coef = coefs[0];
    char buffer[64];
    ASSERT_EQ(PMgetVariableNamej(model_, column, buffer), 0);
    *name = buffer;
  }
};

TEST_F(RangeSlackTest, RangedRowsBecomeEqualitiesWithSlacks) {
  load("LLGLLEEN", {0, 0, 4, 0, 0, -3, 3, 5});
  const int marks[8] = {0, 1, 0, 0, 0, 0, 0, 1};  // row 1: zero range named in the file
  ASSERT_EQ(pm::PMincorporateRanges(model_, marks), 0);
  int n = 0;
  ASSERT_EQ(PMgetDimensions(model_, &n, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr),
            0);
  ASSERT_EQ(n, 8 + 4);
  struct Expect { int row; double coef, upper; const char* name; } expect[] = {
      {1, 1, 0, "slk00000"}, {2, -1, 4, "slk00001"}, {5, 1, 3, "slk00002"}, {6, -1, 3, "slk00003"}};
  for (int s = 0; s < 4; ++s) {
    int row = -1;
    double coef = 0, upper = 0;
    std::string name;
    slack(8 + s, &row, &coef, &upper, &name);
    EXPECT_EQ(row, expect[s].row);
    EXPECT_EQ(coef, expect[s].coef);
    EXPECT_EQ(upper, expect[s].upper);
    EXPECT_EQ(name, expect[s].name);
  }
  char senses[8];
  ASSERT_EQ(PMgetLPData(model_, nullptr, nullptr, nullptr, nullptr, senses, nullptr, nullptr,
                        nullptr, nullptr, nullptr, nullptr),
            0);
  EXPECT_EQ(std::string(senses, 8), "LEELLEEN");  // unranged and free rows keep their sense
  EXPECT_EQ(model_->stats->range_rows, 4);
  // row 5: x5 + s = 10 with s in [0, 3] gives x5 in [7, 10]; row 6: x6 - s = 10, x6 in [10, 13]
}

TEST_F(RangeSlackTest, NameClashTakesTheNextFreeName) {
  load("LG", {2, 1});
  char x0[] = "slk00000", x1[] = "other";
  char* names[2] = {x0, x1};
  ASSERT_EQ(PMloadNameData(model_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, names,
                           nullptr),
            0);
  ASSERT_EQ(pm::PMincorporateRanges(model_, nullptr), 0);
  char buffer[64];
  ASSERT_EQ(PMgetVariableNamej(model_, 2, buffer), 0);
  EXPECT_STREQ(buffer, "slk00001");
  ASSERT_EQ(PMgetVariableNamej(model_, 3, buffer), 0);
  EXPECT_STREQ(buffer, "slk00002");
}

TEST_F(RangeSlackTest, NothingRangedChangesNothing) {
  load("LE", {0, 0});
  ASSERT_EQ(pm::PMincorporateRanges(model_, nullptr), 0);
  EXPECT_EQ(model_->n_vars, 2);
  double r[2] = {-1, -1};
  EXPECT_EQ(PMgetRangeData(model_, r), 0);
  EXPECT_EQ(r[0], 0.0);
}

TEST_F(ModelTest, RangeDataNeedsRanges) {
  double r[2];
  EXPECT_EQ(PMgetRangeData(nullptr, r), PMERR_NULL_POINTER);
  EXPECT_EQ(PMgetRangeData(model_, r), PMERR_INFO_NOT_AVAILABLE);  // nothing loaded
  SmallLp lp;
  ASSERT_EQ(lp.load(model_), 0);
  EXPECT_EQ(PMgetRangeData(model_, r), PMERR_INFO_NOT_AVAILABLE);  // no range section
}

}  // namespace

// Sizing the storage sections of a loaded model: growth, shrinking to what
// is in use, and edits that still work on shrunk storage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/record/model.h"
#include "model_fixture.h"
#include "modify_test_support.h"

namespace {

using modify_test::LpImage;

bool SameModel(const LpImage& a, const LpImage& b) {
  return a.m == b.m && a.n == b.n && a.c == b.c && a.b == b.b && a.l == b.l && a.u == b.u &&
         a.senses == b.senses && a.dense == b.dense && a.objconst == b.objconst;
}

class AllocSizes : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    ASSERT_EQ(SmallLp{}.load(model_), 0);  // 2 rows, 3 columns, 4 nonzeros
    ASSERT_EQ(PMloadVarType(model_, "CIC"), 0);
    loaded_ = LpImage::read(model_);
  }
  int Used() const { return model_->column_starts[model_->n_vars]; }
  LpImage loaded_;
};

TEST_F(AllocSizes, RequestsGrowThenShrinkToTheRequestOrToWhatIsInUse) {
  struct Step {
    const char* name;
    int vars, cons, nonzeros;
    int want_cols, want_rows;  // -1: the count in use
    int want_nonzeros;         // -1: the end of the used area
  };
  const Step steps[] = {
      {"grow all three", 50, 40, 200, 50, 40, 200},
      {"zero and negative leave sections alone", 0, -1, 0, 50, 40, 200},
      {"shrink to the request", 10, 8, 30, 10, 8, 30},
      {"a request below the count stops at the count", 1, 1, 1, -1, -1, -1},
      {"grow again from the exact size", 20, 20, 20, 20, 20, 20},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    ASSERT_EQ(PMsetProbAllocSizes(model_, s.vars, s.cons, -1, s.nonzeros, -1, -1), 0);
    EXPECT_EQ(model_->col_capacity, s.want_cols < 0 ? model_->n_vars : s.want_cols);
    EXPECT_EQ(model_->row_capacity, s.want_rows < 0 ? model_->n_cons : s.want_rows);
    EXPECT_EQ(model_->nonzero_capacity, s.want_nonzeros < 0 ? Used() : s.want_nonzeros);
    EXPECT_TRUE(SameModel(LpImage::read(model_), loaded_));
    char types[3] = {};
    ASSERT_EQ(PMgetVarType(model_, types), 0);
    EXPECT_EQ(std::string(types, 3), "CIC");
  }
}

TEST_F(AllocSizes, EditsGrowShrunkStorageAgain) {
  ASSERT_EQ(PMsetProbAllocSizes(model_, 1, 1, -1, 1, -1, -1), 0);
  ASSERT_EQ(model_->col_capacity, 3);
  // one more column in row 1 and one more row over columns 0 and 2
  int starts[] = {0, 1};
  int rows[] = {1};
  double values[] = {5}, cost[] = {4}, lower[] = {0}, upper[] = {9};
  ASSERT_EQ(PMaddVariables(model_, 1, nullptr, nullptr, starts, nullptr, values, rows, cost,
                           lower, upper),
            0);
  char type[] = "G";
  int row_begin[] = {0, 2}, row_cols[] = {0, 2};
  double row_values[] = {1, -1}, rhs[] = {-2};
  ASSERT_EQ(PMaddConstraints(model_, 1, type, nullptr, row_begin, row_values, row_cols, rhs), 0);
  const LpImage now = LpImage::read(model_);
  ASSERT_EQ(now.n, 4);
  ASSERT_EQ(now.m, 3);
  EXPECT_EQ(now.dense[1][3], 5.0);
  EXPECT_EQ(now.dense[2][0], 1.0);
  EXPECT_EQ(now.dense[2][2], -1.0);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(now.dense[i][j], loaded_.dense[i][j]);
}

TEST(AllocSizesEmpty, NonzeroRequestOnAModelWithoutColumnsKeepsOneEntry) {
  int error = 0;
  pPMenv env = PMcreateEnvProdCodeMask(&error, nullptr, nullptr, nullptr, PM_ENVFLAG_NO_ZEFTA);
  ASSERT_NE(env, nullptr);
  pPMmodel model = PMcreateModel(env, &error);
  ASSERT_EQ(PMsetProbAllocSizes(model, -1, -1, -1, 5, -1, -1), 0);
  EXPECT_EQ(model->nonzero_capacity, 5);
  ASSERT_EQ(PMsetProbAllocSizes(model, -1, -1, -1, 3, -1, -1), 0);
  EXPECT_EQ(model->nonzero_capacity, 0);
  EXPECT_NE(model->values, nullptr);
  EXPECT_NE(model->row_indices, nullptr);
  PMdeleteModel(&model);
  PMdeleteEnv(&env);
}

}  // namespace

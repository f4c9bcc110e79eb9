// Indicator constraints rewritten with big-M coefficients and restored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/modify/modify_indicators.h"
#include "model_fixture.h"
#include "modify_test_support.h"

namespace {

using modify_test::LpImage;

class ModifyIndicators : public ModelTest {
 protected:
  // x, y free-ish, z binary.  r0: 2x + y >= 4 (holds when z = 1),
  // r1: x - y = 0 (holds when z = 0).
  void Load(const char* types) {
    double c[] = {1, 1, 0}, b[] = {4, 0}, l[] = {0, 0, 0}, u[] = {10, 10, 1};
    char senses[] = {'G', 'E'};
    int starts[] = {0, 2, 4, 4};
    int rows[] = {0, 1, 0, 1};
    double values[] = {2, 1, 1, -1};
    ASSERT_EQ(PMloadLPData(model_, 2, 3, 1, 0, c, b, senses, 4, starts, nullptr, values, rows, l, u), 0);
    ASSERT_EQ(PMloadVarType(model_, types), 0);
    int ind_rows[] = {0, 1}, ind_cols[] = {2, 2}, ind_vals[] = {1, 0};
    ASSERT_EQ(PMloadIndData(model_, 2, ind_rows, ind_cols, ind_vals), 0);
    ASSERT_EQ(PMsetModelDouParameter(model_, PM_DPARAM_MIP_LBIGM, 100.0), 0);
  }
};

TEST_F(ModifyIndicators, LinearizeAndRestore) {
  Load("CCB");
  const LpImage before = LpImage::read(model_);
  ASSERT_EQ(pm::PMIapplyIndic(model_), 0);
  LpImage expected = before;
  expected.m = 3;
  expected.dense = {{2, 1, -100}, {1, -1, -100}, {1, -1, 100}};
  expected.b = {-96, 0, 0};
  expected.senses = "GLG";
  const LpImage applied = LpImage::read(model_);
  EXPECT_TRUE(applied == expected) << modify_test::describe(applied);
  ASSERT_EQ(pm::PMIapplyIndic(model_), 0);  // applied already: nothing more
  EXPECT_TRUE(LpImage::read(model_) == expected);
  ASSERT_EQ(pm::PMIundoApplyIndic(model_), 0);
  EXPECT_TRUE(LpImage::read(model_) == before) << modify_test::describe(LpImage::read(model_));
  ASSERT_EQ(pm::PMIundoApplyIndic(model_), 0);
  EXPECT_EQ(model_->n_cons, 2);
}

// The indicator column may be retyped after loading: integer with bounds
// [0, 1] still counts as binary, continuous does not.
TEST_F(ModifyIndicators, IndicatorColumnMustBeBinary) {
  for (char type : {'I', 'C'}) {
    SCOPED_TRACE(type);
    TearDown();
    SetUp();
    Load("CCB");
    int column = 2;
    ASSERT_EQ(PMmodifyVariableType(model_, 1, &column, &type), 0);
    const LpImage before = LpImage::read(model_);
    EXPECT_EQ(pm::PMIapplyIndic(model_), type == 'I' ? 0 : 2025);
    if (type == 'C') EXPECT_TRUE(LpImage::read(model_) == before);
  }
}

}  // namespace

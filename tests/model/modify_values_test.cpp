// Bound, right-hand-side, cost, type and priority edits on a loaded model,
// checked against the same model built from scratch.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/record/model.h"
#include "model_fixture.h"
#include "model/record/results.h"
#include "model/info/stats.h"
#include "modify_test_support.h"

namespace {

using modify_test::LpImage;

class ModifyValues : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    ASSERT_EQ(SmallLp{}.load(model_), 0);
    before_ = LpImage::read(model_);
  }
  LpImage before_;
};

struct EditCase {
  const char* name;
  std::function<int(pPMmodel)> edit;
  int code;
  std::function<void(LpImage&)> expect;  // applied to the loaded image when code is 0
};

std::vector<EditCase> EditCases() {
  static const int c0 = 0, c1 = 1, c2 = 2, bad = 3, neg = -1, r0 = 0, r1 = 1, rbad = 2;
  return {
      {"LowerClampsBelowInfinity",
       [](pPMmodel m) { const double v = -1e40; return PMmodifyLowerBounds(m, 1, &c1, &v); }, 0,
       [](LpImage& e) { e.l[1] = -PM_INFINITY; }},
      {"UpperClampsAboveInfinity",
       [](pPMmodel m) { const double v = 1e40; return PMmodifyUpperBounds(m, 1, &c0, &v); }, 0,
       [](LpImage& e) { e.u[0] = PM_INFINITY; }},
      {"LowerIndexOutOfRange",
       [](pPMmodel m) {
         const int cols[] = {0, bad};
         const double v[] = {7, 7};
         return PMmodifyLowerBounds(m, 2, cols, v);
       },
       PMERR_INDEX_OUT_OF_RANGE, nullptr},
      {"UpperNegativeIndex",
       [](pPMmodel m) { const double v = 2; return PMmodifyUpperBounds(m, 1, &neg, &v); },
       PMERR_INDEX_OUT_OF_RANGE, nullptr},
      {"RhsSetsValues",
       [](pPMmodel m) {
         const int rows[] = {1, 0};
         const double v[] = {-3, 9};
         return PMmodifyRHS(m, 2, rows, v);
       },
       0, [](LpImage& e) { e.b = {9, -3}; }},
      {"RhsBadRowInTheMiddleChangesNothing",
       [](pPMmodel m) {
         const int rows[] = {0, rbad, 1};
         const double v[] = {5, 5, 5};
         return PMmodifyRHS(m, 3, rows, v);
       },
       PMERR_INDEX_OUT_OF_RANGE, nullptr},
      {"ConstraintTypeGToL",
       [](pPMmodel m) { const char t = 'L'; return PMmodifyConstraintType(m, 1, &r1, &t); }, 0,
       [](LpImage& e) { e.senses[1] = 'L'; }},
      {"ConstraintTypeBadLetter",
       [](pPMmodel m) {
         const int rows[] = {0, 1};
         const char t[] = {'E', 'X'};
         return PMmodifyConstraintType(m, 2, rows, t);
       },
       PMERR_PARAMETER_OUT_OF_RANGE, nullptr},
      {"ConstraintTypeBadRow",
       [](pPMmodel m) { const char t = 'E'; return PMmodifyConstraintType(m, 1, &rbad, &t); },
       PMERR_INDEX_OUT_OF_RANGE, nullptr},
      {"ObjectiveSetsCosts",
       [](pPMmodel m) {
         const int cols[] = {2, 0};
         const double v[] = {4, -1};
         return PMmodifyObjective(m, 2, cols, v);
       },
       0, [](LpImage& e) { e.c = {-1, 2, 4}; }},
      {"ObjectiveBadColumnChangesNothing",
       [](pPMmodel m) {
         const int cols[] = {0, bad};
         const double v[] = {8, 8};
         return PMmodifyObjective(m, 2, cols, v);
       },
       PMERR_INDEX_OUT_OF_RANGE, nullptr},
      {"ObjConstant", [](pPMmodel m) { return PMmodifyObjConstant(m, 5.0); }, 0,
       [](LpImage& e) { e.objconst = 5.0; }},
      {"BinaryNarrowsUpperBound",
       [](pPMmodel m) { const char t = 'B'; return PMmodifyVariableType(m, 1, &c0, &t); }, 0,
       [](LpImage& e) { e.u[0] = 1; }},
      {"BinaryLiftsNegativeLower",
       [](pPMmodel m) {
         const double u = 1;
         if (int rc = PMmodifyUpperBounds(m, 1, &c1, &u)) return rc;
         const char t = 'B';
         return PMmodifyVariableType(m, 1, &c1, &t);
       },
       0, [](LpImage& e) { e.l[1] = 0, e.u[1] = 1; }},
      {"BinaryRefusesBoundsWithoutZero",
       [](pPMmodel m) {
         const double l = 0.5;
         if (int rc = PMmodifyLowerBounds(m, 1, &c0, &l)) return rc;
         const double u = 1;
         if (int rc = PMmodifyUpperBounds(m, 1, &c0, &u)) return rc;
         const char t = 'B';
         return PMmodifyVariableType(m, 1, &c0, &t);
       },
       PMERR_BAD_INPUT_VALUES, [](LpImage& e) { e.l[0] = 0.5, e.u[0] = 1; }},
      {"VariableTypeBadLetter",
       [](pPMmodel m) {
         const int cols[] = {2, 0};
         const char t[] = {'I', 'Z'};
         return PMmodifyVariableType(m, 2, cols, t);
       },
       PMERR_PARAMETER_OUT_OF_RANGE, nullptr},
      {"PrioritiesBadColumn",
       [](pPMmodel m) { const int p = 3; return PMmodifyPriorities(m, 1, &bad, &p); },
       PMERR_INDEX_OUT_OF_RANGE, nullptr},
      {"PrioritiesStored",
       [](pPMmodel m) {
         const int p = 3;
         if (int rc = PMmodifyPriorities(m, 1, &c2, &p)) return rc;
         return m->branch_priorities && m->branch_priorities[2] == 3 ? 0 : -1;
       },
       0, [](LpImage&) {}},
      {"NullModel", [](pPMmodel) { const double v = 1; return PMmodifyLowerBounds(nullptr, 1, &c0, &v); },
       PMERR_NULL_POINTER, nullptr},
      {"RhsCountZeroOnNullModel",
       [](pPMmodel) { return PMmodifyRHS(nullptr, 0, nullptr, nullptr); }, 0, [](LpImage&) {}},
      {"RowZeroUntouchedByR0Edit",
       [](pPMmodel m) { const double v = 4; return PMmodifyRHS(m, 1, &r0, &v); }, 0, [](LpImage&) {}},
  };
}

void PrintTo(const EditCase& tc, std::ostream* os) { *os << tc.name; }

class EditTable : public ModifyValues, public testing::WithParamInterface<EditCase> {};

// Each edit leaves exactly the data of a model loaded with the expected
// values; a refused edit leaves the model as it was (or as the steps before
// the refused one left it).
TEST_P(EditTable, MatchesRebuiltModel) {
  const EditCase& tc = GetParam();
  EXPECT_EQ(tc.edit(model_), tc.code);
  LpImage expected = before_;
  if (tc.expect) tc.expect(expected);
  const LpImage after = LpImage::read(model_);
  EXPECT_TRUE(after == expected) << modify_test::describe(after);
  // A model loaded from scratch with the expected data reads the same.
  int error = 0;
  pPMmodel fresh = PMcreateModel(env_, &error);
  ASSERT_NE(fresh, nullptr);
  ASSERT_EQ(expected.load(fresh), 0);
  EXPECT_TRUE(LpImage::read(fresh) == after);
  PMdeleteModel(&fresh);
}

INSTANTIATE_TEST_SUITE_P(Edits, EditTable, testing::ValuesIn(EditCases()),
                         [](const testing::TestParamInfo<EditCase>& info) { return info.param.name; });

TEST_F(ModifyValues, SemicontinuousBoundsAreRefused) {
  const int col = 2;
  const double level = 1, upper = 8;
  ASSERT_EQ(PMloadSemiContData(model_, 1, &col, &level, &upper), 0);
  const LpImage loaded = LpImage::read(model_);
  const int cols[] = {0, 2};
  const double v[] = {3, 4};
  EXPECT_EQ(PMmodifyLowerBounds(model_, 2, cols, v), PMERR_BAD_INPUT_VALUES);
  EXPECT_EQ(PMmodifyUpperBounds(model_, 2, cols, v), PMERR_BAD_INPUT_VALUES);
  EXPECT_TRUE(LpImage::read(model_) == loaded);
}

TEST_F(ModifyValues, BinaryTypeIsStoredAndCounted) {
  const int cols[] = {0, 2};
  const char types[] = {'B', 'I'};
  ASSERT_EQ(PMmodifyVariableType(model_, 2, cols, types), 0);
  char got[4] = {};
  ASSERT_EQ(PMgetVarType(model_, got), 0);
  EXPECT_EQ(std::string(got, 3), "BCI");
  int bin = -1, integer = -1;
  ASSERT_EQ(PMgetInfo(model_, PM_IINFO_NUM_BIN, &bin), 0);
  ASSERT_EQ(PMgetInfo(model_, PM_IINFO_NUM_INT, &integer), 0);
  EXPECT_EQ(bin, 1);
  EXPECT_EQ(integer, 1);
  // A second change is seen by the statistics too.
  const char back = 'C';
  ASSERT_EQ(PMmodifyVariableType(model_, 1, &cols[0], &back), 0);
  ASSERT_EQ(PMgetInfo(model_, PM_IINFO_NUM_BIN, &bin), 0);
  EXPECT_EQ(bin, 0);
}

// Nonbasic statuses follow the bounds: a fixed column whose lower bound
// drops sits at its upper bound, and one whose upper bound rises at its lower.
TEST_F(ModifyValues, FixedColumnStatusesAreRepaired) {
  ASSERT_EQ(pm::PMallocateSolution(model_), 0);
  SolutionRecord* s = model_->sol;
  s->basis_status = 2;
  const int col = 0;
  const double five = 5;
  ASSERT_EQ(PMmodifyLowerBounds(model_, 1, &col, &five), 0);
  ASSERT_EQ(PMmodifyUpperBounds(model_, 1, &col, &five), 0);  // fixed at 5
  s->col_basis_status[0] = -1;
  const double two = 2;
  ASSERT_EQ(PMmodifyLowerBounds(model_, 1, &col, &two), 0);
  EXPECT_EQ(s->col_basis_status[0], -2);
  ASSERT_EQ(PMmodifyLowerBounds(model_, 1, &col, &five), 0);  // fixed again
  const double nine = 9;
  ASSERT_EQ(PMmodifyUpperBounds(model_, 1, &col, &nine), 0);
  EXPECT_EQ(s->col_basis_status[0], -1);
  EXPECT_EQ(s->basis_status, 14);
  EXPECT_EQ(model_->status, 14);
}

// Values equal to the stored bounds change nothing, not even the statuses.
TEST_F(ModifyValues, UnchangedBoundsLeaveTheResultAlone) {
  ASSERT_EQ(pm::PMallocateSolution(model_), 0);
  model_->sol->model_status = 2;
  model_->sol->primal_status = 2;
  const int cols[] = {0, 1};
  const double lower[] = {0, -1};
  EXPECT_EQ(PMmodifyLowerBounds(model_, 2, cols, lower), 0);
  EXPECT_EQ(model_->sol->model_status, 2);
  EXPECT_EQ(model_->sol->primal_status, 2);
}

}  // namespace

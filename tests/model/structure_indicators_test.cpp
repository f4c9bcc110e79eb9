// Indicator constraints: loading with the saved senses and right-hand
// sides, the error codes, and dropping the indicators of deleted rows.
#include <string>
#include <vector>

#include "model/record/model.h"
#include "model/record/structure.h"
#include "model_fixture.h"

namespace {

// Six rows (senses "LGELGE", right-hand sides 10, 11, ...) over four
// columns: 'B', 'I' on [0, 1], 'I' on [0, 2], 'C' on [0, 1].
int load_model(pPMmodel model, bool with_types = true) {
  const int m = 6, n = 4;
  std::vector<double> c(n, 1.0), b{10, 11, 12, 13, 14, 15};
  std::vector<double> lower(n, 0.0), upper{1, 1, 2, 1};
  std::vector<int> starts{0, 2, 4, 5, 6};
  std::vector<int> rows{0, 1, 2, 3, 4, 5};
  std::vector<double> values(6, 1.0);
  if (int rc = PMloadLPData(model, m, n, 1, 0.0, c.data(), b.data(), "LGELGE", 6, starts.data(),
                            nullptr, values.data(), rows.data(), lower.data(), upper.data()))
    return rc;
  return with_types ? PMloadVarType(model, "BIIC") : 0;
}

struct IndCase {
  const char* name;
  std::vector<int> rows, cols, vals;
  int rc;
};

void PrintTo(const IndCase& c, std::ostream* os) { *os << c.name; }

const IndCase kIndCases[] = {
    {"BinaryColumns", {2, 0, 5}, {0, 0, 1}, {1, 0, 1}, 0},
    {"IntegerOnUnitBoxAccepted", {4}, {1}, {0}, 0},
    {"IntegerOnWiderBox", {4}, {2}, {1}, PMERR_INVALID_VARTYPE},
    {"ContinuousColumn", {4}, {3}, {1}, PMERR_INVALID_VARTYPE},
    {"TwoOnOneRow", {4, 1, 4}, {0, 0, 1}, {1, 1, 1}, PMERR_INDEX_DUPLICATE},
    {"RowPastLast", {6}, {0}, {1}, PMERR_INDEX_OUT_OF_RANGE},
    {"NegativeColumn", {0}, {-1}, {1}, PMERR_INDEX_OUT_OF_RANGE},
};

class IndicatorTable : public ModelTest, public ::testing::WithParamInterface<IndCase> {};

TEST_P(IndicatorTable, StoresPairsWithRowDataOrLeavesNone) {
  const IndCase& tc = GetParam();
  ASSERT_EQ(load_model(model_), 0);
  const int count = static_cast<int>(tc.rows.size());
  ASSERT_EQ(PMloadIndData(model_, count, tc.rows.data(), tc.cols.data(), tc.vals.data()), tc.rc);
  if (tc.rc) {
    EXPECT_EQ(model_->ind_count, 0);
    EXPECT_EQ(model_->ind_rows, nullptr);
    return;
  }
  ASSERT_EQ(model_->ind_count, count);
  const std::string senses = "LGELGE";
  for (int k = 0; k < count; ++k) {
    EXPECT_EQ(model_->ind_rows[k], tc.rows[k]);
    EXPECT_EQ(model_->ind_columns[k], tc.cols[k]);
    EXPECT_EQ(model_->ind_values[k], tc.vals[k]);
    EXPECT_EQ(model_->ind_rhs[k], 10.0 + tc.rows[k]);
    EXPECT_EQ(model_->ind_senses[k], senses[tc.rows[k]]);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, IndicatorTable, ::testing::ValuesIn(kIndCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModelTest, IndicatorsNeedTypesAndLoadOnce) {
  const int rows[] = {1};
  const int cols[] = {0};
  const int vals[] = {1};
  ASSERT_EQ(load_model(model_, false), 0);
  EXPECT_EQ(PMloadIndData(model_, 1, rows, cols, vals), PMERR_NOT_SUPPORTED);
  ASSERT_EQ(PMloadVarType(model_, "BIIC"), 0);
  EXPECT_EQ(PMloadIndData(model_, 1, rows, nullptr, vals), PMERR_NULL_POINTER);
  ASSERT_EQ(PMloadIndData(model_, 1, rows, cols, vals), 0);
  EXPECT_EQ(PMloadIndData(model_, 1, rows, cols, vals), PMERR_ALREADY_LOADED);
  EXPECT_EQ(PMloadIndData(model_, 0, nullptr, nullptr, nullptr), 0);
}

TEST_F(ModelTest, DeletingRowsDropsTheirIndicatorsOnly) {
  ASSERT_EQ(load_model(model_), 0);
  const int rows[] = {4, 1, 3};
  const int cols[] = {0, 1, 0};
  const int vals[] = {1, 0, 1};
  ASSERT_EQ(PMloadIndData(model_, 3, rows, cols, vals), 0);
  const int unrelated[] = {0, 5};
  ASSERT_EQ(PMdeleteIndConstraints(model_, 2, unrelated), 0);
  EXPECT_EQ(model_->ind_count, 3);
  const int row4[] = {4};
  ASSERT_EQ(PMdeleteIndConstraints(model_, 1, row4), 0);
  ASSERT_EQ(model_->ind_count, 2);
  EXPECT_EQ(std::vector<int>(model_->ind_rows, model_->ind_rows + 2), (std::vector<int>{1, 3}));
  EXPECT_EQ(std::vector<int>(model_->ind_values, model_->ind_values + 2), (std::vector<int>{0, 1}));
  EXPECT_EQ(model_->ind_rhs[1], 13.0);
  EXPECT_EQ(model_->ind_senses[1], 'L');
  const int rest[] = {3, 1};
  ASSERT_EQ(PMdeleteIndConstraints(model_, 2, rest), 0);
  EXPECT_EQ(model_->ind_count, 0);
  EXPECT_EQ(PMdeleteIndConstraints(nullptr, 1, rest), PMERR_NULL_POINTER);
}

}  // namespace

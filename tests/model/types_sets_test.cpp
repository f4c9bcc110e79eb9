// Variable types, special ordered and cardinality sets and semicontinuous
// columns: loading, normalization, error codes and reading back.
#include <string>
#include <vector>

#include "model/record/model.h"
#include "model/record/results.h"
#include "model_fixture.h"

namespace {

constexpr int kInvalidVariableType = 2041;

// A model of one row over n columns with the given bounds.
int load_columns(pPMmodel model, const std::vector<double>& lower,
                 const std::vector<double>& upper) {
  const int n = static_cast<int>(lower.size());
  std::vector<double> c(n, 1.0), values(n, 1.0);
  std::vector<int> starts(n + 1), rows(n, 0);
  for (int j = 0; j <= n; ++j) starts[j] = j;
  const double b = 5.0;
  const char sense = 'L';
  return PMloadLPData(model, 1, n, 1, 0.0, c.data(), &b, &sense, n, starts.data(), nullptr,
                      values.data(), rows.data(), lower.data(), upper.data());
}

std::string read_types(pPMmodel model, int n) {
  std::string out(n, '?');
  EXPECT_EQ(PMgetVarType(model, out.data()), 0);
  return out;
}

struct TypeCase {
  const char* name;
  std::string letters;
  std::vector<double> lower, upper;
  int rc;
  std::string stored;  // letters read back when rc is 0
  std::vector<double> lower_after, upper_after;
};

const TypeCase kTypeCases[] = {
    {"BinaryClampedToUnitBox", "B", {-5}, {7}, 0, "B", {0}, {1}},
    {"FixedBinaryBecomesContinuous", "B", {1}, {3}, 0, "C", {1}, {1}},
    {"BinaryZeroZeroIsFixed", "B", {-2}, {0}, 0, "C", {0}, {0}},
    {"BinaryAboveOne", "B", {2}, {3}, PMERR_BAD_INPUT_VALUES, "", {2}, {3}},
    {"BinaryBelowZero", "B", {-3}, {-1}, PMERR_BAD_INPUT_VALUES, "", {-3}, {-1}},
    {"PlainLetters", "CIC", {0, -1, 0}, {1, 9, 4}, 0, "CIC", {0, -1, 0}, {1, 9, 4}},
    // Bounds tightened before the failing column stay tightened.
    {"UnknownLetterAfterBinary", "BX", {-1, 0}, {2, 1}, kInvalidVariableType, "", {0, 0}, {1, 1}},
    {"LowerCaseLetter", "c", {0}, {1}, kInvalidVariableType, "", {0}, {1}},
    {"DigitLetter", "1", {0}, {1}, kInvalidVariableType, "", {0}, {1}},
    {"SemicontinuousLoadedAsData", "CSI", {0, 2, 0}, {5, 10, 3}, 0, "CCI", {0, 0, 0}, {5, 10, 3}},
};

class VarTypeTable : public ModelTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(VarTypeTable, LoadsNormalizesAndReportsErrors) {
  const TypeCase& tc = GetParam();
  const int n = static_cast<int>(tc.lower.size());
  ASSERT_EQ(load_columns(model_, tc.lower, tc.upper), 0);
  ASSERT_EQ(pm::PMmipallocateSolution(model_), 0);
  std::string host = tc.letters;
  EXPECT_EQ(PMloadVarType(model_, host.data()), tc.rc);
  EXPECT_EQ(host, tc.letters) << "the caller's array must not change";
  // Types are loaded or removed; either way the MIP result is gone.
  EXPECT_EQ(model_->mipsol, nullptr);
  if (tc.rc == 0) {
    EXPECT_EQ(read_types(model_, n), tc.stored);
  } else {
    EXPECT_EQ(model_->column_types, nullptr);
    EXPECT_EQ(read_types(model_, n), std::string(n, 'C'));
  }
  std::vector<double> lo(n), up(n);
  ASSERT_EQ(PMgetLPData(model_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                        nullptr, nullptr, lo.data(), up.data()),
            0);
  EXPECT_EQ(lo, tc.lower_after);
  EXPECT_EQ(up, tc.upper_after);
}

INSTANTIATE_TEST_SUITE_P(Cases, VarTypeTable, ::testing::ValuesIn(kTypeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModelTest, SemicontinuousTypeBecomesSemicontinuousData) {
  ASSERT_EQ(load_columns(model_, {0, 2, 0}, {5, 10, 3}), 0);
  ASSERT_EQ(PMloadVarType(model_, "CSI"), 0);
  int count = -1, col = -1;
  double level = 0, upper = 0;
  ASSERT_EQ(PMgetSemiContData(model_, &count, &col, &level, &upper), 0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(col, 1);
  EXPECT_EQ(level, 2.0);
  EXPECT_EQ(upper, 10.0);
  EXPECT_EQ(model_->semicont_positions[0], 0);
  EXPECT_EQ(model_->semicont_positions[1], 1);
  EXPECT_EQ(model_->semicont_positions[2], 0);
}

TEST_F(ModelTest, SemicontinuousTypesTwiceFailAndRemoveTypes) {
  ASSERT_EQ(load_columns(model_, {0, 1}, {4, 6}), 0);
  ASSERT_EQ(PMloadVarType(model_, "IS"), 0);
  EXPECT_EQ(read_types(model_, 2), "IC");
  EXPECT_EQ(PMloadVarType(model_, "IS"), PMERR_ALREADY_LOADED);
  EXPECT_EQ(model_->column_types, nullptr);
  // The first semicontinuous load stays.
  int count = -1;
  ASSERT_EQ(PMgetSemiContData(model_, &count, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(count, 1);
}

TEST_F(ModelTest, NullTypesRemoveTypesAndKeepMipResult) {
  ASSERT_EQ(load_columns(model_, {0, 0}, {1, 8}), 0);
  ASSERT_EQ(PMloadVarType(model_, "BI"), 0);
  ASSERT_EQ(pm::PMmipallocateSolution(model_), 0);
  EXPECT_EQ(PMloadVarType(model_, nullptr), 0);
  EXPECT_EQ(model_->column_types, nullptr);
  EXPECT_NE(model_->mipsol, nullptr);
  EXPECT_EQ(read_types(model_, 2), "CC");
  EXPECT_EQ(PMloadVarType(nullptr, "C"), PMERR_NULL_POINTER);
}

TEST_F(ModelTest, TypesOnModelWithoutColumnsCopyNothing) {
  EXPECT_EQ(PMloadVarType(model_, "?"), 0);
  EXPECT_EQ(PMloadVarType(model_, nullptr), 0);
}

// Sets: types 1..4, starts, members; the model holds 6 columns.
struct SetCase {
  const char* name;
  std::vector<char> types;
  std::vector<int> cardinalities;  // empty: NULL
  std::vector<int> starts;
  std::vector<int> members;
  int rc;
};

const SetCase kSetCases[] = {
    {"Sos1WithOneMember", {1}, {}, {0, 1}, {3}, 0},
    {"Sos2WithOneMember", {2}, {}, {0, 1}, {3}, PMERR_BAD_COLUMN_LENGTHS},
    {"Sos3WithoutMembers", {3}, {}, {0, 0}, {}, PMERR_BAD_COLUMN_LENGTHS},
    {"CardinalityEmptyLimitZero", {4}, {0}, {0, 0}, {}, 0},
    {"CardinalityWithoutLimits", {4}, {}, {0, 1}, {2}, PMERR_NULL_POINTER},
    {"NegativeCardinality", {1, 4}, {0, -1}, {0, 1, 2}, {0, 2}, PMERR_BAD_INPUT_VALUES},
    {"TypeZero", {0}, {}, {0, 1}, {1}, PMERR_INVALID_CONSTRAINT_TYPE},
    {"TypeFive", {5}, {}, {0, 1}, {1}, PMERR_INVALID_CONSTRAINT_TYPE},
    {"TypeAsDigitCharacter", {'1'}, {}, {0, 1}, {1}, PMERR_INVALID_CONSTRAINT_TYPE},
    {"ColumnInTwoSets", {1, 2}, {}, {0, 2, 4}, {5, 0, 1, 5}, 0},
    {"ColumnTwiceInOneSet", {2}, {}, {0, 3}, {5, 1, 5}, PMERR_COLUMN_INDEX_OUT_OF_RANGE},
    {"ColumnPastEnd", {1}, {}, {0, 1}, {6}, PMERR_COLUMN_INDEX_OUT_OF_RANGE},
    {"NegativeColumn", {1}, {}, {0, 1}, {-1}, PMERR_COLUMN_INDEX_OUT_OF_RANGE},
    {"DecreasingStarts", {4, 1}, {1, 0}, {0, 2, 1}, {1, 2}, PMERR_BAD_COLUMN_LENGTHS},
    {"NegativeFirstStart", {1}, {}, {-1, 1}, {0, 1}, PMERR_BAD_COLUMN_LENGTHS},
};

class SetTable : public ModelTest, public ::testing::WithParamInterface<SetCase> {};

TEST_P(SetTable, LoadsOrRefusesAndReadsBack) {
  const SetCase& sc = GetParam();
  ASSERT_EQ(load_columns(model_, std::vector<double>(6, 0.0), std::vector<double>(6, 1.0)), 0);
  const int count = static_cast<int>(sc.types.size());
  const int* members = sc.members.empty() ? sc.starts.data() : sc.members.data();
  EXPECT_EQ(PMloadSETSData(model_, count, sc.types.data(),
                           sc.cardinalities.empty() ? nullptr : sc.cardinalities.data(),
                           sc.starts.data(), members),
            sc.rc);
  int sets = -1, total = -1;
  ASSERT_EQ(PMgetSETSData(model_, &sets, &total, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
  if (sc.rc != 0) {
    EXPECT_EQ(sets, 0);
    EXPECT_EQ(total, 0);
    EXPECT_EQ(model_->set_starts, nullptr);
    return;
  }
  ASSERT_EQ(sets, count);
  ASSERT_EQ(total, static_cast<int>(sc.members.size()));
  std::vector<char> types(count);
  std::vector<int> limits(count, -7), counts(count), starts(count + 1), cols(total + 1);
  ASSERT_EQ(PMgetSETSData(model_, &sets, &total, types.data(), limits.data(), counts.data(),
                          starts.data(), cols.data()),
            0);
  EXPECT_EQ(types, sc.types);
  cols.resize(total);
  EXPECT_EQ(cols, sc.members);
  for (int s = 0; s < count; ++s) {
    EXPECT_EQ(starts[s], sc.starts[s] - sc.starts[0]);
    EXPECT_EQ(counts[s], sc.starts[s + 1] - sc.starts[s]);
    EXPECT_EQ(limits[s], sc.types[s] == 4 ? sc.cardinalities[s] : 0);
  }
  EXPECT_EQ(starts[count], total);
}

INSTANTIATE_TEST_SUITE_P(Cases, SetTable, ::testing::ValuesIn(kSetCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModelTest, SetsReadBackOneByOne) {
  ASSERT_EQ(load_columns(model_, std::vector<double>(6, 0.0), std::vector<double>(6, 1.0)), 0);
  // SOS1 {4, 0}, cardinality 3 over {1, 2, 5}, SOS2 {3, 2}, SOS3 {5}
  const char types[] = {1, 4, 2, 3};
  const int limits[] = {9, 3, 9, 9};
  const int starts[] = {0, 2, 5, 7, 8};
  const int members[] = {4, 0, 1, 2, 5, 3, 2, 5};
  ASSERT_EQ(PMloadSETSData(model_, 4, types, limits, starts, members), 0);
  const int expected_limit[] = {1, 3, 0, 0};
  for (int s = 0; s < 4; ++s) {
    char type = 0;
    int limit = -1, count = -1;
    std::vector<int> cols(8, -1);
    ASSERT_EQ(PMgetSETSDatai(model_, s, &type, &limit, &count, cols.data()), 0);
    EXPECT_EQ(type, types[s]);
    EXPECT_EQ(limit, expected_limit[s]);
    ASSERT_EQ(count, starts[s + 1] - starts[s]);
    cols.resize(count);
    EXPECT_EQ(cols, std::vector<int>(members + starts[s], members + starts[s + 1]));
  }
  std::vector<int> all_limits(4, -1);
  ASSERT_EQ(PMgetSETSData(model_, nullptr, nullptr, nullptr, all_limits.data(), nullptr,
                          nullptr, nullptr),
            0);
  EXPECT_EQ(all_limits, (std::vector<int>{0, 3, 0, 0}));
  char type = 0;
  EXPECT_EQ(PMgetSETSDatai(model_, 4, &type, nullptr, nullptr, nullptr),
            PMERR_INDEX_OUT_OF_RANGE);
  EXPECT_EQ(PMgetSETSDatai(model_, -1, &type, nullptr, nullptr, nullptr),
            PMERR_INDEX_OUT_OF_RANGE);
  EXPECT_EQ(PMgetSETSDatai(nullptr, 0, &type, nullptr, nullptr, nullptr), PMERR_NULL_POINTER);
  // A second load is refused and keeps the first.
  EXPECT_EQ(PMloadSETSData(model_, 1, types, limits, starts, members), PMERR_ALREADY_LOADED);
  EXPECT_EQ(model_->set_count, 4);
}

TEST_F(ModelTest, SetLoaderArgumentChecks) {
  const char type = 1;
  const int starts[] = {0, 1};
  const int member = 0;
  EXPECT_EQ(PMloadSETSData(nullptr, 0, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(PMloadSETSData(nullptr, 1, &type, nullptr, starts, &member), PMERR_NULL_POINTER);
  EXPECT_EQ(PMloadSETSData(model_, 1, nullptr, nullptr, starts, &member), PMERR_NULL_POINTER);
  EXPECT_EQ(PMloadSETSData(model_, 1, &type, nullptr, nullptr, &member), PMERR_NULL_POINTER);
  EXPECT_EQ(PMloadSETSData(model_, 1, &type, nullptr, starts, nullptr), PMERR_NULL_POINTER);
  EXPECT_EQ(PMloadSETSData(model_, -1, &type, nullptr, starts, &member), PMERR_BAD_INPUT_VALUES);
  // No sets on a model without sets: every index is out of range.
  EXPECT_EQ(PMgetSETSDatai(model_, 0, nullptr, nullptr, nullptr, nullptr),
            PMERR_INDEX_OUT_OF_RANGE);
}

struct SemiCase {
  const char* name;
  std::vector<int> columns;
  int rc;
};

const SemiCase kSemiCases[] = {
    {"TwoColumns", {2, 0}, 0},
    {"ColumnPastEnd", {0, 3}, PMERR_COLUMN_INDEX_OUT_OF_RANGE},
    {"NegativeColumn", {-1}, PMERR_COLUMN_INDEX_OUT_OF_RANGE},
    {"ColumnTwice", {1, 2, 1}, PMERR_INDEX_DUPLICATE},
};

class SemiTable : public ModelTest, public ::testing::WithParamInterface<SemiCase> {};

TEST_P(SemiTable, LoadsOrRefuses) {
  const SemiCase& sc = GetParam();
  ASSERT_EQ(load_columns(model_, {2, -1, 3}, {10, 5, 8}), 0);
  const int k = static_cast<int>(sc.columns.size());
  std::vector<double> levels(k), uppers(k);
  for (int p = 0; p < k; ++p) {
    levels[p] = 1.5 + p;
    uppers[p] = 20.0 + p;
  }
  EXPECT_EQ(PMloadSemiContData(model_, k, sc.columns.data(), levels.data(), uppers.data()),
            sc.rc);
  int count = -1;
  ASSERT_EQ(PMgetSemiContData(model_, &count, nullptr, nullptr, nullptr), 0);
  if (sc.rc) {
    EXPECT_EQ(count, 0);
    EXPECT_EQ(model_->semicont_positions, nullptr);
    return;
  }
  ASSERT_EQ(count, k);
  std::vector<int> cols(k);
  std::vector<double> lv(k), up(k);
  ASSERT_EQ(PMgetSemiContData(model_, &count, cols.data(), lv.data(), up.data()), 0);
  EXPECT_EQ(cols, sc.columns);
  EXPECT_EQ(lv, levels);
  EXPECT_EQ(up, uppers);
  double lower = -1;
  for (int p = 0; p < k; ++p) {
    ASSERT_EQ(PMgetLowerBoundj(model_, sc.columns[p], &lower), 0);
    EXPECT_EQ(lower, 0.0);
    EXPECT_EQ(model_->semicont_positions[sc.columns[p]], p + 1);
  }
  EXPECT_EQ(model_->semicont_loading, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SemiTable, ::testing::ValuesIn(kSemiCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModelTest, SemicontinuousUpperLevelsFollowTheBounds) {
  ASSERT_EQ(load_columns(model_, {2, 0}, {10, 4}), 0);
  const int col = 0;
  const double level = 2, upper = 10;
  ASSERT_EQ(PMloadSemiContData(model_, 1, &col, &level, &upper), 0);
  model_->upper_bounds[0] = 7.0;  // a later bound change shows at once
  double up = 0;
  ASSERT_EQ(PMgetSemiContData(model_, nullptr, nullptr, nullptr, &up), 0);
  EXPECT_EQ(up, 7.0);
  EXPECT_EQ(PMloadSemiContData(model_, 1, &col, &level, &upper), PMERR_ALREADY_LOADED);
  EXPECT_EQ(PMloadSemiContData(nullptr, 0, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(PMloadSemiContData(nullptr, 1, &col, &level, &upper), PMERR_NULL_POINTER);
  EXPECT_EQ(PMgetSemiContData(nullptr, nullptr, nullptr, nullptr, nullptr), PMERR_NULL_POINTER);
}

TEST_F(ModelTest, SemicontinuousLoaderNeedsEveryArray) {
  ASSERT_EQ(load_columns(model_, {0}, {1}), 0);
  const int col = 0;
  const double v = 1;
  EXPECT_EQ(PMloadSemiContData(model_, 1, nullptr, &v, &v), PMERR_NULL_POINTER);
  EXPECT_EQ(PMloadSemiContData(model_, 1, &col, nullptr, &v), PMERR_NULL_POINTER);
  EXPECT_EQ(PMloadSemiContData(model_, 1, &col, &v, nullptr), PMERR_NULL_POINTER);
  EXPECT_EQ(PMloadSemiContData(model_, -2, &col, &v, &v), PMERR_BAD_INPUT_VALUES);
}

// Structural loads run the data-change reset: the result record is marked
// loaded, the MIP result is dropped.
TEST_F(ModelTest, SetAndSemicontinuousLoadsResetResults) {
  ASSERT_EQ(load_columns(model_, {0, 1}, {3, 4}), 0);
  ASSERT_EQ(pm::PMallocateSolution(model_), 0);
  ASSERT_EQ(pm::PMmipallocateSolution(model_), 0);
  model_->sol->model_status = 1;
  const char type = 1;
  const int starts[] = {0, 2};
  const int members[] = {0, 1};
  ASSERT_EQ(PMloadSETSData(model_, 1, &type, nullptr, starts, members), 0);
  EXPECT_EQ(model_->sol->model_status, 14);
  EXPECT_EQ(model_->mipsol, nullptr);

  ASSERT_EQ(pm::PMmipallocateSolution(model_), 0);
  model_->sol->model_status = 1;
  const int col = 1;
  const double level = 1, upper = 4;
  ASSERT_EQ(PMloadSemiContData(model_, 1, &col, &level, &upper), 0);
  EXPECT_EQ(model_->sol->model_status, 14);
  EXPECT_EQ(model_->mipsol, nullptr);
}

// A second LP load is refused and keeps the structure; a failed LP load
// clears the model, structure included.
TEST_F(ModelTest, LpReloadKeepsOrClearsStructure) {
  ASSERT_EQ(load_columns(model_, {0, 2, 0}, {1, 9, 6}), 0);
  ASSERT_EQ(PMloadVarType(model_, "BSI"), 0);
  const char type = 2;
  const int starts[] = {0, 2};
  const int members[] = {0, 2};
  ASSERT_EQ(PMloadSETSData(model_, 1, &type, nullptr, starts, members), 0);
  EXPECT_EQ(load_columns(model_, {0}, {1}), PMERR_ALREADY_LOADED);
  EXPECT_EQ(read_types(model_, 3), "BCI");
  EXPECT_EQ(model_->set_count, 1);
  EXPECT_EQ(model_->semicont_count, 1);

  pm::clear_model_data(model_);
  EXPECT_EQ(model_->column_types, nullptr);
  EXPECT_EQ(model_->set_count, 0);
  EXPECT_EQ(model_->set_members, nullptr);
  EXPECT_EQ(model_->semicont_count, 0);
  EXPECT_EQ(model_->semicont_positions, nullptr);

  // An empty cardinality set fits a model without columns; a failed LP
  // load clears it with the rest.
  const char card = 4;
  const int limit = 0;
  const int empty_starts[] = {0, 0};
  ASSERT_EQ(PMloadSETSData(model_, 1, &card, &limit, empty_starts, members), 0);
  EXPECT_EQ(model_->set_count, 1);
  const double c = 1, b = 1;
  const char bad_sense = 'X';
  const int col_starts[] = {0, 0};
  EXPECT_EQ(PMloadLPData(model_, 1, 1, 1, 0.0, &c, &b, &bad_sense, 0, col_starts, nullptr,
                         nullptr, nullptr, nullptr, nullptr),
            PMERR_INVALID_CONSTRAINT_TYPE);
  EXPECT_EQ(model_->set_count, 0);
  EXPECT_EQ(model_->set_starts, nullptr);
}

}  // namespace

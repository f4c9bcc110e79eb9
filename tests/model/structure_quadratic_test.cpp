// Quadratic terms: storage order (objective first, rows ascending, groups
// by first column in order of first occurrence), averaging of repeated
// pairs, error codes, the convexity mark and reading back by row.
#include <algorithm>
#include <map>
#include <random>
#include <tuple>
#include <vector>

#include "mip/driver/bandb_pam.h"
#include "model/record/model.h"
#include "model_fixture.h"
#include "qc_terms.h"

namespace {

std::vector<QcTerm> read_terms(pPMmodel model) {
  int count = -1;
  EXPECT_EQ(PMgetDimensions(model, nullptr, nullptr, nullptr, nullptr, &count, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr),
            0);
  std::vector<int> rows(count + 1), first(count + 1), second(count + 1);
  std::vector<double> coefs(count + 1);
  EXPECT_EQ(PMgetQCData(model, rows.data(), first.data(), second.data(), coefs.data()), 0);
  std::vector<QcTerm> out;
  for (int k = 0; k < count; ++k) out.push_back({rows[k], first[k], second[k], coefs[k]});
  return out;
}

// A model of m rows (senses given) over n columns, one entry per row.
int load_rows(pPMmodel model, const std::string& senses, int n) {
  const int m = static_cast<int>(senses.size());
  std::vector<double> c(n, 1.0), b(m, 1.0), lower(n, 0.0), upper(n, 10.0), values;
  std::vector<int> starts(n + 1, 0), rows;
  for (int j = 0; j < n; ++j) {
    if (j < m) {
      rows.push_back(j);
      values.push_back(1.0);
    }
    starts[j + 1] = static_cast<int>(rows.size());
  }
  return PMloadLPData(model, m, n, 1, 0.0, c.data(), b.data(), senses.data(),
                      static_cast<int>(values.size()), starts.data(), nullptr, values.data(),
                      rows.data(), lower.data(), upper.data());
}

struct QuadCase {
  const char* name;
  std::vector<QcTerm> input;
  int rc;
  std::vector<QcTerm> stored;
};

void PrintTo(const QuadCase& c, std::ostream* os) { *os << c.name; }

const QuadCase kQuadCases[] = {
    {"BothTrianglesOfObjectiveAveraged", {{-1, 0, 1, 2.0}, {-1, 1, 0, 2.0}}, 0, {{-1, 0, 1, 2.0}}},
    {"OneTriangleOnly", {{-1, 1, 0, 2.0}}, 0, {{-1, 0, 1, 2.0}}},
    {"RepeatedDiagonalAveraged", {{0, 2, 2, 3.0}, {0, 2, 2, 5.0}}, 0, {{0, 2, 2, 4.0}}},
    {"ThreeOccurrencesAveraged",
     {{1, 0, 1, 1.0}, {1, 1, 0, 2.0}, {1, 0, 1, 6.0}},
     0,
     {{1, 0, 1, 3.0}}},
    {"ObjectiveFirstThenRowsAscending",
     {{1, 2, 2, 1.0}, {0, 1, 1, 9.0}, {-1, 1, 1, 7.0}},
     0,
     {{-1, 1, 1, 7.0}, {0, 1, 1, 9.0}, {1, 2, 2, 1.0}}},
    {"GroupsByFirstColumnInOrderOfFirstOccurrence",
     {{1, 2, 2, 1.0}, {1, 0, 1, 2.0}, {1, 1, 2, 5.0}, {1, 2, 0, 3.0}},
     0,
     {{1, 2, 2, 1.0}, {1, 0, 1, 2.0}, {1, 0, 2, 3.0}, {1, 1, 2, 5.0}}},
    {"ZeroCoefficientIgnored", {{0, 0, 0, 0.0}, {-1, 1, 2, 4.0}}, 0, {{-1, 1, 2, 4.0}}},
    {"AllZeroLeavesNoData", {{0, 0, 0, 0.0}, {1, 1, 1, 0.0}}, 0, {}},
    {"RowBelowObjective", {{-2, 0, 0, 1.0}}, PMERR_ROW_INDEX_OUT_OF_RANGE, {}},
    {"RowPastLast", {{2, 0, 0, 1.0}}, PMERR_ROW_INDEX_OUT_OF_RANGE, {}},
    {"FirstColumnPastLast", {{0, 3, 0, 1.0}}, PMERR_COLUMN_INDEX_OUT_OF_RANGE, {}},
    {"SecondColumnNegative", {{0, 0, -1, 1.0}}, PMERR_COLUMN_INDEX_OUT_OF_RANGE, {}},
};

class QuadraticTable : public ModelTest, public ::testing::WithParamInterface<QuadCase> {};

TEST_P(QuadraticTable, StoresInOrderOrRefuses) {
  const QuadCase& tc = GetParam();
  ASSERT_EQ(SmallLp().load(model_), 0);
  EXPECT_EQ(LoadQcTerms(model_, tc.input), tc.rc);
  EXPECT_EQ(read_terms(model_), tc.stored);
}

INSTANTIATE_TEST_SUITE_P(Cases, QuadraticTable, ::testing::ValuesIn(kQuadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModelTest, RandomQuadraticTermsMatchAnAveragedReference) {
  const int m = 4, n = 6;
  ASSERT_EQ(load_rows(model_, "LLGN", n), 0);
  std::mt19937 gen(12345);
  std::uniform_int_distribution<int> row(-1, m - 1), col(0, n - 1), val(-3, 3);
  std::vector<QcTerm> input;
  for (int k = 0; k < 300; ++k) input.push_back({row(gen), col(gen), col(gen), double(val(gen))});
  // Reference: per (row, pair) the sum and number of nonzero occurrences.
  std::map<std::tuple<int, int, int>, std::pair<double, int>> ref;
  for (const QcTerm& t : input) {
    if (t.coef == 0.0) continue;
    auto& e = ref[{t.row, std::min(t.first, t.second), std::max(t.first, t.second)}];
    e.first += t.coef;
    e.second += 1;
  }
  ASSERT_EQ(LoadQcTerms(model_, input), 0);
  const std::vector<QcTerm> stored = read_terms(model_);
  std::map<std::tuple<int, int, int>, double> got;
  for (const QcTerm& t : stored) {
    EXPECT_LE(t.first, t.second);
    EXPECT_TRUE(got.emplace(std::make_tuple(t.row, t.first, t.second), t.coef).second);
  }
  std::map<std::tuple<int, int, int>, double> want;
  for (const auto& [key, e] : ref)
    if (e.first / e.second != 0.0) want[key] = e.first / e.second;
  EXPECT_EQ(got, want);
  for (std::size_t k = 1; k < stored.size(); ++k) EXPECT_LE(stored[k - 1].row, stored[k].row);
  // Inside each row a first column never reappears after another group began.
  for (std::size_t k = 1; k < stored.size(); ++k) {
    if (stored[k].row != stored[k - 1].row || stored[k].first == stored[k - 1].first) continue;
    for (std::size_t p = 0; p < k; ++p)
      if (stored[p].row == stored[k].row) EXPECT_NE(stored[p].first, stored[k].first);
  }
}

TEST_F(ModelTest, QuadraticTermsOnAnEqualityRowClearTheConvexMark) {
  ASSERT_EQ(load_rows(model_, "LEGN", 4), 0);
  ASSERT_EQ(LoadQcTerms(model_, {{-1, 0, 0, 1.0}, {0, 1, 1, 1.0}, {2, 2, 2, 1.0}, {3, 0, 1, 1.0}}),
            0);
  EXPECT_EQ(model_->bandb_pam->nlp_convex, 1);
  ASSERT_EQ(LoadQcTerms(model_, {{0, 1, 1, 1.0}, {1, 3, 3, 2.0}}), 0);
  EXPECT_EQ(model_->bandb_pam->nlp_convex, 0);
}

TEST_F(ModelTest, ReloadReplacesTermsAndCountsColumns) {
  ASSERT_EQ(SmallLp().load(model_), 0);
  ASSERT_EQ(LoadQcTerms(model_, {{-1, 0, 1, 1.0}, {0, 2, 2, 1.0}}), 0);
  EXPECT_EQ(model_->qc_var_count, 3);
  ASSERT_EQ(LoadQcTerms(model_, {{1, 1, 1, 4.0}}), 0);
  EXPECT_EQ(model_->qc_var_count, 1);
  EXPECT_EQ(model_->nlp_var_count, 1);
  EXPECT_EQ(model_->qc_col_counts[1], 2);  // a diagonal term counts twice
  EXPECT_EQ(read_terms(model_), (std::vector<QcTerm>{{1, 1, 1, 4.0}}));
}

TEST_F(ModelTest, QuadraticDataRefusedWithConesAndNullArrays) {
  ASSERT_EQ(SmallLp().load(model_), 0);
  const int starts[] = {0, 2};
  const int members[] = {0, 1};
  ASSERT_EQ(PMloadConeData(model_, 1, "Q", nullptr, starts, members), 0);
  EXPECT_EQ(LoadQcTerms(model_, {{-1, 0, 0, 1.0}}), PMERR_ALREADY_LOADED);
  const int row = 0;
  EXPECT_EQ(PMloadQCData(model_, 1, &row, nullptr, &row, nullptr), PMERR_NULL_POINTER);
  EXPECT_EQ(PMloadQCData(nullptr, 1, &row, &row, &row, nullptr), PMERR_NULL_POINTER);
  EXPECT_EQ(PMloadQCData(nullptr, 0, nullptr, nullptr, nullptr, nullptr), 0);
}

TEST_F(ModelTest, RowQueriesInAnyOrderMatchTheWholeList) {
  ASSERT_EQ(load_rows(model_, "LLLLLLLLLL", 4), 0);
  ASSERT_EQ(LoadQcTerms(model_, {{9, 0, 1, 1.0}, {2, 3, 3, 2.0}, {-1, 1, 2, 3.0}, {2, 0, 0, 4.0}}),
            0);
  const std::vector<QcTerm> all = read_terms(model_);
  for (int row : {-1, 0, 1, 2, 3, 9, 2, -1, 5, 9, 12}) {
    int count = -1;
    int first[8], second[8];
    double coefs[8];
    ASSERT_EQ(PMgetQCDatai(model_, row, &count, first, second, coefs), 0);
    std::vector<QcTerm> want, got;
    for (const QcTerm& t : all)
      if (t.row == row) want.push_back(t);
    for (int k = 0; k < count; ++k) got.push_back({row, first[k], second[k], coefs[k]});
    EXPECT_EQ(got, want) << "row " << row;
  }
}

}  // namespace

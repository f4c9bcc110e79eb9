// Pieces of the quadratic-term linearization on their own: the cover cuts
// of a binary expansion (against enumeration of all bit patterns), the
// defining-row search, the product registry and the bilinear RLT records.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "env_model_fixture.h"
#include "global/linearize_qc.h"
#include "linearize_qc_support.h"

namespace {

using linqc_test::Col;
using linqc_test::Row;
using linqc_test::ModelShape;

pm::QCLinearState empty_state() {
  pm::QCLinearState s;
  EXPECT_EQ(pm::con_realloc(s, 4), 0);
  EXPECT_EQ(pm::Annz_realloc(s, 16), 0);
  s.con_begin[0] = 0;
  return s;
}

// For every top bit K and bound U in [2^K, 2^(K+1) - 1]: a bit pattern
// meets all cuts exactly when its value is at most U.
TEST(CoverCuts, KeepExactlyTheValuesUpToTheBound) {
  for (int K = 0; K <= 5; ++K) {
    for (long long U = 1LL << K; U < (2LL << K); ++U) {
      pm::QCLinearState s = empty_state();
      const int z0 = 100;
      ASSERT_EQ(pm::integer_expansion_minimal_cover(s, U, K, z0), 0);
      for (int r = 0; r < s.con_count; ++r) EXPECT_EQ(s.con_type[r], 'L');
      EXPECT_LE(s.con_count, K + 1);
      for (long long value = 0; value < (2LL << K); ++value) {
        bool meets = true;
        for (int r = 0; r < s.con_count; ++r) {
          double lhs = 0;
          for (int p = s.con_begin[r]; p < s.con_begin[r + 1]; ++p) {
            const int bit = s.nnz_column[p] - z0;
            ASSERT_GE(bit, 0);
            ASSERT_LE(bit, K);
            lhs += s.nnz_value[p] * static_cast<double>((value >> bit) & 1);
          }
          meets = meets && lhs <= s.con_rhs[r];
        }
        EXPECT_EQ(meets, value <= U) << "K " << K << " U " << U << " value " << value;
      }
    }
  }
}

// K = 2, U = 5 (binary 101): the single cut z2 + z1 <= 1.
TEST(CoverCuts, WorkedExample) {
  pm::QCLinearState s = empty_state();
  ASSERT_EQ(pm::integer_expansion_minimal_cover(s, 5, 2, 10), 0);
  ASSERT_EQ(s.con_count, 1);
  ASSERT_EQ(s.con_begin[1], 2);
  EXPECT_EQ(s.nnz_column[0], 12);
  EXPECT_EQ(s.nnz_column[1], 11);
  EXPECT_EQ(s.con_rhs[0], 1.0);
}

struct SearchCase {
  const char* name;
  ModelShape shape;
  std::vector<char> marks;  // per row
  int found;
  double constant;
  std::vector<std::pair<int, double>> terms;
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

Row row(std::vector<double> a, char sense, double rhs) { return Row{std::move(a), sense, rhs}; }

ModelShape search_shape(std::vector<Row> rows, std::vector<Col> cols) {
  ModelShape s;
  s.cols = std::move(cols);
  s.rows = std::move(rows);
  return s;
}

const std::vector<Col> kSearchCols = {
    {-1e30, 1e30, 'C'}, {0, 1, 'B'}, {0, 9, 'I'}, {0, 5, 'C'}, {0, 5000, 'I'}};

std::vector<SearchCase> search_cases() {
  return {
      // 2 x0 - 4 x1 + x2 = 6 gives x0 = 3 + 2 x1 - 0.5 x2.
      {"Accepted",
       search_shape({row({2, -4, 1, 0, 0}, 'E', 6)}, kSearchCols),
       {0},
       1,
       3.0,
       {{1, 2.0}, {2, -0.5}}},
      {"InequalityIgnored",
       search_shape({row({2, -4, 1, 0, 0}, 'L', 6)}, kSearchCols),
       {0},
       0,
       0,
       {}},
      {"MarkedRowIgnored",
       search_shape({row({2, -4, 1, 0, 0}, 'E', 6)}, kSearchCols),
       {1},
       0,
       0,
       {}},
      {"ContinuousColumnRejects",
       search_shape({row({1, 1, 0, 1, 0}, 'E', 2)}, kSearchCols),
       {0},
       0,
       0,
       {}},
      {"LargeIntegerRejects",
       search_shape({row({1, 1, 0, 0, 1}, 'E', 2)}, kSearchCols),
       {0},
       0,
       0,
       {}},
      // A continuous column below the tolerance does not count.
      {"TinyContinuousIgnored",
       search_shape({row({1, 1, 0, 1e-12, 0}, 'E', 2)}, kSearchCols),
       {0},
       1,
       2.0,
       {{1, -1.0}}},
      // A rejected row leaves nothing; the next equality row is taken.
      {"SecondRowAfterRejected",
       search_shape({row({1, 0, 0, 1, 0}, 'E', 2), row({-1, 0, 3, 0, 0}, 'E', 1)}, kSearchCols),
       {0, 0},
       1,
       -1.0,
       {{2, 3.0}}},
  };
}

class DefiningRow : public pm_test::EnvModelTest<::testing::TestWithParam<SearchCase>> {};

TEST_P(DefiningRow, Search) {
  const SearchCase& c = GetParam();
  ASSERT_EQ(linqc_test::build_model(model_, c.shape), 0);
  std::vector<int> begin, columns;
  std::vector<double> values;
  ASSERT_EQ(pm::qc_row_wise_copy(model_, begin, columns, values), 0);
  pm::DiscreteExpr e;
  int found = -1;
  ASSERT_EQ(pm::check_discrete_variable(model_, 0, begin.data(), columns.data(), values.data(),
                                        c.marks, 1e-10, &e, &found),
            0);
  EXPECT_EQ(found, c.found);
  if (!c.found) {
    EXPECT_EQ(e.count, 0);
    return;
  }
  EXPECT_DOUBLE_EQ(e.constant, c.constant);
  ASSERT_EQ(e.count, static_cast<int>(c.terms.size()));
  for (int k = 0; k < e.count; ++k) {
    EXPECT_EQ(e.columns[k], c.terms[k].first);
    EXPECT_DOUBLE_EQ(e.coefficients[k], c.terms[k].second);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, DefiningRow, ::testing::ValuesIn(search_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProductRegistry, FindsPairsInEitherOrderAndGrows) {
  pm::BL_Term reg;
  ASSERT_EQ(pm::BL_Term_alloc(&reg, 0), 0);
  for (int k = 0; k < 40; ++k) ASSERT_EQ(pm::BL_Term_add(&reg, k, k + 1, 100 + k), 0);
  EXPECT_EQ(reg.count, 40);
  EXPECT_GT(reg.capacity, 40);
  EXPECT_EQ(pm::BL_Term_find(&reg, 7, 8), 107);
  EXPECT_EQ(pm::BL_Term_find(&reg, 8, 7), 107);
  EXPECT_EQ(pm::BL_Term_find(&reg, 7, 9), -1);
  // A request past the int range fails without touching the entries.
  EXPECT_EQ(pm::BL_Term_realloc(&reg, INT_MAX), PMERR_OUT_OF_MEMORY);
  EXPECT_EQ(reg.count, 40);
  EXPECT_EQ(pm::BL_Term_find(&reg, 39, 40), 139);
  pm::BL_Term_delete(&reg);
  EXPECT_EQ(reg.count, 0);
}

struct RltCase {
  const char* name;
  std::vector<std::vector<int>> registry;  // first, second, product
  Row row;
  // expected records: multiplier then products
  std::vector<std::vector<int>> records;
};

void PrintTo(const RltCase& c, std::ostream* os) { *os << c.name; }

const std::vector<std::vector<int>> kFullRegistry = {{0, 2, 10}, {1, 2, 11}, {2, 2, 12}};

std::vector<RltCase> rlt_cases() {
  return {
      {"ThreeFactorsOfOneColumn", kFullRegistry, row({1, 1, 1, 0}, 'E', 4), {{2, 10, 11, 12}}},
      {"SquareMissing", {{0, 2, 10}, {1, 2, 11}}, row({1, 1, 1, 0}, 'E', 4), {}},
      {"TwoEntries", kFullRegistry, row({1, 1, 0, 0}, 'E', 4), {}},
      {"ColumnNotAFactor", kFullRegistry, row({1, 1, 1, 1}, 'E', 4), {}},
      {"InequalityStillRecorded", kFullRegistry, row({2, 1, -1, 0}, 'L', 4), {{2, 10, 11, 12}}},
      {"EmptyRegistry", {}, row({1, 1, 1, 0}, 'E', 4), {}},
      // x0 pairs with x1 and x2; x1, x2 each have products with both
      // partners and squares: two multipliers.
      {"TwoMultipliers",
       {{0, 1, 20}, {0, 2, 21}, {1, 1, 22}, {1, 2, 23}, {2, 2, 24}},
       row({1, 1, 1, 0}, 'E', 3),
       {{1, 20, 22, 23}, {2, 21, 23, 24}}},
  };
}

class Rlt : public pm_test::EnvModelTest<::testing::TestWithParam<RltCase>> {};

TEST_P(Rlt, Records) {
  const RltCase& c = GetParam();
  ModelShape s;
  s.cols = {{0, 4, 'C'}, {0, 4, 'C'}, {0, 1, 'C'}, {0, 1, 'C'}};
  s.rows = {c.row};
  ASSERT_EQ(linqc_test::build_model(model_, s), 0);
  pm::BL_Term reg;
  ASSERT_EQ(pm::BL_Term_alloc(&reg, 16), 0);
  for (const auto& e : c.registry) ASSERT_EQ(pm::BL_Term_add(&reg, e[0], e[1], e[2]), 0);
  pm::RLTData store;
  ASSERT_EQ(pm::BilinearCuts(model_, &reg, &store), 0);
  ASSERT_EQ(store.count, static_cast<int>(c.records.size()));
  for (int k = 0; k < store.count; ++k) {
    const pm::RLTRecord& r = store.records[k];
    EXPECT_EQ(r.multiplier, c.records[k][0]);
    EXPECT_EQ(r.products, std::vector<int>(c.records[k].begin() + 1, c.records[k].end()));
    EXPECT_EQ(r.type, c.row.sense);
    EXPECT_EQ(r.rhs, c.row.rhs);
    std::vector<int> cols;
    std::vector<double> coefs;
    for (int j = 0; j < 4; ++j) {
      if (c.row.a[j] != 0.0) {
        cols.push_back(j);
        coefs.push_back(c.row.a[j]);
      }
    }
    EXPECT_EQ(r.columns, cols);
    EXPECT_EQ(r.coefficients, coefs);
  }
  pm::RLTData_delete(&store);
}

INSTANTIATE_TEST_SUITE_P(Rows, Rlt, ::testing::ValuesIn(rlt_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DuplicateEntries, MergedIntoFirstOccurrence) {
  std::vector<int> begin = {0, 4, 6, 6};
  std::vector<int> cols = {3, 1, 3, 2, 5, 5};
  std::vector<double> vals = {1, 2, 4, -1, 1, -1};
  pm::cons_duplicate_elemination(3, begin, cols, vals, 6);
  EXPECT_EQ(begin, (std::vector<int>{0, 3, 4, 4}));
  EXPECT_EQ(std::vector<int>(cols.begin(), cols.begin() + 4), (std::vector<int>{3, 1, 2, 5}));
  // 1 + 4 in the first row; 1 - 1 stays as a zero entry.
  EXPECT_EQ(std::vector<double>(vals.begin(), vals.begin() + 4),
            (std::vector<double>{5, 2, -1, 0}));
}

}  // namespace

// Loading quadratic terms with linearization switched on: the new product
// columns and rows (exact layout where it matters), and for every small case
// the check that the rows force each product column to the product of its
// factors at every enumerated point; terms that cannot be linearized stay
// quadratic; error rows; the caller's arrays are left alone.
#include "global/linearize_qc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "env_model_fixture.h"
#include "linearize_qc_support.h"
#include "model/record/structure.h"

namespace {

using linqc_test::Col;
using linqc_test::Dense;
using linqc_test::ExpectRow;
using linqc_test::Row;
using linqc_test::ModelShape;
using linqc_test::Term;

struct NewCol {
  double lower, upper;
  char type;
};

struct Placed {
  int row;  // -1 objective
  int column;
  double value;
};

struct LinCase {
  const char* name;
  ModelShape shape;
  int new_columns;              // -1: not checked
  int new_rows;                 // -1: not checked
  std::vector<NewCol> columns;  // leading new columns, when given
  std::vector<ExpectRow> rows;  // leading new rows, when given
  std::vector<Placed> placed;   // coefficients of product columns
  int stored_terms;             // terms left quadratic
};

void PrintTo(const LinCase& c, std::ostream* os) { *os << c.name; }

struct ErrorCase;
void PrintTo(const ErrorCase& c, std::ostream* os);

Row row(std::vector<double> a, char sense, double rhs) { return Row{std::move(a), sense, rhs}; }

// One row over two columns with the term in it, and one in the objective.
ModelShape two_columns(Col a, Col b, std::vector<Term> terms) {
  ModelShape s;
  s.cols = {a, b};
  s.rows = {row({1.0, 1.0}, 'L', 50.0)};
  s.objective = {1.0, -1.0};
  s.terms = std::move(terms);
  return s;
}

std::vector<LinCase> cases() {
  std::vector<LinCase> v;
  // x0*x1, both binary, in row 0; x1*x0 in the objective reuses it.
  v.push_back({"BinaryTimesBinary",
               two_columns({0, 1, 'B'}, {0, 1, 'B'}, {{0, 0, 1, 3.0}, {-1, 1, 0, 2.0}}),
               1,
               3,
               {{0, 1, 'B'}},
               {{{{0, 1}, {1, 1}, {2, -1}}, 'L', 1},
                {{{2, 1}, {0, -1}}, 'L', 0},
                {{{2, 1}, {1, -1}}, 'L', 0}},
               {{0, 2, 3.0}, {-1, 2, 2.0}},
               0});
  // x0 binary, x1 in [-5, 3]: L = -5, U = 3.
  v.push_back({"BinaryTimesBoundedContinuous",
               two_columns({0, 1, 'B'}, {-5, 3, 'C'}, {{0, 0, 1, 2.0}, {-1, 1, 0, -1.5}}),
               1,
               4,
               {{-5, 3, 'C'}},
               {{{{2, 1}, {1, -1}, {0, 5}}, 'L', 5},
                {{{2, 1}, {1, -1}, {0, -3}}, 'G', -3},
                {{{2, 1}, {0, -3}}, 'L', 0},
                {{{2, 1}, {0, 5}}, 'G', 0}},
               {{0, 2, 2.0}, {-1, 2, -1.5}},
               0});
  // The multiplier's bounds beyond the big-M value are cut to it.
  v.push_back({"BinaryTimesWideContinuous",
               two_columns({0, 1, 'B'}, {-1e6, 1e6, 'C'}, {{0, 1, 0, 1.0}}),
               1,
               4,
               {{-1e5, 1e5, 'C'}},
               {{{{2, 1}, {1, -1}, {0, 1e5}}, 'L', 1e5},
                {{{2, 1}, {1, -1}, {0, -1e5}}, 'G', -1e5},
                {{{2, 1}, {0, -1e5}}, 'L', 0},
                {{{2, 1}, {0, 1e5}}, 'G', 0}},
               {{0, 2, 1.0}},
               0});
  // Zero coefficients are written like any other entry.
  v.push_back({"BinaryTimesNonnegative",
               two_columns({0, 10, 'C'}, {0, 1, 'B'}, {{0, 0, 1, 1.0}}),
               1,
               4,
               {{0, 10, 'C'}},
               {{{{2, 1}, {0, -1}, {1, 0}}, 'L', 0},
                {{{2, 1}, {0, -1}, {1, -10}}, 'G', -10},
                {{{2, 1}, {1, -10}}, 'L', 0},
                {{{2, 1}, {1, 0}}, 'G', 0}},
               {{0, 2, 1.0}},
               0});
  // Square of a binary: one binary column equal to it, coefficient q/2.
  v.push_back({"SquareOfBinary",
               two_columns({0, 1, 'B'}, {0, 3, 'C'}, {{0, 0, 0, 4.0}}),
               1,
               1,
               {{0, 1, 'B'}},
               {{{{2, 1}, {0, -1}}, 'E', 0}},
               {{0, 2, 2.0}},
               0});
  // x0 in [0, 6] times continuous x1 in [-2, 4]: w = 2, v = 3..5, z = 6..8.
  {
    LinCase c{"IntegerTimesContinuous",
              two_columns({0, 6, 'I'}, {-2, 4, 'C'}, {{0, 1, 0, 1.5}}),
              7,
              15,
              {{-12, 24, 'C'},
               {-2, 4, 'C'},
               {-2, 4, 'C'},
               {-2, 4, 'C'},
               {0, 1, 'B'},
               {0, 1, 'B'},
               {0, 1, 'B'}},
              {{{{0, 1}, {6, -1}, {7, -2}, {8, -4}}, 'E', 0}, {{{8, 1}, {7, 1}, {6, 1}}, 'L', 2}},
              {{0, 2, 1.5}},
              0};
    for (int k = 0; k < 3; ++k) {
      c.rows.push_back({{{3 + k, 1}, {1, -1}, {6 + k, 2}}, 'L', 2});
      c.rows.push_back({{{3 + k, 1}, {1, -1}, {6 + k, -4}}, 'G', -4});
      c.rows.push_back({{{3 + k, 1}, {6 + k, -4}}, 'L', 0});
      c.rows.push_back({{{3 + k, 1}, {6 + k, 2}}, 'G', 0});
    }
    c.rows.push_back({{{2, 1}, {3, -1}, {4, -2}, {5, -4}}, 'E', 0});
    v.push_back(c);
  }
  // [0, 7] fills all three bits: no cover cut.
  v.push_back({"IntegerFullRangeNoCut",
               two_columns({0, 7, 'I'}, {-2, 4, 'C'}, {{0, 0, 1, 1.0}}),
               7,
               14,
               {},
               {{{{0, 1}, {6, -1}, {7, -2}, {8, -4}}, 'E', 0}},
               {{0, 2, 1.0}},
               0});
  // [3, 4]: one binary, no cut; the product row keeps 3*x.
  v.push_back({"IntegerTwoValues",
               two_columns({3, 4, 'I'}, {-2, 4, 'C'}, {{-1, 0, 1, 1.0}}),
               3,
               6,
               {{-8, 16, 'C'}, {-2, 4, 'C'}, {0, 1, 'B'}},
               {{{{0, 1}, {4, -1}}, 'E', 3},
                {{{3, 1}, {1, -1}, {4, 2}}, 'L', 2},
                {{{3, 1}, {1, -1}, {4, -4}}, 'G', -4},
                {{{3, 1}, {4, -4}}, 'L', 0},
                {{{3, 1}, {4, 2}}, 'G', 0},
                {{{2, 1}, {1, -3}, {3, -1}}, 'E', 0}},
               {{-1, 2, 1.0}},
               0});
  // Both small integers: the smaller range (x0, two values) is expanded and
  // the columns are integer.
  v.push_back({"IntegerTimesInteger",
               two_columns({3, 5, 'I'}, {-2, 7, 'I'}, {{0, 0, 1, -1.0}}),
               5,
               -1,
               {{-10, 35, 'I'}, {-2, 7, 'I'}, {-2, 7, 'I'}, {0, 1, 'B'}, {0, 1, 'B'}},
               {},
               {{0, 2, -1.0}},
               0});
  // Square of x0 in [2, 4]: three one-hot binaries.
  v.push_back({"SquareOfInteger",
               two_columns({2, 4, 'I'}, {0, 1, 'C'}, {{-1, 0, 0, 3.0}}),
               4,
               3,
               {{0, 16, 'I'}, {0, 1, 'B'}, {0, 1, 'B'}, {0, 1, 'B'}},
               {{{{2, 1}, {3, -4}, {4, -9}, {5, -16}}, 'E', 0},
                {{{0, 1}, {3, -2}, {4, -3}, {5, -4}}, 'E', 0},
                {{{3, 1}, {4, 1}, {5, 1}}, 'E', 1}},
               {{-1, 2, 1.5}},
               0});
  // A fixed factor: w - 2 x1 = 0; both fixed: w = 6.
  v.push_back({"OneFixedFactor",
               two_columns({2, 2, 'C'}, {-1, 3, 'C'}, {{0, 0, 1, 2.5}}),
               1,
               1,
               {{-1e30, 1e30, 'C'}},
               {{{{2, 1}, {1, -2}}, 'E', 0}},
               {{0, 2, 2.5}},
               0});
  v.push_back({"BothFixedFactors",
               two_columns({2, 2, 'C'}, {3, 3, 'C'}, {{-1, 1, 0, 1.0}}),
               1,
               1,
               {{-1e30, 1e30, 'C'}},
               {{{{2, 1}}, 'E', 6}},
               {{-1, 2, 1.0}},
               0});
  // x0*x1 given in both orders in one row and twice in the objective: one
  // column, its coefficients averaged as the quadratic loader averages.
  v.push_back({"RepeatedPairAveraged",
               two_columns({0, 1, 'B'}, {0, 1, 'B'},
                           {{0, 0, 1, 2.0}, {0, 1, 0, 4.0}, {-1, 0, 1, 1.0}, {-1, 0, 1, 1.0}}),
               1,
               3,
               {},
               {},
               {{0, 2, 3.0}, {-1, 2, 1.0}},
               0});
  // Two products with one integer share its expansion: 1 + 2 + 3 + 1 + 3 columns.
  {
    ModelShape s;
    s.cols = {{0, 5, 'I'}, {0, 2, 'C'}, {-1, 1, 'C'}};
    s.rows = {row({1, 1, 1}, 'L', 50)};
    s.terms = {{0, 0, 1, 1.0}, {-1, 2, 0, -2.0}};
    // First product: w, v0..v2, z0..z2, expansion row, one cut, 12 rows,
    // product row; second: w, v0..v2 and 13 rows.
    v.push_back({"SharedExpansion", s, 11, 15 + 13, {}, {}, {{0, 3, 1.0}, {-1, 10, -2.0}}, 0});
  }
  // x0 = 1 + 2 x2 + x3 and x1 = 0.5 x4 through equality rows over discrete
  // columns: products of the discrete columns and a row for x0*x1.
  {
    ModelShape s;
    s.cols = {{-1e30, 1e30, 'C'}, {-1e30, 1e30, 'C'}, {0, 1, 'B'}, {0, 2, 'I'}, {0, 1, 'B'}};
    s.rows = {row({1, 0, -2, -1, 0}, 'E', 1), row({0, 2, 0, 0, -1}, 'E', 0),
              row({1, 1, 0, 0, 0}, 'L', 100)};
    s.terms = {{2, 0, 1, 3.0}};
    s.defined = {{0, 1.0, {{2, 2.0}, {3, 1.0}}}, {1, 0.0, {{4, 0.5}}}};
    // p(x2,x4) = 5 ('B'), p(x3,x4) = 6, W = 7.
    v.push_back({"SubstitutionBothFound",
                 s,
                 3,
                 3 + 4 + 1,
                 {{0, 1, 'B'}, {0, 2, 'C'}},
                 {},
                 {{2, 7, 3.0}},
                 0});
  }
  // x0 = 3 - x2 + 2 x3 with x2 binary, x3 in [0, 3]; x1 continuous.
  {
    ModelShape s;
    s.cols = {{-1e30, 1e30, 'C'}, {-2, 5, 'C'}, {0, 1, 'B'}, {0, 3, 'I'}};
    s.rows = {row({1, 0, 1, -2}, 'E', 3), row({1, 1, 0, 0}, 'L', 100)};
    s.objective = {0, 1, 0, 0};
    s.terms = {{-1, 0, 1, 2.0}};
    s.defined = {{0, 3.0, {{2, -1.0}, {3, 2.0}}}};
    // p(x1,x2) = 4 in [-2, 5]; p(x1,x3) = 5 with v = 6, 7 and z = 8, 9;
    // W = 10 (x0*x1). The defining row times x1 is an RLT row as well.
    v.push_back(
        {"SubstitutionOneFound", s, 7, 4 + 10 + 1 + 1, {{-2, 5, 'C'}}, {}, {{-1, 10, 2.0}}, 0});
  }
  // Continuous x0*x1 has no defining row and stays quadratic beside a
  // linearized binary product.
  {
    ModelShape s;
    s.cols = {{-2, 2, 'C'}, {-3, 1, 'C'}, {0, 1, 'B'}};
    s.rows = {row({1, 1, 1}, 'L', 50)};
    s.terms = {{0, 0, 1, 1.0}, {0, 2, 1, 2.0}};
    v.push_back({"ContinuousPairKept", s, 1, 4, {}, {}, {{0, 3, 2.0}}, 1});
  }
  // An integer column with fractional bounds: its values 1..6 are expanded.
  v.push_back({"IntegerFractionalBounds",
               two_columns({0.5, 6.5, 'I'}, {0, 2, 'C'}, {{0, 0, 1, 1.0}}),
               -1,
               -1,
               {},
               {{{{0, 1}, {6, -1}, {7, -2}, {8, -4}}, 'E', 1}},
               {},
               0});
  // An integer column with a single value: w = 2 x1.
  v.push_back({"IntegerSingleValue",
               two_columns({2, 2.5, 'I'}, {-1, 1, 'C'}, {{0, 0, 1, 1.0}}),
               1,
               1,
               {},
               {{{{2, 1}, {1, -2}}, 'E', 0}},
               {{0, 2, 1.0}},
               0});
  // Equality row over factors of products with one column: the RLT row
  // p02 + p12 + p22 - 4 x2 = 0 follows the linearization rows.
  {
    ModelShape s;
    s.cols = {{0, 4, 'I'}, {0, 4, 'I'}, {0, 1, 'B'}};
    s.rows = {row({1, 1, 1}, 'E', 4)};
    s.terms = {{-1, 0, 2, 1.0}, {-1, 1, 2, 1.0}, {-1, 2, 2, 2.0}};
    v.push_back({"RltRowOfEquality",
                 s,
                 3,
                 4 + 4 + 1 + 1,
                 {},
                 {},
                 {{-1, 3, 1.0}, {-1, 4, 1.0}, {-1, 5, 1.0}},
                 0});
  }
  // A model without rows: the product rows are its first rows.
  {
    ModelShape s;
    s.cols = {{0, 1, 'B'}, {-4, 2, 'C'}};
    s.objective = {1.0, 1.0};
    s.terms = {{-1, 1, 0, 5.0}};
    v.push_back({"ObjectiveOnlyModelWithoutRows",
                 s,
                 1,
                 4,
                 {{-4, 2, 'C'}},
                 {{{{2, 1}, {1, -1}, {0, 4}}, 'L', 4}},
                 {{-1, 2, 5.0}},
                 0});
  }
  return v;
}

class LinearizeCase : public pm_test::EnvModelTest<::testing::TestWithParam<LinCase>> {};

TEST_P(LinearizeCase, ColumnsRowsAndForcedProducts) {
  const LinCase& c = GetParam();
  ASSERT_EQ(linqc_test::build_model(model_, c.shape), 0);
  const int n = static_cast<int>(c.shape.cols.size());
  const int m = static_cast<int>(c.shape.rows.size());
  // The caller's arrays, with copies to compare afterwards.
  std::vector<int> rows, first, second;
  std::vector<double> coefs;
  for (const Term& t : c.shape.terms) {
    rows.push_back(t.row);
    first.push_back(t.first);
    second.push_back(t.second);
    coefs.push_back(t.coef);
  }
  const auto rows0 = rows, first0 = first, second0 = second;
  const auto coefs0 = coefs;
  ASSERT_EQ(PMloadQCData(model_, static_cast<int>(rows.size()), rows.data(), first.data(),
                         second.data(), coefs.data()),
            0);
  EXPECT_EQ(rows, rows0);
  EXPECT_EQ(first, first0);
  EXPECT_EQ(second, second0);
  EXPECT_EQ(coefs, coefs0);

  const Dense d = linqc_test::read_model(model_);
  if (c.new_columns >= 0) EXPECT_EQ(d.n - n, c.new_columns);
  if (c.new_rows >= 0) EXPECT_EQ(d.m - m, c.new_rows);
  for (size_t k = 0; k < c.columns.size() && n + k < static_cast<size_t>(d.n); ++k) {
    EXPECT_EQ(d.lower[n + k], c.columns[k].lower) << "column " << n + k;
    EXPECT_EQ(d.upper[n + k], c.columns[k].upper) << "column " << n + k;
    EXPECT_EQ(d.types[n + k], c.columns[k].type) << "column " << n + k;
  }
  linqc_test::expect_rows(d, m, c.rows);
  for (const Placed& p : c.placed) {
    const double got = p.row < 0                       ? d.objective[p.column]
                       : d.rows[p.row].count(p.column) ? d.rows[p.row].at(p.column)
                                                       : 0.0;
    EXPECT_DOUBLE_EQ(got, p.value) << "row " << p.row << " column " << p.column;
  }
  EXPECT_EQ(static_cast<int>(d.qc.size()), c.stored_terms);
  // No original column or row changed beyond the product entries.
  for (int j = 0; j < n; ++j) {
    EXPECT_EQ(d.types[j], c.shape.cols[j].type);
    for (int r = 0; r < m; ++r) {
      const double a = d.rows[r].count(j) ? d.rows[r].at(j) : 0.0;
      EXPECT_EQ(a, c.shape.rows[r].a[j]);
    }
  }
  linqc_test::expect_products_forced(c.shape, d, m);
}

INSTANTIATE_TEST_SUITE_P(Products, LinearizeCase, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

class LinearizeLoad : public pm_test::EnvModelTest<> {};

ModelShape rlt_shape(char sense) {
  ModelShape s;
  s.cols = {{0, 4, 'I'}, {0, 4, 'I'}, {0, 1, 'B'}};
  s.rows = {row({1, 1, 1}, sense, 4)};
  s.terms = {{-1, 0, 2, 1.0}, {-1, 1, 2, 1.0}, {-1, 2, 2, 2.0}};
  return s;
}

// Columns 3 = x0*x2, 4 = x1*x2, 5 = x2*x2; the RLT row of the equality
// row comes last.
TEST_F(LinearizeLoad, EqualityRowGivesItsRltRow) {
  const ModelShape s = rlt_shape('E');
  ASSERT_EQ(linqc_test::build_model(model_, s), 0);
  ASSERT_EQ(linqc_test::load_terms(model_, s.terms), 0);
  const Dense d = linqc_test::read_model(model_);
  linqc_test::expect_rows(d, d.m - 1, {{{{3, 1}, {4, 1}, {5, 1}, {2, -4}}, 'E', 0}});
}

// The same products over an inequality row: no RLT row.
TEST_F(LinearizeLoad, InequalityRowGivesNoRltRow) {
  const ModelShape s = rlt_shape('L');
  ASSERT_EQ(linqc_test::build_model(model_, s), 0);
  ASSERT_EQ(linqc_test::load_terms(model_, s.terms), 0);
  EXPECT_EQ(linqc_test::read_model(model_).m, 1 + 4 + 4 + 1);
}

// The row 2 x^2 - 2 x = 0 (term 4 on the diagonal) says x is binary.
TEST_F(LinearizeLoad, SquareEqualsItselfMakesBinary) {
  ModelShape s;
  s.cols = {{-3, 7, 'C'}, {0, 5, 'C'}};
  s.rows = {row({-2, 0}, 'E', 0), row({1, 1}, 'L', 9)};
  ASSERT_EQ(linqc_test::build_model(model_, s), 0);
  ASSERT_EQ(linqc_test::load_terms(model_, {{0, 0, 0, 4.0}}), 0);
  const Dense d = linqc_test::read_model(model_);
  EXPECT_EQ(d.n, 2);
  EXPECT_EQ(d.m, 2);
  EXPECT_EQ(d.types[0], 'B');
  EXPECT_EQ(d.lower[0], 0.0);
  EXPECT_EQ(d.upper[0], 1.0);
  EXPECT_TRUE(d.rows[0].empty());
  EXPECT_TRUE(d.qc.empty());
}

// A second term in that row leaves it alone: both terms stay quadratic.
TEST_F(LinearizeLoad, SquareRowWithAnotherTermStays) {
  ModelShape s;
  s.cols = {{-3, 7, 'C'}, {0, 5, 'C'}};
  s.rows = {row({-2, 0}, 'E', 0)};
  ASSERT_EQ(linqc_test::build_model(model_, s), 0);
  ASSERT_EQ(linqc_test::load_terms(model_, {{0, 0, 0, 4.0}, {0, 1, 1, 1.0}}), 0);
  const Dense d = linqc_test::read_model(model_);
  EXPECT_EQ(d.n, 2);
  EXPECT_EQ(d.types[0], 'C');
  EXPECT_EQ(d.rows[0].at(0), -2.0);
  ASSERT_EQ(d.qc.size(), 2u);
  EXPECT_EQ(d.qc[0].coef, 4.0);
  EXPECT_EQ(d.qc[1].coef, 1.0);
}

// Without column types (or with only continuous factors) the terms are
// stored as given and nothing is added.
TEST_F(LinearizeLoad, UntypedModelStoresTermsUnchanged) {
  ModelShape s;
  s.cols = {{0, 1, 'B'}, {0, 5, 'I'}};
  s.rows = {row({1, 1}, 'L', 9)};
  s.typed = false;
  ASSERT_EQ(linqc_test::build_model(model_, s), 0);
  ASSERT_EQ(linqc_test::load_terms(model_, {{0, 0, 1, 2.0}, {-1, 1, 1, 3.0}}), 0);
  const Dense d = linqc_test::read_model(model_);
  EXPECT_EQ(d.n, 2);
  EXPECT_EQ(d.m, 1);
  ASSERT_EQ(d.qc.size(), 2u);
  EXPECT_EQ(d.qc[0].row, -1);
  EXPECT_EQ(d.qc[0].coef, 3.0);
  EXPECT_EQ(d.qc[1].row, 0);
  EXPECT_EQ(d.qc[1].coef, 2.0);
}

struct ErrorCase {
  const char* name;
  std::vector<Term> terms;
  int rc;
};

class LinearizeErrors : public pm_test::EnvModelTest<::testing::TestWithParam<ErrorCase>> {};

// Bad indices fail before anything changes, even after a term that would
// make a column binary.
TEST_P(LinearizeErrors, FailsAndLeavesModel) {
  ModelShape s;
  s.cols = {{-3, 7, 'C'}, {0, 1, 'B'}};
  s.rows = {row({-2, 0}, 'E', 0), row({1, 1}, 'L', 9)};
  ASSERT_EQ(linqc_test::build_model(model_, s), 0);
  const Dense before = linqc_test::read_model(model_);
  EXPECT_EQ(linqc_test::load_terms(model_, GetParam().terms), GetParam().rc);
  const Dense after = linqc_test::read_model(model_);
  EXPECT_EQ(after.n, before.n);
  EXPECT_EQ(after.m, before.m);
  EXPECT_EQ(after.types, before.types);
  EXPECT_EQ(after.lower, before.lower);
  EXPECT_EQ(after.upper, before.upper);
  EXPECT_EQ(after.rows, before.rows);
  EXPECT_TRUE(after.qc.empty());
}

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

const ErrorCase kErrorCases[] = {
    {"RowPastLast", {{0, 0, 0, 4.0}, {2, 0, 1, 1.0}}, PMERR_ROW_INDEX_OUT_OF_RANGE},
    {"RowBelowObjective", {{0, 0, 0, 4.0}, {-2, 0, 1, 1.0}}, PMERR_ROW_INDEX_OUT_OF_RANGE},
    {"FirstColumnNegative", {{0, 0, 0, 4.0}, {1, -1, 1, 1.0}}, PMERR_COLUMN_INDEX_OUT_OF_RANGE},
    {"SecondColumnPastLast", {{0, 0, 0, 4.0}, {-1, 1, 2, 1.0}}, PMERR_COLUMN_INDEX_OUT_OF_RANGE},
    {"RowCheckedBeforeColumns", {{5, -1, 1, 1.0}}, PMERR_ROW_INDEX_OUT_OF_RANGE},
};

INSTANTIATE_TEST_SUITE_P(Indices, LinearizeErrors, ::testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LinearizeLoad, MissingArraysAre2010) {
  ModelShape s;
  s.cols = {{0, 1, 'B'}, {0, 1, 'B'}};
  s.rows = {row({1, 1}, 'L', 9)};
  ASSERT_EQ(linqc_test::build_model(model_, s), 0);
  int rows[] = {0}, cols[] = {1};
  double coef[] = {1.0};
  EXPECT_EQ(PMloadQCData(model_, 1, rows, cols, nullptr, coef), PMERR_NULL_POINTER);
  EXPECT_EQ(pm::PMlinearizedQCData(model_, 1, rows, nullptr, cols, coef), PMERR_NULL_POINTER);
  EXPECT_EQ(pm::PMlinearizedQCData(nullptr, 1, rows, cols, cols, coef), PMERR_NULL_POINTER);
  EXPECT_EQ(model_->n_vars, 2);
}

}  // namespace

// Reading a loaded model back: whole arrays, single rows and columns,
// names and look-ups, against the arrays that were loaded and a dense copy.
#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <string>

#include "core/alloc.h"
#include "model/record/model.h"
#include "model_fixture.h"

namespace {

// A random LP with duplicates merged by the test itself, with a dense copy.
struct RandomLp {
  int m, n;
  std::vector<double> c, b, lo, up;
  std::vector<char> senses;
  std::vector<int> starts, rows;
  std::vector<double> values;
  std::vector<std::vector<double>> dense;  // [row][col]
  RandomLp(int m_, int n_, unsigned seed) : m(m_), n(n_), dense(m_, std::vector<double>(n_, 0.0)) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> val(-5, 5);
    const char kinds[] = {'E', 'L', 'G', 'N'};
    for (int i = 0; i < m; ++i) {
      b.push_back(val(rng));
      senses.push_back(kinds[rng() % 4]);
    }
    starts.push_back(0);
    for (int j = 0; j < n; ++j) {
      c.push_back(val(rng));
      lo.push_back(-static_cast<double>(j));
      up.push_back(j % 2 ? PM_INFINITY : j + 1.0);
      // distinct rows in shuffled order
      std::vector<int> rs(m);
      for (int i = 0; i < m; ++i) rs[i] = i;
      std::shuffle(rs.begin(), rs.end(), rng);
      const int len = m ? static_cast<int>(rng() % (m + 1)) : 0;
      for (int k = 0; k < len; ++k) {
        const double v = val(rng);
        rows.push_back(rs[k]);
        values.push_back(v);
        dense[rs[k]][j] = v;
      }
      starts.push_back(static_cast<int>(rows.size()));
    }
  }
  int load(pPMmodel model) const {
    return PMloadLPData(model, m, n, -1, 3.5, c.data(), b.data(), senses.data(),
                        static_cast<int>(values.size()), starts.data(), nullptr, values.data(),
                        rows.data(), lo.data(), up.data());
  }
};

TEST_F(ModelTest, GettersAnswer2009WithoutData) {
  int n = 0;
  double v = 0;
  char t[4];
  EXPECT_EQ(PMgetDimensions(model_, &n, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr),
            PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMgetLPData(model_, &n, &v, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                        nullptr, nullptr, nullptr),
            PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMgetLowerBoundj(model_, 0, &v), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMgetVarType(model_, t), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMgetLPConstraintDatai(model_, 0, t, &v, &n, nullptr, nullptr),
            PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMgetDimensions(nullptr, &n, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr),
            PMERR_NULL_POINTER);
}

TEST_F(ModelTest, WholeModelRoundTripsExactly) {
  RandomLp lp(7, 9, 42);
  ASSERT_EQ(lp.load(model_), 0);
  int n = -1, m = -1, nnz = -1, varlen = -1, conlen = -1;
  ASSERT_EQ(PMgetDimensions(model_, &n, &m, nullptr, &nnz, nullptr, nullptr, nullptr, nullptr,
                            &varlen, &conlen, nullptr),
            0);
  EXPECT_EQ(n, lp.n);
  EXPECT_EQ(m, lp.m);
  EXPECT_EQ(nnz, static_cast<int>(lp.values.size()));
  EXPECT_EQ(varlen, 0);
  EXPECT_EQ(conlen, 0);
  int sense = 0;
  double objconst = 0;
  std::vector<double> c(n), b(m), vals(nnz), lo(n), up(n);
  std::vector<char> senses(m);
  std::vector<int> starts(n + 1), lens(n), rows(nnz);
  ASSERT_EQ(PMgetLPData(model_, &sense, &objconst, c.data(), b.data(), senses.data(),
                        starts.data(), lens.data(), vals.data(), rows.data(), lo.data(),
                        up.data()),
            0);
  EXPECT_EQ(sense, -1);
  EXPECT_EQ(objconst, 3.5);
  EXPECT_EQ(c, lp.c);
  EXPECT_EQ(b, lp.b);
  EXPECT_EQ(senses, lp.senses);
  EXPECT_EQ(starts, lp.starts);
  EXPECT_EQ(rows, lp.rows);
  EXPECT_EQ(vals, lp.values);
  EXPECT_EQ(lo, lp.lo);
  EXPECT_EQ(up, lp.up);
  for (int j = 0; j < n; ++j) EXPECT_EQ(lens[j], lp.starts[j + 1] - lp.starts[j]);
  std::vector<char> types(n, 'x');
  ASSERT_EQ(PMgetVarType(model_, types.data()), 0);
  EXPECT_EQ(types, std::vector<char>(n, 'C'));
}

TEST_F(ModelTest, CompactCopyClosesGaps) {
  // Duplicates leave a gap in column 0.
  const double c[] = {1, 2};
  const double b[] = {0, 0};
  const char s[] = {'L', 'L'};
  const int starts[] = {0, 3, 4};
  const double v[] = {1, 2, 7, 4};
  const int r[] = {1, 1, 0, 0};
  ASSERT_EQ(PMloadLPData(model_, 2, 2, 1, 0, c, b, s, 4, starts, nullptr, v, r, nullptr, nullptr),
            0);
  int st[3], ln[2], ri[4];
  double va[4];
  ASSERT_EQ(PMgetLPData(model_, nullptr, nullptr, nullptr, nullptr, nullptr, st, ln, va, ri,
                        nullptr, nullptr),
            0);
  EXPECT_EQ(std::vector<int>(st, st + 3), (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(std::vector<int>(ln, ln + 2), (std::vector<int>{2, 1}));
  EXPECT_EQ(std::vector<int>(ri, ri + 3), (std::vector<int>{1, 0, 0}));
  EXPECT_EQ(std::vector<double>(va, va + 3), (std::vector<double>{3, 7, 4}));
}

TEST_F(ModelTest, SingleRowAndColumnGettersMatchDenseCopy) {
  RandomLp lp(11, 13, 7);
  ASSERT_EQ(lp.load(model_), 0);
  // Columns.
  for (int j = 0; j < lp.n; ++j) {
    char type = 0;
    double cost = 0, lo = 0, up = 0;
    int len = -1;
    std::vector<int> rows(lp.m);
    std::vector<double> vals(lp.m);
    ASSERT_EQ(PMgetLPVariableDataj(model_, j, &type, &cost, &lo, &up, &len, rows.data(),
                                   vals.data()),
              0);
    EXPECT_EQ(type, 'C');
    EXPECT_EQ(cost, lp.c[j]);
    EXPECT_EQ(lo, lp.lo[j]);
    EXPECT_EQ(up, lp.up[j]);
    EXPECT_EQ(len, lp.starts[j + 1] - lp.starts[j]);
    for (int k = 0; k < len; ++k) EXPECT_EQ(vals[k], lp.dense[rows[k]][j]);
    double x = 0;
    EXPECT_EQ(PMgetObjectivej(model_, j, &x), 0);
    EXPECT_EQ(x, lp.c[j]);
    EXPECT_EQ(PMgetUpperBoundj(model_, j, &x), 0);
    EXPECT_EQ(x, lp.up[j]);
  }
  double x = 0;
  EXPECT_EQ(PMgetLowerBoundj(model_, lp.n, &x), PMERR_INDEX_OUT_OF_RANGE);
  EXPECT_EQ(PMgetLowerBoundj(model_, -1, &x), PMERR_INDEX_OUT_OF_RANGE);
  EXPECT_EQ(PMgetLowerBoundj(model_, 0, nullptr), PMERR_NULL_POINTER);
  // Rows, in ascending order, then backwards: always the dense row.
  auto check_row = [&](int i) {
    char type = 0;
    double rhs = 0;
    int count = -1;
    std::vector<int> cols(lp.n, -1);
    std::vector<double> vals(lp.n);
    ASSERT_EQ(PMgetLPConstraintDatai(model_, i, &type, &rhs, &count, cols.data(), vals.data()),
              0);
    EXPECT_EQ(type, lp.senses[i]);
    EXPECT_EQ(rhs, lp.b[i]);
    std::vector<int> want_cols;
    std::vector<double> want_vals;
    for (int j = 0; j < lp.n; ++j)
      if (lp.dense[i][j] != 0.0) {
        want_cols.push_back(j);
        want_vals.push_back(lp.dense[i][j]);
      }
    ASSERT_EQ(count, static_cast<int>(want_cols.size()));
    EXPECT_EQ(std::vector<int>(cols.begin(), cols.begin() + count), want_cols);
    EXPECT_EQ(std::vector<double>(vals.begin(), vals.begin() + count), want_vals);
    char nlp = 9;
    EXPECT_EQ(PMgetConstraintDatai(model_, i, &type, &nlp, &rhs), 0);
    EXPECT_EQ(nlp, 0);
  };
  for (int i = 0; i < lp.m; ++i) check_row(i);
  for (int i = lp.m - 1; i >= 0; --i) check_row(i);
  check_row(5);
  check_row(2);
  EXPECT_EQ(PMgetLPConstraintDatai(model_, lp.m, nullptr, nullptr, nullptr, nullptr, nullptr),
            PMERR_INDEX_OUT_OF_RANGE);
}

// Installs names the way the name loader stores them: offsets into one text.
void set_names(int count, const std::vector<std::string>& names, int** offsets, char** text) {
  std::string all;
  ASSERT_EQ(pm::IntCalloc(offsets, count + 1, PM_HERE), 0);
  for (int k = 0; k < count; ++k) {
    (*offsets)[k] = static_cast<int>(all.size());
    all += names[k];
    all.push_back('\0');
  }
  ASSERT_EQ(pm::CharCalloc(text, all.size() + 1, PM_HERE), 0);
  std::memcpy(*text, all.data(), all.size());
}

TEST_F(ModelTest, NamesAndLookups) {
  SmallLp lp;
  ASSERT_EQ(lp.load(model_), 0);
  char buf[256] = "junk";
  int index = 5;
  EXPECT_EQ(PMgetVariableNamej(model_, 0, buf), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(PMgetVariableIndex(model_, "x", &index), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(index, -1);
  char text[64];
  char* ptrs[3];
  EXPECT_EQ(PMgetNameData(model_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          ptrs, text),
            PMERR_INFO_NOT_AVAILABLE);

  set_names(3, {"x", "yy", "zzz"}, &model_->col_name_offsets, &model_->col_name_text);
  set_names(2, {"cap", "dem"}, &model_->row_name_offsets, &model_->row_name_text);
  int varlen = 0, conlen = 0;
  ASSERT_EQ(PMgetDimensions(model_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, &varlen, &conlen, nullptr),
            0);
  EXPECT_EQ(varlen, 9);
  EXPECT_EQ(conlen, 8);
  EXPECT_EQ(PMgetVariableNamej(model_, 2, buf), 0);
  EXPECT_STREQ(buf, "zzz");
  EXPECT_EQ(PMgetConstraintNamei(model_, 1, buf), 0);
  EXPECT_STREQ(buf, "dem");
  EXPECT_EQ(PMgetVariableNamej(model_, 3, buf), PMERR_INDEX_OUT_OF_RANGE);
  ASSERT_EQ(PMgetNameData(model_, buf, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          ptrs, text),
            0);
  EXPECT_STREQ(buf, "");
  EXPECT_STREQ(ptrs[0], "x");
  EXPECT_STREQ(ptrs[1], "yy");
  EXPECT_STREQ(ptrs[2], "zzz");

  const std::map<std::string, int> vars{{"x", 0}, {"yy", 1}, {"zzz", 2}};
  for (const auto& [name, want] : vars) {
    EXPECT_EQ(PMgetVariableIndex(model_, name.c_str(), &index), 0);
    EXPECT_EQ(index, want);
  }
  EXPECT_EQ(PMgetConstraintIndex(model_, "dem", &index), 0);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(PMgetVariableIndex(model_, "XX", &index), PMERR_COL_TOKEN_NOT_FOUND);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(PMgetConstraintIndex(model_, "x", &index), PMERR_ROW_TOKEN_NOT_FOUND);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(PMgetConeIndex(model_, "x", &index), PMERR_INFO_NOT_AVAILABLE);
  // Releasing the hash memory rebuilds the tables on the next look-up.
  EXPECT_EQ(PMfreeHashMemory(model_), 0);
  EXPECT_EQ(model_->col_name_index.built, 0);
  EXPECT_EQ(PMgetVariableIndex(model_, "yy", &index), 0);
  EXPECT_EQ(index, 1);
}

TEST_F(ModelTest, NegativeCallbackStateRefusesGetters) {
  SmallLp lp;
  ASSERT_EQ(lp.load(model_), 0);
  model_->callback_in_progress = -1;
  double v = 0;
  EXPECT_EQ(PMgetObjectivej(model_, 0, &v), PMERR_INFO_NOT_AVAILABLE);
  model_->callback_in_progress = 0;
  EXPECT_EQ(PMgetObjectivej(model_, 0, &v), 0);
}

}  // namespace

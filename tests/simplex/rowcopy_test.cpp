// Transposition of the simplex matrix with cross positions, checked against
// a dense copy of the matrix.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/alloc.h"
#include "model/record/model.h"
#include "pemlo.h"
#include "simplex/record/rowcopy.h"

namespace {

// Sparse vectors over owned storage.
struct VectorSet {
  std::vector<std::vector<int>> ind;
  std::vector<std::vector<double>> val;
  std::vector<spcol> vec;
  explicit VectorSet(const std::vector<std::vector<std::pair<int, double>>>& entries) {
    for (const auto& list : entries) {
      ind.emplace_back();
      val.emplace_back();
      for (const auto& [i, v] : list) {
        ind.back().push_back(i);
        val.back().push_back(v);
      }
    }
    vec.resize(entries.size());
    for (size_t k = 0; k < entries.size(); ++k)
      vec[k] = {static_cast<int>(ind[k].size()), ind[k].data(), nullptr, val[k].data()};
  }
};

struct Pool {
  spxpool pool;
  explicit Pool(int capacity) {
    EXPECT_EQ(pm::IntMalloc(&pool.ind, std::max(capacity, 1), PM_HERE), 0);
    EXPECT_EQ(pm::IntMalloc(&pool.xref, std::max(capacity, 1), PM_HERE), 0);
    EXPECT_EQ(pm::DoubleMalloc(&pool.val, std::max(capacity, 1), PM_HERE), 0);
    pool.capacity = capacity;
  }
  ~Pool() {
    pm::pm_free(&pool.ind);
    pm::pm_free(&pool.xref);
    pm::pm_free(&pool.val);
  }
};

// Columns of a 2 x 3 matrix with its logical columns 3 and 4:
//   row 0:  1  .  2 | +1  .
//   row 1:  .  3  4 |  . -1
std::vector<std::vector<std::pair<int, double>>> SmallColumns() {
  return {{{0, 1.0}}, {{1, 3.0}}, {{1, 4.0}, {0, 2.0}}, {{0, 1.0}}, {{1, -1.0}}};
}

// Every destination entry points back at the source entry it came from.
void ExpectCrossPositions(const std::vector<spcol>& src, const std::vector<spcol>& dst) {
  for (size_t d = 0; d < dst.size(); ++d) {
    for (int p = 0; p < dst[d].len; ++p) {
      const spcol& s = src[static_cast<size_t>(dst[d].ind[p])];
      const int k = dst[d].xref[p];
      ASSERT_GE(k, 0);
      ASSERT_LT(k, s.len);
      EXPECT_EQ(s.ind[k], static_cast<int>(d));
      EXPECT_EQ(s.val[k], dst[d].val[p]);
    }
  }
}

TEST(RowCopy, ColumnsIntoRowsInSourceOrder) {
  GLP glp;
  VectorSet cols(SmallColumns());
  std::vector<spcol> rows(2);
  Pool exact(6);
  ASSERT_EQ(pm::mattpos(&glp, 5, 2, cols.vec.data(), nullptr, rows.data(), &exact.pool), 0);
  EXPECT_EQ(exact.pool.used, 6);
  const std::vector<std::vector<int>> want_ind = {{0, 2, 3}, {1, 2, 4}};
  const std::vector<std::vector<double>> want_val = {{1, 2, 1}, {3, 4, -1}};
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(std::vector<int>(rows[i].ind, rows[i].ind + rows[i].len), want_ind[i]);
    EXPECT_EQ(std::vector<double>(rows[i].val, rows[i].val + rows[i].len), want_val[i]);
  }
  EXPECT_EQ(rows[0].xref, exact.pool.xref);
  EXPECT_EQ(rows[1].xref[1], 0);  // row 1 is the first entry of column 2
  ExpectCrossPositions(cols.vec, rows);

  // Listing the sources backwards reverses every destination; the numbers
  // recorded are the sources', not their places in the order.
  Pool again(6);
  const int backwards[] = {4, 3, 2, 1, 0};
  ASSERT_EQ(pm::mattpos(&glp, 5, 2, cols.vec.data(), backwards, rows.data(), &again.pool), 0);
  EXPECT_EQ(std::vector<int>(rows[0].ind, rows[0].ind + 3), (std::vector<int>{3, 2, 0}));
  EXPECT_EQ(std::vector<int>(rows[1].ind, rows[1].ind + 3), (std::vector<int>{4, 2, 1}));
  ExpectCrossPositions(cols.vec, rows);
}

TEST(RowCopy, ShortPoolIsReplacedAndNothingTransposed) {
  GLP glp;
  VectorSet cols(SmallColumns());
  std::vector<spcol> rows(2);
  Pool short_pool(5);
  short_pool.pool.used = 3;
  ASSERT_EQ(pm::mattpos(&glp, 5, 2, cols.vec.data(), nullptr, rows.data(), &short_pool.pool), 1);
  EXPECT_EQ(short_pool.pool.capacity, 2 * 6 + 45 * 2);
  EXPECT_EQ(short_pool.pool.used, 3);
  EXPECT_NE(short_pool.pool.ind, nullptr);
  EXPECT_EQ(rows[0].len, 3);  // only counted
  EXPECT_EQ(rows[0].ind, nullptr);
}

TEST(RowCopy, EmptyInputs) {
  GLP glp;
  Pool pool(4);
  std::vector<spcol> rows(3);
  rows[1].len = 7;
  ASSERT_EQ(pm::mattpos(&glp, 0, 3, nullptr, nullptr, rows.data(), &pool.pool), 0);
  for (const spcol& r : rows) EXPECT_EQ(r.len, 0);
  EXPECT_EQ(rows[0].xref, pool.pool.xref);
  VectorSet empty({{}, {}});
  ASSERT_EQ(pm::mattpos(&glp, 2, 0, empty.vec.data(), nullptr, nullptr, &pool.pool), 0);
  EXPECT_EQ(pool.pool.used, 0);
  // An order that repeats a source, or an index without destination, is
  // refused before anything is written.
  VectorSet cols(SmallColumns());
  const int repeated[] = {0, 1, 2, 3, 3};
  std::vector<spcol> two(2);
  EXPECT_EQ(pm::mattpos(&glp, 5, 2, cols.vec.data(), repeated, two.data(), &pool.pool), 2);
  EXPECT_EQ(pm::mattpos(&glp, 5, 1, cols.vec.data(), nullptr, two.data(), &pool.pool), 2);
}

// The row-building sequence on a random matrix: columns into rows, rows back
// into the columns' own storage, columns into rows again. Afterwards both
// orientations are sorted and point at each other, and the values are the
// dense matrix's.
TEST(RowCopy, ThreePassesGiveSortedCrossLinkedCopies) {
  std::mt19937 rng(20261217);
  const int m = 40, n = 60;
  std::vector<std::vector<double>> dense(m, std::vector<double>(n + m, 0.0));
  std::vector<std::vector<std::pair<int, double>>> entries(n + m);
  std::uniform_real_distribution<double> coin(0, 1);
  for (int j = 0; j < n; ++j) {
    std::vector<int> rows_of_j;
    for (int i = 0; i < m; ++i)
      if (coin(rng) < 0.15) rows_of_j.push_back(i);
    std::shuffle(rows_of_j.begin(), rows_of_j.end(), rng);  // columns arrive unsorted
    for (int i : rows_of_j) {
      const double v = 1 + static_cast<int>(coin(rng) * 9);
      entries[j].push_back({i, v});
      dense[i][j] = v;
    }
  }
  for (int i = 0; i < m; ++i) {
    entries[n + i].push_back({i, i % 2 ? -1.0 : 1.0});
    dense[i][n + i] = i % 2 ? -1.0 : 1.0;
  }
  VectorSet cols(entries);
  int total = 0;
  for (const spcol& c : cols.vec) total += c.len;
  GLP glp;
  glp.m = m;
  glp.n = n;
  std::vector<spcol> rows(m);
  Pool row_pool(total + 1);
  ASSERT_EQ(pm::mattpos(&glp, n + m, m, cols.vec.data(), nullptr, rows.data(), &row_pool.pool), 0);
  // Rows back into the columns' own storage.
  std::vector<int> col_ind(total), col_xref(total);
  std::vector<double> col_val(total);
  spxpool own{col_ind.data(), col_xref.data(), col_val.data(), 0, total};
  ASSERT_EQ(pm::mattpos(&glp, m, n + m, rows.data(), nullptr, cols.vec.data(), &own), 0);
  row_pool.pool.used = 0;
  ASSERT_EQ(pm::mattpos(&glp, n + m, m, cols.vec.data(), nullptr, rows.data(), &row_pool.pool), 0);
  for (int j = 0; j < n + m; ++j) {
    const spcol& c = cols.vec[j];
    for (int k = 0; k < c.len; ++k) {
      if (k > 0) EXPECT_LT(c.ind[k - 1], c.ind[k]);
      EXPECT_EQ(c.val[k], dense[c.ind[k]][j]);
      const spcol& r = rows[c.ind[k]];
      EXPECT_EQ(r.ind[c.xref[k]], j);
      EXPECT_EQ(r.xref[c.xref[k]], k);
    }
  }
  int seen = 0;
  for (int i = 0; i < m; ++i) {
    for (int p = 0; p < rows[i].len; ++p, ++seen) {
      if (p > 0) EXPECT_LT(rows[i].ind[p - 1], rows[i].ind[p]);
      EXPECT_EQ(rows[i].val[p], dense[i][rows[i].ind[p]]);
    }
  }
  EXPECT_EQ(seen, total);
  ExpectCrossPositions(rows, cols.vec);
  ExpectCrossPositions(cols.vec, rows);
}

void Collect(pPMmodel, const char* line, void* data) {
  *static_cast<std::string*>(data) += line;
}

// With the diagnostic bit, empty vectors are warned about and the rows whose
// only entry is a logical column above n are listed (never row 0).
TEST(RowCopy, EmptyVectorDiagnostics) {
  int error = 0;
  pPMenv env = PMcreateEnvProdCodeMask(&error, nullptr, nullptr, nullptr, PM_ENVFLAG_NO_ZEFTA);
  ASSERT_NE(env, nullptr);
  pPMmodel model = PMcreateModel(env, &error);
  std::string log;
  ASSERT_EQ(PMsetModelLogfunc(model, Collect, &log), 0);
  GLP glp;
  glp.model = model;
  glp.prtfg = 0x20000;
  glp.m = 3;
  glp.n = 2;
  double rhs[] = {4, 5, 6};
  glp.rhs = rhs;
  // Column 0 in row 1, column 1 empty; rows 0 and 2 hold only their logicals.
  VectorSet cols({{{1, 2.0}}, {}, {{0, 1.0}}, {{1, 1.0}}, {{2, 1.0}}});
  std::vector<spcol> rows(3);
  Pool pool(4);
  ASSERT_EQ(pm::mattpos(&glp, 5, 3, cols.vec.data(), nullptr, rows.data(), &pool.pool), 0);
  EXPECT_EQ(log, "\nDumping empty cols\nempty col: 2\nDone dumping empty cols.");
  log.clear();
  std::vector<spcol> back(5);
  Pool col_pool(4);
  ASSERT_EQ(pm::mattpos(&glp, 3, 5, rows.data(), nullptr, back.data(), &col_pool.pool), 0);
  // Seen from the rows (S - D = -2) every single-entry column is listed.
  EXPECT_EQ(log,
            "\nWARNING: row 1 is empty. rhs:5\nDumping empty rows\nempty row: 0\nempty row: 2"
            "\nempty row: 3\nempty row: 4\nDone dumping empty rows.");
  // The column pool is full now: a further pass cannot overrun it.
  glp.prtfg = 0;
  log.clear();
  ASSERT_EQ(pm::mattpos(&glp, 3, 5, rows.data(), nullptr, back.data(), &col_pool.pool), 1);
  EXPECT_TRUE(log.empty());
  PMdeleteModel(&model);
  PMdeleteEnv(&env);
}

}  // namespace

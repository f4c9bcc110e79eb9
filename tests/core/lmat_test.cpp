// Sparse matrix record: construction, capacity changes, transpose against a
// dense reference, zero removal, free slots, index check and prints.
#include "core/containers/lmat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "pemlo.h"

namespace {

using pm::lmat_make;
using pm::lmat_make_novals;

struct LmatDeleter {
  void operator()(lmat* m) const { pm::lmat_destroy(&m); }
};
using LmatPtr = std::unique_ptr<lmat, LmatDeleter>;

// A sparse matrix filled from vectors of (stored index, value) pairs.
LmatPtr from_vectors(const std::vector<std::vector<std::pair<int, double>>>& vectors,
                     int extra_capacity = 0, bool with_values = true) {
  int nnz = 0;
  for (const auto& v : vectors) nnz += static_cast<int>(v.size());
  const int n = static_cast<int>(vectors.size());
  LmatPtr m(with_values ? lmat_make(n, n, nnz + extra_capacity)
                        : lmat_make_novals(n, n, nnz + extra_capacity));
  if (!m) return m;
  int p = 0;
  for (int k = 0; k < n; ++k) {
    m->adjlist[k] = p;
    for (const auto& [index, value] : vectors[k]) {
      m->subs[p] = index;
      if (with_values) m->vals[p] = value;
      ++p;
    }
  }
  m->adjlist[n] = p;
  return m;
}

std::vector<std::vector<std::pair<int, double>>> to_vectors(const lmat& m) {
  std::vector<std::vector<std::pair<int, double>>> out(m.nvec);
  for (int k = 0; k < m.nvec; ++k)
    for (int p = m.adjlist[k]; p < m.adjlist[k + 1]; ++p)
      out[k].emplace_back(m.subs[p], m.vals ? m.vals[p] : 0.0);
  return out;
}

std::vector<int> starts(const lmat& m) { return {m.adjlist, m.adjlist + m.nvec + 1}; }

TEST(LmatMake, CountsAndLayouts) {
  struct Case {
    int nvec, maxnvec, maxnnz;
    bool made, has_adjlist, has_subs;
    int vals_count;  // zero-filled doubles expected (0: absent)
  };
  const Case cases[] = {
      {5, 4, 10, false, false, false, 0},  // nvec above maxnvec
      {-1, 4, 10, false, false, false, 0},
      {0, 10, 0, true, true, true, 1},
      {2, 3, 7, true, true, true, 8},
      {3, 3, -1, true, false, false, 10},  // dense: 3*3 + 1
      {3, 3, -2, true, false, false, 12},  // packed upper: 3*3 + 3
      {2, 2, -5, true, false, false, 0},   // no arrays at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nvec << "," << c.maxnvec << "," << c.maxnnz);
    LmatPtr m(lmat_make(c.nvec, c.maxnvec, c.maxnnz));
    ASSERT_EQ(m != nullptr, c.made);
    if (!m) continue;
    EXPECT_EQ(m->nvec, c.nvec);
    EXPECT_EQ(m->maxnvec, c.maxnvec);
    EXPECT_EQ(m->maxnnz, c.maxnnz);
    ASSERT_EQ(m->adjlist != nullptr, c.has_adjlist);
    ASSERT_EQ(m->subs != nullptr, c.has_subs);
    ASSERT_EQ(m->vals != nullptr, c.vals_count > 0);
    if (c.has_adjlist) {
      for (int k = 0; k <= c.maxnvec; ++k) EXPECT_EQ(m->adjlist[k], 0);
    }
    if (c.has_subs) {
      for (int p = 0; p <= c.maxnnz; ++p) EXPECT_EQ(m->subs[p], 0);
    }
    for (int p = 0; p < c.vals_count; ++p) EXPECT_EQ(m->vals[p], 0.0);
  }

  LmatPtr pattern(lmat_make_novals(2, 4, 6));
  ASSERT_TRUE(pattern);
  EXPECT_TRUE(pattern->adjlist && pattern->subs);
  EXPECT_EQ(pattern->vals, nullptr);
  EXPECT_EQ(lmat_make_novals(5, 4, 6), nullptr);

  lmat* raw = lmat_make(1, 1, 1);
  pm::lmat_destroy(&raw);
  EXPECT_EQ(raw, nullptr);
  pm::lmat_destroy(&raw);  // absent record: nothing happens
  pm::lmat_destroy(nullptr);
}

TEST(LmatResize, CapacitiesChangeOnlyOnSuccess) {
  LmatPtr m = from_vectors({{{0, 1.0}, {2, 2.0}}, {{1, 3.0}}});
  ASSERT_TRUE(m);

  EXPECT_EQ(pm::lmat_resize_maxnvec(m.get(), 1), 0);  // below nvec
  EXPECT_EQ(m->maxnvec, 2);
  ASSERT_EQ(pm::lmat_resize_maxnvec(m.get(), 6), 1);
  EXPECT_EQ(m->maxnvec, 6);
  EXPECT_EQ(starts(*m), (std::vector<int>{0, 2, 3}));

  EXPECT_EQ(pm::lmat_resize_nnz(m.get(), 2), 0);  // below the 3 in use
  EXPECT_EQ(m->maxnnz, 3);
  ASSERT_EQ(pm::lmat_resize_nnz(m.get(), 10), 1);
  EXPECT_EQ(m->maxnnz, 10);
  EXPECT_EQ(to_vectors(*m), (std::vector<std::vector<std::pair<int, double>>>{
                                {{0, 1.0}, {2, 2.0}}, {{1, 3.0}}}));
  for (int p = 3; p < 10; ++p) EXPECT_EQ(m->subs[p], 0);
  ASSERT_EQ(pm::lmat_resize_nnz(m.get(), 3), 1);
  EXPECT_EQ(m->maxnnz, 3);

  // A pattern-only matrix gains a zero-filled value array.
  LmatPtr pattern = from_vectors({{{1, 0.0}}}, 0, false);
  ASSERT_EQ(pm::lmat_resize_nnz(pattern.get(), 4), 1);
  ASSERT_NE(pattern->vals, nullptr);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(pattern->vals[p], 0.0);
  EXPECT_EQ(pattern->subs[0], 1);

  // Dense layouts have no start or index arrays to resize.
  LmatPtr dense(lmat_make(2, 2, -1));
  EXPECT_EQ(pm::lmat_resize_nnz(dense.get(), 8), 0);
  EXPECT_EQ(pm::lmat_resize_maxnvec(dense.get(), 8), 0);
  EXPECT_EQ(pm::lmat_set_nvec(dense.get(), 1), 0);
}

TEST(LmatSetNvec, AddsEmptyVectorsOrDropsTrailingOnes) {
  LmatPtr m = from_vectors({{{0, 1.0}}, {{1, 2.0}, {0, 4.0}}});
  ASSERT_EQ(pm::lmat_resize_maxnvec(m.get(), 5), 1);
  EXPECT_EQ(pm::lmat_set_nvec(m.get(), 6), 0);
  EXPECT_EQ(pm::lmat_set_nvec(m.get(), -1), 0);
  EXPECT_EQ(m->nvec, 2);
  ASSERT_EQ(pm::lmat_set_nvec(m.get(), 5), 1);
  EXPECT_EQ(starts(*m), (std::vector<int>{0, 1, 3, 3, 3, 3}));
  int* adjlist = m->adjlist;
  ASSERT_EQ(pm::lmat_set_nvec(m.get(), 1), 1);
  EXPECT_EQ(m->nvec, 1);
  EXPECT_EQ(m->adjlist, adjlist);  // arrays kept
  EXPECT_EQ(m->maxnvec, 5);
}

TEST(LmatTranspose, SmallMatrixWithMarks) {
  // Rows (0:1, 2:2) and (1:3) of a 2 x 3 matrix; the second entry of row 0
  // carries a mark (-3 reads as column 2).
  LmatPtr a = from_vectors({{{0, 1.0}, {-3, 2.0}}, {{1, 3.0}}});
  LmatPtr t(lmat_make(3, 3, 3));
  ASSERT_TRUE(a && t);
  ASSERT_EQ(pm::lmat_transpose(a.get(), t.get()), 0);
  EXPECT_EQ(to_vectors(*t), (std::vector<std::vector<std::pair<int, double>>>{
                                {{0, 1.0}}, {{1, 3.0}}, {{0, 2.0}}}));
  EXPECT_EQ(t->nvec, 3);
  EXPECT_EQ(t->maxnvec, 3);
}

// Random matrices (fixed seed) against a dense transpose. Entries are stored
// in random order, some with index marks; targets may be pattern-only, have
// spare vectors and hold stale contents.
TEST(LmatTranspose, MatchesDenseReference) {
  std::mt19937 rng(20240611);
  for (int trial = 0; trial < 200; ++trial) {
    SCOPED_TRACE(trial);
    const int m = std::uniform_int_distribution<int>(0, 30)(rng);
    const int r = std::uniform_int_distribution<int>(0, 30)(rng);
    const double density = std::uniform_real_distribution<double>(0.0, 0.6)(rng);
    std::vector<std::vector<double>> dense(m, std::vector<double>(r, 0.0));
    std::vector<std::vector<std::pair<int, double>>> rows(m);
    std::bernoulli_distribution present(density), marked(0.3);
    for (int j = 0; j < m; ++j) {
      for (int k = 0; k < r; ++k) {
        if (!present(rng)) continue;
        const double v = std::uniform_int_distribution<int>(1, 999)(rng) * 0.25;
        dense[j][k] = v;
        rows[j].emplace_back(marked(rng) ? -k - 1 : k, v);
      }
      std::shuffle(rows[j].begin(), rows[j].end(), rng);
    }
    LmatPtr a = from_vectors(rows);
    const int nnz = a->adjlist[m];
    const bool pattern_target = trial % 5 == 0;
    const int spare = trial % 3;
    LmatPtr t(pattern_target ? lmat_make_novals(r, r + spare, nnz + spare)
                             : lmat_make(r, r + spare, nnz + spare));
    ASSERT_TRUE(a && t);
    for (int k = 0; k <= r + spare; ++k) t->adjlist[k] = 77;  // stale contents
    ASSERT_EQ(pm::lmat_transpose(a.get(), t.get()), 0);

    std::vector<std::vector<std::pair<int, double>>> expected(r);
    for (int k = 0; k < r; ++k)
      for (int j = 0; j < m; ++j)
        if (dense[j][k] != 0.0) expected[k].emplace_back(j, pattern_target ? 0.0 : dense[j][k]);
    EXPECT_EQ(to_vectors(*t), expected);
    EXPECT_EQ(t->adjlist[0], 0);
    EXPECT_EQ(t->nvec, r);
    EXPECT_EQ(t->maxnvec, r + spare);

    // Transposing back gives the source with plain indices, in ascending order.
    LmatPtr back(lmat_make(m, m, nnz));
    ASSERT_EQ(pm::lmat_transpose(t.get(), back.get()), 0);
    for (int j = 0; j < m; ++j) {
      std::vector<std::pair<int, double>> row;
      for (int k = 0; k < r; ++k)
        if (dense[j][k] != 0.0) row.emplace_back(k, pattern_target ? 0.0 : dense[j][k]);
      EXPECT_EQ(to_vectors(*back)[j], row);
    }
  }
}

TEST(LmatTranspose, FaultsReturnInternalErrorAndLeaveTargetAlone) {
  struct Case {
    const char* what;
    std::vector<std::vector<std::pair<int, double>>> source;
    int target_nvec;
    int target_maxnnz;
  };
  const Case cases[] = {
      {"capacity below nonzeros", {{{0, 1.0}, {1, 2.0}}, {{1, 3.0}}}, 2, 2},
      {"index at the bound", {{{0, 1.0}}, {{2, 3.0}}}, 2, 5},
      {"marked index beyond the bound", {{{-4, 1.0}}}, 3, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LmatPtr a = from_vectors(c.source);
    LmatPtr t(lmat_make(c.target_nvec, c.target_nvec, c.target_maxnnz));
    for (int k = 0; k <= c.target_nvec; ++k) t->adjlist[k] = 10 + k;
    for (int p = 0; p <= c.target_maxnnz; ++p) t->subs[p] = 20 + p;
    testing::internal::CaptureStdout();
    EXPECT_EQ(pm::lmat_transpose(a.get(), t.get()), PMERR_INTERNAL_ERROR);
    const std::string printed = testing::internal::GetCapturedStdout();
#ifdef NDEBUG
    EXPECT_EQ(printed, "");
#else
    EXPECT_NE(printed.find("fatal error"), std::string::npos);
#endif
    EXPECT_EQ(t->nvec, c.target_nvec);
    for (int k = 0; k <= c.target_nvec; ++k) EXPECT_EQ(t->adjlist[k], 10 + k);
    for (int p = 0; p <= c.target_maxnnz; ++p) EXPECT_EQ(t->subs[p], 20 + p);
  }

  LmatPtr a = from_vectors({{{0, 1.0}}});
  LmatPtr dense(lmat_make(1, 1, -1));
  EXPECT_EQ(pm::lmat_transpose(a.get(), dense.get()), PMERR_INTERNAL_ERROR);
  EXPECT_EQ(pm::lmat_transpose(dense.get(), a.get()), PMERR_INTERNAL_ERROR);
  EXPECT_EQ(pm::lmat_transpose(a.get(), a.get()), PMERR_INTERNAL_ERROR);
  EXPECT_EQ(pm::lmat_transpose(nullptr, a.get()), PMERR_INTERNAL_ERROR);
  EXPECT_EQ(pm::lmat_transpose(a.get(), nullptr), PMERR_INTERNAL_ERROR);
}

TEST(LmatCompress, DropsPositiveAndNegativeZeros) {
  LmatPtr m = from_vectors({{{0, 1.0}, {1, 0.0}, {2, -0.0}, {3, 2.0}}, {{4, 0.0}}});
  ASSERT_EQ(pm::lmat_compress_a(m.get()), 1);
  EXPECT_EQ(starts(*m), (std::vector<int>{0, 2, 2}));
  EXPECT_EQ(m->maxnnz, 2);
  EXPECT_EQ(to_vectors(*m), (std::vector<std::vector<std::pair<int, double>>>{
                                {{0, 1.0}, {3, 2.0}}, {}}));

  LmatPtr pattern = from_vectors({{{0, 0.0}}}, 0, false);
  EXPECT_EQ(pm::lmat_compress_a(pattern.get()), 0);
}

TEST(LmatEmptySpaces, SlotsFollowEachVector) {
  LmatPtr m = from_vectors({{{7, 1.0}}, {{8, 2.0}}, {{9, 3.0}}});
  const int counts[] = {2, -1, 1};
  ASSERT_EQ(pm::lmat_insert_emptyspaces_a(m.get(), counts), 1);
  EXPECT_EQ(starts(*m), (std::vector<int>{0, 3, 4, 6}));
  ASSERT_GE(m->maxnnz, 6);
  const int subs[] = {7, 0, 0, 8, 9, 0};
  const double vals[] = {1.0, 0.0, 0.0, 2.0, 3.0, 0.0};
  for (int p = 0; p < 6; ++p) {
    EXPECT_EQ(m->subs[p], subs[p]) << p;
    EXPECT_EQ(m->vals[p], vals[p]) << p;
  }

  // Enough room already: no reallocation; all-zero counts change nothing.
  LmatPtr roomy = from_vectors({{{1, 1.0}, {2, 2.0}}, {{3, 3.0}}}, 10);
  int* subs_before = roomy->subs;
  const int grow[] = {0, 3};
  ASSERT_EQ(pm::lmat_insert_emptyspaces_a(roomy.get(), grow), 1);
  EXPECT_EQ(roomy->subs, subs_before);
  EXPECT_EQ(roomy->maxnnz, 13);
  EXPECT_EQ(to_vectors(*roomy), (std::vector<std::vector<std::pair<int, double>>>{
                                    {{1, 1.0}, {2, 2.0}}, {{3, 3.0}, {0, 0.0}, {0, 0.0}, {0, 0.0}}}));
  const int none[] = {0, -4};
  ASSERT_EQ(pm::lmat_insert_emptyspaces_a(roomy.get(), none), 1);
  EXPECT_EQ(starts(*roomy), (std::vector<int>{0, 2, 6}));
}

TEST(LmatCheck, ReadsMarksAndReportsTheFirstBadIndex) {
  LmatPtr m = from_vectors({{{0, 1.0}, {-3, 2.0}}, {{1, 3.0}}});
  EXPECT_EQ(pm::lmat_check_a(m.get(), 3, "ok"), 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(pm::lmat_check_a(m.get(), 2, "rows"), PMERR_INTERNAL_ERROR);
  const std::string printed = testing::internal::GetCapturedStdout();
#ifdef NDEBUG
  EXPECT_EQ(printed, "");
#else
  EXPECT_EQ(printed, "\n fatal error in index in a in check_a i=-3 \n check a =rows");
#endif
  EXPECT_EQ(pm::lmat_check_a(nullptr, 2, "none"), PMERR_INTERNAL_ERROR);
}

TEST(LmatDump, DensePrintOfEachLayout) {
  const std::string expected =
      "M\n"
      "      1.0000000       2.0000000 \n"
      "      2.0000000       3.5000000 \n";
  // Symmetric sparse: entry (k, i) is mirrored to (i, k).
  LmatPtr sparse = from_vectors({{{0, 1.0}}, {{0, 2.0}, {1, 3.5}}});
  LmatPtr full(lmat_make(2, 2, pm::kLmatDenseFull));
  const double full_vals[] = {1.0, 2.0, 2.0, 3.5};
  std::copy(full_vals, full_vals + 4, full->vals);
  LmatPtr upper(lmat_make(2, 2, pm::kLmatDenseUpper));
  const double upper_vals[] = {1.0, 2.0, 3.5};  // (0,0), (0,1), (1,1)
  std::copy(upper_vals, upper_vals + 3, upper->vals);
  for (const lmat* m : {sparse.get(), full.get(), upper.get()}) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(pm::lmat_dump(m, "M"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), expected) << m->maxnnz;
  }

  LmatPtr out_of_order = from_vectors({{{5, 1.0}}});
  testing::internal::CaptureStdout();
  EXPECT_EQ(pm::lmat_dump(out_of_order.get(), "M"), PMERR_INTERNAL_ERROR);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(LmatDump, RawPrintOfFieldsAndArrays) {
  LmatPtr m(lmat_make(2, 3, 3));
  m->adjlist[1] = 1;
  m->adjlist[2] = 2;
  m->subs[1] = 1;
  m->vals[0] = 1.5;
  m->vals[1] = 2.0;
  testing::internal::CaptureStdout();
  pm::lmat_dump_raw(m.get(), "L");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\nwhere: L\nnvec: 2\nmaxnvec: 3\nmaxnnz: 3\n"
            "adjlist:\n     0      1      2 \n"
            "[subs,vals]:\n"
            "     0            1.5     1              2     0              0\n");

  // Line breaks follow the pair with index 10 (and the start with index 20).
  LmatPtr wide(lmat_make(21, 21, 11));
  testing::internal::CaptureStdout();
  pm::lmat_dump_raw(wide.get(), "W");
  const std::string printed = testing::internal::GetCapturedStdout();
  std::string starts_line;
  for (int i = 0; i < 21; ++i) starts_line += "     0 ";
  std::string pairs;
  for (int i = 0; i < 11; ++i) pairs += "     0              0";
  EXPECT_EQ(printed, "\nwhere: W\nnvec: 21\nmaxnvec: 21\nmaxnnz: 11\nadjlist:\n" + starts_line +
                         "\n     0 \n[subs,vals]:\n" + pairs + "\n\n");
}

}  // namespace

// BASICLU kernel: stores, line files, factorization (resumed and one-shot),
// singular matrices, dense and sparse solves against a dense reference LU,
// and each kind of update against a refactorization.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "lu/basiclu/basiclu.h"
#include "lu/basiclu/lu_internal.h"
#include "basiclu_test_support.h"

using namespace pm;
using namespace basiclu_test;

namespace {

// ---------------------------------------------------------------------------

TEST(BasicluStore, FreshStoreHasDefaults) {
  Kernel k(5);
  EXPECT_EQ(k.stat(BASICLU_STATUS), 0);
  EXPECT_EQ(k.stat(BASICLU_NUPDATE), -1);
  EXPECT_EQ(k.stat(BASICLU_RESUME_STEP), 0);
  EXPECT_EQ(k.stat(BASICLU_DROP_TOLERANCE), 1e-20);
  EXPECT_EQ(k.stat(BASICLU_ABS_PIVOT_TOLERANCE), 1e-14);
  EXPECT_EQ(k.stat(BASICLU_REL_PIVOT_TOLERANCE), 0.1);
  EXPECT_EQ(k.stat(BASICLU_SEARCH_LIMIT), 3);
  EXPECT_EQ(k.stat(BASICLU_LINE_PAD), 4);
  EXPECT_EQ(k.stat(BASICLU_SPARSE_THRESHOLD), 0.05);
  EXPECT_EQ(k.stat(BASICLU_FTRAN_COL), -1);
  EXPECT_EQ(k.stat(BASICLU_UPDATE_COST_DEN), 1);
  EXPECT_EQ(std::string(basiclu_get_version_string()), "2.2.4");
  EXPECT_EQ(std::string(basiclu_get_githash()), "30f2c71");

  k.xstore[BASICLU_REL_PIVOT_TOLERANCE] = 3.0;
  k.xstore[BASICLU_ROW_SEARCH] = 7;
  lu_record rec;
  ASSERT_EQ(lu_load(&rec, k.istore.data(), k.xstore.data(), nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr),
            BASICLU_OK);
  EXPECT_EQ(rec.rel_pivot_tol, 1.0);
  EXPECT_EQ(rec.search_rows, 1);

  // marker near overflow: cleared at the next load
  rec.marker = 2147483644;
  rec.marked[2] = 5;
  lu_save(&rec, k.istore.data(), k.xstore.data(), 0);
  ASSERT_EQ(lu_load(&rec, k.istore.data(), k.xstore.data(), nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr),
            BASICLU_OK);
  EXPECT_EQ(rec.marker, 0);
  EXPECT_EQ(rec.marked[2], 0);

  k.istore[0] = 1;
  EXPECT_EQ(k.factorize(from_dense(1, {{1.0}}), 0), BASICLU_BAD_STORE);
}

TEST(BasicluStore, GarbagePermKeepsLatestOccurrence) {
  Kernel k(4);
  lu_record rec;
  ASSERT_EQ(lu_load(&rec, k.istore.data(), k.xstore.data(), nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr),
            BASICLU_OK);
  const lu_int cols[] = {0, 1, 2, 3, 1, 0};
  const lu_int rows[] = {10, 11, 12, 13, 14, 15};
  for (int t = 0; t < 6; t++) rec.pivotcol[t] = cols[t], rec.pivotrow[t] = rows[t];
  rec.pivotlen = 6;
  lu_garbage_perm(&rec);
  ASSERT_EQ(rec.pivotlen, 4);
  const lu_int want_cols[] = {2, 3, 1, 0};
  const lu_int want_rows[] = {12, 13, 14, 15};
  for (int t = 0; t < 4; t++) {
    EXPECT_EQ(rec.pivotcol[t], want_cols[t]);
    EXPECT_EQ(rec.pivotrow[t], want_rows[t]);
  }
}

TEST(BasicluLineFile, EmptyReappendCompressDiff) {
  const lu_int n = 3;
  std::vector<lu_int> begin(n + 1), end(n + 1), next(n + 1), prev(n + 1), index(40);
  std::vector<double> value(40);
  lu_file_empty(n, begin.data(), end.data(), next.data(), prev.data(), 40);
  EXPECT_EQ(begin[n], 0);
  EXPECT_EQ(end[n], 40);
  EXPECT_EQ(lu_file_compress(n, begin.data(), end.data(), next.data(), index.data(),
                             value.data(), 0.5, 1),
            0);
  EXPECT_EQ(begin[n], 0);

  // lines 0,1,2 with 2,3,1 entries and a gap of 5 after each
  lu_int pos = 0;
  for (lu_int i = 0; i < n; i++) {
    begin[i] = pos;
    for (lu_int k = 0; k <= (i == 1 ? 2 : i == 0 ? 1 : 0); k++) {
      index[pos] = 100 * i + k;
      value[pos++] = i + 0.5 * k;
    }
    end[i] = pos;
    pos += 5;
  }
  begin[n] = pos;
  // reappend line 0 with 2 free slots after it: goes last
  lu_file_reappend(0, n, begin.data(), end.data(), next.data(), prev.data(), index.data(),
                   value.data(), 2);
  EXPECT_EQ(begin[0], pos);
  EXPECT_EQ(begin[n], pos + 2 + 2);
  EXPECT_EQ(next[n], 1);
  EXPECT_EQ(prev[n], 0);
  EXPECT_EQ(next[2], 0);
  // compress: lines in order 1, 2, 0, each followed by len*0.5+1 slots
  const lu_int nz = lu_file_compress(n, begin.data(), end.data(), next.data(), index.data(),
                                     value.data(), 0.5, 1);
  EXPECT_EQ(nz, 6);
  EXPECT_EQ(begin[1], 0);
  EXPECT_EQ(begin[2], 3 + 2);  // 3 entries, then int(1.5+1) = 2 slots
  EXPECT_EQ(begin[0], 6 + 1);  // 1 entry, then int(0.5+1) = 1 slot
  EXPECT_EQ(begin[n], 9 + 2);
  EXPECT_EQ(index[begin[0]], 0);
  EXPECT_EQ(index[begin[0] + 1], 1);
  EXPECT_EQ(value[begin[2]], 2.0);
  // reappending the last line moves it behind itself
  lu_file_reappend(0, n, begin.data(), end.data(), next.data(), prev.data(), index.data(),
                   value.data(), 0);
  EXPECT_EQ(begin[0], 11);
  EXPECT_EQ(index[12], 1);

  // diff: column lines {0,1}, {1} against row lines {0}, {0,1}
  std::vector<lu_int> idx = {0, 1, 1, 0, 0, 1};
  const lu_int b1[] = {0, 2}, e1[] = {2, 3}, b2[] = {3, 4}, e2[] = {4, 6};
  EXPECT_EQ(lu_file_diff(2, b1, e1, b2, e2, idx.data(), nullptr), 0);
  idx[5] = 0;  // the second row line loses column 1
  EXPECT_EQ(lu_file_diff(2, b1, e1, b2, e2, idx.data(), nullptr), 1);
}

// ---------------------------------------------------------------------------

struct RandomCase {
  lu_int m;
  double density;
  unsigned seed;
};

class BasicluRandom : public ::testing::TestWithParam<RandomCase> {};

TEST_P(BasicluRandom, SolvesMatchDenseReference) {
  const RandomCase c = GetParam();
  const SparseMatrix B = random_matrix(c.m, c.density, c.seed);
  Object o(c.m);
  ASSERT_EQ(basiclu_obj_factorize(&o.obj, B.begin.data(), B.end.data(), B.index.data(),
                                  B.value.data()),
            BASICLU_OK);
  EXPECT_EQ(o.stat(BASICLU_RANK), c.m);
  EXPECT_LT(o.stat(BASICLU_RESIDUAL), 1e-13);
  EXPECT_EQ(o.stat(BASICLU_MATRIX_NNZ), static_cast<double>(B.index.size()));
  EXPECT_GE(o.stat(BASICLU_CONDEST_L), 1.0);
  const DenseLU ref(B);
  ASSERT_FALSE(ref.singular);
  std::mt19937 rng(c.seed + 1);
  for (int rep = 0; rep < 3; rep++) {
    // dense, moderately sparse and very sparse right-hand sides
    const lu_int nnz = rep == 0 ? c.m : rep == 1 ? std::max(1, c.m / 10) : 1;
    const std::vector<double> b = rep == 0 ? random_vector(c.m, rng) : sparse_rhs(c.m, nnz, rng);
    for (char trans : {'N', 'T'}) {
      const std::vector<double> want = trans == 'N' ? ref.solve(b) : ref.solve_trans(b);
      const auto xd = o.solve_dense(b, trans);
      const auto xs = o.solve_sparse(b, trans);
      SCOPED_TRACE(std::string("trans ") + trans + " rep " + std::to_string(rep));
      EXPECT_LT(residual(B, xd, b, trans == 'T'), 1e-12);
      EXPECT_LT(residual(B, xs, b, trans == 'T'), 1e-12);
      EXPECT_LT(max_rel_diff(xd, want), 1e-9);
      EXPECT_LT(max_rel_diff(xs, want), 1e-9);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BasicluRandom,
    ::testing::Values(RandomCase{1, 1.0, 1}, RandomCase{2, 0.5, 2}, RandomCase{7, 0.3, 3},
                      RandomCase{30, 0.05, 4}, RandomCase{30, 0.3, 5}, RandomCase{30, 1.0, 6},
                      RandomCase{120, 0.01, 7}, RandomCase{120, 0.05, 8},
                      RandomCase{150, 0.5, 9}, RandomCase{400, 0.005, 10},
                      RandomCase{400, 0.02, 11}, RandomCase{300, 0.25, 12}));

// Search and ordering parameters change the pivots, never the solutions.
TEST(BasicluFactorize, SearchParametersKeepSolutionsExact) {
  struct Setting {
    double search_rows, search_limit, nz_bias, rel_tol;
  };
  const Setting settings[] = {{0, 3, 1, 0.1}, {1, 1, 1, 0.1}, {1, 20, -1, 0.1},
                              {0, 1, -1, 1.0}, {1, 3, 1, 5.0}};
  for (const RandomCase& c : {RandomCase{60, 0.1, 81}, RandomCase{200, 0.03, 82}}) {
    const SparseMatrix B = random_matrix(c.m, c.density, c.seed);
    const DenseLU ref(B);
    std::mt19937 rng(c.seed);
    const auto b = random_vector(c.m, rng);
    for (const Setting& st : settings) {
      Object o(c.m);
      o.obj.xstore[BASICLU_ROW_SEARCH] = st.search_rows;
      o.obj.xstore[BASICLU_SEARCH_LIMIT] = st.search_limit;
      o.obj.xstore[BASICLU_NZ_BIAS] = st.nz_bias;
      o.obj.xstore[BASICLU_REL_PIVOT_TOLERANCE] = st.rel_tol;
      ASSERT_EQ(basiclu_obj_factorize(&o.obj, B.begin.data(), B.end.data(), B.index.data(),
                                      B.value.data()),
                BASICLU_OK);
      EXPECT_LT(o.stat(BASICLU_RESIDUAL), 1e-12);
      EXPECT_LT(max_rel_diff(o.solve_sparse(b, 'N'), ref.solve(b)), 1e-9);
      EXPECT_LT(max_rel_diff(o.solve_dense(b, 'T'), ref.solve_trans(b)), 1e-9);
    }
  }
}

// A factorization resumed after memory requests equals a one-shot run.
TEST(BasicluFactorize, ResumedEqualsOneShot) {
  for (const RandomCase& c : {RandomCase{60, 0.08, 21}, RandomCase{200, 0.03, 22},
                              RandomCase{150, 0.6, 23}}) {
    const SparseMatrix B = random_matrix(c.m, c.density, c.seed);
    const lu_int Bnz = static_cast<lu_int>(B.index.size());

    Kernel ample(c.m);
    ample.set_capacity(50 * Bnz + 10 * c.m, 50 * Bnz + 10 * c.m, 50 * Bnz + 10 * c.m);
    ASSERT_EQ(ample.factorize(B, 0), BASICLU_OK);
    Kernel::Factors want;
    ASSERT_EQ(ample.get_factors(want), BASICLU_OK);

    Kernel tight(c.m);
    tight.set_capacity(0, 0, 0);
    lu_int status = tight.factorize(B, 0);
    ASSERT_EQ(status, BASICLU_MORE_MEMORY);
    EXPECT_EQ(tight.stat(BASICLU_EXTRA_L), Bnz);
    EXPECT_EQ(tight.stat(BASICLU_EXTRA_U), Bnz);
    EXPECT_EQ(tight.stat(BASICLU_EXTRA_W), Bnz);
    int requests = 0;
    bool partial = true;
    while (status == BASICLU_MORE_MEMORY) {
      ++requests;
      ASSERT_LT(requests, 100000);
      lu_int L = tight.capacity(BASICLU_L_CAPACITY), U = tight.capacity(BASICLU_U_CAPACITY),
             W = tight.capacity(BASICLU_W_CAPACITY);
      const lu_int eL = static_cast<lu_int>(tight.stat(BASICLU_EXTRA_L));
      const lu_int eU = static_cast<lu_int>(tight.stat(BASICLU_EXTRA_U));
      const lu_int eW = static_cast<lu_int>(tight.stat(BASICLU_EXTRA_W));
      if (partial && (eL > 0) + (eU > 0) + (eW > 0) >= 2) {
        // enlarge only the first array asked for: another request follows
        partial = false;
        if (eL > 0)
          L += eL;
        else
          U += eU;
        tight.set_capacity(L, U, W);
        const lu_int again = tight.factorize(B, 1);
        EXPECT_EQ(again, BASICLU_MORE_MEMORY);
        status = again;
        continue;
      }
      // grow exactly by what is missing (keeping contents)
      tight.set_capacity(L + eL, U + eU, W + eW);
      status = tight.factorize(B, 1);
    }
    ASSERT_EQ(status, BASICLU_OK);
    EXPECT_GT(requests, 1);
    Kernel::Factors got;
    ASSERT_EQ(tight.get_factors(got), BASICLU_OK);
    EXPECT_TRUE(got == want) << "m=" << c.m;

    // resuming with nothing pending is refused and changes nothing
    EXPECT_EQ(tight.factorize(B, 1), BASICLU_BAD_CALL);
    Kernel::Factors same;
    ASSERT_EQ(tight.get_factors(same), BASICLU_OK);
    EXPECT_TRUE(same == want);
  }
}

// The exported factors multiply back to the permuted matrix.
TEST(BasicluFactorize, ExportedFactorsReproduceMatrix) {
  const lu_int m = 40;
  const SparseMatrix B = random_matrix(m, 0.15, 31);
  Kernel k(m);
  k.set_capacity(20000, 20000, 20000);
  ASSERT_EQ(k.factorize(B, 0), BASICLU_OK);
  Kernel::Factors f;
  ASSERT_EQ(k.get_factors(f), BASICLU_OK);
  EXPECT_EQ(f.Lp[m], k.stat(BASICLU_LNZ) + m);
  EXPECT_EQ(f.Up[m], k.stat(BASICLU_UNZ) + m);
  std::vector<double> L(m * m, 0.0), U(m * m, 0.0);
  for (lu_int j = 0; j < m; j++) {
    EXPECT_EQ(f.Li[f.Lp[j]], j);  // unit diagonal first
    EXPECT_EQ(f.Lx[f.Lp[j]], 1.0);
    EXPECT_EQ(f.Ui[f.Up[j + 1] - 1], j);  // diagonal last
    for (lu_int p = f.Lp[j]; p < f.Lp[j + 1]; p++) {
      EXPECT_GE(f.Li[p], j);
      L[f.Li[p] * m + j] = f.Lx[p];
    }
    for (lu_int p = f.Up[j]; p < f.Up[j + 1]; p++) {
      EXPECT_LE(f.Ui[p], j);
      U[f.Ui[p] * m + j] = f.Ux[p];
    }
  }
  const std::vector<double> A = B.dense();
  double err = 0;
  for (lu_int i = 0; i < m; i++)
    for (lu_int j = 0; j < m; j++) {
      double s = 0;
      for (lu_int k2 = 0; k2 < m; k2++) s += L[i * m + k2] * U[k2 * m + j];
      err = std::max(err, std::fabs(s - A[f.colperm[j] * m + f.rowperm[i]]));
    }
  double scale = 1.0;
  for (double u : f.Ux) scale = std::max(scale, std::fabs(u));
  EXPECT_LT(err, 1e-14 * scale);
}

TEST(BasicluFactorize, IdentityAndTriangular) {
  const lu_int m = 6;
  std::vector<std::vector<double>> I(m, std::vector<double>(m, 0.0));
  for (lu_int i = 0; i < m; i++) I[i][i] = 1.0;
  Object o(m);
  const SparseMatrix B = from_dense(m, I);
  ASSERT_EQ(basiclu_obj_factorize(&o.obj, B.begin.data(), B.end.data(), B.index.data(),
                                  B.value.data()),
            BASICLU_OK);
  EXPECT_EQ(o.stat(BASICLU_RANK), m);
  EXPECT_EQ(o.stat(BASICLU_LNZ), 0);
  EXPECT_EQ(o.stat(BASICLU_UNZ), 0);
  EXPECT_EQ(o.stat(BASICLU_RESIDUAL), 0);
  EXPECT_EQ(o.stat(BASICLU_CONDEST_L), 1);
  EXPECT_EQ(o.stat(BASICLU_CONDEST_U), 1);
  EXPECT_EQ(o.stat(BASICLU_PIVOT_MIN), 1);

  // permuted lower triangular: all pivots from the singleton phase, in
  // either search order
  std::vector<std::vector<double>> T = {{0, 0, 2, 0}, {1, 0, 1, 3}, {0, 0, 1, 1}, {4, 5, 0, 0}};
  const SparseMatrix Bt = from_dense(4, T);
  for (double bias : {1.0, -1.0}) {
    Object t(4);
    t.obj.xstore[BASICLU_NZ_BIAS] = bias;
    ASSERT_EQ(basiclu_obj_factorize(&t.obj, Bt.begin.data(), Bt.end.data(), Bt.index.data(),
                                    Bt.value.data()),
              BASICLU_OK);
    EXPECT_EQ(t.stat(BASICLU_BUMP_DIM), 0);
    EXPECT_EQ(t.stat(BASICLU_RANK), 4);
    const std::vector<double> b = {1, 2, 3, 4};
    EXPECT_LT(residual(Bt, t.solve_dense(b, 'N'), b, false), 1e-15);
    EXPECT_LT(residual(Bt, t.solve_dense(b, 'T'), b, true), 1e-15);
  }
}

TEST(BasicluFactorize, DiagonalSingletonsByBias) {
  const SparseMatrix D = from_dense(3, {{2, 0, 0}, {0, 3, 0}, {0, 0, 4}});
  for (double bias : {1.0, -1.0}) {
    Kernel k(3);
    k.xstore[BASICLU_NZ_BIAS] = bias;
    k.set_capacity(100, 100, 100);
    ASSERT_EQ(k.factorize(D, 0), BASICLU_OK);
    EXPECT_EQ(k.stat(BASICLU_LNZ), 0);
    EXPECT_EQ(k.stat(BASICLU_UNZ), 0);
    EXPECT_EQ(k.stat(BASICLU_PIVOT_MAX), 4);
    EXPECT_EQ(k.stat(BASICLU_PIVOT_MIN), 2);
  }
}

// A singular matrix gives status 2 with unit columns in place.
TEST(BasicluFactorize, SingularMatrixGetsUnitColumns) {
  struct Case {
    const char* name;
    std::vector<std::vector<double>> rows;
    lu_int rank;
    double drop_tol;
  };
  const Case cases[] = {
      {"zero column", {{1, 0, 2}, {3, 0, 4}, {0, 0, 5}}, 2, 1e-20},
      {"dependent columns", {{1, 2, 3}, {2, 4, 1}, {3, 6, 2}}, 2, 1e-20},
      {"tiny singleton", {{1e-16, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 2, 1e-20},
      {"two zero columns", {{1, 0, 0, 1}, {0, 0, 0, 1}, {2, 0, 0, 1}, {0, 0, 0, 3}}, 2, 1e-20},
      // the doubleton step cancels column 1 down to an entry below the
      // absolute pivot tolerance: the column is taken out at once
      {"cancellation", {{1, 2, 0}, {1, 2, 1}, {0, 1e-15, 1}}, 2, 1e-20},
      // with a drop tolerance above the pivot tolerance, the entry of row 0
      // in column 1 is dropped from U and the column is only found weak by
      // the pivot search
      {"weak column", {{1, 5e-4, 0}, {1, 5e-4, 1}, {0, 1e-15, 1}}, 2, 1e-3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const lu_int m = static_cast<lu_int>(c.rows.size());
    const SparseMatrix B = from_dense(m, c.rows);
    Kernel k(m);
    k.xstore[BASICLU_DROP_TOLERANCE] = c.drop_tol;
    k.set_capacity(1000, 1000, 1000);
    ASSERT_EQ(k.factorize(B, 0), BASICLU_SINGULAR_WARNING);
    EXPECT_EQ(k.stat(BASICLU_RANK), c.rank);
    Kernel::Factors f;
    ASSERT_EQ(k.get_factors(f), BASICLU_OK);
    // B' = B with the dependent columns colperm[rank..] replaced by unit
    // columns of rows rowperm[rank..]
    std::vector<std::vector<std::pair<lu_int, double>>> cols(m);
    for (lu_int j = 0; j < m; j++)
      for (lu_int p = B.begin[j]; p < B.end[j]; p++) cols[j].push_back({B.index[p], B.value[p]});
    for (lu_int kk = c.rank; kk < m; kk++) {
      const lu_int j = f.colperm[kk];
      cols[j] = {{f.rowperm[kk], 1.0}};
      // the unit column: pivot 1 at the end of U's column, empty L column
      EXPECT_EQ(f.Ux[f.Up[kk + 1] - 1], 1.0);
      EXPECT_EQ(f.Up[kk + 1] - f.Up[kk], 1);
      EXPECT_EQ(f.Lp[kk + 1] - f.Lp[kk], 1);
    }
    const SparseMatrix Bp = from_columns(m, cols);
    const DenseLU ref(Bp);
    ASSERT_FALSE(ref.singular);
    EXPECT_LT(k.stat(BASICLU_RESIDUAL), 1e-14);
    Object o(m);
    o.obj.xstore[BASICLU_DROP_TOLERANCE] = c.drop_tol;
    ASSERT_EQ(basiclu_obj_factorize(&o.obj, B.begin.data(), B.end.data(), B.index.data(),
                                    B.value.data()),
              BASICLU_SINGULAR_WARNING);
    std::vector<lu_int> rowperm(m), colperm(m);
    ASSERT_EQ(basiclu_obj_get_factors(&o.obj, rowperm.data(), colperm.data(), nullptr, nullptr,
                                      nullptr, nullptr, nullptr, nullptr),
              BASICLU_OK);
    EXPECT_EQ(rowperm, f.rowperm);
    EXPECT_EQ(colperm, f.colperm);
    const std::vector<double> b = {1, -2, 3, 0.5};
    const std::vector<double> bm(b.begin(), b.begin() + m);
    for (char trans : {'N', 'T'}) {
      const auto want = trans == 'N' ? ref.solve(bm) : ref.solve_trans(bm);
      EXPECT_LT(max_rel_diff(o.solve_dense(bm, trans), want), 1e-12);
      EXPECT_LT(max_rel_diff(o.solve_sparse(bm, trans), want), 1e-12);
    }
  }
}

TEST(BasicluFactorize, BadInputAndCalls) {
  Kernel k(3);
  k.set_capacity(100, 100, 100);
  SparseMatrix B = from_dense(3, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  SparseMatrix dup = B;
  dup.index = {0, 1, 1, 2};  // column 1 holds row 1 twice
  dup.value = {1, 1, 1, 1};
  dup.begin = {0, 1, 3};
  dup.end = {1, 3, 4};
  EXPECT_EQ(k.factorize(dup, 0), BASICLU_BAD_ARGUMENT);
  EXPECT_EQ(k.stat(BASICLU_RESUME_STEP), 1);
  SparseMatrix out = B;
  out.index[2] = 3;
  EXPECT_EQ(k.factorize(out, 0), BASICLU_BAD_ARGUMENT);
  SparseMatrix neg = B;
  neg.end[1] = neg.begin[1] - 1;
  EXPECT_EQ(k.factorize(neg, 0), BASICLU_BAD_ARGUMENT);
  // no factorization: solves refused
  std::vector<double> rhs(3, 1.0), lhs(3);
  EXPECT_EQ(basiclu_solve_dense(k.istore.data(), k.xstore.data(), k.Li.data(), k.Lx.data(),
                                k.Ui.data(), k.Ux.data(), k.Wi.data(), k.Wx.data(), rhs.data(),
                                lhs.data(), 'N'),
            BASICLU_BAD_CALL);
  EXPECT_EQ(basiclu_factorize(k.istore.data(), k.xstore.data(), nullptr, k.Lx.data(),
                              k.Ui.data(), k.Ux.data(), k.Wi.data(), k.Wx.data(), B.begin.data(),
                              B.end.data(), B.index.data(), B.value.data(), 0),
            BASICLU_MISSING_ARGUMENT);
  ASSERT_EQ(k.factorize(B, 0), BASICLU_OK);
  lu_int irhs[1] = {3};
  double xrhs[1] = {1.0};
  lu_int nlhs = 0;
  std::vector<lu_int> ilhs(3);
  std::fill(lhs.begin(), lhs.end(), 0.0);
  EXPECT_EQ(basiclu_solve_sparse(k.istore.data(), k.xstore.data(), k.Li.data(), k.Lx.data(),
                                 k.Ui.data(), k.Ux.data(), k.Wi.data(), k.Wx.data(), 1, irhs,
                                 xrhs, &nlhs, ilhs.data(), lhs.data(), 'N'),
            BASICLU_BAD_ARGUMENT);
  EXPECT_EQ(basiclu_solve_sparse(k.istore.data(), k.xstore.data(), k.Li.data(), k.Lx.data(),
                                 k.Ui.data(), k.Ux.data(), k.Wi.data(), k.Wx.data(), 0, irhs,
                                 xrhs, &nlhs, ilhs.data(), lhs.data(), 'N'),
            BASICLU_OK);
  EXPECT_EQ(nlhs, 0);
  // update without preparations
  EXPECT_EQ(basiclu_update(k.istore.data(), k.xstore.data(), k.Li.data(), k.Lx.data(),
                           k.Ui.data(), k.Ux.data(), k.Wi.data(), k.Wx.data(), 1.0),
            BASICLU_BAD_CALL);
}

// ---------------------------------------------------------------------------
// Updates.

TEST(BasicluUpdate, EachKindAgreesWithRefactorization) {
  std::mt19937 rng(41);
  struct Case {
    const char* name;
    std::vector<std::vector<double>> rows;
    lu_int pos;
    std::vector<std::pair<lu_int, double>> col;
    lu_int nforrest, npermute;
    lu_int unz_after;  // -1: not checked
  };
  const Case cases[] = {
      // spike with diagonal, empty row eta
      {"symmetric permutation, empty eta", {{1, 0}, {0, 1}}, 1, {{1, 3.0}, {0, 2.0}}, 0, 1, -1},
      // spike with diagonal that misses the row eta
      {"symmetric permutation", {{1, 1}, {0, 1}}, 0, {{0, 2.0}}, 0, 1, -1},
      // spike meets the row eta
      {"forrest-tomlin", {{1, 1}, {0, 1}}, 0, {{0, 2.0}, {1, 3.0}}, 1, 0, -1},
      // spike without diagonal: cycle 0 -> 1 -> 2
      {"cycle permutation", {{1, 1, 0}, {0, 1, 1}, {0, 0, 1}}, 0, {{2, 1.0}}, 0, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const lu_int m = static_cast<lu_int>(c.rows.size());
    SparseMatrix B = from_dense(m, c.rows);
    Object o(m);
    ASSERT_EQ(basiclu_obj_factorize(&o.obj, B.begin.data(), B.end.data(), B.index.data(),
                                    B.value.data()),
              BASICLU_OK);
    ASSERT_EQ(replace_column(o, B, c.pos, c.col), BASICLU_OK);
    EXPECT_EQ(o.stat(BASICLU_NUPDATE), 1);
    EXPECT_EQ(o.stat(BASICLU_NFORREST), c.nforrest);
    EXPECT_EQ(o.stat(BASICLU_NPERMUTE_TOTAL), c.npermute);
    if (c.unz_after >= 0) {
      EXPECT_EQ(o.stat(BASICLU_UNZ), c.unz_after);
    }
    expect_agrees_with_refactorization(o, B, rng, 1e-13);
  }
}

TEST(BasicluUpdate, SingularUpdateLeavesFactors) {
  std::mt19937 rng(42);
  SparseMatrix B = from_dense(2, {{1, 1}, {0, 1}});
  Object o(2);
  ASSERT_EQ(basiclu_obj_factorize(&o.obj, B.begin.data(), B.end.data(), B.index.data(),
                                  B.value.data()),
            BASICLU_OK);
  // replacing column 0 by column 1 makes B singular
  SparseMatrix same = B;
  EXPECT_EQ(replace_column(o, same, 0, {{0, 1.0}, {1, 1.0}}), BASICLU_SINGULAR_UPDATE);
  EXPECT_EQ(o.stat(BASICLU_NUPDATE), 0);
  expect_agrees_with_refactorization(o, B, rng, 1e-15);
  // the preparations survive: a valid update afterwards works
  ASSERT_EQ(replace_column(o, B, 0, {{0, 2.0}, {1, 3.0}}), BASICLU_OK);
  expect_agrees_with_refactorization(o, B, rng, 1e-13);
}

TEST(BasicluUpdate, UpdateLimitAfterMForrestTomlinUpdates) {
  std::mt19937 rng(43);
  const lu_int m = 4;
  // upper bidiagonal; replacing column 0 by a column meeting its row eta is
  // always a Forrest-Tomlin update
  SparseMatrix B = from_dense(m, {{1, 1, 0, 0}, {0, 1, 1, 0}, {0, 0, 1, 1}, {0, 0, 0, 1}});
  Object o(m);
  ASSERT_EQ(basiclu_obj_factorize(&o.obj, B.begin.data(), B.end.data(), B.index.data(),
                                  B.value.data()),
            BASICLU_OK);
  lu_int done = 0;
  for (int t = 0; t < 3 * m && o.stat(BASICLU_NFORREST) < m; t++) {
    const lu_int pos = static_cast<lu_int>(rng() % m);
    auto col = random_column(m, 1.0, rng);
    const lu_int s = replace_column(o, B, pos, col);
    ASSERT_TRUE(s == BASICLU_OK || s == BASICLU_SINGULAR_UPDATE) << s;
    if (s == BASICLU_OK) {
      done++;
      expect_agrees_with_refactorization(o, B, rng, 1e-10);
    }
  }
  if (o.stat(BASICLU_NFORREST) == m) {
    lu_int pos = 0;
    double one = 1.0;
    EXPECT_EQ(basiclu_obj_solve_for_update(&o.obj, 1, &pos, &one, 'N', 1), BASICLU_UPDATE_LIMIT);
    EXPECT_EQ(basiclu_obj_solve_for_update(&o.obj, 0, &pos, nullptr, 'T', 0),
              BASICLU_UPDATE_LIMIT);
  }
  EXPECT_GT(done, 0);
}

TEST(BasicluUpdate, UpdatePivotError) {
  SparseMatrix B = from_dense(2, {{1, 1}, {0, 1}});
  for (double sign : {1.0, -1.0}) {
    Object o(2);
    SparseMatrix Bc = B;
    ASSERT_EQ(basiclu_obj_factorize(&o.obj, Bc.begin.data(), Bc.end.data(), Bc.index.data(),
                                    Bc.value.data()),
              BASICLU_OK);
    // FTRAN of (2,3) gives x = (-1, 3); the pivot at position 0 is -1 and
    // newpiv / oldpiv = -1
    const std::vector<std::pair<lu_int, double>> col = {{0, 2.0}, {1, 3.0}};
    std::vector<lu_int> irhs = {0, 1};
    std::vector<double> xrhs = {2.0, 3.0};
    ASSERT_EQ(basiclu_obj_solve_for_update(&o.obj, 2, irhs.data(), xrhs.data(), 'N', 1),
              BASICLU_OK);
    EXPECT_DOUBLE_EQ(o.obj.lhs[0], -1.0);
    lu_int pos = 0;
    ASSERT_EQ(basiclu_obj_solve_for_update(&o.obj, 0, &pos, nullptr, 'T', 0), BASICLU_OK);
    ASSERT_EQ(basiclu_obj_update(&o.obj, sign * -1.0), BASICLU_OK);
    const double err = o.stat(BASICLU_UPDATE_PIVOT_ERROR);
    if (sign > 0)
      EXPECT_EQ(err, 0.0);
    else
      EXPECT_NEAR(err, 2.0 * 1.0 / (1.0 + 1.0), 1e-15);
  }
}

// After many random column replacements the solves still match a fresh
// factorization. Each entering column keeps the permuted diagonal dominant,
// so every basis in the sequence is well conditioned.
TEST(BasicluUpdate, RandomReplacementsMatchRefactorization) {
  struct Case {
    lu_int m;
    double density;
    unsigned seed;
  };
  for (const Case& c : {Case{12, 0.3, 51}, Case{80, 0.05, 52}, Case{250, 0.02, 53},
                        Case{250, 0.1, 54}}) {
    SCOPED_TRACE(c.m);
    std::vector<lu_int> perm;
    SparseMatrix B = random_matrix(c.m, c.density, c.seed, &perm);
    std::mt19937 rng(c.seed);
    Object o(c.m);
    // a low threshold makes the updates compress both U files often
    if (c.m == 80) o.obj.xstore[BASICLU_COMPRESS_THRESHOLD] = 0.05;
    ASSERT_EQ(basiclu_obj_factorize(&o.obj, B.begin.data(), B.end.data(), B.index.data(),
                                    B.value.data()),
              BASICLU_OK);
    int done = 0, limits = 0;
    while (done < 200) {
      const lu_int pos = static_cast<lu_int>(rng() % c.m);
      const auto col = dominant_column(c.m, c.density, perm[pos], rng);
      const lu_int s = replace_column(o, B, pos, col);
      if (s == BASICLU_UPDATE_LIMIT) {
        // m Forrest-Tomlin updates since the factorization: refactor
        ASSERT_EQ(basiclu_obj_factorize(&o.obj, B.begin.data(), B.end.data(), B.index.data(),
                                        B.value.data()),
                  BASICLU_OK);
        limits++;
        continue;
      }
      ASSERT_EQ(s, BASICLU_OK);
      done++;
      EXPECT_LT(o.stat(BASICLU_UPDATE_PIVOT_ERROR), 1e-10);
      if (done % 25 == 0 || c.m <= 12) expect_agrees_with_refactorization(o, B, rng, 1e-10);
    }
    EXPECT_GT(o.stat(BASICLU_NFORREST_TOTAL), 0);
    EXPECT_GT(o.stat(BASICLU_NPERMUTE_TOTAL), 0);
    if (c.m < 200) {
      EXPECT_GT(limits, 0);
    } else {
      EXPECT_EQ(o.stat(BASICLU_NUPDATE), 200);
    }
  }
}

// Unit entering columns on an upper bidiagonal basis (as when slacks enter a
// staircase basis): the spikes often miss the pivot row, so cycle
// permutations occur next to the other kinds.
TEST(BasicluUpdate, UnitColumnsOnStaircaseUseAllKinds) {
  const lu_int m = 60;
  std::mt19937 rng(71);
  std::uniform_real_distribution<double> val(0.8, 1.2);
  std::vector<std::vector<std::pair<lu_int, double>>> cols(m);
  for (lu_int j = 0; j < m; j++) {
    if (j > 0) cols[j].push_back({j - 1, rng() % 2 ? val(rng) : -val(rng)});
    cols[j].push_back({j, val(rng)});
  }
  SparseMatrix B = from_columns(m, cols);
  Object o(m);
  ASSERT_EQ(basiclu_obj_factorize(&o.obj, B.begin.data(), B.end.data(), B.index.data(),
                                  B.value.data()),
            BASICLU_OK);
  int done = 0;
  for (int t = 0; t < 2000 && done < 200; t++) {
    const lu_int pos = static_cast<lu_int>(rng() % m);
    const lu_int row = std::min<lu_int>(m - 1, pos + static_cast<lu_int>(rng() % 3));
    std::vector<std::pair<lu_int, double>> col = {{row, val(rng)}};
    if (rng() % 2 && row + 1 < m) col.push_back({row + 1, val(rng)});  // some are not unit
    lu_int s = replace_column(o, B, pos, col, 0.3);
    if (s == BASICLU_UPDATE_LIMIT) {
      ASSERT_EQ(basiclu_obj_factorize(&o.obj, B.begin.data(), B.end.data(), B.index.data(),
                                      B.value.data()),
                BASICLU_OK);
      continue;
    }
    if (s == BASICLU_SINGULAR_UPDATE) continue;
    ASSERT_EQ(s, BASICLU_OK);
    done++;
    if (done % 10 == 0) expect_agrees_with_refactorization(o, B, rng, 1e-10);
  }
  EXPECT_EQ(done, 200);
  const double total = o.stat(BASICLU_NUPDATE_TOTAL);
  const double ft = o.stat(BASICLU_NFORREST_TOTAL), perm_only = o.stat(BASICLU_NPERMUTE_TOTAL);
  EXPECT_GT(ft, 0);
  EXPECT_GT(perm_only, 0);
  EXPECT_GT(total - ft - perm_only, 0);  // cycle permutations
}

// ---------------------------------------------------------------------------
// Object layer.

TEST(BasicluObject, ZeroDimensionAndQueries) {
  basiclu_object obj;
  EXPECT_EQ(basiclu_obj_initialize(nullptr, 3), BASICLU_MISSING_ARGUMENT);
  EXPECT_EQ(basiclu_obj_initialize(&obj, -1), BASICLU_BAD_ARGUMENT);
  ASSERT_EQ(basiclu_obj_initialize(&obj, 0), BASICLU_OK);
  lu_int b[1] = {0};
  double x[1] = {1};
  EXPECT_EQ(basiclu_obj_factorize(&obj, b, b, b, x), BASICLU_BAD_OBJECT);
  EXPECT_EQ(basiclu_obj_solve_dense(&obj, x, x, 'N'), BASICLU_BAD_OBJECT);
  EXPECT_EQ(basiclu_obj_update(&obj, 1.0), BASICLU_BAD_OBJECT);
  basiclu_obj_free(&obj);
  EXPECT_EQ(obj.nzlhs, -1);

  Object o(3);
  lu_int count = 7, row = 0, col = 0;
  EXPECT_EQ(basiclu_obj_get_singularity_count(&o.obj, &count), BASICLU_BAD_OBJECT);
  basiclu_singular_record rec;
  o.obj.lu_ptr = &rec;
  EXPECT_EQ(basiclu_obj_get_singularity_count(&o.obj, nullptr), BASICLU_MISSING_ARGUMENT);
  EXPECT_EQ(basiclu_obj_get_singularity_count(&o.obj, &count), BASICLU_OK);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(basiclu_obj_get_singularity_at(&o.obj, 0, &row, &col), BASICLU_BAD_CALL);
  int rows[1] = {2}, cols[1] = {1};
  rec.nsing = 1;
  rec.sing_row_idx = rows;
  rec.sing_col_idx = cols;
  EXPECT_EQ(basiclu_obj_get_singularity_at(&o.obj, 0, &row, &col), BASICLU_OK);
  EXPECT_EQ(row, 2);
  EXPECT_EQ(col, 1);
  o.obj.lu_ptr = nullptr;
}

TEST(BasicluObject, GrowthFactorAndResultClearing) {
  const lu_int m = 50;
  const SparseMatrix B = random_matrix(m, 0.2, 61);
  for (double factor : {1.5, 0.5}) {
    Object o(m);
    o.obj.realloc_factor = factor;
    ASSERT_EQ(basiclu_obj_factorize(&o.obj, B.begin.data(), B.end.data(), B.index.data(),
                                    B.value.data()),
              BASICLU_OK);
    EXPECT_EQ(o.obj.Li.size(), static_cast<std::size_t>(o.stat(BASICLU_L_CAPACITY)));
    EXPECT_EQ(o.obj.Wx.size(), static_cast<std::size_t>(o.stat(BASICLU_W_CAPACITY)));
    EXPECT_LT(o.stat(BASICLU_RESIDUAL), 1e-13);
    // a solve for update without a wanted solution leaves no result
    lu_int irhs[2] = {0, 7};
    double xrhs[2] = {1.0, -2.0};
    ASSERT_EQ(basiclu_obj_solve_for_update(&o.obj, 2, irhs, xrhs, 'N', 0), BASICLU_OK);
    EXPECT_EQ(o.obj.nzlhs, 0);
    // consecutive sparse solves start from a clean result
    std::mt19937 rng(62);
    const DenseLU ref(B);
    for (int rep = 0; rep < 4; rep++) {
      const auto b = sparse_rhs(m, rep == 0 ? m : 2, rng);
      EXPECT_LT(max_rel_diff(o.solve_sparse(b, rep % 2 ? 'T' : 'N'),
                             rep % 2 ? ref.solve_trans(b) : ref.solve(b)),
                1e-10);
    }
  }
}

}  // namespace

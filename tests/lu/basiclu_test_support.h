// Helpers of the BASICLU kernel tests: sparse test matrices, a dense
// reference LU, residuals, and thin wrappers over the kernel and the object.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "lu/basiclu/basiclu.h"

namespace basiclu_test {

using namespace pm;

// ---------------------------------------------------------------------------
// Column-wise sparse test matrices and a dense reference LU.

struct SparseMatrix {
  lu_int m = 0;
  std::vector<lu_int> begin, end, index;
  std::vector<double> value;

  std::vector<double> dense() const {  // column-major
    std::vector<double> a(static_cast<std::size_t>(m) * m, 0.0);
    for (lu_int j = 0; j < m; j++)
      for (lu_int p = begin[j]; p < end[j]; p++) a[static_cast<std::size_t>(j) * m + index[p]] = value[p];
    return a;
  }
};

inline SparseMatrix from_columns(lu_int m, const std::vector<std::vector<std::pair<lu_int, double>>>& cols) {
  SparseMatrix B;
  B.m = m;
  for (lu_int j = 0; j < m; j++) {
    B.begin.push_back(static_cast<lu_int>(B.index.size()));
    for (auto [i, v] : cols[j]) {
      B.index.push_back(i);
      B.value.push_back(v);
    }
    B.end.push_back(static_cast<lu_int>(B.index.size()));
  }
  return B;
}

inline SparseMatrix from_dense(lu_int m, const std::vector<std::vector<double>>& rows) {
  std::vector<std::vector<std::pair<lu_int, double>>> cols(m);
  for (lu_int i = 0; i < m; i++)
    for (lu_int j = 0; j < m; j++)
      if (rows[i][j] != 0.0) cols[j].push_back({i, rows[i][j]});
  return from_columns(m, cols);
}

// A random sparse column with about density*m entries (at least one).
inline std::vector<std::pair<lu_int, double>> random_column(lu_int m, double density, std::mt19937& rng) {
  std::uniform_real_distribution<double> val(-1.0, 1.0);
  std::uniform_real_distribution<double> coin(0.0, 1.0);
  std::vector<std::pair<lu_int, double>> col;
  for (lu_int i = 0; i < m; i++)
    if (coin(rng) < density) col.push_back({i, val(rng)});
  if (col.empty()) col.push_back({static_cast<lu_int>(rng() % m), 1.0 + coin(rng)});
  std::shuffle(col.begin(), col.end(), rng);  // entries in no particular order
  return col;
}

// A random sparse column for position j of a matrix whose permuted diagonal
// (row perm_j) dominates the column: its magnitude exceeds the sum of the
// others by at least 1, so every such matrix is well conditioned.
inline std::vector<std::pair<lu_int, double>> dominant_column(lu_int m, double density, lu_int perm_j,
                                                        std::mt19937& rng) {
  std::uniform_real_distribution<double> val(-1.0, 1.0);
  auto col = random_column(m, density, rng);
  double offsum = 0;
  for (auto& e : col)
    if (e.first != perm_j) offsum += std::fabs(e.second);
  const double diag = (val(rng) >= 0 ? 1.0 : -1.0) * (1.0 + offsum + std::fabs(val(rng)));
  bool have = false;
  for (auto& e : col)
    if (e.first == perm_j) {
      e.second = diag;
      have = true;
    }
  if (!have) col.push_back({perm_j, diag});
  return col;
}

// Random sparse matrix made nonsingular by a permuted diagonal of magnitude
// at least 1 added to random entries; `perm` receives the diagonal's rows.
inline SparseMatrix random_matrix(lu_int m, double density, unsigned seed,
                           std::vector<lu_int>* perm_out = nullptr) {
  std::mt19937 rng(seed);
  std::vector<lu_int> perm(m);
  for (lu_int i = 0; i < m; i++) perm[i] = i;
  std::shuffle(perm.begin(), perm.end(), rng);
  std::vector<std::vector<std::pair<lu_int, double>>> cols(m);
  for (lu_int j = 0; j < m; j++) cols[j] = dominant_column(m, density, perm[j], rng);
  if (perm_out) *perm_out = perm;
  return from_columns(m, cols);
}

// Dense LU with partial pivoting; solves A x = b and A' y = c.
struct DenseLU {
  lu_int m;
  std::vector<double> lu;  // column-major
  std::vector<lu_int> piv;
  bool singular = false;

  explicit DenseLU(const SparseMatrix& B) : m(B.m), lu(B.dense()), piv(B.m) {
    auto at = [&](lu_int i, lu_int j) -> double& { return lu[static_cast<std::size_t>(j) * m + i]; };
    for (lu_int k = 0; k < m; k++) {
      lu_int p = k;
      for (lu_int i = k + 1; i < m; i++)
        if (std::fabs(at(i, k)) > std::fabs(at(p, k))) p = i;
      piv[k] = p;
      if (at(p, k) == 0.0) {
        singular = true;
        continue;
      }
      if (p != k)
        for (lu_int j = 0; j < m; j++) std::swap(at(k, j), at(p, j));
      for (lu_int i = k + 1; i < m; i++) at(i, k) /= at(k, k);
      for (lu_int j = k + 1; j < m; j++) {
        const double f = at(k, j);
        if (f == 0.0) continue;
        double* cj = &lu[static_cast<std::size_t>(j) * m];
        const double* ck = &lu[static_cast<std::size_t>(k) * m];
        for (lu_int i = k + 1; i < m; i++) cj[i] -= ck[i] * f;
      }
    }
  }
  double a(lu_int i, lu_int j) const { return lu[static_cast<std::size_t>(j) * m + i]; }

  std::vector<double> solve(std::vector<double> b) const {
    for (lu_int k = 0; k < m; k++) std::swap(b[k], b[piv[k]]);
    for (lu_int k = 0; k < m; k++)
      for (lu_int i = k + 1; i < m; i++) b[i] -= a(i, k) * b[k];
    for (lu_int k = m - 1; k >= 0; k--) {
      b[k] /= a(k, k);
      for (lu_int i = 0; i < k; i++) b[i] -= a(i, k) * b[k];
    }
    return b;
  }
  std::vector<double> solve_trans(std::vector<double> c) const {
    for (lu_int k = 0; k < m; k++) {  // U' z = c
      for (lu_int i = 0; i < k; i++) c[k] -= a(i, k) * c[i];
      c[k] /= a(k, k);
    }
    for (lu_int k = m - 1; k >= 0; k--)  // L' w = z
      for (lu_int i = k + 1; i < m; i++) c[k] -= a(i, k) * c[i];
    for (lu_int k = m - 1; k >= 0; k--) std::swap(c[k], c[piv[k]]);
    return c;
  }
};

inline double max_abs(const std::vector<double>& v) {
  double r = 0;
  for (double x : v) r = std::max(r, std::fabs(x));
  return r;
}

// Relative residual |B x - b|_inf / (|B|_inf |x|_inf + |b|_inf), or with B'.
inline double residual(const SparseMatrix& B, const std::vector<double>& x, const std::vector<double>& b,
                bool trans) {
  std::vector<double> r = b;
  std::vector<double> rowsum(B.m, 0.0);
  double normB = 0;
  for (lu_int j = 0; j < B.m; j++) {
    double colsum = 0;
    for (lu_int p = B.begin[j]; p < B.end[j]; p++) {
      const lu_int i = B.index[p];
      if (!trans)
        r[i] -= B.value[p] * x[j];
      else
        r[j] -= B.value[p] * x[i];
      rowsum[i] += std::fabs(B.value[p]);
      colsum += std::fabs(B.value[p]);
    }
    if (trans) normB = std::max(normB, colsum);
  }
  if (!trans) normB = max_abs(rowsum);
  return max_abs(r) / (normB * max_abs(x) + max_abs(b));
}

inline std::vector<double> random_vector(lu_int m, std::mt19937& rng) {
  std::uniform_real_distribution<double> val(-1.0, 1.0);
  std::vector<double> v(m);
  for (auto& x : v) x = val(rng);
  return v;
}

// ---------------------------------------------------------------------------
// Direct use of the kernel with caller-held arrays.

struct Kernel {
  lu_int m;
  std::vector<lu_int> istore, Li, Ui, Wi;
  std::vector<double> xstore, Lx, Ux, Wx;

  explicit Kernel(lu_int dim)
      : m(dim), istore(basiclu_istore_size(dim)), xstore(basiclu_xstore_size(dim)) {
    EXPECT_EQ(lu_initialize(m, istore.data(), xstore.data()), BASICLU_OK);
  }
  void set_capacity(lu_int L, lu_int U, lu_int W) {
    Li.resize(std::max(L, 1)), Lx.resize(std::max(L, 1));
    Ui.resize(std::max(U, 1)), Ux.resize(std::max(U, 1));
    Wi.resize(std::max(W, 1)), Wx.resize(std::max(W, 1));
    xstore[BASICLU_L_CAPACITY] = L;
    xstore[BASICLU_U_CAPACITY] = U;
    xstore[BASICLU_W_CAPACITY] = W;
  }
  lu_int capacity(lu_int entry) const { return static_cast<lu_int>(xstore[entry]); }
  lu_int factorize(const SparseMatrix& B, lu_int resume) {
    return basiclu_factorize(istore.data(), xstore.data(), Li.data(), Lx.data(), Ui.data(),
                             Ux.data(), Wi.data(), Wx.data(), B.begin.data(), B.end.data(),
                             B.index.data(), B.value.data(), resume);
  }
  double stat(lu_int entry) const { return xstore[entry]; }

  struct Factors {
    std::vector<lu_int> rowperm, colperm, Lp, Li, Up, Ui;
    std::vector<double> Lx, Ux;
    bool operator==(const Factors&) const = default;
  };
  lu_int get_factors(Factors& f) {
    const lu_int lnz = static_cast<lu_int>(stat(BASICLU_LNZ)) + m;
    const lu_int unz = static_cast<lu_int>(stat(BASICLU_UNZ)) + m;
    f.rowperm.resize(m), f.colperm.resize(m), f.Lp.resize(m + 1), f.Up.resize(m + 1);
    f.Li.resize(lnz), f.Lx.resize(lnz), f.Ui.resize(unz), f.Ux.resize(unz);
    return basiclu_get_factors(istore.data(), xstore.data(), Li.data(), Lx.data(), Ui.data(),
                               Ux.data(), Wi.data(), Wx.data(), f.rowperm.data(),
                               f.colperm.data(), f.Lp.data(), f.Li.data(), f.Lx.data(),
                               f.Up.data(), f.Ui.data(), f.Ux.data());
  }
};

// Factors with the object and checks status.
struct Object {
  basiclu_object obj;
  explicit Object(lu_int m) { EXPECT_EQ(basiclu_obj_initialize(&obj, m), BASICLU_OK); }
  ~Object() { basiclu_obj_free(&obj); }
  lu_int m() const { return static_cast<lu_int>(obj.xstore[BASICLU_DIM]); }
  double stat(lu_int entry) const { return obj.xstore[entry]; }

  std::vector<double> solve_dense(const std::vector<double>& rhs, char trans) {
    std::vector<double> lhs(rhs.size(), 0.0);
    EXPECT_EQ(basiclu_obj_solve_dense(&obj, rhs.data(), lhs.data(), trans), BASICLU_OK);
    return lhs;
  }
  // Sparse solve of a dense vector given through its nonzeros.
  std::vector<double> solve_sparse(const std::vector<double>& rhs, char trans) {
    std::vector<lu_int> irhs;
    std::vector<double> xrhs;
    for (lu_int i = 0; i < static_cast<lu_int>(rhs.size()); i++)
      if (rhs[i] != 0.0) irhs.push_back(i), xrhs.push_back(rhs[i]);
    EXPECT_EQ(basiclu_obj_solve_sparse(&obj, static_cast<lu_int>(irhs.size()), irhs.data(),
                                       xrhs.data(), trans),
              BASICLU_OK);
    return gather();
  }
  std::vector<double> gather() const {
    std::vector<double> x(m(), 0.0);
    for (lu_int k = 0; k < obj.nzlhs; k++) x[obj.ilhs[k]] = obj.lhs[obj.ilhs[k]];
    // every nonzero of lhs is listed in the pattern
    lu_int listed = 0;
    for (lu_int i = 0; i < m(); i++) listed += obj.lhs[i] != 0.0;
    EXPECT_LE(listed, obj.nzlhs);
    return x;
  }
};

inline std::vector<double> sparse_rhs(lu_int m, lu_int nnz, std::mt19937& rng) {
  std::vector<double> b(m, 0.0);
  std::uniform_real_distribution<double> val(-1.0, 1.0);
  for (lu_int k = 0; k < nnz; k++) b[rng() % m] = val(rng);
  return b;
}

inline double max_rel_diff(const std::vector<double>& a, const std::vector<double>& b) {
  double d = 0;
  for (std::size_t i = 0; i < a.size(); i++) d = std::max(d, std::fabs(a[i] - b[i]));
  return d / std::max(1.0, max_abs(b));
}

// Replaces column `pos` of B by `col` through the object; returns the status.
// With min_alpha > 0 a replacement whose FTRAN entry at the position is
// smaller than min_alpha (it would leave B nearly singular) is not made, and
// BASICLU_SINGULAR_UPDATE is answered.
inline lu_int replace_column(Object& o, SparseMatrix& B, lu_int pos,
                      const std::vector<std::pair<lu_int, double>>& col, double min_alpha = 0) {
  std::vector<lu_int> irhs;
  std::vector<double> xrhs;
  for (auto [i, v] : col) irhs.push_back(i), xrhs.push_back(v);
  lu_int s = basiclu_obj_solve_for_update(&o.obj, static_cast<lu_int>(irhs.size()), irhs.data(),
                                          xrhs.data(), 'N', 1);
  if (s != BASICLU_OK) return s;
  const double pivot_hint = o.obj.lhs[pos];  // entry of the FTRAN result at the position
  if (std::fabs(pivot_hint) < min_alpha) return BASICLU_SINGULAR_UPDATE;
  // The row-side preparation also solves B' y = e_pos on every other call;
  // that result must equal the dense transposed solve.
  static int calls = 0;
  const bool want_row = ++calls % 2 == 0;
  s = basiclu_obj_solve_for_update(&o.obj, 0, &pos, nullptr, 'T', want_row);
  if (s != BASICLU_OK) return s;
  if (want_row) {
    const std::vector<double> y = o.gather();
    std::vector<double> e(B.m, 0.0);
    e[pos] = 1.0;
    const std::vector<double> want = o.solve_dense(e, 'T');
    double diff = 0, scale = 1;
    for (lu_int i = 0; i < B.m; i++) {
      diff = std::max(diff, std::fabs(y[i] - want[i]));
      scale = std::max(scale, std::fabs(want[i]));
    }
    EXPECT_LT(diff, 1e-10 * scale);
  }
  s = basiclu_obj_update(&o.obj, pivot_hint);
  if (s != BASICLU_OK) return s;
  std::vector<std::vector<std::pair<lu_int, double>>> cols(B.m);
  for (lu_int j = 0; j < B.m; j++)
    for (lu_int p = B.begin[j]; p < B.end[j]; p++) cols[j].push_back({B.index[p], B.value[p]});
  cols[pos] = col;
  B = from_columns(B.m, cols);
  return BASICLU_OK;
}

// Solves with the updated factors agree with a fresh factorization of B.
inline void expect_agrees_with_refactorization(Object& o, const SparseMatrix& B, std::mt19937& rng,
                                        double tol) {
  Object fresh(B.m);
  ASSERT_EQ(basiclu_obj_factorize(&fresh.obj, B.begin.data(), B.end.data(), B.index.data(),
                                  B.value.data()),
            BASICLU_OK);
  const lu_int m = B.m;
  for (int rep = 0; rep < 2; rep++) {
    const auto b = rep == 0 ? random_vector(m, rng) : sparse_rhs(m, 2, rng);
    for (char trans : {'N', 'T'}) {
      const auto want = fresh.solve_dense(b, trans);
      const auto xd = o.solve_dense(b, trans);
      const auto xs = o.solve_sparse(b, trans);
      EXPECT_LT(max_rel_diff(xd, want), tol) << trans;
      EXPECT_LT(max_rel_diff(xs, want), tol) << trans;
      // threshold pivoting lets U grow; the row etas add to it
      EXPECT_LT(residual(B, xs, b, trans == 'T'), 1e-11)
          << trans << " fresh residual " << residual(B, want, b, trans == 'T') << " eta_max "
          << o.stat(BASICLU_ETA_MAX) << " nforrest " << o.stat(BASICLU_NFORREST);
    }
  }
}

}  // namespace basiclu_test

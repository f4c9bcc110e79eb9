// Dense factorizations and solves on LAPACK and BLAS: inverse, symmetric
// inverse, transpose, one linear system, determinant, LU, QR, Cholesky,
// SVD, triangular solves, and the record helpers of the correlation code.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "core/api_guard.h"
#include "core/containers/lmat.h"
#include "pemlo.h"
#include "sparse/sparse_factor.h"
#include "stats/dense.h"
#include "stats/lapack_calls.h"

namespace pm {

namespace {

using Doubles = std::vector<double>;
using Ints = std::vector<int>;

// The row-major triangle letter as LAPACK sees the same memory
// column-major: 'U' <-> 'L' (either case); 0 for any other letter.
char exchange_uplo(char c) {
  if (c == 'U' || c == 'u') return 'L';
  if (c == 'L' || c == 'l') return 'U';
  return 0;
}

size_t count(long long a, long long b) { return a > 0 && b > 0 ? static_cast<size_t>(a * b) : 0; }

void set_identity(int n, double* a) {
  std::fill(a, a + count(n, n), 0.0);
  for (int i = 0; i < n; ++i) a[static_cast<size_t>(i) * n + i] = 1.0;
}

int lapack_result(int info, int positive_code) {
  if (info < 0) return PMERR_ERROR_IN_INPUT;
  if (info > 0) return positive_code;
  return 0;
}

void transpose(int nrows, int ncols, const double* a, double* b) {
  if (nrows <= 0 || ncols <= 0) return;
  for (int i = 0; i < nrows; ++i)
    for (int j = 0; j < ncols; ++j)
      b[static_cast<size_t>(j) * nrows + i] = a[static_cast<size_t>(i) * ncols + j];
}

}  // namespace

// ---- internal services --------------------------------------------------

int PMgetMatrixSoln(int n, const double* a, const double* b, double* x) {
  if (n < 0) return PMERR_ERROR_IN_INPUT;
  try {
    Doubles copy(count(n, n));
    Ints pivots(static_cast<size_t>(n));
    transpose(n, n, a, copy.data());
    if (n > 0) std::copy(b, b + n, x);
    return lapack_result(lapack::dgesv(n, 1, copy.data(), n, pivots.data(), x, n), kErrSingularMatrix);
  } catch (const std::bad_alloc&) {
    return PMERR_OUT_OF_MEMORY;
  }
}

int cholesky_decomposition(int n, char uplo, double* a) {
  const char letter = exchange_uplo(uplo);
  if (!letter) return -1;
  return lapack::dpotrf(letter, n, a, n);
}

void MMproduct(int rows, int inner, int cols, const double* p, const double* q, double* r) {
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < cols; ++j) {
      double sum = 0.0;
      for (int l = 0; l < inner; ++l)
        sum = std::fma(p[static_cast<size_t>(i) * inner + l], q[static_cast<size_t>(l) * cols + j], sum);
      r[static_cast<size_t>(i) * cols + j] = sum;
    }
  }
}

// ---- record helpers ---------------------------------------------------------

int cla_FactorizeCholesky(const lmat* a, SparseFactor* f, int* status) {
  if (!a || !f) return PMERR_NULL_POINTER;
  if (a->maxnnz >= 0) return PMERR_NOT_SUPPORTED;
  if (status) *status = 1;
  const int n = a->nvec;
  const int code = SparseFactor_Resize(f, 1, n, a->maxnnz);
  if (code != 0) return code;
  if (f->nalloc > 0) std::copy(a->vals, a->vals + f->nalloc, f->values.data());
  const int info = f->kind == kFactorDensePacked ? lapack::dpptrf('U', n, f->values.data())
                                                 : lapack::dpotrf('U', n, f->values.data(), n);
  if (info < 0) return PMERR_ERROR_IN_INPUT;
  if (info == 0 && status) *status = 2;
  return 0;
}

int cla_FactorFSolve(const SparseFactor* f, char uplo, char trans, double* x, const double* b) {
  if (!f) return PMERR_NULL_POINTER;
  const int n = f->n;
  if (n > 0 && x != b) std::memmove(x, b, sizeof(double) * static_cast<size_t>(n));
  if (f->kind == kFactorDensePacked)
    lapack::dtpsv(uplo, trans, 'N', n, f->values.data(), x, 1);
  else if (f->kind == kFactorDenseFull)
    lapack::dtrsm('L', uplo, trans, 'N', n, 1, 1.0, f->values.data(), n, x, n);
  else
    return PMERR_INTERNAL_ERROR;
  return 0;
}

int cla_FactorTimesVector(const SparseFactor* f, char uplo, char trans, const double* b, double* x) {
  if (!f) return PMERR_NULL_POINTER;
  const int n = f->n;
  if (n > 0 && x != b) std::memmove(x, b, sizeof(double) * static_cast<size_t>(n));
  if (f->kind == kFactorDensePacked)
    lapack::dtpmv(uplo, trans, 'N', n, f->values.data(), x, 1);
  else if (f->kind == kFactorDenseFull)
    lapack::dtrmv(uplo, trans, 'N', n, f->values.data(), n, x, 1);
  else
    return PMERR_INTERNAL_ERROR;
  return 0;
}

int cla_LMatrixTimesLMatrix(const lmat* a, const char* transa, const lmat* b, const char* transb,
                            lmat* c) {
  if (!a || !b || !c || !transa || !transb) return PMERR_NULL_POINTER;
  if (a->maxnnz != kLmatDenseFull || b->maxnnz != kLmatDenseFull) return PMERR_NOT_SUPPORTED;
  lapack::dgemm(transa[0], transb[0], a->nvec, b->nvec, b->nvec, 1.0, a->vals, a->nvec, b->vals,
                b->nvec, 0.0, c->vals, c->nvec);
  return 0;
}

namespace {

int matrix_inverse(int n, const double* a, double* ainv) {
  if (n < 0) return PMERR_ERROR_IN_INPUT;
  Doubles copy(count(n, n));
  Ints pivots(static_cast<size_t>(n));
  if (n > 0) std::copy(a, a + count(n, n), copy.data());
  set_identity(n, ainv);
  // The inverse of the transpose is the transpose of the inverse: no
  // conversion needed.
  return lapack_result(lapack::dgesv(n, n, copy.data(), n, pivots.data(), ainv, n), kErrSingularMatrix);
}

int matrix_inverse_sy(int n, char uplo, const double* a, double* ainv) {
  if (n < 0) return PMERR_ERROR_IN_INPUT;
  Doubles block(2 * count(n, n));
  Ints pivots(static_cast<size_t>(n));
  if (uplo != 'U' && uplo != 'L') return PMERR_ERROR_IN_INPUT;
  double* copy = block.data();
  double* work = block.data() + count(n, n);
  for (int i = 0; i < n; ++i) {
    const int from = uplo == 'U' ? i : 0, to = uplo == 'U' ? n - 1 : i;
    for (int j = from; j <= to; ++j)
      copy[static_cast<size_t>(j) * n + i] = a[static_cast<size_t>(i) * n + j];
  }
  set_identity(n, ainv);
  return lapack_result(lapack::dsysv(uplo, n, n, copy, n, pivots.data(), ainv, n, work, n * n),
                       kErrSingularMatrix);
}

int matrix_determinant(int n, const double* a, double* det) {
  if (n < 0) return PMERR_ERROR_IN_INPUT;
  Ints pivots(static_cast<size_t>(n));
  Doubles copy(count(n, n));
  transpose(n, n, a, copy.data());
  const int info = lapack::dgetrf(n, n, copy.data(), n, pivots.data());
  if (info < 0) return PMERR_ERROR_IN_INPUT;
  if (info > 0) {
    *det = 0.0;
    return 0;
  }
  double d = 1.0;
  for (int i = 0; i < n; ++i) {
    d *= copy[static_cast<size_t>(i) * n + i];
    if (pivots[static_cast<size_t>(i)] != i + 1) d = -d;
  }
  *det = d;
  return 0;
}

int matrix_lu(int m, int n, const double* a, int* pivots, double* l, double* u, int* info_out) {
  if (m < 0 || n < 0) {
    if (info_out) *info_out = m < 0 ? -1 : -2;
    return PMERR_ERROR_IN_INPUT;
  }
  const int k = std::min(m, n);
  Doubles copy(count(m, n));
  Ints piv(static_cast<size_t>(std::max(k, 0)));
  transpose(m, n, a, copy.data());  // column-major m x n, leading dimension m
  const int info = lapack::dgetrf(m, n, copy.data(), m, piv.data());
  if (info_out) *info_out = info;
  if (info != 0) return lapack_result(info, kErrSingularMatrix);
  auto at = [&](int i, int j) -> double& { return copy[static_cast<size_t>(j) * m + i]; };
  if (pivots)
    for (int i = 0; i < k; ++i) pivots[i] = piv[static_cast<size_t>(i)] - 1;
  if (m > n) {
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        u[static_cast<size_t>(i) * n + j] = j >= i ? at(i, j) : 0.0;
        if (j >= i) at(i, j) = j == i ? 1.0 : 0.0;
      }
    }
    transpose(n, m, copy.data(), l);  // the unit lower trapezoid, m x n row-major
  } else {
    for (int i = 0; i < m; ++i) {
      for (int j = 0; j < m; ++j) l[static_cast<size_t>(i) * m + j] = j < i ? at(i, j) : (j == i ? 1.0 : 0.0);
      for (int j = 0; j < i; ++j) at(i, j) = 0.0;
    }
    transpose(n, m, copy.data(), u);  // the upper trapezoid, m x n row-major
  }
  if (!pivots) {
    // Apply the interchanges to the rows of L from the last to the first:
    // L' = P L with A = P L U, so that A = L' U.
    for (int i = k - 1; i >= 0; --i) {
      const int r = piv[static_cast<size_t>(i)] - 1;
      if (r != i)
        std::swap_ranges(l + static_cast<size_t>(i) * k, l + static_cast<size_t>(i + 1) * k,
                         l + static_cast<size_t>(r) * k);
    }
  }
  return 0;
}

int matrix_qr(int m, int n, const double* a, double* q, double* r) {
  if (m < 0 || n < 0) return PMERR_ERROR_IN_INPUT;
  const int k = std::min(m, n);
  Doubles copy(count(m, n)), tau(static_cast<size_t>(std::max(k, 0))), work(count(64, n));
  transpose(m, n, a, copy.data());
  const int info = lapack::dgeqrf(m, n, copy.data(), m, tau.data(), work.data(), 64 * n);
  if (info < 0) return PMERR_ERROR_IN_INPUT;
  auto at = [&](int i, int j) { return copy[static_cast<size_t>(j) * m + i]; };
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < n; ++j) r[static_cast<size_t>(i) * n + j] = (i <= j && i < n) ? at(i, j) : 0.0;
  if (k <= 0) return 0;
  Doubles block(2 * count(m, m));
  double* h = block.data();
  double* product = block.data() + count(m, m);
  // v_i: 1 at i, 0 above, the reflector's part of column i below.
  auto v = [&](int i, int j) { return j < i ? 0.0 : (j == i ? 1.0 : at(j, i)); };
  auto reflector = [&](int i, double* target) {
    set_identity(m, target);
    for (int j = i; j < m; ++j)
      for (int l = i; l < m; ++l) target[static_cast<size_t>(j) * m + l] -= tau[static_cast<size_t>(i)] * v(i, j) * v(i, l);
  };
  reflector(k - 1, q);
  for (int i = k - 2; i >= 0; --i) {
    reflector(i, h);
    MMproduct(m, m, m, h, q, product);
    std::copy(product, product + count(m, m), q);
  }
  return 0;
}

int matrix_chol(int n, char uplo, const double* a, double* c, int* info_out) {
  if (n > 0) std::copy(a, a + count(n, n), c);
  const int info = cholesky_decomposition(n, uplo, c);
  if (info_out) *info_out = info;
  return lapack_result(info, PMERR_NOT_CONVEX);
}

int matrix_svd(int m, int n, const double* a, double* u, double* s, double* v) {
  if (m < 0 || n < 0) return PMERR_ERROR_IN_INPUT;
  const int k = std::min(m, n);
  Ints iwork(count(8, k));
  Doubles copy(count(m, n));
  transpose(m, n, a, copy.data());
  double query = 0.0;
  int info = lapack::dgesdd('A', m, n, copy.data(), m, s, u, m, v, n, &query, -1, iwork.data());
  if (info != 0) return lapack_result(info, PMERR_INTERNAL_ERROR);
  const int lwork = static_cast<int>(query);
  Doubles work(static_cast<size_t>(std::max(lwork, 1)));
  info = lapack::dgesdd('A', m, n, copy.data(), m, s, u, m, v, n, work.data(), lwork, iwork.data());
  if (info != 0) return lapack_result(info, PMERR_INTERNAL_ERROR);
  for (int i = 0; i < m; ++i)
    for (int j = i + 1; j < m; ++j) std::swap(u[static_cast<size_t>(i) * m + j], u[static_cast<size_t>(j) * m + i]);
  return 0;
}

int triangular_solve(bool left, const char* uplo, const char* trans, const char* diag, int n,
                     double alpha, const double* a, const double* b, double* x) {
  if (!uplo) return PMERR_NULL_POINTER;
  if (!trans || !diag) return PMERR_NULL_POINTER;
  if (n > 0) std::copy(b, b + n, x);
  const char letter = exchange_uplo(uplo[0]);
  if (!letter) return PMERR_ERROR_IN_INPUT;
  if (left)
    lapack::dtrsm('L', letter, trans[0], diag[0], n, 1, alpha, a, n, x, n);
  else
    lapack::dtrsm('R', letter, trans[0], diag[0], 1, n, alpha, a, n, x, 1);
  return 0;
}

}  // namespace

}  // namespace pm

// ---- exported functions ---------------------------------------------------

extern "C" {

PM_API int PMgetMatrixInverse(int nRows, const double* padA, double* padAinv) {
  return pm::api_guard([&] { return pm::matrix_inverse(nRows, padA, padAinv); });
}

PM_API int PMgetMatrixInverseSY(int nRows, char chUpLo, const double* padA, double* padAinv) {
  return pm::api_guard([&] { return pm::matrix_inverse_sy(nRows, chUpLo, padA, padAinv); });
}

PM_API int PMgetMatrixTranspose(int nRows, int nCols, const double* padA, double* padB) {
  pm::transpose(nRows, nCols, padA, padB);
  return 0;
}

PM_API int PMgetMatrixDeterminant(int nRows, const double* padA, double* pdDet) {
  return pm::api_guard([&] { return pm::matrix_determinant(nRows, padA, pdDet); });
}

PM_API int PMgetMatrixLUFactor(int nRows, int nCols, const double* padA, int* panP, double* padL,
                               double* padU, int* pnInfo) {
  return pm::api_guard([&] { return pm::matrix_lu(nRows, nCols, padA, panP, padL, padU, pnInfo); });
}

PM_API int PMgetMatrixQRFactor(int nRows, int nCols, const double* padA, double* padQ, double* padR) {
  return pm::api_guard([&] { return pm::matrix_qr(nRows, nCols, padA, padQ, padR); });
}

PM_API int PMgetMatrixCholFactor(int nRows, char chUpLo, const double* padA, double* padC, int* pnInfo) {
  return pm::api_guard([&] { return pm::matrix_chol(nRows, chUpLo, padA, padC, pnInfo); });
}

PM_API int PMgetMatrixSVDFactor(int nRows, int nCols, const double* padA, double* padU, double* padS,
                                double* padV) {
  return pm::api_guard([&] { return pm::matrix_svd(nRows, nCols, padA, padU, padS, padV); });
}

PM_API int PMgetMatrixFSolve(const char* pszUpLo, const char* pszTrans, const char* pszDiag, int nRows,
                             double dAlpha, const double* padA, const double* padB, double* padX) {
  return pm::api_guard([&] {
    return pm::triangular_solve(true, pszUpLo, pszTrans, pszDiag, nRows, dAlpha, padA, padB, padX);
  });
}

PM_API int PMgetMatrixBSolve(const char* pszUpLo, const char* pszTrans, const char* pszDiag, int nRows,
                             double dAlpha, const double* padA, const double* padB, double* padX) {
  return pm::api_guard([&] {
    return pm::triangular_solve(false, pszUpLo, pszTrans, pszDiag, nRows, dAlpha, padA, padB, padX);
  });
}

PM_API int PMgetMatrixSolve(const char* pszSide, const char* pszUpLo, const char* pszTrans,
                            const char* pszDiag, int nRows, int nCols, double dAlpha,
                            const double* padA, int nLDA, const double* padB, int nLDB, double* padX) {
  if (nRows > 0 && nCols > 0 && padB && padX)
    std::copy(padB, padB + static_cast<size_t>(nRows) * nCols, padX);
  if (!pszSide || !pszUpLo || !pszTrans || !pszDiag) return PMERR_NULL_POINTER;
  const char letter = pm::exchange_uplo(pszUpLo[0]);
  if (!letter) return PMERR_ERROR_IN_INPUT;
  pm::lapack::dtrsm(pszSide[0], letter, pszTrans[0], pszDiag[0], nRows, nCols, dAlpha, padA, nLDA,
                    padX, nLDB);
  return 0;
}

PM_API int PMcalcCholDense(char chUpLo, int nRows, double* padA, int nStorage, int* pnInfo) {
  if (!padA || !pnInfo) return PMERR_NULL_POINTER;
  const char letter = static_cast<char>(chUpLo == 'u' ? 'U' : (chUpLo == 'l' ? 'L' : chUpLo));
  if (letter != 'U' && letter != 'L') return PMERR_ERROR_IN_INPUT;
  if (nStorage == pm::kFactorDensePacked)
    *pnInfo = pm::lapack::dpptrf(chUpLo, nRows, padA);
  else if (nStorage == pm::kFactorDenseFull)
    *pnInfo = pm::lapack::dpotrf(chUpLo, nRows, padA, nRows);
  else
    return PMERR_ERROR_IN_INPUT;
  return 0;
}

PM_API int PMcalcQRDense(int nRows, int nCols, double* padA, double* padTau, int* pnInfo) {
  return pm::api_guard([&] {
    const int lwork = std::max(1, nCols);
    std::vector<double> work(static_cast<size_t>(lwork));
    const int info = pm::lapack::dgeqrf(nRows, nCols, padA, std::max(1, nRows), padTau, work.data(), lwork);
    if (pnInfo) *pnInfo = info;
    return info != 0 ? PMERR_INTERNAL_ERROR : 0;
  });
}

}  // extern "C"

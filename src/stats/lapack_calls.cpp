// Argument checks and Fortran calls of the LAPACK and BLAS routines; see
// lapack_calls.h.
#include "stats/lapack_calls.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

// Fortran entry points (gfortran calling convention: every argument by
// address, a hidden length after the arguments for each character one).
extern "C" {
void dgesv_(const int* n, const int* nrhs, double* a, const int* lda, int* ipiv, double* b,
            const int* ldb, int* info);
void dsysv_(const char* uplo, const int* n, const int* nrhs, double* a, const int* lda, int* ipiv,
            double* b, const int* ldb, double* work, const int* lwork, int* info, std::size_t);
void dgetrf_(const int* m, const int* n, double* a, const int* lda, int* ipiv, int* info);
void dgeqrf_(const int* m, const int* n, double* a, const int* lda, double* tau, double* work,
             const int* lwork, int* info);
void dgesdd_(const char* jobz, const int* m, const int* n, double* a, const int* lda, double* s,
             double* u, const int* ldu, double* vt, const int* ldvt, double* work,
             const int* lwork, int* iwork, int* info, std::size_t);
void dpotrf_(const char* uplo, const int* n, double* a, const int* lda, int* info, std::size_t);
void dpptrf_(const char* uplo, const int* n, double* ap, int* info, std::size_t);
void dsyevr_(const char* jobz, const char* range, const char* uplo, const int* n, double* a,
             const int* lda, const double* vl, const double* vu, const int* il, const int* iu,
             const double* abstol, int* m, double* w, double* z, const int* ldz, int* isuppz,
             double* work, const int* lwork, int* iwork, const int* liwork, int* info,
             std::size_t, std::size_t, std::size_t);
void dgeev_(const char* jobvl, const char* jobvr, const int* n, double* a, const int* lda,
            double* wr, double* wi, double* vl, const int* ldvl, double* vr, const int* ldvr,
            double* work, const int* lwork, int* info, std::size_t, std::size_t);
void dgglse_(const int* m, const int* n, const int* p, double* a, const int* lda, double* b,
             const int* ldb, double* c, double* d, double* x, double* work, const int* lwork,
             int* info);
void dtrsm_(const char* side, const char* uplo, const char* transa, const char* diag,
            const int* m, const int* n, const double* alpha, const double* a, const int* lda,
            double* b, const int* ldb, std::size_t, std::size_t, std::size_t, std::size_t);
void dtrmv_(const char* uplo, const char* trans, const char* diag, const int* n, const double* a,
            const int* lda, double* x, const int* incx, std::size_t, std::size_t, std::size_t);
void dtpmv_(const char* uplo, const char* trans, const char* diag, const int* n,
            const double* ap, double* x, const int* incx, std::size_t, std::size_t, std::size_t);
void dtpsv_(const char* uplo, const char* trans, const char* diag, const int* n,
            const double* ap, double* x, const int* incx, std::size_t, std::size_t, std::size_t);
void dgemm_(const char* transa, const char* transb, const int* m, const int* n, const int* k,
            const double* alpha, const double* a, const int* lda, const double* b,
            const int* ldb, const double* beta, double* c, const int* ldc, std::size_t,
            std::size_t);
}

namespace pm::lapack {

namespace {

char up(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
bool is_uplo(char c) { return up(c) == 'U' || up(c) == 'L'; }
bool is_trans(char c) { return up(c) == 'N' || up(c) == 'T' || up(c) == 'C'; }
bool is_diag(char c) { return up(c) == 'N' || up(c) == 'U'; }
bool is_vn(char c) { return up(c) == 'V' || up(c) == 'N'; }
int lead(int n) { return std::max(1, n); }

}  // namespace

int dgesv(int n, int nrhs, double* a, int lda, int* ipiv, double* b, int ldb) {
  if (n < 0) return -1;
  if (nrhs < 0) return -2;
  if (lda < lead(n)) return -4;
  if (ldb < lead(n)) return -7;
  int info = 0;
  dgesv_(&n, &nrhs, a, &lda, ipiv, b, &ldb, &info);
  return info;
}

int dsysv(char uplo, int n, int nrhs, double* a, int lda, int* ipiv, double* b, int ldb,
          double* work, int lwork) {
  if (!is_uplo(uplo)) return -1;
  if (n < 0) return -2;
  if (nrhs < 0) return -3;
  if (lda < lead(n)) return -5;
  if (ldb < lead(n)) return -8;
  if (lwork < 1) return -10;
  int info = 0;
  dsysv_(&uplo, &n, &nrhs, a, &lda, ipiv, b, &ldb, work, &lwork, &info, 1);
  return info;
}

int dgetrf(int m, int n, double* a, int lda, int* ipiv) {
  if (m < 0) return -1;
  if (n < 0) return -2;
  if (lda < lead(m)) return -4;
  int info = 0;
  dgetrf_(&m, &n, a, &lda, ipiv, &info);
  return info;
}

int dgeqrf(int m, int n, double* a, int lda, double* tau, double* work, int lwork) {
  if (m < 0) return -1;
  if (n < 0) return -2;
  if (lda < lead(m)) return -4;
  if (lwork < lead(n) && lwork != -1) return -7;
  int info = 0;
  dgeqrf_(&m, &n, a, &lda, tau, work, &lwork, &info);
  return info;
}

int dgesdd(char jobz, int m, int n, double* a, int lda, double* s, double* u, int ldu,
           double* vt, int ldvt, double* work, int lwork, int* iwork) {
  const char job = up(jobz);
  if (job != 'A' && job != 'S' && job != 'O' && job != 'N') return -1;
  if (m < 0) return -2;
  if (n < 0) return -3;
  if (lda < lead(m)) return -5;
  if (ldu < 1 || ((job == 'A' || job == 'S') && ldu < m)) return -8;
  if (ldvt < 1 || (job == 'A' && ldvt < n) || (job == 'S' && ldvt < std::min(m, n))) return -10;
  int info = 0;
  dgesdd_(&jobz, &m, &n, a, &lda, s, u, &ldu, vt, &ldvt, work, &lwork, iwork, &info, 1);
  return info;
}

int dpotrf(char uplo, int n, double* a, int lda) {
  if (!is_uplo(uplo)) return -1;
  if (n < 0) return -2;
  if (lda < lead(n)) return -4;
  int info = 0;
  dpotrf_(&uplo, &n, a, &lda, &info, 1);
  return info;
}

int dpptrf(char uplo, int n, double* ap) {
  if (!is_uplo(uplo)) return -1;
  if (n < 0) return -2;
  int info = 0;
  dpptrf_(&uplo, &n, ap, &info, 1);
  return info;
}

int dsyevr(char jobz, char range, char uplo, int n, double* a, int lda, int il, int iu,
           double abstol, int* m, double* w, double* z, int ldz, int* isuppz, double* work,
           int lwork, int* iwork, int liwork) {
  const bool wantz = up(jobz) == 'V';
  if (!is_vn(jobz)) return -1;
  if (up(range) != 'A' && up(range) != 'I') return -2;
  if (!is_uplo(uplo)) return -3;
  if (n < 0) return -4;
  if (lda < lead(n)) return -6;
  if (up(range) == 'I') {
    if (il < 1 || il > lead(n)) return -9;
    if (iu < std::min(n, il) || iu > n) return -10;
  }
  if (ldz < 1 || (wantz && ldz < n)) return -15;
  if (lwork < std::max(1, 26 * n)) return -18;
  if (liwork < std::max(1, 10 * n)) return -20;
  const double vl = 0.0, vu = 0.0;
  int info = 0;
  dsyevr_(&jobz, &range, &uplo, &n, a, &lda, &vl, &vu, &il, &iu, &abstol, m, w, z, &ldz, isuppz,
          work, &lwork, iwork, &liwork, &info, 1, 1, 1);
  return info;
}

int dgeev(char jobvl, char jobvr, int n, double* a, int lda, double* wr, double* wi, double* vl,
          int ldvl, double* vr, int ldvr, double* work, int lwork) {
  const bool wantvl = up(jobvl) == 'V', wantvr = up(jobvr) == 'V';
  if (!is_vn(jobvl)) return -1;
  if (!is_vn(jobvr)) return -2;
  if (n < 0) return -3;
  if (lda < lead(n)) return -5;
  if (ldvl < 1 || (wantvl && ldvl < n)) return -9;
  if (ldvr < 1 || (wantvr && ldvr < n)) return -11;
  const int minimum = (wantvl || wantvr) ? std::max(1, 4 * n) : std::max(1, 3 * n);
  if (lwork < minimum) return -13;
  int info = 0;
  dgeev_(&jobvl, &jobvr, &n, a, &lda, wr, wi, vl, &ldvl, vr, &ldvr, work, &lwork, &info, 1, 1);
  return info;
}

int dgglse(int m, int n, int p, double* a, int lda, double* b, int ldb, double* c, double* d,
           double* x, double* work, int lwork) {
  if (m < 0) return -1;
  if (n < 0) return -2;
  if (p < 0 || p > n || p < n - m) return -3;
  if (lda < lead(m)) return -5;
  if (ldb < lead(p)) return -7;
  if (lwork < std::max(1, m + n + p)) return -12;
  int info = 0;
  dgglse_(&m, &n, &p, a, &lda, b, &ldb, c, d, x, work, &lwork, &info);
  return info;
}

int dtrsm(char side, char uplo, char transa, char diag, int m, int n, double alpha,
          const double* a, int lda, double* b, int ldb) {
  const bool left = up(side) == 'L';
  if (!left && up(side) != 'R') return -1;
  if (!is_uplo(uplo)) return -2;
  if (!is_trans(transa)) return -3;
  if (!is_diag(diag)) return -4;
  if (m < 0) return -5;
  if (n < 0) return -6;
  if (lda < lead(left ? m : n)) return -9;
  if (ldb < lead(m)) return -11;
  dtrsm_(&side, &uplo, &transa, &diag, &m, &n, &alpha, a, &lda, b, &ldb, 1, 1, 1, 1);
  return 0;
}

int dtrmv(char uplo, char trans, char diag, int n, const double* a, int lda, double* x, int incx) {
  if (!is_uplo(uplo)) return -1;
  if (!is_trans(trans)) return -2;
  if (!is_diag(diag)) return -3;
  if (n < 0) return -4;
  if (lda < lead(n)) return -6;
  if (incx == 0) return -8;
  dtrmv_(&uplo, &trans, &diag, &n, a, &lda, x, &incx, 1, 1, 1);
  return 0;
}

int dtpmv(char uplo, char trans, char diag, int n, const double* ap, double* x, int incx) {
  if (!is_uplo(uplo)) return -1;
  if (!is_trans(trans)) return -2;
  if (!is_diag(diag)) return -3;
  if (n < 0) return -4;
  if (incx == 0) return -7;
  dtpmv_(&uplo, &trans, &diag, &n, ap, x, &incx, 1, 1, 1);
  return 0;
}

int dtpsv(char uplo, char trans, char diag, int n, const double* ap, double* x, int incx) {
  if (!is_uplo(uplo)) return -1;
  if (!is_trans(trans)) return -2;
  if (!is_diag(diag)) return -3;
  if (n < 0) return -4;
  if (incx == 0) return -7;
  dtpsv_(&uplo, &trans, &diag, &n, ap, x, &incx, 1, 1, 1);
  return 0;
}

int dgemm(char transa, char transb, int m, int n, int k, double alpha, const double* a, int lda,
          const double* b, int ldb, double beta, double* c, int ldc) {
  if (!is_trans(transa)) return -1;
  if (!is_trans(transb)) return -2;
  if (m < 0) return -3;
  if (n < 0) return -4;
  if (k < 0) return -5;
  const int rows_a = up(transa) == 'N' ? m : k;
  const int rows_b = up(transb) == 'N' ? k : n;
  if (lda < lead(rows_a)) return -8;
  if (ldb < lead(rows_b)) return -10;
  if (ldc < lead(m)) return -13;
  dgemm_(&transa, &transb, &m, &n, &k, &alpha, a, &lda, b, &ldb, &beta, c, &ldc, 1, 1);
  return 0;
}

}  // namespace pm::lapack

// Checked calls of the LAPACK and BLAS routines used by the dense matrix
// code.
//
// The reference LAPACK and BLAS report an argument error through XERBLA,
// which prints a line and stops the process. A library must not end its
// host, so every wrapper here repeats the routine's own argument checks
// first: a bad argument returns the negative info LAPACK would report
// (minus the position of the argument) without calling the routine; a BLAS
// routine, which has no info, is then simply not called. Letters are
// compared without regard to case, as LAPACK does.
#pragma once

namespace pm::lapack {

int dgesv(int n, int nrhs, double* a, int lda, int* ipiv, double* b, int ldb);
int dsysv(char uplo, int n, int nrhs, double* a, int lda, int* ipiv, double* b, int ldb,
          double* work, int lwork);
int dgetrf(int m, int n, double* a, int lda, int* ipiv);
int dgeqrf(int m, int n, double* a, int lda, double* tau, double* work, int lwork);
int dgesdd(char jobz, int m, int n, double* a, int lda, double* s, double* u, int ldu,
           double* vt, int ldvt, double* work, int lwork, int* iwork);
int dpotrf(char uplo, int n, double* a, int lda);
int dpptrf(char uplo, int n, double* ap);
// RANGE 'A' or 'I' (VL and VU unused); m receives the number of eigenvalues.
int dsyevr(char jobz, char range, char uplo, int n, double* a, int lda, int il, int iu,
           double abstol, int* m, double* w, double* z, int ldz, int* isuppz, double* work,
           int lwork, int* iwork, int liwork);
int dgeev(char jobvl, char jobvr, int n, double* a, int lda, double* wr, double* wi, double* vl,
          int ldvl, double* vr, int ldvr, double* work, int lwork);
int dgglse(int m, int n, int p, double* a, int lda, double* b, int ldb, double* c, double* d,
           double* x, double* work, int lwork);

// BLAS: each returns 0 after the call, or the negative position of the
// first bad argument when the routine was not called.
int dtrsm(char side, char uplo, char transa, char diag, int m, int n, double alpha,
          const double* a, int lda, double* b, int ldb);
int dtrmv(char uplo, char trans, char diag, int n, const double* a, int lda, double* x, int incx);
int dtpmv(char uplo, char trans, char diag, int n, const double* ap, double* x, int incx);
int dtpsv(char uplo, char trans, char diag, int n, const double* ap, double* x, int incx);
int dgemm(char transa, char transb, int m, int n, int k, double alpha, const double* a, int lda,
          const double* b, int ldb, double beta, double* c, int ldc);

}  // namespace pm::lapack

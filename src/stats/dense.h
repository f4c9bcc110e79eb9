// Dense matrix services on plain arrays of doubles (internal part; the
// exported PMgetMatrix*, PMcalc*Dense, PMgetEig* and PMregress functions
// are declared in pemlo.h).
//
// Storage: the PMgetMatrix* family, cholesky_decomposition, PMgetMatrixSoln
// and MMproduct take row-major arrays (element (i, j) of an m x n matrix at
// i*n + j); the record helpers take LAPACK's column-major order.
#pragma once

#include "pemlo.h"

struct lmat;
struct SparseFactor;

namespace pm {

// A singular matrix (LAPACK found an exactly zero pivot).
inline constexpr int kErrSingularMatrix = PMERR_SINGULAR_MATRIX;

// Solves A x = b for the row-major n x n A: 0, 2598 singular, 2025 bad
// argument, 2001 memory.
int PMgetMatrixSoln(int n, const double* a, const double* b, double* x);
// Cholesky factor in place of the named row-major triangle ('U': A = U'U,
// 'L': A = LL'); LAPACK's info, -1 for a bad letter.
int cholesky_decomposition(int n, char uplo, double* a);
// R = P Q for row-major P (rows x inner) and Q (inner x cols).
void MMproduct(int rows, int inner, int cols, const double* p, const double* q, double* r);

// Record helpers (column-major, dense records only).
// Upper Cholesky factor of the dense lmat A into F; status 2 when A is
// positive definite, else 1. 0, 2029 sparse A, 2025, 2015, or the code of
// SparseFactor_Resize.
int cla_FactorizeCholesky(const lmat* a, SparseFactor* f, int* status);
// x = op(F)^-1 b (x and b may be the same array); 0, or 2015 for a sparse F.
int cla_FactorFSolve(const SparseFactor* f, char uplo, char trans, double* x, const double* b);
// x = op(F) b; 0, or 2015 for a sparse F.
int cla_FactorTimesVector(const SparseFactor* f, char uplo, char trans, const double* b, double* x);
// C = op(A) op(B) for dense n x n matrices; 0, or 2029 when A or B is not
// a full dense matrix.
int cla_LMatrixTimesLMatrix(const lmat* a, const char* transa, const lmat* b, const char* transb,
                            lmat* c);

// Symmetric eigen decomposition (row-major; eigenvalues ascending, vector k
// in Z[k*n .. k*n + n - 1]); LAPACK's info, -1 for a bad letter, 2001 when
// the work arrays cannot be allocated.
int eigen_value_decomposition(int n, char uplo, const double* a, double* w, double* z);
// The eigenvalues il .. iu (1-based, ascending) and their vectors; reads
// the upper triangle whatever the letter.
int eigen_value_range(int n, char uplo, const double* a, int il, int iu, double* w, double* z);
// As eigen_value_decomposition with the caller's absolute tolerance, reading
// the upper triangle for both letters: 0 after LAPACK ran (its info through
// *info), 2001 memory, -1 bad letter.
int cla_EigenVD(int n, char uplo, const double* a, double* w, double* z, int* info,
                double abstol);

}  // namespace pm

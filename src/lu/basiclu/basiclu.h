// BASICLU: the sparse LU kernel under LU engine 7 (XHLU).
//
// The kernel factors a square sparse matrix B (given column-wise) into row and
// column permutations, a unit lower triangular L and an upper triangular U,
// solves with the factors (dense or sparse right-hand sides, plain or
// transposed) and updates them after a column replacement (Forrest-Tomlin row
// etas or pure permutation updates).
//
// The kernel owns no memory. Its state lives in two caller-owned stores,
// `istore` (lu_int) and `xstore` (double), and six caller-owned factor arrays
// Li/Lx, Ui/Ux, Wi/Wx. When an array is too small a call answers
// BASICLU_MORE_MEMORY with the missing counts in xstore[BASICLU_EXTRA_*]; the
// caller enlarges the arrays (keeping their contents), writes the new
// capacities into xstore[BASICLU_*_CAPACITY] and repeats the call (a
// factorization with resume != 0). `basiclu_object` does this itself.
#pragma once

#include <cstdint>
#include <vector>

using lu_int = std::int32_t;

// Status codes of every kernel entry point (also stored in BASICLU_STATUS).
enum : lu_int {
  BASICLU_OK = 0,
  BASICLU_MORE_MEMORY = 1,
  BASICLU_SINGULAR_WARNING = 2,
  BASICLU_BAD_STORE = -1,
  BASICLU_BAD_CALL = -2,
  BASICLU_MISSING_ARGUMENT = -3,
  BASICLU_BAD_ARGUMENT = -4,
  BASICLU_UPDATE_LIMIT = -5,
  BASICLU_SINGULAR_UPDATE = -6,
  BASICLU_BAD_OBJECT = -8,
  BASICLU_NO_MEMORY = -9
};

// Validity mark held in istore[0] and xstore[0].
inline constexpr lu_int BASICLU_HASH = 7743090;

// Sizes of the stores for dimension m.
inline constexpr std::int64_t basiclu_istore_size(std::int64_t m) { return 1024 + 21 * m; }
inline constexpr std::int64_t basiclu_xstore_size(std::int64_t m) { return 1024 + 4 * m; }

// Entries of xstore: parameters (set by the caller), statistics (written by
// every call) and private state (must not be changed by the caller).
enum : lu_int {
  BASICLU_L_CAPACITY = 1,
  BASICLU_U_CAPACITY = 2,
  BASICLU_W_CAPACITY = 3,
  BASICLU_DROP_TOLERANCE = 4,
  BASICLU_ABS_PIVOT_TOLERANCE = 5,
  BASICLU_REL_PIVOT_TOLERANCE = 6,
  BASICLU_NZ_BIAS = 7,
  BASICLU_SEARCH_LIMIT = 8,
  BASICLU_LINE_PAD = 9,
  BASICLU_LINE_STRETCH = 10,
  BASICLU_COMPRESS_THRESHOLD = 11,
  BASICLU_SPARSE_THRESHOLD = 12,
  BASICLU_ROW_SEARCH = 14,

  BASICLU_DIM = 64,
  BASICLU_STATUS = 65,
  BASICLU_EXTRA_L = 66,
  BASICLU_EXTRA_U = 67,
  BASICLU_EXTRA_W = 68,
  BASICLU_NUPDATE = 70,
  BASICLU_NFORREST = 71,
  BASICLU_FACTOR_COUNT = 72,
  BASICLU_NUPDATE_TOTAL = 73,
  BASICLU_NFORREST_TOTAL = 74,
  BASICLU_NPERMUTE_TOTAL = 75,
  BASICLU_LNZ = 76,
  BASICLU_UNZ = 77,
  BASICLU_RNZ = 78,
  BASICLU_PIVOT_MIN = 79,
  BASICLU_PIVOT_MAX = 80,
  BASICLU_UPDATE_COST = 81,
  BASICLU_TIME_FACTOR = 82,
  BASICLU_TIME_SOLVE = 83,
  BASICLU_TIME_UPDATE = 84,
  BASICLU_TIME_FACTOR_TOTAL = 85,
  BASICLU_TIME_SOLVE_TOTAL = 86,
  BASICLU_TIME_UPDATE_TOTAL = 87,
  BASICLU_L_FLOPS = 88,
  BASICLU_U_FLOPS = 89,
  BASICLU_R_FLOPS = 90,
  BASICLU_CONDEST_L = 91,
  BASICLU_CONDEST_U = 92,
  BASICLU_ETA_MAX = 93,
  BASICLU_NORM_L = 94,
  BASICLU_NORM_U = 95,
  BASICLU_NORMEST_LINV = 96,
  BASICLU_NORMEST_UINV = 97,
  BASICLU_ONE_NORM = 98,
  BASICLU_INF_NORM = 99,
  BASICLU_MATRIX_NNZ = 100,
  BASICLU_RANK = 101,
  BASICLU_BUMP_DIM = 102,
  BASICLU_BUMP_NNZ = 103,
  BASICLU_SEARCH_COUNT = 104,
  BASICLU_EXPAND_COUNT = 105,
  BASICLU_GARBAGE_COUNT = 106,
  BASICLU_FACTOR_OPS = 107,
  BASICLU_TIME_SINGLETONS = 108,
  BASICLU_TIME_SEARCH = 109,
  BASICLU_TIME_ELIMINATION = 110,
  BASICLU_RESIDUAL = 111,
  BASICLU_UPDATE_PIVOT_ERROR = 120,

  BASICLU_RESUME_STEP = 256,
  BASICLU_FTRAN_COL = 257,
  BASICLU_BTRAN_ROW = 258,
  BASICLU_PIVOT_ROW = 259,
  BASICLU_PIVOT_COL = 260,
  BASICLU_RANK_DEFICIT = 261,
  BASICLU_MIN_COL_COUNT = 262,
  BASICLU_MIN_ROW_COUNT = 263,
  BASICLU_MARKER = 266,
  BASICLU_UPDATE_COST_NUM = 267,
  BASICLU_UPDATE_COST_DEN = 268,
  BASICLU_PIVOT_LENGTH = 269
};

// Singular positions of a factorization: `nsing` pairs (row, column).
// A nonzero status means the record is not valid.
struct basiclu_singular_record {
  int status = 0;
  int nsing = 0;
  int* sing_row_idx = nullptr;
  int* sing_col_idx = nullptr;
};

// The kernel object: the stores, the factor arrays and the result vector of
// the last sparse solve. Its operations answer the kernel's memory requests.
struct basiclu_object {
  std::vector<lu_int> istore;
  std::vector<double> xstore;
  std::vector<lu_int> Li, Ui, Wi;
  std::vector<double> Lx, Ux, Wx;
  std::vector<double> lhs;  // result of the last sparse solve, scattered
  std::vector<lu_int> ilhs; // its nonzero pattern
  lu_int nzlhs = 0;
  double realloc_factor = 1.5;
  basiclu_singular_record* lu_ptr = nullptr;
};

namespace pm {

// ---- kernel entry points ----
const char* basiclu_get_version_string();
const char* basiclu_get_githash();

// Sets up the stores for dimension m >= 1 (capacities 0, default parameters).
lu_int lu_initialize(lu_int m, lu_int* istore, double* xstore);

lu_int basiclu_factorize(lu_int* istore, double* xstore, lu_int* Li, double* Lx, lu_int* Ui,
                         double* Ux, lu_int* Wi, double* Wx, const lu_int* Bbegin,
                         const lu_int* Bend, const lu_int* Bi, const double* Bx, lu_int resume);

lu_int basiclu_get_factors(lu_int* istore, double* xstore, lu_int* Li, double* Lx, lu_int* Ui,
                           double* Ux, lu_int* Wi, double* Wx, lu_int* rowperm, lu_int* colperm,
                           lu_int* Lcolptr, lu_int* Lrowidx, double* Lvalue, lu_int* Ucolptr,
                           lu_int* Urowidx, double* Uvalue);

lu_int basiclu_solve_dense(lu_int* istore, double* xstore, lu_int* Li, double* Lx, lu_int* Ui,
                           double* Ux, lu_int* Wi, double* Wx, const double* rhs, double* lhs,
                           char trans);

lu_int basiclu_solve_sparse(lu_int* istore, double* xstore, lu_int* Li, double* Lx, lu_int* Ui,
                            double* Ux, lu_int* Wi, double* Wx, lu_int nrhs, const lu_int* irhs,
                            const double* xrhs, lu_int* p_nlhs, lu_int* ilhs, double* lhs,
                            char trans);

lu_int basiclu_solve_for_update(lu_int* istore, double* xstore, lu_int* Li, double* Lx,
                                lu_int* Ui, double* Ux, lu_int* Wi, double* Wx, lu_int nrhs,
                                const lu_int* irhs, const double* xrhs, lu_int* p_nlhs,
                                lu_int* ilhs, double* lhs, char trans);

lu_int basiclu_update(lu_int* istore, double* xstore, lu_int* Li, double* Lx, lu_int* Ui,
                      double* Ux, lu_int* Wi, double* Wx, double xtbl);

// ---- object interface ----
lu_int basiclu_obj_initialize(basiclu_object* obj, lu_int m);
void basiclu_obj_free(basiclu_object* obj);
lu_int basiclu_obj_factorize(basiclu_object* obj, const lu_int* Bbegin, const lu_int* Bend,
                             const lu_int* Bi, const double* Bx);
lu_int basiclu_obj_get_factors(basiclu_object* obj, lu_int* rowperm, lu_int* colperm,
                               lu_int* Lcolptr, lu_int* Lrowidx, double* Lvalue,
                               lu_int* Ucolptr, lu_int* Urowidx, double* Uvalue);
lu_int basiclu_obj_solve_dense(basiclu_object* obj, const double* rhs, double* lhs, char trans);
lu_int basiclu_obj_solve_sparse(basiclu_object* obj, lu_int nrhs, const lu_int* irhs,
                                const double* xrhs, char trans);
lu_int basiclu_obj_solve_for_update(basiclu_object* obj, lu_int nrhs, const lu_int* irhs,
                                    const double* xrhs, char trans, lu_int want_solution);
lu_int basiclu_obj_update(basiclu_object* obj, double xtbl);
lu_int basiclu_obj_get_singularity_count(basiclu_object* obj, lu_int* count);
lu_int basiclu_obj_get_singularity_at(basiclu_object* obj, lu_int k, lu_int* row, lu_int* col);

}  // namespace pm

// Internal declarations of the BASICLU kernel: the working record loaded
// from the stores at the start of every call, and the routines that work on
// it. Internal consistency conditions are checked with assert (debug builds).
#pragma once

#include <cassert>
#include <cstdint>

#include "lu/basiclu/basiclu.h"

// The working record of one kernel call. Scalars mirror xstore entries; the
// pointers are views into the stores and the caller's factor arrays.
struct lu_record {
  // parameters
  lu_int Lmem = 0, Umem = 0, Wmem = 0;
  double drop_tol = 0, abs_pivot_tol = 0, rel_pivot_tol = 0;
  lu_int nz_bias = 0, search_limit = 0, pad = 0;
  double stretch = 0, compress_threshold = 0, sparse_threshold = 0;
  lu_int search_rows = 0;

  lu_int m = 0;

  // statistics
  lu_int extra_L = 0, extra_U = 0, extra_W = 0;
  lu_int nupdate = 0, nforrest = 0, factor_count = 0, nupdate_total = 0, nforrest_total = 0,
         npermute_total = 0;
  lu_int Lnz = 0, Unz = 0, Rnz = 0;
  double pivot_min = 0, pivot_max = 0;
  double time_factor = 0, time_solve = 0, time_update = 0;
  double time_factor_total = 0, time_solve_total = 0, time_update_total = 0;
  std::int64_t L_flops = 0, U_flops = 0, R_flops = 0;
  double L_condest = 0, U_condest = 0, eta_max = 0, L_norm = 0, U_norm = 0;
  double Linv_normest = 0, Uinv_normest = 0, onenorm = 0, infnorm = 0;
  lu_int matrix_nnz = 0, rank = 0, bump_dim = 0, bump_nz = 0, search_count = 0,
         expand_count = 0, garbage_count = 0;
  std::int64_t factor_ops = 0;
  double time_singletons = 0, time_search = 0, time_elimination = 0, residual = 0;
  double update_pivot_error = 0;

  // private state
  lu_int resume_step = 0, ftran_col = -1, btran_row = -1, pivot_row = -1, pivot_col = -1;
  lu_int rank_deficit = 0, min_col_count = 1, min_row_count = 1, marker = 0;
  double update_cost_num = 0, update_cost_den = 1;
  lu_int pivotlen = 0;

  // factor arrays
  lu_int* Lindex = nullptr;
  double* Lvalue = nullptr;
  lu_int* Uindex = nullptr;
  double* Uvalue = nullptr;
  lu_int* Windex = nullptr;
  double* Wvalue = nullptr;

  // istore arrays (names during the factorization)
  lu_int* col_count_flink = nullptr;
  lu_int* col_count_blink = nullptr;
  lu_int* row_count_flink = nullptr;
  lu_int* row_count_blink = nullptr;
  lu_int* Wbegin = nullptr;
  lu_int* Wend = nullptr;
  lu_int* Wflink = nullptr;
  lu_int* Wblink = nullptr;
  lu_int* pinv = nullptr;
  lu_int* qinv = nullptr;
  lu_int* Lbegin_p = nullptr;
  lu_int* Ubegin = nullptr;
  lu_int* iwork0 = nullptr;

  // the same memory under its names after the factorization
  lu_int* pivotcol = nullptr;   // col_count_flink
  lu_int* pivotrow = nullptr;   // col_count_blink
  lu_int* Rbegin = nullptr;     // row_count_flink[0..m]
  lu_int* Rrow = nullptr;       // row_count_flink[m+1..]
  lu_int* iwork1 = nullptr;     // row_count_blink
  lu_int* Lbegin = nullptr;     // Wbegin + m + 1
  lu_int* Ltbegin = nullptr;    // Wend + m + 1
  lu_int* Ltbegin_p = nullptr;  // Wflink + m + 1
  lu_int* p = nullptr;          // Wblink + m + 1
  lu_int* pmap = nullptr;       // pinv
  lu_int* qmap = nullptr;       // qinv
  lu_int* marked = nullptr;     // iwork0

  // xstore work arrays
  double* dwork0 = nullptr;
  double* dwork1 = nullptr;
  double* col_pivot = nullptr;
  double* row_pivot = nullptr;
};

namespace pm {

// ---- store (lu_store.cpp) ----
lu_int lu_load(lu_record* record, lu_int* istore, double* xstore, lu_int* Li, double* Lx,
               lu_int* Ui, double* Ux, lu_int* Wi, double* Wx);
lu_int lu_save(const lu_record* record, lu_int* istore, double* xstore, lu_int status);
void lu_reset(lu_record* record);
void lu_garbage_perm(lu_record* record);
void lu_tic(double tic[2]);
double lu_toc(const double tic[2]);

// ---- line files (lu_file.cpp) ----
void lu_file_empty(lu_int nlines, lu_int* begin, lu_int* end, lu_int* next, lu_int* prev,
                   lu_int fmem);
void lu_file_reappend(lu_int line, lu_int nlines, lu_int* begin, lu_int* end, lu_int* next,
                      lu_int* prev, lu_int* index, double* value, lu_int extra_space);
lu_int lu_file_compress(lu_int nlines, lu_int* begin, lu_int* end, const lu_int* next,
                        lu_int* index, double* value, double stretch, lu_int pad);
lu_int lu_file_diff(lu_int nlines, const lu_int* begin, const lu_int* end, const lu_int* begin2,
                    const lu_int* end2, const lu_int* index, const double* value);

// ---- factorization (lu_singletons.cpp, lu_setup_bump.cpp, lu_markowitz.cpp,
//      lu_pivot.cpp, lu_build_factors.cpp, lu_condest.cpp) ----
lu_int lu_singletons(lu_record* record, const lu_int* Bbegin, const lu_int* Bend,
                     const lu_int* Bi, const double* Bx);
lu_int lu_setup_bump(lu_record* record, const lu_int* Bbegin, const lu_int* Bend,
                     const lu_int* Bi, const double* Bx);
lu_int lu_factorize_bump(lu_record* record);
lu_int lu_markowitz(lu_record* record);
lu_int lu_pivot(lu_record* record);
void lu_remove_col(lu_record* record, lu_int j);
lu_int lu_build_factors(lu_record* record);
double lu_condest(lu_int m, const lu_int* begin, const lu_int* index, const double* value,
                  const double* pivot, const lu_int* perm, int upper, double* work,
                  double* norm_out, double* normest_out);
double lu_normest(lu_int m, const lu_int* begin, const lu_int* index, const double* value,
                  const double* pivot, const lu_int* perm, int upper, double* work);
void lu_matrix_norm(lu_record* record, const lu_int* Bbegin, const lu_int* Bend,
                    const lu_int* Bi, const double* Bx);
void lu_residual_test(lu_record* record, const lu_int* Bbegin, const lu_int* Bend,
                      const lu_int* Bi, const double* Bx);

// ---- solves (lu_dfs.cpp, lu_solve_*.cpp) ----
lu_int lu_solve_symbolic(lu_int m, const lu_int* begin, const lu_int* end, const lu_int* index,
                         lu_int nrhs, const lu_int* irhs, lu_int* xi, lu_int* pstack,
                         lu_int* marked, lu_int M);
lu_int lu_dfs(lu_int i, const lu_int* begin, const lu_int* end, const lu_int* index, lu_int top,
              lu_int* xi, lu_int* pstack, lu_int* marked, lu_int M);
lu_int lu_solve_triangular(lu_int nz_symb, const lu_int* pattern_symb, const lu_int* begin,
                           const lu_int* end, const lu_int* index, const double* value,
                           const double* pivot, double droptol, double* lhs, lu_int* pattern,
                           std::int64_t* flops);
void lu_solve_dense(lu_record* record, const double* rhs, double* lhs, char trans);
void lu_solve_sparse(lu_record* record, lu_int nrhs, const lu_int* irhs, const double* xrhs,
                     lu_int* p_nlhs, lu_int* ilhs, double* lhs, char trans);
// Pieces of the sparse solves shared with the solve for update.
lu_int lu_solve_sparse_lower(lu_record* record, lu_int nrhs, const lu_int* irhs,
                             const double* xrhs);
void lu_solve_sparse_upper(lu_record* record, lu_int nz, lu_int* p_nlhs, lu_int* ilhs,
                           double* lhs);
void lu_solve_sparse_trans_lower(lu_record* record, lu_int nz, lu_int M, lu_int* p_nlhs,
                                 lu_int* ilhs, double* lhs, bool count_etas);
lu_int lu_solve_for_update(lu_record* record, lu_int nrhs, const lu_int* irhs,
                           const double* xrhs, lu_int* p_nlhs, lu_int* ilhs, double* lhs,
                           char trans);

// ---- update (lu_update.cpp) ----
lu_int lu_update(lu_record* record, double xtbl);

// ---- count lists: entry m+c heads the circular list of count c ----
inline void lu_list_add(lu_int e, lu_int c, lu_int* flink, lu_int* blink, lu_int m,
                        lu_int* min) {
  assert(flink[e] == e && blink[e] == e);
  const lu_int head = m + c;
  const lu_int last = blink[head];
  flink[last] = e;
  blink[e] = last;
  flink[e] = head;
  blink[head] = e;
  if (min && c > 0 && c < *min) *min = c;
}

inline void lu_list_remove(lu_int e, lu_int* flink, lu_int* blink) {
  flink[blink[e]] = flink[e];
  blink[flink[e]] = blink[e];
  flink[e] = e;
  blink[e] = e;
}

inline void lu_list_move(lu_int e, lu_int c, lu_int* flink, lu_int* blink, lu_int m,
                         lu_int* min) {
  lu_list_remove(e, flink, blink);
  lu_list_add(e, c, flink, blink, m, min);
}

// The dwork1 vector doubles as an integer stack (m ints fit in m doubles).
inline lu_int* lu_int_scratch(double* dwork) { return reinterpret_cast<lu_int*>(dwork); }

inline bool lu_is_trans(char trans) { return trans == 'T' || trans == 't'; }

}  // namespace pm

// The flat copy of a model's linear data that every MIP step works on
// (`lpdata`): the matrix by columns and by rows, the sparse objective row,
// optional copies of bounds and right-hand sides, per-row and per-column
// marks and classes, nonlinear, conic and semidefinite markers, the
// objective classes, and the row activity bounds (rowbounds.cpp) kept
// incrementally as column bounds change.
//
// Arrays come from the allocation helpers (core/alloc.h) and are sized once
// with room for extra rows (cuts) and columns, so that the search can grow
// the problem without moving data. A record belongs to one owner and one
// thread.
#pragma once

#include <cstdint>

#include "core/containers/lmat.h"

struct ModelRecord;

namespace pm {

// Row signs (`row_sign`).
inline constexpr int kRowSignL = 1;      // a <= row
inline constexpr int kRowSignG = -1;     // a >= row
inline constexpr int kRowSignE = 0;      // an equality (and a spare row)
inline constexpr int kRowSignFree = -2;  // an 'N' row: in no activity computation

// Status bits shared by `row_status` and `obj_status`.
inline constexpr int kRowIntegralCoefs = 0x1;  // every free coefficient integral (row classes)
inline constexpr int kRowStale = 0x2;          // activity bounds must be recomputed before use
inline constexpr int kRowDeleted = 0x4;        // skipped by every update
inline constexpr int kRowStatusBit8 = 0x8;     // cleared by the second full setup
inline constexpr int kRowNonlinear = 0x10;     // nonlinear row (or objective)
inline constexpr int kRowIllConditioned = 0x40;  // large coefficients or non-integral products seen
inline constexpr int kRowManyGubMembers = 0x8000;  // more than 3 entries in GUB rows (row classes)

// Bits of `row_flags`.
inline constexpr int kRowFlagKnapsackConflict = 0x8;  // knapsack mark of the row classes
inline constexpr int kRowFlagNonlinear = 0x10;        // quadratic or general nonlinear row

// Bits of `col_flags`.
inline constexpr int kColFlagNonlinear = 0x10;        // occurs in a nonlinear term
inline constexpr int kColFlagConeLead = 0x200;        // leading member of a second-order cone
inline constexpr int kColFlagConeMember = 0x400;      // any other cone member
// 0x800 (tight integrality test) is kColTightIntegrality of mip/data/ipdata.h.
inline constexpr int kColFlagPosd = 0x1000000;        // entry of a semidefinite block

// Double bounds: a lower bound is finite above -1e28, an upper below 1e28;
// 1e30 is stored for an absent bound.
inline constexpr double kFiniteBound = 1e28;
inline constexpr double kInfBound = 1e30;

struct lpdata {
  lmat* acol;            // A by columns: n vectors, room for C; rows ascending within a column
  lmat* arow;            // A by rows: m vectors, room for R; same nonzero capacity as acol
  lmat* aux_mat;         // matrix attached by other subsystems; freed with the record
  int* obj_ind;          // objective row: columns above the objective threshold, ascending (in the int block)
  double* obj_val;       // objective row: the matching costs (absent when the row is empty)
  int obj_nnz;           // length of the objective row
  int obj_status;        // objective status: kRowStale, kRowNonlinear, kRowIllConditioned
  int obj_nterms;        // terms counted in the objective activity bounds
  int obj_nfin_min;      // terms with a finite contribution to the minimum objective
  int obj_nfin_max;      // terms with a finite contribution to the maximum objective
  int obj_nupdates;      // incremental objective updates since the last recompute
  double obj_maxres;     // 0 minus the finite part of the maximum objective
  double obj_minres;     // 0 minus the finite part of the minimum objective
  double* obj_dense;     // optional dense costs (n entries), not owned
  ModelRecord* obj_model;  // model whose costs are read when obj_dense is absent
  int obj_nnonlin;       // quadratic plus nonlinear objective terms
  double obj_cmax;       // largest |c_j| above the objective threshold (0 when none)
  double obj_clast;      // |c_j| of the highest-numbered column above the threshold
  double obj_aux;        // objective auxiliary value; bound reasoning on the objective only while 0
  int* row_sign;         // per row: kRowSignL/G/E/Free; heads and owns the int block (R)
  int iblock_size;       // ints in the int block
  int* row_iwork;        // objective-class option: work array of the int block (R + 2)
  signed char* row_class;  // type letters, overwritten by the row classes (R + 1)
  char* row_type;        // type letters 'E', 'L', 'G', 'N' as loaded (R + 1)
  int* vub_col;          // per model row: continuous column of a variable-upper-bound row
  int n_vub_rows;        // rows recorded in vub_col
  std::int16_t* col_class;  // column-class codes (C + 1)
  void* aux_buf;         // buffer attached by other subsystems; freed with the record
  int* col_cnt_a;        // per-column count attached by others; owns the pair's allocation (2C)
  int* col_cnt_b;        // second per-column count (in col_cnt_a's allocation)
  int obj_sense;         // 1 minimize, -1 maximize
  double obj_sign;       // +1.0 minimizing, -1.0 maximizing
  int ncols;             // n
  int nrows;             // m
  int ncones;            // cones of the model
  int nposd;             // semidefinite blocks of the model
  int nnz;               // nonzeros of A (sum of acol's column lengths)
  int row_cap;           // R = m + extra rows
  int extra_cols;        // extra columns as passed
  int n_added_cols;      // columns added after construction
  double obj_const;      // objective constant
  double zero_tol;       // coefficient zero tolerance
  int has_acol;          // 1 once acol was built
  int has_arow;          // 1 once the constructor built arow
  int has_nnz;           // 1 once nnz is known
  double* col_lb;        // copy-bounds option: lower bounds (C); heads the owned bound block
  double* col_ub;        // upper bounds (C)
  double* row_rhs;       // right-hand sides (m)
  char* bnd_row_type;    // copy-bounds option: type letters fetched with the bounds (R)
  lmat* acol_orig;       // coefficients as loaded, kept by code that changes coefficients
  int* row_nfin_min;     // per row: terms with a finite contribution to the minimum activity
  int* row_nfin_max;     // per row: the same for the maximum activity
  int* row_nterms;       // per row: terms (entries plus the slack of an inequality)
  int* row_status;       // per row: status bits above (R + 1), always allocated
  double* row_maxres;    // per row: b minus the finite part of the maximum; owns the residual block
  double* row_minres;    // per row: b minus the finite part of the minimum
  double* row_amax;      // per row: largest |a| (set by the full setups) (R + 1)
  int* row_nupdates;     // per row: incremental updates since the last recompute
  int n_stale_rows;      // rows carrying kRowStale
  int* col_flags;        // per column flag bits above (C + 1)
  int* row_flags;        // per row flag bits above (R + 1)
  int n_nl_rows;         // rows with kRowFlagNonlinear
  int has_nonlin;        // 1 when quadratic, conic, semidefinite or nonlinear data was found
  int n_qc_terms;        // quadratic terms seen
  int n_cone_members;    // cone memberships seen
  int n_posd_members;    // semidefinite block entries seen
  int nl_param;          // the model's convexity parameter with nonlinear terms, else 1
  int n_obj_classes;     // objective-class option: number of classes
  int* col_obj_class;    // objective-class option: class of each column (C)
  int* obj_class_order;  // objective-class option: columns by class, ascending within (C)
  int n_dropped_coefs;   // coefficients dropped as zero when acol was built
  int n_nl_pairs;        // pairs in nl_pairs
  int* nl_pairs;         // pairs attached by the MIP driver (2 per pair + 1)
  double rmax_val;       // largest coefficient range of a row; 1.0 initially
  int rmax_row;          // the row with that range; -1 while no range exceeds 1.0
  ModelRecord* model;    // the model the record was built from
};

// ---- construction (lpdata.cpp) -------------------------------------------

// Builds `lp` from `model`; 0, the status of PMgetDimensions or of the type
// query, 2001 out of memory, 2015 unreadable LP or quadratic data. The record
// is empty after any failure except a failed objective-class work array.
int lpdata_allocate(ModelRecord* model, int copy_bounds, int with_rowbounds, lpdata* lp,
                    int extra_rows, int extra_cols, int extra_nnz, int nl_unit, double zero_tol,
                    int with_objclasses);
// Light initialisation without arrays (dimensions, sense, constant, nnz).
int lpdata_set_dim(ModelRecord* model, lpdata* lp, double zero_tol);
// Frees everything the record owns and zeroes it; safe on a zeroed record.
void lpdata_delete(lpdata* lp);
// Frees acol and arow; has_acol and has_arow keep their values.
void lpdata_delete_a(lpdata* lp);
// Frees one of the two matrices.
void lpdata_delete_acol(lpdata* lp);
void lpdata_delete_arow(lpdata* lp);
// Builds acol by transposing arow when missing; 1 when acol exists afterwards.
int lpdata_create_acol(lpdata* lp);
// Builds arow from the model when missing; 1 when arow exists afterwards.
int lpdata_create_arow(lpdata* lp);
// Threshold above which a cost enters the objective row: max(zero_tol, 1e-10).
double lpdata_obj_threshold(const lpdata* lp);
// Cost of column j in the cost vector of obj_model (0 without one).
double lpdata_model_cost(const lpdata* lp, int j);
// Cost of column j: from obj_dense, else the cost vector of obj_model, else 0.
inline double lpdata_cost(const lpdata* lp, int j) {
  return lp->obj_dense ? lp->obj_dense[j] : lpdata_model_cost(lp, j);
}

// Stored entries of column j: acol's, else the model's column arrays (row
// indices may be stored complemented). *len = 0 when there are none.
void lpdata_column(const lpdata* lp, int j, const int** rows, const double** vals, int* len);

// A (column, weight) pair of the objective classes.
struct ColWeight {
  int col;       // column
  float weight;  // |c_j| in single precision
};
// Ascending comparator of the objective classes: -1, 0, 1 by weight.
int compare_w_sort(const void* a, const void* b);

// ---- row activity bounds (rowbounds.cpp) ----------------------------------

// Integer bounds of 32 bits: finite when not below kRowBoundsIntLbFinite
// (lower) or not above kRowBoundsIntUbFinite (upper).
inline constexpr int kRowBoundsIntLbFinite = -2147483645;
inline constexpr int kRowBoundsIntUbFinite = 2147483644;

// Full setup of rows start..m-1 and the objective from the model's bounds
// and right-hand sides (work: 2n + m doubles); 1, or 0 when unreadable.
int lpdata_setup_rowbounds(lpdata* lp, ModelRecord* model, double* work, int start,
                           const int* intmap, const int* int_lb, const int* int_ub);
// Full setup with the caller's bounds; right-hand sides from the model into
// work (m doubles); objective only when start is 0. 1, or 0 when unreadable.
int lpdata_setup_rowbounds2(lpdata* lp, ModelRecord* model, double* work, int start,
                            const double* lb, const double* ub, const int* intmap,
                            const int* int_lb, const int* int_ub);
// Recomputes row i from arow with right-hand sides rhs.
void lpdata_setup_rowbounds_irow(lpdata* lp, const double* rhs, const double* lb,
                                 const double* ub, const int* intmap, const int* int_lb,
                                 const int* int_ub, int i, const int* mask);
// Recomputes row i; b_i from rhs, or from the model when rhs is absent.
void lpdata_setup_rowbounds_irow_prob(ModelRecord* model, lpdata* lp, const double* lb,
                                      const double* ub, const double* rhs, const int* intmap,
                                      const int* int_lb, const int* int_ub, int i);
// Recomputes the objective row into the record.
void lpdata_setup_rowbounds_obj(lpdata* lp, const double* lb, const double* ub,
                                const int* intmap, const int* int_lb, const int* int_ub,
                                const int* mask);
// Row i without column k into the outputs; returns a_ik (0 when absent).
double lpdata_setup_rowbounds_irow2(const lpdata* lp, const double* rhs, const double* lb,
                                    const double* ub, const int* intmap, const int* int_lb,
                                    const int* int_ub, int i, const int* mask, int k,
                                    int* nterms, int* nfin_max, int* nfin_min, double* maxres,
                                    double* minres);
// The objective row (obj_ind/obj_val) without column k into the outputs.
void lpdata_setup_rowbounds_obj2(const lpdata* lp, const double* lb, const double* ub,
                                 const int* intmap, const int* int_lb, const int* int_ub,
                                 const int* mask, int k, int* nterms, int* nfin_max,
                                 int* nfin_min, double* maxres, double* minres);
// The same from a dense cost vector of n entries.
void lpdata_setup_rowbounds_obj3(const lpdata* lp, const double* lb, const double* ub,
                                 const double* costs, const int* intmap, const int* int_lb,
                                 const int* int_ub, const int* mask, int k, int* nterms,
                                 int* nfin_max, int* nfin_min, double* maxres, double* minres);
// Activity bounds of a row given as arrays (a cut); sign as row_sign.
void lpdata_cal_rowbounds_row(const lpdata* unused, int sign, int len, const int* cols,
                              const double* vals, int* nterms, int* nfin_min, int* nfin_max,
                              double rhs, double* maxres, double* minres, const double* lb,
                              const double* ub, const int* intmap, const int* int_lb,
                              const int* int_ub);
// Incremental updates of every row of column j and of the objective after
// one bound change (old value, then new). They allocate nothing.
void lpdata_update_row_lp_ubound(lpdata* lp, int j, double old_ub, double new_ub);
void lpdata_update_row_lp_lbound(lpdata* lp, int j, double old_lb, double new_lb);
void lpdata_update_row_ubound(lpdata* lp, int j, int old_ub, int new_ub);
void lpdata_update_row_lbound(lpdata* lp, int j, int old_lb, int new_lb);
// ~i for the first row proven infeasible, 0 when none; marks redundant rows.
int lpdata_test_infeas_rows(lpdata* lp, int* marks, double tol);
// Per-row largest (integer-column) coefficient into out, and rmax_val/rmax_row.
void lpdata_set_rmax(lpdata* lp, double* out, const int* intmap);
// Sets kRowStale on row i, counting it in n_stale_rows when it was clear.
void lpdata_mark_stale(lpdata* lp, int i);

}  // namespace pm

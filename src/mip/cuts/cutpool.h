// The model's cut pool: the cutting planes that branch-and-bound, the cut
// separators and some heuristics found for a model, with a state, flag bits,
// a class code, an age, a slack bound and the largest coefficient magnitude
// per cut.
//
// Cut k is the row sum(a_j x_j) sense rhs; its entries (column, coefficient)
// lie in vector k of `cut_rows`, cut after cut. While the model is solved in
// MIP mode the cuts become rows m .. m + ncuts - 1 of the model's own LP:
// first built into the column storage ("inserted", the model's `cut_valid`
// word), then counted in the row count, the column lengths and the nonzero
// count ("in use", the model's `cut_mark` word).
#pragma once

#include <vector>

#include "core/containers/lmat.h"
#include "model/record/model.h"

struct cutpool {
  lmat* cut_rows = nullptr;            // one vector per cut
  std::vector<int> col_cnt;            // pool entries per model column at the last insertion
  std::vector<char> sense;             // 'L', 'G', 'E'; 'N' marks a cut for deletion
  std::vector<double> cut_rhs;
  std::vector<double> slack_bound;     // 1e30: none known
  std::vector<double> coef_max;        // largest |a_j| of the cut
  std::vector<signed char> state;      // 0 inactive, 1 active, 2 permanently active
  std::vector<unsigned char> cut_flags;
  std::vector<signed char> cut_class;
  std::vector<int> age;                // LP solves in a row with the active cut's slack basic
  int ncuts = 0;
  int cut_cap = 0;                     // entries of every per-cut array
  int notouch_count = 0;
  int objcut_mark = 0;                 // carried for the sub-MIP code
  double objcut_value = 0.0;
  int col_cnt_len = 0;
  std::vector<int> chg_list;           // LP change list: positions, then the type bytes
  int chg_cap = 0;
};

namespace pm {

// Flag bits of `cut_flags` that the pool interprets (the cut code of
// branch-and-bound also sets 0x02 and 0x40; the pool carries them).
inline constexpr unsigned char kCutFlagNoBasisTest = 0x08;     // kept by the basis test, passed by searches
inline constexpr unsigned char kCutFlagBasisCandidate = 0x10;  // candidate of the basis-cut search
inline constexpr unsigned char kCutFlagReportSlack = 0x20;     // reported whenever its slack is basic
inline constexpr unsigned char kCutFlagNoTouch = 0x80;         // never removed, never folded

// The two pool state words of the model.
inline int& cuts_in_use(ModelRecord* model) { return model->cut_mark; }
inline int& cuts_inserted(ModelRecord* model) { return model->cut_valid; }

// ---- record and storage ----

// A new empty pool (all fields zero), or NULL when memory runs out.
cutpool* cp_create();
// Frees the pool with all its arrays and stores NULL; NULL does nothing.
void cp_destroy(cutpool** pool);
// Frees only the coefficients of all cuts (cut_rows := NULL).
void PMdeleteCutsVals(ModelRecord* model);
// Appends n cuts (row starts n + 1, entries starts[n]); states may be NULL
// (negative state: active). Entries with |a| <= drop_tol are dropped unless
// keep_all is set. 0, 2001, or the code of a failed solution-record resize.
int PMaddCuts(ModelRecord* model, int n, const signed char* states, const char* senses,
              const int* starts, const double* coefs, const int* cols, const double* rhs,
              double drop_tol, int keep_all, int capacity_hint);
// One active cut through PMaddCuts: sense 'G' for sign < 0, 'E' for 0, 'L'
// for sign > 0.
int cp_insert_one_cut_cutpool2(ModelRecord* model, int unused_a, int m, const int* cols,
                               const double* coefs, int unused_b, int sign, double rhs,
                               double drop_tol);
// One inactive cut appended to a pool directly: 0 or 2001.
int cp_insert_one_cut_cutpool(cutpool* pool, int m, const int* cols, const double* coefs,
                              int unused, int sign, double rhs);
// Grows the pool by l cut slots and h nonzeros (creating it): 0 or 2001.
int PMincCutpoolSpace(ModelRecord* model, int l, int h);
// Trims the pool to its use plus 100 cuts and 1000 nonzeros: 0 or 2001.
int PMfixCutpoolSpace(ModelRecord* model);
// Makes room for b more nonzeros.
void PMcheckFreeSpaceCutpool(ModelRecord* model, int b);
// Number of entries in use in cut_rows.
int cp_entries_in_use(const cutpool* pool);

// ---- states, flags, classes and aging ----

int PMsetCutsFlag(ModelRecord* model, int n, const int* cuts, const unsigned char* flags);
int PMunsetCutsFlag(ModelRecord* model, int n, const int* cuts, const unsigned char* flags);
void PMgetCutsFlag(ModelRecord* model, int n, const int* cuts, unsigned char* out);
int PMsetCutsClass(ModelRecord* model, int n, const int* cuts, const signed char* classes);
void PMgetCutsClass(ModelRecord* model, int n, const int* cuts, signed char* out);
void cp_mark_cut_as_notouch(ModelRecord* model, int k);
int PMsetCutsActive(ModelRecord* model, int n, const int* cuts);
int PMsetCutsPermActive(ModelRecord* model, int n, const int* cuts);
int PMunsetCutsActive(ModelRecord* model, int n, const int* cuts);
int PMmodifyCutsType(ModelRecord* model, int n, const int* cuts, const char* types);
void PMresetSlackCounter(ModelRecord* model);
void PMupdateSlackCounter(ModelRecord* model, const int* row_status);
int PMcheckBasisSlackCounter(ModelRecord* model, const int* row_status, int min_age, int keep,
                             int min_length);

// ---- pool cuts as rows of the model's LP ----

int PMinsertCuts(ModelRecord* model);
int PMinsertCutsA(ModelRecord* model);
int PMinsertCutsB(ModelRecord* model);
// Puts the pool's rows in use (inserting them first when needed).
int PMuseCuts(ModelRecord* model);
// Takes the pool's rows out of use.
void PMunuseCuts(ModelRecord* model);
// Row-type changes of LP rows r[i] < m + pool_cuts: 0, 2012, 2024, or the
// outside solver's result.
int PMmodifyCutsType_prob(ModelRecord* model, int pool_cuts, int count, const int* rows,
                          const char* types);
// Column j's pool entries (inserting the rows when needed).
int PMgetCutColPrt(ModelRecord* model, int j, int* count, int** rows, double** coefs);
// The active cuts through column j that the last LP left basic and slack.
void cp_get_active_on_j(ModelRecord* model, int j, int* count, int* cuts);

// ---- editing ----

int PMdeleteCuts(ModelRecord* model, int n, const int* cuts);
void PMdeleteFixed(ModelRecord* model, const double* lower, const double* upper);
int PMmodifyCutsRHS(ModelRecord* model, int n, int* cuts, const double* rhs);
int PMmodifyCutsAij(ModelRecord* model, int k, int j, double value);
int PMinsertCutsAij(ModelRecord* model, int k, int j, double value);
int PMreplaceCut(ModelRecord* model, int k, int n, const int* cols, const double* coefs,
                 char sense, signed char cut_class, double rhs);
// 1 when an entry was dropped from the last b cuts.
int cp_reduce_nnz_last_ncuts(ModelRecord* model, int b, const double* lower, const double* upper,
                             const int* col_status, int keep);
// Gives cut k new coefficients on its own columns (w: one int per model
// column, left marked) and a new sense and rhs: 0, 2012 or 2024.
int cp_modifyCut(ModelRecord* model, int k, char sense, int n, const int* cols,
                 const double* coefs, int* w, double rhs);
int PMinsertEmptySpacesCuts(ModelRecord* model, const int* counts);
int PMinsertEmptySpacesCut(ModelRecord* model, int k, int count);
int cp_modified_cut(ModelRecord* model, int k);

// ---- queries ----

int PMgetCutsInfo(ModelRecord* model, int* count, signed char* states);
int PMgetCut(ModelRecord* model, int k, signed char* state, unsigned char* flags,
             signed char* cut_class, char* sense, int* count, int* cols, double* coefs,
             double* rhs);
int PMgetCutPrt(ModelRecord* model, int k, signed char* state, char* sense,
                signed char* cut_class, int* count, int** cols, double** coefs, double* rhs);
// Cut k's nonzero entries with sign code -1 'G', +1 'L', 0 otherwise.
void cp_get_cut(cutpool* pool, int k, int* count, int* cols, double* coefs, double* rhs,
                int* sign);
int PMgetCutsConsType(ModelRecord* model, int n, const int* cuts, char* out);
int PMgetCutsRHS(ModelRecord* model, int n, const int* cuts, double* out);
int PMgetCutsViolation(ModelRecord* model, int n, const int* cuts, const double* x, double* out,
                       int scaled);
double cp_get_slack_bound(ModelRecord* model, int k);
void cp_set_slack_bound(ModelRecord* model, int k, double value);
double cp_get_cut_coef_max(ModelRecord* model, int k);
void cp_cal_slack_bounds(ModelRecord* model, int first, const double* lower, const double* upper);
double cp_cal_slack_bound(ModelRecord* model, int k, const double* lower, const double* upper);

// A cut reported by cp_check_for_inactive_cuts with |slack score|.
struct CutSlackRecord {
  int cut;
  double score;
};

// Searches: 1 when at least one cut was reported, else 0.
int cp_check_for_vio_cuts(ModelRecord* model, const double* x, const double* lower,
                          const double* upper, int* list, int* count, int max_count,
                          int length_limit, double tol);
int cp_check_for_inactive_cut(ModelRecord* model, const double* x, const double* unused_a,
                              const double* unused_b, int k, int force, double t1, double t2);
int cp_check_for_inactive_cuts(ModelRecord* model, const double* x, const double* lower,
                               const double* upper, CutSlackRecord* records, int* count,
                               int max_count, int min_length, double tol);
int cp_get_inactive_basis_cuts(ModelRecord* model, int* list, int* count, int max_count,
                               int min_length, int unused, const double* x, double tol);
int cp_get_inactive_cuts(ModelRecord* model, int older, int* list, int* count, int max_count,
                         int min_length, int long_length, int unused, double tol, int min_age,
                         const double* x);
int cp_get_inactive_cuts_cut_class(ModelRecord* model, int* list, int* count, int max_count,
                                   int mode, const double* x, int cut_class, double tol);

// Carries new right-hand sides of listed cuts into inserted LP rows.
int cp_carry_rhs(ModelRecord* model, int n, const int* cuts, const double* rhs);

}  // namespace pm

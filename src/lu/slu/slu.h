// SLU: the default LU engine of the simplex. Sparse LU factorization of the
// basis with Markowitz pivoting under a relative threshold, Forrest-Tomlin
// (row eta) or product-form (column eta) updates, and dense and hypersparse
// FTRAN/BTRAN.
//
// The engine object `slu` holds the parameters, counters and work vectors; the
// factor record `slu_inv` hangs off it and holds the factors:
//   - L: column etas 0..mark-1 of the L file, each with a pivot row;
//   - U: upper triangular in pivot-step order, off-diagonal entries held twice
//     (row file `urow` by rows, column file `ucol` by basis positions), the
//     reciprocal pivots in `diag` indexed by pivot row;
//   - update etas: L-file columns mark..top-1 (row etas for update type 1,
//     column etas for update type 0);
//   - the row copy of L (`lrow_*`) in the L order `lperm`/`lpos` fixed at the
//     factorization.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/info/profiler_entry.h"
#include "simplex/record/glp.h"

struct slu;
struct slu_inv;

// Allocator of the growing factor files: growth leaves the new entries
// unwritten (the files track their used extent; nothing reads past it), so
// enlarging a file copies what it holds and does not clear the rest.
template <class T>
struct slu_grow_allocator : std::allocator<T> {
  using value_type = T;
  slu_grow_allocator() noexcept = default;
  template <class U>
  slu_grow_allocator(const slu_grow_allocator<U>&) noexcept {}
  template <class U>
  struct rebind {
    using other = slu_grow_allocator<U>;
  };
  template <class U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
template <class T>
using slu_file_vector = std::vector<T, slu_grow_allocator<T>>;

using slu_getcol_fn = int (*)(void* owner, int column, int** indices, double** values);
using slu_logback_fn = void (*)(slu* object, const char* text, void* owner);

// Parameter and information ids.
enum {
  SLU_IPAR_NUM_CANDITS = 1000,
  SLU_IPAR_MAX_UPDATES = 1001,
  SLU_IPAR_PRINT_LEVEL = 1002,
  SLU_IPAR_UPDATE_TYPE = 1003,
  SLU_IPAR_USE_PIVCOL = 1004,
  SLU_IPAR_MEM_EXP = 1005,
  SLU_IPAR_MODE = 1007,
  SLU_IPAR_PROFILE = 1008,
  SLU_DPAR_EPS_DIAG = 1100,
  SLU_DPAR_EPS_NONZ = 1101,
  SLU_DPAR_EPS_PIVABS = 1102,
  SLU_DPAR_EPS_PIVREL = 1103,
  SLU_DPAR_INI_RCOND = 1104,
  SLU_DPAR_SPVTOL_UPDATE = 1105,
  SLU_DPAR_SPVTOL_FTRAN = 1106,
  SLU_DPAR_SPVTOL_BTRAN = 1107,
  SLU_IINFO_CUR_ITER = 3001,
  SLU_IINFO_CUR_LP_COUNT = 3002,
  SLU_IINFO_PIV_SIGN = 3003,
  SLU_IINFO_NOK = 3004,
  SLU_IINFO_NSTAB = 3005,
  SLU_IINFO_NTOT = 3006,
  SLU_IINFO_NLOOP = 3007,
  SLU_DINFO_PIV_VALUE = 3101,
  SLU_VINFO_OWN_VEC = 3201,
  SLU_VINFO_CALLER_VEC = 3202
};

// LU status codes.
enum {
  SLU_OK = 0,
  SLU_SINGULAR = 1,
  SLU_NO_MEMORY = 2,
  SLU_ERROR = 3,
  SLU_NO_SPACE = 4,
  SLU_NOT_FACTORED = 5
};

// Number of long rows given an offset map while factoring.
enum { SLU_DENSE_ROWS = 4 };

// Pivot-order marks of rpos/cpos.
enum { SLU_FREE = -5, SLU_SET_ASIDE = -4, SLU_EMPTY = -3, SLU_DEPENDENT = -2 };

// Number of profiled sections and their rows.
enum {
  SLU_PROF_ROWS = 20,
  SLU_PROF_MULL = 1,
  SLU_PROF_FTRAN = 2,
  SLU_PROF_BTRAN = 3,
  SLU_PROF_INIT_FACTOR = 4,
  SLU_PROF_REM_SINGLETON_COLS = 5,
  SLU_PROF_REM_SINGLETON_ROWS = 6,
  SLU_PROF_DO_KERN = 7,
  SLU_PROF_BUILD_LT = 8,
  SLU_PROF_BUILD_UU = 9,
  SLU_PROF_PICKZ_PIVOTS = 10,
  SLU_PROF_PIV_SINGLETON_ROWS = 11,
  SLU_PROF_PIV_SINGLETON_COLS = 12,
  SLU_PROF_DO_KERN_ROW = 13,
  SLU_PROF_UPDATE_ROW = 14,
  SLU_PROF_CALC_UT_SIZE = 15,
  SLU_PROF_INIT_UT = 16,
  SLU_PROF_RESIZE_LU = 17,
  SLU_PROF_INIT_DUFF = 18
};

struct slu {
  int m = 0;
  double eps_nonz = 0.0;
  double eps_diag = 0.0;
  double eps_pivrel = 0.0;
  double eps_pivabs = 0.0;
  double ini_rcond = 0.0;
  double eps_pivcur = 0.0;
  double spvtol_update = 0.0;
  double spvtol_ftran = 0.0;
  double spvtol_btran = 0.0;
  double min_rcond = 0.0;
  int num_candits = 0;
  int update_type = 0;
  int print_level = 0;
  int max_updates = 0;
  int use_pivcol = 0;
  int mem_exp = 0;
  int mode = 0;
  int profile = 0;
  int npnonz = 0;
  int nupdates = 0;
  int cur_iter = 0;
  int cur_lp_count = 0;
  int nstab = 0;
  int nok = 0;
  int ntot = 0;
  int nloop = 0;
  sparsv* wvec1 = nullptr;
  sparsv* wvec2 = nullptr;
  sparsv* wvec3 = nullptr;
  sparsv* wvec4 = nullptr;
  sparsv* upd_vec = nullptr;
  sparsv* own_vec = nullptr;
  slu_inv* inv = nullptr;
  void* owner = nullptr;
  ProfilerEntry prof[SLU_PROF_ROWS] = {};
  slu_getcol_fn getcol = nullptr;
  slu_logback_fn logback = nullptr;
  // Entries of a BTRAN result left in wvec2 for a caller (keep-sparse output);
  // cleared by the next solve that uses wvec2.
  int wvec2_pending = 0;
};

// A line store (the row file or the column file of U). Line i owns
// ind/val[beg[i] .. beg[i]+space[i]-1], of which cnt[i] are in use. Lines are
// chained in storage order in a circular list closed by the head node m; the
// head's space is the hole at the front of the file.
struct slu_linefile {
  slu_file_vector<int> ind;
  slu_file_vector<double> val;  // the column file has no values while factoring
  std::vector<int> beg;     // m+1
  std::vector<int> space;   // m+1
  std::vector<int> cnt;     // m+1
  std::vector<int> next;    // m+1 list nodes, m is the head
  std::vector<int> prev;
  int cap = 0;
  int used = 0;
  int grow = 5;
};

struct slu_inv {
  slu* object = nullptr;
  int m = 0;
  int profile = 0;

  // Pivot order: step k pivots on row prow[k] and basis position pcol[k].
  std::vector<int> rpos, prow, cpos, pcol;
  std::vector<int> lpos, lperm;  // L order at the factorization
  std::vector<int> sing_row, sing_col;

  slu_linefile urow;             // row file of U (column positions, values)
  slu_linefile ucol;             // column file of U (rows, values)
  std::vector<int> ucol_act;     // active rows per column while factoring

  // Row copy of L.
  slu_file_vector<int> lrow_ind;
  slu_file_vector<double> lrow_val;
  std::vector<int> lrow_beg;  // m+1
  int lrow_cap = 0;

  // L file: L columns 0..mark-1, update etas mark..top-1.
  slu_file_vector<int> l_ind;
  slu_file_vector<double> l_val;
  std::vector<int> eta_beg;  // eta_cap+1
  std::vector<int> eta_piv;  // eta_cap
  int l_cap = 0;
  int l_used = 0;
  int eta_cap = 0;
  int mark = 0;
  int top = 0;
  int l_grow = 1;

  std::vector<double> diag;    // 1/pivot, by pivot row
  std::vector<double> rowmax;  // per row: largest active magnitude, -1 unknown
  std::vector<double> work;    // dense work array (by column / basis position)
  std::vector<int> queue;      // singleton queue; column marks in the kernel
  std::vector<int> heap;       // int heap of the update (m entries)

  // Count lists. Row nodes 0..m-1, heads m+c for count c (0..m), the candidate
  // list head at 2m+1. Column nodes 0..m-1, heads m+c.
  std::vector<int> rnext, rprev, rlist;  // rlist: list a row is in (-1 none, -2 candidates)
  std::vector<int> cnext, cprev, clist;  // clist: list a column is in (-1 none)
  std::vector<int> cand_off;             // offset of the chosen entry in its row
  std::vector<int> cand_col;             // column of the chosen entry
  std::vector<std::int64_t> cand_cost;   // Markowitz cost
  std::vector<char> col_taken;           // column is a candidate's column
  // Long active rows keep a map column -> offset in their line so that their
  // updates cost the length of the pivot row, not their own length.
  std::vector<int> dense_slot;  // per row: map slot, -1 none
  std::vector<int> dense_map;   // SLU_DENSE_ROWS maps of m entries, -1 when absent
  int ndense_rows = 0;
  // Long active columns keep a map row -> offset in their line likewise.
  std::vector<int> dense_cslot;  // per column: map slot, -1 none
  std::vector<int> dense_cmap;
  int ndense_cols = 0;

  int stat = SLU_NOT_FACTORED;
  int unonz = 0;
  int lnonz = 0;
  double amax = 1.0;
  double umax = 1.0;
  double dmax = 0.0;
  double dmin = 1e30;
  int update_type = 1;

  int nsing_c = 0;
  int nsing_r = 0;
  int nset_c = 0;  // columns set aside when the kernel started
  int nset_r = 0;  // rows set aside when the kernel started

  std::vector<int> head;
  int rank = 0;

  // Copies taken at every factorization.
  double eps_nonz = 0.0;
  double eps_diag = 0.0;
  double eps_piv = 0.0;  // relative pivot tolerance in force
  double eps_pivabs = 0.0;
  double spvtol_update = 0.0;
  double spvtol_ftran = 0.0;
  double spvtol_btran = 0.0;
  int num_candits = 4;
  int print_level = 0;
  int mem_exp = 5;
  int npnonz = 0;
  int nupdates = 0;
  int cur_iter = 0;
  int cur_lp_count = 0;

  // Inputs of the eta update.
  double piv_value = 0.0;
  int piv_sign = 0;

  void* owner = nullptr;
  slu_getcol_fn getcol = nullptr;
};

namespace pm {

// ---- object, parameters and information (slu_object.cpp) ----
slu* slu_create(int m, void* owner, slu_getcol_fn getcol, int* error);
void slu_delete(slu** object);
int slu_redim(slu* object, int m);
int slu_set_logback(slu* object, slu_logback_fn function, void* owner);
int slu_set_ipar(slu* object, int id, int value);
int slu_get_ipar(slu* object, int id, int* value);
int slu_set_dpar(slu* object, int id, double value);
int slu_get_dpar(slu* object, int id, double* value);
int slu_set_iinfo(slu* object, int id, int value);
int slu_get_iinfo(slu* object, int id, int* value);
int slu_set_dinfo(slu* object, int id, double value);
int slu_set_vinfo(slu* object, int id, sparsv* vector);
double slu_get_rcond(slu* object);
double slu_get_condest1(slu* object);
double slu_get_condest2(slu* object);
double slu_get_condest4(slu* object);
int slu_get_rank(slu* object);
int slu_get_lu_stat(slu* object);
int slu_get_singular_cnt(slu* object, int* count);
int slu_get_singular_idx(slu* object, int* position, int* row, int k);
int slu_num_pnonz(slu* object);
int slu_num_lnonz(slu* object);
int slu_num_unonz(slu* object);
int slu_num_spsize(slu* object);
int slu_get_npcand(slu* object);
double slu_cputime();
void slu_tic(slu* object, int k);
double slu_toc(slu* object, int k);
ProfilerEntry* slu_profiles(slu* object);
int slu_num_profiled();
int slu_print_fact(slu* object, const char* path);
int slu_debug_fprint_inv(slu_inv* inv, const char* path);
void slu_log(slu* object, const char* format, ...) __attribute__((format(printf, 2, 3)));

// ---- factor storage (slu_storage.cpp) ----
int slu_alloc_inv(slu_inv* inv);
void slu_dealloc_inv(slu_inv** inv);
void slu_resize_lu(slu_inv* inv, std::int64_t n);
void slu_resize_uv(slu_inv* inv);
int slu_resize_lt(slu_inv* inv, int n);
void slu_resize_ll(slu_inv* inv, int n, int pivot, int* start);
void slu_resize_ut(slu_inv* inv, int i, int n);
void slu_ft_resize_uu(slu_inv* inv, int j, int n);
void slu_resize_uu(slu_inv* inv, int j, int n);
void slu_pack_ut(slu_inv* inv);
void slu_ft_pack_uu(slu_inv* inv);
void slu_pack_uu(slu_inv* inv);
// Line lists in index order with the given starts/spaces already set.
void slu_linefile_index_order(slu_linefile& file, int m);
// Closes the newest L-file column after `written` entries.
void slu_close_ll(slu_inv* inv, int start, int written);

// ---- factorization (slu_factor.cpp) ----
int slu_do_factor(slu* object, const int* head);
int slu_refactor(slu_inv* inv);
void slu_pickz_pivots(slu_inv* inv);

// ---- heaps of ints (root at 0, children 2i+1, 2i+2) ----
inline void slu_push_maxh(int* heap, int* count, int value) {
  int i = (*count)++;
  while (i > 0) {
    int parent = (i - 1) / 2;
    if (heap[parent] >= value) break;
    heap[i] = heap[parent];
    i = parent;
  }
  heap[i] = value;
}
inline int slu_pop_maxh(int* heap, int* count) {
  int root = heap[0];
  int last = heap[--(*count)];
  int size = *count;
  int i = 0;
  for (;;) {
    int child = 2 * i + 1;
    if (child >= size) break;
    if (child + 1 < size && heap[child + 1] >= heap[child]) ++child;
    if (heap[child] <= last) break;
    heap[i] = heap[child];
    i = child;
  }
  if (size > 0) heap[i] = last;
  return root;
}
inline void slu_push_minh(int* heap, int* count, int value) {
  int i = (*count)++;
  while (i > 0) {
    int parent = (i - 1) / 2;
    if (heap[parent] <= value) break;
    heap[i] = heap[parent];
    i = parent;
  }
  heap[i] = value;
}
inline int slu_pop_minh(int* heap, int* count) {
  int root = heap[0];
  int last = heap[--(*count)];
  int size = *count;
  int i = 0;
  for (;;) {
    int child = 2 * i + 1;
    if (child >= size) break;
    if (child + 1 < size && heap[child + 1] <= heap[child]) ++child;
    if (heap[child] >= last) break;
    heap[i] = heap[child];
    i = child;
  }
  if (size > 0) heap[i] = last;
  return root;
}

// ---- the eta file on full arrays (L etas [0, mark), update etas [mark, top)) ----
// Column form: y[l_ind] -= l_val * y[pivot] for each eta in [first, last)
// whose pivot entry is nonzero; oldest first, or newest first when asked.
// Needs first <= last <= top; changes y only.
template <bool kNewestFirst = false>
inline void slu_eta_scatter_dd(const slu_inv* inv, double* y, int first, int last) {
  const int* eta_beg = inv->eta_beg.data();
  const int* eta_piv = inv->eta_piv.data();
  const int* l_ind = inv->l_ind.data();
  const double* l_val = inv->l_val.data();
  for (int step = 0; step < last - first; ++step) {
    const int j = kNewestFirst ? last - 1 - step : first + step;
    double h = y[eta_piv[j]];
    if (h == 0.0) continue;
    for (int k = eta_beg[j]; k < eta_beg[j + 1]; ++k) y[l_ind[k]] -= l_val[k] * h;
  }
}
// Row form: a[pivot] -= (l_val . a[l_ind]) for each eta in [first, last);
// oldest first, or newest first when asked. Changes a only.
template <bool kNewestFirst = false>
inline void slu_eta_dot_dd(const slu_inv* inv, double* a, int first, int last) {
  const int* eta_beg = inv->eta_beg.data();
  const int* eta_piv = inv->eta_piv.data();
  const int* l_ind = inv->l_ind.data();
  const double* l_val = inv->l_val.data();
  for (int step = 0; step < last - first; ++step) {
    const int j = kNewestFirst ? last - 1 - step : first + step;
    double s = 0.0;
    for (int k = eta_beg[j]; k < eta_beg[j + 1]; ++k) s += l_val[k] * a[l_ind[k]];
    a[eta_piv[j]] -= s;
  }
}

// ---- dense solves (slu_dense.cpp) ----
void slu_ftranl_dd(slu_inv* inv, double* a);
void slu_ftran_dd(slu_inv* inv, double* y, double* a);
// U stage and (update type 0) column etas of the dense FTRAN.
void slu_ftranu_dd(slu_inv* inv, double* y, double* a);
void slu_btranu_dd(slu_inv* inv, double* y, double* a);
void slu_btran_dd(slu_inv* inv, double* y, double* a);
void slu_btranf_dd(slu_inv* inv, double* y);
void slu_btranl_dd(slu_inv* inv, double* y);

// ---- sparse solves (slu_sparse.cpp) ----
int slu_sftran_ss_save(slu_inv* inv, double* y, int* ylist, double* a, int* alist, int acount,
                       double* save, int* save_count, int* save_list, double t);
int slu_sftran_sd_save(slu_inv* inv, double* y, double* a, int* alist, int acount, double* save,
                       int* save_count, int* save_list, double t);
void slu_sftran_ssss_save(slu_inv* inv, double* y1, int* y1list, int* y1count, double* y2,
                          int* y2list, int* y2count, double* a1, int* a1list, int a1count,
                          double* a2, int* a2list, int a2count, double* save, int* save_count,
                          int* save_list, double t);
int slu_sbtran_ss(slu_inv* inv, double* y, int* ylist, double* a, int* alist, int acount,
                  double t);
void slu_sbtran_sd(slu_inv* inv, double* y, double* a, int* alist, int acount, double t);

// ---- solve drivers (slu_drivers.cpp) ----
int slu_do_ftran_ss(slu* object, sparsv* a, sparsv* y, int upd);
int slu_do_ftran_sd(slu* object, sparsv* a, sparsv* y, int upd);
int slu_do_ftran_ssss(slu* object, sparsv* a1, sparsv* y1, sparsv* a2, sparsv* y2, int upd);
int slu_do_btran_ss(slu* object, sparsv* a, sparsv* y);
int slu_do_btran_sd(slu* object, sparsv* a, sparsv* y);

// ---- updates (slu_update.cpp) ----
int slu_update(slu* object, int r);
int slu_ft_update(slu_inv* inv, int q, double* a, int count, int* list);
int slu_eta_update_nom(slu_inv* inv, int r, double* values, int* list, int count);
int slu_eta_update_noc(slu_inv* inv, int r, double* values, int* list, int count);
void slu_ft_post_singular(slu_inv* inv, double* work, const int* map, int count, const int* list,
                          int row);
int slu_eta_size(slu* object);
int slu_get_wfact(slu* object, int refac_freq, int refac_min);
void slu_eta_roll(slu* object);
void slu_reset_lusp(slu* object);

}  // namespace pm

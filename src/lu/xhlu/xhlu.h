// XHLU: LU engine 7, an adapter over the BASICLU kernel. It gathers the basis
// through the interface's column supplier, turns the interface's vectors into
// kernel solves, translates kernel status codes into LU status codes and maps
// parameter and information ids onto the kernel's store.
//
// LU status codes: 0 success, 1 singular, 2 out of memory, 3 invalid call or
// argument, 4 refactorization needed (out of space or update limit), 5 no
// factorization or no valid object.
#pragma once

#include <vector>

#include "lu/basiclu/basiclu.h"
#include "model/info/profiler_entry.h"
#include "simplex/record/glp.h"

namespace pm {

using xhlu_getcol_fn = int (*)(void* owner, int column, int** indices, double** values);
using xhlu_log_fn = void (*)(struct xhlu_engine* engine, const char* text, void* data);

struct xhlu_engine {
  basiclu_object obj;  // the kernel object; lu_ptr designates `singular`
  int initialized = 0;
  int factored = 0;
  int m = 0;
  void* owner = nullptr;
  xhlu_getcol_fn getcol = nullptr;
  void* logdata = nullptr;
  xhlu_log_fn logback = nullptr;
  std::vector<lu_int> Bbegin, Bend, Bi;
  std::vector<double> Bx;
  int Bcap = 0;
  int Bcap0 = 0;
  int entering_dir = 0;
  double update_pivot = 0.0;
  int profile = 0;
  int print_level = 0;
  int mode = 0;
  int max_updates = 0;  // parameter 1001: stored and answered only
  int work_nnz = 0;
  std::vector<lu_int> work_ind;
  std::vector<double> work_val;
  ProfilerEntry prof[100] = {};
  // Singular positions of the last factorization (rows and basis positions
  // left without a pivot); `singular` points into these lists.
  std::vector<int> sing_rows, sing_cols;
  basiclu_singular_record singular;
};

enum { XHLU_WFACT_NO = 0, XHLU_WFACT_REFACT = 2, XHLU_WFACT_NUMERR = 6, XHLU_WFACT_DENSETA = 10 };

// Translation of a kernel status into an LU status.
int xhlu_translate(lu_int kernel_status);

xhlu_engine* xhlu_create(int m, void* owner, xhlu_getcol_fn getcol, int nnz0, int* status);
void xhlu_delete(xhlu_engine** engine);
int xhlu_do_factor(xhlu_engine* engine, const int* head);
int xhlu_do_ftran_ss(xhlu_engine* engine, sparsv* in, sparsv* out, int for_update);
int xhlu_do_ftran_sd(xhlu_engine* engine, sparsv* in, sparsv* out, int for_update);
int xhlu_do_ftran_ssss(xhlu_engine* engine, sparsv* in1, sparsv* out1, sparsv* in2, sparsv* out2,
                       int for_update);
int xhlu_do_btran_ss(xhlu_engine* engine, sparsv* in, sparsv* out);
int xhlu_do_btran_sd(xhlu_engine* engine, sparsv* in, sparsv* out);
int xhlu_update(xhlu_engine* engine, int r);
int xhlu_get_wfact(xhlu_engine* engine, int refac_freq, int min_refac_freq);
int xhlu_get_lu_stat(xhlu_engine* engine);
int xhlu_get_rank(xhlu_engine* engine);
int xhlu_num_lnonz(xhlu_engine* engine);
int xhlu_num_unonz(xhlu_engine* engine);
int xhlu_num_pnonz(xhlu_engine* engine);
int xhlu_eta_size(xhlu_engine* engine);
int xhlu_get_npcand(xhlu_engine* engine);
int xhlu_num_spsize(xhlu_engine* engine);
double xhlu_get_condest1(xhlu_engine* engine);
double xhlu_get_condest2(xhlu_engine* engine);
double xhlu_get_condest4(xhlu_engine* engine);
double xhlu_get_rcond(xhlu_engine* engine);
int xhlu_get_singular_cnt(xhlu_engine* engine, int* count);
int xhlu_get_singular_idx(xhlu_engine* engine, int* col, int* row, int k);
int xhlu_set_ipar(xhlu_engine* engine, int id, int value);
int xhlu_set_dpar(xhlu_engine* engine, int id, double value);
int xhlu_get_dpar(xhlu_engine* engine, int id, double* value);
int xhlu_set_iinfo(xhlu_engine* engine, int id, int value);
int xhlu_set_dinfo(xhlu_engine* engine, int id, double value);
int xhlu_get_iinfo(xhlu_engine* engine, int id, int* value);
int xhlu_get_dinfo(xhlu_engine* engine, int id, double* value);
int xhlu_set_vinfo(xhlu_engine* engine, int id, sparsv* vector);
int xhlu_redim(xhlu_engine* engine, int m);
void xhlu_eta_roll(xhlu_engine* engine);
void xhlu_reset_lusp(xhlu_engine* engine);
int xhlu_set_logback(xhlu_engine* engine, xhlu_log_fn fn, void* data);
int xhlu_print_fact(xhlu_engine* engine, const char* path);
const char* xhlu_get_version(xhlu_engine* engine, char* text);

}  // namespace pm

// The work record's handle of the engine (`GLP::xhlu`); every engine that
// xhlu_create returns is one of these.
struct xhlu : pm::xhlu_engine {};

namespace pm {
inline ::xhlu* xhlu_handle(xhlu_engine* e) { return static_cast<::xhlu*>(e); }
}  // namespace pm

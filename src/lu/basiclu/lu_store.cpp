// BASICLU stores: initialization, loading into and saving from the working
// record, resetting, pivot sequence clean-up, timers and version texts.
#include <sys/time.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "lu/basiclu/lu_internal.h"

namespace pm {

namespace {

// Integer-valued store entries are doubles; out-of-range values are clamped
// and NaN reads as 0 so that a damaged entry cannot cause undefined behaviour.
lu_int to_int(double x) {
  if (!(x == x)) return 0;
  if (x >= 2147483647.0) return std::numeric_limits<lu_int>::max();
  if (x <= -2147483648.0) return std::numeric_limits<lu_int>::min();
  return static_cast<lu_int>(x);
}

std::int64_t to_int64(double x) {
  if (!(x == x)) return 0;
  if (x >= 9.2e18) return INT64_MAX;
  if (x <= -9.2e18) return INT64_MIN;
  return static_cast<std::int64_t>(x);
}

}  // namespace

const char* basiclu_get_version_string() {
  static const char* const text = [] {
    static char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d.%d.%d", 2, 2, 4);
    return buffer;
  }();
  return text;
}

const char* basiclu_get_githash() { return "30f2c71"; }

void lu_tic(double tic[2]) {
  struct timeval tv;
  gettimeofday(&tv, nullptr);
  tic[0] = static_cast<double>(tv.tv_sec);
  tic[1] = static_cast<double>(tv.tv_usec);
}

double lu_toc(const double tic[2]) {
  struct timeval tv;
  gettimeofday(&tv, nullptr);
  return (static_cast<double>(tv.tv_sec) - tic[0]) +
         (static_cast<double>(tv.tv_usec) - tic[1]) * 1e-6;
}

lu_int lu_initialize(lu_int m, lu_int* istore, double* xstore) {
  if (!istore || !xstore) return BASICLU_BAD_STORE;
  if (m < 1) return BASICLU_BAD_ARGUMENT;
  std::memset(xstore, 0, 512 * sizeof(double));
  istore[0] = BASICLU_HASH;
  xstore[0] = BASICLU_HASH;
  xstore[BASICLU_DIM] = m;

  xstore[BASICLU_L_CAPACITY] = 0;
  xstore[BASICLU_U_CAPACITY] = 0;
  xstore[BASICLU_W_CAPACITY] = 0;
  xstore[BASICLU_DROP_TOLERANCE] = 1e-20;
  xstore[BASICLU_ABS_PIVOT_TOLERANCE] = 1e-14;
  xstore[BASICLU_REL_PIVOT_TOLERANCE] = 0.1;
  xstore[BASICLU_NZ_BIAS] = 1;
  xstore[BASICLU_SEARCH_LIMIT] = 3;
  xstore[BASICLU_LINE_PAD] = 4;
  xstore[BASICLU_LINE_STRETCH] = 0.3;
  xstore[BASICLU_COMPRESS_THRESHOLD] = 0.5;
  xstore[BASICLU_SPARSE_THRESHOLD] = 0.05;
  xstore[13] = 0;
  xstore[BASICLU_ROW_SEARCH] = 1;

  xstore[BASICLU_FACTOR_COUNT] = 0;
  xstore[BASICLU_NUPDATE_TOTAL] = 0;
  xstore[BASICLU_NFORREST_TOTAL] = 0;
  xstore[BASICLU_NPERMUTE_TOTAL] = 0;
  xstore[BASICLU_TIME_FACTOR_TOTAL] = 0;
  xstore[BASICLU_TIME_SOLVE_TOTAL] = 0;
  xstore[BASICLU_TIME_UPDATE_TOTAL] = 0;

  lu_record record;
  lu_load(&record, istore, xstore, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  lu_reset(&record);
  return lu_save(&record, istore, xstore, BASICLU_OK);
}

lu_int lu_load(lu_record* r, lu_int* istore, double* xstore, lu_int* Li, double* Lx, lu_int* Ui,
               double* Ux, lu_int* Wi, double* Wx) {
  if (!istore || !xstore || istore[0] != BASICLU_HASH || xstore[0] != BASICLU_HASH)
    return BASICLU_BAD_STORE;
  const double* x = xstore;

  r->Lmem = to_int(x[BASICLU_L_CAPACITY]);
  r->Umem = to_int(x[BASICLU_U_CAPACITY]);
  r->Wmem = to_int(x[BASICLU_W_CAPACITY]);
  r->drop_tol = x[BASICLU_DROP_TOLERANCE];
  r->abs_pivot_tol = x[BASICLU_ABS_PIVOT_TOLERANCE];
  r->rel_pivot_tol = x[BASICLU_REL_PIVOT_TOLERANCE] < 1.0 ? x[BASICLU_REL_PIVOT_TOLERANCE] : 1.0;
  r->nz_bias = to_int(x[BASICLU_NZ_BIAS]);
  r->search_limit = to_int(x[BASICLU_SEARCH_LIMIT]);
  r->pad = to_int(x[BASICLU_LINE_PAD]);
  r->stretch = x[BASICLU_LINE_STRETCH];
  r->compress_threshold = x[BASICLU_COMPRESS_THRESHOLD];
  r->sparse_threshold = x[BASICLU_SPARSE_THRESHOLD];
  r->search_rows = x[BASICLU_ROW_SEARCH] != 0 ? 1 : 0;

  r->m = to_int(x[BASICLU_DIM]);
  r->extra_L = r->extra_U = r->extra_W = 0;
  r->nupdate = to_int(x[BASICLU_NUPDATE]);
  r->nforrest = to_int(x[BASICLU_NFORREST]);
  r->factor_count = to_int(x[BASICLU_FACTOR_COUNT]);
  r->nupdate_total = to_int(x[BASICLU_NUPDATE_TOTAL]);
  r->nforrest_total = to_int(x[BASICLU_NFORREST_TOTAL]);
  r->npermute_total = to_int(x[BASICLU_NPERMUTE_TOTAL]);
  r->Lnz = to_int(x[BASICLU_LNZ]);
  r->Unz = to_int(x[BASICLU_UNZ]);
  r->Rnz = to_int(x[BASICLU_RNZ]);
  r->pivot_min = x[BASICLU_PIVOT_MIN];
  r->pivot_max = x[BASICLU_PIVOT_MAX];
  r->time_factor = x[BASICLU_TIME_FACTOR];
  r->time_solve = x[BASICLU_TIME_SOLVE];
  r->time_update = x[BASICLU_TIME_UPDATE];
  r->time_factor_total = x[BASICLU_TIME_FACTOR_TOTAL];
  r->time_solve_total = x[BASICLU_TIME_SOLVE_TOTAL];
  r->time_update_total = x[BASICLU_TIME_UPDATE_TOTAL];
  r->L_flops = to_int64(x[BASICLU_L_FLOPS]);
  r->U_flops = to_int64(x[BASICLU_U_FLOPS]);
  r->R_flops = to_int64(x[BASICLU_R_FLOPS]);
  r->L_condest = x[BASICLU_CONDEST_L];
  r->U_condest = x[BASICLU_CONDEST_U];
  r->eta_max = x[BASICLU_ETA_MAX];
  r->L_norm = x[BASICLU_NORM_L];
  r->U_norm = x[BASICLU_NORM_U];
  r->Linv_normest = x[BASICLU_NORMEST_LINV];
  r->Uinv_normest = x[BASICLU_NORMEST_UINV];
  r->onenorm = x[BASICLU_ONE_NORM];
  r->infnorm = x[BASICLU_INF_NORM];
  r->matrix_nnz = to_int(x[BASICLU_MATRIX_NNZ]);
  r->rank = to_int(x[BASICLU_RANK]);
  r->bump_dim = to_int(x[BASICLU_BUMP_DIM]);
  r->bump_nz = to_int(x[BASICLU_BUMP_NNZ]);
  r->search_count = to_int(x[BASICLU_SEARCH_COUNT]);
  r->expand_count = to_int(x[BASICLU_EXPAND_COUNT]);
  r->garbage_count = to_int(x[BASICLU_GARBAGE_COUNT]);
  r->factor_ops = to_int64(x[BASICLU_FACTOR_OPS]);
  r->time_singletons = x[BASICLU_TIME_SINGLETONS];
  r->time_search = x[BASICLU_TIME_SEARCH];
  r->time_elimination = x[BASICLU_TIME_ELIMINATION];
  r->residual = x[BASICLU_RESIDUAL];
  r->update_pivot_error = x[BASICLU_UPDATE_PIVOT_ERROR];

  r->resume_step = to_int(x[BASICLU_RESUME_STEP]);
  r->ftran_col = to_int(x[BASICLU_FTRAN_COL]);
  r->btran_row = to_int(x[BASICLU_BTRAN_ROW]);
  r->pivot_row = to_int(x[BASICLU_PIVOT_ROW]);
  r->pivot_col = to_int(x[BASICLU_PIVOT_COL]);
  r->rank_deficit = to_int(x[BASICLU_RANK_DEFICIT]);
  r->min_col_count = to_int(x[BASICLU_MIN_COL_COUNT]);
  r->min_row_count = to_int(x[BASICLU_MIN_ROW_COUNT]);
  r->marker = to_int(x[BASICLU_MARKER]);
  r->update_cost_num = x[BASICLU_UPDATE_COST_NUM];
  r->update_cost_den = x[BASICLU_UPDATE_COST_DEN];
  r->pivotlen = to_int(x[BASICLU_PIVOT_LENGTH]);

  r->Lindex = Li;
  r->Lvalue = Lx;
  r->Uindex = Ui;
  r->Uvalue = Ux;
  r->Windex = Wi;
  r->Wvalue = Wx;

  const lu_int m = r->m;
  lu_int* iptr = istore + 1;
  r->col_count_flink = iptr;
  iptr += 2 * m + 2;
  r->col_count_blink = iptr;
  iptr += 2 * m + 2;
  r->row_count_flink = iptr;
  iptr += 2 * m + 2;
  r->row_count_blink = iptr;
  iptr += 2 * m + 2;
  r->Wbegin = iptr;
  iptr += 2 * m + 1;
  r->Wend = iptr;
  iptr += 2 * m + 1;
  r->Wflink = iptr;
  iptr += 2 * m + 1;
  r->Wblink = iptr;
  iptr += 2 * m + 1;
  r->pinv = iptr;
  iptr += m;
  r->qinv = iptr;
  iptr += m;
  r->Lbegin_p = iptr;
  iptr += m + 1;
  r->Ubegin = iptr;
  iptr += m + 1;
  r->iwork0 = iptr;

  r->pivotcol = r->col_count_flink;
  r->pivotrow = r->col_count_blink;
  r->Rbegin = r->row_count_flink;
  r->Rrow = r->row_count_flink + m + 1;
  r->iwork1 = r->row_count_blink;
  r->Lbegin = r->Wbegin + m + 1;
  r->Ltbegin = r->Wend + m + 1;
  r->Ltbegin_p = r->Wflink + m + 1;
  r->p = r->Wblink + m + 1;
  r->pmap = r->pinv;
  r->qmap = r->qinv;
  r->marked = r->iwork0;

  double* xptr = xstore + 512;
  r->dwork0 = xptr;
  xptr += m;
  r->dwork1 = xptr;
  xptr += m;
  r->col_pivot = xptr;
  xptr += m;
  r->row_pivot = xptr;

  if (r->marker > 2147483643) {
    std::memset(r->marked, 0, sizeof(lu_int) * static_cast<std::size_t>(m));
    r->marker = 0;
  }
  if (r->nupdate >= 0)
    r->Wend[m] = r->Wmem;
  else
    r->Wend[2 * m] = r->Wmem;
  return BASICLU_OK;
}

lu_int lu_save(const lu_record* r, lu_int* istore, double* xstore, lu_int status) {
  (void)istore;
  double* x = xstore;
  x[BASICLU_STATUS] = status;
  x[BASICLU_EXTRA_L] = r->extra_L;
  x[BASICLU_EXTRA_U] = r->extra_U;
  x[BASICLU_EXTRA_W] = r->extra_W;
  x[BASICLU_NUPDATE] = r->nupdate;
  x[BASICLU_NFORREST] = r->nforrest;
  x[BASICLU_FACTOR_COUNT] = r->factor_count;
  x[BASICLU_NUPDATE_TOTAL] = r->nupdate_total;
  x[BASICLU_NFORREST_TOTAL] = r->nforrest_total;
  x[BASICLU_NPERMUTE_TOTAL] = r->npermute_total;
  x[BASICLU_LNZ] = r->Lnz;
  x[BASICLU_UNZ] = r->Unz;
  x[BASICLU_RNZ] = r->Rnz;
  x[BASICLU_PIVOT_MIN] = r->pivot_min;
  x[BASICLU_PIVOT_MAX] = r->pivot_max;
  x[BASICLU_UPDATE_COST] = r->update_cost_num / r->update_cost_den;
  x[BASICLU_TIME_FACTOR] = r->time_factor;
  x[BASICLU_TIME_SOLVE] = r->time_solve;
  x[BASICLU_TIME_UPDATE] = r->time_update;
  x[BASICLU_TIME_FACTOR_TOTAL] = r->time_factor_total;
  x[BASICLU_TIME_SOLVE_TOTAL] = r->time_solve_total;
  x[BASICLU_TIME_UPDATE_TOTAL] = r->time_update_total;
  x[BASICLU_L_FLOPS] = static_cast<double>(r->L_flops);
  x[BASICLU_U_FLOPS] = static_cast<double>(r->U_flops);
  x[BASICLU_R_FLOPS] = static_cast<double>(r->R_flops);
  x[BASICLU_CONDEST_L] = r->L_condest;
  x[BASICLU_CONDEST_U] = r->U_condest;
  x[BASICLU_ETA_MAX] = r->eta_max;
  x[BASICLU_NORM_L] = r->L_norm;
  x[BASICLU_NORM_U] = r->U_norm;
  x[BASICLU_NORMEST_LINV] = r->Linv_normest;
  x[BASICLU_NORMEST_UINV] = r->Uinv_normest;
  x[BASICLU_ONE_NORM] = r->onenorm;
  x[BASICLU_INF_NORM] = r->infnorm;
  x[BASICLU_MATRIX_NNZ] = r->matrix_nnz;
  x[BASICLU_RANK] = r->rank;
  x[BASICLU_BUMP_DIM] = r->bump_dim;
  x[BASICLU_BUMP_NNZ] = r->bump_nz;
  x[BASICLU_SEARCH_COUNT] = r->search_count;
  x[BASICLU_EXPAND_COUNT] = r->expand_count;
  x[BASICLU_GARBAGE_COUNT] = r->garbage_count;
  x[BASICLU_FACTOR_OPS] = static_cast<double>(r->factor_ops);
  x[BASICLU_TIME_SINGLETONS] = r->time_singletons;
  x[BASICLU_TIME_SEARCH] = r->time_search;
  x[BASICLU_TIME_ELIMINATION] = r->time_elimination;
  x[BASICLU_RESIDUAL] = r->residual;
  x[BASICLU_UPDATE_PIVOT_ERROR] = r->update_pivot_error;

  x[BASICLU_RESUME_STEP] = r->resume_step;
  x[BASICLU_FTRAN_COL] = r->ftran_col;
  x[BASICLU_BTRAN_ROW] = r->btran_row;
  x[BASICLU_PIVOT_ROW] = r->pivot_row;
  x[BASICLU_PIVOT_COL] = r->pivot_col;
  x[BASICLU_RANK_DEFICIT] = r->rank_deficit;
  x[BASICLU_MIN_COL_COUNT] = r->min_col_count;
  x[BASICLU_MIN_ROW_COUNT] = r->min_row_count;
  x[BASICLU_MARKER] = r->marker;
  x[BASICLU_UPDATE_COST_NUM] = r->update_cost_num;
  x[BASICLU_UPDATE_COST_DEN] = r->update_cost_den;
  x[BASICLU_PIVOT_LENGTH] = r->pivotlen;
  return status;
}

void lu_reset(lu_record* r) {
  const lu_int m = r->m;
  r->nupdate = -1;
  r->nforrest = 0;
  r->Lnz = r->Unz = r->Rnz = 0;
  r->pivot_min = r->pivot_max = r->eta_max = 0;
  r->update_cost_num = 0;
  r->update_cost_den = 1;
  r->time_factor = r->time_solve = r->time_update = 0;
  r->L_flops = r->U_flops = r->R_flops = 0;
  r->L_condest = r->U_condest = 0;
  r->L_norm = r->U_norm = r->Linv_normest = r->Uinv_normest = 0;
  r->onenorm = r->infnorm = r->residual = 0;
  r->matrix_nnz = r->rank = r->bump_dim = r->bump_nz = 0;
  r->search_count = r->expand_count = r->garbage_count = 0;
  r->factor_ops = 0;
  r->time_singletons = r->time_search = r->time_elimination = 0;
  r->update_pivot_error = 0;
  r->resume_step = 0;
  r->pivot_row = r->pivot_col = r->ftran_col = r->btran_row = -1;
  r->marker = r->pivotlen = r->rank_deficit = 0;
  r->min_col_count = r->min_row_count = 1;
  r->Wend[2 * m] = r->Wmem;
  std::memset(r->marked, 0, sizeof(lu_int) * static_cast<std::size_t>(m));
  std::memset(r->dwork0, 0, sizeof(double) * static_cast<std::size_t>(m));
}

void lu_garbage_perm(lu_record* r) {
  const lu_int m = r->m;
  lu_int* pivotcol = r->pivotcol;
  lu_int* pivotrow = r->pivotrow;
  lu_int* marked = r->marked;
  const lu_int pivotlen = r->pivotlen;
  if (pivotlen <= m) return;

  const lu_int M = ++r->marker;
  lu_int put = pivotlen;
  for (lu_int get = pivotlen - 1; get >= 0; get--) {
    const lu_int j = pivotcol[get];
    if (marked[j] != M) {
      marked[j] = M;
      --put;
      pivotcol[put] = j;
      pivotrow[put] = pivotrow[get];
    }
  }
  assert(pivotlen - put == m);
  std::memmove(pivotcol, pivotcol + put, sizeof(lu_int) * static_cast<std::size_t>(m));
  std::memmove(pivotrow, pivotrow + put, sizeof(lu_int) * static_cast<std::size_t>(m));
  r->pivotlen = m;
}

}  // namespace pm

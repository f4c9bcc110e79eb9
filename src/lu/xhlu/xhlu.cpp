// XHLU engine: adapter between the LU engine interface and the BASICLU kernel.
#include "lu/xhlu/xhlu.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <new>

#include "pemlo.h"
#include "simplex/diag/dump_file.h"

namespace pm {

namespace {

constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool set_up(const xhlu_engine* e) { return e && e->initialized; }

double store(const xhlu_engine* e, int entry) {
  if (!set_up(e) || e->obj.xstore.size() <= static_cast<size_t>(entry)) return kNaN;
  return e->obj.xstore[static_cast<size_t>(entry)];
}

int store_count(const xhlu_engine* e, int entry) {
  double v = store(e, entry);
  if (std::isnan(v)) return kIntMin;
  return static_cast<int>(std::lround(v));
}

// Store entry targeted by a parameter id, or -1.
int param_entry(int id) {
  switch (id) {
    case 1000: return BASICLU_SEARCH_LIMIT;
    case 1100:
    case 1101: return BASICLU_DROP_TOLERANCE;
    case 1102: return BASICLU_ABS_PIVOT_TOLERANCE;
    case 1103: return BASICLU_REL_PIVOT_TOLERANCE;
    case 1105:
    case 1106:
    case 1107: return BASICLU_SPARSE_THRESHOLD;
    default: return -1;
  }
}

double cpu_seconds() { return static_cast<double>(std::clock()) / 1e6; }

void prof_start(xhlu_engine* e) {
  if (e->profile <= 0) return;
  e->prof[1].start = cpu_seconds();
  e->prof[1].calls += 1;
}

void prof_stop(xhlu_engine* e) {
  if (e->profile <= 0) return;
  e->prof[1].seconds += cpu_seconds() - e->prof[1].start;
}

void release_basis(xhlu_engine* e) {
  std::vector<lu_int>().swap(e->Bbegin);
  std::vector<lu_int>().swap(e->Bend);
  std::vector<lu_int>().swap(e->Bi);
  std::vector<double>().swap(e->Bx);
  e->Bcap = 0;
}

// Records the positions left without a pivot by a rank-deficient
// factorization: for k = rank..m-1, row rowperm[k] and basis position
// colperm[k] (where the kernel placed a unit column).
void record_singularities(xhlu_engine* e, lu_int status) {
  e->sing_rows.clear();
  e->sing_cols.clear();
  e->singular.status = 0;
  e->singular.nsing = 0;
  e->singular.sing_row_idx = nullptr;
  e->singular.sing_col_idx = nullptr;
  if (status != BASICLU_SINGULAR_WARNING) return;
  const int m = e->m;
  int rank = store_count(e, BASICLU_RANK);
  if (rank == kIntMin || rank < 0 || rank >= m) return;
  std::vector<lu_int> rowperm(static_cast<size_t>(m)), colperm(static_cast<size_t>(m));
  if (basiclu_obj_get_factors(&e->obj, rowperm.data(), colperm.data(), nullptr, nullptr, nullptr,
                              nullptr, nullptr, nullptr) != BASICLU_OK)
    return;
  for (int k = rank; k < m; ++k) {
    e->sing_rows.push_back(rowperm[static_cast<size_t>(k)]);
    e->sing_cols.push_back(colperm[static_cast<size_t>(k)]);
  }
  e->singular.nsing = static_cast<int>(e->sing_rows.size());
  e->singular.sing_row_idx = e->sing_rows.data();
  e->singular.sing_col_idx = e->sing_cols.data();
}

// Copies the kernel's packed result of the last sparse solve into `out`.
void deliver_packed(xhlu_engine* e, sparsv* out) {
  const basiclu_object& o = e->obj;
  std::fill(out->val, out->val + e->m, 0.0);
  out->nnz = o.nzlhs;
  for (int k = 0; k < o.nzlhs; ++k) {
    const lu_int i = o.ilhs[static_cast<size_t>(k)];
    out->ind[k] = i;
    out->val[k] = o.lhs[static_cast<size_t>(i)];
  }
}

// Loads a packed vector into the work vector.
void load_work(xhlu_engine* e, const sparsv* in) {
  e->work_nnz = in->nnz;
  for (int k = 0; k < in->nnz; ++k) {
    e->work_ind[static_cast<size_t>(k)] = in->ind[k];
    e->work_val[static_cast<size_t>(k)] = in->val[k];
  }
}

int general_rule(xhlu_engine* e, int freq, int minfreq) {
  const int k = xhlu_eta_size(e);
  const double m = e->m;
  if (k == freq) return XHLU_WFACT_REFACT;
  if (k <= 2 * minfreq) return XHLU_WFACT_NO;
  if (static_cast<double>(k) < std::pow(m, 0.45)) return XHLU_WFACT_NO;
  const double x = static_cast<double>(xhlu_num_lnonz(e)) + xhlu_num_unonz(e) - 1.5 * m;
  const double s = xhlu_num_spsize(e);
  return (2.0 * m * s - x * x > 0.0) ? XHLU_WFACT_DENSETA : XHLU_WFACT_NO;
}

int kernel_rule(xhlu_engine* e, int freq) {
  if (store(e, BASICLU_NFORREST) == store(e, BASICLU_DIM)) return XHLU_WFACT_DENSETA;
  if (store(e, BASICLU_UPDATE_PIVOT_ERROR) > 1e-8) return XHLU_WFACT_NUMERR;
  if (store(e, BASICLU_UPDATE_COST) > 1.0) return XHLU_WFACT_REFACT;
  if ((e->mode & 128) && xhlu_eta_size(e) == freq) return XHLU_WFACT_REFACT;
  return XHLU_WFACT_NO;
}

}  // namespace

int xhlu_translate(lu_int s) {
  switch (s) {
    case BASICLU_SINGULAR_WARNING: return 1;
    case BASICLU_MORE_MEMORY: return 4;
    case BASICLU_OK: return 0;
    case BASICLU_BAD_STORE: return 5;
    case BASICLU_BAD_CALL:
    case BASICLU_MISSING_ARGUMENT:
    case BASICLU_BAD_ARGUMENT: return 3;
    // The kernel's update file is full: the factors are unchanged and the
    // simplex must refactor before the next update.
    case BASICLU_UPDATE_LIMIT: return 4;
    case BASICLU_SINGULAR_UPDATE: return 1;
    case BASICLU_BAD_OBJECT: return 5;
    case BASICLU_NO_MEMORY: return 2;
    default: return 3;
  }
}

xhlu_engine* xhlu_create(int m, void* owner, xhlu_getcol_fn getcol, int nnz0, int* status) {
  int local = 0;
  int* st = status ? status : &local;
  std::unique_ptr<::xhlu> e(new (std::nothrow)::xhlu());
  if (!e) {
    *st = 2;
    return nullptr;
  }
  e->m = m;
  e->owner = owner;
  e->getcol = getcol;
  e->Bcap0 = nnz0;
  e->obj.realloc_factor = 1.5;
  try {
    if (m >= 0) {
      e->work_ind.assign(static_cast<size_t>(m) + 1, 0);
      e->work_val.assign(static_cast<size_t>(m) + 1, 0.0);
    }
    lu_int ks = basiclu_obj_initialize(&e->obj, m);
    if (ks != BASICLU_OK) {
      *st = xhlu_translate(ks);
      return nullptr;
    }
  } catch (const std::bad_alloc&) {
    *st = 2;
    return nullptr;
  }
  e->initialized = 1;
  *st = 0;
  return e.release();
}

void xhlu_delete(xhlu_engine** engine) {
  if (!engine || !*engine) return;
  xhlu_engine* e = *engine;
  if (e->initialized) basiclu_obj_free(&e->obj);
  delete xhlu_handle(e);
  *engine = nullptr;
}

int xhlu_do_factor(xhlu_engine* e, const int* head) {
  if (!set_up(e)) return 5;
  if (!e->getcol || !head) return 3;
  const int m = e->m;
  try {
    if (e->Bbegin.empty()) {
      e->Bbegin.assign(static_cast<size_t>(m) + 1, 0);
      e->Bend.assign(static_cast<size_t>(m) + 1, 0);
    }
    if (e->Bcap < e->Bcap0) {
      e->Bi.resize(static_cast<size_t>(e->Bcap0));
      e->Bx.resize(static_cast<size_t>(e->Bcap0));
      e->Bcap = e->Bcap0;
    }
    e->Bbegin[0] = 0;
    int put = 0;
    for (int i = 0; i < m; ++i) {
      int* ind = nullptr;
      double* val = nullptr;
      const int n = e->getcol(e->owner, head[i], &ind, &val);
      // An empty column stays empty: the kernel reports the basis singular
      // and the position is listed for basis repair.
      if (n < 0 || (n > 0 && (!ind || !val))) return 3;
      if (put + n > e->Bcap) {
        const int need = put + n;
        const int grown = static_cast<int>(static_cast<double>(need) * e->obj.realloc_factor);
        const int cap = grown > need ? grown : need;
        e->Bi.resize(static_cast<size_t>(cap));
        e->Bx.resize(static_cast<size_t>(cap));
        e->Bcap = cap;
      }
      for (int k = 0; k < n; ++k) {
        e->Bi[static_cast<size_t>(put + k)] = ind[k];
        e->Bx[static_cast<size_t>(put + k)] = val[k];
      }
      put += n;
      e->Bend[static_cast<size_t>(i)] = put;
      e->Bbegin[static_cast<size_t>(i) + 1] = put;
    }
  } catch (const std::bad_alloc&) {
    release_basis(e);
    return 2;
  }
  const lu_int ks =
      basiclu_obj_factorize(&e->obj, e->Bbegin.data(), e->Bend.data(), e->Bi.data(), e->Bx.data());
  record_singularities(e, ks);
  e->obj.lu_ptr = &e->singular;
  if (ks == BASICLU_OK || ks == BASICLU_SINGULAR_WARNING) e->factored = 1;
  return xhlu_translate(ks);
}

int xhlu_do_ftran_ss(xhlu_engine* e, sparsv* in, sparsv* out, int for_update) {
  if (!e || !e->factored) return 5;
  if (!in || !out) return 3;
  const int m = e->m;
  lu_int ks = BASICLU_OK;
  if (in->nnz < 0) {
    if (!for_update) {
      prof_start(e);
      std::fill(out->val, out->val + m, 0.0);
      prof_stop(e);
      ks = basiclu_obj_solve_dense(&e->obj, in->val, out->val, 'N');
      out->nnz = in->nnz;
      return xhlu_translate(ks);
    }
    prof_start(e);
    int n = 0;
    for (int i = 0; i < m; ++i)
      if (in->val[i] != 0.0) {
        e->work_ind[static_cast<size_t>(n)] = i;
        e->work_val[static_cast<size_t>(n)] = in->val[i];
        ++n;
      }
    e->work_nnz = n;
    prof_stop(e);
    ks = basiclu_obj_solve_for_update(&e->obj, n, e->work_ind.data(), e->work_val.data(), 'N', 1);
    // A full update file (m updates since the factorization) still has valid
    // factors: deliver the column from a plain solve, and let the update that
    // follows report the limit so that the simplex refactors.
    if (ks == BASICLU_UPDATE_LIMIT)
      ks = basiclu_obj_solve_sparse(&e->obj, n, e->work_ind.data(), e->work_val.data(), 'N');
    if (ks != BASICLU_OK) {
      out->nnz = in->nnz;
      return xhlu_translate(ks);
    }
  } else {
    prof_start(e);
    load_work(e, in);
    prof_stop(e);
    if (for_update) {
      ks = basiclu_obj_solve_for_update(&e->obj, e->work_nnz, e->work_ind.data(),
                                        e->work_val.data(), 'N', 1);
    }
    if (!for_update || ks == BASICLU_UPDATE_LIMIT) {  // see the dense branch
      ks = basiclu_obj_solve_sparse(&e->obj, e->work_nnz, e->work_ind.data(), e->work_val.data(),
                                    'N');
    }
    if (ks != BASICLU_OK) return xhlu_translate(ks);
  }
  prof_start(e);
  deliver_packed(e, out);
  prof_stop(e);
  return 0;
}

int xhlu_do_ftran_sd(xhlu_engine* e, sparsv* in, sparsv* out, int for_update) {
  return xhlu_do_ftran_ss(e, in, out, for_update);
}

int xhlu_do_ftran_ssss(xhlu_engine* e, sparsv* in1, sparsv* out1, sparsv* in2, sparsv* out2,
                       int for_update) {
  if (!in1 || !out1 || !in2 || !out2) return 3;
  if (!e || !e->factored) return 5;
  int s = xhlu_do_ftran_ss(e, in1, out1, for_update);
  if (s != 0) return s;
  return xhlu_do_ftran_ss(e, in2, out2, 0);
}

int xhlu_do_btran_ss(xhlu_engine* e, sparsv* in, sparsv* out) {
  if (!e || !e->factored) return 5;
  if (!in || !out) return 3;
  if (in->nnz < 0) {
    prof_start(e);
    std::fill(out->val, out->val + e->m, 0.0);
    prof_stop(e);
    lu_int ks = basiclu_obj_solve_dense(&e->obj, in->val, out->val, 'T');
    out->nnz = -1;
    return xhlu_translate(ks);
  }
  prof_start(e);
  load_work(e, in);
  prof_stop(e);
  lu_int ks =
      basiclu_obj_solve_sparse(&e->obj, e->work_nnz, e->work_ind.data(), e->work_val.data(), 'T');
  if (ks != BASICLU_OK) return xhlu_translate(ks);
  prof_start(e);
  deliver_packed(e, out);
  prof_stop(e);
  return 0;
}

int xhlu_do_btran_sd(xhlu_engine* e, sparsv* in, sparsv* out) { return xhlu_do_btran_ss(e, in, out); }

int xhlu_update(xhlu_engine* e, int r) {
  if (!e || !e->factored) return 5;
  if (r < 0 || r >= e->m) return 3;
  const lu_int irhs[1] = {r};
  lu_int ks = basiclu_obj_solve_for_update(&e->obj, 0, irhs, nullptr, 'T', 0);
  if (ks != BASICLU_OK) return xhlu_translate(ks);
  // The kernel compares the signed pivot element with the one it computes
  // from the factors; this is its stability check.
  ks = basiclu_obj_update(&e->obj, e->update_pivot);
  return xhlu_translate(ks);
}

int xhlu_get_wfact(xhlu_engine* e, int freq, int minfreq) {
  if (!set_up(e)) return XHLU_WFACT_NO;
  if (e->mode & 64) return general_rule(e, freq, minfreq);
  int w = kernel_rule(e, freq);
  if (w != 0 || e->mode == 0) return w;
  return general_rule(e, freq, minfreq);
}

int xhlu_get_lu_stat(xhlu_engine* e) {
  if (!set_up(e) || !e->factored) return 5;
  double s = store(e, BASICLU_STATUS);
  if (std::isnan(s)) return 3;
  return xhlu_translate(static_cast<lu_int>(std::lround(s)));
}

int xhlu_get_rank(xhlu_engine* e) { return store_count(e, BASICLU_RANK); }
int xhlu_num_lnonz(xhlu_engine* e) { return store_count(e, BASICLU_LNZ); }
int xhlu_num_unonz(xhlu_engine* e) { return store_count(e, BASICLU_UNZ); }
int xhlu_num_pnonz(xhlu_engine* e) { return store_count(e, BASICLU_RNZ); }
int xhlu_eta_size(xhlu_engine* e) { return store_count(e, BASICLU_NUPDATE); }
int xhlu_get_npcand(xhlu_engine* e) { return store_count(e, BASICLU_SEARCH_COUNT); }

int xhlu_num_spsize(xhlu_engine* e) {
  const int p = xhlu_num_pnonz(e);
  const int k = xhlu_eta_size(e);
  return k <= 0 ? p : p / k;
}

double xhlu_get_condest1(xhlu_engine* e) { return store(e, BASICLU_CONDEST_L); }
double xhlu_get_condest2(xhlu_engine* e) { return store(e, BASICLU_CONDEST_U); }
double xhlu_get_condest4(xhlu_engine* e) { return store(e, BASICLU_CONDEST_U); }

double xhlu_get_rcond(xhlu_engine* e) {
  double c = store(e, BASICLU_CONDEST_U);
  if (std::isnan(c) || c == 0.0) return 0.0;
  return 1.0 / c;
}

int xhlu_get_singular_cnt(xhlu_engine* e, int* count) {
  if (!count) return -3;
  if (!set_up(e)) {
    *count = -1;
    return 5;
  }
  lu_int n = 0;
  lu_int ks = basiclu_obj_get_singularity_count(&e->obj, &n);
  if (ks != BASICLU_OK) {
    *count = -1;
    return xhlu_translate(ks);
  }
  if (n > 0 || xhlu_get_rank(e) >= e->m) {
    *count = n;
    return 0;
  }
  *count = -1;
  return 3;
}

int xhlu_get_singular_idx(xhlu_engine* e, int* col, int* row, int k) {
  if (col) *col = -1;
  if (row) *row = -1;
  if (!set_up(e)) return 5;
  lu_int r = -1, c = -1;
  lu_int ks = basiclu_obj_get_singularity_at(&e->obj, k, &r, &c);
  if (ks == BASICLU_OK) {
    if (row) *row = r;
    if (col) *col = c;
  }
  return xhlu_translate(ks);
}

int xhlu_set_ipar(xhlu_engine* e, int id, int value) {
  if (!e) return 5;
  switch (id) {
    case 1001:
      // The kernel's update counter is its own state; the limit is kept here.
      e->max_updates = value;
      return 0;
    case 1002: e->print_level = value; return 0;
    case 1007: e->mode = value; return 0;
    case 1008: e->profile = value; return 0;
    default: break;
  }
  return xhlu_set_dpar(e, id, static_cast<double>(value));
}

int xhlu_set_dpar(xhlu_engine* e, int id, double value) {
  if (!e) return 5;
  if (id == 1001) {
    e->max_updates = static_cast<int>(value);
    return 0;
  }
  const int entry = param_entry(id);
  if (entry < 0) return 3;
  if (!set_up(e)) return BASICLU_BAD_OBJECT;
  e->obj.xstore[static_cast<size_t>(entry)] = value;
  return 0;
}

int xhlu_get_dpar(xhlu_engine* e, int id, double* value) {
  if (!value) return 3;
  if (!e) {
    *value = kNaN;
    return 5;
  }
  if (id == 3101) {
    *value = e->update_pivot;
    return 0;
  }
  if (id == 1001) {
    *value = e->max_updates;
    return 0;
  }
  const int entry = param_entry(id);
  if (entry < 0) return 3;
  double v = store(e, entry);
  *value = v;
  return std::isnan(v) ? 3 : 0;
}

int xhlu_set_iinfo(xhlu_engine* e, int id, int value) {
  if (!e) return 5;
  if (id == 3003) {
    e->entering_dir = value;
    return 0;
  }
  return xhlu_set_ipar(e, id, value);
}

int xhlu_set_dinfo(xhlu_engine* e, int id, double value) {
  if (!e) return 5;
  if (id == 3101) {
    e->update_pivot = value;
    return 0;
  }
  return xhlu_set_dpar(e, id, value);
}

namespace {

// Store entry answering an information id, or -1.
int info_entry(int id) {
  switch (id) {
    case 3004:
    case 3006: return BASICLU_FACTOR_COUNT;
    case 3008: return BASICLU_LNZ;
    case 3009: return BASICLU_UNZ;
    case 3010:
    case 3013: return BASICLU_RNZ;
    case 3011: return BASICLU_SEARCH_COUNT;
    case 3106: return BASICLU_UPDATE_PIVOT_ERROR;
    default: return -1;
  }
}

}  // namespace

int xhlu_get_iinfo(xhlu_engine* e, int id, int* value) {
  if (!set_up(e) || !value) return PMERR_NULL_POINTER;
  if (id == 3003) {
    *value = e->entering_dir;
    return 0;
  }
  const int entry = info_entry(id);
  if (entry < 0) return PMERR_INFO_NOT_AVAILABLE;
  double v = store(e, entry);
  if (std::isnan(v)) return PMERR_INFO_NOT_AVAILABLE;
  *value = static_cast<int>(std::lround(v));
  return 0;
}

int xhlu_get_dinfo(xhlu_engine* e, int id, double* value) {
  if (!set_up(e) || !value) return PMERR_NULL_POINTER;
  if (id == 3101) {
    *value = e->update_pivot;
    return 0;
  }
  const int entry = info_entry(id);
  if (entry < 0) return PMERR_INFO_NOT_AVAILABLE;
  double v = store(e, entry);
  if (std::isnan(v)) return PMERR_INFO_NOT_AVAILABLE;
  *value = v;
  return 0;
}

int xhlu_set_vinfo(xhlu_engine*, int, sparsv*) { return 3; }
int xhlu_redim(xhlu_engine*, int) { return 3; }
void xhlu_eta_roll(xhlu_engine*) {}
void xhlu_reset_lusp(xhlu_engine*) {}

int xhlu_set_logback(xhlu_engine* e, xhlu_log_fn fn, void* data) {
  if (!e) return 5;
  e->logback = fn;
  e->logdata = data;
  return 0;
}

int xhlu_print_fact(xhlu_engine* e, const char* path) {
  if (!set_up(e) || !e->factored || !path) return 0;
  const int lnz = store_count(e, BASICLU_LNZ);
  const int unz = store_count(e, BASICLU_UNZ);
  if (lnz < 0 || unz < 0) return 0;
  const int m = e->m;
  std::vector<lu_int> Lp, Li, Up, Ui, p, q;
  std::vector<double> Lx, Ux;
  try {
    Lp.resize(static_cast<size_t>(m) + 1);
    Up.resize(static_cast<size_t>(m) + 1);
    Li.resize(static_cast<size_t>(lnz) + m);
    Lx.resize(static_cast<size_t>(lnz) + m);
    Ui.resize(static_cast<size_t>(unz) + m);
    Ux.resize(static_cast<size_t>(unz) + m);
    p.resize(static_cast<size_t>(m));
    q.resize(static_cast<size_t>(m));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  if (basiclu_obj_get_factors(&e->obj, p.data(), q.data(), Lp.data(), Li.data(), Lx.data(),
                              Up.data(), Ui.data(), Ux.data()) != BASICLU_OK)
    return 0;
  std::FILE* f = dump_fopen(path, "w");  // a debug dump: never through a symbolic link
  if (!f) return 0;
  std::fprintf(f, "BASICLU Factors (Dimension: %d, lu_int=%d-bit)\n", m, 32);
  std::fprintf(f, "L Factor (Nonzeros: %d)\n", lnz);
  std::fprintf(f, "Lp: ");
  for (int i = 0; i <= m; ++i) std::fprintf(f, "%d ", Lp[static_cast<size_t>(i)]);
  std::fprintf(f, "\nLi: ");
  for (int k = 0; k < Lp[static_cast<size_t>(m)]; ++k) std::fprintf(f, "%d ", Li[static_cast<size_t>(k)]);
  std::fprintf(f, "\nLx: ");
  for (int k = 0; k < Lp[static_cast<size_t>(m)]; ++k) std::fprintf(f, "%g ", Lx[static_cast<size_t>(k)]);
  std::fprintf(f, "\n\nU Factor (Nonzeros: %d)\n", unz);
  std::fprintf(f, "Up: ");
  for (int i = 0; i <= m; ++i) std::fprintf(f, "%d ", Up[static_cast<size_t>(i)]);
  std::fprintf(f, "\nUi: ");
  for (int k = 0; k < Up[static_cast<size_t>(m)]; ++k) std::fprintf(f, "%d ", Ui[static_cast<size_t>(k)]);
  std::fprintf(f, "\nUx: ");
  for (int k = 0; k < Up[static_cast<size_t>(m)]; ++k) std::fprintf(f, "%g ", Ux[static_cast<size_t>(k)]);
  std::fprintf(f, "\n\nRow Permutation (p):\n");
  for (int i = 0; i < m; ++i) std::fprintf(f, "%d ", p[static_cast<size_t>(i)]);
  std::fprintf(f, "\n\nColumn Permutation (q):\n");
  for (int i = 0; i < m; ++i) std::fprintf(f, "%d ", q[static_cast<size_t>(i)]);
  std::fprintf(f, "\n");
  std::fclose(f);
  return 0;
}

const char* xhlu_get_version(xhlu_engine*, char* text) {
  if (text) std::snprintf(text, 256, "%s", basiclu_get_version_string());
  return basiclu_get_githash();
}

}  // namespace pm

// SLU engine object: creation and deletion, parameters, information items,
// condition estimates and counts, profiling and the text dump of the factors.
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <vector>

#include "lu/slu/slu.h"
#include "pemlo.h"

namespace pm {

namespace {

constexpr double kDefaultEps = 2.22044604925032e-16;

const char* const kProfileNames[SLU_PROF_ROWS] = {
    "f_slu_begin",          "f_slu_mull",
    "f_slu_ftran",          "f_slu_btran",
    "f_slu_init_factor",    "f_slu_rem_singleton_cols",
    "f_slu_rem_singleton_rows", "f_slu_do_kern",
    "f_slu_build_lt",       "f_slu_build_uu",
    "f_slu_pickz_pivots",   "f_slu_piv_singleton_rows",
    "f_slu_piv_singleton_cols", "f_slu_do_kern_row",
    "f_slu_update_row",     "f_slu_calc_ut_size",
    "f_slu_init_ut",        "f_slu_resize_lu",
    "f_slu_init_duff",      "f_slu_end"};

void set_defaults(slu* object) {
  object->eps_nonz = kDefaultEps;
  object->eps_diag = kDefaultEps;
  object->eps_pivrel = 0.5;
  object->eps_pivabs = 1e-8;
  object->ini_rcond = 0.01;
  object->eps_pivcur = 0.5;
  object->spvtol_update = 0.001;
  object->spvtol_ftran = 0.2;
  object->spvtol_btran = 0.1;
  object->num_candits = 4;
  object->update_type = 1;
  object->print_level = 0;
  object->max_updates = 500;
  object->use_pivcol = 0;
  object->mem_exp = 5;
  object->mode = 0;
  object->profile = 0;
  for (int k = 0; k < SLU_PROF_ROWS; ++k) {
    ProfilerEntry& row = object->prof[k];
    row.start = 0.0;
    row.seconds = 0.0;
    row.calls = 0;
    row.id = (k == 0) ? 1 : k;
    std::snprintf(row.name, sizeof(row.name), "%s", kProfileNames[k]);
  }
}

}  // namespace

void slu_log(slu* object, const char* format, ...) {
  if (!object || !object->logback) return;
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  object->logback(object, text, object->owner);
}

slu* slu_create(int m, void* owner, slu_getcol_fn getcol, int* error) {
  if (error) *error = 0;
  std::unique_ptr<slu> object;
  try {
    object = std::make_unique<slu>();
  } catch (const std::bad_alloc&) {
    if (error) *error = SLU_NO_MEMORY;
    return nullptr;
  }
  object->m = m;
  object->owner = owner;
  object->getcol = getcol;
  set_defaults(object.get());
  const int capacity = (m > 0 ? m : 0) + 1;
  object->own_vec = newsparsv(capacity, true);
  object->wvec1 = newsparsv(capacity, true);
  object->wvec2 = newsparsv(capacity, true);
  object->wvec3 = newsparsv(capacity, true);
  object->wvec4 = newsparsv(capacity, true);
  if (!object->own_vec || !object->wvec1 || !object->wvec2 || !object->wvec3 || !object->wvec4) {
    slu* raw = object.release();
    slu_delete(&raw);
    if (error) *error = SLU_NO_MEMORY;
    return nullptr;
  }
  object->upd_vec = object->own_vec;
  return object.release();
}

void slu_delete(slu** object) {
  if (!object || !*object) return;
  std::unique_ptr<slu> owned(*object);
  *object = nullptr;
  freesparsv(&owned->own_vec);
  freesparsv(&owned->wvec1);
  freesparsv(&owned->wvec2);
  freesparsv(&owned->wvec3);
  freesparsv(&owned->wvec4);
  owned->upd_vec = nullptr;
  slu_dealloc_inv(&owned->inv);
}

int slu_redim(slu* object, int m) {
  if (!object) return PMERR_NULL_POINTER;
  if (m >= object->m || m < 0) return PMERR_PARAMETER_OUT_OF_RANGE;
  object->m = m;
  if (object->inv) object->inv->m = m;
  return 0;
}

int slu_set_logback(slu* object, slu_logback_fn function, void* owner) {
  if (!object) return PMERR_NULL_POINTER;
  object->logback = function;
  object->owner = owner;
  if (object->inv) object->inv->owner = owner;
  return 0;
}

int slu_set_ipar(slu* object, int id, int value) {
  if (!object) return PMERR_NULL_POINTER;
  switch (id) {
    case SLU_IPAR_NUM_CANDITS:
      if (value == 0) return PMERR_PARAMETER_OUT_OF_RANGE;
      object->num_candits = value < 0 ? 4 : value;
      return 0;
    case SLU_IPAR_MAX_UPDATES: object->max_updates = value < 0 ? 500 : value; return 0;
    case SLU_IPAR_PRINT_LEVEL: object->print_level = value < 0 ? 0 : value; return 0;
    case SLU_IPAR_UPDATE_TYPE: object->update_type = value < 0 ? 1 : value; return 0;
    case SLU_IPAR_USE_PIVCOL: object->use_pivcol = value < 0 ? 0 : value; return 0;
    case SLU_IPAR_MEM_EXP: object->mem_exp = value < 2 ? 5 : value; return 0;
    case SLU_IPAR_MODE: object->mode = value < 0 ? 0 : value; return 0;
    case SLU_IPAR_PROFILE: object->profile = value < 0 ? 0 : value; return 0;
    default: return PMERR_CANNOT_SET_PARAMETER;
  }
}

int slu_get_ipar(slu* object, int id, int* value) {
  if (!object || !value) return PMERR_NULL_POINTER;
  switch (id) {
    case SLU_IPAR_NUM_CANDITS: *value = object->num_candits; return 0;
    case SLU_IPAR_MAX_UPDATES: *value = object->max_updates; return 0;
    case SLU_IPAR_PRINT_LEVEL: *value = object->print_level; return 0;
    case SLU_IPAR_UPDATE_TYPE: *value = object->update_type; return 0;
    case SLU_IPAR_USE_PIVCOL: *value = object->use_pivcol; return 0;
    case SLU_IPAR_MEM_EXP: *value = object->mem_exp; return 0;
    case SLU_IPAR_MODE: *value = object->mode; return 0;
    case SLU_IPAR_PROFILE: *value = object->profile; return 0;
    default: return PMERR_CANNOT_SET_PARAMETER;
  }
}

int slu_set_dpar(slu* object, int id, double value) {
  if (!object) return PMERR_NULL_POINTER;
  const bool reset = value < 0.0;
  switch (id) {
    case SLU_DPAR_EPS_DIAG: object->eps_diag = reset ? kDefaultEps : value; return 0;
    case SLU_DPAR_EPS_NONZ: object->eps_nonz = reset ? kDefaultEps : value; return 0;
    case SLU_DPAR_EPS_PIVABS: object->eps_pivabs = reset ? 1e-8 : value; return 0;
    case SLU_DPAR_EPS_PIVREL:
      object->eps_pivrel = reset ? 0.5 : value;
      if (object->eps_pivcur < object->eps_pivrel) object->eps_pivcur = object->eps_pivrel;
      return 0;
    case SLU_DPAR_INI_RCOND: object->ini_rcond = reset ? 0.01 : value; return 0;
    case SLU_DPAR_SPVTOL_UPDATE: object->spvtol_update = reset ? 0.001 : value; return 0;
    case SLU_DPAR_SPVTOL_FTRAN: object->spvtol_ftran = reset ? 0.2 : value; return 0;
    case SLU_DPAR_SPVTOL_BTRAN: object->spvtol_btran = reset ? 0.1 : value; return 0;
    default: return PMERR_CANNOT_SET_PARAMETER;
  }
}

int slu_get_dpar(slu* object, int id, double* value) {
  if (!object || !value) return PMERR_NULL_POINTER;
  switch (id) {
    case SLU_DPAR_EPS_DIAG: *value = object->eps_diag; return 0;
    case SLU_DPAR_EPS_NONZ: *value = object->eps_nonz; return 0;
    case SLU_DPAR_EPS_PIVABS: *value = object->eps_pivabs; return 0;
    case SLU_DPAR_EPS_PIVREL: *value = object->eps_pivrel; return 0;
    case SLU_DPAR_INI_RCOND: *value = object->ini_rcond; return 0;
    case SLU_DPAR_SPVTOL_UPDATE: *value = object->spvtol_update; return 0;
    case SLU_DPAR_SPVTOL_FTRAN: *value = object->spvtol_ftran; return 0;
    case SLU_DPAR_SPVTOL_BTRAN: *value = object->spvtol_btran; return 0;
    default: return PMERR_CANNOT_SET_PARAMETER;
  }
}

int slu_set_iinfo(slu* object, int id, int value) {
  if (!object) return PMERR_NULL_POINTER;
  switch (id) {
    case SLU_IINFO_CUR_ITER: object->cur_iter = value; return 0;
    case SLU_IINFO_CUR_LP_COUNT: object->cur_lp_count = value; return 0;
    case SLU_IINFO_PIV_SIGN:
      if (!object->inv) return PMERR_NULL_POINTER;
      object->inv->piv_sign = value;
      return 0;
    default: return PMERR_CANNOT_SET_PARAMETER;
  }
}

int slu_get_iinfo(slu* object, int id, int* value) {
  if (!object || !value) return PMERR_NULL_POINTER;
  switch (id) {
    case SLU_IINFO_CUR_ITER: *value = object->cur_iter; return 0;
    case SLU_IINFO_CUR_LP_COUNT: *value = object->cur_lp_count; return 0;
    case SLU_IINFO_NOK: *value = object->nok; return 0;
    case SLU_IINFO_NSTAB: *value = object->nstab; return 0;
    case SLU_IINFO_NTOT: *value = object->ntot; return 0;
    case SLU_IINFO_NLOOP: *value = object->nloop; return 0;
    default: return PMERR_CANNOT_SET_PARAMETER;
  }
}

int slu_set_dinfo(slu* object, int id, double value) {
  if (!object) return PMERR_NULL_POINTER;
  if (id != SLU_DINFO_PIV_VALUE) return PMERR_CANNOT_SET_PARAMETER;
  if (!object->inv) return PMERR_NULL_POINTER;
  object->inv->piv_value = value;
  return 0;
}

int slu_set_vinfo(slu* object, int id, sparsv* vector) {
  if (!object) return PMERR_NULL_POINTER;
  if (id == SLU_VINFO_OWN_VEC) {
    object->upd_vec = object->own_vec;
    return 0;
  }
  if (id == SLU_VINFO_CALLER_VEC) {
    if (!vector) return PMERR_NULL_POINTER;
    object->upd_vec = vector;
    return 0;
  }
  return PMERR_CANNOT_SET_PARAMETER;
}

double slu_get_rcond(slu* object) {
  if (!object || !object->inv || object->inv->stat != SLU_OK) return 0.0;
  const slu_inv* inv = object->inv;
  if (inv->amax >= inv->umax) return 1.0;
  return inv->amax / inv->umax;
}

double slu_get_condest1(slu* object) {
  if (!object || !object->inv) return 0.0;
  const slu_inv* inv = object->inv;
  if (inv->rank != inv->m || inv->dmin <= 0.0) return 0.0;
  return inv->dmax / inv->dmin;
}

double slu_get_condest2(slu* object) {
  if (!object || !object->inv || object->inv->m <= 0) return -1.0;
  const slu_inv* inv = object->inv;
  double mx = 0.0, mn = 1e300;
  for (int i = 0; i < inv->m; ++i) {
    double a = std::fabs(inv->diag[i]);
    if (a > mx) mx = a;
    if (a < mn) mn = a;
  }
  return mx / mn;
}

double slu_get_condest4(slu* object) {
  if (!object || !object->inv) return 0.0;
  const slu_inv* inv = object->inv;
  double sum = 0.0;
  for (int i = 0; i < inv->m; ++i) sum += std::log(std::fabs(inv->diag[i]));
  return sum / static_cast<double>(inv->m);
}

int slu_get_rank(slu* object) { return (object && object->inv) ? object->inv->rank : 0; }

int slu_get_lu_stat(slu* object) {
  if (!object || !object->inv) return SLU_NOT_FACTORED;
  return object->inv->stat;
}

int slu_get_singular_cnt(slu* object, int* count) {
  if (!object || !object->inv) return PMERR_NULL_POINTER;
  if (count) *count = object->inv->nsing_c;
  return 0;
}

int slu_get_singular_idx(slu* object, int* position, int* row, int k) {
  if (!object || !object->inv) return PMERR_NULL_POINTER;
  const slu_inv* inv = object->inv;
  if (k < 0 || k >= inv->nsing_c || k >= inv->nsing_r) return PMERR_INDEX_OUT_OF_RANGE;
  if (position) *position = inv->sing_col[k];
  if (row) *row = inv->sing_row[k];
  return 0;
}

int slu_num_pnonz(slu* object) { return object ? object->npnonz : 0; }
int slu_num_lnonz(slu* object) { return (object && object->inv) ? object->inv->lnonz : 0; }
int slu_num_unonz(slu* object) { return (object && object->inv) ? object->inv->unonz : 0; }

int slu_num_spsize(slu* object) {
  if (!object) return 0;
  int s = slu_eta_size(object);
  return s <= 0 ? object->npnonz : object->npnonz / s;
}

int slu_get_npcand(slu* object) {
  if (!object || object->npnonz == 0) return 10;
  int s = slu_eta_size(object);
  if (s <= 0) return 2147483647;
  double v = 0.5 * object->npnonz / s;
  if (v >= 2147483647.0) return 2147483647;
  int n = static_cast<int>(v);
  return n > 10 ? n : 10;
}

double slu_cputime() { return static_cast<double>(std::clock()) / 1e6; }

void slu_tic(slu* object, int k) {
  if (!object || k < 0 || k >= SLU_PROF_ROWS) return;
  object->prof[k].start = slu_cputime();
  object->prof[k].calls += 1;
}

double slu_toc(slu* object, int k) {
  if (!object || k < 0 || k >= SLU_PROF_ROWS) return 0.0;
  double d = slu_cputime() - object->prof[k].start;
  object->prof[k].seconds += d;
  return d;
}

ProfilerEntry* slu_profiles(slu* object) { return object ? object->prof : nullptr; }
int slu_num_profiled() { return 19; }

int slu_print_fact(slu* object, const char* path) {
  if (!object || object->mode == 1) return 0;
  if (!object->inv) return 0;
  return slu_debug_fprint_inv(object->inv, path);
}

int slu_debug_fprint_inv(slu_inv* inv, const char* path) {
  if (!inv) return 0;
  std::FILE* out = stdout;
  if (path) {
    int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0644);
    if (fd < 0) return 0;
    out = ::fdopen(fd, "w");
    if (!out) {
      ::close(fd);
      return 0;
    }
  }
  const int m = inv->m;
  for (int j = 0; j < m; ++j) {
    int* ind = nullptr;
    double* val = nullptr;
    int len = inv->getcol ? inv->getcol(inv->owner, inv->head[j], &ind, &val) : 0;
    for (int k = 0; k < len; ++k) std::fprintf(out, "%s, %5d, %5d, %32.16e\n", "A", ind[k], j, val[k]);
  }
  for (int i = 0; i < m; ++i) std::fprintf(out, "%s, %5d, %5d, %32d\n", "P", i, i, inv->rpos[i]);
  for (int j = 0; j < m; ++j) std::fprintf(out, "%s, %5d, %5d, %32d\n", "Q", j, j, inv->cpos[j]);
  for (int i = 0; i < m; ++i)
    if (inv->rpos[i] >= 0)
      std::fprintf(out, "%s, %5d, %5d, %32.16e\n", "D", i, inv->pcol[inv->rpos[i]], inv->diag[i]);
  // L: per basis position, the first L column whose pivot sits there.
  std::vector<int> first_col(static_cast<size_t>(m > 0 ? m : 0), -1);
  for (int j = inv->mark - 1; j >= 0; --j) {
    int r = inv->eta_piv[j];
    if (r < 0 || r >= m || inv->rpos[r] < 0) continue;
    first_col[inv->pcol[inv->rpos[r]]] = j;
  }
  for (int j = 0; j < m; ++j) {
    int col = first_col[j];
    if (col >= 0)
      for (int k = inv->eta_beg[col]; k < inv->eta_beg[col + 1]; ++k)
        std::fprintf(out, "%s, %5d, %5d, %32.16e\n", "L", inv->l_ind[k], j, inv->l_val[k]);
    std::fprintf(out, "%s, %5d, %5d, %32.16e\n", "L", inv->prow[j], inv->pcol[j], 1.0);
  }
  for (int i = 0; i < m; ++i) {
    for (int e = 0; e < inv->urow.cnt[i]; ++e) {
      int at = inv->urow.beg[i] + e;
      std::fprintf(out, "%s, %5d, %5d, %32.16e\n", "U", i, inv->urow.ind[at], inv->urow.val[at]);
    }
  }
  if (out == stdout) return std::fflush(out);
  std::fflush(out);
  return std::fclose(out);
}

}  // namespace pm

// LU engine interface: dispatch on the engine number of the work record.
#include "lu/lu_interface.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <atomic>

#include "lu/clu/clu.h"
#include "lu/slu/slu.h"
#include "lu/xhlu/xhlu.h"
#include "pemlo.h"

namespace pm {

namespace {

constexpr int kEngineClu = 3;
constexpr int kEngineSlu = 4;

// Rows of the model's profiler table used here.
constexpr int kProfLuFactor = 9;
constexpr int kProfFtran = 18;
constexpr int kProfBtran = 19;

::clu* clu_of(GLP* glp) {
  return (glp && glp->lucore == kEngineClu) ? glp->clu : nullptr;
}

slu* slu_of(GLP* glp) {
  return (glp && glp->lucore == kEngineSlu) ? glp->slu : nullptr;
}

constexpr int kEngineXhlu = 7;

xhlu_engine* xhlu_of(GLP* glp) {
  return (glp && glp->lucore == kEngineXhlu) ? glp->xhlu : nullptr;
}

// Runs the accessor of the engine the work record holds (CLU, XHLU, else
// SLU); `none` when no engine exists yet.
template <typename R, typename OnClu, typename OnXhlu, typename OnSlu>
R on_engine(GLP* glp, R none, OnClu on_clu, OnXhlu on_xhlu, OnSlu on_slu) {
  if (::clu* object = clu_of(glp)) return on_clu(object);
  if (xhlu_engine* engine = xhlu_of(glp)) return on_xhlu(engine);
  slu* object = slu_of(glp);
  return object ? on_slu(object) : none;
}

// The kernel's version is logged by the first XHLU engine of the process.
std::atomic<bool> xhlu_version_logged{false};

void xhlu_log_relay(xhlu_engine* engine, const char* text, void* glp) {
  PMI_lback_xhlu(engine, text, glp);
}

int slu_getcol(void* owner, int column, int** indices, double** values) {
  return PMI_lu_datacol(static_cast<GLP*>(owner), column, indices, values);
}

double cputime() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

struct Profiled {
  ProfilerEntry* row = nullptr;
  Profiled(GLP* glp, int k) {
    if (glp && (glp->profmode & 1) && glp->prof) {
      row = &glp->prof[k];
      row->start = cputime();
      row->calls += 1;
    }
  }
  void done() {
    if (row) row->seconds += cputime() - row->start;
    row = nullptr;
  }
};

// Replaces the extension of `name` (the part after its last '.' in the base
// name) by `ext`.
bool replace_extension(char* out, std::size_t size, const char* name, const char* ext) {
  const char* slash = std::strrchr(name, '/');
  const char* base = slash ? slash + 1 : name;
  const char* dot = std::strrchr(base, '.');
  std::size_t stem = dot ? static_cast<std::size_t>(dot - base) : std::strlen(base);
  int n = std::snprintf(out, size, "%.*s%s", static_cast<int>(stem), base, ext);
  return n >= 0 && static_cast<std::size_t>(n) < size;
}

}  // namespace

namespace {

// The engine's factors are about to change (or go): a kept factorization
// and a condition estimate made on the old ones no longer hold.
void factors_changed(GLP* glp) {
  if (!glp) return;
  glp->fresh_fact_key = 0;
  glp->fact_serial += 1;
}

}  // namespace

int PMI_lu_create(GLP* glp) {
  factors_changed(glp);
  if (!glp || !glp->model) return PMERR_NULL_POINTER;
  // One engine object per work record: callers that make sure an engine
  // exists before a factorization must not replace (and leak) a live one.
  if (clu_of(glp) || slu_of(glp) || xhlu_of(glp)) return 0;
  int result = PMERR_NOT_SUPPORTED;
  switch (glp->lucore) {
    case kEngineSlu: {
      int status = 0;
      glp->slu = slu_create(glp->m, glp, slu_getcol, &status);
      if (status == 0 && glp->slu) result = 0;
      if (status == SLU_NO_MEMORY) return PMERR_OUT_OF_MEMORY;
      if (glp->slu) slu_set_logback(glp->slu, PMI_lback_slu, glp);
      break;
    }
    case kEngineXhlu: {
      int status = 0;
      xhlu_engine* engine = xhlu_create(glp->m, glp, slu_getcol, glp->nzcap, &status);
      if (!engine) break;
      glp->xhlu = xhlu_handle(engine);
      if (status == 0) result = 0;
      xhlu_set_logback(engine, xhlu_log_relay, glp);
      if (!xhlu_version_logged.exchange(true)) {
        char version[256];
        const char* hash = xhlu_get_version(engine, version);
        char line[512];
        if (hash && hash[0] != '\0') {
          std::snprintf(line, sizeof(line), "\nXHLU version: %s (%s)", version, hash);
        } else {
          std::snprintf(line, sizeof(line), "\nXHLU version: %s", version);
        }
        pmi_lu_model_log(glp->model, 1, line);
      }
      break;
    }
    case kEngineClu: {
      int status = 0;
      glp->clu = clu_create(glp->col, glp->m, glp->n, glp->nzcap, glp->palloc, glp->refactfrq,
                            &status);
      result = status;
      break;
    }
    case 5:
    case 6:
      break;
    default:
      return PMERR_NOT_SUPPORTED;
  }
  if (!glp->slu && !glp->xhlu && !glp->clu) return result;
  LuModelParams p;
  if (pmi_lu_model_params(glp->model, &p)) {
    int print_level = p.lu_print_level;
    if ((p.lp_prtfg & 0x8000) > print_level) print_level = p.lp_prtfg & 0x8000;
    PMI_lu_set_ipar(glp, SLU_IPAR_NUM_CANDITS, p.lu_num_candits);
    PMI_lu_set_ipar(glp, SLU_IPAR_MAX_UPDATES, p.lu_max_updates);
    PMI_lu_set_ipar(glp, SLU_IPAR_PRINT_LEVEL, print_level);
    PMI_lu_set_ipar(glp, SLU_IPAR_UPDATE_TYPE, p.lu_update_type);
    PMI_lu_set_ipar(glp, SLU_IPAR_MODE, p.lu_mode);
    PMI_lu_set_ipar(glp, SLU_IPAR_USE_PIVCOL, p.lu_mode & 1);
    PMI_lu_set_ipar(glp, SLU_IPAR_MAX_UPDATES, p.lu_max_updates);
    PMI_lu_set_ipar(glp, SLU_IPAR_PROFILE, (p.profiler_level >> 8) & 1);
    PMI_lu_set_dpar(glp, SLU_DPAR_EPS_DIAG, p.lu_eps_diag);
    PMI_lu_set_dpar(glp, SLU_DPAR_EPS_NONZ, p.lu_eps_nonz);
    PMI_lu_set_dpar(glp, SLU_DPAR_EPS_PIVABS, p.lu_eps_pivabs);
    PMI_lu_set_dpar(glp, SLU_DPAR_EPS_PIVREL, glp->mkweps);
    PMI_lu_set_dpar(glp, SLU_DPAR_INI_RCOND, p.lu_ini_rcond);
    PMI_lu_set_dpar(glp, SLU_DPAR_SPVTOL_UPDATE, p.lu_spvtol_update);
    PMI_lu_set_dpar(glp, SLU_DPAR_SPVTOL_FTRAN, p.lu_spvtol_ftran);
    PMI_lu_set_dpar(glp, SLU_DPAR_SPVTOL_BTRAN, p.lu_spvtol_btran);
    if ((p.lu_mode & 1) && glp->alpha_col)
      PMI_lu_set_vinfo(glp, SLU_VINFO_CALLER_VEC, glp->alpha_col);
  }
  return result;
}

void PMI_lu_delete(GLP* glp) {
  factors_changed(glp);
  if (!glp) return;
  clu_delete(&glp->clu);
  slu_delete(&glp->slu);
  if (glp->xhlu) {
    xhlu_engine* engine = glp->xhlu;
    xhlu_delete(&engine);
    glp->xhlu = nullptr;
  }
}

int PMI_lu_redim(GLP* glp, int m) {
  factors_changed(glp);
  if (!glp) return 0;
  switch (glp->lucore) {
    case kEngineSlu: return glp->slu ? slu_redim(glp->slu, m) : 0;
    case 3:
    case 5:
    case 6: return PMERR_NOT_SUPPORTED;
    case kEngineXhlu: return glp->xhlu ? xhlu_redim(glp->xhlu, m) : SLU_ERROR;
    default: return 0;
  }
}

int PMI_lu_datacol(GLP* glp, int j, int** indices, double** values) {
  if (!glp || !glp->col || j < 0 || j >= glp->n + glp->m) {
    *indices = nullptr;
    *values = nullptr;
    return 0;
  }
  const spcol& c = glp->col[j];
  *indices = c.ind;
  *values = c.val;
  return c.len;
}

void PMI_lback_xhlu(xhlu_engine* object, const char* text, void* glp) {
  (void)object;
  GLP* record = static_cast<GLP*>(glp);
  if (!record || !text) return;
  char line[512];
  std::snprintf(line, sizeof(line), "\n%s", text);
  pmi_lu_model_log(record->model, 1, line);
}

void PMI_lback_slu(slu* object, const char* text, void* glp) {
  (void)object;
  GLP* record = static_cast<GLP*>(glp);
  if (!record || !text) return;
  char line[512];
  std::snprintf(line, sizeof(line), "%s", text);
  pmi_lu_model_log(record->model, 1, line);
}

int PMI_lu_fact(GLP* glp) {
  factors_changed(glp);
  if (::clu* object = clu_of(glp)) {
    Profiled timer(glp, kProfLuFactor);
    object->ratrange = glp->ratrange;
    object->tol = glp->aijeps;
    int status = clu_fact(object, glp->col, glp->rbas);
    if (status != 0) return status;
    glp->condest2 = PMI_lu_get_condest(glp, 2);
    glp->condest4 = PMI_lu_get_condest(glp, 4);
    glp->rcond = PMI_lu_get_rcond(glp);
    timer.done();
    if (glp->ludump) PMI_lu_dump(glp, nullptr);
    return 0;
  }
  if (xhlu_engine* engine = xhlu_of(glp)) {
    Profiled timer(glp, kProfLuFactor);
    int status = xhlu_do_factor(engine, glp->rbas);
    if (status != 0) return status;
    glp->condest2 = PMI_lu_get_condest(glp, 2);
    glp->condest4 = PMI_lu_get_condest(glp, 4);
    glp->rcond = PMI_lu_get_rcond(glp);
    double eps = 0.0;
    if (PMI_lu_get_dpar(glp, SLU_DPAR_EPS_PIVREL, &eps) == 0) glp->mkweps = eps;
    timer.done();
    if (glp->ludump) PMI_lu_dump(glp, nullptr);
    return 0;
  }
  slu* object = slu_of(glp);
  if (!object) return SLU_NOT_FACTORED;
  Profiled timer(glp, kProfLuFactor);
  int iter = 0, lp_count = 0;
  if (pmi_lu_model_iinfo(glp->model, PMI_LU_MODEL_CUR_ITER, &iter) != 0) iter = 0;
  if (pmi_lu_model_iinfo(glp->model, PMI_LU_MODEL_CUR_LP_COUNT, &lp_count) != 0) lp_count = 0;
  slu_set_iinfo(object, SLU_IINFO_CUR_ITER, iter);
  slu_set_iinfo(object, SLU_IINFO_CUR_LP_COUNT, lp_count);
  int status = slu_do_factor(object, glp->rbas);
  if (status != 0) return status;
  glp->condest2 = PMI_lu_get_condest(glp, 2);
  glp->condest4 = PMI_lu_get_condest(glp, 4);
  glp->rcond = PMI_lu_get_rcond(glp);
  double eps = 0.0;
  if (PMI_lu_get_dpar(glp, SLU_DPAR_EPS_PIVREL, &eps) == 0) glp->mkweps = eps;
  timer.done();
  if (glp->ludump) PMI_lu_dump(glp, nullptr);
  return 0;
}

unsigned long long PMI_lu_basis_key(const GLP* glp) {
  unsigned long long h = 1469598103934665603ULL ^ static_cast<unsigned long long>(glp->m);
  for (int i = 0; i < glp->m; ++i) {
    h ^= static_cast<unsigned int>(glp->rbas[i]);
    h *= 1099511628211ULL;
  }
  return h == 0 ? 1 : h;
}

void PMI_lu_mark_fresh(GLP* glp) {
  if (!glp) return;
  const bool whole = glp->rbas && glp->m > 0 && PMI_lu_eta_size(glp) == 0;
  glp->fresh_fact_key = whole ? PMI_lu_basis_key(glp) : 0;
}

int PMI_lu_take_fresh(GLP* glp) {
  if (!glp || glp->fresh_fact_key == 0) return 0;
  const unsigned long long key = glp->fresh_fact_key;
  glp->fresh_fact_key = 0;
  const bool same = PMI_lu_stat(glp) == 0 && PMI_lu_eta_size(glp) == 0;
  return same && PMI_lu_basis_key(glp) == key ? 1 : 0;
}

int PMI_lu_update(GLP* glp) {
  factors_changed(glp);
  if (::clu* object = clu_of(glp))
    return clu_update(object, glp->dj_pos, glp->alpha_col, glp->pivi, glp->eta_nnz,
                      glp->alpha_piv);
  if (xhlu_engine* engine = xhlu_of(glp)) {
    xhlu_set_dinfo(engine, SLU_DINFO_PIV_VALUE, glp->alpha_piv);
    xhlu_set_iinfo(engine, SLU_IINFO_PIV_SIGN, glp->dj_pos);
    return xhlu_update(engine, glp->pivi);
  }
  slu* object = slu_of(glp);
  if (!object) return SLU_NOT_FACTORED;
  slu_set_dinfo(object, SLU_DINFO_PIV_VALUE, glp->alpha_piv);
  slu_set_iinfo(object, SLU_IINFO_PIV_SIGN, glp->dj_pos);
  return slu_update(object, glp->pivi);
}

int PMI_lu_get_wfact(GLP* glp) {
  return on_engine(
      glp, 0, [&](::clu* e) { return clu_get_wfact(e, glp->refactfrq, glp->refactmin); },
      [&](xhlu_engine* e) { return xhlu_get_wfact(e, glp->refactfrq, glp->refactmin); },
      [&](slu* e) { return slu_get_wfact(e, glp->refactfrq, glp->refactmin); });
}

int PMI_lu_eta_size(GLP* glp) {
  return on_engine(glp, 0, clu_eta_size, xhlu_eta_size, slu_eta_size);
}

void PMI_lu_eta_roll(GLP* glp, int k) {
  factors_changed(glp);
  if (::clu* object = clu_of(glp)) clu_eta_roll(object, k);
  if (slu* object = slu_of(glp)) slu_eta_roll(object);
}

void PMI_lu_reset_lusp(GLP* glp) {
  factors_changed(glp);
  if (::clu* object = clu_of(glp)) clu_reset_lusp(object);
  if (slu* object = slu_of(glp)) slu_reset_lusp(object);
}

int PMI_lu_tpos(GLP* glp) {
  if (::clu* object = clu_of(glp)) return clu_tpos(object);
  return 0;
}

namespace {

void count_result(sparsv* out) {
  if (!out) return;
  if (out->nnz < 0) {
    out->ndense += 1;
  } else {
    out->nsparse += 1;
  }
}

void solve_tolerances(GLP* glp, double* ftran, double* btran) {
  LuModelParams p;
  if (pmi_lu_model_params(glp->model, &p)) {
    *ftran = p.lu_spvtol_ftran;
    *btran = p.lu_spvtol_btran;
  } else {
    *ftran = 0.2;
    *btran = 0.1;
  }
}

}  // namespace

int PMI_lu_ftran(GLP* glp, sparsv* in, sparsv* out, int upd) {
  if (::clu* object = clu_of(glp)) {
    Profiled timer(glp, kProfFtran);
    object->ident = glp->biden;
    clu_do_ftran(object, in, out);
    timer.done();
    count_result(out);
    return 0;
  }
  if (xhlu_engine* engine = xhlu_of(glp)) {
    Profiled timer(glp, kProfFtran);
    xhlu_do_ftran_ss(engine, in, out, upd);
    timer.done();
    count_result(out);
    return 0;
  }
  slu* object = slu_of(glp);
  if (!object || !object->inv) return 0;
  Profiled timer(glp, kProfFtran);
  double tol_ftran, tol_btran;
  solve_tolerances(glp, &tol_ftran, &tol_btran);
  const bool dense =
      glp->nzcolavg >= static_cast<double>(glp->m) * tol_ftran && glp->luupdtype != 0;
  if (dense) {
    slu_do_ftran_sd(object, in, out, upd);
  } else {
    slu_do_ftran_ss(object, in, out, upd);
  }
  timer.done();
  count_result(out);
  return 0;
}

int PMI_lu_ftran2(GLP* glp, sparsv* in_a, sparsv* out_a, sparsv* in_b, sparsv* out_b, int upd) {
  if (::clu* object = clu_of(glp)) {
    Profiled timer(glp, kProfFtran);
    object->ident = glp->biden;
    clu_do_ftran(object, in_a, out_a);
    clu_do_ftran(object, in_b, out_b);
    timer.done();
    count_result(out_a);
    count_result(out_b);
    return 0;
  }
  if (xhlu_engine* engine = xhlu_of(glp)) {
    Profiled timer(glp, kProfFtran);
    xhlu_do_ftran_ssss(engine, in_a, out_a, in_b, out_b, upd);
    timer.done();
    count_result(out_a);
    count_result(out_b);
    return 0;
  }
  slu* object = slu_of(glp);
  if (!object || !object->inv) return 0;
  Profiled timer(glp, kProfFtran);
  slu_do_ftran_ssss(object, in_a, out_a, in_b, out_b, upd);
  timer.done();
  count_result(out_a);
  count_result(out_b);
  return 0;
}

int PMI_lu_btran(GLP* glp, sparsv* in, sparsv* out) {
  if (::clu* object = clu_of(glp)) {
    Profiled timer(glp, kProfBtran);
    object->ident = glp->biden;
    clu_do_btran(object, in, out);
    timer.done();
    count_result(out);
    return 0;
  }
  if (xhlu_engine* engine = xhlu_of(glp)) {
    Profiled timer(glp, kProfBtran);
    xhlu_do_btran_ss(engine, in, out);
    timer.done();
    count_result(out);
    return 0;
  }
  slu* object = slu_of(glp);
  if (!object || !object->inv) return 0;
  Profiled timer(glp, kProfBtran);
  double tol_ftran, tol_btran;
  solve_tolerances(glp, &tol_ftran, &tol_btran);
  const bool dense = glp->avg_btran_nnz >= static_cast<double>(glp->m) * tol_btran &&
                     out->aux2 == 0 && glp->luupdtype != 0;
  if (dense) {
    slu_do_btran_sd(object, in, out);
  } else {
    slu_do_btran_ss(object, in, out);
  }
  timer.done();
  count_result(out);
  return 0;
}

int PMI_lu_stat(GLP* glp) {
  return on_engine(glp, int{SLU_NOT_FACTORED}, clu_get_lu_stat, xhlu_get_lu_stat, slu_get_lu_stat);
}

int PMI_lu_get_rank(GLP* glp) {
  return on_engine(glp, 0, clu_get_rank, xhlu_get_rank, slu_get_rank);
}

double PMI_lu_get_rcond(GLP* glp) {
  return on_engine(glp, 1.0, clu_get_rcond, xhlu_get_rcond, slu_get_rcond);
}

double PMI_lu_get_condest(GLP* glp, int kind) {
  if (xhlu_engine* engine = xhlu_of(glp)) {
    if (kind == 1) return xhlu_get_condest1(engine);
    if (kind == 2) return xhlu_get_condest2(engine);
    return xhlu_get_condest4(engine);
  }
  slu* object = slu_of(glp);
  if (!object) return 1.0;
  if (kind == 1) return slu_get_condest1(object);
  if (kind == 2) return slu_get_condest2(object);
  return slu_get_condest4(object);
}

int PMI_lu_npcand(GLP* glp) {
  return on_engine(glp, 0, clu_get_npcand, xhlu_get_npcand, slu_get_npcand);
}

int PMI_lu_num_pnonz(GLP* glp) {
  return on_engine(glp, 0, clu_num_pnonz, xhlu_num_pnonz, slu_num_pnonz);
}

int PMI_lu_num_lnonz(GLP* glp) {
  return on_engine(glp, 0, clu_num_lnonz, xhlu_num_lnonz, slu_num_lnonz);
}

int PMI_lu_num_unonz(GLP* glp) {
  return on_engine(glp, 0, clu_num_unonz, xhlu_num_unonz, slu_num_unonz);
}

int PMI_lu_sing_num(GLP* glp, int* k) {
  if (k) *k = 0;
  if (xhlu_engine* engine = xhlu_of(glp)) return xhlu_get_singular_cnt(engine, k);
  slu* object = slu_of(glp);
  if (!object || !object->inv) return 0;
  return slu_get_singular_cnt(object, k);
}

int PMI_lu_sing_idx(GLP* glp, int* position, int* row, int i) {
  if (position) *position = -1;
  if (row) *row = -1;
  if (xhlu_engine* engine = xhlu_of(glp)) return xhlu_get_singular_idx(engine, position, row, i);
  slu* object = slu_of(glp);
  if (!object || !object->inv) return PMERR_INFO_NOT_AVAILABLE;
  return slu_get_singular_idx(object, position, row, i);
}

int PMI_lu_get_iinfo(GLP* glp, int key, int* value) {
  if (key < PMI_LU_INFO_FIRST || key > PMI_LU_INFO_LAST) return PMERR_INFO_NOT_AVAILABLE;
  if (::clu* object = clu_of(glp)) return clu_get_iinfo(object, 3004 + (key - PMI_LU_INFO_FIRST), value);
  if (xhlu_engine* engine = xhlu_of(glp))
    return xhlu_get_iinfo(engine, SLU_IINFO_NOK + (key - PMI_LU_INFO_FIRST), value);
  slu* object = slu_of(glp);
  if (!object) return 0;
  return slu_get_iinfo(object, SLU_IINFO_NOK + (key - PMI_LU_INFO_FIRST), value);
}

int PMI_lu_set_ipar(GLP* glp, int id, int value) {
  if (glp) glp->fresh_fact_key = 0;
  return on_engine(
      glp, 0, [&](::clu* e) { return clu_set_ipar(e, id, value); },
      [&](xhlu_engine* e) { return xhlu_set_ipar(e, id, value); },
      [&](slu* e) { return slu_set_ipar(e, id, value); });
}

int PMI_lu_set_dpar(GLP* glp, int id, double value) {
  if (!glp) return PMERR_NULL_POINTER;
  glp->fresh_fact_key = 0;
  slu* object = slu_of(glp);
  int result = object ? slu_set_dpar(object, id, value) : 0;
  if (::clu* engine = clu_of(glp)) result = clu_set_dpar(engine, id, value);
  if (xhlu_engine* engine = xhlu_of(glp)) result = xhlu_set_dpar(engine, id, value);
  if (id == SLU_DPAR_EPS_PIVREL) glp->mkweps = value;
  return result;
}

int PMI_lu_get_dpar(GLP* glp, int id, double* value) {
  return on_engine(
      glp, 0, [&](::clu* e) { return clu_get_dpar(e, id, value); },
      [&](xhlu_engine* e) { return xhlu_get_dpar(e, id, value); },
      [&](slu* e) { return slu_get_dpar(e, id, value); });
}

int PMI_lu_set_vinfo(GLP* glp, int id, sparsv* vector) {
  if (clu_of(glp)) return 0;
  if (xhlu_engine* engine = xhlu_of(glp)) return xhlu_set_vinfo(engine, id, vector);
  slu* object = slu_of(glp);
  return object ? slu_set_vinfo(object, id, vector) : 0;
}

int PMI_lu_dump(GLP* glp, const char* path) {
  if (!glp) return -1;
  xhlu_engine* xhlu_engine_in_hand = xhlu_of(glp);
  ::clu* clu_in_hand = clu_of(glp);
  if (!xhlu_engine_in_hand && !clu_in_hand && (glp->lucore != kEngineSlu || !glp->slu))
    return PMERR_INFO_NOT_AVAILABLE;
  if (path) {
    if (clu_in_hand) return clu_print_fact(clu_in_hand, path, glp->col, glp->rbas);
    return xhlu_engine_in_hand ? xhlu_print_fact(xhlu_engine_in_hand, path)
                               : slu_print_fact(glp->slu, path);
  }
  char file[256];
  char name[256];
  char buffer[256];
  pmi_lu_model_filename(glp->model, file, sizeof(file));
  int n;
  if (file[0] != '\0') {
    const char* ext = clu_in_hand ? ".clu" : (glp->lucore == kEngineSlu ? ".slu" : ".xlu");
    if (!replace_extension(name, sizeof(name), file, ext)) return PMERR_CANNOT_OPEN_FILE;
    const char* slash = std::strrchr(file, '/');
    char folder[256];
    if (slash) {
      std::snprintf(folder, sizeof(folder), "%.*s", static_cast<int>(slash - file), file);
    } else {
      std::snprintf(folder, sizeof(folder), ".");
    }
    n = std::snprintf(buffer, sizeof(buffer), "%s/lu/%s.%dx%d.%d", folder, name, glp->m, glp->n,
                      glp->nfact);
  } else {
    n = std::snprintf(buffer, sizeof(buffer), "%s/lu/%s.lu.%dx%d.%d", ".", "temp", glp->m, glp->n,
                      glp->nfact);
  }
  // A name longer than the buffer is refused rather than cut.
  if (n < 0 || static_cast<std::size_t>(n) >= sizeof(buffer)) return PMERR_CANNOT_OPEN_FILE;
  if (clu_in_hand) {
    clu_print_fact(clu_in_hand, buffer, glp->col, glp->rbas);
  } else if (xhlu_engine_in_hand) {
    xhlu_print_fact(xhlu_engine_in_hand, buffer);
  } else {
    slu_print_fact(glp->slu, buffer);
  }
  return 0;
}

ProfilerEntry* PMI_lu_profiles(GLP* glp) {
  slu* object = slu_of(glp);
  return object ? slu_profiles(object) : nullptr;
}

int PMI_lu_num_profiled(GLP* glp) {
  (void)glp;
  return 19;
}

}  // namespace pm

// The simplex work record: parameter intake, array allocation, the copy of
// a model's LP into the internal form (one logical per row, costs in
// minimization form, [-inf, u] columns flipped), the SPRINT sub-record and
// the release of everything a record owns.
#include "simplex/record/splex_alloc.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "core/alloc.h"
#include "core/param/param_blocks.h"
#include "core/rng/rng.h"
#include "lu/lu_interface.h"
#include "model/record/model.h"
#include "model/info/profiler.h"
#include "model/record/results.h"
#include "simplex/dual/dual_internal.h"
#include "simplex/record/exit_states.h"
#include "simplex/record/glp_flags.h"
#include "simplex/prep/lp_prep.h"
#include "simplex/record/pivot_history.h"
#include "simplex/primal/primal_internal.h"
#include "simplex/record/splex_pam.h"
#include "simplex/diag/splex_log.h"

namespace pm {

namespace {

constexpr double kTinyCost = 2.220446049250313e-16;  // 2^-52

// Adds one to a counter of the model's counter table when the profiler
// level asks for the counts (bit 0x800).
void count_event(ModelRecord* model, int id) {
  if (!model || !model->splex_pam || !model->counter_table) return;
  if (model->splex_pam->profiler_level & 0x800) model->counter_table[id].counter += 1;
}

template <typename T>
int alloc_array(T** target, long long count);

template <>
int alloc_array<int>(int** target, long long count) {
  return IntCalloc(target, static_cast<alloc_count>(count > 0 ? count : 1), PM_HERE);
}
template <>
int alloc_array<double>(double** target, long long count) {
  return DoubleCalloc(target, static_cast<alloc_count>(count > 0 ? count : 1), PM_HERE);
}
template <>
int alloc_array<char>(char** target, long long count) {
  return CharCalloc(target, static_cast<alloc_count>(count > 0 ? count : 1), PM_HERE);
}

int new_vector(sparsv** v, int capacity, bool with_values) {
  *v = newsparsv(capacity > 0 ? capacity : 1, with_values);
  return *v ? 0 : PMERR_OUT_OF_MEMORY;
}

bool model_has_integers(const ModelRecord* model) {
  if (!model || !model->column_types) return false;
  for (int j = 0; j < model->n_vars; ++j)
    if (model->column_types[j] == 'I' || model->column_types[j] == 'B') return true;
  return false;
}

// True when another part of the library runs the model internally (any
// internal-use mark but the explicit dual).
bool internal_model(const SplexPam* sp) {
  if (sp->dualmode) return false;
  return sp->mipmode || sp->bnpmode || sp->nlpsubmode || sp->relaxmode || sp->stocmode ||
         sp->gamode || sp->premipmode || sp->ccmode || sp->dualmipmode || sp->sdpmode ||
         sp->rangemode;
}

// The parameter intake of a new record from the model's LP block.
void take_parameters(GLP* g, const ModelRecord* model) {
  const SplexPam* sp = model->splex_pam;
  g->polishlim = sp->lp_baspolish_itrlmt;
  g->polishdepth = sp->lp_baspolish_depth;
  g->polishmode = sp->lp_baspolish_mode;
  g->basrecov = sp->lp_basrecov_method < 1 ? 1 : sp->lp_basrecov_method;
  g->oprfree = sp->lp_oprfree;
  g->objpow2 = (g->oprfree & 0x40) != 0;
  g->oscalceps = (g->oprfree & 0x10) != 0;
  g->xmode = sp->lp_xmode;
  g->dynobjmode = sp->lp_dynobjmode;
  g->dynobjfact = sp->lp_dynobjfact;
  g->nzhist = g->xmode & 0x1;
  g->objrow = ((g->xmode & 0x2) || (g->xmode & 0x4) || g->dynobjmode > 0) ? 1 : 0;
  g->objrowkeep = ((g->xmode & 0x4) || g->dynobjmode > 0) ? 1 : 0;
  g->geoscale = (g->xmode & 0x800) != 0;
  g->prtfg = sp->lp_prtfg;
  g->dumpglp = (g->prtfg & 0x80000) != 0;
  g->ludump = (g->prtfg & 0x2000000) != 0;
  g->palloc = sp->lp_palloc;
  g->dpswitch = sp->lp_dpswitch;
  g->inf = sp->lpinf > 0 ? sp->lpinf : 1e30;
  g->bndinf = sp->lp_bndinf;
  g->reps = g->reps0 = sp->solver_feastol;
  g->reps2 = sp->solver_feastol;
  g->ceps = g->ceps0 = g->ceps_user = sp->solver_opttol;
  g->ceps_min = sp->lp_min_opttol;
  g->ceps_max = sp->lp_max_opttol;
  g->reps_min = sp->lp_min_feastol;
  g->reps_max = sp->lp_max_feastol;
  g->pvteps = g->pvteps0 = sp->lp_piv_zerotol;
  g->pvtbig = sp->lp_piv_bigtol;
  g->pvteps_min = sp->lp_min_pivtol;
  g->pvteps_max = sp->lp_max_pivtol;
  g->ilim = sp->lp_itrlmt;
  g->aijeps = sp->lp_aij_zerotol;
  g->bigM = sp->lp_bigm;
  g->ratrange = g->ratrange_max = sp->lp_ratrange;
  g->tlim = model->solver_pam ? model->solver_pam->timlmt : -1.0;
  g->ppricing = sp->splex_ppricing;
  g->dpricing = sp->splex_dpricing;
  g->ppartial = sp->lp_ppartial;
  g->scale = sp->lp_scale;
  g->refactfrq = sp->splex_refacfrq;
  g->iusol = sp->solver_iusol;
  g->usecutoff = sp->solver_usecutoffval;
  g->cutoff = sp->solver_cutoffval;
  g->dphase = sp->splex_dual_phase;
  g->pphase = sp->pphase;
  g->histon = sp->histsw;
  g->luupdtype = sp->lu_update_type;
  g->profmode = ((sp->profiler_level >> 7) & 0x1 ? 1 : 0) | ((sp->profiler_level >> 8) & 0x1 ? 2 : 0) |
                ((sp->profiler_level >> 9) & 0x1 ? 4 : 0);
  g->maxmerge = sp->lp_maxmerge;
  g->mkweps = sp->lu_eps_pivrel;
  g->pcolal = sp->lp_pcolal_factor * 0.01;
  if (g->pcolal <= 0.0) g->pcolal = 0.1;
  g->mergefact = sp->lp_mergefact;
  g->pertfact = sp->lp_pertfact > 0.0 ? sp->lp_pertfact : 0.999 * sp->solver_opttol;
  g->lucore = sp->lu_core == 0 ? 4 : sp->lu_core;
  g->umode = sp->lp_umode;
  g->lumode2 = (sp->lu_mode & 0x2) != 0;
  g->dratio = sp->lp_dratio;
  g->mipmode = sp->mipmode;
  g->altopt = (sp->nextsolmode & 0x8000000) != 0;
  g->prof = model->profiler_table;
  if (internal_model(sp)) g->nzhist = 0;
}

// Constants of a fresh record.
void fresh_constants(GLP* g) {
  g->badnum = 0;
  g->nfact = 0;
  g->iter = g->iter0 = 0.0;
  g->slackbas = 1;
  g->xstat = XSTAT_CONT;
  g->wfact = WFACT_INIT;
  std::fill(std::begin(g->wfactcnt), std::end(g->wfactcnt), 0);
  g->npinf = -1;
  g->dual = 0;
  g->refinf = g->bestinf = 1e30;
  g->progabs = 1e-10;
  g->progabs2 = 1e-5;
  g->progrel = 1e-12;
  g->ptval = 2e-4;
  g->refactmin = 50;
  g->cond1est = 1.0;
  if (g->maxmerge < 1) g->maxmerge = g->m * std::min(g->refactfrq, 200);
  g->rhscndmax = pmi_init_rhscndmax(g);
  g->iterbase = (g->model && g->model->sol) ? g->model->sol->sim_iter : 0.0;
}

void seed_generator(GLP* g) {
  EnvRecord* env = g->model ? g->model->env : nullptr;
  g->rg = rg_make_single(env, -1);
  if (g->rg) pmi_set_rg_seed(g->rg, 10007);
}

// Scaling, LU engine and random generator: the common finish of both
// builders. 0 or an error code.
int finish_record(GLP* g) {
  pmi_chuz_scal(g);
  if (int rc = PMI_spx_mscale(g)) return rc;
  if (g->m > 0) {
    if (int rc = PMI_lu_create(g)) return rc;
  }
  seed_generator(g);
  if (!g->rg) return PMERR_OUT_OF_MEMORY;
  return 0;
}

GLP* fail(GLP* g, int code, int* err) {
  if (err) *err = code;
  freeglp(g);
  return nullptr;
}

// Main copy path of lpini.
int copy_main(GLP* g, int mrows, int ncols, const double* cost, const int* colbeg,
              const int* collen, const int* rowind, double objconst, const double* val,
              const double* rhs, const double* lb, const double* ub, const char* rtype) {
  const double inf = g->inf;
  const int n = g->n;  // ncols, +1 with the objective row
  const int m = g->m;  // mrows, +1 with the objective row
  int* ipool = g->col[0].ind;
  double* vpool = g->col[0].val;
  int pos = 0;
  double logsum = 0.0;
  for (int j = 0; j < ncols; ++j) {
    if (collen[j] < 0) return PMERR_INTERNAL_ERROR;
    spcol& c = g->col[j];
    c.ind = ipool + pos;
    c.val = vpool + pos;
    c.len = 0;
    const int from = colbeg[j];
    for (int k = 0; k < collen[j]; ++k) {
      const double a = val[from + k];
      if (a == 0.0) continue;
      c.ind[c.len] = rowind[from + k];
      c.val[c.len] = a;
      c.len += 1;
    }
    if (collen[j] == 0) g->vflag[j] |= 0x2;
    const double cj = cost ? cost[j] : 0.0;
    if (g->objrow && std::fabs(cj) >= kTinyCost) {
      c.ind[c.len] = m - 1;
      c.val[c.len] = g->sense < 0 ? -cj : cj;
      c.len += 1;
      g->vflag[j] |= 0x100;
    }
    pos += c.len;
    g->lb[j] = std::clamp(lb[j], -inf, inf);
    g->ub[j] = std::clamp(ub[j], -inf, inf);
    g->cost[j] = cj;
    g->pshift[j] = 0.0;
    g->pshiftflag[j] = 0;
    if (std::fabs(cj) >= kTinyCost) {
      logsum += std::log(std::fabs(cj));
      g->ncnz += 1;
    }
    if (g->objrow && g->objcoef) g->objcoef[j] = cj;
  }
  g->objconst = g->objconst0 = objconst;
  g->cgeomean = g->ncnz > 0 ? std::exp(logsum / g->ncnz) : 0.0;
  if (g->objrow) {
    // The objective variable z: entry -1 in the objective row, free.
    const int z = n - 1;
    spcol& c = g->col[z];
    c.ind = ipool + pos;
    c.val = vpool + pos;
    c.ind[0] = m - 1;
    c.val[0] = -1.0;
    c.len = 1;
    pos += 1;
    g->lb[z] = -inf;
    g->ub[z] = inf;
    g->cost[z] = 0.0;
    g->vflag[z] |= 0x8;
    g->rstat[m - 1] = 'N';
    g->rhs[m - 1] = 0.0;
  }
  if (!g->objrowkeep && g->sense < 0) {
    for (int j = 0; j < ncols; ++j) g->cost[j] = -g->cost[j];
    g->objconst = -g->objconst;
  }
  // Logicals.
  for (int i = 0; i < mrows; ++i) {
    const int j = n + i;
    spcol& c = g->col[j];
    c.ind = ipool + pos;
    c.val = vpool + pos;
    c.ind[0] = i;
    c.val[0] = rtype[i] == 'G' ? -1.0 : 1.0;
    c.len = 1;
    pos += 1;
    g->rhs[i] = rhs[i];
    g->rstat[i] = 'N';
    g->lb[j] = rtype[i] == 'N' ? -inf : 0.0;
    g->ub[j] = rtype[i] == 'E' ? 0.0 : inf;
    if (rtype[i] == 'N') g->vflag[j] |= 0x8;
    g->cost[j] = 0.0;
    g->rtype[i] = rtype[i];
  }
  if (g->objrow) {
    pmi_spx_log(g, g->prtfg, "\nAllocating objective row");
    const int j = n + m - 1;
    spcol& c = g->col[j];
    c.ind = ipool + pos;
    c.val = vpool + pos;
    c.ind[0] = m - 1;
    c.val[0] = 1.0;
    c.len = 1;
    pos += 1;
    g->lb[j] = 0.0;
    g->ub[j] = inf;
    g->cost[j] = 0.0;
    g->rtype[m - 1] = 'L';
  }
  g->rtype[m] = '\0';
  // Flips and column starts.
  int total = 0;
  for (int j = 0; j < ncols; ++j) {
    g->colbeg[j] = total;
    total += g->col[j].len;
    if (g->lb[j] <= -inf) {
      if (g->ub[j] >= inf) {
        g->vflag[j] |= 0x8;
      } else {
        const double u = g->ub[j];
        g->lb[j] = -u;
        g->ub[j] = inf;
        g->cost[j] = -g->cost[j];
        for (int k = 0; k < g->col[j].len; ++k) g->col[j].val[k] = -g->col[j].val[k];
        g->flipped[j] = 1;
        g->fliplist[g->nflip++] = j;
        if (g->objcoef) g->objcoef[j] = -g->objcoef[j];
      }
    }
  }
  g->colbeg[ncols] = total;
  if (g->objrow) g->colbeg[ncols + 1] = total + 1;
  if (!g->objrow) {
    g->spxflags |= kModelObjInstalled | kModelObjBackedUp;
    return 0;
  }
  if (g->dumpglp) fwrite_glp(g, "objrowz", 0, 0x1);
  g->spxflags |= kObjRowPresent | kModelObjInstalled | kModelObjBackedUp;
  if (g->objrowkeep) {
    pmi_spx_log(g, g->prtfg, "\nEnabled objective row, m:%d, n:%d, nonz:%d", m, n, g->nzcap);
    for (int j = 0; j < ncols; ++j) g->cost[j] = 0.0;
    g->cost[n - 1] = 1.0;
    return 0;
  }
  return pmi_remove_objrow(g, 0);
}

}  // namespace

void pmi_chuz_scal(GLP* glp) {
  if (glp && glp->scale == -1) glp->scale = 1;
}

int pmi_backup_objv(GLP* glp, double* dst) {
  if (glp && dst) std::memcpy(dst, glp->cost, sizeof(double) * static_cast<size_t>(glp->n + glp->m));
  return 0;
}

int pmi_mark_int(GLP* glp) {
  if (!glp || !glp->intmark) return 0;
  const ModelRecord* model = glp->model;
  int nint = 0, nbin = 0, ngen = 0;
  for (int j = 0; j < glp->n; ++j) {
    glp->vflag[j] &= ~0x40;
    const char t = (model && model->column_types && j < model->n_vars) ? model->column_types[j] : 'C';
    if (t == 'I') {
      glp->vflag[j] |= 0x40;
      glp->intmark[nint++] = j;
      glp->intlist[ngen++] = j;
    } else if (t == 'B') {
      glp->vflag[j] &= ~0x40;
      glp->vflag[j] |= 0x20;
      glp->intmark[nint++] = j;
      glp->binlist[nbin++] = j;
    }
  }
  glp->nint = nint;
  glp->nbin = nbin;
  glp->ngenint = ngen;
  glp->spxflags |= kIntegersMarked;
  return nint;
}

int PMI_spx_malloc(GLP* g) {
  if (!g) return PMERR_NULL_POINTER;
  const long long m = g->m, n = g->n, N = n + m;
  bool bad = false;
  bad |= alloc_array(&g->cost, N) != 0;
  bad |= alloc_array(&g->rhs, m + 1) != 0;
  bad |= alloc_array(&g->lb, 2 * N) != 0;
  bad |= alloc_array(&g->ub, 2 * N) != 0;
  bad |= alloc_array(&g->pshift, N) != 0;
  bad |= alloc_array(&g->pshiftflag, N) != 0;
  bad |= alloc_array(&g->cbas, N) != 0;
  bad |= alloc_array(&g->list0.stat, N) != 0;
  bad |= alloc_array(&g->list1.stat, N) != 0;
  bad |= alloc_array(&g->rdc, N) != 0;
  // rbas (m) and colbeg (n+2) in one block.
  bad |= alloc_array(&g->rbas, m + N + 2) != 0;
  if (!bad) g->colbeg = g->rbas + m;
  bad |= alloc_array(&g->vflag, N) != 0;
  char* raw = nullptr;
  bad |= alloc_array(&raw, static_cast<long long>(sizeof(spcol)) * (N > 0 ? N : 1)) != 0;
  g->col = reinterpret_cast<spcol*>(raw);
  if (g->col) {
    bad |= alloc_array(&g->col[0].ind, g->nzcap) != 0;
    bad |= alloc_array(&g->col[0].val, g->nzcap) != 0;
  }
  bad |= alloc_array(&g->pclass, 2 * N + 2) != 0;
  bad |= alloc_array(&g->candlist, N) != 0;
  bad |= alloc_array(&g->duals, m + 1) != 0;
  bad |= alloc_array(&g->bhead, 101) != 0;
  bad |= alloc_array(&g->btail, 101) != 0;
  bad |= alloc_array(&g->xb, m + 1) != 0;
  // rstat (m) and rtype (m+1) in one block.
  bad |= alloc_array(&g->rstat, 2 * m + 1) != 0;
  if (g->rstat) g->rtype = g->rstat + m;
  bad |= alloc_array(&g->flipped, N) != 0;
  bad |= alloc_array(&g->iwork, N + 1) != 0;
  bad |= alloc_array(&g->dwork, N + 1) != 0;
  bad |= alloc_array(&g->dwork2, N + 1) != 0;
  bad |= alloc_array(&g->x, N) != 0;
  if ((g->xmode & 0x80) && model_has_integers(g->model)) {
    bad |= alloc_array(&g->intmark, 3 * n) != 0;
    if (g->intmark) {
      g->binlist = g->intmark + n;
      g->intlist = g->intmark + 2 * n;
    }
  }
  bad |= alloc_array(&g->fliplist, n) != 0;
  if (bad) return PMERR_OUT_OF_MEMORY;
  const int M1 = static_cast<int>(m) + 1, N1 = static_cast<int>(N) + 1;
  const int n1 = static_cast<int>(n) + 1;
  if (new_vector(&g->pivrow, N1, true) || new_vector(&g->colvec, M1, true) ||
      new_vector(&g->binvi, M1, true) || new_vector(&g->btrin, N1, true) ||
      new_vector(&g->btrout, M1, true) || new_vector(&g->tauvec, M1, true) ||
      new_vector(&g->xb1, M1, true) || new_vector(&g->p1plus, N1, true) ||
      new_vector(&g->p1minus, N1, true) || new_vector(&g->rejrows, std::max(M1, n1), true) ||
      new_vector(&g->fraclist, n1, true))
    return PMERR_OUT_OF_MEMORY;
  if (g->histon) {
    const int cap = std::max(2, 2 * g->refactfrq);
    g->hist = simhist_create(cap, 1);
    g->hist2 = simhist_create(cap, 2);
    if (!g->hist || !g->hist2) return PMERR_OUT_OF_MEMORY;
  }
  return 0;
}

void freesparsv2(spcol* cols) {
  if (!cols) return;
  pm_free(&cols[0].ind);
  pm_free(&cols[0].val);
  pm_free(&cols[0].xref);
  char* raw = reinterpret_cast<char*>(cols);
  pm_free(&raw);
}

void freeglp(GLP* glp) {
  if (!glp) return;
  std::unique_ptr<GLP> owner(glp);
  count_event(glp->model, 10);
  pmi_dual_free(glp);
  pmi_primal_free(glp);
  PMI_lu_delete(glp);
  for (double** p : {&glp->objbak, &glp->cost, &glp->objcoef, &glp->rhs, &glp->lb, &glp->ub,
                     &glp->pshift, &glp->x, &glp->rdc, &glp->rscale, &glp->cscale, &glp->xb,
                     &glp->dwork2, &glp->dwork, &glp->sbval, &glp->pweight, &glp->pweightsave,
                     &glp->rhsshift, &glp->rhsshiftsave, &glp->duals, &glp->dxlevels})
    pm_free(p);
  for (int** p : {&glp->pshiftflag, &glp->cbas, &glp->list0.stat, &glp->list1.stat,
                  &glp->list2.stat, &glp->rbas, &glp->iwork, &glp->fliplist, &glp->intmark,
                  &glp->sbcol, &glp->flipped, &glp->vflag, &glp->pclass, &glp->candlist,
                  &glp->bhead, &glp->btail})
    pm_free(p);
  glp->colbeg = nullptr;
  glp->intlist = glp->binlist = nullptr;
  pm_free(&glp->rstat);
  glp->rtype = nullptr;
  freesparsv2(glp->col);
  glp->col = nullptr;
  for (sparsv** v : {&glp->pivrow, &glp->colvec, &glp->binvi, &glp->btrin, &glp->btrout,
                     &glp->tauvec, &glp->xb1, &glp->p1plus, &glp->p1minus, &glp->rejrows,
                     &glp->fraclist})
    freesparsv(v);
  simhist_free(&glp->hist);
  simhist_free(&glp->hist2);
  if (glp->rg) {
    rg_free(glp->rg);
    glp->rg = nullptr;
  }
}

GLP* lpini(ModelRecord* model, int sense, int m, int n, const double* cost, const int* colbeg,
           const int* collen, const int* rowind, double objconst, const double* val,
           const double* rhs, const double* lb, const double* ub, const char* rtype, int* err) {
  if (err) *err = 0;
  if (!model) {
    if (err) *err = PMERR_NULL_POINTER;
    return nullptr;
  }
  if (m < 0 || n < 0 || (n > 0 && (!colbeg || !collen || !lb || !ub)) ||
      (m > 0 && (!rhs || !rtype))) {
    if (err) *err = PMERR_INTERNAL_ERROR;
    return nullptr;
  }
  count_event(model, 9);
  GLP* g = nullptr;
  try {
    g = std::make_unique<GLP>().release();
  } catch (const std::bad_alloc&) {
    if (err) *err = PMERR_OUT_OF_MEMORY;
    return nullptr;
  }
  g->model = model;
  g->start = lt_get_realtime();
  if (!model->splex_pam) return fail(g, PMERR_INTERNAL_ERROR, err);
  if (model->splex_pam->lp_printlevel > 0)
    PMlogmod(model, 1, "\nInitializing a new GLP instance, lp_print_level:%d",
                model->splex_pam->lp_printlevel);
  for (int j = 0; j < n; ++j)
    if (collen[j] < 0) return fail(g, PMERR_INTERNAL_ERROR, err);
  g->sense = sense < 0 ? -1 : 1;
  g->m = m;
  g->n = n;
  g->nzcap = (n > 0 ? colbeg[n] : 0) + m;
  take_parameters(g, model);
  fresh_constants(g);
  if (g->objrow) {
    g->m += 1;
    g->n += 1;
    g->nzcap += n + 2;
    g->ncnz = 2;
  }
  // The pool must hold every given entry even when the column starts leave gaps.
  long long given = 0;
  for (int j = 0; j < n; ++j) given += collen[j];
  g->nzcap = std::max<long long>(g->nzcap, given + g->m + (g->objrow ? n + 2 : 0));
  if (int rc = PMI_spx_malloc(g)) return fail(g, rc, err);
  if (g->objrow && alloc_array(&g->objcoef, g->n + g->m + 1) != 0)
    return fail(g, PMERR_OUT_OF_MEMORY, err);
  if (int rc = copy_main(g, m, n, cost, colbeg, collen, rowind, objconst, val, rhs, lb, ub, rtype))
    return fail(g, rc, err);
  if (g->nzhist) pmi_spx_nonzero_hist(g);
  if (int rc = finish_record(g)) return fail(g, rc, err);
  if (g->intmark && !(g->spxflags & kIntegersMarked)) pmi_mark_int(g);
  if (g->dumpglp) fwrite_glp(g, "built", 0, 0x1);
  return g;
}

GLP* pmi_spx_glpsub(GLP* parent, int nrows, const int* rows, int ncols, const int* cols,
                    int dumpseq, int keepscale, int* err) {
  (void)rows;
  (void)dumpseq;
  if (err) *err = 0;
  if (!parent || !parent->model || (ncols > 0 && !cols)) {
    if (err) *err = PMERR_NULL_POINTER;
    return nullptr;
  }
  ModelRecord* model = parent->model;
  count_event(model, 9);
  GLP* g = nullptr;
  try {
    g = std::make_unique<GLP>().release();
  } catch (const std::bad_alloc&) {
    if (err) *err = PMERR_OUT_OF_MEMORY;
    return nullptr;
  }
  g->model = model;
  g->start = lt_get_realtime();
  if (!model->splex_pam) return fail(g, PMERR_INTERNAL_ERROR, err);
  const int m = parent->m;
  if (nrows != m) return fail(g, PMERR_INTERNAL_ERROR, err);
  const int pN = parent->n + parent->m;
  long long nz = m;
  for (int k = 0; k < ncols; ++k) {
    if (cols[k] < 0 || cols[k] >= pN) return fail(g, PMERR_INTERNAL_ERROR, err);
    nz += parent->col[cols[k]].len;
  }
  g->m = m;
  g->n = ncols;
  g->nzcap = static_cast<int>(nz);
  take_parameters(g, model);
  g->sense = parent->sense;
  g->nzhist = 0;
  g->objrow = g->objrowkeep = 0;
  fresh_constants(g);
  if (int rc = PMI_spx_malloc(g)) return fail(g, rc, err);
  if (g->n != ncols) return fail(g, PMERR_INTERNAL_ERROR, err);
  int* ipool = g->col[0].ind;
  double* vpool = g->col[0].val;
  int pos = 0;
  for (int k = 0; k < ncols; ++k) {
    const int c = cols[k];
    const spcol& src = parent->col[c];
    spcol& dst = g->col[k];
    dst.ind = ipool + pos;
    dst.val = vpool + pos;
    dst.len = src.len;
    std::memcpy(dst.ind, src.ind, sizeof(int) * static_cast<size_t>(src.len));
    std::memcpy(dst.val, src.val, sizeof(double) * static_cast<size_t>(src.len));
    g->colbeg[k] = pos;
    pos += src.len;
    if (src.len == 0) g->vflag[k] |= 0x2;
    g->lb[k] = parent->lb[c];
    g->ub[k] = parent->ub[c];
    g->cost[k] = parent->cost[c];
    if (parent->vflag[c] & 0x8) g->vflag[k] |= 0x8;
  }
  g->colbeg[ncols] = pos;
  g->objconst = g->objconst0 = parent->objconst;
  g->cgeomean = parent->cgeomean;
  g->ncnz = -1;
  for (int h = 0; h < m; ++h) {
    const int j = ncols + h;
    const spcol& src = parent->col[parent->n + h];
    spcol& dst = g->col[j];
    dst.ind = ipool + pos;
    dst.val = vpool + pos;
    dst.len = 1;
    dst.ind[0] = h;
    dst.val[0] = src.len > 0 ? src.val[0] : 1.0;
    pos += 1;
    g->lb[j] = parent->lb[parent->n + h];
    g->ub[j] = parent->ub[parent->n + h];
    g->cost[j] = parent->cost[parent->n + h];
    g->rhs[h] = parent->rhs[h];
    g->rstat[h] = 'N';
    g->rtype[h] = parent->rtype ? parent->rtype[h] : 'L';
  }
  g->rtype[m] = '\0';
  g->spxflags |= kModelObjInstalled | kModelObjBackedUp;
  pmi_chuz_scal(g);
  if (!keepscale) g->scale = 0;
  if (int rc = PMI_spx_mscale(g)) return fail(g, rc, err);
  if (g->m > 0) {
    if (int rc = PMI_lu_create(g)) return fail(g, rc, err);
  }
  seed_generator(g);
  if (!g->rg) return fail(g, PMERR_OUT_OF_MEMORY, err);
  if (g->dumpglp) fwrite_glp(g, "built3", dumpseq, 0x1);
  return g;
}

}  // namespace pm

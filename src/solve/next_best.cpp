// Next-best solutions of a solved LP (PMgetNextBestSol), one per call, from
// the model's objective pool: the first call stores the resident optimum
// and runs the primal simplex once in its alternative-optima mode, which
// records the optimal bases it visits; later calls hand out the stored
// solutions in turn, one call answering 2009 each time the list wraps.
#include <algorithm>

#include "core/api_guard.h"
#include "model/pool/objpool.h"
#include "model/pool/pools.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "simplex/prep/lp_prep.h"
#include "simplex/record/glp.h"
#include "simplex/record/splex_pam.h"
#include "solve/optimize.h"

namespace pm {
namespace {

// The alternative-optima flag of the model's simplex mode word.
constexpr unsigned kAlternativeOptima = 0x8000000;

int int_param(ModelRecord* model, int id, int fallback) {
  int v = fallback;
  PMgetModelIntParameter(model, id, &v);
  return v;
}

// Parameters a call changes and puts back.
struct Kept {
  ModelRecord* model;
  int print, mode, external, iusol;
  explicit Kept(ModelRecord* m)
      : model(m),
        print(int_param(m, PM_IPARAM_LP_PRINTLEVEL, 0)),
        mode(int_param(m, PM_IPARAM_SOLVER_MODE, 0)),
        external(int_param(m, PM_IPARAM_SPLEX_USE_EXTERNAL, 0)),
        iusol(int_param(m, PM_IPARAM_SOLVER_IUSOL, 0)) {
    PMsetModelIntParameter(m, PM_IPARAM_SPLEX_USE_EXTERNAL, 0);
    PMsetModelIntParameter(m, PM_IPARAM_SOLVER_IUSOL, 0);
  }
  ~Kept() {
    if (model->splex_pam) model->splex_pam->nextsolmode &= ~static_cast<int>(kAlternativeOptima);
    PMsetModelIntParameter(model, PM_IPARAM_LP_PRINTLEVEL, print);
    PMsetModelIntParameter(model, PM_IPARAM_SOLVER_MODE, mode);
    PMsetModelIntParameter(model, PM_IPARAM_SPLEX_USE_EXTERNAL, external);
    PMsetModelIntParameter(model, PM_IPARAM_SOLVER_IUSOL, iusol);
  }
};

// Loads stored solution `index` of the model's own objective.
int load_stored(ModelRecord* model, int index) { return PMloadSolutionAt(model, 0, index); }

int next_basic(ModelRecord* model, int* status) {
  Kept kept(model);
  if (!model->sol) {
    *status = kStatusUnknown;
    return PMERR_INFO_NOT_AVAILABLE;
  }
  const int ps = model->sol->primal_status;
  if (ps == kStatusUnknown || ps == kStatusLoaded) {
    *status = ps;
    return PMERR_INFO_NOT_AVAILABLE;
  }
  if (ps != kStatusOptimal && ps != kStatusBasicOptimal) {
    *status = ps;
    return 0;
  }
  model->splex_pam->nextsolmode |= static_cast<int>(kAlternativeOptima);

  if (!model->obj_pool) {
    int error = 0;
    KKT_pool* pool = KKT_create_pool(model, kPoolLP, &error);
    if (!pool) return error ? error : PMERR_OUT_OF_MEMORY;
    model->obj_pool = pool;
    if (error) return error;
    pool->solution_callback = cbObjPoolLoadSol;
  }
  KKT_pool* pool = model->obj_pool;
  if (pool->obj_pool && pool->obj_pool->entries_made) return PMERR_NOT_SUPPORTED;
  const int stored = pool->count;
  if (stored == 0) {
    int added = 0;
    if (int rc = KKT_add_sol2pool(model, 0, model->sol, nullptr, &added, &model->sol->start_time))
      return rc;
    PMlogmod(model, kept.print, "\nAdded resident optimal solution to the solution pool.");
    PMlogmod(model, kept.print, "\nSearching for alternative optimal solutions...");
  }
  if (pool->cursor + 1 < stored) {
    ++pool->cursor;
    return load_stored(model, pool->cursor);
  }
  pool->cursor = 0;
  PMlogmod(model, kept.print, "\nSolution pool marker has been reset...");
  const int limit = int_param(model, PM_IPARAM_SOLPOOL_LIM, 20);
  if (stored == limit) return PMERR_SOLPOOL_FULL;
  if (stored >= 1) return PMERR_INFO_NOT_AVAILABLE;

  // The enumeration run, in model units.
  model->pars.use_namedata = 0;
  PMsetModelIntParameter(model, PM_IPARAM_LP_PRINTLEVEL, std::max(0, kept.print - 2));
  const int scale_kept = int_param(model, PM_IPARAM_LP_SCALE, 1);
  PMsetModelIntParameter(model, PM_IPARAM_LP_SCALE, 0);
  if (model->glp) pmi_unscale_opt(model->glp, 0, 0);
  const double t0 = lt_tic_cputime();
  const int rc = ydo_the_lp_opt(model, kMethodPrimal);
  PMsetModelIntParameter(model, PM_IPARAM_LP_SCALE, scale_kept);
  const double secs = lt_tic_cputime() - t0;
  if (rc) return rc;
  const int found = pool->count;
  if (found < 2) {
    PMlogmod(model, kept.print, "\nNo alternative optimal solutions were found (%.2f secs).",
             secs);
    // The run ended at one of the optima: the resident one is put back.
    load_stored(model, 0);
    return PMERR_INFO_NOT_AVAILABLE;
  }
  PMlogmod(model, kept.print, "\n%d alternative optimal solution(s) were found (%.2f secs).",
           found - 1, secs);
  pool->cursor = 1;
  if (int e = load_stored(model, 1)) return e;
  if (model->sol->primal_status != kStatusBasicOptimal) *status = model->sol->primal_status;
  return 0;
}

}  // namespace

int get_next_best_sol(ModelRecord* model, int* status) {
  int local = 0;
  if (!status) status = &local;
  const int mode = int_param(model, PM_IPARAM_SOLVER_MODE, 0);
  // Edge mode (bit 2) is not built yet.
  if (mode & 2) return PMERR_NOT_SUPPORTED;
  return next_basic(model, status);
}

}  // namespace pm

extern "C" PM_API int PMgetNextBestSol(pPMmodel pModel, int* pnStatus) {
  if (!pModel) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::get_next_best_sol(pModel, pnStatus); });
}

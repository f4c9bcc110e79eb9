// Next-best solutions of a solved LP (PMgetNextBestSol), one per call, from
// the model's objective pool: the first call stores the resident optimum
// and runs the primal simplex once in its alternative-optima mode, which
// records the optimal bases it visits; later calls hand out the stored
// solutions in turn, one call answering 2009 each time the list wraps.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/api_guard.h"
#include "mip/cuts/cutpool.h"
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

// The flag word of a pool that edge mode made and keeps using.
constexpr unsigned kEdgeMarks = 7;

// Edge mode: an optimality cut keeps the objective within its tolerance of
// the optimum, and each re-solve minimizes an objective that pushes away
// from the solutions found so far. Maximization is worked in minimization
// form, so that the cut and the push point the right way.
int next_edge(ModelRecord* model, int* status) {
  const int n = model->n_vars;
  const int print = int_param(model, PM_IPARAM_LP_PRINTLEVEL, 0);
  const int sense = model->pars.objsense;
  const double constant = model->objective_constant;
  cutpool* cut_pool_kept = model->cut_pool;
  std::vector<double> work(static_cast<size_t>(n));
  bool replaced = false;
  struct Restore {
    ModelRecord* model;
    int print, sense;
    double constant;
    cutpool* pool;
    std::vector<double>* objective;
    bool* replaced;
    ~Restore() {
      if (model->cut_pool && cuts_in_use(model)) PMunuseCuts(model);
      if (*replaced) {
        std::vector<int> all(objective->size());
        for (size_t j = 0; j < all.size(); ++j) all[j] = static_cast<int>(j);
        PMmodifyObjective(model, static_cast<int>(all.size()), all.data(), objective->data());
      }
      model->cut_pool = pool;
      PMsetModelIntParameter(model, PM_IPARAM_LP_PRINTLEVEL, print);
      model->pars.objsense = sense;
      model->objective_constant = constant;
      if (model->splex_pam) model->splex_pam->nextsolmode &= ~static_cast<int>(kAlternativeOptima);
    }
  } restore{model, print, sense, constant, cut_pool_kept, &work, &replaced};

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
  model->objective_constant = 0.0;

  bool fresh = false;
  if (!model->obj_pool) {
    std::copy(model->sol->primal, model->sol->primal + n, work.begin());
    if (int rc = PMaddObjPool(model, work.data(), 1, 1, -1.0)) return rc;
    model->obj_pool->flags |= kEdgeMarks;
    fresh = true;
  }
  KKT_pool* pool = model->obj_pool;
  ObjPoolRecord* op = pool->obj_pool;
  // Only a pool this mode made is continued; a host's pool is refused.
  if (!op || (pool->flags & kEdgeMarks) != kEdgeMarks || op->count != 2)
    return PMERR_NOT_SUPPORTED;
  ObjPoolEntry& own = op->entries[0];
  if (own.level_count == 0) {
    int added = 0;
    op->current_level = 0;
    if (int rc = KKT_add_sol2pool(model, 0, model->sol, op, &added, &model->sol->start_time))
      return rc;
  } else if (pool->cursor + 1 < own.level_count) {
    ++pool->cursor;
    return load_stored(model, pool->cursor);
  }

  // The optimality cut, once: c'x <= z + tolerance in minimization form.
  if (fresh) {
    const double z = model->sol->pobj - constant;
    const double zmin = sense * z;
    PMsetObjPoolParam(model, 0, 11201, model->sol->pobj);
    const double W = std::max(own.scale, 1.0);
    std::vector<int> cols;
    std::vector<double> coefs;
    for (int j = 0; j < n; ++j) {
      const double c = model->objective[j];
      if (std::fabs(c) > kObjPoolEps) {
        cols.push_back(j);
        coefs.push_back(sense * c / W);
      }
    }
    const double rhs = (zmin + std::max(std::fabs(zmin) * own.rel_tol, 1e-6)) / W;
    model->cut_pool = op->cut_pool;
    const int rc = cp_insert_one_cut_cutpool2(model, 0, static_cast<int>(cols.size()),
                                              cols.data(), coefs.data(), 0, 1, rhs, kObjPoolEps);
    op->cut_pool = model->cut_pool;
    model->cut_pool = cut_pool_kept;
    if (rc) return rc;
  }

  const int limit = int_param(model, PM_IPARAM_SOLPOOL_LIM, 20);
  if (own.level_count == limit) return PMERR_SOLPOOL_FULL;

  // The pushing objective: the stored solutions' column sums, normalised.
  std::vector<double> d(static_cast<size_t>(n), 0.0);
  for (int k = 0; k < own.level_count; ++k) {
    const PoolSolution& sol = *pool->slots[static_cast<size_t>(own.level_positions[k])];
    for (int j = 0; j < n && j < static_cast<int>(sol.primal.size()); ++j) d[j] += sol.primal[j];
  }
  double norm = 0.0;
  for (double v : d) norm += std::fabs(v);
  if (norm > 0.0)
    for (double& v : d) v /= norm;
  op->entries[1].coefficients = d;
  std::copy(model->objective, model->objective + n, work.begin());
  std::vector<int> all(static_cast<size_t>(n));
  for (int j = 0; j < n; ++j) all[j] = j;
  model->pars.objsense = 1;
  if (int rc = PMmodifyObjective(model, n, all.data(), d.data())) return rc;
  replaced = true;
  model->cut_pool = op->cut_pool;
  if (int rc = PMuseCuts(model)) return rc;
  model->pars.use_namedata = 0;
  PMsetModelIntParameter(model, PM_IPARAM_LP_PRINTLEVEL, std::max(0, print - 2));
  op->current_level = 1;
  const int before = own.level_count;
  int rc = ydo_the_lp_opt(model, kMethodPrimal);
  op->current_level = 0;
  if (rc == PMERR_SOLPOOL_FULL && pool->cursor + 1 < own.level_count) {
    model->last_optim_error = 0;
    rc = 0;
  }
  if (rc) return rc;
  (void)before;
  if (pool->cursor + 1 < own.level_count) {
    ++pool->cursor;
    PMunuseCuts(model);
    PMmodifyObjective(model, n, all.data(), work.data());
    replaced = false;
    model->pars.objsense = sense;
    model->cut_pool = cut_pool_kept;
    if (int e = load_stored(model, pool->cursor)) return e;
    *status = model->sol->primal_status;
    return 0;
  }
  return PMERR_INFO_NOT_AVAILABLE;
}

}  // namespace

int get_next_best_sol(ModelRecord* model, int* status) {
  int local = 0;
  if (!status) status = &local;
  const int mode = int_param(model, PM_IPARAM_SOLVER_MODE, 0);
  return (mode & 2) ? next_edge(model, status) : next_basic(model, status);
}

}  // namespace pm

extern "C" PM_API int PMgetNextBestSol(pPMmodel pModel, int* pnStatus) {
  if (!pModel) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::get_next_best_sol(pModel, pnStatus); });
}

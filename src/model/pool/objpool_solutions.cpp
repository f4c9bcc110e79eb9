// Objective pool (see objpool.h): solutions at levels. Recording a solution
// in the pool and in a level list, the simplex's solution callback, and
// loading a stored solution back with a repaired resident basis.
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "core/api_guard.h"
#include "model/pool/objpool.h"
#include "simplex/dual/dual_internal.h"
#include "simplex/record/glp.h"
#include "simplex/prep/lp_prep.h"
#include "simplex/primal/primal_internal.h"
#include "simplex/entry/splex_install.h"

namespace pm {

namespace {

constexpr int kGrowth = 10;

// Appends pool position p to entry `level`'s list unless it is there.
int record_at_level(ObjPoolRecord* op, int level, int p, int* added) {
  if (level < 0 || level >= op->count) return 0;
  ObjPoolEntry& e = op->entries[static_cast<std::size_t>(level)];
  if (e.level_capacity == 0) {
    e.level_positions.assign(kGrowth, 0);
    e.level_capacity = kGrowth;
  } else if (e.level_count == e.level_capacity) {
    if (e.level_capacity > INT_MAX - kGrowth) return PMERR_SOL_LIMIT;
    e.level_positions.resize(static_cast<std::size_t>(e.level_capacity) + kGrowth, -1);
    e.level_capacity += kGrowth;
  }
  for (int k = 0; k < e.level_count; ++k)
    if (e.level_positions[static_cast<std::size_t>(k)] == p) return 0;
  e.level_positions[static_cast<std::size_t>(e.level_count++)] = p;
  *added = 1;
  return 0;
}

int int_param(ModelRecord* model, int id) {
  int v = 0;
  PMgetModelIntParameter(model, id, &v);
  return v;
}

}  // namespace

int KKT_add_sol2pool(ModelRecord* model, int level, const SolutionRecord* solution,
                     ObjPoolRecord* obj_pool, int* added, const lt_time* start_time) {
  int local = 0;
  if (!added) added = &local;
  *added = 0;
  if (!model) return PMERR_NULL_POINTER;
  if (!model->obj_pool) return PMERR_INFO_NOT_AVAILABLE;
  const int before = model->obj_pool->count;
  int p = -1;
  const int rc = KKT_load_sol2kkt(model, solution, model->obj_pool, 0,
                                  int_param(model, PM_IPARAM_LP_PRINTLEVEL), &p, start_time);
  if (rc) return rc;
  if (obj_pool && obj_pool->entries_made && p >= 0) return record_at_level(obj_pool, level, p, added);
  *added = model->obj_pool->count > before ? 1 : 0;
  return 0;
}

int KKT_add_mipsol2pool(ModelRecord* model, int level, const MIPSolutionRecord* solution,
                        ObjPoolRecord* obj_pool, int* added) {
  int local = 0;
  if (!added) added = &local;
  *added = 0;
  if (!model) return PMERR_NULL_POINTER;
  if (!model->mip_obj_pool) return PMERR_INFO_NOT_AVAILABLE;
  const int before = model->mip_obj_pool->count;
  int p = -1;
  const int rc = KKT_load_mipsol2kkt(model, solution, model->mip_obj_pool,
                                     int_param(model, PM_IPARAM_MIP_PRINTLEVEL), &p);
  if (rc) return rc;
  if (obj_pool && obj_pool->entries_made && p >= 0) return record_at_level(obj_pool, level, p, added);
  if (model->mip_obj_pool->count > before) *added = -1;
  PMlogmod(model, 1, "\nWarning: unexpected state saving solution for obj #%d, hit_idx:%d", level, p);
  return 0;
}

int cbObjPoolLoadSol(ModelRecord* model, int, int, int* added) {
  int local = 0;
  if (!added) added = &local;
  *added = 0;
  if (!model || !model->glp || !model->obj_pool || !model->obj_pool->obj_pool) return 0;
  GLP* glp = model->glp;
  KKT_pool* pool = model->obj_pool;
  ObjPoolRecord& op = *pool->obj_pool;
  const int m = glp->m, n = glp->n;
  const int need = m + n + 1;
  if (op.work_capacity < need) {
    op.dual_work.assign(static_cast<std::size_t>(need), 0.0);
    op.primal_work.assign(static_cast<std::size_t>(need), 0.0);
    op.cost_work.assign(static_cast<std::size_t>(need), 0.0);
    op.work_capacity = need;
  }
  if (!glp->cost || !glp->rdc) return 0;
  int fractional = 0;
  pmi_calc_primal(glp, op.primal_work.data(), 0, &fractional);
  if (!model->sol)
    if (PMallocateSolution(model) != 0) return 0;
  SolutionRecord* sol = model->sol;
  const double iterations_at_start = sol->sim_iter;
  const int status = (pool->flags & 2u) ? 2 : 5;

  // Rebuilds the duals with the cost vector of `objective` (n values) and
  // writes the point into the model's result record.
  auto install = [&](const double* objective) -> int {
    std::copy(glp->cost, glp->cost + (m + n), op.cost_work.begin());
    std::copy(glp->rdc, glp->rdc + (m + n), op.dual_work.begin());
    double* kept_cost = glp->cost;
    glp->cost = op.cost_work.data();
    double* kept_objective = model->objective;
    if (objective) model->objective = const_cast<double*>(objective);
    if (glp->dual)
      drecover(glp, op.dual_work.data());
    else
      precover(glp, op.dual_work.data());
    const int rc = putsolution(model, sol, glp->xstat, op.primal_work.data(), op.dual_work.data(), 0);
    model->objective = kept_objective;
    glp->cost = kept_cost;
    return rc;
  };
  auto finish = [&](int level, const double* c, bool with_constant) -> int {
    double value = with_constant ? model->objective_constant : 0.0;
    for (int j = 0; j < model->n_vars && sol->primal; ++j) value += c[j] * sol->primal[j];
    sol->pobj = value;
    sol->model_status = sol->primal_status = status;
    sol->basis_status = 14;
    int got = 0;
    const int rc = KKT_add_sol2pool(model, level, sol, &op, &got, &sol->start_time);
    if (rc) return rc;
    if (got) {
      sol->sim_iter = iterations_at_start + glp->iter;
      *added = 1;
    }
    return got;
  };

  if (!op.entries_made || op.count == 0) {
    if (install(nullptr)) return 0;
    const int got = finish(0, model->objective, true);
    if (got > 0)
      PMlogmod(model, 1, "\nPoolSize:%d,  Obj.Level:%d, SolId:%3d, ObjVal=%16.7f, iter=%g, nfrac=%d ",
               pool->count, 0, pool->count - 1, sol->pobj, sol->sim_iter, pmi_count_frac(glp));
    return 0;
  }
  for (int i = 0; i < op.current_level && i < op.count; ++i) {
    const ObjPoolEntry& e = op.entries[static_cast<std::size_t>(i)];
    const double* c = e.coefficients.empty() ? model->objective : e.coefficients.data();
    if (install(c)) return 0;
    const int got = finish(i, c, i == 0);
    if (got > 0)
      PMlogmod(model, 1, "\ncbObjPoolLoad| Size:%d,  Obj.Level:%d, SolId:%3d, ObjVal=%16.7f, iter=%g ",
               pool->count, i, e.level_count, sol->pobj, sol->sim_iter);
  }
  return 0;
}

int cbObjPoolLoadMipSol(ModelRecord*, int, int, int* added) {
  if (added) *added = 0;
  return 0;
}

int pmi_load_sol_at(ModelRecord* model, int level) {
  if (!model) return PMERR_NULL_POINTER;
  KKT_pool* pool = model->obj_pool;
  SolutionRecord* sol = model->sol;
  if (!pool || !sol) return PMERR_INFO_NOT_AVAILABLE;
  const ObjPoolRecord* op = pool->obj_pool;
  const bool pooled = op && op->entries_made && op->count > 0;
  int position = 0;
  if (pooled) {
    if (level < 0 || level >= op->count) return PMERR_INDEX_OUT_OF_RANGE;
    const ObjPoolEntry& e = op->entries[static_cast<std::size_t>(level)];
    if (e.level_count <= 0) return PMERR_INFO_NOT_AVAILABLE;
    position = e.level_positions[0];
  }
  if (position < 0 || position >= pool->count) return PMERR_INFO_NOT_AVAILABLE;
  const SolutionRecord& stored = pool->slots[static_cast<std::size_t>(position)]->record;
  sol->pobj = stored.pobj;
  sol->dobj = stored.dobj;
  sol->model_status = stored.model_status;
  sol->primal_status = stored.primal_status;
  if (!pooled) return 0;

  const int m = model->n_cons, n = model->n_vars;
  int* cstat = sol->col_basis_status;
  int* rstat = sol->row_basis_status;
  if (!cstat || (m > 0 && !rstat)) return 0;
  int basic = 0;
  for (int j = 0; j < n; ++j) basic += cstat[j] >= 0;
  for (int i = 0; i < m; ++i) basic += rstat[i] >= 0;
  const int log_level = int_param(model, PM_IPARAM_LP_PRINTLEVEL) > 3 ? 1 : 0;
  double feastol = 1e-7, opttol = 1e-7;
  PMgetModelDouParameter(model, PM_DPARAM_SOLVER_FEASTOL, &feastol);
  PMgetModelDouParameter(model, PM_DPARAM_SOLVER_OPTTOL, &opttol);
  if (basic < m) {
    PMlogmod(model, log_level, "\nWarning: Adding %d artificial variables to resident basis.", m - basic);
    for (int i = 0; i < m && basic < m; ++i)
      if (rstat[i] < 0) {
        rstat[i] = i;
        ++basic;
      }
  }
  if (basic > m) {
    PMlogmod(model, log_level, "\nWarning: Removing %d extra basics from resident basis.", basic - m);
    for (int j = 0; j < n && basic > m; ++j) {
      if (cstat[j] < 0) continue;
      const double x = sol->primal ? sol->primal[j] : 0.0;
      if (std::fabs(x - model->lower_bounds[j]) < feastol) {
        cstat[j] = -1;
        --basic;
      } else if (std::fabs(x - model->upper_bounds[j]) < feastol) {
        cstat[j] = -2;
        --basic;
      }
    }
  }
  if (basic > m) {
    PMlogmod(model, log_level, "\nCritical: Failed to remove %d extra basics from resident basis.",
             basic - m);
    for (int j = 0; j < n && basic > m; ++j) {
      if (cstat[j] < 0) continue;
      const bool free_column = model->upper_bounds[j] >= 1e30 && model->lower_bounds[j] <= -1e30;
      const double d = sol->reduced_costs ? sol->reduced_costs[j] : 0.0;
      if (std::fabs(d) < opttol) {
        cstat[j] = free_column ? -3 : -1;
        --basic;
      } else if (!free_column) {
        cstat[j] = -4;
        --basic;
      }
    }
  }
  return 0;
}

int load_solution_at(ModelRecord* model, int level, int index) {
  if (!model) return PMERR_NULL_POINTER;
  KKT_pool* pool = objpool_solution_pool(model);
  if (!pool) return PMERR_INFO_NOT_AVAILABLE;
  const ObjPoolRecord* op = pool->obj_pool;
  int position = index;
  if (op && op->entries_made) {
    if (level < 0 || level >= op->count) return PMERR_INDEX_OUT_OF_RANGE;
    const ObjPoolEntry& e = op->entries[static_cast<std::size_t>(level)];
    if (index < 0 || index >= e.level_count) return PMERR_INDEX_OUT_OF_RANGE;
    position = e.level_positions[static_cast<std::size_t>(index)];
  } else if (pool->count <= 0) {
    return PMERR_INDEX_OUT_OF_RANGE;
  }
  if (pool->type == kPoolMIP) return KKT_load_kkt2mipsol(model, pool, position);
  if (int rc = KKT_load_kkt2sol(model, pool, position)) return rc;
  return pmi_load_sol_at(model, level);
}

}  // namespace pm

extern "C" PM_API int PMloadSolutionAt(pPMmodel pModel, int nObjIndex, int nSolIndex) {
  return pm::api_guard([&] { return pm::load_solution_at(pModel, nObjIndex, nSolIndex); });
}

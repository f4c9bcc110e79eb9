// Solution pools (see pools.h).
#include "model/pool/pools.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <new>

#include "core/time/lintime.h"
#include "mip/reform/mip_dual.h"
#include "model/pool/objpool.h"
#include "simplex/record/splex_pam.h"

namespace pm {

namespace {

constexpr int kGrowth = 10;
constexpr int kExpandRadius = 4;  // PM_MSW_MODE_EXPAND_RADIUS

// Grows the slot arrays by ten; 2089 when the capacity would pass the int
// range of the counts (the pool then keeps what it holds).
int grow_slots(KKT_pool& pool) {
  if (pool.capacity > INT_MAX - kGrowth) return PMERR_SOL_LIMIT;
  const int capacity = pool.capacity + kGrowth;
  pool.slots.resize(capacity);
  for (int k = pool.capacity; k < capacity; ++k)
    if (!pool.slots[k]) pool.slots[k] = std::make_unique<PoolSolution>();
  if (pool.msw) {
    pool.msw->hits.resize(capacity, 0);
    pool.msw->radius.resize(capacity, 0.0);
    pool.msw->start_points.resize(capacity);
  }
  pool.capacity = capacity;
  return 0;
}

// Formats a pool message into 255 bytes and hands it to the model's log.
void pool_message(ModelRecord* model, const char* format, ...) {
  char line[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  PMlogmod(model, 1, "%s", line);
}

int int_param(ModelRecord* model, int id, int* value) {
  return PMgetModelIntParameter(model, id, value);
}
int dou_param(ModelRecord* model, int id, double* value) {
  return PMgetModelDouParameter(model, id, value);
}

void store(ModelRecord* model, const SolutionRecord& s, PoolSolution& slot, bool with_basis,
           const lt_time* start_time) {
  const int n = model->n_vars, m = model->n_cons;
  slot.record = s;
  // the copy keeps scalars only; its arrays live in the slot's vectors
  SolutionRecord& r = slot.record;
  r.col_basis_status = r.row_basis_status = nullptr;
  r.primal = r.dual = r.slacks = r.reduced_costs = nullptr;
  r.cone_values = r.ipm_col_values = r.ipm_row_values = nullptr;
  r.ipm_row_block = r.ipm_col_block = r.row_work = nullptr;
  r.sdp_primal = r.sdp_dual = r.extra = nullptr;
  auto copy = [](std::vector<double>& to, const double* from, int count) {
    to.assign(count, 0.0);
    if (from && count > 0) std::copy(from, from + count, to.begin());
  };
  copy(slot.primal, s.primal, n);
  copy(slot.reduced_costs, s.reduced_costs, n);
  copy(slot.dual, s.dual, m);
  copy(slot.slacks, s.slacks, m);
  slot.col_status.clear();
  slot.row_status.clear();
  if (with_basis) {
    if (s.col_basis_status) slot.col_status.assign(s.col_basis_status, s.col_basis_status + n);
    if (s.row_basis_status) slot.row_status.assign(s.row_basis_status, s.row_basis_status + m);
  }
  r.time_found = 1e30;
  if (start_time) {
    const lt_time now = lt_get_realtime();
    const lt_time diff = lt_diff_time(&now, start_time);
    r.time_found = lt_get_sec(diff);
  }
}

}  // namespace

KKT_pool* KKT_create_pool(ModelRecord* model, int type, int* error) {
  int local = 0;
  if (!error) error = &local;
  if (!model) {
    *error = PMERR_NULL_POINTER;
    return nullptr;
  }
  *error = 0;
  try {
    auto pool = std::make_unique<KKT_pool>();
    pool->type = type;
    pool->sense = model->pars.objsense;
    if (type == kPoolMultistart) {
      pool->msw = std::make_unique<MswPoolRecord>();
      pool->msw->row_multiplier_max.assign(std::max(model->n_cons, 1), 0.0);
    }
    if (type == kPoolLP || type == kPoolMIP) pool->obj_pool = objpool_create();
    return pool.release();
  } catch (const std::bad_alloc&) {
    *error = PMERR_OUT_OF_MEMORY;
    return nullptr;
  }
}

void KKT_delete(KKT_pool* pool, int part) {
  if (!pool) return;
  if (part == 6 || part == -1) pool->msw.reset();
  if (part == 1 || part == 5 || part == -1) {
    KKT_delete_lp_kkt(pool->obj_pool);
    pool->obj_pool = nullptr;
  }
  if (part == -2 || part == -1) {
    // Reset: every slot keeps a fresh record, the capacity stays.
    for (auto& slot : pool->slots) slot = std::make_unique<PoolSolution>();
    pool->count = 0;
    // The level lists name positions of the solutions just freed.
    if (pool->obj_pool)
      for (ObjPoolEntry& e : pool->obj_pool->entries) {
        std::fill(e.level_positions.begin(), e.level_positions.end(), -1);
        e.level_count = 0;
      }
    if (pool->msw) {
      pool->msw->best = -1;
      pool->msw->max_hits = 0;
      std::fill(pool->msw->hits.begin(), pool->msw->hits.end(), 0);
      for (auto& start : pool->msw->start_points) start.clear();
    }
  }
  if (part == -1) {
    const std::unique_ptr<KKT_pool> owned(pool);
  }
}

int KKT_getSize(const KKT_pool* pool) { return pool ? pool->count : 0; }

double KKT_getObjAt(const KKT_pool* pool, int position) {
  if (!pool) return 1e30;
  if (position < 0 || position >= pool->count) return pool->sense * 1e30;
  const PoolSolution& s = *pool->slots[position];
  return pool->type == kPoolMIP ? s.mip_objective : s.record.pobj;
}

int KKT_getCompositeIterCnt(const KKT_pool* pool, int type) {
  if (!pool) return 0;
  const SolutionRecord& s = pool->statistics;
  if (type == 6) return static_cast<int>(s.bar_iter + s.sim_iter + s.nlp_iter);
  if (type == 4) return static_cast<int>(s.nlp_iter);
  return 0;
}

double KKT_dist(int p, const double* a, const double* b, int n) {
  if (!a && !b) return -1.0;
  if (!a) return -1.0;  // a must be given
  if (n <= 0) return 0.0;
  double sum = 0.0;
  for (int k = 0; k < n; ++k) {
    const double v = std::fabs(b ? a[k] - b[k] : a[k]);
    if (p <= 0) sum = std::max(sum, v);
    else if (p == 1) sum += v;
    else if (p == 2) sum += v * v;
    else sum += std::pow(v, p);
  }
  if (p == 2) return std::sqrt(sum);
  if (p >= 3) return std::pow(sum, 1.0 / p);
  return sum;
}

namespace {

// The alternative-optima mode bit of the model's simplex parameters.
bool alternative_search(const ModelRecord* model) {
  return model->splex_pam && (model->splex_pam->nextsolmode & 0x8000000) != 0;
}

}  // namespace

int KKT_load_sol2kkt(ModelRecord* model, const SolutionRecord* s, KKT_pool* pool, int pass,
                     int print_level, int* position, const lt_time* start_time) {
  if (position) *position = -1;
  if (!model || !pool) return PMERR_NULL_POINTER;
  if (!s) return PMERR_INFO_NOT_AVAILABLE;
  // Set while the simplex enumerates alternative optima into the pool.
  const bool alternative = alternative_search(model);
  const int status = s->model_status;
  if (!(status == 1 || status == 2 || status == 5 || status == 8) && !alternative)
    return PMERR_INFO_NOT_AVAILABLE;
  const bool msw = pool->type == kPoolMultistart;
  int p = 0, mode = 0, feascheck = 0, usecutoff = 0, quiet = 0;
  double cutoff = 0.0, threshold = 0.0, feastol = 0.0, bndlim = 0.0;
  if (msw) {
    if (int rc = int_param(model, PM_IPARAM_NLP_MSW_NORM, &p)) return rc;
    if (int rc = int_param(model, PM_IPARAM_NLP_MSW_PREPMODE, &mode)) return rc;
    if (int rc = int_param(model, PM_IPARAM_NLP_FEASCHK, &feascheck)) return rc;
    if (int rc = int_param(model, PM_IPARAM_NLP_USECUTOFFOBJ, &usecutoff)) return rc;
    if (int rc = dou_param(model, PM_DPARAM_NLP_CUTOFFOBJ, &cutoff)) return rc;
    if (int rc = dou_param(model, PM_DPARAM_NLP_MSW_EUCDIST_THRES, &threshold)) return rc;
    if (int rc = dou_param(model, PM_DPARAM_NLP_FEASTOL, &feastol)) return rc;
    if (int rc = dou_param(model, PM_DPARAM_GOP_BNDLIM, &bndlim)) return rc;
    if (p < 0) p = 0;  // -1 and 0 select the maximum norm
  } else {
    if (int rc = dou_param(model, PM_DPARAM_NLP_MSW_EUCDIST_THRES, &threshold)) return rc;
    if (int rc = dou_param(model, PM_DPARAM_SOLVER_FEASTOL, &feastol)) return rc;
    if (int rc = dou_param(model, PM_DPARAM_GOP_BNDLIM, &bndlim)) return rc;
    if (int rc = int_param(model, PM_IPARAM_LP_PRINTLEVEL, &quiet)) return rc;
  }
  const bool talk = quiet < print_level;
  const int n = model->n_vars;
  if (feascheck && s->pinfeas > 10 * feastol) {
    if (talk)
      pool_message(model, "\nSkipping new local solution due to infeasibility (objval=%g, pinf=%g)\n",
                   s->pobj, s->pinfeas);
    return 0;
  }
  double last_radius = 0.0;
  for (int i = 0; i < pool->count; ++i) {
    PoolSolution& stored = *pool->slots[i];
    const double d = KKT_dist(p, s->primal, stored.primal.data(), n);
    if (!(d <= threshold)) continue;  // a NaN distance never matches
    if (stored.record.model_status == 5 && s->model_status == 8) stored.record.model_status = 8;
    if (stored.record.primal_status == 5 && s->primal_status == 8) stored.record.primal_status = 8;
    if (msw) {
      MswPoolRecord& w = *pool->msw;
      const int hits = ++w.hits[i];
      const double g = (mode & kExpandRadius) && hits > 3 ? 1 + std::log(hits) / 100 : 1.0;
      const double r = KKT_dist(p, s->primal, model->primal_start, n);
      const double before = w.radius[i];
      w.radius[i] = r > w.radius[i] ? r : w.radius[i] * g;
      w.radius[i] = std::min(w.radius[i], bndlim / 100);
      last_radius = w.radius[i];
      w.max_hits = std::max(w.max_hits, hits);
      if (position) {
        *position = i;
        if (talk)
          PMlogmodtid(model, 1, "\nRe-hit solution #%d (hits=%d, radius=%g, delta=%g, objval=%g, pinf=%g)",
                      i, hits, w.radius[i], w.radius[i] - before, s->pobj, s->pinfeas);
        return 0;
      }
    } else if (position) {
      if (talk) pool_message(model, "\nRe-hit solution #%d (objval=%g, pinf=%g)", i, s->pobj, s->pinfeas);
      if (alternative) {
        *position = i;
        return 0;
      }
    }
  }
  try {
    const int q = pool->count;
    if (pool->count == pool->capacity)
      if (int rc = grow_slots(*pool)) return rc;
    PoolSolution& slot = *pool->slots[q];
    store(model, *s, slot, pool->obj_pool != nullptr, start_time);
    bool cutoff_reached = false;
    if (msw) {
      MswPoolRecord& w = *pool->msw;
      const int sense = model->pars.objsense;
      SolutionRecord* target = const_cast<SolutionRecord*>(s);
      if (sense * slot.record.pobj < sense * target->msw_pobj) {
        target->msw_pobj = slot.record.pobj;
        target->time_found = slot.record.time_found;
      }
      if (usecutoff && sense * slot.record.pobj <= sense * cutoff) cutoff_reached = true;
      if (model->primal_start && n > 0)
        w.start_points[q].assign(model->primal_start, model->primal_start + n);
      if (target->solve_mark != 8) target->solve_mark = target->primal_status;
      w.hits[q] = 1;
      w.radius[q] = KKT_dist(p, s->primal, model->primal_start, n);
      if (w.best < 0) {
        w.best = q;
      } else if (sense * KKT_getObjAt(pool, w.best) > sense * slot.record.pobj) {
        w.best = q;
        w.best_pass = pass - 1;
      }
      for (int i = 0; s->dual && i < model->n_cons && i < static_cast<int>(w.row_multiplier_max.size()); ++i)
        w.row_multiplier_max[i] = std::max(w.row_multiplier_max[i], std::fabs(s->dual[i]));
      if (talk)
        pool_message(model, "\nNew solution #%d (hits=%d, radius=%g, delta=%g, objval=%g, pinf=%g) %s",
                     q, 1, w.radius[q], w.radius[q] - last_radius, s->pobj, s->pinfeas,
                     cutoff_reached ? "obj threshold reached!" : "");
      target->msw_nsol = pool->count + 1;
    }
    if (position) *position = q;
    ++pool->count;
    return cutoff_reached ? 2023 : 0;
  } catch (const std::bad_alloc&) {
    return PMERR_OUT_OF_MEMORY;
  }
}

int KKT_load_mipsol2kkt(ModelRecord* model, const MIPSolutionRecord* s, KKT_pool* pool,
                        int print_level, int* position) {
  if (position) *position = -1;
  if (!model || !pool) return PMERR_NULL_POINTER;
  if (!s) return PMERR_INFO_NOT_AVAILABLE;
  const int status = s->MIPstatus;
  if (!(status == 1 || status == 2 || status == 5 || status == 8) && !alternative_search(model))
    return PMERR_INFO_NOT_AVAILABLE;
  double feastol = 0.0, threshold = 0.0;
  if (int rc = dou_param(model, PM_DPARAM_SOLVER_FEASTOL, &feastol)) return rc;
  if (int rc = dou_param(model, PM_DPARAM_MIP_ABSCUTTOL, &threshold)) return rc;
  const int n = model->n_vars;
  // The MIP result record keeps no infeasibility of its own: the solution is
  // taken as given.
  (void)print_level;
  for (int i = 0; i < pool->count; ++i) {
    PoolSolution& stored = *pool->slots[i];
    if (KKT_dist(0, s->primal, stored.primal.data(), n) <= threshold) {
      if (stored.mip_status == 5 && status == 8) stored.mip_status = 8;
      if (position) *position = i;
      return 0;
    }
  }
  try {
    if (pool->count == pool->capacity)
      if (int rc = grow_slots(*pool)) return rc;
    PoolSolution& slot = *pool->slots[pool->count];
    slot.mip_objective = s->objective;
    slot.mip_status = status;
    slot.primal.assign(n, 0.0);
    if (s->primal && n > 0) std::copy(s->primal, s->primal + n, slot.primal.begin());
    if (position) *position = pool->count;
    ++pool->count;
    return 0;
  } catch (const std::bad_alloc&) {
    return PMERR_OUT_OF_MEMORY;
  }
}

int KKT_load_kkt2sol(ModelRecord* model, const KKT_pool* pool, int position) {
  if (!model || !pool) return PMERR_NULL_POINTER;
  if (position < 0 || position >= pool->count) return PMERR_INDEX_OUT_OF_RANGE;
  if (pool->type == kPoolMIP) return PMERR_INFO_NOT_AVAILABLE;
  const PoolSolution& stored = *pool->slots[position];
  if (!model->sol)
    if (int rc = PMallocateSolution(model)) return rc;
  SolutionRecord* s = model->sol;
  const SolutionRecord& r = stored.record;
  s->pobj = r.pobj;
  s->msw_pobj = r.pobj;
  s->pinfeas = r.pinfeas;
  s->dinfeas = r.dinfeas;
  s->dobj = r.dobj;
  s->model_status = r.model_status;
  s->basis_status = r.basis_status;
  s->primal_status = r.primal_status;
  s->dual_status = r.dual_status;
  s->method = r.method;
  s->time_found = r.time_found;
  const int n = model->n_vars, m = model->n_cons;
  auto put = [](double* to, const std::vector<double>& from, int count) {
    if (to) std::copy(from.begin(), from.begin() + std::min<int>(count, from.size()), to);
  };
  put(s->primal, stored.primal, n);
  put(s->reduced_costs, stored.reduced_costs, n);
  put(s->dual, stored.dual, m);
  put(s->slacks, stored.slacks, m);
  if (pool->msw) s->msw_pass = pool->msw->best_pass;
  if (!stored.col_status.empty() && s->col_basis_status)
    std::copy(stored.col_status.begin(), stored.col_status.end(), s->col_basis_status);
  if (!stored.row_status.empty() && s->row_basis_status)
    std::copy(stored.row_status.begin(), stored.row_status.end(), s->row_basis_status);
  return 0;
}

int KKT_load_kkt2mipsol(ModelRecord* model, const KKT_pool* pool, int position) {
  if (!model || !pool) return PMERR_NULL_POINTER;
  if (position < 0 || position >= pool->count) return PMERR_INDEX_OUT_OF_RANGE;
  if (pool->type != kPoolMIP) return PMERR_INFO_NOT_AVAILABLE;
  if (!model->mipsol)
    if (int rc = PMmipallocateSolution(model)) return rc;
  const PoolSolution& stored = *pool->slots[position];
  model->mipsol->objective = stored.mip_objective;
  model->mipsol->MIPstatus = stored.mip_status;
  mip_dual_cache_drop(model->mipsol);
  if (model->mipsol->primal)
    std::copy(stored.primal.begin(), stored.primal.end(), model->mipsol->primal);
  return 0;
}

}  // namespace pm

namespace pm {

void free_solution_pools(ModelRecord* model) {
  if (!model) return;
  for (KKT_pool** slot : {&model->msw_pool, &model->obj_pool, &model->mip_obj_pool}) {
    KKT_delete(*slot, -1);
    *slot = nullptr;
  }
}

}  // namespace pm

extern "C" PM_API int PMloadMultiStartSolution(pPMmodel pModel, int nIndex) {
  if (!pModel) return PMERR_NULL_POINTER;
  if (!pModel->msw_pool) return PMERR_INFO_NOT_AVAILABLE;
  if (nIndex < 0 || nIndex >= pm::KKT_getSize(pModel->msw_pool)) return PMERR_INDEX_OUT_OF_RANGE;
  return pm::KKT_load_kkt2sol(pModel, pModel->msw_pool, nIndex);
}

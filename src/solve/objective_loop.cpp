// The lexicographic loop over a model's pooled objectives: after the LP
// path solved the model's own objective, every further pooled objective is
// optimised in ascending rank while the earlier ones are held within their
// tolerances by bound rows in the objective pool's own cut pool.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "mip/cuts/cutpool.h"
#include "model/record/model.h"
#include "model/pool/objpool.h"
#include "model/pool/pools.h"
#include "model/record/results.h"
#include "model/info/summaries.h"
#include "simplex/entry/timelapsed.h"
#include "solve/optimize.h"

namespace pm {

namespace {

constexpr double kEps52 = 2.220446049250313e-16;  // 2^-52
constexpr int kLocationObjectiveLoop = 27;

bool fn_compare_objrank(const ObjPoolEntry& a, const ObjPoolEntry& b) { return a.rank < b.rank; }

double solve_iterations(const SolutionRecord* s) {
  return s ? s->bar_iter + s->sim_iter + s->nlp_iter : 0.0;
}

// What the loop changes on the model and puts back at the end.
struct LoopState {
  ModelRecord* model = nullptr;
  int print_level = 0;
  bool print_level_read = false;
  double time_limit = -1.0;
  bool time_limit_read = false;
  double iteration_limit = -1.0;
  cutpool* pool_kept = nullptr;
  int in_use_kept = 0;
  int inserted_kept = 0;
  std::vector<double> objective_kept;
  bool objective_saved = false;
  double constant_kept = 0.0;
  bool constant_saved = false;
  int sense_kept = 1;
  bool pool_pointed = false;
};

// Step 8: the summary lines, then everything back as it was.
int finish(LoopState& st, ObjPoolRecord& op, int result) {
  ModelRecord* model = st.model;
  KKT_pool* lp_pool = model->obj_pool;
  if (st.print_level_read) {
    PMlogmod(model, 1, "\n");
    for (int i = 0; i < op.count; ++i) {
      const ObjPoolEntry& e = op.entries[static_cast<std::size_t>(i)];
      const PoolSolution* first = nullptr;
      if (e.level_count > 0 && lp_pool) {
        const int p = e.level_positions[0];
        if (p >= 0 && p < lp_pool->count) first = lp_pool->slots[static_cast<std::size_t>(p)].get();
      }
      if (first)
        PMlogmod(model, 1, "\nObjRank:%2d  #Solutions:%2d, Objval:%16.7f, Status:%d", e.rank,
                 e.level_count, first->record.pobj, first->record.primal_status);
      else
        PMlogmod(model, 1, "\nObjRank:%2d  #Solutions:%2d, Objval:%16s, Status:%s", e.rank,
                 e.level_count, "N/A", "N/A");
    }
  }
  PMunuseCuts(model);
  if (st.print_level_read) PMsetModelIntParameter(model, PM_IPARAM_LP_PRINTLEVEL, st.print_level);
  if (st.time_limit_read) PMsetModelDouParameter(model, PM_DPARAM_SOLVER_TIMLMT, st.time_limit);
  if (st.constant_saved) {
    model->pars.objsense = st.sense_kept;
    model->objective_constant = st.constant_kept;
  }
  if (st.objective_saved && model->n_vars > 0) {
    std::vector<int> all(static_cast<std::size_t>(model->n_vars));
    std::iota(all.begin(), all.end(), 0);
    const int rc = PMmodifyObjective(model, model->n_vars, all.data(), st.objective_kept.data());
    if (rc && !result) result = rc;
    model->pars.objsense = st.sense_kept;
  }
  if (op.count > 0 && lp_pool) {
    const ObjPoolEntry& e0 = op.entries[0];
    if (e0.level_count > 0) {
      const int p = e0.level_positions[0];
      if (p >= 0 && p < lp_pool->count &&
          lp_pool->slots[static_cast<std::size_t>(p)]->record.primal_status == kStatusBasicOptimal)
        KKT_load_kkt2sol(model, lp_pool, p);
    }
  }
  if (st.pool_pointed) {
    const bool rows_rebuilt = cuts_inserted(model) != 0;
    model->cut_pool = st.pool_kept;
    cuts_in_use(model) = st.in_use_kept;
    // The bound rows took the place after each column's entries and the
    // row slots behind the model's rows: the model's own pool rows must be
    // built again before their next use.
    cuts_inserted(model) = rows_rebuilt ? 0 : st.inserted_kept;
  }
  return result;
}

}  // namespace

int lexicographic_objective_loop(ModelRecord* model) {
  SolutionRecord* sol = model->sol;
  if (!sol) return PMERR_NULL_POINTER;
  KKT_pool* lp_pool = model->obj_pool;
  if (!lp_pool || !lp_pool->obj_pool) return PMERR_INFO_NOT_AVAILABLE;
  ObjPoolRecord& op = *lp_pool->obj_pool;
  if (op.count <= 0) return PMERR_SOLPOOL_EMPTY;
  if (sol->primal_status != kStatusBasicOptimal) return PMERR_INFO_NOT_AVAILABLE;

  // Step 1: what the loop changes.
  LoopState st;
  st.model = model;
  st.print_level_read = PMgetModelIntParameter(model, PM_IPARAM_LP_PRINTLEVEL, &st.print_level) == 0;
  st.time_limit_read = PMgetModelDouParameter(model, PM_DPARAM_SOLVER_TIMLMT, &st.time_limit) == 0;
  if (!st.time_limit_read) st.time_limit = -1.0;
  if (PMgetModelDouParameter(model, PM_DPARAM_LP_ITRLMT, &st.iteration_limit) != 0)
    st.iteration_limit = -1.0;
  st.pool_kept = model->cut_pool;
  st.in_use_kept = cuts_in_use(model);
  st.inserted_kept = cuts_inserted(model);
  const lt_time loop_start = sol->start_time;

  // Step 2: the iteration budget.
  double iterations = solve_iterations(sol);
  if (st.iteration_limit >= 0.0 && st.iteration_limit <= iterations)
    return PMERR_ITERATION_LIMIT;

  // Step 3: the first objective's solution.
  if (int rc = KKT_add_sol2pool(model, 0, sol, &op, nullptr, &loop_start)) return finish(st, op, rc);
  if (st.print_level_read)
    PMsetModelIntParameter(model, PM_IPARAM_LP_PRINTLEVEL, std::max(st.print_level - 2, 0));
  PMI_DispSolStatsLP(model);

  // Step 4: the model's objective, the order by rank, the first value.
  const int n = model->n_vars;
  try {
    st.objective_kept.assign(model->objective, model->objective + std::max(n, 0));
  } catch (const std::bad_alloc&) {
    return finish(st, op, PMERR_OUT_OF_MEMORY);
  }
  st.objective_saved = true;
  st.sense_kept = model->pars.objsense;
  std::stable_sort(op.entries.begin(), op.entries.begin() + op.count, fn_compare_objrank);
  op.entries[0].objective_value = model->sol->pobj;

  // Step 5: the constant stays out of the passes.
  if (std::fabs(model->objective_constant) >= kEps52) {
    st.constant_kept = model->objective_constant;
    st.constant_saved = true;
    model->objective_constant = 0.0;
    op.entries[0].objective_value -= st.constant_kept;
  }

  // Step 6: the bound rows go into the objective pool's own cut pool; rows
  // left from an earlier run of the loop belong to that run and are dropped.
  if (!op.cut_pool && !(op.cut_pool = cp_create())) return finish(st, op, PMERR_OUT_OF_MEMORY);
  model->cut_pool = op.cut_pool;
  st.pool_pointed = true;
  cuts_in_use(model) = 0;
  cuts_inserted(model) = 1;
  if (op.cut_pool->ncuts > 0) {
    std::vector<int> all(static_cast<std::size_t>(op.cut_pool->ncuts));
    std::iota(all.begin(), all.end(), 0);
    PMdeleteCuts(model, static_cast<int>(all.size()), all.data());
  }
  PMlogmod(model, 1, "\nOptimizing other objective functions (remaining '%d')", op.count - 1);

  const bool minimizing = model->pars.objsense != -1;
  std::vector<int> all_columns(static_cast<std::size_t>(std::max(n, 0)));
  std::iota(all_columns.begin(), all_columns.end(), 0);
  if (op.index_buffer.size() < static_cast<std::size_t>(n)) op.index_buffer.resize(static_cast<std::size_t>(n));
  if (op.value_buffer.size() < static_cast<std::size_t>(n)) op.value_buffer.resize(static_cast<std::size_t>(n));

  // Step 7: one pass per further objective.
  for (int i = 0; i + 1 < op.count; ++i) {
    const ObjPoolEntry& e = op.entries[static_cast<std::size_t>(i)];
    ObjPoolEntry& f = op.entries[static_cast<std::size_t>(i + 1)];
    const double s = std::max(e.scale, 1.0);
    const double z = e.objective_value;
    double t = std::max(0.0, (std::fabs(z) + 1e-7) * e.rel_tol);
    if (e.abs_tol > 1e-30) t = std::min(t, std::max(e.abs_tol, kEps52));
    // The coefficients are kept in the model's sense: a minimising model
    // holds every earlier objective at or below its optimum plus the
    // tolerance, a maximising one at or above its optimum minus it.
    const double b = minimizing ? (z + t) / s : (z - t) / s;
    int m = 0;
    for (int j = 0; j < n && j < static_cast<int>(e.coefficients.size()); ++j) {
      const double c = e.coefficients[static_cast<std::size_t>(j)];
      if (std::fabs(c) <= kEps52) continue;
      op.index_buffer[static_cast<std::size_t>(m)] = j;
      op.value_buffer[static_cast<std::size_t>(m)] = c / s;
      ++m;
    }
    if (int rc = cp_insert_one_cut_cutpool2(model, 0, m, op.index_buffer.data(),
                                            op.value_buffer.data(), 0, minimizing ? 1 : -1, b,
                                            kEps52))
      return finish(st, op, rc);
    std::vector<double> next(static_cast<std::size_t>(std::max(n, 0)), 0.0);
    std::copy_n(f.coefficients.begin(), std::min<std::size_t>(f.coefficients.size(), next.size()),
                next.begin());
    if (n > 0)
      if (int rc = PMmodifyObjective(model, n, all_columns.data(), next.data()))
        return finish(st, op, rc);
    op.current_level = i + 1;

    const int tl = timelapsed(model, loop_start, kLocationObjectiveLoop, 1, st.time_limit);
    if (tl > 0) return finish(st, op, PMERR_TIME_LIMIT);
    if (tl < 0) return finish(st, op, PMERR_USER_INTERRUPT);

    if (int rc = PMuseCuts(model)) return finish(st, op, rc);
    PMlogmod(model, 1, "\n");
    PMlogmod(model, 1, "\nOptimizing w.r.t obj #%d (rank:%d, reltol:%g, abstol:%g, wgt:%g, sense:%d)",
             i + 1, f.rank, f.rel_tol, f.abs_tol, f.weight, f.sense);
    if (st.time_limit >= 0.0) {
      const lt_time now = lt_get_cputime();
      const double elapsed = lt_get_dsec(lt_diff_time(&now, &loop_start));
      const double left = st.time_limit - elapsed;
      if (left < 0.0) return finish(st, op, PMERR_TIME_LIMIT);
      PMsetModelDouParameter(model, PM_DPARAM_SOLVER_TIMLMT, left);
      PMlogmod(model, 1, " elapsed:%.2f, left:%.2f", elapsed, left);
    }
    if (st.iteration_limit >= 0.0) {
      const double left = st.iteration_limit - iterations;
      if (left <= 0.0) return finish(st, op, PMERR_ITERATION_LIMIT);
      PMlogmod(model, 1, " iters:%g, left:%g", iterations, left);
    }

    const int solved = ydo_the_lp_opt(model, kMethodPrimal);
    PMI_DispSolStatsLP(model);
    sol = model->sol;
    const int ps = sol ? sol->primal_status : 0;
    if (ps != kStatusOptimal && ps != kStatusBasicOptimal) {
      PMlogmod(model, 1, "\nWarning: optimality has been lost (status: %d)", ps);
      PMlogmod(model, 1, "\nWarning: stopping optimization beyond obj #%d", i);
      return finish(st, op, solved);
    }
    op.last_finished_level = i + 1;
    op.last_level = i + 1;
    f.objective_value = sol->pobj;
    if (int rc = KKT_add_sol2pool(model, i + 1, sol, &op, nullptr, &loop_start))
      return finish(st, op, rc);
    PMunuseCuts(model);
    if (solved) return finish(st, op, solved);
    iterations += solve_iterations(sol);
  }
  return finish(st, op, 0);
}

}  // namespace pm

// The postsolve of the general presolve: carries the reduced model's result
// into the original model's solution record (statuses, counters, primal
// values, duals, slacks, reduced costs and basis through the undo of the
// records) and measures the rebuilt solution: primal and dual infeasibility,
// dual objective and the consistency of the basis.
#include "presolve/post/genpre_postsolve.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/prep/post_stack.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "pemlo.h"
#include "presolve/post/genpre_records.h"
#include "simplex/entry/timelapsed.h"
#include "solve/optimize.h"

namespace pm {

namespace {

constexpr double kInf = 1e30;

double param_double(ModelRecord* model, int id, double fallback) {
  double v = fallback;
  PMgetModelDouParameter(model, id, &v);
  return v;
}

// An error code after which the reduced model's result may still be used.
bool acceptable_stop(int code) {
  return code == 0 || code == PMERR_ITERATION_LIMIT || code == PMERR_TIME_LIMIT ||
         code == PMERR_NUMERIC_INSTABILITY || code == PMERR_STEP_TOO_SMALL;
}

double sense_of(const ModelRecord* model) { return model->pars.objsense == -1 ? -1.0 : 1.0; }

double objective_at(ModelRecord* model, double* x) {
  int error = 0;
  return PMcalObjective(model, x, &error);
}

// Undoes the stack into S from the reduced arrays (NULL reduced model: an
// empty reduced solution); with `with_statuses` the basis is rebuilt too.
int undo_into(ModelRecord* model, const post_stack& stack, ModelRecord* reduced,
              bool with_statuses) {
  SolutionRecord* s = model->sol;
  const SolutionRecord* r = reduced ? reduced->sol : nullptr;
  UndoArrays io;
  if (r) {
    io.rx = r->primal;
    io.ry = r->dual;
    io.rdj = r->reduced_costs;
    if (with_statuses) {
      io.rcbas = r->col_basis_status;
      io.rrbas = r->row_basis_status;
    }
  }
  io.x = s->primal;
  io.y = s->dual;
  io.dj = s->reduced_costs;
  io.slack = s->slacks;
  if (with_statuses) {
    io.cbas = s->col_basis_status;
    io.rbas = s->row_basis_status;
  }
  return gen_undo_pre_stack(stack, model, io, stack.dual_ok) ? 0 : PMERR_INTERNAL_ERROR;
}

}  // namespace

int cal_feas(ModelRecord* model, int with_duals, int set_statuses, double* pinf, double* dinf) {
  SolutionRecord* s = model->sol;
  const int n = model->n_vars, m = model->n_cons;
  const double sigma = sense_of(model);
  double p = 0.0, q = 0.0;
  for (int j = 0; j < n; ++j) {
    const double x = s->primal[j], l = model->lower_bounds[j], u = model->upper_bounds[j];
    if (x < l) p = std::max(p, l - x);
    if (x > u) p = std::max(p, x - u);
    if (set_statuses) {
      int st = kSuperbasic;
      if (l > -kInf && std::fabs(x - l) < 1e-10) st = kAtLower;
      else if (u < kInf && std::fabs(x - u) < 1e-10) st = kAtUpper;
      s->col_basis_status[j] = st;
    }
    if (with_duals) {
      const double d = s->reduced_costs[j];
      const bool free = l <= -kInf && u >= kInf;
      const bool only_u = l <= -kInf && u < kInf, only_l = l > -kInf && u >= kInf;
      if (free || (only_u && sigma * d > 0) || (only_l && sigma * d < 0)) q = std::max(q, std::fabs(d));
    }
  }
  for (int i = 0; i < m; ++i) {
    const char t = model->row_senses[i];
    const double sl = s->slacks[i];
    if (t == 'G' && sl > 0) p = std::max(p, sl);
    if (t == 'L' && sl < 0) p = std::max(p, -sl);
    if (t == 'E') p = std::max(p, std::fabs(sl));
    if (with_duals) {
      const double y = sigma * s->dual[i];
      if ((t == 'L' && y > 0) || (t == 'G' && y < 0)) q = std::max(q, std::fabs(y));
    }
    if (set_statuses) s->row_basis_status[i] = std::fabs(sl) < 1e-10 ? (t == 'N' ? kFreeZero : kAtLower) : kSuperbasic;
  }
  if (set_statuses) s->basis_status = kStatusLoaded;
  s->pinfeas = p;
  s->dinfeas = with_duals ? q : 0.0;
  if (pinf) *pinf = p;
  if (dinf) *dinf = s->dinfeas;
  return 0;
}

int cal_feas_basis_lp(ModelRecord* model, SolutionRecord* s) {
  const int n = model->n_vars, m = model->n_cons;
  const double sigma = sense_of(model);
  double p = 0.0, q = 0.0, dobj = model->objective_constant;
  int basics = 0;
  for (int j = 0; j < n; ++j) {
    const double x = s->primal[j], l = model->lower_bounds[j], u = model->upper_bounds[j];
    if (x < l) p = std::max(p, l - x);
    if (x > u) p = std::max(p, x - u);
    const double d = s->reduced_costs[j];
    const int st = s->col_basis_status[j];
    double beta = 0.0;
    bool term = true;
    if (st == kAtLower) beta = l;
    else if (st == kAtUpper) beta = u;
    else if (st == kFreeZero) term = false;
    else if (l > -kInf) beta = l;
    else if (u < kInf) beta = u;
    else term = false;
    if (term && std::fabs(beta) < kInf) dobj += d * beta;
    if (st >= 0) {
      ++basics;
      q = std::max(q, std::fabs(d));
    }
    const bool free = l <= -kInf && u >= kInf;
    const bool only_u = l <= -kInf && u < kInf, only_l = l > -kInf && u >= kInf;
    bool bad = false;
    if (free) bad = true;
    else if (only_u) bad = sigma * d > 0;
    else if (only_l) bad = sigma * d < 0;
    else bad = (sigma * d < 0 && (st == kAtLower || st >= 0 || st == kSuperbasic)) ||
               (sigma * d > 0 && (st == kAtUpper || st >= 0 || st == kSuperbasic));
    if (bad) q = std::max(q, std::fabs(d));
  }
  for (int i = 0; i < m; ++i) {
    const char t = model->row_senses[i];
    const double sl = s->slacks[i];
    if (t == 'G' && sl > 0) p = std::max(p, sl);
    if (t == 'L' && sl < 0) p = std::max(p, -sl);
    if (t == 'E') p = std::max(p, std::fabs(sl));
    const double y = s->dual[i], ys = sigma * y;
    const int st = s->row_basis_status[i];
    if (t != 'N') dobj += model->rhs[i] * y;
    if (st >= 0) {
      ++basics;
      q = std::max(q, std::fabs(y));
      continue;
    }
    if (t == 'E') continue;
    if (st < kSuperbasic) return PMERR_INTERNAL_ERROR;
    if (st == kFreeZero || st == kSuperbasic) continue;
    if (t == 'G' && st == kAtLower && ys < 0) q = std::max(q, std::fabs(y));
    else if (t != 'G' && st == kAtLower && ys > 0) q = std::max(q, std::fabs(y));
    else if (st == kAtUpper && ys < 0) q = std::max(q, std::fabs(y));
  }
  s->pinfeas = p;
  s->dinfeas = q;
  s->dobj = dobj;
  return basics == m ? 0 : PMERR_INTERNAL_ERROR;
}

int genpre_postsolv_prob(ModelRecord* reduced, ModelRecord* model, post_stack* stack, int code) {
  if (!model || !stack) return PMERR_NULL_POINTER;
  if (!model->sol) {
    if (int rc = PMallocateSolution(model)) return rc;
  }
  SolutionRecord* s = model->sol;
  const double ftol = param_double(model, PM_DPARAM_SOLVER_FEASTOL, 1e-7);
  const double otol = param_double(model, PM_DPARAM_SOLVER_OPTTOL, 1e-7);

  if (!reduced) {
    s->method = 0;
    s->reduced_rows = s->reduced_cols = s->reduced_nonzeros = 0;
    if (code != 0) {
      s->model_status = kStatusLoaded;
      return code;
    }
    if (!stack->dual_ok) {
      if (undo_into(model, *stack, nullptr, false)) return PMERR_INTERNAL_ERROR;
      cal_feas(model, 1, 1, nullptr, nullptr);
      s->basis_status = kStatusUnloaded;
    } else {
      s->basis_status = kStatusBasicOptimal;
      if (undo_into(model, *stack, nullptr, true)) return PMERR_INTERNAL_ERROR;
      if (cal_feas_basis_lp(model, s)) s->basis_status = kStatusUnloaded;
    }
    s->pobj = objective_at(model, s->primal);
    const int st = s->basis_status == kStatusBasicOptimal ? kStatusBasicOptimal : kStatusOptimal;
    s->model_status = s->primal_status = s->dual_status = st;
    if (s->pinfeas > ftol) s->primal_status = kStatusUnknown;
    if (s->dinfeas > otol) s->dual_status = kStatusUnknown;
    return 0;
  }

  const SolutionRecord* r = reduced->sol;
  if (!r) {
    s->model_status = kStatusLoaded;
    model->last_optim_error = reduced->last_optim_error;
    s->method = 0;
    s->reduced_rows = s->reduced_cols = s->reduced_nonzeros = 0;
    if (code != 0) return code;
    // Without a solution nothing was rebuilt: a limit or stop of the
    // reduced solve is reported as it is, never as success.
    return reduced->last_optim_error;
  }
  s->model_status = r->model_status;
  s->method = r->method;
  s->reduced_rows = reduced->n_cons;
  s->reduced_cols = reduced->n_vars;
  s->reduced_nonzeros = reduced->nonzero_count;
  s->bar_iter += r->bar_iter;
  s->sim_iter += r->sim_iter;
  s->nlp_iter += r->nlp_iter;
  model->last_optim_error = reduced->last_optim_error;
  int result = 0;
  if (code == 0) {
    const int e = reduced->last_optim_error;
    if (!acceptable_stop(e)) return e;
  } else {
    const int ms = r->model_status;
    if (ms != kStatusOptimal && ms != kStatusBasicOptimal && ms != kStatusFeasible && ms != 8) {
      s->model_status = kStatusLoaded;
      return code;
    }
    result = (code == PMERR_NUMERIC_INSTABILITY || code == PMERR_STEP_TOO_SMALL) ? 0 : code;
  }

  int iusol = 0;
  PMgetModelIntParameter(reduced, PM_IPARAM_SOLVER_IUSOL, &iusol);
  const int p = r->primal_status;
  const bool usable = p == 1 || p == 2 || p == 5 || p == 7 || p == 8 || p == 12 ||
                      ((p == 3 || p == 4 || p == 6 || p == 9) && iusol);
  if (usable) {
    if (r->basis_status == kStatusUnloaded || !stack->dual_ok) {
      if (undo_into(model, *stack, reduced, false)) return PMERR_INTERNAL_ERROR;
      cal_feas(model, 1, r->basis_status != kStatusUnloaded, nullptr, nullptr);
      s->basis_status = kStatusUnloaded;
    } else {
      s->basis_status = p;
      if (undo_into(model, *stack, reduced, true)) return PMERR_INTERNAL_ERROR;
      if (cal_feas_basis_lp(model, s)) s->basis_status = kStatusUnloaded;
    }
    s->pobj = objective_at(model, s->primal);
    s->primal_status = r->primal_status;
    s->dual_status = r->dual_status;
  } else {
    s->primal_status = p;
    if (p != kStatusUnloaded && p != kStatusLoaded) {
      if (undo_into(model, *stack, reduced, false)) return PMERR_INTERNAL_ERROR;
      s->pobj = objective_at(model, s->primal);
      cal_feas(model, 0, 0, nullptr, nullptr);
    }
    s->basis_status = s->dual_status = kStatusUnloaded;
    s->dinfeas = 0.0;
    s->dobj = 0.0;
  }
  return result;
}

}  // namespace pm

// The general presolve on the LP path: decides whether a kept presolve is
// reused, runs gen_pre, solves the reduced copy, postsolves into the
// original model and reoptimizes when the rebuilt solution fails its
// feasibility checks.
#include "presolve/driver/presolve_lp_path.h"

#include <vector>

#include "model/prep/prep_model.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "pemlo.h"
#include "presolve/driver/genpre.h"
#include "presolve/post/genpre_postsolve.h"
#include "presolve/post/genpre_records.h"
#include "solve/optimize.h"

namespace pm {

namespace {

int int_param(ModelRecord* model, int id, int fallback) {
  int v = fallback;
  PMgetModelIntParameter(model, id, &v);
  return v;
}

double dou_param(ModelRecord* model, int id, double fallback) {
  double v = fallback;
  PMgetModelDouParameter(model, id, &v);
  return v;
}

template <typename... Args>
void warn(ModelRecord* model, const char* format, Args... args) {
  if (model->log_relay && int_param(model, PM_IPARAM_LP_PRINTLEVEL, 0) > 0)
    PMlogmod(model, 1, format, args...);
}

// Runs the presolve and keeps its copy and stack on the model. Returns 1
// with *result set when the call is decided here, 0 to go on.
int presolve_now(ModelRecord* model, int level, int method, int* result, bool* direct) {
  post_stack* stack = new_post_stack();
  if (!stack) {
    *result = PMERR_OUT_OF_MEMORY;
    return 1;
  }
  ModelRecord* copy = nullptr;
  int outcome = 0;
  const int iusol = int_param(model, PM_IPARAM_SOLVER_IUSOL, 0);
  const int rc = gen_pre(model, &copy, stack, level,
                         int_param(model, PM_IPARAM_SOLVER_PRE_ELIM_FILL, 0),
                         int_param(model, PM_IPARAM_LP_PRINTLEVEL, 0), &outcome,
                         int_param(model, PM_IPARAM_SOLVER_RESTART, 0) ? 2 : 0,
                         dou_param(model, PM_DPARAM_SOLVER_TIMLMT, -1.0), 1, 1, iusol, 1);
  if (copy) PMsetModelIntParameter(copy, PM_IPARAM_SOLVER_RESTART, 0);
  const bool keep = rc == 0 && (outcome == kPreReduced || outcome == kPreAllFixed);
  if (!keep) {
    if (copy) PMdeleteModel(&copy);
    free_post_stack(&stack);
  }
  if (rc) {
    *result = rc;
    return 1;
  }
  // A presolve that proves infeasibility answers at once; unboundedness
  // rests on a dual argument that infeasible rows would void, so a direct
  // solve settles it.
  if (outcome == kPreInfeasibleOutcome && !iusol) {
    if (!model->sol) {
      if (int code = PMallocateSolution(model)) {
        *result = code;
        return 1;
      }
    }
    model->sol->model_status = model->sol->primal_status = kStatusInfeasible;
    model->sol->basis_status = model->sol->dual_status = kStatusUnloaded;
    model->sol->method = 0;
    *result = 0;
    return 1;
  }
  if (outcome == kPreUnboundedOutcome && !iusol) {
    // A direct solve confirms the verdict; an undecided answer goes to the
    // primal simplex, whose first phase settles infeasible rows.
    *result = ydo_the_lp_opt(model, method);
    if (*result == 0 && model->sol && model->sol->model_status == kStatusInfOrUnb) {
      warn(model, "\nEnforcing reoptimization ...");
      const int method_kept = model->sol->method;
      *result = ydo_the_lp_opt(model, kMethodPrimal);
      if (model->sol) model->sol->method = method_kept;
    }
    return 1;
  }
  if (!keep) {
    *direct = true;
    return 0;
  }
  model->presolved_model = copy;
  model->postsolve_stack = stack;
  return 0;
}

// Solves the reduced copy: the error code of its solve.
int solve_copy(ModelRecord* model, ModelRecord* copy, int method) {
  if (!copy->sol) {
    if (int rc = PMallocateSolution(copy)) return rc;
  }
  if (model->sol) copy->sol->start_time = model->sol->start_time;
  copy->last_optim_error = 0;
  // The model's own work record goes; its presolve state (the copy being
  // solved) stays, so the solver-memory release that drops both is not used.
  if (model->glp) {
    freeglp(model->glp);
    model->glp = nullptr;
  }
  const int rc = ydo_the_lp_opt(copy, method);
  copy->last_optim_error = rc;
  return rc;
}

// The reoptimization that the postsolve check asks for: 0 none, else the
// method.
int reoptimization_method(ModelRecord* model, ModelRecord* copy, int result) {
  const SolutionRecord* s = model->sol;
  const int ps = s->primal_status;
  const double ftol = dou_param(model, PM_DPARAM_SOLVER_FEASTOL, 1e-7);
  const double otol = dou_param(model, PM_DPARAM_SOLVER_OPTTOL, 1e-7);
  int method = 0;
  const bool due = !copy || (copy->sol && copy->sol->basis_status != kStatusUnloaded);
  if ((ps == kStatusOptimal || ps == kStatusBasicOptimal || ps == kStatusFeasible) && due) {
    if (s->pinfeas > ftol) {
      warn(model, "\nWarning: Postsolve leads to primal infeasibility (%.8e)", s->pinfeas);
      if (!pmi_accept_priminf(model)) {
        if (s->dinfeas <= otol) {
          method = kMethodDual;
        } else {
          warn(model, "\nWarning: Postsolve leads to dual infeasibility (%.8e)", s->dinfeas);
          method = pmi_accept_dualinf(model) ? kMethodDual : kMethodPrimal;
        }
      }
    } else if (s->dinfeas > otol) {
      warn(model, "\nWarning: Postsolve leads to dual infeasibility (%.8e)", s->dinfeas);
      if (!pmi_accept_dualinf(model)) method = kMethodPrimal;
    }
  }
  if (method == 0 && result == 0 && int_param(model, PM_IPARAM_SOLVER_IUSOL, 0) != 0)
    method = kMethodPrimal;
  return method;
}

}  // namespace

int map_start_to_presolved(ModelRecord* model, const double* x) {
  ModelRecord* copy = model->presolved_model;
  const post_stack* stack = model->postsolve_stack;
  if (!copy || !stack || stack->omodel != model || stack->ncols != model->n_vars ||
      stack->nrows != model->n_cons || stack->reduced_cols != copy->n_vars)
    return PMERR_INFO_NOT_AVAILABLE;
  const int n = model->n_vars, m = model->n_cons;
  std::vector<double> slacks(static_cast<size_t>(m)), reduced(static_cast<size_t>(copy->n_vars) + 1);
  for (int i = 0; i < m; ++i) slacks[static_cast<size_t>(i)] = model->rhs[i];
  for (int j = 0; j < n; ++j) {
    const int b = model->column_starts[j];
    const int len = model->column_lengths ? model->column_lengths[j] : model->column_starts[j + 1] - b;
    for (int p = b; p < b + len; ++p)
      slacks[static_cast<size_t>(model->row_indices[p])] -= model->values[p] * x[j];
  }
  if (!genpre_use_pre_stack_red_x(stack, reduced.data(), x, slacks.data()))
    return PMERR_INTERNAL_ERROR;
  return PMloadVarStartPoint(copy, reduced.data());
}

int presolved_lp_solve(ModelRecord* model, int method, int* result) {
  *result = 0;
  // The postsolve maps basic solutions only: an interior-point solve (ours or
  // an outside solver's) runs on the model as loaded.
  if (method == kMethodBarrier) return 0;
  const int level = int_param(model, PM_IPARAM_LP_PRELEVEL, 0);
  post_stack* kept = model->postsolve_stack;
  if ((kept || model->presolved_model) &&
      (!kept || kept->level != level || kept->is_nlp_stack))
    PMfreePresolvMemory(model);
  if (!model->postsolve_stack) {
    if (model->presolved_model || level <= 0 || (level & kPreLowMemory)) return 0;
    bool direct = false;
    if (presolve_now(model, level, method, result, &direct)) return 1;
    if (direct) return 0;
  }
  ModelRecord* copy = model->presolved_model;
  post_stack* stack = model->postsolve_stack;
  const int code = copy ? solve_copy(model, copy, method) : 0;
  if (code == PMERR_OUT_OF_MEMORY) {
    *result = code;
    return 1;
  }
  if (!model->sol) {
    if (int rc = PMallocateSolution(model)) {
      *result = rc;
      return 1;
    }
  }
  *result = genpre_postsolv_prob(copy, model, stack, code);
  // An infeasible or unbounded answer is given on the original model, so
  // that its ray and statuses are the original's own.
  const int ms = model->sol ? model->sol->model_status : 0;
  const bool verdict = *result == 0 && copy &&
                       (ms == kStatusInfeasible || ms == kStatusUnbounded || ms == kStatusInfOrUnb);
  const int reopt = verdict ? method : reoptimization_method(model, copy, *result);
  if (verdict || reopt) {
    warn(model, "\nPerforming postsolve reoptimization ...");
    const int method_kept = model->sol->method;
    *result = ydo_the_lp_opt(model, reopt);
    if (model->sol) model->sol->method = method_kept;
  }
  return 1;
}

}  // namespace pm

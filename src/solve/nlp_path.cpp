// The NLP path: quadratic and nonlinear models handed on by PMoptimize and
// the barrier's refinement copies. PMoptimizeNLP solves once more with the
// NLP presolve on when a solve without it ends in a numerical error or local
// infeasibility; PMoptimizeNLPsub wraps one solve in the general presolve
// and postsolve (reusing a presolved copy of the same level); do_the_nlp_opt
// picks the solver by code and content and serves quadratic models to the
// NLP solvers through the quadratic callbacks.
#include <algorithm>
#include <vector>

#include "core/env.h"
#include "global/gop_pam.h"
#include "mip/data/ipdata_count.h"
#include "model/prep/post_stack.h"
#include "model/info/stats.h"
#include "model/prep/prep_model.h"
#include "model/record/copy.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "model/record/xsolver_table.h"
#include "simplex/entry/timelapsed.h"
#include "simplex/record/splex_pam.h"
#include "solve/nlp_path.h"
#include "solve/optimize.h"

namespace pm {
namespace {

int int_param(ModelRecord* model, int id, int fallback) {
  int v = fallback;
  PMgetModelIntParameter(model, id, &v);
  return v;
}

bool bnb_marker(const ModelRecord* m) { return m->splex_pam && m->splex_pam->mipmode; }
int msw_marker(const ModelRecord* m) { return m->splex_pam ? m->splex_pam->relaxmode : 0; }

// The final callback after a solver, with the solution record answering.
int solver_callback(ModelRecord* model, int location, int top) {
  if (!model->cbfunc || !model->sol) return 0;
  model->progress_marks.final_result = 1;
  const int answer = timelapsed(model, model->sol->start_time, location, top, -1.0);
  model->progress_marks.final_result = 0;
  return answer;
}

void set_method(ModelRecord* model, int used_plus_one) {
  if (model->sol) model->sol->method = used_plus_one;
}

// Step 6 of do_the_nlp_opt: the solver by code.
int run_solver(ModelRecord* model, int k) {
  const int maxlocal = int_param(model, PM_IPARAM_NLP_MAXLOCALSEARCH, 1);
  int a = 0, b = 0, c = 0, status = 0;
  if (k == kNlpFree || k == kNlpConopt || (k == kNlpMultistart && maxlocal == 1)) {
    set_method(model, 8);
    if (int_param(model, PM_IPARAM_NLP_CONOPT_VER, 3) <= 2) return PMERR_UNKNOWN_SOLVER_TYPE;
    return nlp_services().conopt(model, 0, nullptr, &a, &b, &c);
  }
  switch (k) {
    case kNlpMultistart:
      if (maxlocal < 1) return PMERR_UNKNOWN_SOLVER_TYPE;
      set_method(model, 10);
      return nlp_services().multistart(model);
    case kNlpIpopt:
      return nlp_services().ipopt(model, &status, nullptr);
    case kNlpNlopt:
      return nlp_services().nlopt(model, &status, nullptr);
    case kNlpSlp:
      set_method(model, 9);
      return nlp_services().slp(model, nullptr);
    case kNlpLeastSquares:
      set_method(model, 6);
      return nlp_services().least_squares(model, nullptr);
    case kNlpQp:
      if (ipdata_count_ints(model) > 0 || model->set_count > 0 || model->semicont_count > 0)
        return PMERR_NOT_SUPPORTED;
      set_method(model, 7);
      return nlp_services().qp(model, nullptr);
    default:
      return PMERR_UNKNOWN_SOLVER_TYPE;
  }
}

// The quadratic callbacks around one solver run.
struct QpCallbacks {
  ModelRecord* model;
  bool installed = false;
  int install() {
    if (model->funcalc == reinterpret_cast<PMfuncalcFunc>(QP_Funcalc)) return 0;
    if (int rc = build_qp_structure(model)) return rc;
    int rc = PMsetFuncalc(model, QP_Funcalc, nullptr);
    if (!rc) rc = PMsetGradcalcFullPartial(model, QP_Gradcalc, nullptr, 0, nullptr);
    installed = true;
    if (rc) remove();
    return rc;
  }
  void remove() {
    if (!installed) return;
    PMsetFuncalc(model, nullptr, nullptr);
    PMsetGradcalcFullPartial(model, nullptr, nullptr, 0, nullptr);
    installed = false;
  }
  ~QpCallbacks() { remove(); }
};

}  // namespace

namespace {

// Steps 4 to 7 of the NLP solve on `model` (the model or its aggregated
// copy); a barrier that finds the model not convex restarts at CONOPT.
int route_and_solve(ModelRecord* model, int k, int P, int aggregation_error);

}  // namespace

int do_the_nlp_opt(ModelRecord* model, int k, int P) {
  if (model->n_sdp_blocks > 0) return PMERR_UNKNOWN_SOLVER_TYPE;
  // Full aggregation (a service of the rewriting subsystem): on success the
  // aggregated copy is solved in place of the model and mapped back; a
  // failure leaves the model to be solved as it is.
  int aggregation_error = 0;
  ModelRecord* aggregated = nullptr;
  if ((int_param(model, PM_IPARAM_SOLVER_MODE, 0) & 256) && is_top_level(model)) {
    int status = -1;
    int level = PMI_max_printlevel(model) > 0 ? 1 : 0;
    int base = 0;
    PMI_get_base_printlevel(model, &base);
    level = std::max(level, base);
    aggregation_error = nlp_services().aggregate(&aggregated, model, &status);
    if (!aggregation_error && status == kStatusLoaded && aggregated) {
      PMlogmod(model, level,
               "\nModel aggregation completed, status=%s(%d) (err:%d), \nset printlevel>3 to "
               "display model stats (current=%d).",
               "loaded", kStatusLoaded, 0, level);
      if (PMcopyParam(model, aggregated, 0) == 0)
        PMlogmod(model, level, "\nCopied original parameters to aggregated model.");
    } else {
      PMlogmod(model, level, "\nWARNING: model aggregation failed, status=%d (err:%d).", status,
               aggregation_error);
      if (aggregated) PMdeleteModel(&aggregated);
    }
  }
  if (!aggregated) return route_and_solve(model, k, P, aggregation_error);
  const int rc = route_and_solve(aggregated, k, P, 0);
  nlp_services().restore(aggregated, model);
  PMdeleteModel(&aggregated);
  return rc;
}

namespace {

int route_and_solve(ModelRecord* model, int k, int P, int aggregation_error) {
  for (;;) {
    const int top = is_top_level(model);
    const bool qc = model->qc_term_count > 0;
    const bool cones = model->cone_member_count > 0;
    int rc = 0;
    QpCallbacks callbacks{model};
    bool used_barrier_or_callbacks = false;
    if (qc || cones) {
      if (model->qc_compact_flag) compressQC(model);
      if (k == 0 || k == kNlpBarrier) {
        set_method(model, 4);
        rc = BarrierOptimizer(model, int_param(model, PM_IPARAM_LP_PRINTLEVEL, 0), P);
        if (rc == PMERR_NOT_CONVEX) {
          PMsetModelIntParameter(model, PM_IPARAM_NLP_CONVEX, 0);
          if (k == 0 && !bnb_marker(model)) {
            model->last_optim_error = 0;
            k = kNlpFree;
            continue;
          }
          if (model->sol) model->sol->model_status = kStatusNumericalError;
          return PMERR_NOT_CONVEX;
        }
        if (rc == 0 && model->cbfunc && solver_callback(model, 2, top) < 0)
          rc = PMERR_USER_INTERRUPT;
        return rc;
      }
      if (k == kNlpFree || k == kNlpConopt) {
        k = kNlpConopt;
        if (cones) return PMERR_UNKNOWN_SOLVER_TYPE;
        if ((rc = callbacks.install())) return rc;
        used_barrier_or_callbacks = true;
      } else if (k == kNlpIpopt || k == kNlpNlopt) {
        if (qc) {
          if ((rc = callbacks.install())) return rc;
          used_barrier_or_callbacks = true;
        }
      } else if (k == kNlpMultistart) {
        if (cones) return PMERR_UNKNOWN_SOLVER_TYPE;
        if ((rc = callbacks.install())) return rc;
        used_barrier_or_callbacks = true;
      } else {
        return PMERR_UNKNOWN_SOLVER_TYPE;
      }
    }
    if (aggregation_error && !used_barrier_or_callbacks) return aggregation_error;
    rc = run_solver(model, k);
    callbacks.remove();
    if (rc == 0 && model->sol) {
      const int ps = model->sol->primal_status;
      if ((ps == 3 || ps == 4 || ps == 5 || ps == 6 || ps == 9) &&
          int_param(model, PM_IPARAM_SOLVER_IUSOL, 0) && k != kNlpLeastSquares && k != kNlpQp &&
          k != kNlpSlp) {
        if (model->cbfunc && solver_callback(model, k == kNlpMultistart ? 13 : 4, top) != 0)
          rc = PMERR_USER_INTERRUPT;
      }
    }
    return rc;
  }
}

}  // namespace

int PMoptimizeNLPsub(ModelRecord* model, int k) {
  if (k == 0 || k == kNlpFree) k = int_param(model, PM_IPARAM_NLP_SOLVER, kNlpConopt);
  int P = k == kNlpSlp ? 0 : int_param(model, PM_IPARAM_NLP_PRELEVEL, 0);
  if (model->cone_member_count > 0 || model->qc_term_count > 0)
    P = int_param(model, PM_IPARAM_LP_PRELEVEL, 0);
  if (msw_marker(model) == 0 && model->master_model) P = 0;
  post_stack* stack = model->postsolve_stack;
  if (stack && (stack->level != P || !stack->is_nlp_stack)) {
    PMfreePresolvMemory(model);
    stack = nullptr;
  }
  int outcome = 0;
  if (!stack) {
    if (P <= 0 || bnb_marker(model)) return do_the_nlp_opt(model, k, P);
    post_stack* fresh = new_post_stack();
    if (!fresh) return PMERR_OUT_OF_MEMORY;
    fresh->is_nlp_stack = 1;
    fresh->level = P;
    ModelRecord* reduced = nullptr;
    double time_limit = -1.0;
    PMgetModelDouParameter(model, PM_DPARAM_SOLVER_TIMLMT, &time_limit);
    int rc = nlp_services().presolve(model, &reduced, fresh, P, int_param(model, PM_IPARAM_SOLVER_PRE_ELIM_FILL, 0),
                     int_param(model, PM_IPARAM_NLP_PRINTLEVEL, 0), &outcome, 1, time_limit, 1, 1,
                     0, 0);
    if (rc) {
      if (reduced) PMdeleteModel(&reduced);
      free_post_stack(&fresh);
      return rc;
    }
    if (outcome < 0) {
      free_post_stack(&fresh);
      if (reduced) PMdeleteModel(&reduced);
      if (int_param(model, PM_IPARAM_SOLVER_IUSOL, 0) == 0) {
        if (model->sol) {
          model->sol->model_status = outcome == -1 ? kStatusInfeasible : kStatusUnbounded;
          model->sol->method = -1;
        }
        return 0;
      }
      return do_the_nlp_opt(model, k, P);
    }
    if (outcome == 0 || !reduced) {
      free_post_stack(&fresh);
      return do_the_nlp_opt(model, k, P);
    }
    model->presolved_model = reduced;
    model->postsolve_stack = fresh;
    stack = fresh;
  }
  ModelRecord* copy = model->presolved_model;
  // Solver work records of the model itself are stale once a copy is solved.
  if (model->glp) {
    freeglp(model->glp);
    model->glp = nullptr;
  }
  if (ExternalSolverRecord* xs = env_external_solver(model->env);
      xs && model->xsolver_task) {
    xs->deleteModel(&model->xsolver_task);
    model->xsolver_task = nullptr;
  }
  if (copy) {
    if (!copy->sol) {
      if (int rc = PMallocateSolution(copy)) return rc;
    }
    if (model->sol) {
      copy->sol->model_status = model->sol->model_status;
      copy->sol->primal_status = model->sol->primal_status;
      copy->sol->start_time = model->sol->start_time;
    }
    copy->last_optim_error = 0;
    GOPSolutionRecord* gop_kept = copy->gopsol;
    copy->gopsol = model->gopsol;
    const bool lp = (k == 0 || k == kNlpBarrier) && copy->qc_term_count == 0 &&
                    model->cone_member_count == 0 && model->nlp_nonzeros == 0;
    const int rc = lp ? ydo_the_lp_opt(copy, kMethodBarrier) : do_the_nlp_opt(copy, k, P);
    copy->gopsol = gop_kept;
    if (rc) return rc;
  }
  if (int rc = nlp_services().postsolve(copy, model, stack, 0)) return rc;
  if (outcome == 2 && model->sol &&
      (model->sol->model_status == kStatusOptimal ||
       model->sol->model_status == kStatusBasicOptimal)) {
    double tol = 1e-7;
    PMgetModelDouParameter(model, PM_DPARAM_SOLVER_FEASTOL, &tol);
    if (model->sol->pinfeas > 100.0 * tol) model->sol->model_status = kStatusInfeasible;
  }
  return 0;
}

int PMoptimizeNLP(ModelRecord* model, int code) {
  int entry = 0;
  const int read = PMgetModelIntParameter(model, PM_IPARAM_NLP_PRELEVEL, &entry);
  int rc = PMoptimizeNLPsub(model, code);
  if (rc == 0) {
    int ps = 0;
    const int info = PMgetInfo(model, PM_IINFO_PRIMAL_STATUS, &ps);
    if (info) {
      rc = info;
    } else if (msw_marker(model) == 0 && read == 0 && entry == 0 && (ps == 9 || ps == 11)) {
      int print = int_param(model, PM_IPARAM_NLP_PRINTLEVEL, 0);
      if (print > 4) {
        PMlogmod(model, 1, "\nWARNING: Model status is PM_STATUS_NUMERICAL_ERROR.");
        PMlogmod(model, 1, "\nWARNING: Resolving with NLP presolver turned on");
      }
      PMsetModelIntParameter(model, PM_IPARAM_NLP_PRELEVEL, 126);
      rc = PMoptimizeNLPsub(model, code);
    }
  }
  if (read == 0) PMsetModelIntParameter(model, PM_IPARAM_NLP_PRELEVEL, entry);
  return rc;
}

}  // namespace pm

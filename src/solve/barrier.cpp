// The barrier entry of every interior-point solve (through an installed
// outside solver that brings its own barrier, else the MOSEK driver), the
// NLP refinement of convex cone models from the barrier's point, the
// exported pure conic solve and the convexity check.
#include <vector>

#include "core/api_guard.h"
#include "core/env.h"
#include "mip/data/ipdata_count.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "model/record/xsolver_table.h"
#include "simplex/record/splex_pam.h"
#include "solve/external.h"
#include "solve/nlp_path.h"
#include "solve/optimize.h"

namespace pm {
namespace {

int int_param(ModelRecord* model, int id, int fallback) {
  int v = fallback;
  PMgetModelIntParameter(model, id, &v);
  return v;
}

bool brings_own_barrier(int kind) {
  return kind == kXsolverGurobi || kind == kXsolverClp || kind == kXsolverMosekAlt ||
         kind == kXsolverHighsAlt;
}

}  // namespace

int is_convex_cone_model(const ModelRecord* m) {
  if (m->cone_member_count <= 0 || m->n_sdp_blocks > 0 || m->qc_term_count > 0) return 0;
  for (int k = 0; k < m->n_cones; ++k)
    if (m->cone_types[k] != 'P' && m->cone_types[k] != 'E') return 0;
  return 1;
}

int BarrierOptimizer(ModelRecord* model, int print_level, int presolve_level) {
  const int kind = int_param(model, PM_IPARAM_SPLEX_USE_EXTERNAL, 0);
  if (brings_own_barrier(kind)) {
    const int kept = int_param(model, PM_IPARAM_LP_PRINTLEVEL, 0);
    ExternalSolverRecord* xs = env_external_solver(model->env);
    PMsetModelIntParameter(model, PM_IPARAM_LP_PRINTLEVEL, print_level);
    if (xs && model->xsolver_task)
      xs->setModelIntParameter(model, model->xsolver_task, PM_IPARAM_LP_PRINTLEVEL, print_level);
    const int rc = optimizeExternalTask(model, kMethodBarrier, presolve_level);
    PMsetModelIntParameter(model, PM_IPARAM_LP_PRINTLEVEL, kept);
    xs = env_external_solver(model->env);
    if (xs && model->xsolver_task)
      xs->setModelIntParameter(model, model->xsolver_task, PM_IPARAM_LP_PRINTLEVEL, kept);
    return rc;
  }
  int rc = nlp_services().mosek(model, print_level, presolve_level);
  if ((rc == PMERR_INTERNAL_ERROR || rc == PMERR_NUMERIC_INSTABILITY) && (presolve_level & 128) &&
      model->n_cones > 0) {
    const int again = nlp_services().mosek_pre(model, print_level, presolve_level);
    if (again >= 0) rc = again;
  }
  if (is_convex_cone_model(model)) rc = BarrierOptimizer_NLP_refine(model, print_level);
  return rc;
}

int BarrierOptimizer_NLP_refine(ModelRecord* model, int print_level) {
  int rc = 0;
  ModelRecord* copy = PMcopyModel(model, &rc);
  if (!copy) return rc ? rc : PMERR_OUT_OF_MEMORY;
  struct Owner {
    ModelRecord* m;
    ~Owner() { PMdeleteModel(&m); }
  } owner{copy};
  if (!copy->instruct_loaded) {
    PMsetModelIntParameter(copy, PM_IPARAM_NLP_PRINTLEVEL, print_level);
    if ((rc = nlp_services().to_instructions(copy))) return rc;
    if (!copy->instruct_loaded) return PMERR_INSTRUCT_NOT_LOADED;
  }
  if (model->sol && model->sol->primal) {
    if (!copy->sol && (rc = PMallocateSolution(copy))) return rc;
    copy->sol->start_time = lt_get_cputime();
    if (copy->splex_pam) copy->splex_pam->mipmode = 0;
    PMloadVarStartPoint(copy, model->sol->primal);
  }
  rc = PMoptimizeNLP(copy, kNlpFree);
  if (copy->sol) {
    if (!model->sol) {
      if (int e = PMallocateSolution(model)) return e;
    }
    SolutionRecord* from = copy->sol;
    SolutionRecord* to = model->sol;
    for (int* s : {&from->model_status, &from->primal_status})
      if (*s == 8) *s = kStatusOptimal;
    to->bar_iter += from->bar_iter;
    to->sim_iter += from->sim_iter;
    to->nlp_iter += from->nlp_iter;
    to->model_status = from->model_status;
    to->primal_status = from->primal_status;
    to->dual_status = from->dual_status;
    to->pobj = from->pobj;
    to->dobj = from->dobj;
    to->pinfeas = from->pinfeas;
    to->dinfeas = from->dinfeas;
    const int n = std::min(model->n_vars, copy->n_vars), m = std::min(model->n_cons, copy->n_cons);
    for (int j = 0; j < n; ++j) {
      to->primal[j] = from->primal[j];
      to->reduced_costs[j] = from->reduced_costs[j];
    }
    for (int i = 0; i < m; ++i) {
      to->slacks[i] = from->slacks[i];
      to->dual[i] = from->dual[i];
    }
  }
  return rc;
}

int optimize_conic(ModelRecord* model, int* status) {
  const lt_time start = lt_get_cputime();
  if (model->status == kStatusUnloaded) return PMERR_NOT_LOADED;
  if (model->cone_member_count <= 0 || model->n_sdp_blocks > 0 || model->set_count > 0 ||
      model->semicont_count > 0 || ipdata_count_ints(model) > 0)
    return PMERR_UNKNOWN_SOLVER_TYPE;
  if (status) *status = kStatusUnknown;
  model->last_optim_error = 0;
  if (!model->sol) {
    if (int rc = PMallocateSolution(model)) return rc;
  }
  model->sol->model_status = kStatusUnknown;
  model->sol->start_time = start;
  model->sol->method = kMethodBarrier + 1;
  const int print = int_param(model, PM_IPARAM_LP_PRINTLEVEL, 0);
  int rc = BarrierOptimizer(model, print, int_param(model, PM_IPARAM_LP_PRELEVEL, 0));
  if (is_convex_cone_model(model)) rc = BarrierOptimizer_NLP_refine(model, print);
  if (model->sol) {
    const lt_time now = lt_get_cputime();
    model->sol->elapsed_time = lt_diff_time(&now, &start);
    if (status) *status = model->sol->model_status;
  }
  return rc;
}

int check_convexity(ModelRecord* model) {
  model->last_optim_error = 0;
  if (model->status == kStatusUnloaded) {
    model->last_optim_error = PMERR_NOT_LOADED;
    return PMERR_NOT_LOADED;
  }
  const bool nl = model->nlp_nonzeros + model->nlp_obj_count > 0;
  const bool as_lp = int_param(model, PM_IPARAM_NLP_SOLVE_AS_LP, 0) != 0;
  bool test = false;
  int rc = 0;
  if (model->n_vars == 0 || as_lp) {
    test = false;
  } else if (model->qc_term_count > 0) {
    if (nl) rc = PMERR_NOT_SUPPORTED;
    else test = model->cone_member_count == 0;
  } else if (model->cone_member_count > 0) {
    if (nl) rc = PMERR_NOT_SUPPORTED;
  } else if (model->n_sdp_blocks > 0) {
    if (nl) rc = PMERR_NOT_SUPPORTED;
    else test = true;
  } else if (nl) {
    rc = PMERR_NOT_SUPPORTED;
  }
  if (test) {
    if (model->qc_compact_flag) compressQC(model);
    if (!model->sol && (rc = PMallocateSolution(model))) {
      test = false;
    } else {
      model->sol->start_time = lt_get_cputime();
      const int kept = int_param(model, PM_IPARAM_IPM_CHECK_CONVEXITY, 1);
      PMsetModelIntParameter(model, PM_IPARAM_IPM_CHECK_CONVEXITY, -1);
      rc = BarrierOptimizer(model, int_param(model, PM_IPARAM_LP_PRINTLEVEL, 0),
                            int_param(model, PM_IPARAM_LP_PRELEVEL, 0));
      PMsetModelIntParameter(model, PM_IPARAM_IPM_CHECK_CONVEXITY, kept);
      if (rc) model->last_optim_error = rc;
    }
  }
  if (model->last_optim_error == PMERR_USER_INTERRUPT) return PMERR_USER_INTERRUPT;
  return rc;
}

}  // namespace pm

extern "C" PM_API int PMoptimizeConic(pPMmodel pModel, int* pnStatus) {
  if (!pModel) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::optimize_conic(pModel, pnStatus); });
}

extern "C" PM_API int PMcheckConvexity(pPMmodel pModel) {
  if (!pModel) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::check_convexity(pModel); });
}

// The task route to an outside solver: the model's counterpart is built
// once inside the installed outside solver (its table of relay functions
// lives in the environment), re-run on every solve with the library's
// parameters, and its status, solution, basis and iteration counts are
// copied back into the model's solution record. Two relays let the outside
// solver log through the model and ask the library's time and callback
// check during its run.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/env.h"
#include "core/param/param_blocks.h"
#include "core/xlib.h"
#include "mip/data/ipdata_count.h"
#include "model/info/stats.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "model/record/xsolver_table.h"
#include "simplex/entry/timelapsed.h"
#include "simplex/record/splex_pam.h"
#include "solve/external.h"
#include "solve/optimize.h"

namespace pm {
namespace {

// Optional slots whose argument list the operation fixes.
using SetCallbackSlot = int (*)(pPMmodel, void*, PMcallbackFunc, void*);
using SetMipCallbackSlot = int (*)(pPMmodel, void*, PMmipCallbackFunc, void*);
using SetLogSlot = int (*)(pPMmodel, void*, PMmodelLogFunc, void*);
using LoadVarTypeSlot = int (*)(pPMmodel, void*, char*);
using GetSolutionSlot = int (*)(pPMmodel, void*, int, int*, int*, int*, int*, int*, int*,
                                double*, double*, double*, double*, double*, double*, double*,
                                double*);

template <typename Shape>
Shape slot_as(PMxsGeneric slot) {
  return reinterpret_cast<Shape>(slot);
}

int int_param(ModelRecord* model, int id, int fallback) {
  int value = fallback;
  PMgetModelIntParameter(model, id, &value);
  return value;
}

double dou_param(ModelRecord* model, int id, double fallback) {
  double value = fallback;
  PMgetModelDouParameter(model, id, &value);
  return value;
}

// C-shaped relays handed to the outside solver.
int callback_relay(pPMmodel model, int location, void* run) {
  return MSK_ExternalSolvercbfunc(model, location, static_cast<ExternalRunRecord*>(run));
}
void log_relay(pPMmodel model, const char* text, void* data) {
  MSK_ExternalSolver_log(static_cast<ModelRecord*>(data) ? static_cast<ModelRecord*>(data) : model,
                         text);
}

// Members of special ordered and cardinality sets plus semicontinuous
// columns plus integer columns.
int discrete_elements(ModelRecord* model) {
  return ipdata_count_ints(model) + std::max(model->set_member_count, 0) +
         std::max(model->semicont_count, 0);
}

// The parameters passed to an outside task, in the order it receives them.
struct PassedParam {
  int id;
  bool is_int;
};
constexpr PassedParam kLeadParams[] = {
    {PM_IPARAM_SOLVER_CONCURRENT_OPTMODE, true}, {PM_IPARAM_LP_PRINTLEVEL, true},
    {PM_IPARAM_SPLEX_DPRICING, true},            {PM_IPARAM_SPLEX_PPRICING, true},
    {PM_IPARAM_SPLEX_REFACFRQ, true},            {PM_IPARAM_LP_SCALE, true},
    {PM_IPARAM_LP_ITRLMT, true},                 {PM_IPARAM_PROB_TO_SOLVE, true},
    {PM_IPARAM_LP_PRELEVEL, true},               {PM_IPARAM_SPLEX_DUAL_PHASE, true},
    {PM_IPARAM_SOLVER_PRE_ELIM_FILL, true},      {PM_IPARAM_SOLVER_IUSOL, true},
    {PM_DPARAM_SOLVER_FEASTOL, false},           {PM_DPARAM_SOLVER_OPTTOL, false},
    {PM_DPARAM_SOLVER_TIMLMT, false},            {PM_IPARAM_NUM_THREADS, true},
    {PM_DPARAM_CALLBACKFREQ, false},             {PM_DPARAM_MIP_TIMLIM, false},
};
constexpr PassedParam kTailParams[] = {
    {PM_IPARAM_MIP_PRINTLEVEL, true},     {PM_DPARAM_MIP_RELOPTTOL, false},
    {PM_DPARAM_MIP_ABSOPTTOL, false},     {PM_DPARAM_MIP_INTTOL, false},
    {PM_DPARAM_MIP_RELINTTOL, false},     {PM_DPARAM_MIP_TIMLIM, false},
    {PM_IPARAM_MIP_TIMLIM, true},         {PM_DPARAM_MIP_OBJ_THRESHOLD, false},
};

bool in_status_range(int s) { return s >= 1 && s <= 14; }

// Column and row statuses of an outside basis in the library's codes;
// returns false when the basis is not usable.
bool check_basis(ModelRecord* model, SolutionRecord* s) {
  const double eps = 10.0 * dou_param(model, PM_DPARAM_SOLVER_FEASTOL, 1e-7);
  const bool have_point = s->primal_status != kStatusUnknown && s->primal_status != kStatusUnloaded;
  bool valid = true;
  int basic = 0;
  for (int j = 0; j < model->n_vars; ++j) {
    int& st = s->col_basis_status[j];
    if (st >= 0) {
      ++basic;
    } else if (st == kBasisFreeAtZero || st == kBasisSuperbasic) {
      const bool free = model->lower_bounds[j] <= -1e30 && model->upper_bounds[j] >= 1e30;
      st = have_point && std::fabs(s->primal[j]) < eps && free ? kBasisFreeAtZero
                                                                : kBasisSuperbasic;
    } else if (st != kBasisAtLower && st != kBasisAtUpper) {
      valid = false;
    }
  }
  for (int i = 0; i < model->n_cons; ++i) {
    int& st = s->row_basis_status[i];
    if (st >= 0) {
      ++basic;
    } else if (st == kBasisFreeAtZero || st == kBasisSuperbasic) {
      st = std::fabs(s->slacks[i]) < eps ? kBasisFreeAtZero : kBasisSuperbasic;
    } else if (st != kBasisAtLower && st != kBasisAtUpper) {
      st = kBasisAtLower;
    }
  }
  return valid && basic == model->n_cons;
}

// The outside library of kind k, loaded under its default name when the
// environment has none and the kind is one that brings a default.
int bind_library(EnvRecord* env, int k) {
  if (env_external_solver(env)) return 0;
  int field = -1;
  if (k == kXsolverGurobi || k == kXsolverGurobiAlt) field = XLIB_GUROBI;
  else if (k == kXsolverHighs || k == kXsolverHighsAlt) field = XLIB_HIGHS;
  else if (k == kXsolverOsi || k == kXsolverClp || k == kXsolverOsiAlt) field = XLIB_OSI;
  if (field >= 0 && env->common_pam && std::strlen(env->common_pam->xlib[field]) < 2) {
    if (int rc = PMsetXSolverLibrary(env, k, nullptr)) return rc;
  }
  return 0;
}

// Seconds between the outside solver's progress calls, from the time limit.
double callback_frequency(ModelRecord* model) {
  const double limit = dou_param(model, PM_DPARAM_SOLVER_TIMLMT, -1.0);
  double freq = limit > 3000 ? 60.0 : limit > 100 ? 10.0 : limit > 10 ? 3.0 : 1.0;
  if (model->cbfunc)
    freq = std::min(freq, std::max(dou_param(model, PM_DPARAM_CALLBACKFREQ, 1.0), 1.0));
  return freq;
}

int run_task(ModelRecord* model, int method, int presolve_level) {
  const int k = int_param(model, PM_IPARAM_SPLEX_USE_EXTERNAL, 0);
  EnvRecord* env = model->env;
  if (int rc = bind_library(env, k)) return rc;
  ExternalSolverRecord* xs = env_external_solver(env);
  if (!xs) return PMERR_XSOLVER_NOT_INSTALLED;
  if (xs->type != k) {
    PMlogmod(model, 1,
             "\nWarning: installed library's vendor_id (%d) does not match associated "
             "parameter (%d)",
             xs->type, k);
    return PMERR_XSOLVER_NOT_INSTALLED;
  }

  // A fresh run record for every run. The outside solver holds on to the
  // relay's record between runs, so a kept task gets this run's record
  // before it runs (the earlier one no longer exists).
  ExternalRunRecord run{0, 0};
  if (!model->xsolver_task) {
    if (int rc = setup_external_task(model, &run)) return rc;
  } else if (k == kXsolverMosek && xs->setCallback) {
    slot_as<SetCallbackSlot>(xs->setCallback)(model, model->xsolver_task, callback_relay, &run);
  }
  void* task = model->xsolver_task;

  xs->setModelDouParameter(model, task, PM_DPARAM_CALLBACKFREQ, callback_frequency(model));
  int level = 0;
  if (model->splex_pam && model->splex_pam->prepmode) {
    PMgetEnvIntParameter(env, PM_IPARAM_LP_PRELEVEL, &level);
  } else {
    level = presolve_level;
  }
  xs->setModelIntParameter(model, task, PM_IPARAM_LP_PRELEVEL, level);
  PMI_LoadIntStats(model);

  if (!model->sol) {
    if (int rc = PMallocateSolution(model)) return rc;
  }
  SolutionRecord* s = model->sol;
  int status = kStatusUnknown;
  int rc = xs->optimize(model, task, method, &status);
  if (rc == 0) {
    int basis = 0;
    const int got = slot_as<GetSolutionSlot>(xs->getSolution2)(
        model, task, 0, &s->model_status, &s->primal_status, &s->dual_status, &basis,
        s->col_basis_status, s->row_basis_status, s->primal, s->slacks, s->dual,
        s->reduced_costs, &s->pobj, &s->dobj, &s->pinfeas, &s->dinfeas);
    if (!in_status_range(s->dual_status)) s->dual_status = kStatusUnloaded;
    const bool basis_given = in_status_range(basis) && basis != kStatusUnloaded;
    s->basis_status = in_status_range(basis) ? basis : kStatusUnloaded;
    if (got) {
      s->model_status = kStatusUnknown;
      s->primal_status = kStatusUnloaded;
      rc = got;
    } else if (!in_status_range(s->primal_status) || !in_status_range(s->model_status)) {
      s->model_status = kStatusUnknown;
      s->primal_status = kStatusUnloaded;
      rc = PMERR_INTERNAL_ERROR;
    } else {
      const bool forced = s->primal_status == kStatusBasicOptimal;
      if (forced) s->basis_status = kStatusBasicOptimal;
      if ((basis_given || forced) && !check_basis(model, s)) s->basis_status = kStatusUnloaded;
    }
  }
  if (run.stop != 0) {
    rc = run.stop > 0 ? PMERR_TIME_LIMIT : PMERR_USER_INTERRUPT;
    if (s->primal_status != kStatusUnloaded) s->primal_status = kStatusLoaded;
  }
  if (s->sim_iter == 0.0) {
    double value = 0.0;
    if (xs->getInfo(model, task, 11227, &value) == 0) s->sim_iter += value;
    value = 0.0;
    if (xs->getInfo(model, task, 11226, &value) == 0) s->bar_iter += value;
  }
  return rc;
}

}  // namespace

int setup_external_params(ModelRecord* model, int discrete, int* reads, int* read_ok,
                          int* passed, int* accepted) {
  ExternalSolverRecord* xs = env_external_solver(model->env);
  void* task = model->xsolver_task;
  int last = 0, n_read = 0, n_ok = 0, n_passed = 0, n_accepted = 0;
  auto pass = [&](const PassedParam& p) {
    ++n_read;
    int rc = 0, accepted_here = 0;
    if (p.is_int) {
      int value = 0;
      rc = PMgetModelIntParameter(model, p.id, &value);
      accepted_here = xs->setModelIntParameter(model, task, p.id, value) == 0;
    } else {
      double value = 0.0;
      rc = PMgetModelDouParameter(model, p.id, &value);
      accepted_here = xs->setModelDouParameter(model, task, p.id, value) == 0;
    }
    last = rc;
    n_ok += rc == 0;
    ++n_passed;
    n_accepted += accepted_here;
  };
  for (const PassedParam& p : kLeadParams) pass(p);
  // The cutoff: the LP's or the MIP's, passed as its value when in use.
  const int use_id = discrete ? PM_IPARAM_MIP_USECUTOFFOBJ : PM_IPARAM_SOLVER_USECUTOFFVAL;
  const int value_id = discrete ? PM_DPARAM_MIP_CUTOFFOBJ : PM_DPARAM_SOLVER_CUTOFFVAL;
  int use = 0;
  ++n_read;
  last = PMgetModelIntParameter(model, use_id, &use);
  n_ok += last == 0;
  if (use) {
    pass({value_id, false});
    --n_passed;  // the cutoff counts once among the passed ones
  } else {
    ++n_passed;
    n_accepted += xs->setModelIntParameter(model, task, use_id, 0) == 0;
  }
  for (const PassedParam& p : kTailParams) pass(p);
  if (reads) *reads = n_read;
  if (read_ok) *read_ok = n_ok;
  if (passed) *passed = n_passed;
  if (accepted) *accepted = n_accepted;
  return last;
}

int setup_external_task(ModelRecord* model, ExternalRunRecord* run) {
  ExternalSolverRecord* xs = env_external_solver(model->env);
  if (!xs) return PMERR_XSOLVER_NOT_INSTALLED;
  const int discrete = discrete_elements(model);
  if (run) run->stop = 0;
  if (model->xsolver_task) return 0;
  const int lp_print = int_param(model, PM_IPARAM_LP_PRINTLEVEL, 0);
  const int mip_print = int_param(model, PM_IPARAM_MIP_PRINTLEVEL, 0);
  if (run && std::max(lp_print, mip_print) > 2)
    PMlogmod(model, 1, "\nSetting up external model, caller:%d", run->caller);

  int error = 0;
  model->xsolver_task = xs->createModel(model, xs->handle, &error);
  if (error) return error;
  void* task = model->xsolver_task;
  setup_external_params(model, discrete, nullptr, nullptr, nullptr, nullptr);

  const int m = model->n_cons, n = model->n_vars;
  std::vector<int> lengths(static_cast<size_t>(n) + 1, 0);
  for (int j = 0; j < n; ++j)
    lengths[j] = model->column_lengths ? model->column_lengths[j]
                                       : model->column_starts[j + 1] - model->column_starts[j];
  int pending = xs->loadLPData(model, task, m, n, model->pars.objsense, model->objective_constant,
                               model->objective, model->rhs, model->row_senses,
                               model->nonzero_count, model->column_starts, lengths.data(),
                               model->values, model->row_indices, model->lower_bounds,
                               model->upper_bounds);
  if (pending) return pending;
  const int k = int_param(model, PM_IPARAM_SPLEX_USE_EXTERNAL, 0);
  if (k == kXsolverGurobi || k == kXsolverGurobiAlt)
    pending = setup_external_params(model, discrete, nullptr, nullptr, nullptr, nullptr);
  if (xs->loadVarType) {
    std::vector<char> types(static_cast<size_t>(n) + 1, 'C');
    if (model->column_types) std::memcpy(types.data(), model->column_types, static_cast<size_t>(n));
    types[n] = '\0';
    if (int rc = slot_as<LoadVarTypeSlot>(xs->loadVarType)(model, task, types.data())) return rc;
    pending = 0;
  }
  if (k == kXsolverMosek && xs->setCallback) {
    slot_as<SetCallbackSlot>(xs->setCallback)(model, task, callback_relay, run);
    pending = 0;
  } else {
    if (xs->setCallback)
      slot_as<SetCallbackSlot>(xs->setCallback)(model, task, model->cbfunc, model->cbdata);
    if (xs->setMIPCallback)
      slot_as<SetMipCallbackSlot>(xs->setMIPCallback)(model, task, model->mip_callback,
                                                      model->mip_callback_data);
  }
  int continuous = n;
  PMgetInfo(model, PM_IINFO_NUM_CONT, &continuous);
  if (xs->setLOGfunc) {
    auto set_log = slot_as<SetLogSlot>(xs->setLOGfunc);
    if (xs->type == kXsolverMosek) {
      const bool integers = continuous < n;
      const int level = integers ? mip_print : lp_print;
      const int caller = run ? run->caller : 0;
      const bool on = caller == 0 && integers ? mip_print > 4 : level > 0;
      if (on) set_log(model, task, log_relay, model);
      else set_log(model, task, nullptr, nullptr);
    } else if (xs->type != kXsolverOsi) {
      set_log(model, task, model->host_log_function, model->log_user_data);
    }
  }
  return pending;
}

int optimizeExternalTask(ModelRecord* model, int method, int presolve_level) {
  if (!model) return PMERR_NULL_POINTER;
  const int rc = run_task(model, method, presolve_level);
  model->last_optim_error = rc;
  return rc;
}

int MSK_ExternalSolvercbfunc(ModelRecord* model, int location, ExternalRunRecord* run) {
  if (!model) return 0;
  int answer = 0;
  if (model->sol) {
    answer = timelapsed(model, model->sol->start_time, location, 0,
                        dou_param(model, PM_DPARAM_SOLVER_TIMLMT, -1.0));
  } else if (model->mipsol) {
    answer = timelapsed(model, model->mipsol->start_time, location, 0,
                        dou_param(model, PM_DPARAM_MIP_TIMLIM, -1.0));
  } else {
    return 0;
  }
  if (run && answer > 0) run->stop = 1;
  if (run && answer < 0) run->stop = -1;
  return answer;
}

void MSK_ExternalSolver_log(ModelRecord* model, const char* text) {
  if (!model || !model->host_log_function || !text) return;
  model->host_log_function(model, text, model->log_user_data);
}

}  // namespace pm

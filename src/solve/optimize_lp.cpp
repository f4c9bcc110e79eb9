// The LP path: one LP solve by a method, with a bounded series of retries
// that switch scaling and warm start according to what went wrong.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/env.h"
#include "iis/iis_pam.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "presolve/driver/presolve_lp_path.h"
#include "simplex/record/glp.h"
#include "simplex/record/splex_pam.h"
#include "simplex/entry/timelapsed.h"
#include "solve/optimize.h"

namespace pm {

namespace {

constexpr double kEps52 = 2.220446049250313e-16;  // 2^-52

int lp_print_level(ModelRecord* model) {
  int level = 0;
  PMgetModelIntParameter(model, PM_IPARAM_LP_PRINTLEVEL, &level);
  return level;
}

double dou_param(ModelRecord* model, int id, double fallback) {
  double v = fallback;
  PMgetModelDouParameter(model, id, &v);
  return v;
}

int int_param(ModelRecord* model, int id, int fallback) {
  int v = fallback;
  PMgetModelIntParameter(model, id, &v);
  return v;
}

// Warning lines of the LP path go out when the LP print level is positive.
template <typename... Args>
void warn(ModelRecord* model, const char* format, Args... args) {
  if (lp_print_level(model) > 0) PMlogmod(model, 1, format, args...);
}

// Checks the work record's basis against the basis stored in the solution
// record after a failed retry: false when they do not match.
bool basis_matches(ModelRecord* model) {
  const GLP* g = model->glp;
  const SolutionRecord* s = model->sol;
  if (!g || !s || !s->col_basis_status || !s->row_basis_status || !g->cbas) return false;
  const int n = model->n_vars, m = model->n_cons;
  if (g->n != n || g->m != m) return false;
  int basics = 0, mismatches = 0;
  bool walked_rows = true;
  for (int j = 0; j < n; ++j) {
    const int st = s->col_basis_status[j];
    const int gs = g->cbas[j];
    const bool reflected = g->flipped && g->flipped[j];
    if (st == -1) {
      if (gs != (reflected ? -2 : -1)) return false;
    } else if (st == -2) {
      if (gs != (reflected ? -1 : -2)) return false;
    } else if (st == -3) {
      if (gs != -3) return false;
    } else if (st == -4) {
      const double v = g->x ? g->x[j] : 0.0;
      const double l = g->lb[j], u = g->ub[j];
      int want = -1;
      if (v >= l && v <= u) want = -3;
      else if (v > u && std::fabs(u) < std::fabs(l)) want = -2;
      if (gs != want) {
        if (want != -1) return false;
        ++mismatches;
      }
    } else if (st >= 0) {
      if (basics < m && gs < 0) return false;
      ++basics;
    } else {
      walked_rows = false;
      break;
    }
  }
  if (walked_rows) {
    for (int i = 0; i < m; ++i) {
      const int r = s->row_basis_status[i];
      const int gs = g->cbas[n + i];
      if (r == -1) {
        const bool ok = gs == -1 || gs == -4 || (gs == -2 && model->row_senses[i] == 'E');
        if (!ok) return false;
      } else if (r >= 0) {
        if (basics < m && gs < 0) return false;
        ++basics;
      } else {
        walked_rows = false;
        break;
      }
    }
  }
  if (mismatches > 0) return false;
  if (walked_rows && basics != m) return false;
  return true;
}

// Builds a work record from the model's stored basis (warm start after the
// work record was released). A record that cannot be built leaves a cold
// start.
int load_stored_basis(ModelRecord* model) {
  const SolutionRecord* s = model->sol;
  if (!s || (s->basis_status != kStatusBasicOptimal && s->basis_status != kStatusLoaded) ||
      !s->col_basis_status || !s->row_basis_status)
    return 0;
  int err = 0;
  const int sense = model->pars.objsense == -1 ? -1 : 1;
  std::vector<int> lengths;
  const int* collen = model->column_lengths;
  if (!collen) {
    lengths.resize(static_cast<size_t>(model->n_vars) + 1);
    for (int j = 0; j < model->n_vars; ++j)
      lengths[static_cast<size_t>(j)] = model->column_starts[j + 1] - model->column_starts[j];
    collen = lengths.data();
  }
  GLP* glp = lpini(model, sense, model->n_cons, model->n_vars, model->objective,
                   model->column_starts, collen, model->row_indices,
                   model->objective_constant, model->values, model->rhs, model->lower_bounds,
                   model->upper_bounds, model->row_senses, &err);
  if (!glp) return err == PMERR_OUT_OF_MEMORY ? err : 0;
  int basics = 0;
  const int rc = pmi_load_basis(glp, s->row_basis_status, model->n_cons, s->col_basis_status,
                                model->n_vars, &basics);
  if (rc == 0 && basics == model->n_cons) {
    model->glp = glp;
    glp->xstat = 1;
    return 0;
  }
  freeglp(glp);
  return rc == PMERR_OUT_OF_MEMORY ? rc : 0;
}

}  // namespace

int pmi_accept_priminf(ModelRecord* model) {
  const double ft = dou_param(model, PM_DPARAM_SOLVER_FEASTOL, 1e-7);
  const SolutionRecord* s = model->sol;
  const double c = ft;
  double cond = 1.0, g = 0.0, v = 0.0;
  if (model->glp) {
    cond = model->glp->cond1est;
    g = v = s ? s->pinfeas : 0.0;
  } else if (s) {
    g = v = s->pinfeas;
  }
  if (v > std::max(10.0 * ft, c) && std::max(cond * kEps52, c) < g) return 0;
  warn(model, "\nWarning: accepting primal infeasibility (%12.6e), condest=%.8e", v, cond);
  return 1;
}

int pmi_accept_dualinf(ModelRecord* model) {
  const double ot = dou_param(model, PM_DPARAM_SOLVER_OPTTOL, 1e-7);
  const SolutionRecord* s = model->sol;
  const double c = ot;
  double cond = 1.0, v = 0.0, h = 0.0, y = 0.0, obj = 0.0;
  int m = std::max(1, model->n_cons);
  if (model->glp) {
    cond = model->glp->cond1est;
    v = h = s ? s->dinfeas : 0.0;
    y = model->glp->ynorm;
    m = std::max(1, model->glp->m);
    obj = s ? s->pobj : 0.0;
  } else if (s) {
    cond = 1.0 / ot;
    v = h = s->dinfeas;
    obj = s->pobj;
  }
  const double o = 10.0 * std::max(cond * kEps52, c);
  if (v > std::max(10.0 * ot, c) && o < v && o < h && std::fabs(obj) * kEps52 < h &&
      ot * y / m < h)
    return 0;
  warn(model, "\nWarning: accepting dual infeasibility (%12.6e), condest=%.8e, ynorm=%.8e", v,
       cond, y);
  return 1;
}

int do_the_event_check(ModelRecord* model, int result) {
  const GLP* g = model->glp;
  const SolutionRecord* s = model->sol;
  if (!g || !s) return 0;
  const double ft = dou_param(model, PM_DPARAM_SOLVER_FEASTOL, 1e-7);
  const double ot = dou_param(model, PM_DPARAM_SOLVER_OPTTOL, 1e-7);
  const double ppfeas = s->pinfeas, ddfeas = s->dinfeas;
  if (g->iter == 0 && result == PMERR_NUMERIC_INSTABILITY) {
    warn(model, "\nWarning: initial basis singular,\nWarning: crashing a new basis...");
    return 6;
  }
  if (g->scale) {
    if (result == PMERR_NUMERIC_INSTABILITY) {
      warn(model, "\nWarning: numerical instability,\nWarning: optimizing unscaled model...");
      return 1;
    }
    if (s->primal_status == kStatusBasicOptimal) {
      if (ppfeas > 10.0 * ft) {
        warn(model, "\nWarning: descaled solution is not primal feasible (ppfeas=%12.6e)", ppfeas);
        if (pmi_accept_priminf(model)) return 0;
        warn(model, "\nWarning: optimizing unscaled model...");
        return 3;
      }
      if (ddfeas > 10.0 * ot) {
        warn(model, "\nWarning: descaled solution is not dual feasible (ddfeas=%12.6e)", ddfeas);
        if (pmi_accept_dualinf(model)) return 0;
        warn(model, "\nWarning: optimizing unscaled model...");
        return 4;
      }
      return 0;
    }
    if (s->primal_status == kStatusCutoff && ddfeas > 10.0 * ot) {
      warn(model, "\nWarning: descaled cutoff solution is not dual feasible (ddfeas=%12.6e)",
           ddfeas);
      if (pmi_accept_dualinf(model)) return 0;
      warn(model, "\nWarning: optimizing unscaled model...");
      return 7;
    }
    if (s->primal_status == kStatusInfeasible) {
      if (ppfeas < ft) {
        warn(model,
             "\nWarning: descaled solution is primal feasible (ppfeas=%12.6e, ddfeas=%12.6e),"
             "\nWarning: optimizing unscaled model...",
             ppfeas, ddfeas);
        return 5;
      }
      const double p = std::min(-1.0, std::floor(std::log10(g->cond1est * kEps52)) + 1.0);
      if (ppfeas < std::pow(10.0, p)) {
        warn(model,
             "\nWarning: scaled solution is near (primal) feasible (ppfeas=%12.6e, "
             "ddfeas=%12.6e),\nWarning: optimizing unscaled model...",
             ppfeas, ddfeas);
        return 5;
      }
    }
    return 0;
  }
  if (result == PMERR_NUMERIC_INSTABILITY) {
    warn(model,
         "\nWarning: numerical instability,\nWarning: optimizing model using another method...");
    return 2;
  }
  if (s->primal_status == kStatusBasicOptimal) {
    if (ppfeas > 10.0 * ft) {
      warn(model, "\nWarning: solution to the original model is not primal feasible (ppfeas=%12.6e)",
           ppfeas);
      if (pmi_accept_priminf(model)) return 0;
      warn(model, "\nWarning: optimizing unscaled model...");
      return 3;
    }
    if (ddfeas > 10.0 * ot) {
      warn(model, "\nWarning: solution to the original model is not dual feasible (ddfeas=%12.6e)",
           ddfeas);
      if (pmi_accept_dualinf(model)) return 0;
      warn(model, "\nWarning: reoptimizing model...");
      return 4;
    }
  }
  return 0;
}

int pick_imethod_lp(ModelRecord* model, int event, int method, int* chosen) {
  int base = method;
  if (base == 0) {
    const bool iis = model->iis_info && model->iis_pam && model->iis_pam->busy && !model->glp &&
                     !model->xsolver_task;
    base = iis ? 1 : 2;
  }
  const int restart = int_param(model, PM_IPARAM_SOLVER_RESTART, 0);
  if (model->glp && restart != 0) PMfreeSolverMemory(model);
  if (!model->glp && restart == 0) {
    if (int rc = load_stored_basis(model)) return rc;
  }
  if (event <= 0) {
    *chosen = base;
    return 0;
  }
  const SolutionRecord* s = model->sol;
  if (s) {
    const double ft = dou_param(model, PM_DPARAM_SOLVER_FEASTOL, 1e-7);
    const double ot = dou_param(model, PM_DPARAM_SOLVER_OPTTOL, 1e-7);
    *chosen = (s->pinfeas < ft || s->dinfeas >= ot) ? 1 : 2;
  } else {
    *chosen = event == 4 ? 1 : 2;
  }
  return 0;
}

int ydo_the_lp_opt(ModelRecord* model, int method) {
  const int top = is_top_level(model);
  if (model->n_cons == 0 || model->n_vars == 0) return PMtrivialOptimizer(model);
  const int external = int_param(model, PM_IPARAM_SPLEX_USE_EXTERNAL, 0);
  const lt_time start = model->sol ? model->sol->start_time : lt_get_cputime();

  if (method == kMethodBarrier || method == kMethodExternal) {
    int rc = 0;
    if (method == kMethodExternal && !external) return PMERR_NOT_SUPPORTED;
    if (external) {
      rc = optimizeExternalTask(model, method, 0);
    } else {
      if (model->sol) model->sol->method = kMethodBarrier + 1;
      PMsetModelIntParameter(model, PM_IPARAM_SOLVER_RESTART, 0);
      rc = BarrierOptimizer(model, lp_print_level(model),
                            int_param(model, PM_IPARAM_LP_PRELEVEL, 0));
    }
    if (rc) return rc;
    if (model->cbfunc && timelapsed(model, start, 2, top, -1.0) < 0) return PMERR_USER_INTERRUPT;
    return 0;
  }
  if (method < 0 || (method != 0 && method != 1 && method != 2 && method != kMethodSprint))
    return PMERR_UNKNOWN_SOLVER_TYPE;
  // Callback queries read live simplex values while this mark is set.
  struct RunningMark {
    ModelRecord* model;
    explicit RunningMark(ModelRecord* m) : model(m) { model->progress_marks.lp_solve_running = 1; }
    ~RunningMark() { model->progress_marks.lp_solve_running = 0; }
  } running_mark(model);
  // The closing callback answers queries from the solution record.
  auto closing_callback = [&] {
    model->progress_marks.final_result = 1;
    const int answer = timelapsed(model, start, method == 1 ? 0 : 1, top, -1.0);
    model->progress_marks.final_result = 0;
    return answer;
  };

  int k = 0;
  if (int rc = pick_imethod_lp(model, -1, method, &k)) return rc;
  if (model->sol) model->sol->method = k + 1;
  const int scale_kept = int_param(model, PM_IPARAM_LP_SCALE, 1);
  PMsetModelIntParameter(model, PM_IPARAM_SOLVER_RESTART, 0);
  if (external) {
    const int rc = optimizeExternalTask(model, k, 0);
    if (rc) return rc;
  } else {
    // Iterations of work records that a retry discards.
    double carried = 0.0;
    int rc = 0;
    if (model->glp) {
      model->glp->iter = 0;
      rc = PMsplexReoptimize(model, k);
    } else {
      PMfreeSolverMemory(model);
      rc = PMsplexOptimize(model, k);
    }
    if (rc == PMERR_OUT_OF_MEMORY) return rc;

    int c = 0;
    int e = do_the_event_check(model, rc);
    while (e != 0 && c <= 3) {
      if (model->sol && model->glp) carried += model->glp->iter;
      if (model->sol) {
        model->sol->model_status = kStatusUnknown;
        model->sol->primal_status = kStatusUnknown;
      }
      int restart = 0, scale = -1;
      switch (e) {
        case 6:
          restart = 1;
          break;
        case 2:
          restart = 1;
          c = 4;
          break;
        default:
          if (c == 0) {
            scale = 0;
            restart = 0;
            warn(model, "\nWarning: scaling off, warm-start on");
          } else if (c == 1) {
            scale = 1;
            restart = 0;
            warn(model, "\nWarning: scaling on, warm-start on");
          } else if (c == 2) {
            scale = 1;
            restart = 1;
            warn(model, "\nWarning: scaling on, warm-start off");
          } else {
            c = 3;
            scale = 0;
            restart = 1;
            warn(model, "\nWarning: scaling off, warm-start off");
          }
          break;
      }
      PMfreeSolverMemory(model);
      PMsetModelIntParameter(model, PM_IPARAM_LP_SCALE, scale);
      PMsetModelIntParameter(model, PM_IPARAM_SOLVER_RESTART, restart);
      if ((rc = pick_imethod_lp(model, e, k, &k))) break;
      if (model->glp) {
        model->glp->iter = 0;
        rc = PMsplexReoptimize(model, k);
      } else {
        rc = PMsplexOptimize(model, k);
      }
      if (rc) {
        const bool stale = model->splex_pam && model->splex_pam->solmark;
        if (stale || !basis_matches(model)) {
          if (model->glp) carried += model->glp->iter;
          PMfreeSolverMemory(model);
        }
        if (rc == PMERR_OUT_OF_MEMORY) {
          PMsetModelIntParameter(model, PM_IPARAM_LP_SCALE, scale_kept);
          return rc;
        }
      }
      ++c;
      e = do_the_event_check(model, rc);
    }
    PMsetModelIntParameter(model, PM_IPARAM_LP_SCALE, scale_kept);
    if (model->sol) {
      if (model->glp) carried += model->glp->iter;
      if (carried > model->sol->sim_iter) model->sol->sim_iter = carried;
    }
    if (rc) {
      if (model->cbfunc) closing_callback();
      return rc;
    }
  }
  if (model->cbfunc && closing_callback() < 0)
    return PMERR_USER_INTERRUPT;
  return 0;
}

int PMoptimizeLP(ModelRecord* model, int method) {
  const bool nonlinear = model->qc_term_count > 0 || model->cone_member_count > 0 ||
                         model->nlp_nonzeros + model->nlp_obj_count > 0;
  if (nonlinear && int_param(model, PM_IPARAM_NLP_SOLVE_AS_LP, 0) == 0) return 0;

  // The general presolve, when the level asks for it, wraps the solve; the
  // simplex's own low-memory presolve runs inside the simplex entry.
  int rc = 0;
  if (presolved_lp_solve(model, method, &rc)) {
    if (rc == 0 && model->obj_pool && is_top_level(model)) rc = lexicographic_objective_loop(model);
    return rc;
  }
  rc = ydo_the_lp_opt(model, method);
  const SplexPam* sp = model->splex_pam;
  if (rc == 0 && model->sol && model->sol->model_status == kStatusInfOrUnb &&
      int_param(model, PM_IPARAM_SOLVER_IUSOL, 0) != 0 && !(sp && sp->dualmode)) {
    if (model->log_relay) warn(model, "\nEnforcing reoptimization ...");
    const int method_kept = model->sol->method;
    rc = ydo_the_lp_opt(model, kMethodPrimal);
    if (model->sol) model->sol->method = method_kept;
  }
  // The pooled objectives of a top-level solve, optimised one after the
  // other; a failed solve keeps its own error.
  if (rc == 0 && model->obj_pool && is_top_level(model)) rc = lexicographic_objective_loop(model);
  return rc;
}

}  // namespace pm

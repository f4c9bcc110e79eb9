// The classified solve of an IIS or IUS run: the search's iteration and time
// budget, up to five attempts with tighter tolerances, the classification of
// a solve of the augmented model as feasible, infeasible or undecided, and
// the relays to the LP/NLP, MIP and global solvers.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/fortran/fortran_targets.h"
#include "iis/iis_pam.h"
#include "iis/iis_work.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "simplex/entry/timelapsed.h"

namespace pm {

namespace {

bool feasible_status(int s) {
  return s == PM_STATUS_OPTIMAL || s == PM_STATUS_BASIC_OPTIMAL || s == PM_STATUS_UNBOUNDED ||
         s == PM_STATUS_FEASIBLE || s == PM_STATUS_LOCAL_OPTIMAL;
}

bool infeasible_status(int s) { return s == PM_STATUS_INFEASIBLE || s == PM_STATUS_LOCAL_INFEASIBLE; }

// Iteration totals and solve counts of the running search's record.
struct Totals {
  double* sim = nullptr;
  double* bar = nullptr;
  double* nlp = nullptr;
  int* lp = nullptr;
  int* nlps = nullptr;
  int* mip = nullptr;
};

Totals totals_of(ModelRecord* model) {
  Totals t;
  if (IISInfoRecord* r = model->iis_info) {
    t = Totals{&r->sim_iter, &r->bar_iter, &r->nlp_iter, &r->lp_solves, &r->nlp_solves, &r->mip_solves};
  } else if (IUSInfoRecord* u = model->ius_info) {
    t = Totals{&u->sim_iter, &u->bar_iter, &u->nlp_iter, &u->lp_solves, &u->nlp_solves, &u->mip_solves};
  }
  return t;
}

// The solver's own iteration and time limits that the budget check sets,
// saved around one solve (the global solver's are left as set).
struct SolverLimits {
  struct Item {
    int id;
    bool is_double;
    bool saved;
    int i;
    double d;
  };
  std::vector<Item> items;
};

SolverLimits get_all_limits(ModelRecord* model, const IISWorkRecord* w) {
  static const int kInt[] = {PM_IPARAM_LP_ITRLMT, PM_IPARAM_NLP_ITRLMT, PM_IPARAM_SOLVER_TIMLMT,
                             PM_IPARAM_MIP_TIMLIM};
  static const int kDouble[] = {PM_DPARAM_LP_ITRLMT, PM_DPARAM_NLP_ITRLMT, PM_DPARAM_SOLVER_TIMLMT,
                                PM_DPARAM_MIP_ITRLIM, PM_DPARAM_MIP_TIMLIM};
  (void)w;
  SolverLimits s;
  for (int id : kInt) {
    SolverLimits::Item it{id, false, false, 0, 0.0};
    it.saved = PMgetModelIntParameter(model, id, &it.i) == 0;
    s.items.push_back(it);
  }
  for (int id : kDouble) {
    SolverLimits::Item it{id, true, false, 0, 0.0};
    it.saved = PMgetModelDouParameter(model, id, &it.d) == 0;
    s.items.push_back(it);
  }
  return s;
}

int put_all_limits(ModelRecord* model, const IISWorkRecord* w, const SolverLimits& s) {
  (void)w;
  int first = 0;
  for (const SolverLimits::Item& it : s.items) {
    if (!it.saved) continue;
    const int rc = it.is_double ? PMsetModelDouParameter(model, it.id, it.d) : PMsetModelIntParameter(model, it.id, it.i);
    if (rc && !first) first = rc;
  }
  return first;
}

// Adds the counts of the solution record of the last solve to the search's totals.
void add_solve_counts(ModelRecord* model, const IISWorkRecord* w, bool mip, bool gop) {
  Totals t = totals_of(model);
  if (!t.sim) return;
  if (mip && model->mipsol) {
    *t.sim += model->mipsol->sim_iter;
    *t.bar += model->mipsol->bar_iter;
    *t.nlp += model->mipsol->nlp_iter;
    ++*t.mip;
  } else if (!mip && !gop && model->sol) {
    *t.sim += model->sol->sim_iter;
    *t.bar += model->sol->bar_iter;
    *t.nlp += model->sol->nlp_iter;
    if (w->is_nlp) ++*t.nlps;
    else ++*t.lp;
  } else if (gop) {
    if (w->is_mip) ++*t.mip;
    else ++*t.nlps;
  }
}

}  // namespace

int pmi_optimize(ModelRecord* model, int method, int* status) {
  int s = PM_STATUS_UNKNOWN;
  const int rc = PMoptimize(model, method, &s);
  if (status) *status = s;
  return rc;
}

int pmi_solve_mip(ModelRecord* model, int* status) {
  int s = PM_STATUS_UNKNOWN;
  const int rc = PMsolveMIP(model, &s);
  if (status) *status = s;
  return rc;
}

int pmi_solve_gop(ModelRecord* model, int* status) {
  int s = PM_STATUS_UNKNOWN;
  const int rc = PMsolveGOP(model, &s);
  if (status) *status = s;
  return rc;
}

bool iis_search_start(ModelRecord* model, lt_time* start) {
  if (model->iis_info) {
    *start = model->iis_info->start_time;
    return true;
  }
  if (model->ius_info) {
    *start = model->ius_info->start_time;
    return true;
  }
  return false;
}

int iis_limit_check(ModelRecord* model) {
  lt_time start{};
  if (!iis_search_start(model, &start)) return 0;
  const int answer = timelapsed(model, start, kIisCheckLocation, 1, -1.0);
  if (answer < 0) return PMERR_USER_INTERRUPT;
  if (answer > 0) return PMERR_TIME_LIMIT;
  return 0;
}

int iis_com_chk_all_limits(ModelRecord* model, IISWorkRecord* w) {
  const IISPam* pam = model->iis_pam;
  lt_time start{};
  if (!pam || !iis_search_start(model, &start)) return PMERR_INTERNAL_ERROR;
  Totals t = totals_of(model);
  if (pam->iter_limit >= 0.0) {
    const double spent = w->is_nlp ? *t.nlp : *t.sim + *t.bar;
    const double left = pam->iter_limit - spent;
    if (left <= 0.0) return PMERR_ITERATION_LIMIT;
    const int id = w->use_gop ? PM_DPARAM_GOP_ITRLIM
                   : w->is_mip ? PM_DPARAM_MIP_ITRLIM
                   : w->is_nlp ? PM_DPARAM_NLP_ITRLMT
                               : PM_DPARAM_LP_ITRLMT;
    PMsetModelDouParameter(model, id, std::floor(left));
  }
  if (pam->time_limit >= 0) {
    const lt_time now = lt_get_cputime();
    const lt_time spent = lt_diff_time(&now, &start);
    const int left = pam->time_limit - lt_get_sec(spent);
    if (left <= 0) return PMERR_TIME_LIMIT;
    const int id = w->use_gop ? PM_IPARAM_GOP_TIMLIM
                   : w->is_mip ? PM_IPARAM_MIP_TIMLIM
                               : PM_IPARAM_SOLVER_TIMLMT;
    PMsetModelIntParameter(model, id, left);
  }
  return 0;
}

int iis_com_solve_avlmodel(ModelRecord* model, IISWorkRecord* w, int* result) {
  if (w->norm == IIS_NORM_ONE_BND && w->is_lp && !w->col_basis.empty()) {
    if (static_cast<int>(w->col_basis.size()) >= model->n_vars &&
        static_cast<int>(w->row_basis.size()) >= model->n_cons)
      if (int rc = PMloadBasis(model, w->col_basis.data(), w->row_basis.data())) return rc;
  }
  return iis_solve_model(model, w, result);
}

int iis_solve_model(ModelRecord* model, IISWorkRecord* w, int* result) {
  *result = kAnswerUndecided;
  int status = PM_STATUS_UNKNOWN;
  int mip_prelevel = 0;
  PMgetModelIntParameter(model, PM_IPARAM_MIP_PRELEVEL, &mip_prelevel);
  int method = w->first_solve ? w->top_method : w->reopt_method;
  const int fallback = w->first_solve ? w->top_fallback : w->reopt_fallback;
  w->first_solve = 0;
  if (w->is_nlp && (w->norm == IIS_NORM_FREE || w->norm == IIS_NORM_ONE_OBJ)) PMfreeSolverMemory(model);
  const SolverLimits limits = get_all_limits(model, w);
  const int cutoff_rc = PMsetModelIntParameter(model, PM_IPARAM_SOLVER_USECUTOFFVAL, 0);
  const bool nlp_tols = w->is_nlp;
  const int feas_id = nlp_tols ? PM_DPARAM_NLP_FEASTOL : PM_DPARAM_SOLVER_FEASTOL;
  const int opt_id = nlp_tols ? PM_DPARAM_NLP_REDGTOL : PM_DPARAM_SOLVER_OPTTOL;
  double feastol = 1e-7, opttol = 1e-7, solver_feastol = 1e-7;
  PMgetModelDouParameter(model, feas_id, &feastol);
  PMgetModelDouParameter(model, opt_id, &opttol);
  PMgetModelDouParameter(model, PM_DPARAM_SOLVER_FEASTOL, &solver_feastol);
  if (w->norm == IIS_NORM_ONE_OBJ || w->norm == IIS_NORM_INF_OBJ)
    PMsetModelDouParameter(model, PM_DPARAM_SOLVER_FEASTOL, feastol);
  const bool limit_is_infeasible = (w->level & PM_IISLIMIT_MIS) != 0;
  const int n = w->ncols;
  int rc = 0;
  for (int k = 2; k <= 6; ++k) {
    rc = iis_com_chk_all_limits(model, w);
    if (rc == PMERR_ITERATION_LIMIT || rc == PMERR_TIME_LIMIT) {
      if (limit_is_infeasible) {
        *result = kAnswerInfeasible;
        rc = 0;
      }
      break;
    }
    if (rc) break;
    const int started_with = method;
    bool mip_solve = false, gop_solve = false;
    if (w->is_mip && !w->use_gop) {
      int mip_print = 0;
      PMgetModelIntParameter(model, PM_IPARAM_MIP_PRINTLEVEL, &mip_print);
      if (w->print_level > 5) PMsetModelIntParameter(model, PM_IPARAM_MIP_PRINTLEVEL, 2);
      rc = pmi_solve_mip(model, &status);
      PMsetModelIntParameter(model, PM_IPARAM_MIP_PRINTLEVEL, mip_print);
      mip_solve = true;
    } else if (w->use_gop && (w->is_mip || w->is_nlp || (w->is_qcp && w->nlp_convex == 0))) {
      int gop_print = 0;
      PMgetModelIntParameter(model, PM_IPARAM_GOP_PRINTLEVEL, &gop_print);
      if (w->print_level > 5) PMsetModelIntParameter(model, PM_IPARAM_GOP_PRINTLEVEL, 2);
      rc = pmi_solve_gop(model, &status);
      PMsetModelIntParameter(model, PM_IPARAM_GOP_PRINTLEVEL, gop_print);
      gop_solve = true;
    } else {
      if (model->sol) model->sol->sim_iter = model->sol->bar_iter = model->sol->nlp_iter = 0.0;
      rc = pmi_optimize(model, method, &status);
      if (rc == PMERR_NOT_CONVEX) rc = pmi_optimize(model, PM_METHOD_NLP, &status);
      // The barrier fallback needs an outside library; without one the
      // attempt goes on with the primal simplex.
      if (rc == PMERR_XSOLVER_NOT_INSTALLED && method == PM_METHOD_BARRIER) {
        method = PM_METHOD_PSIMPLEX;
        rc = pmi_optimize(model, method, &status);
      }
    }
    add_solve_counts(model, w, mip_solve, gop_solve);
    if (rc != 0 && rc != PMERR_NUMERIC_INSTABILITY) {
      if ((rc == PMERR_ITERATION_LIMIT || rc == PMERR_TIME_LIMIT) && limit_is_infeasible) {
        *result = kAnswerInfeasible;
        status = PM_STATUS_INFEASIBLE;
        rc = 0;
      }
      break;
    }
    if (rc == 0) {
      double objective = 0.0, pinfeas = 0.0;
      const double* x = nullptr;
      if (gop_solve) {
        PMgetInfo(model, PM_DINFO_GOP_OBJ, &objective);
        PMgetInfo(model, PM_DINFO_PINFEAS, &pinfeas);
        PMgetInfo(model, PM_IINFO_GOP_STATUS, &status);
        x = model->gopsol ? model->gopsol->primal : nullptr;
      } else if (mip_solve) {
        PMgetInfo(model, PM_DINFO_MIP_OBJ, &objective);
        PMgetInfo(model, PM_DINFO_MIP_PFEAS, &pinfeas);
        PMgetInfo(model, PM_IINFO_MIP_STATUS, &status);
        x = model->mipsol ? model->mipsol->primal : nullptr;
      } else {
        PMgetInfo(model, PM_DINFO_POBJ, &objective);
        PMgetInfo(model, PM_DINFO_PINFEAS, &pinfeas);
        PMgetInfo(model, PM_IINFO_MODEL_STATUS, &status);
        x = model->sol ? model->sol->primal : nullptr;
      }
      const double t = w->feastol;
      switch (w->norm) {
        case IIS_NORM_ONE_OBJ: {
          // The largest artificial with a nonzero cost.
          double biggest = -1e30;
          bool any = false;
          if (x && model->objective)
            for (int a = 0; a < w->nart; ++a) {
              const int j = w->art_cols[static_cast<size_t>(a)];
              if (j < model->n_vars && model->objective[j] != 0.0) {
                biggest = std::max(biggest, x[j]);
                any = true;
              }
            }
          if (feasible_status(status)) {
            if (std::fabs(objective) <= t) *result = kAnswerFeasible;
            else *result = (any && std::fabs(biggest) <= t) ? kAnswerFeasible : kAnswerInfeasible;
          } else if (infeasible_status(status)) {
            if (biggest > t) {
              *result = kAnswerInfeasible;
            } else {
              *result = kAnswerFeasible;
              for (int j = 0; j < n; ++j)
                if (model->lower_bounds && model->upper_bounds &&
                    model->lower_bounds[j] > model->upper_bounds[j] - t) {
                  *result = kAnswerInfeasible;
                  break;
                }
              // An infeasible verdict with no artificial at work is no proof
              // of feasibility: it is one when some row was made hard (an
              // artificial held at 0), else it is left open.
              if (*result == kAnswerFeasible) {
                *result = kAnswerUndecided;
                for (int a = 0; a < w->nart && model->upper_bounds; ++a) {
                  const int j = w->art_cols[static_cast<size_t>(a)];
                  if (j < model->n_vars && model->upper_bounds[j] <= t) {
                    *result = kAnswerInfeasible;
                    break;
                  }
                }
              }
            }
          }
          break;
        }
        case IIS_NORM_INF_OBJ:
          if (feasible_status(status)) *result = objective < t ? kAnswerFeasible : kAnswerInfeasible;
          else if (infeasible_status(status))
            *result = pinfeas <= t ? kAnswerFeasible : kAnswerInfeasible;
          break;
        default:
          if (feasible_status(status)) *result = kAnswerFeasible;
          else if (infeasible_status(status)) *result = kAnswerInfeasible;
          break;
      }
      if (*result != kAnswerUndecided) break;
      if (w->is_nlp) break;
    }
    // Another attempt.
    if (!w->is_mip) {
      if (status == PM_STATUS_INFORUNB) {
        if (started_with == PM_METHOD_DSIMPLEX) method = PM_METHOD_PSIMPLEX;
        else if (started_with == PM_METHOD_PSIMPLEX) PMfreeSolutionMemory(model);
      } else {
        PMfreeSolutionMemory(model);
        method = fallback;
      }
      PMsetModelDouParameter(model, PM_DPARAM_SOLVER_FEASTOL, solver_feastol / k);
    } else if (status == PM_STATUS_UNBOUNDED || status == PM_STATUS_INFORUNB) {
      int pre = 0;
      PMgetModelIntParameter(model, PM_IPARAM_MIP_PRELEVEL, &pre);
      if (pre == 0) break;
      PMsetModelIntParameter(model, PM_IPARAM_MIP_PRELEVEL, 0);
    }
  }
  if (rc == 0 && *result == kAnswerUndecided &&
      (w->is_qcp || w->is_socp ||
       (w->is_nlp && (status == PM_STATUS_NUMERICAL_ERROR || status == PM_STATUS_UNKNOWN))))
    *result = kAnswerInfeasible;
  if (rc == PMERR_NUMERIC_INSTABILITY) rc = 0;  // the result stays undecided
  if (int e = put_all_limits(model, w, limits)) rc = e;
  PMsetModelIntParameter(model, PM_IPARAM_MIP_PRELEVEL, mip_prelevel);
  PMsetModelDouParameter(model, feas_id, feastol);
  PMsetModelDouParameter(model, opt_id, opttol);
  if (feas_id != PM_DPARAM_SOLVER_FEASTOL) PMsetModelDouParameter(model, PM_DPARAM_SOLVER_FEASTOL, solver_feastol);
  w->last_status = status;
  ++w->nsolves;
  if (cutoff_rc && !rc) rc = cutoff_rc;
  return rc;
}

}  // namespace pm

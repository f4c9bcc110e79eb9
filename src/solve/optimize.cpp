// PMoptimize: checks, threading decision, path choice and the finish of every
// solve; the closed-form solve of trivial models; the primal/dual orientation
// choice.
#include "solve/optimize.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/api_guard.h"
#include "core/env.h"
#include "global/gop_pam.h"
#include "iis/iis_pam.h"
#include "mip/cuts/cutpool.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "simplex/entry/interrupt.h"
#include "simplex/record/splex_pam.h"
#include "simplex/entry/timelapsed.h"

namespace pm {

const char* status_name(int status) {
  static const char* const names[] = {"N/A",
                                      "OPTIMAL",
                                      "BASIC OPTIMAL",
                                      "INFEASIBLE",
                                      "UNBOUNDED",
                                      "FEASIBLE",
                                      "INFEASIBLE OR UNBOUNDED",
                                      "NEAR OPTIMAL",
                                      "LOCAL OPTIMAL",
                                      "LOCAL INFEASIBLE",
                                      "CUTOFF",
                                      "NUMERICAL ERROR",
                                      "UNKNOWN",
                                      "UNLOADED",
                                      "LOADED"};
  return status >= 1 && status <= 14 ? names[status] : names[0];
}

int is_top_level(const ModelRecord* model) {
  const SplexPam* sp = model->splex_pam;
  if (sp && (sp->mipmode || sp->bnpmode || sp->nlpsubmode || sp->dualmode || sp->relaxmode ||
             sp->stocmode || sp->gamode || sp->premipmode || sp->ccmode || sp->sdpmode))
    return 0;
  if (model->gop_pam && model->gop_pam->in_sub_solve) return 0;
  if (model->iis_pam && model->iis_pam->busy) return 0;
  return 1;
}

namespace {

struct Content {
  bool nl, qc, cones, sdp;
};

Content model_content(const ModelRecord* m) {
  return {m->nlp_nonzeros + m->nlp_obj_count > 0, m->qc_term_count > 0, m->cone_member_count > 0,
          m->n_sdp_blocks > 0};
}

int get_int(ModelRecord* model, int id, int* value) {
  return PMgetModelIntParameter(model, id, value);
}

// The final progress callback.
int final_callback(ModelRecord* model, lt_time start, int location, int top) {
  if (!model->cbfunc) return 0;
  // Callback queries answer from the solution record while it runs.
  model->progress_marks.final_result = 1;
  const int rc = timelapsed(model, start, location, top, -1.0);
  model->progress_marks.final_result = 0;
  return rc;
}

// The threading decision of a top-level call. Returns 0 and sets *route:
// 0 the normal path, 1 the concurrent solve; or an error code.
int threading_decision(ModelRecord* model, int method, const Content& c, int* it_kept,
                       bool* it_read, int* route) {
  *route = 0;
  int it = 0, nt = 0, mt = 0, dt = 0;
  int rc = get_int(model, PM_IPARAM_IPM_NUM_THREADS, &it);
  if (rc) return rc;
  *it_kept = it;
  *it_read = true;
  if ((rc = get_int(model, PM_IPARAM_NUM_THREADS, &nt))) return rc;
  if ((rc = get_int(model, PM_IPARAM_MULTITHREAD_MODE, &mt))) return rc;
  if ((rc = get_int(model, PM_IPARAM_DECOMPOSITION_TYPE, &dt))) return rc;
  const bool multi = it > 1 || nt > 1;
  const bool cs = c.cones || c.sdp;
  enum Step { R1, R2, R3, R4, Normal, Concurrent };
  Step step = Normal;
  if (dt == 2) {
    if (c.qc) return PMERR_NOT_SUPPORTED;
    if (nt > 1) {
      if (mt == -1) mt = 2;
      if (mt != 2) return PMERR_NOT_SUPPORTED;
    }
    step = c.nl ? R2 : R1;
  } else if (c.nl) {
    if (nt > 1) {
      if (mt == 2) return PMERR_NOT_SUPPORTED;
      step = Concurrent;
    } else {
      step = c.qc ? R3 : R2;
    }
  } else {
    step = c.qc ? R3 : R1;
  }
  for (;;) {
    switch (step) {
      case R1:
        if (cs) {
          step = R3;
          break;
        }
        if (!multi) {
          step = Normal;
        } else if (mt == 2 && dt != 2) {
          if (method != 3) return PMERR_NOT_SUPPORTED;
          step = R4;
        } else if (method == 3) {
          if (mt == 4) return PMERR_NOT_SUPPORTED;
          step = R4;
        } else {
          step = dt == 2 ? Normal : Concurrent;
        }
        break;
      case R4:
        if ((rc = PMsetModelIntParameter(model, PM_IPARAM_IPM_NUM_THREADS, nt > it ? nt : it)))
          return rc;
        step = c.qc ? R3 : R2;
        break;
      case R2:
        step = cs ? R3 : Normal;
        break;
      case R3:
        if (!multi) {
          step = Normal;
        } else if (mt == 4) {
          step = Concurrent;
        } else {
          if ((rc = PMsetModelIntParameter(model, PM_IPARAM_IPM_NUM_THREADS, nt))) return rc;
          step = Normal;
        }
        break;
      case Normal:
        return 0;
      case Concurrent:
        *route = 1;
        return 0;
    }
  }
}

// The barrier branch of a conic or semidefinite model.
int barrier_branch(ModelRecord* model, int method, const Content& c, lt_time start, int top) {
  if (model->qc_compact_flag) compressQC(model);
  if (method == 0 || method == 3) {
    int print = 0, pre = 0;
    get_int(model, PM_IPARAM_LP_PRINTLEVEL, &print);
    get_int(model, PM_IPARAM_LP_PRELEVEL, &pre);
    if (model->sol) model->sol->method = 3 + 1;
    const int rc = BarrierOptimizer(model, print, pre);
    if (rc == PMERR_NOT_CONVEX) {
      PMsetModelIntParameter(model, PM_IPARAM_NLP_CONVEX, 0);
      if (model->sol) model->sol->model_status = kStatusNumericalError;
      return rc;
    }
    if (rc == 0 && model->cbfunc && final_callback(model, start, 2, top) != 0)
      return PMERR_USER_INTERRUPT;
    return rc;
  }
  if (method == 4) return c.cones ? PMERR_UNKNOWN_SOLVER_TYPE : PMoptimizeNLP(model, 7);
  return PMERR_UNKNOWN_SOLVER_TYPE;
}

// Steps 11 to 13: the path by method and content.
int run_path(ModelRecord* model, int method, const Content& c, int prelevel_kept, lt_time start,
             int top) {
  int as_lp = 0, nlp_solver = 7;
  get_int(model, PM_IPARAM_NLP_SOLVE_AS_LP, &as_lp);
  get_int(model, PM_IPARAM_NLP_SOLVER, &nlp_solver);

  if ((model->n_cons == 0 && !c.qc && !c.cones && !c.sdp && (!c.nl || as_lp == 1)) ||
      model->n_vars == 0)
    return PMtrivialOptimizer(model);

  if (method == 4 && nlp_solver == 10) return pmi_ipopt_solve(model, nullptr, nullptr);
  if (method == 4 && nlp_solver == 11) return pmi_nlopt_solve(model, nullptr, nullptr);

  bool lp = false;
  if (!c.nl && !c.qc && !c.cones && (!c.sdp || as_lp)) lp = true;
  if ((c.nl || c.qc || c.cones) && as_lp) lp = true;
  if (!lp) {
    if (c.sdp && (c.nl || c.qc)) return PMERR_NOT_SUPPORTED;
    if (c.sdp) return barrier_branch(model, method, c, start, top);
    if (c.qc) return PMoptimizeNLP(model, method);
    if (c.cones && !c.nl) return barrier_branch(model, method, c, start, top);
    // Multistart is the NLP solver of its own code.
    if (method == kMethodMultistart) return PMoptimizeNLP(model, 9);
    if (method != 0 && method != 4) return PMERR_UNKNOWN_SOLVER_TYPE;
    switch (nlp_solver) {
      case 4: case 5: case 7: case 8: case 9:
        return PMoptimizeNLP(model, nlp_solver);
      case 10:
        return pmi_ipopt_solve(model, nullptr, nullptr);
      case 11:
        return pmi_nlopt_solve(model, nullptr, nullptr);
      default:
        return PMERR_UNKNOWN_SOLVER_TYPE;
    }
  }

  // The LP path, with one retry in low-memory presolve mode after 2001.
  int rc = PMoptimizeLP(model, method);
  SplexPam* sp = model->splex_pam;
  if (rc == PMERR_OUT_OF_MEMORY && prelevel_kept > 0 && sp && sp->prepmode == 0) {
    PMsetModelIntParameter(model, PM_IPARAM_LP_PRELEVEL, 0);
    sp->prepmode = 2;
    rc = PMoptimizeLP(model, method);
    sp->prepmode = 0;
    PMsetModelIntParameter(model, PM_IPARAM_LP_PRELEVEL, prelevel_kept);
  }
  return rc;
}

// Step 8: the solution record at the start of a solve.
int reset_solution(ModelRecord* model) {
  if (int rc = PMreallocateSolution(model)) return rc;
  SolutionRecord* s = model->sol;
  s->model_status = kStatusUnknown;
  s->start_time = lt_get_cputime();
  const SplexPam* sp = model->splex_pam;
  const int nlpsub = sp ? sp->nlpsubmode : 0;
  if (nlpsub >= 0) {
    s->method = 0;
    s->bar_iter = 0;
    s->sim_iter = 0;
    if (nlpsub == 0 && (!sp || sp->dualmode == 0)) s->nlp_iter = 0;
  }
  s->ipm_status = kStatusUnloaded;
  if (s->primal_status != kStatusUnloaded) {
    s->primal_status = kStatusLoaded;
    s->dual_status = kStatusLoaded;
  }
  return 0;
}

}  // namespace

int optimize(ModelRecord* model, int method, int* status) {
  const lt_time start = lt_get_cputime();
  if (!model) return PMERR_NULL_POINTER;

  // Step 2: what the call may change and must put back.
  int iusol_kept = 0, prelevel_kept = 0, it_kept = 0;
  bool it_read = false;
  if (int rc = get_int(model, PM_IPARAM_SOLVER_IUSOL, &iusol_kept)) return rc;
  if (int rc = get_int(model, PM_IPARAM_LP_PRELEVEL, &prelevel_kept)) return rc;
  cutpool* pool_kept = model->cut_pool;
  const int in_use_kept = cuts_in_use(model);
  if (prelevel_kept & 8192) {
    PMsetModelIntParameter(model, PM_IPARAM_LP_PRELEVEL, 0);
    if (model->splex_pam) model->splex_pam->prepmode = 2;
  }

  const int top = is_top_level(model);
  const Content c = model_content(model);
  int rc = 0;
  bool unloaded = false;
  bool done = false;

  // Step 4: threading (top-level calls only).
  if (top) {
    int nlp_solver = 0;
    get_int(model, PM_IPARAM_NLP_SOLVER, &nlp_solver);
    if (!(nlp_solver == 9 && c.nl)) {
      int route = 0;
      rc = threading_decision(model, method, c, &it_kept, &it_read, &route);
      if (rc == 0 && route == 1) {
        rc = PMI_optimizeGenericCC(model, method, status);
        done = true;
      }
      if (rc) done = true;
    }
  }

  // Step 5: the method.
  if (!done && method == 0) {
    int m = 0;
    get_int(model, PM_IPARAM_SOLVER_METHOD, &m);
    if (m == 1 || m == 2 || m == 3 || m == 4 || m == 6 || m == 11) method = m;
  }

  // Step 6: the unloaded model.
  if (!done) {
    model->last_optim_error = 0;
    if (model->status == kStatusUnloaded) {
      rc = PMERR_NOT_LOADED;
      unloaded = true;
      done = true;
    }
  }

  // Step 7: a node LP of branch-and-bound solves with the pool's rows in
  // use; nothing touches the pool until the call ends.
  if (!done && in_use_kept == 0 && model->splex_pam && model->splex_pam->mipmode) {
    rc = PMuseCuts(model);
    if (rc) done = true;
    model->cut_pool = nullptr;
  }

  // Step 8: the solution record.
  if (!done) {
    if (status) *status = kStatusUnknown;
    rc = reset_solution(model);
    if (rc) done = true;
  }

  // Step 9: the explicit dual.
  if (!done && top && !c.qc && !c.cones && !c.sdp && !c.nl) {
    if (!model->column_positions) setup_Acolpos(model);
    if (PMI_choose_orient(model, method)) {
      rc = PMIoptimizeDual(model, method, status);
      done = true;
    }
  }

  // Step 10: the decomposition.
  if (!done) {
    const SplexPam* sp = model->splex_pam;
    const bool skip = (sp && (sp->mipmode || sp->nlpsubmode)) ||
                      (model->gop_pam && model->gop_pam->in_sub_solve) || model->submodel_mark;
    if (!skip) {
      int solved = 0;
      rc = pmi_solvelp_decomp(model, method, &solved);
      if (rc || solved) done = true;
    }
  }

  // Steps 11 to 13: the path.
  if (!done) rc = run_path(model, method, c, prelevel_kept, start, top);

  // Step 14: the finish.
  if (it_read) {
    PMsetModelIntParameter(model, PM_IPARAM_IPM_NUM_THREADS, it_kept);
    PMsetModelIntParameter(model, PM_IPARAM_SOLVER_IUSOL, iusol_kept);
  }
  PMsetModelIntParameter(model, PM_IPARAM_LP_PRELEVEL, prelevel_kept);
  // The presolve asked for by the level bit holds for this call only: a later
  // solve with the bit cleared must not presolve.
  if ((prelevel_kept & 8192) && model->splex_pam) model->splex_pam->prepmode = 0;
  model->cut_pool = pool_kept;
  if (cuts_in_use(model) != in_use_kept) PMunuseCuts(model);
  if (unloaded) {
    model->last_optim_error = PMERR_NOT_LOADED;
    return PMERR_NOT_LOADED;
  }
  if (model->last_optim_error == PMERR_USER_INTERRUPT) {
    rc = PMERR_USER_INTERRUPT;
  } else if (rc) {
    model->last_optim_error = rc;
  }
  if (model->sol) {
    const lt_time now = lt_get_cputime();
    model->sol->elapsed_time = lt_diff_time(&now, &start);
    if (status) *status = model->sol->model_status;
  }
  if (model->cbfunc && model->sol && !model->iis_info && !model->ius_info) {
    if (final_callback(model, start, 11, top) < 0) rc = PMERR_USER_INTERRUPT;
  }
  int lp_print = 0, nlp_print = 0;
  get_int(model, PM_IPARAM_LP_PRINTLEVEL, &lp_print);
  get_int(model, PM_IPARAM_NLP_PRINTLEVEL, &nlp_print);
  if ((lp_print > 0 || (c.nl && nlp_print > 0)) && model->log_relay && top) {
    PMlogmod(model, 1, "\n");
    PMI_DispSolStatsLP(model);
  }
  return rc;
}

int PMtrivialOptimizer(ModelRecord* model) {
  if (!model->sol) {
    if (int rc = PMallocateSolution(model)) return rc;
  }
  SolutionRecord* s = model->sol;
  const int top = is_top_level(model);
  const double inf = 1e30;
  const int n = model->n_vars, m = model->n_cons;
  const int sense = model->pars.objsense;
  s->bar_iter = 0;
  s->sim_iter = 0;
  s->pobj = model->objective_constant;
  bool unbounded = false, infeasible = false;

  if (n > 0) {
    if (sense != 1 && sense != -1) return PMERR_INVALID_OBJSENSE;
    for (int j = 0; j < n; ++j) {
      const double cj = model->objective[j];
      const double l = model->lower_bounds[j], u = model->upper_bounds[j];
      s->reduced_costs[j] = cj;
      // Direction in minimization form: positive goes to the lower bound.
      const double dir = cj * sense;
      double x = 0.0;
      int st = -3;
      bool unb = false;
      if (dir > 0) {
        x = l;
        st = -1;
        unb = l <= -inf;
      } else if (dir < 0) {
        x = u;
        st = -2;
        unb = u >= inf;
      } else if (l <= -inf && u >= inf) {
        x = 0.0;
        st = -3;
      } else if (std::fabs(l) < std::fabs(u)) {
        x = l;
        st = -1;
      } else {
        x = u;
        st = -2;
      }
      if (unb) {
        if (!unbounded) {
          unbounded = true;
          s->model_status = s->primal_status = kStatusUnbounded;
          s->dual_status = kStatusInfeasible;
          s->pobj = sense == 1 ? -inf : inf;
        }
      } else if (!unbounded) {
        s->pobj += cj * x;
      }
      s->primal[j] = x;
      s->col_basis_status[j] = st;
    }
    s->pinfeas = 0.0;
    s->dinfeas = 0.0;
    s->dobj = s->pobj;
  }
  if (n == 0) {
    s->model_status = kStatusBasicOptimal;
    double tol = 1e-7;
    PMgetModelDouParameter(model, PM_DPARAM_SOLVER_FEASTOL, &tol);
    double worst = 0.0;
    for (int i = 0; i < m; ++i) {
      const double b = model->rhs[i];
      s->row_basis_status[i] = i;
      s->slacks[i] = b;
      s->dual[i] = 0.0;
      const char t = model->row_senses[i];
      const bool bad = (t == 'E' && std::fabs(b) > tol) || (t == 'G' && b > tol) ||
                       (t == 'L' && b < -tol);
      if (bad) {
        infeasible = true;
        worst = std::fmax(worst, std::fabs(b));
      }
    }
    if (infeasible) {
      s->model_status = s->basis_status = kStatusInfeasible;
      s->primal_status = kStatusInfeasible;
      s->dual_status = kStatusUnbounded;
    }
    s->pinfeas = worst;
    s->dinfeas = 0.0;
    s->dobj = s->pobj;
  } else {
    for (int i = 0; i < m; ++i) s->row_basis_status[i] = i;
  }
  if (!unbounded && !infeasible) {
    s->model_status = s->basis_status = kStatusBasicOptimal;
    s->primal_status = kStatusBasicOptimal;
    s->dual_status = kStatusOptimal;
  }
  int rc = 0;
  model->progress_marks.final_result = 1;
  if (model->cbfunc) {
    if (timelapsed(model, s->start_time, 0, top, -1.0) != 0) {
      rc = PMERR_USER_INTERRUPT;
    } else if (model->cbfunc && timelapsed(model, s->start_time, 0, top, -1.0) != 0) {
      rc = PMERR_USER_INTERRUPT;
    }
  }
  model->progress_marks.final_result = 0;
  return rc;
}

int PMI_choose_orient(ModelRecord* model, int method) {
  int p = 0, ext = 0;
  get_int(model, PM_IPARAM_PROB_TO_SOLVE, &p);
  get_int(model, PM_IPARAM_SPLEX_USE_EXTERNAL, &ext);
  if (method == 3 || ext != 0) return p == 2 && method != 3 ? 1 : 0;
  const int m = model->n_cons, n = model->n_vars;
  if (m <= 2500 || p != 0) return p == 2 ? 1 : 0;

  // Shape of the LP from its row and column counts.
  int longest_row = 0, longest_col = 0, singleton_rows = 0, eq2 = 0, free2 = 0, sing_cost = 0;
  int boxed = 0, fixed = 0, ranges = 0;
  std::vector<int> row_len(static_cast<size_t>(m), 0);
  for (int j = 0; j < n; ++j) {
    const int beg = model->column_starts[j];
    const int len = model->column_lengths ? model->column_lengths[j]
                                          : model->column_starts[j + 1] - beg;
    longest_col = std::max(longest_col, len);
    for (int k = beg; k < beg + len; ++k) row_len[static_cast<size_t>(model->row_indices[k])]++;
    const double l = model->lower_bounds[j], u = model->upper_bounds[j];
    if (l <= -1e30 && u >= 1e30 && len == 2) ++free2;
    if (len == 1 && model->objective[j] != 0.0) ++sing_cost;
    if (l == u) ++fixed;
    else if (l > -1e30 && u < 1e30) ++boxed;
  }
  for (int i = 0; i < m; ++i) {
    const int len = row_len[static_cast<size_t>(i)];
    longest_row = std::max(longest_row, len);
    if (len == 1) ++singleton_rows;
    if (len == 2 && model->row_senses[i] == 'E') ++eq2;
    if (model->ranges && model->ranges[i] != 0.0 && model->ranges[i] < 1e30) ++ranges;
  }
  const double rho_r = n > 0 ? static_cast<double>(longest_row) / n : 0.0;
  const double rho_c = m > 0 ? static_cast<double>(longest_col) / m : 0.0;
  const bool square = 0.9 * m < n && n < 1.1 * m;
  const bool favour_dual =
      m > 3.0 * n ||
      (n > 100000 &&
       (m - singleton_rows - eq2 - free2) > 2.0 * (n - sing_cost - free2 - eq2) &&
       (n >= boxed + fixed + ranges || m >= 1.5 * n));
  if (favour_dual) {
    if (square && rho_c > 0.1) return rho_c <= 10.0 * rho_r ? 1 : 0;
    return 1;
  }
  if (square && rho_r > 0.1) return rho_r > 10.0 * rho_c ? 1 : 0;
  return 0;
}

}  // namespace pm

extern "C" PM_API int PMoptimize(pPMmodel pModel, int nMethod, int* pnStatus) {
  if (!pModel) return PMERR_NULL_POINTER;
  return pm::api_guard([&] {
    // Ctrl-C stops the run (when the model allows it) instead of the host.
    pm::CtrlcScope ctrlc(pModel);
    return pm::optimize(pModel, nMethod, pnStatus);
  });
}

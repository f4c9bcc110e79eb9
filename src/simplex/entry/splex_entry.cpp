// The LP simplex entry and the solve driver: build the work record from the
// model, load a start basis, run the dual or the primal simplex, switch
// between them while a run asks for it, re-solve unscaled when the data are
// badly scaled, install the solution and report the run.
#include "simplex/entry/splex_entry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/alloc.h"
#include "core/param/param_blocks.h"
#include "lu/lu_interface.h"
#include "model/record/model.h"
#include "model/info/profiler.h"
#include "model/record/results.h"
#include "model/info/stats.h"
#include "simplex/dual/dual_internal.h"
#include "simplex/diag/dump.h"
#include "simplex/record/exit_states.h"
#include "simplex/prep/lp_prep.h"
#include "simplex/record/splex_alloc.h"
#include "simplex/entry/splex_install.h"
#include "simplex/record/splex_pam.h"
#include "simplex/entry/splex_start.h"
#include "simplex/entry/verdict.h"

namespace pm {

namespace {

constexpr int kSwitchesToPrimal = 2;
constexpr int kSwitchesToDual = 3;
constexpr int kCallsOptimize = 11;
constexpr int kCallsSolve = 13;
constexpr int kMaxSwitchPasses = 10;
// A matrix whose coefficient magnitudes span more than 2^52 is badly scaled.
constexpr double kBadScaleRatio = 4503599627370496.0;

bool counters_on(const ModelRecord* model) {
  return model && model->splex_pam && (model->splex_pam->profiler_level & 0x800) &&
         model->counter_table;
}

int count_event(ModelRecord* model, int id) {
  if (!counters_on(model)) return 0;
  return ++model->counter_table[id].counter;
}

int lp_prtfg(const ModelRecord* model) {
  return model && model->splex_pam ? model->splex_pam->lp_prtfg : 0;
}

int lp_printlevel(const ModelRecord* model) {
  return model && model->splex_pam ? model->splex_pam->lp_printlevel : 0;
}

// After a run the record's statuses describe a proper basis: later runs of
// either method start from it instead of a crash basis.
void keep_basis(GLP* glp) {
  int basics = 0;
  for (int j = 0, N = glp->n + glp->m; j < N; ++j) basics += glp->cbas[j] >= 0;
  if (basics == glp->m) glp->slackbas = 0;
}

// One run of the method that `dual` and `iusol` select; its error code.
int run_method(GLP* glp) {
  int code;
  if (glp->dual) {
    code = dsimplex(glp);
  } else if (glp->iusol) {
    code = psimplex_phase1_mode(glp);
  } else {
    code = psimplex(glp);
  }
  keep_basis(glp);
  return pmi_spx_ret2err(glp, code);
}

// The dual ends "infeasible or unbounded" when it finds no dual feasible
// point: the primal, started from the dual's last basis, then decides
// between a primal infeasible model (its phase one fails) and an unbounded
// one (its phase two finds a ray), so callers get a verdict they can use.
int decide_dual_infeasible(GLP* glp) {
  if (glp->xstat != XSTAT_INFORUNB || !glp->dual) return 0;
  if (glp->prtfg)
    pmi_spx_log(glp, glp->prtfg, "\nDual infeasible; the primal decides between infeasible and unbounded");
  glp->dual = 0;
  glp->xstat = XSTAT_CONT;
  if (int err = run_method(glp)) return err;
  if (glp->xstat == XSTAT_SWITCH) return pmi_spx_switch_loop(glp);
  return 0;
}

// Largest over smallest nonzero magnitude of the model's matrix (0 when it
// has no nonzero) and of its objective.
void coefficient_ratios(const ModelRecord* model, double* aratio, double* cratio) {
  double amax = 0.0, amin = 1e30, cmax = 0.0, cmin = 1e30;
  for (int j = 0; j < model->n_vars; ++j) {
    const int b = model->column_starts ? model->column_starts[j] : 0;
    const int len = model->column_lengths ? model->column_lengths[j] : 0;
    for (int k = 0; k < len; ++k) {
      const double a = std::fabs(model->values[b + k]);
      if (a == 0.0) continue;
      amax = std::max(amax, a);
      amin = std::min(amin, a);
    }
    const double c = model->objective ? std::fabs(model->objective[j]) : 0.0;
    if (c != 0.0) {
      cmax = std::max(cmax, c);
      cmin = std::min(cmin, c);
    }
  }
  *aratio = amax > 0.0 ? amax / amin : 0.0;
  *cratio = cmax > 0.0 ? cmax / cmin : 0.0;
}

// The run statistics block (trace level) or the closing line.
void report_run(GLP* glp, ModelRecord* model) {
  if (!glp) return;
  const int prtfg = lp_prtfg(model);
  if (prtfg > 0) {
    const double it = glp->iter;
    const double nf = glp->nfact;
    const int m = glp->m, n = glp->n;
    const double mm1 = static_cast<double>(m) * (m - 1);
    pmi_spx_log(glp, glp->prtfg, "\niters/fact          = %8g", it / nf);
    pmi_spx_log(glp, glp->prtfg, "\npivrow (s/d)        = %8d/%-8d", glp->pivrow->nsparse,
                glp->pivrow->ndense);
    pmi_spx_log(glp, glp->prtfg, "\npivcol (s/d)        = %8d/%-8d", glp->colvec->nsparse,
                glp->colvec->ndense);
    pmi_spx_log(glp, glp->prtfg, "\nbinvi  (s/d)        = %8d/%-8d", glp->binvi->nsparse,
                glp->binvi->ndense);
    pmi_spx_log(glp, glp->prtfg, "\nblist  (s/d)        = %8d/%-8d", glp->btrout->nsparse,
                glp->btrout->ndense);
    pmi_spx_log(glp, glp->prtfg, "\ncalls to nrdcdiff   = %8d (%.1f per factor)", glp->nrdcdiff,
                glp->nrdcdiff / nf);
    pmi_spx_log(glp, glp->prtfg, "\ncalls to full-pricer= %8d (%.1f iters per full-price)",
                glp->nfullprice, it / (glp->nfullprice + 1));
    pmi_spx_log(glp, glp->prtfg, "\npivcol.len (avr)    = %8.1f/%-8d", glp->nzcolsum / (it + 0.001),
                m);
    pmi_spx_log(glp, glp->prtfg, "\npcolal (last fact.) = %8.1f/%-8d (%4.2f)", glp->nzcolavg, m,
                100.0 * glp->nzcolavg / m);
    pmi_spx_log(glp, glp->prtfg, "\npivrow.len (avr)    = %8.1f/%-8d", glp->nzrowsum / (it + 0.001),
                n + m);
    pmi_spx_log(glp, glp->prtfg, "\nprowal (last fact.) = %8.1f/%-8d (%4.2f)", glp->nzrowavg, n + m,
                100.0 * glp->nzrowavg / (n + m));
    pmi_spx_log(glp, glp->prtfg, "\nbinvi (avr)         = %8.1f/%-8d", glp->binvisum / it, m);
    pmi_spx_log(glp, glp->prtfg, "\nbinvi-f (avr)       = %8.1f/%-8d", glp->binvifsum / it, m);
    const int ln = PMI_lu_num_lnonz(glp), un = PMI_lu_num_unonz(glp), pn = PMI_lu_num_pnonz(glp);
    pmi_spx_log(glp, glp->prtfg, "\nlnonz               = %8d (%4.2f)", ln, ln / mm1);
    pmi_spx_log(glp, glp->prtfg, "\nunonz               = %8d (%4.2f)", un, un / mm1);
    pmi_spx_log(glp, glp->prtfg, "\npnonz               = %8d (%4.2f)", pn,
                static_cast<double>(pn) / m);
    pmi_spx_log(glp, glp->prtfg, "\ncutoff flag1 count  = %8d (%4.2f)", glp->ncutoff1,
                glp->ncutoff1 / it);
    pmi_spx_log(glp, glp->prtfg, "\ncutoff flag2 count  = %8d (%4.2f)", glp->ncutoff2,
                glp->ncutoff2 / it);
  } else if (lp_printlevel(model) > 0 && model && model->sol) {
    const SolutionRecord* s = model->sol;
    PMlogmod(model, 1,
                "\nFinished solving, status:%d, Objval:%g, Iter:%g, Feas:(%e,%e), Time:%.2f (o)\n",
                s->primal_status, s->pobj, glp->iterbase + glp->iter, s->pinfeas, s->dinfeas,
                static_cast<double>(lt_get_sec(s->elapsed_time)));
  }
}

// Adds the LU engine's profile counts into the LU range of the model's
// profiler table.
void accumulate_lu_profile(GLP* glp) {
  const ProfilerEntry* lu = PMI_lu_profiles(glp);
  if (!glp->prof || !lu) return;
  int first = 0, last = 0;
  PMIprofGetModeRange(256, &first, &last);
  PMIprofAccumRange(glp->prof, first, last, lu, 0);
}

// Logs the used rows of a profile table of `count` rows, in the layout of
// the model's profiler display.
void display_table(ModelRecord* model, const ProfilerEntry* table, int count) {
  if (!model || !table || count <= 0) return;
  PMlogmod(model, 1, "\n\nProfiler results covering region %s-%s\n", table[0].name,
           table[count - 1].name);
  PMlogmod(model, 1, "PRF| %32s (%3s) %10s %10s \n", "Profiled Context", "id", "calls", "cpu");
  PMlogmod(model, 1, "PRF| %32s (%3s) %10s %10s \n", "----------------", "---", "----------",
           "----------");
  for (int i = 0; i < count; ++i)
    if (table[i].calls > 0)
      PMlogmod(model, 1, "PRF| %32s (%03d) %10d %10.3f\n", table[i].name, table[i].id,
               table[i].calls, table[i].seconds);
}

// The simplex profile (the rows up to id 47 of the model's table), then
// the LU engine's own profile, under the conditions of the model's display.
void display_profiles(GLP* glp) {
  ModelRecord* model = glp->model;
  if (!model || !model->splex_pam || model->splex_pam->profiler_level <= 0 ||
      !model->log_relay)
    return;
  if (glp->prof && glp->prof == model->profiler_table)
    PMIprofDisplay(model, 0, 47);
  else if (glp->prof)
    display_table(model, glp->prof, 48);
  display_table(model, PMI_lu_profiles(glp), PMI_lu_num_profiled(glp));
}

// Debugging aid: an infeasible verdict is checked by the outside LP solver;
// when that solver finds the model not infeasible, the model is exported to
// "falseinf<k>.ptx" (k: the count of solve-driver calls). Only a completed
// outside solve counts: a solver that is missing or fails proves nothing.
// The check leaves the run as it found it: the work record stays with the
// model (it is detached while the outside solver runs, so that the
// dispatch cannot release it) and its solution is installed again.
void check_false_infeasibility(GLP* glp, ModelRecord* model) {
  const int k = model->counter_table[kCallsSolve].counter;
  GLP* const kept = model->glp;
  model->glp = nullptr;
  PMsetModelIntParameter(model, PM_IPARAM_SPLEX_USE_EXTERNAL, 1);
  const int rc = PMoptimize(model, 0, nullptr);
  const int status = model->sol ? model->sol->primal_status : 3;
  if (rc == 0 && status != 3) {
    char name[64];
    std::snprintf(name, sizeof name, "falseinf%u.ptx", static_cast<unsigned>(k));
    PMwritePEMLOFile(model, name);
    std::printf("\nWarning: exporting inconsistent model. Status: %d\n", status);
    std::fflush(stdout);
  }
  PMsetModelIntParameter(model, PM_IPARAM_SPLEX_USE_EXTERNAL, 0);
  if (model->glp && model->glp != kept) freeglp(model->glp);
  model->glp = kept;
  pmi_spx_install_sol(glp, model);
}

}  // namespace

int pmi_spx_ret2err(GLP* glp, int code) {
  int err = 0;
  switch (code) {
    case 2: err = PMERR_OUT_OF_MEMORY; break;
    case 3: err = PMERR_NUMERIC_INSTABILITY; break;
    case 9: err = PMERR_USER_INTERRUPT; break;
    case 10: err = PMERR_SOLPOOL_FULL; break;
    default: break;
  }
  if (err && glp && glp->model) {
    ModelRecord* model = glp->model;
    if (model->sol) model->sol->model_status = 14;
    model->last_optim_error = err;
  }
  return err;
}

void pmi_spx_switch_pord(GLP* glp) {
  if (!glp) return;
  if (glp->dual) {
    count_event(glp->model, kSwitchesToPrimal);
    glp->dual = 0;
  } else {
    count_event(glp->model, kSwitchesToDual);
    glp->dual = 1;
  }
}

int pmi_spx_set_hiuflag(GLP* glp, int value) {
  if (glp) glp->iusol = value;
  return 0;
}

void PMsplexResetTime(ModelRecord* model) {
  if (!model) return;
  const lt_time now = lt_get_cputime();
  if (model->glp) model->glp->start = now;
  model->created_time2 = now;
  if (model->sol) model->sol->start_time = now;
}

int pmi_spx_switch_loop(GLP* glp) {
  if (!glp) return PMERR_NULL_POINTER;
  ModelRecord* model = glp->model;
  const bool reopt = (glp->spxflags & 0x2) != 0;
  const char* prefix = reopt ? "(Reopt) " : "";
  const int trace = lp_prtfg(model);
  int pass = 0;
  while (glp->xstat == XSTAT_SWITCH) {
    pass += 1;
    if (pass > kMaxSwitchPasses) {
      if (model && model->sol) model->sol->model_status = reopt ? 12 : 14;
      if (model) model->last_optim_error = PMERR_NUMERIC_INSTABILITY;
      if (trace) {
        pmi_spx_log(glp, 1, "\nWARNING: Simplex %sfailed to recover from stat=%d, #pass=%d", prefix,
                    XSTAT_SWITCH, pass);
        pmi_spx_log(glp, 1, "\nWARNING: Simplex will return numerical instability");
      }
      return PMERR_NUMERIC_INSTABILITY;
    }
    if (trace) pmi_spx_log(glp, 1, "\nRecovering %sfrom stat=%d, #pass=%d", prefix, XSTAT_SWITCH, pass);
    glp->xstat = XSTAT_CONT;
    pmi_spx_switch_pord(glp);
    if (glp->dual && !reopt) {
      glp->dpricing = 3;
      if (trace) pmi_spx_log(glp, 1, "\nUsing dprice=%d in switch-loop", 3);
    }
    if (int err = run_method(glp)) return err;
  }
  return 0;
}

int pmi_spx_solve(GLP* glp, ModelRecord* model, int prevstate) {
  if (!glp) return PMERR_NULL_POINTER;
  count_event(model, kCallsSolve);
  if (int err = run_method(glp)) return err;
  const int st = glp->xstat;
  if (prevstate == XSTAT_OPT && st != XSTAT_OPT && st != XSTAT_ITERLIM && st != XSTAT_TIMELIM &&
      st != 9 && st != XSTAT_CUTOFF)
    glp->xstat = XSTAT_SWITCH;
  if (glp->xstat == XSTAT_SWITCH) {
    if (int err = pmi_spx_switch_loop(glp)) return err;
  }
  if (int err = decide_dual_infeasible(glp)) return err;
  if (glp->xstat == XSTAT_INF || glp->xstat == XSTAT_INFORUNB || glp->xstat == XSTAT_UNB) {
    const ModelRecord* data = model ? model : glp->model;
    if (data && glp->scale != 0) {
      double aratio = 0.0, cratio = 0.0;
      coefficient_ratios(data, &aratio, &cratio);
      // Re-solve unscaled when the matrix is badly scaled, or when the
      // objective has nonzeros and the record asks for it (bit 0x2000).
      if (aratio > kBadScaleRatio || (cratio != 0.0 && (glp->spxflags & 0x2000))) {
        if (int err = pmi_unscale_opt(glp, 1, 0)) return err;
      }
    }
  }
  // A verdict is reported only when the model's own data confirm it.
  if (model) {
    if (int err = pmi_spx_settle_verdict(glp, model)) return err;
  }
  if (glp->profmode & 2) accumulate_lu_profile(glp);
  if (model) {
    if (int err = pmi_spx_install_sol(glp, model)) return err;
  }
  if (model && glp->dynobjmode > 0) pmi_polish_basis(glp, model);
  if ((glp->profmode & 1) && (lp_prtfg(glp->model) & 0x1000)) display_profiles(glp);
  if (model && (lp_prtfg(glp->model) & 0x40000) && counters_on(model) &&
      glp->xstat == XSTAT_INF)
    check_false_infeasibility(glp, model);
  return 0;
}

int PMsplexOptimize(ModelRecord* model, int method) {
  if (!model) return PMERR_NULL_POINTER;
  SplexPam* sp = model->splex_pam;
  if (!sp) return PMERR_INTERNAL_ERROR;
  model->last_optim_error = 0;
  const int cnt = count_event(model, kCallsOptimize);
  const int prtfg = sp->lp_prtfg;
  const bool talk = prtfg != 0 || sp->lp_printlevel > 0;
  if (talk) {
    const double timlim = prtfg == 3 ? -99.0 : (model->solver_pam ? model->solver_pam->timlmt : -1.0);
    PMlogmod(model, 1,
                "\nOptimizing model (rows:%d, cols:%d, nnz:%d, cnt:%d, itrlim:%g, timlim:%g) ... ",
                model->n_cons, model->n_vars, model->nonzero_count, cnt, sp->lp_itrlmt, timlim);
  }
  int result = 0;
  bool sprint_bit_set = false;
  int* status = nullptr;
  double* values = nullptr;
  int prevstate = -1;
  GLP* glp = nullptr;
  if (method == 11) {
    PMupdate_bitmask_on(model, PM_IPARAM_LP_XMODE, 16);
    sprint_bit_set = true;
    method = 1;
  }
  do {
    if (sp->lp_xmode & 16) {
      double cmax = 0.0;
      for (int j = 0; j < model->n_vars; ++j)
        cmax = std::max(cmax, model->objective ? std::fabs(model->objective[j]) : 0.0);
      const double penalty = std::max(std::sqrt(static_cast<double>(model->n_vars)) * cmax, sp->lp_bigm);
      if ((result = PMaddArtColumns(model, 0, penalty)) != 0) break;
      int level = 0;
      PMI_get_base_printlevel(model, &level);
      PMI_DisplayBaseSize(model, level > 0);
    }
    if (sp->prepmode != 0) {
      int done = 0;
      result = prepOptimize(model, method, &status, &values, &done, &prevstate, nullptr);
      if (result != 0 || done) break;
    }
    if (!model->sol || model->sol->col_capacity < model->n_vars ||
        model->sol->row_capacity < model->n_cons) {
      if ((result = PMallocateSolution(model)) != 0) break;
    }
    if (model->glp) {
      freeglp(model->glp);
      model->glp = nullptr;
    }
    int err = 0;
    glp = lpini(model, model->pars.objsense, model->n_cons, model->n_vars, model->objective,
                model->column_starts, model->column_lengths, model->row_indices,
                model->objective_constant, model->values, model->rhs, model->lower_bounds,
                model->upper_bounds, model->row_senses, &err);
    model->glp = glp;
    if (!glp) {
      if (model->sol) model->sol->model_status = 14;
      model->last_optim_error = PMERR_OUT_OF_MEMORY;
      result = err ? err : PMERR_OUT_OF_MEMORY;
      break;
    }
    glp->dual = method == 2 ? 1 : 0;
    // The time limit counts from the solve's start; a solution record that
    // holds none yet starts now.
    if (model->sol) {
      if (model->sol->start_time.sec == 0 && model->sol->start_time.ms == 0)
        model->sol->start_time = glp->start;
      glp->start = model->sol->start_time;
    }
    glp->presolved = 0;
    glp->spxflags &= ~0xf;
    bool run = true;
    bool prepert_kept = false;  // pre-perturbation bit to give back after the cleanup
    if (sp->prepmode != 0 && status) {
      if (PMI_spx_loadbas(glp, status, values) != 0) {
        result = PMERR_OUT_OF_MEMORY;
        if (model->sol) model->sol->model_status = 14;
        model->last_optim_error = PMERR_OUT_OF_MEMORY;
        run = false;
      } else {
        if (prtfg > 1)
          PMlogmod(model, 1, "\nNumber of superbasic variables = %d.", glp->nsuperbas);
        glp->dual = 0;
        // The loaded basis is the reduced LP's optimum mapped back: a
        // perturbation of its degenerate basics at the start would only be
        // taken off again, at the price of a refactorization, by the
        // optimality check that usually follows at once. Later runs on this
        // record (warm starts) get the bit back.
        prepert_kept = (glp->umode & 0x10) != 0;
        glp->umode &= ~0x10;
      }
      pm_free(&status);
      pm_free(&values);
    }
    if (run) {
      if (talk) PMlogmod(model, 1, "\nSolving...");
      if (sp->lp_xmode & 16) {
        result = pmi_spx_sprint(glp, model);
        glp = model->glp;
        if (!glp) break;
      } else {
        result = pmi_spx_solve(glp, model, prevstate);
      }
      if (prepert_kept && model->glp) model->glp->umode |= 0x10;
    }
    if (model->sol) {
      const lt_time now = lt_get_realtime();
      model->sol->elapsed_time = lt_diff_time(&now, &model->sol->start_time);
    }
    report_run(glp, model);
  } while (false);
  pm_free(&status);
  pm_free(&values);
  if (result == PMERR_OUT_OF_MEMORY && model->glp) {
    freeglp(model->glp);
    model->glp = nullptr;
  }
  if (sprint_bit_set) PMupdate_bitmask_off(model, PM_IPARAM_LP_XMODE, 16);
  if (result != 0 && model->last_optim_error == 0) model->last_optim_error = result;
  return result;
}

}  // namespace pm

extern "C" PM_API int PMupdate_bitmask_on(pPMmodel pModel, int nParameter, int nMask) {
  int value = 0;
  if (int rc = PMgetModelIntParameter(pModel, nParameter, &value)) return rc;
  return PMsetModelIntParameter(pModel, nParameter, value | nMask);
}

extern "C" PM_API int PMupdate_bitmask_off(pPMmodel pModel, int nParameter, int nMask) {
  int value = 0;
  if (int rc = PMgetModelIntParameter(pModel, nParameter, &value)) return rc;
  PMsetModelIntParameter(pModel, nParameter, value & ~nMask);
  return 0;
}

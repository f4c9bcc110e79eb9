// Dual simplex main loop: the pass (basis update or refactorization,
// recomputation on fresh factors, termination and progress checks, one
// iteration), the decision at the end of a run and the clean-up.
#include <cstdio>

#include "core/alloc.h"
#include "lu/lu_interface.h"
#include "model/record/model.h"
#include "simplex/dual/dual_internal.h"
#include "simplex/record/exit_states.h"
#include "simplex/diag/path_helpers.h"
#include "simplex/record/pivot_history.h"
#include "simplex/primal/primal_internal.h"
#include "simplex/diag/splex_log.h"
#include "simplex/record/splex_pam.h"
#include "simplex/entry/timelapsed.h"
#include "simplex/record/tolerances.h"

namespace pm {

namespace {

// Calls of dsimplex in the process; only numbers the runs in the log.
thread_local int t_cntlp = 0;

// Refactorizations in a row without a pivot before the dual gives up and
// hands the LP over (a phase change, a feasibility check and a perturbation
// restart each legitimately ask for one or two).
constexpr int kMaxIdleRefactors = 25;

bool mip_solve(const GLP* glp) {
  return glp->mipmode || (glp->model && glp->model->splex_pam && glp->model->splex_pam->mipmode);
}

void raise_markowitz_end(GLP* glp) {
  double b = glp->mkweps;
  PMI_lu_get_dpar(glp, 1103, &b);
  if (b <= 0.88 && b + 0.02 >= glp->mkweps) {
    PMI_lu_set_dpar(glp, 1103, b + 0.02);
    glp->mkweps = b + 0.02;
    if (glp->prtfg)
      pmi_spx_trace(glp, "new _mkweps:%g, fiter:%d, rcond:%g, cond2est:%g, file=%s(%d)", b + 0.02,
                    glp->fiter, glp->rcond, glp->condest2, PM_SPX_HERE);
  }
}

void raise_reps(GLP* glp) {
  const double r = 10.0 * glp->reps;
  if (glp->reps_min <= r && r <= glp->reps_max) {
    glp->reps = r;
    if (glp->prtfg)
      pmi_spx_trace(glp, "new reps:%e (factor:%e), file=%s(%d)", r, 10.0, PM_SPX_HERE);
  }
}

double nonbasic_value(const GLP* glp, int j) {
  switch (glp->cbas[j]) {
    case -1:
    case -4: return glp->lb[j];
    case -2: return glp->ub[j];
    default: return 0.0;
  }
}

// Releases nonbasic variables that sit on an artificial bound (phase 3);
// true when one was met.
bool release_artificial(GLP* glp) {
  bool met = false;
  const double b = glp->bndinf;
  for (int j = 0, N = glp->n + glp->m; j < N; ++j) {
    const int st = glp->cbas[j];
    if ((st == -1 || st == -4) && glp->lb[j] <= -b) {
      glp->cbas[j] = -3;
      met = true;
    } else if (st == -2 && glp->ub[j] >= b) {
      glp->cbas[j] = glp->lb[j] <= -b ? -3 : -1;
      met = true;
    }
  }
  if (met) pmi_set_xstat_unless(glp, XSTAT_SWITCH, PM_SPX_HERE);
  return met;
}

void free_doubles(double** p) { pm_free(p); }

}  // namespace

int drecover(GLP* glp, double* d) {
  if (!glp || !d) return 0;
  for (int i = 0; i < glp->m; ++i) {
    const int j = glp->n + i;
    if (glp->cbas[j] == -1 || glp->cbas[j] == -4) d[j] = -d[j];
  }
  return 0;
}

void pmi_dual_free(GLP* glp) {
  if (!glp) return;
  free_doubles(&glp->dnorm);
  free_doubles(&glp->dnormsave);
  free_doubles(&glp->cshift);
  free_doubles(&glp->dpertsave);
  pm_free(&glp->cndlist);
  char* raw = reinterpret_cast<char*>(glp->ratq);
  pm_free(&raw);
  glp->ratq = nullptr;
  raw = reinterpret_cast<char*>(glp->rowmat);
  pm_free(&raw);
  glp->rowmat = nullptr;
  pm_free(&glp->rownnb);
  pm_free(&glp->rowind_pool);
  pm_free(&glp->rowxref_pool);
  pm_free(&glp->rowval_pool);
  if (glp->colxref_pool) {
    for (int j = 0, N = glp->n + glp->m; glp->col && j < N; ++j) glp->col[j].xref = nullptr;
    pm_free(&glp->colxref_pool);
  }
}

int dsimplex(GLP* glp) {
  if (!glp) return 2;
  // Entry.
  t_cntlp += 1;
  if (glp->prtfg == 3) t_cntlp = 0;
  const double entry_ceps = glp->ceps;
  const double saved_ceps_user = glp->ceps_user;
  const int entry_wfact = glp->wfact;
  const int entry_eta = PMI_lu_eta_size(glp);
  int objscaled = 0;
  double objscale = 1.0;
  double pertbase = 1000.0;
  glp->dual = 1;
  glp->luask = (glp->oprfree & 0x8000) != 0;
  if (mip_solve(glp)) glp->dphase = 0;
  if (glp->dpswitch > 3) pertbase = 0.0;
  double maxoc = 0.0;
  for (int j = 0, N = glp->n + glp->m; j < N; ++j)
    if (glp->cost[j] > maxoc || -glp->cost[j] > maxoc) maxoc = glp->cost[j] > 0 ? glp->cost[j] : -glp->cost[j];
  glp->maxoc = maxoc;
  if (dlpini(glp, glp->slackbas ? nullptr : glp->cbas) != 0) {
    if (glp->prtfg > 0) std::fflush(stdout);
    return 2;
  }
  // Work-record dump at each start (print-flag bit 0x20000000).
  if ((glp->prtfg & 0x20000000) && t_cntlp >= 0) fwrite_glp(glp, nullptr, -t_cntlp, 0x3);
  glp->pivi = 0;
  glp->pivj = -1;
  bool pivot_pending = false;
  if (entry_wfact == 0 && entry_eta == 0 && glp->crcflag == 0 && (glp->spxflags & 0x200) &&
      PMI_lu_tpos(glp) == 0 && PMI_lu_stat(glp) == 0) {
    glp->wfact = WFACT_NO;
    glp->wfactcnt[WFACT_NO] += 1;
    compute_redcost(glp, &pertbase);
    compute_dinfeas(glp, &pertbase);
    if (glp->xstat != XSTAT_SWITCH) {
      choose_dual_phase(glp);
      compute_rhs(glp);
      compute_pinfeas(glp);
    }
    glp->pivi = -1;
  }
  glp->spxflags &= ~0x200;
  int result = 0;
  int* fixlist = nullptr;
  glp->nfixbas = 0;
  for (int p = 0; p < glp->m; ++p) {
    const int v = glp->rbas[p];
    if (v < glp->n && glp->lb[v] == glp->ub[v]) glp->nfixbas += 1;
  }
  bool skip_loop = false;
  if (glp->nfixbas > 0) {
    if (IntCalloc(&fixlist, static_cast<alloc_count>(glp->nfixbas), PM_HERE) != 0) {
      result = 2;
      skip_loop = true;
    } else {
      int k = 0;
      for (int p = 0; p < glp->m; ++p) {
        const int v = glp->rbas[p];
        if (v < glp->n && glp->lb[v] == glp->ub[v]) fixlist[k++] = v;
      }
    }
  }
  glp->ndegen = 0;
  if (glp->prtfg) {
    const bool quiet = glp->prtfg == 3;
    pmi_spx_log(glp, glp->prtfg,
                "\n%s dual simplex.  (LP=%d, m=%d, n=%d, nonz=%d, nint=%d, xstat = %d, time:%d, "
                "tlim:%g, ilim:%g, shifts=%d, nfixbas:%d)",
                (glp->spxflags & 0x2) ? "Reentering" : "Entering", t_cntlp, glp->m, glp->n,
                glp->nzcap, pmi_numint(glp), glp->xstat, quiet ? -99 : glp->start.sec,
                quiet ? -99.0 : glp->tlim, glp->ilim, -1, glp->nfixbas);
  }
  dprinfo2h(glp);
  glp->iter0 = glp->iter;
  if (glp->nfact & 1) glp->nfact += 1;
  int eta = PMI_lu_eta_size(glp);
  bool to_end = skip_loop;
  bool have_cond = false;
  int pool_repeat = 0, pool_pivots = 0;  // alternative-optima enumeration
  int idle_passes = 0;
  // Refactorizations in a row without a pivot between them; each one that
  // changes nothing would be followed by the same request for ever.
  int idle_refactors = 0;
  double iter_at_refactor = glp->iter;

  while (!to_end) {
    // 1. Final state on fresh factors.
    if (eta == 0 && glp->xstat != XSTAT_CONT) break;
    if (glp->wfact != 0) {
      if (glp->iter != iter_at_refactor) {
        iter_at_refactor = glp->iter;
        idle_refactors = 0;
      } else if (++idle_refactors > kMaxIdleRefactors) {
        if (glp->prtfg)
          pmi_spx_trace(glp, "%d refactorizations without a pivot (wfact=%d), file=%s(%d)",
                        idle_refactors, glp->wfact, PM_SPX_HERE);
        glp->dpswitch += 1;
        pmi_set_xstat(glp, XSTAT_SWITCH, PM_SPX_HERE);
        break;
      }
    }
    // 2-3. Basis update or refactorization.
    if (glp->wfact != 0 || (glp->pivi >= 0 && pivot_pending)) {
      do {
        result = PMI_spx_bupdate(glp);
      } while (result == 1 || result == 4);
      pivot_pending = false;
    }
    if (result == 2) {
      skip_loop = true;
      break;
    }
    if (result == 3) {
      if (glp->dpswitch > 4) {
        skip_loop = true;
        break;
      }
      glp->dpswitch += 1;
      pmi_set_xstat_unless(glp, XSTAT_SWITCH, PM_SPX_HERE);
      result = 0;
      break;
    }
    // 4.
    eta = PMI_lu_eta_size(glp);
    // 5. Recomputation on fresh factors.
    if (glp->fiter == 0 || glp->itercb || glp->altopt) {
      if (glp->itercb && !glp->altopt) glp->itercb(glp, 0);
      compute_redcost(glp, &pertbase);
      compute_dinfeas(glp, &pertbase);
      if (glp->xstat == XSTAT_SWITCH) break;
      choose_dual_phase(glp);
      compute_rhs(glp);
      compute_pinfeas(glp);
      if (glp->altopt) {
        const int r = pmi_check_optpool(glp, &pool_repeat, &pool_pivots);
        if (r != 0) {
          result = r;
          skip_loop = true;
          break;
        }
        if (glp->xstat == XSTAT_OPT) {
          pmi_get_basis_cond1est(glp);
          have_cond = true;
          break;
        }
      }
    }
    // 6. Termination test.
    const int term = glp->dphase == 3
                         ? check_terminate_phase3(glp, &objscaled, &objscale, entry_ceps)
                         : check_terminate_phase12(glp, &objscaled, &objscale, entry_ceps);
    result = term > 0 ? 0 : term;
    if (glp->spxflags & 0x80) pmi_undo_eps2cond(glp);
    // 7.
    if (result < 0) {
      result = 9;
      skip_loop = true;
      break;
    }
    // 8.
    if (glp->xstat == XSTAT_ITERLIM || glp->xstat == XSTAT_TIMELIM ||
        glp->xstat == XSTAT_CUTOFF)
      break;
    // 9-10. Progress check and log line once per factorization cycle.
    if (glp->fiter == 0 && glp->wfact == 0) {
      dual_check_progress(glp, &pertbase, entry_ceps);
      if (glp->nfact & 1) {
        glp->ndegen0 = glp->ndegen;
        glp->iter0 = glp->iter;
      }
      dprinfo2(glp);
    } else if (glp->itercb || (glp->prtfg & 0x10000)) {
      dprinfo2(glp);
    }
    // 11. Iteration.
    if (glp->xstat == XSTAT_SWITCH) break;
    if (glp->wfact == 0 && glp->xstat == XSTAT_CONT) {
      const double before = glp->iter;
      result = getrow(glp, fixlist);
      if (glp->iter > before) pivot_pending = true;
      // A pass that neither pivots nor asks for anything changes nothing;
      // repeated, it would repeat for ever (every pivot of the remaining
      // rows refused on fresh factors): hand the LP to the primal method.
      if (result == 0 && glp->iter == before && glp->wfact == 0 &&
          glp->xstat == XSTAT_CONT) {
        if (++idle_passes >= 3) {
          glp->dpswitch += 1;
          pmi_set_xstat(glp, XSTAT_SWITCH, PM_SPX_HERE);
          break;
        }
      } else {
        idle_passes = 0;
      }
      if (result == 1) {
        if (glp->dpswitch > 4 || mip_solve(glp)) {
          result = 3;
          skip_loop = true;
          break;
        }
        glp->dpswitch += 1;
        pmi_set_xstat_unless(glp, XSTAT_INF, PM_SPX_HERE);
        pmi_get_basis_cond1est(glp);
        have_cond = true;
        result = 0;
        break;
      }
      if (result == 2) result = 0;
    }
    // 12. The engine's own refactorization request.
    if (glp->luask && glp->wfact == 0) {
      const int w = PMI_lu_get_wfact(glp);
      if (w) pmi_raise_wfact(glp, w, PM_SPX_HERE);
    }
  }

  // End decision.
  bool artificial = false;
  if (!skip_loop) {
    if (glp->xstat != XSTAT_SWITCH && !have_cond) pmi_get_basis_cond1est(glp);
    if (glp->xstat == XSTAT_INF) {
      if (glp->cond1est > 1e15) {
        glp->dpswitch += 1;
        pmi_set_xstat(glp, XSTAT_SWITCH, PM_SPX_HERE);
        if (glp->prtfg)
          pmi_spx_log(glp, glp->prtfg, "\nWARNING: ignoring infeasibility signal, set xstat:%d", 7);
        PMI_spx_set_biden(glp, glp->cbas, glp->rbas);
        raise_markowitz_end(glp);
        raise_reps(glp);
        glp->reps0 = glp->reps;
      } else if (glp->spxflags & 0x10) {
        glp->dpswitch += 1;
        pmi_set_xstat(glp, XSTAT_SWITCH, PM_SPX_HERE);
        if (glp->prtfg)
          pmi_spx_log(glp, glp->prtfg,
                      "\nWARNING: overridden infeasibility signal (proven to be primal feasible), "
                      "set xstat:%d",
                      7);
        raise_markowitz_end(glp);
        if (glp->cond1est > 1e8) {
          raise_reps(glp);
          glp->reps0 = glp->reps;
        }
      }
    }
    double s = 0.0;
    if (glp->xstat == XSTAT_OPT) {
      for (int j = 0; j < glp->n; ++j) {
        const int st = glp->cbas[j];
        s += glp->cost[j] * (st >= 0 ? glp->xb[st] : nonbasic_value(glp, j));
      }
      if (glp->dphase == 3) artificial = release_artificial(glp);
    } else if (glp->dphase == 3 && (glp->xstat == XSTAT_INF || glp->xstat == XSTAT_UNB ||
                                    glp->xstat == XSTAT_SWITCH)) {
      artificial = release_artificial(glp);
    }
    const int st = glp->xstat;
    if ((st == XSTAT_OPT || st == XSTAT_INF) && !glp->pert) {
      if (st == XSTAT_OPT) glp->objuser = glp->pobjs = (s / glp->oscal + glp->objconst) * glp->sense;
      result = 0;
    } else if (st == XSTAT_OPT || st == XSTAT_INF) {
      if (st == XSTAT_INF && glp->dpswitch > 50) {
        result = 3;
      } else {
        pmi_set_xstat(glp, XSTAT_SWITCH, PM_SPX_HERE);
        if (glp->prtfg)
          pmi_spx_log(glp, glp->prtfg, "\nEnding perturbation. wfact=%d, stat=%d, npinf=%d",
                      glp->wfact, 7, glp->npinf);
        glp->pert = 0;
        glp->dpswitch += 1;
        result = 0;
      }
    } else if (st == XSTAT_SWITCH) {
      if (glp->prtfg) {
        if (glp->pert)
          pmi_spx_log(glp, glp->prtfg, "\nEnding perturbation. wfact=%d, stat=%d, npinf=%d",
                      glp->wfact, glp->xstat, glp->npinf);
        if (artificial)
          pmi_spx_log(glp, glp->prtfg,
                      "\nWarning: some nonbasics are at artificial bounds. (stat = %d)", glp->xstat);
      }
      glp->pert = 0;
      glp->dpswitch += 1;
      result = 0;
    } else if (st == XSTAT_CUTOFF) {
      glp->objuser = glp->sense * glp->pobj;
      result = 0;
    } else {
      result = 0;
    }
  }

  // Exit.
  if (glp->nreject > 0) pmi_unreject_allcol(glp);
  if (glp->nexclude > 0) pmi_unexclude_allcol(glp);
  if (glp->npshift > 0) {
    pmi_remove_pshifts(glp);
  } else {
    pmi_restore_bnds(glp);
  }
  dprinfo2(glp);
  glp->bestnpinf = glp->bestnpinf < glp->npinf ? glp->bestnpinf : glp->npinf;
  glp->bestinf = glp->bestinf < glp->sumpinf ? glp->bestinf : glp->sumpinf;
  glp->refobj = glp->pobjp;
  glp->refinf = glp->sumpinf;
  glp->refdinf = glp->sumdinf;
  glp->refndinf = glp->ndinf;
  glp->refnpinf = glp->npinf;
  pmi_exit_msg(glp, t_cntlp);
  if (objscaled == 1) {
    for (int j = 0; j < glp->n; ++j) {
      glp->cost[j] *= objscale;
      glp->rdc[j] *= objscale;
    }
    for (int i = 0; i < glp->m; ++i) glp->rdc[glp->n + i] *= objscale;
    glp->oscal = objscale;
  }
  glp->spxflags &= ~0x200;
  if (glp->xstat == XSTAT_OPT && glp->wfact != 0) glp->spxflags |= 0x200;
  if (glp->lucore == 3) PMI_lu_reset_lusp(glp);
  if (result != 9 && timelapsed(glp->model, glp->start, 1, 1, -1.0) < 0) result = 9;
  if (glp->model && glp->model->splex_pam) glp->model->splex_pam->solver_usecutoffval = 0;
  // Phase 3 holds the reduced costs of variables at their upper bound with
  // the sign reversed; the record leaves the run with true reduced costs.
  if (glp->dphase == 3 && glp->rdc) {
    for (int j = 0, N = glp->n + glp->m; j < N; ++j)
      if (glp->cbas[j] == -2) glp->rdc[j] = -glp->rdc[j];
  }
  if (glp->xstat != XSTAT_SWITCH) {
    glp->ceps = entry_ceps;
    glp->ceps_user = saved_ceps_user;
    glp->pvteps = glp->pvteps0;
    if (result != 2 && result != 3 && result != 9) drecover(glp, glp->rdc);
  }
  if (glp->prtfg > 0) std::fflush(stdout);
  pm_free(&fixlist);
  return result;
}

}  // namespace pm

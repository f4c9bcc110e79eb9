// Primal simplex driver: passes of primal iterations (basis update, primal
// values, checks on fresh factors, pivot choice), the decision when no
// leaving row exists, the limits, the clean-up passes that remove bound
// shifts and column marks, the final verification of an infeasibility or
// unboundedness verdict, and the big-M phase-one mode.
#include <cmath>
#include <cstdio>

#include "core/alloc.h"
#include "lu/lu_interface.h"
#include "lu/lu_checks.h"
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

// Calls of psimplex in the thread; only numbers the runs in the log.
thread_local int t_cntlp = 0;

constexpr const char* kModule = "psimplex";

bool mip_solve(const GLP* glp) {
  return glp->mipmode || (glp->model && glp->model->splex_pam && glp->model->splex_pam->mipmode);
}

void set_state(GLP* glp, int state, int site) { pmi_set_xstat_unless(glp, state, kModule, site); }

void set_bigm(GLP* glp, double value, int site) {
  glp->bigM = value;
  if (glp->prtfg)
    pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : set bigM:%e, file=%s(%d)", glp->mchar,
                glp->nfact, glp->iter, glp->bigM, kModule, site);
  if ((glp->prtfg & 0x140) == 0x140) {
    dbg_disp_simhist(glp, glp->hist, -1.0);
    dbg_disp_simhist(glp, glp->hist2, -1.0);
  }
}

// Removes bound shifts and column marks; true when any was present.
bool clean_up(GLP* glp) {
  bool any = false;
  pmi_restore_pending_marks(glp);
  if (glp->npshift != 0) {
    pmi_remove_pshifts(glp);
    any = true;
  }
  if (glp->nreject != 0) {
    pmi_unreject_allcol(glp);
    any = true;
  }
  if (glp->nexclude != 0) {
    pmi_unexclude_allcol(glp);
    any = true;
  }
  return any;
}

void statistics(GLP* glp) {
  pcalcstat(glp, glp->cost, &glp->objval, &glp->suminf, &glp->sumpinf, &glp->sumdinf,
            &glp->maxpinf, &glp->maxdinf, glp->objconst, 1);
}

// An infeasibility verdict reached in phase one with improving columns of
// the composite objective left (rejected rays of the big-M objective).
bool big_m_ray(const GLP* glp) {
  return glp->xstat == XSTAT_INF && !(glp->spxflags & 0x10) && glp->npinf > 0 && glp->ndinf > 0;
}

}  // namespace

// Final verification of an infeasibility or unboundedness verdict.
void pmi_primal_verify_verdict(GLP* glp) {
  const double D = glp->maxdinf, P = glp->maxpinf;
  const bool objcut = (glp->spxflags & 0x10000) != 0;
  auto to_switch = [&](int site) {
    glp->dpswitch += 1;
    set_state(glp, XSTAT_SWITCH, site);
  };
  if (glp->xstat == XSTAT_INF) {
    int site = 0;
    bool opt = false;
    if (big_m_ray(glp) && glp->dpswitch < 3) {
      to_switch(711);
      if (glp->prtfg)
        pmi_spx_log(glp, glp->prtfg, "\nWARNING: ignoring infeasibility signal, set xstat:%d", 7);
    } else if (!(glp->spxflags & 0x10)) {
      if (objcut && D < glp->ceps && P < 10.0 * glp->reps) {
        opt = true;
        site = 714;
      }
    } else if (D >= glp->ceps) {
      to_switch(objcut ? 707 : 711);
    } else if (P >= 10.0 * glp->reps) {
      if (!objcut) {
        to_switch(711);
      } else if (P >= std::fmax(glp->m > 0 ? 1e-11 * glp->rhs[glp->m - 1] : 0.0, 1e-5)) {
        to_switch(707);
      } else {
        opt = true;
        site = 704;
      }
    } else {
      opt = true;
      site = 700;
    }
    if (opt) {
      set_state(glp, XSTAT_OPT, site);
      if (glp->prtfg)
        pmi_spx_log(glp, glp->prtfg, "\nWARNING: overridden infeasibility signal, set xstat:%d", 2);
    }
  } else if (glp->xstat == XSTAT_UNB) {
    if (!(glp->oprfree & 0x10) && glp->ceps * glp->oscal > D) {
      set_state(glp, XSTAT_OPT, 726);
      if (glp->prtfg) {
        pmi_spx_log(glp, glp->prtfg, "\nWARNING: overridden unboundedness signal, set xstat:%d", 2);
        if (P > glp->reps) pmi_spx_log(glp, glp->prtfg, "\nWARNING: unscaled infeasibility is %g", P);
      }
      return;
    }
    const double t = std::floor(std::log10(glp->cond1est * 2.220446049250313e-16));
    const double T = t > -2.0 ? 0.1 : std::pow(10.0, t + 1.0);
    if (D < T) {
      to_switch(730);
      if (glp->prtfg)
        pmi_spx_log(glp, glp->prtfg, "\nWARNING: overridden unboundedness signal, set xstat:%d", 7);
    }
    if (P > glp->reps && glp->prtfg)
      pmi_spx_log(glp, glp->prtfg, "\nWARNING: unscaled infeasibility is %g", P);
  }
}

int precover(GLP* glp, double* d) {
  if (!glp || !d) return 0;
  for (int i = 0; i < glp->m; ++i) {
    const int j = glp->n + i;
    if ((glp->prtfg & 0x4000) && std::fabs(d[j] - glp->duals[i]) >= 2.220446049250313e-16)
      pmi_spx_log(glp, glp->prtfg,
                  "\n i=%6d, rdc[j]=%16e dual[i]=%16e, cbas=%2d, lj=%16e, uj=%16e, %c", i, d[j],
                  glp->duals[i], glp->cbas[j], glp->lb[j], glp->ub[j],
                  glp->rtype ? glp->rtype[i] : ' ');
    d[j] = glp->duals[i];
  }
  return 0;
}

int pmi_psanity(GLP* glp) {
  if (glp->xstat != XSTAT_OPT && glp->xstat != XSTAT_INF && glp->xstat != XSTAT_UNB) return 0;
  if (glp->pert && glp->prtfg)
    pmi_spx_log(glp, glp->prtfg, "\nWARNING: unexpected value 'perturb=%d'", glp->pert);
  const int psize = PMI_lu_eta_size(glp);
  if ((glp->wfact != 0 || psize != 0) && glp->prtfg)
    pmi_spx_log(glp, glp->prtfg, "\nWARNING: unexpected value 'wfact=%d, psize=%d'", glp->wfact,
                psize);
  return 0;
}

int psimplex(GLP* glp) {
  if (!glp) return 2;
  // Entry.
  t_cntlp += 1;
  if (glp->prtfg == 3) t_cntlp = 0;
  const double entry_ptval = glp->ptval, entry_reps = glp->reps, entry_ceps = glp->ceps;
  const double entry_bigm = glp->bigM;
  const int entry_oprfree = glp->oprfree;
  int psize = PMI_lu_eta_size(glp);
  const bool reentering = (glp->spxflags & 0x2) != 0;
  int result = 0;

  auto restore_entry = [&] {
    if (glp->xstat == XSTAT_SWITCH) return;
    glp->ptval = entry_ptval;
    glp->reps = entry_reps;
    glp->ceps = entry_ceps;
    glp->oprfree = entry_oprfree;
    glp->pvteps = glp->pvteps0;
  };

  if (plpini(glp, glp->slackbas ? nullptr : glp->cbas) != 0) {
    restore_entry();
    return 2;
  }
  // Work-record dump at each start (print-flag bit 0x20000000).
  if ((glp->prtfg & 0x20000000) && t_cntlp >= 0) fwrite_glp(glp, nullptr, -t_cntlp, 0x2);
  if (glp->cond1est > 1e12 && glp->ratrange >= 3 && glp->ratrange_max >= glp->ratrange - 1 &&
      PMI_lu_set_ipar(glp, 1000, glp->ratrange - 1) == 0) {
    if (glp->prtfg)
      pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : new ratrange:%d (old:%d), ierr=%d, file=%s(%d)",
                  glp->mchar, glp->nfact, glp->iter, glp->ratrange - 1, glp->ratrange, 0, kModule,
                  336);
    glp->ratrange -= 1;
  }
  glp->nfixbas = 0;
  for (int p = 0; p < glp->m; ++p) {
    const int v = glp->rbas[p];
    if (v < glp->n && glp->lb[v] == glp->ub[v]) glp->nfixbas += 1;
  }
  if (glp->prtfg > 0) {
    const bool quiet = glp->prtfg == 3;
    pmi_spx_log(glp, glp->prtfg,
                "\n%s primal simplex. (LP=%d, m=%d, n=%d, nonz=%d, nint=%d, xstat=%d, time:%d, "
                "tlim:%g, ilim:%g, shifts=%d, nfixbas:%d, pertmode:%d)",
                reentering ? "Reentering" : "Entering", t_cntlp, glp->m, glp->n, glp->nzcap,
                pmi_numint(glp), glp->xstat, quiet ? -99 : glp->start.sec, quiet ? -99.0 : glp->tlim,
                glp->ilim, -1, glp->nfixbas, glp->xmode);
  }
  glp->pivi = 0;
  glp->pivj = -1;
  glp->xraycol = -1;
  pprinfo2h(glp);
  int pool_repeat = 0, pool_pivots = 0;
  int npass = 0;
  bool verify = true;

  for (;;) {
    // P1.
    npass += 1;
    // P2. Iterations.
    while (glp->xstat == XSTAT_CONT) {
      // I1. Basis update.
      pmi_restore_pending_marks(glp);
      bool skip_to_history = false;
      if (glp->pivi == -2 && glp->wfact == WFACT_NO) {
        skip_to_history = true;
      } else if (!(glp->pivi == -1 && glp->wfact == WFACT_NO)) {
        const int r = pbasupd(glp);
        if (r != 0) {
          if (glp->dpswitch >= 3 || r == 2 || mip_solve(glp)) {
            result = r;
          } else {
            glp->dpswitch += 1;
            set_state(glp, XSTAT_SWITCH, 422);
          }
          break;
        }
        psize = PMI_lu_eta_size(glp);
        if (glp->ppricing == -1) pckstp(glp);
      }
      if (!skip_to_history) {
        // I2.
        pdrhs(glp);
        if (glp->xstat != XSTAT_CONT) break;
        // I3.
        bool full;
        if (glp->altopt) {
          full = true;
        } else if (glp->itercb) {
          glp->itercb(glp, 0);
          full = !(glp->dynobjmode == 1 && glp->fiter != 0);
        } else {
          full = glp->fiter == 0;
        }
        if (full) {
          // I4.
          pcalcrdc(glp);
          statistics(glp);
          if (glp->altopt) {
            const int r = pmi_check_optpool(glp, &pool_repeat, &pool_pivots);
            if (r == 2 || r == 11 || r == 12) {
              restore_entry();
              return r;
            }
            if (r != 0) {
              result = r;
              verify = false;
              goto exit_messages;
            }
            if (glp->xstat == XSTAT_OPT) break;
          }
          const int p = pprogress(glp);
          if (p == 1) {
            if (glp->prtfg) pmi_spx_log(glp, glp->prtfg, "\nWARNING: suspicious infeasibility certificate");
            set_state(glp, XSTAT_INF, 503);
            break;
          }
          if (p == 2) {
            glp->dpswitch += 1;
            set_state(glp, XSTAT_SWITCH, 507);
          } else if (p == 3) {
            result = 3;
            verify = false;
            goto exit_messages;
          } else if (p == 4) {
            continue;
          }
          if (glp->xstat != XSTAT_CONT) break;
          if (glp->wfact != WFACT_NO) {
            if (glp->prtfg)
              pmi_spx_log(glp, glp->prtfg, "\nWARNING: refactor wflag=%d turned on file=%s(%d)",
                          glp->wfact, kModule, 523);
            // The next iteration refactors.
            glp->pivi = -1;
            continue;
          }
          if (pcheckterm(glp) != 0) break;
        }
      }
      // I5.
      if ((glp->prtfg & 0x10000) && glp->fiter != 0) pprinfo2(glp);
      if (glp->hist) simhist_update(glp, glp->hist);
      // I6.
      if (glp->wfact == WFACT_NO && pgetpj(glp) > 0) break;
      // I7. No leaving row.
      if (glp->xstat == XSTAT_CONT && glp->pivi == -2 && glp->wfact == WFACT_NO) {
        if (psize == 0) {
          if (glp->npinf == 0) {
            if (glp->dpswitch > 2 ||
                (glp->pivj != -1 && std::fabs(glp->rdc[glp->pivj]) >= 100.0 * glp->ceps)) {
              set_state(glp, XSTAT_UNB, 576);
            } else {
              glp->dpswitch += 1;
              set_state(glp, XSTAT_SWITCH, 572);
            }
          } else if (glp->dpswitch > 2 || (glp->pivj != -1 && glp->refinf >= 100.0 * glp->reps)) {
            set_state(glp, XSTAT_INF, 588);
          } else {
            glp->dpswitch += 1;
            set_state(glp, XSTAT_SWITCH, 584);
          }
        } else if (!glp->pert) {
          pmi_raise_wfact(glp, WFACT_CHKFSB, kModule, 601);
        } else {
          if (glp->prtfg)
            pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : removing perturbation(%d), file=%s(%d)",
                        glp->mchar, glp->nfact, glp->iter, glp->npert, kModule, 595);
          glp->pert = 0;
          pmi_raise_wfact(glp, WFACT_ENDPERT, kModule, 597);
        }
      }
      // I8-I10.
      pmi_psanity(glp);
      if (glp->ilim >= 0.0 && glp->ilim <= glp->iter + glp->iterbase) {
        set_state(glp, XSTAT_ITERLIM, 620);
        break;
      }
      const int tl = timelapsed(glp->model, glp->start, PMI_LOC_PRIMAL, 0, glp->tlim);
      if (tl > 0) {
        set_state(glp, XSTAT_TIMELIM, 629);
        break;
      }
      if (tl < 0) {
        result = 9;
        verify = false;
        goto exit_messages;
      }
    }
    if (result != 0) break;
    // An infeasibility verdict of phase one while the composite objective
    // still has improving columns is a ray of the big-M objective (the
    // weight is too small against the costs), not a certificate: raise the
    // weight as for a hand-over and run another pass.
    if (big_m_ray(glp) && glp->bigM < 1e10 && npass < 10) {
      const double raised = std::fmin(std::fmax(100.0 * glp->maxoc / glp->ceps, 100.0 * glp->bigM), 1e10);
      set_bigm(glp, raised, 842);
      glp->xstat = XSTAT_CONT;
      pmi_raise_wfact(glp, WFACT_INIT, kModule, 680);
      glp->pivi = -1;
      continue;
    }
    // P3. Clean-up and re-pass.
    const bool cleaned = clean_up(glp);
    const int st = glp->xstat;
    if (!cleaned || !(st == XSTAT_OPT || st == XSTAT_INF || st == XSTAT_UNB || st == XSTAT_CUTOFF))
      break;
    if (glp->ndinf != 0) {
      if (glp->badnum > 24) break;
      glp->xstat = XSTAT_CONT;
      pmi_raise_wfact(glp, WFACT_INIT, kModule, 680);
      glp->pivi = -1;
      continue;
    }
    if (npass >= 10) {
      set_state(glp, XSTAT_SWITCH, 674);
      glp->dpswitch += 1;
      break;
    }
    glp->xstat = XSTAT_CONT;
    if (glp->stpedg == 2) {
      if (glp->prtfg)
        pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : switch to partial", glp->mchar, glp->nfact,
                    glp->iter);
      glp->ppricing = 0;
      glp->stpedg = 0;
      glp->ppartial = 2;
    }
    // The clean-up may have moved bounds: the new pass recomputes the basic
    // values and reduced costs on the current factors.
    glp->pivi = -1;
    glp->pivj = -1;
    glp->fiter = 0;
  }

  // Final verification.
  if (verify) {
    statistics(glp);
    if (result == 0 && glp->xstat != XSTAT_SWITCH) pmi_get_basis_cond1est(glp);
    if (result == 0) pmi_primal_verify_verdict(glp);
    if (glp->xstat != XSTAT_SWITCH) precover(glp, glp->rdc);
  }

exit_messages:
  // X1-X3.
  pprinfo2(glp);
  pmi_exit_msg(glp, t_cntlp);
  clean_up(glp);
  if (result == 3 && glp->prtfg)
    pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : numerical difficulties", glp->mchar, glp->nfact,
                glp->iter);
  if (result != 9 && timelapsed(glp->model, glp->start, PMI_LOC_PRIMAL, 1, -1.0) < 0) result = 9;
  // X4.
  if (glp->lucore == 3) PMI_lu_reset_lusp(glp);
  if (glp->xstat == XSTAT_SWITCH && glp->npinf > 0 && glp->maxoc != 0.0) {
    if (glp->bigM < 1e10 && glp->maxoc > glp->bigM * glp->ceps * 0.01)
      set_bigm(glp, std::fmin(100.0 * glp->maxoc / glp->ceps, 1e10), 842);
    else if (glp->bigM > 1e9)
      set_bigm(glp, 1e10, 846);
  } else {
    set_bigm(glp, entry_bigm, 836);
  }
  // X5.
  restore_entry();
  if (glp->prtfg > 0) std::fflush(stdout);
  return result;
}

int psimplex_phase1_mode(GLP* glp) {
  if (!glp) return 2;
  const int n = glp->n, N = glp->n + glp->m;
  if (!glp->objbak && DoubleCalloc(&glp->objbak, static_cast<alloc_count>(N + 1), PM_HERE) != 0)
    return 2;
  for (int j = 0; j < n; ++j) {
    glp->objbak[j] = glp->cost[j];
    glp->cost[j] = 0.0;
  }
  const double B = glp->bigM, C = glp->maxoc;
  glp->maxoc = 0.0;
  glp->bigM = 1.0;
  const int r = psimplex(glp);
  for (int j = 0; j < n; ++j) glp->cost[j] = glp->objbak[j];
  glp->maxoc = C;
  glp->bigM = B;
  auto state_line = [&](int current, int site) {
    if (glp->prtfg > 0)
      pmi_spx_log(glp, glp->prtfg,
                  "\n%c%6d %8.0f : new xstat(%d):%s (cur:%d), lustat=%d, fiter=%d, npinf=%d, "
                  "ndinf=%d(%d), pivj=%d, pivi=%d, vleave=%d, pvteps=%g, file=%s(%d) %s%s",
                  glp->mchar, glp->nfact, glp->iter, XSTAT_CONT, "XSTAT_CONT", current,
                  PMI_lu_stat(glp), glp->fiter, glp->npinf, glp->ndinf, glp->ndinfu, glp->pivj,
                  glp->pivi, glp->pivi >= 0 ? glp->vleave : -1, glp->pvteps, kModule, site,
                  glp->npinf == 0 ? "(PF)" : "", glp->ndinf == 0 ? "(DF)" : "");
  };
  if (r != 0) {
    if (glp->npinf != 0) return r;
    double g = 0.0;
    for (int j = 0; j < n; ++j) {
      const int s = glp->cbas[j];
      double x = 0.0;
      if (s == -2)
        x = glp->ub[j];
      else if (s == -1 || s == -4)
        x = glp->lb[j];
      else if (s >= 0)
        x = glp->xb[s];
      g += glp->cost[j] * x;
    }
    glp->objval = g / glp->oscal + glp->objconst;
    glp->objuser = glp->sense * glp->objval;
    if (glp->prtfg)
      pmi_spx_log(glp, glp->prtfg, "\n#pivot = %g, optimal value = %f", glp->iter, glp->objuser);
    return r;
  }
  if (glp->xstat == XSTAT_OPT) {
    state_line(XSTAT_OPT, 938);
    glp->xstat = XSTAT_CONT;
    return psimplex(glp);
  }
  if (glp->xstat == XSTAT_INF) {
    if (glp->iusol == 0) return 0;
    if (B < 1e10 && C > 0.01 * glp->ceps * B) {
      glp->bigM = std::fmin(100.0 * C / glp->ceps, 1e10);
      if (glp->prtfg)
        pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : set bigM:%e, file=%s(%d)", glp->mchar,
                    glp->nfact, glp->iter, glp->bigM, kModule, 949);
    } else if (B > 1e9) {
      glp->bigM = 1e10;
      if (glp->prtfg)
        pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : set bigM:%e, file=%s(%d)", glp->mchar,
                    glp->nfact, glp->iter, glp->bigM, kModule, 953);
    }
    state_line(XSTAT_INF, 955);
    glp->xstat = XSTAT_CONT;
    return psimplex(glp);
  }
  return 0;
}

}  // namespace pm

// One primal iteration's pivot choice: price an entering column, compute it
// in the basis, choose the leaving row, and then pivot, swing the entering
// variable to its other bound, reject the column and price again, ask for a
// refactorization, or decide an exit state when no good pivot exists.
#include <cmath>

#include "lu/basis_repair.h"
#include "lu/lu_interface.h"
#include "simplex/dual/dual_internal.h"
#include "simplex/record/exit_states.h"
#include "simplex/record/pivot_history.h"
#include "simplex/primal/primal_internal.h"
#include "simplex/record/tolerances.h"

namespace pm {

namespace {

// Bit of `pgflags`: a swing rejection (tag S) left a mark for a later call.
constexpr int kPendingMarks = 0x4;

void log_rejection(GLP* glp, char tag, int psize) {
  if (!(glp->prtfg & 0x80)) return;
  const int j = glp->pivj;
  pmi_spx_log(glp, glp->prtfg,
              "\n%c%6d %8.0f :getpj loop rejecting pivj=%d, pivi=%d, pivcn=%e, pivcl=%d, "
              "cbas[pivj]=%d, npinf=%d(%c), ndinf=%d, numsp=%d, psize=%d",
              tag, glp->nfact, glp->iter, j, glp->pivi, glp->pivcn, glp->pivcl,
              j >= 0 ? glp->cbas[j] : -99, glp->npinf, glp->npinf > 0 ? 'I' : 'F', glp->ndinf,
              glp->nsuperbas, psize);
}

void mark_rejected(GLP* glp, int j) {
  if (glp->cbas[j] >= -4 && glp->cbas[j] < 0) glp->cbas[j] -= 5;
}

// Latest entry of the pivot history, or NULL.
const SimHistEntry* latest(const GLP* glp) {
  const SimHist* h = glp->hist;
  return h && h->top >= 0 ? &h->entries[h->top] : nullptr;
}

enum class Ray { kReject, kNone, kEndPert, kUnbounded, kCheck };

// Outcome of an unblocked step along an entering column with an infinite
// upper bound.
Ray ray_outcome(const GLP* glp, int psize, char* tag) {
  const bool nonempty = glp->col[glp->pivj].len > 0;
  const bool fresh = psize == 0;
  const bool phase1 = glp->npinf > 0;
  const bool superbasics = glp->nsuperbas > 0;
  if (nonempty) {
    if (phase1) {
      *tag = 'I';
      return Ray::kReject;
    }
    if (fresh && superbasics) {
      *tag = 'F';
      return Ray::kReject;
    }
    if (glp->pert) return Ray::kEndPert;
    if (fresh && glp->altopt) {
      *tag = 'R';
      return Ray::kReject;
    }
    return fresh ? Ray::kUnbounded : Ray::kCheck;
  }
  if (superbasics) return Ray::kNone;
  if (phase1) {
    *tag = 'R';
    return Ray::kReject;
  }
  if (glp->pert) return Ray::kEndPert;
  return fresh ? Ray::kUnbounded : Ray::kCheck;
}

}  // namespace

void pmi_restore_pending_marks(GLP* glp) {
  if (!(glp->pgflags & kPendingMarks)) return;
  glp->pgflags &= ~kPendingMarks;
  for (int j = 0, N = glp->n + glp->m; j < N; ++j)
    if (glp->cbas[j] < -5) glp->cbas[j] += 5;
}

int pchuzc(GLP* glp) {
  glp->rdcj = 0.0;
  if (glp->nsuperbas > 0) {
    const int j = glp->sbcol[glp->nsuperbas - 1];
    glp->pivj = j;
    if (glp->dualstat != 1) ppdual(glp);
    glp->rdcj = pcalc_dj(glp, j);
    glp->pivdir = glp->rdcj > 0.0 ? 1 : 0;
    return j;
  }
  glp->pivj = -1;
  // Alternative optima: once the basis is optimal, the zero-reduced-cost
  // list chooses, whatever the pricing mode; an empty choice skips the
  // empty-list handling.
  if (glp->altopt && glp->npinf == 0 && glp->ndinf == 0) {
    if (glp->dualstat != 1) ppdual(glp);
    pgetpLj(glp);
    if (glp->pivj >= 0) glp->rdcj = glp->rdc[glp->pivj];
    return glp->pivj;
  }
  if (glp->stpedg == 2) {
    if (glp->dualstat == 2) {
      pdupdrdc(glp);
    } else {
      if (glp->dualstat != 1 && glp->prtfg)
        pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : WARNING: invalid flag mode %d, expecting {1,2}.",
                    glp->mchar, glp->nfact, glp->iter, glp->dualstat);
      pdscanfull(glp);
    }
    if (glp->npcand > 0 && glp->devexbest >= 0) {
      glp->pivj = glp->devexbest;
      glp->rdcj = glp->rdc[glp->pivj];
      return glp->pivj;
    }
    if (glp->prtfg)
      pmi_spx_log(glp, glp->prtfg,
                  "\n%c%6d %8.0f : devex candid list empty, fiter=%d, scanned-full=%d. pivj:%d",
                  glp->mchar, glp->nfact, glp->iter, glp->fiter, glp->scanfull, glp->pivj);
  } else {
    if (glp->dualstat != 1) ppdual(glp);
    switch (glp->ppartial) {
      case 1: pgetpj1(glp); break;
      case 2: pgetpj2(glp); break;
      case 3:
        pgetpj3(glp);
        // The walk drops the members it passes until the next
        // recomputation; lists that ran dry are rebuilt once before the
        // choice counts as empty.
        if (glp->pivj < 0) {
          pprdc3(glp);
          pgetpj3(glp);
        }
        break;
      case -1: pgetp0j(glp); break;
      default: glp->pivj = -1; break;
    }
    if (glp->pivj >= 0) {
      glp->rdcj = glp->rdc[glp->pivj];
      return glp->pivj;
    }
    if (glp->prtfg)
      pmi_spx_log(glp, glp->prtfg,
                  "\n%c%6d %8.0f : ppart candid list empty, fiter=%d, scanned-full=%d.",
                  glp->mchar, glp->nfact, glp->iter, glp->fiter, glp->scanfull);
  }
  if (glp->npshift > 0) {
    pmi_remove_pshifts(glp);
    glp->pgflags |= 0x1;
  }
  if ((glp->oprfree & 0x20) && 0.5 * glp->reps2 > glp->reps_min) {
    glp->reps2 *= 0.5;
    if (glp->prtfg)
      pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : set reps2:%e, fiter=%d, file=%s(%d)",
                  glp->mchar, glp->nfact, glp->iter, glp->reps2, glp->fiter, PM_SPX_HERE);
  }
  if ((glp->spxflags & 0x10) && 0.5 * glp->ptval > 1e-12) {
    glp->ptval *= 0.5;
    if (glp->prtfg)
      pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : set ptval:%e, fiter=%d, file=%s(%d)",
                  glp->mchar, glp->nfact, glp->iter, glp->ptval, glp->fiter, PM_SPX_HERE);
  }
  glp->pivj = -1;
  return -1;
}

int pgetpj(GLP* glp) {
  const int N = glp->n + glp->m;
  // 1. Set-up.
  if (glp->normcnt < 1) pmi_reset_norms(glp, 0);
  const int psize = PMI_lu_eta_size(glp);
  if (glp->oprfree & 0x4000) pmi_set_dynpvteps(glp);
  glp->scanfull = 0;
  glp->pgflags &= ~0x2;
  glp->spxflags &= ~0x40;
  glp->rdcj = 1e30;
  // 2. Cycling suspicion.
  if ((glp->nworse != 0 || glp->nnoimp != 0) && glp->hist &&
      simhist_chkcyc(glp, glp->hist, glp->hist->top, 50, glp->kcycle, 1) >= 0) {
    glp->pgflags |= 0x2;
    glp->kcycle += 1;
  }
  int* cycling = glp->btrout->ind;  // cycling candidates of this call
  const int cycling_cap = glp->m > 0 ? glp->m : 0;
  int result = 0;
  int forced = -1;  // a column to try without pricing (random cycling candidate)
  bool use_forced = false;

restart:
  int ncyc = 0, k = 0, jinf = 0;
  // Guards against a pricing that keeps offering a rejected column (a
  // superbasic): every variable can be rejected at most once per round.
  int rounds = 0;
  for (;;) {
    // 4. Pricing (or the forced column).
    glp->pivi = -2;
    if (use_forced) {
      glp->pivj = forced;
      use_forced = false;
    } else {
      glp->pivj = -1;
      glp->pivj = ++rounds > N + 2 ? -1 : pchuzc(glp);
    }
    if (glp->pivj < 0) {
      // 11. No column.
      const int nreject = k > 0 ? prestore_rejlist(glp, k) : 0;
      if (glp->xstat != XSTAT_CONT || glp->nsuperbas > 0 || k == 0) break;
      if (glp->prtfg)
        pmi_spx_log(glp, glp->prtfg,
                    "\n%c%6d %8.0f : WARNING: no pivots possible, dealing with %d "
                    "post-rejections, left=%d, (pivj=%d, pivi=%d) fiter=%d",
                    glp->mchar, glp->nfact, glp->iter, k, nreject, glp->pivj, -2, glp->fiter);
      if (psize > 0) {
        if (glp->pert)
          pend_perturbation(glp, PM_SPX_HERE);
        else if (glp->npinf > 0)
          pmi_raise_wfact(glp, WFACT_CHKFSB, PM_SPX_HERE);
        else {
          glp->xraycol = glp->pivj;
          pmi_raise_wfact(glp, WFACT_CHKUNB, PM_SPX_HERE);
        }
        break;
      }
      if (glp->scanfull) {
        if (glp->prtfg)
          pmi_spx_log(glp, glp->prtfg,
                      "\n%c%6d %8.0f : WARNING: reperforming a full-pricing, pvteps=%g..",
                      glp->mchar, glp->nfact, glp->iter, glp->pvteps);
        if (glp->nexclude > 0) pmi_unexclude_allcol(glp);
        if (glp->stpedg == 2) {
          pdscanfull(glp);
          glp->pivj = glp->devexbest;
        } else {
          ppscanfull(glp);
        }
      }
      // 12. Verdict after a fresh factorization.
      const bool phase1 = glp->npinf > 0;
      bool pick_random = false;
      if (nreject > 0) {
        if (ncyc > 0) {
          pick_random = true;
        } else if (jinf != k && k != nreject) {
          pmi_set_xstat(glp, XSTAT_SWITCH, PM_SPX_HERE);
          result = 2;
          goto finish;
        } else {
          if (glp->prtfg)
            pmi_spx_log(glp, glp->prtfg,
                        phase1 ? "\n%c%6d %8.0f : WARNING: %d (%d inf) rejections indicates "
                                 "infeasibility, left:%d.."
                               : "\n%c%6d %8.0f : WARNING: %d (%d inf) rejections indicates "
                                 "unboundedness, left:%d..",
                        glp->mchar, glp->nfact, glp->iter, k, jinf, nreject);
          if (!phase1) glp->xraycol = glp->pivj;
          pmi_set_xstat(glp, phase1 ? XSTAT_INF : XSTAT_UNB, PM_SPX_HERE);
          result = 1;
          goto finish;
        }
      } else if (glp->pert) {
        pend_perturbation(glp, PM_SPX_HERE);
        break;
      } else if (ncyc > 0) {
        pick_random = true;
      } else {
        if (!phase1) glp->xraycol = glp->pivj;
        pmi_set_xstat(glp, phase1 ? XSTAT_INF : XSTAT_UNB, PM_SPX_HERE);
        result = 1;
        goto finish;
      }
      if (pick_random) {
        // 12a.
        int e = spx_draw_int(glp, 0, ncyc - 1);
        if (e == 0 && ncyc > 1) e = spx_draw_int(glp, 0, ncyc - 1);
        forced = cycling[e];
        if (glp->prtfg & 0x80)
          pmi_spx_log(glp, glp->prtfg,
                      "\n%c%6d %8.0f :WARNING: reject_cyc=%u, icyc=%d, randomized pivj=%d, "
                      "file=%s(%d)",
                      glp->mchar, glp->nfact, glp->iter, static_cast<unsigned>(ncyc), e, forced,
                      PM_SPX_HERE);
        glp->pgflags &= ~0x2;
        ncyc = k = jinf = 0;
        rounds = 0;
        if (forced < 0) {
          glp->pivj = -1;
          break;
        }
        use_forced = true;
        continue;
      }
      break;
    }
    // 5. Entering column.
    char tag = 0;
    const int rc = pgetcol(glp, glp->pivj);
    if (rc == -2) {
      pmi_exclude_col(glp, glp->pivj, PM_SPX_HERE);
      glp->pivj = -1;
      pmi_restore_oldbas(glp);
      pmi_raise_wfact(glp, WFACT_REFACT, PM_SPX_HERE);
      goto finish;
    }
    if (rc == -1) {
      tag = 'G';
    } else if ((glp->pgflags & 0x2) && simhist_search_pivj(glp, 20, glp->pivj) > 0) {
      // 6. Cycling guard.
      if (ncyc < cycling_cap) cycling[ncyc++] = glp->pivj;
      tag = 'C';
    } else {
      // 7. Ratio test.
      glp->pivi = pchuzr2(glp);
      if (glp->pivi == -3) {
        tag = glp->npinf > 0 ? 'I' : 'U';
      } else {
        // 8. Swing and ray analysis.
        const int j = glp->pivj;
        const double R = glp->mrat;
        // A superbasic moving down stops at its finite lower bound: no ray.
        const bool bounded_superbasic =
            glp->nsuperbas > 0 && glp->pivdir == 1 && glp->lb[j] > -glp->inf;
        if (R >= glp->inf && glp->ub[j] >= glp->inf && !bounded_superbasic) {
          switch (ray_outcome(glp, psize, &tag)) {
            case Ray::kReject:
              if (tag == 'I') jinf += 1;
              break;
            case Ray::kNone:
              break;
            case Ray::kEndPert:
              pend_perturbation(glp, PM_SPX_HERE);
              break;
            case Ray::kUnbounded:
              glp->xraycol = j;
              pmi_set_xstat(glp, XSTAT_UNB, PM_SPX_HERE);
              break;
            case Ray::kCheck:
              glp->xraycol = j;
              pmi_raise_wfact(glp, WFACT_CHKUNB, PM_SPX_HERE);
              break;
          }
        } else if (glp->nsuperbas > 0) {
          const double v = glp->sbval[glp->nsuperbas - 1];
          const double dist = glp->pivdir == 1 ? v - glp->lb[j] : glp->ub[j] - v;
          if (R > dist) glp->pivi = -1;
        } else if (glp->ub[j] < glp->inf && R > glp->ub[j] - glp->lb[j]) {
          glp->pivi = -1;
        }
      }
    }
    if (tag) {
      // 10. Rejection.
      log_rejection(glp, tag, psize);
      k += 1;
      mark_rejected(glp, glp->pivj);
      continue;
    }
    // 9. An outcome that is no rejection.
    if (k > 0) prestore_rejlist(glp, k);
    // 13. Pivot bookkeeping.
    glp->jstat0 = -9;
    glp->vleave = -2;
    if (glp->pivi >= 0) {
      if (glp->pivj >= 0 && glp->xstat != XSTAT_UNB) pmi_spx_ppivot_bassta(glp);
    } else if (glp->pivi == -1) {
      const SimHistEntry* last = latest(glp);
      if (last && last->pivj == glp->pivj && last->pivi == -1) {
        if (glp->fiter > 0) {
          pmi_raise_wfact(glp, WFACT_CYCLING, PM_SPX_HERE);
          goto finish;
        }
        if (glp->altopt) {
          glp->pivi = -2;
          glp->pivj = -1;
        } else {
          log_rejection(glp, 'S', psize);
          mark_rejected(glp, glp->pivj);
          glp->pgflags |= kPendingMarks;
          goto restart;
        }
      }
    }
    break;
  }
  // 13 (no column) and 14.
  if (glp->pivj < 0 && glp->pivi != -2) glp->pivi = -2;
  if (glp->wfact == WFACT_NO) {
    if (glp->pivi >= 0) {
      pmi_spx_ppivot_step(glp);
    } else if (glp->pivi == -1) {
      pmi_spx_ppivot_swing(glp);
    } else if (glp->xstat == XSTAT_CONT) {
      // 15. No pivot and no pending refactorization.
      if (psize > 0) {
        const int r = pcheckterm(glp);
        if (r != 0) {
          result = r;
          goto finish;
        }
      } else if (glp->pert) {
        pend_perturbation(glp, PM_SPX_HERE);
      } else if (glp->npinf > 0) {
        pmi_set_xstat(glp, XSTAT_INF, PM_SPX_HERE);
      } else if (glp->ndinf > 0) {
        pmi_set_xstat(glp, XSTAT_UNB, PM_SPX_HERE);
      } else {
        pmi_set_xstat(glp, XSTAT_OPT, PM_SPX_HERE);
      }
    }
  }
  // 16.
  if (glp->altopt) pmi_raise_wfact(glp, WFACT_CHKOPT, PM_SPX_HERE);
finish:
  // 17.
  if (glp->pgflags & 0x2) pmi_raise_wfact(glp, WFACT_CYCLING, PM_SPX_HERE);
  return result;
}

}  // namespace pm

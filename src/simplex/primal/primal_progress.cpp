// Progress events of the primal simplex and its perturbation of the basic
// values: stalls and worsening first start (or restart, with a smaller size)
// a random perturbation of the basic variables that sit at a bound, then
// count bad progress, fall back from devex to partial pricing, refactor more
// often, tighten the optimality tolerance, raise the Markowitz tolerance and
// finally give up with a switch or an infeasibility verdict.
#include <algorithm>
#include <cmath>

#include "lu/lu_interface.h"
#include "lu/lu_checks.h"
#include "simplex/dual/dual_internal.h"
#include "simplex/record/exit_states.h"
#include "simplex/record/pivot_history.h"
#include "simplex/primal/primal_internal.h"
#include "simplex/diag/splex_log.h"
#include "simplex/record/tolerances.h"

namespace pm {

namespace {

constexpr int kLuPivotTolerance = 1103;

void switch_to_partial(GLP* glp) {
  pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : switch to partial", glp->mchar, glp->nfact,
              glp->iter);
  glp->ppricing = 0;
  glp->stpedg = 0;
  glp->ppartial = 2;
}

void start_message(GLP* glp) {
  if (glp->pert) {
    pmi_spx_log(glp, glp->prtfg,
                "\n%c%6d %8.0f : restarting perturbation(%d), ptval=%e, fiter=%d, file=%s(%d)",
                glp->mchar, glp->nfact, glp->iter, glp->npert, glp->ptval, glp->fiter,
                PM_SPX_HERE);
  } else {
    pmi_spx_log(glp, glp->prtfg,
                "\n%c%6d %8.0f : starting   perturbation(%d), ptval=%e, fiter=%d, file=%s(%d)",
                glp->mchar, glp->nfact, glp->iter, glp->npert, glp->ptval, glp->fiter,
                PM_SPX_HERE);
    glp->pert = 1;
  }
}

// Objective and right-hand-side bookkeeping of a move t of the basic
// variable of row i.
void book_shift(GLP* glp, int i, double t) {
  const int b = glp->rbas[i];
  glp->objval += glp->sense * t * glp->cost[b] / glp->oscal;
  if (t == 0.0 || !glp->rhsshift) return;
  const spcol& c = glp->col[b];
  for (int k = 0; k < c.len; ++k) {
    const double delta = t * c.val[k];
    double& shift = glp->rhsshift[c.ind[k]];
    glp->rhsshiftsq += (2.0 * shift + delta) * delta;
    shift += delta;
  }
}

}  // namespace

void pperturb0(GLP* glp) {
  if (glp->ptval > 2.220446049250313e-16 && glp->npert > 0) glp->ptval *= 0.2;
  start_message(glp);
  glp->npert += 1;
  const int m = glp->m;
  for (int i = 0; i < m; ++i) {
    const int b = glp->rbas[i];
    const double o = spx_draw_double(glp);
    const int z = spx_draw_int(glp, 0, m - 1);
    const double w = (z + 1) * o + z;
    const double s = std::min(0.5 * glp->ub[b], 1.0);
    double t = 0.0;
    if (glp->rstat[i] == 'L') {
      t = s * w * (0.5 / m) * glp->ptval;
      glp->xb[i] += t;
      if (glp->xb[i] - glp->lb[b] > glp->reps) glp->rstat[i] = 'N';
    } else if (glp->rstat[i] == 'U') {
      t = -(w * glp->ptval * s * (0.5 / m));
      glp->xb[i] += t;
      if (glp->ub[b] - glp->xb[i] > glp->reps) glp->rstat[i] = 'N';
    }
    book_shift(glp, i, t);
  }
}

void pperturb1(GLP* glp) {
  start_message(glp);
  if (glp->ptval > 1e-16 && glp->npert > 0 && glp->npert % 3 == 0) glp->ptval *= 0.5;
  glp->npert += 1;
  for (int i = 0; i < glp->m; ++i) {
    const int b = glp->rbas[i];
    const double o = spx_draw_double(glp) * glp->reps;
    double t = 0.0;
    if (glp->rstat[i] == 'L') {
      const double value = glp->lb[b] + (1.0 - glp->ptval) * o;
      t = value - glp->xb[i];
      glp->xb[i] = value;
      if (value > glp->lb[b] + glp->reps) glp->rstat[i] = 'N';
    } else if (glp->rstat[i] == 'U') {
      const double value = glp->ub[b] - (1.0 - glp->ptval) * o;
      t = value - glp->xb[i];
      glp->xb[i] = value;
      if (glp->ub[b] - value > glp->reps) glp->rstat[i] = 'N';
    }
    book_shift(glp, i, t);
  }
}

void pperturb(GLP* glp) {
  if (glp->umode & 0x20)
    pperturb1(glp);
  else
    pperturb0(glp);
}

int pevent_noimp(GLP* glp, int* started) {
  glp->nnoimp += 1;
  if (glp->nnoimp <= 10) return 0;
  if (glp->ptval > 1e-10) {
    pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : no improvements (cnt=%d).. ptval=%e", glp->mchar,
                glp->nfact, glp->iter, glp->nnoimp, glp->ptval);
    pperturb(glp);
    glp->nnoimp = 0;
    *started = 1;
  } else if (glp->nnoimp > 100 || glp->pert) {
    pmi_spx_log(glp, glp->prtfg,
                "\n%c%6d %8.0f : no improvements (cnt=%d).. ptval threshold reached %e",
                glp->mchar, glp->nfact, glp->iter, glp->nnoimp, glp->ptval);
    if (glp->pert) {
      pend_perturbation(glp, PM_SPX_HERE);
    } else {
      pmi_raise_wfact(glp, WFACT_ENDPERT, PM_SPX_HERE);
      glp->pert = 0;
    }
    if ((glp->dpswitch != 0 || glp->nnoimp > 100) && glp->maxoc > 0.0) return 2;
  }
  if (glp->ndegen > 0 && glp->ndegen - glp->ndegen0 < 0.9 * (glp->iter - glp->iter0)) {
    glp->badnum += 1;
    if (glp->badnum == 10) {
      if (glp->stpedg == 2) switch_to_partial(glp);
      return 0;
    }
  }
  if (glp->badnum > 24) {
    pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : badnum threshold reached (cnt=%d)..", glp->mchar,
                glp->nfact, glp->iter, glp->badnum);
    if (!glp->pert) return (glp->spxflags & 0x10) ? 2 : 1;
    pend_perturbation(glp, PM_SPX_HERE);
  }
  return 0;
}

int pevent_nworse(GLP* glp, int* started) {
  glp->nworse += 1;
  if (glp->nworse > 20) {
    if (glp->ptval > 1e-10) {
      pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : inferior solutions", glp->mchar, glp->nfact,
                  glp->iter);
      pperturb(glp);
      *started = 1;
    }
    glp->nworse = 0;
    glp->badnum += 1;
    if (glp->badnum == 10 && glp->stpedg == 2) {
      pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : severe degrading of solutions.", glp->mchar,
                  glp->nfact, glp->iter);
      switch_to_partial(glp);
    } else if (glp->badnum > 24) {
      if (glp->spxflags & 0x10) return 2;
      if (!glp->pert) return 1;
      pend_perturbation(glp, PM_SPX_HERE);
    }
  } else if (glp->nworse % 4 == 0) {
    if (glp->refactfrq > 100 && glp->refactfrq - 9 > glp->refactmin) {
      glp->refactfrq -= 10;
      pmi_spx_log(glp, glp->prtfg,
                  "\n%c%6d %8.0f : new refactfrq:%d (change:%d), fiter=%d, file=%s(%d)",
                  glp->mchar, glp->nfact, glp->iter, glp->refactfrq, -10, glp->fiter, PM_SPX_HERE);
    }
    if (std::fabs(glp->pobj) < 1e10 && glp->suminf > 100.0 * glp->reps &&
        glp->objval + glp->ceps > glp->refobj) {
      const double v = 0.2 * glp->ceps;
      if (v < glp->ceps_min) {
        glp->ceps = glp->ceps_min;
      } else if (v <= glp->ceps_max) {
        glp->ceps = v;
        pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : new ceps:%e (factor:%e), file=%s(%d)",
                    glp->mchar, glp->nfact, glp->iter, v, 0.2, PM_SPX_HERE);
      }
      glp->ceps0 = glp->ceps;
    }
  }
  double t = 0.0;
  if (PMI_lu_get_dpar(glp, kLuPivotTolerance, &t) == 0 && t < 0.2 && 2.0 * t >= 0.001 &&
      2.0 * t <= 0.9) {
    const int rc = PMI_lu_set_dpar(glp, kLuPivotTolerance, 2.0 * t);
    if (rc == 0 || rc == 2010)
      pmi_spx_log(glp, glp->prtfg,
                  "\n%c%6d %8.0f : new mkweps:%g, fiter:%d, rcond:%g, cond2est:%g, file=%s(%d)",
                  glp->mchar, glp->nfact, glp->iter, 2.0 * t, glp->fiter, glp->rcond,
                  glp->condest2, PM_SPX_HERE);
  }
  return 0;
}

}  // namespace pm

namespace pm {

namespace {

// Sets the LU ratio-test range; logs and stores it when the engine accepts.
void set_ratrange(GLP* glp, int value, const char* format) {
  const int old = glp->ratrange;
  const int rc = PMI_lu_set_ipar(glp, 1000, value);
  if (rc != 0) return;
  pmi_spx_log(glp, glp->prtfg, format, glp->mchar, glp->nfact, glp->iter, value, old, rc,
              PM_SPX_HERE);
  glp->ratrange = value;
}

const SimHistEntry* previous_entry(const SimHist* hist) {
  if (!hist || hist->top < 0) return nullptr;
  if (hist->top > 0) return &hist->entries[hist->top - 1];
  if (hist->wraps > 0) return &hist->entries[hist->capacity - 1];
  return nullptr;
}

}  // namespace

// The progress check proper; pprogress logs the iteration line before
// every answer goes out.
static int progress_answer(GLP* glp) {
  glp->spxflags &= ~0x100;
  if (glp->hist2) simhist_update(glp, glp->hist2);
  const SimHistEntry* prev = previous_entry(glp->hist2);

  if (glp->itercb && prev)
    return glp->hist2->entries[glp->hist2->top].nfracb < prev->nfracb ? 0 : 5;
  if (glp->altopt) return 0;

  if (glp->kcycle >= 20) {
    pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : WARNING: cycling threshold (%d) reached",
                glp->mchar, glp->nfact, glp->iter, glp->kcycle);
    return (glp->dpswitch == 1 || glp->dpswitch == 2 || glp->dpswitch < 0) ? 2 : 3;
  }

  if (glp->hist2) {
    const int v = simhist_chkcyc(glp, glp->hist2, glp->hist2->top, 15, 5, 2);
    if (v >= 0) {
      pmi_exclude_col(glp, v, PM_SPX_HERE);
      glp->kcycle += 1;
      const char* format =
          "\n%c%6d %8.0f : set ratrange:%d (old:%d), ierr=%d, file=%s(%d)";
      if (glp->ratrange > 2 && glp->ratrange != 3 && glp->ratrange_max >= 3)
        set_ratrange(glp, 3, format);
      else if (glp->ratrange <= 2 && glp->ratrange_max > 3)
        set_ratrange(glp, 4, format);
    } else if (v == -2) {
      glp->kcycle += 1;
    }
  }

  double r_obj = glp->refobj, r_inf = glp->refinf;
  if ((glp->spxflags & 0x1000) && prev && glp->nfact > 2) {
    r_obj = prev->pobj;
    r_inf = prev->sumpinf;
  }
  const double d_inf = glp->suminf - r_inf;
  const double d_obj = glp->objval - r_obj;
  double v, base, cur, best;
  if (r_inf != 0.0 && std::fabs(d_inf) > glp->progabs) {
    v = d_inf;
    base = r_inf;
    cur = glp->suminf;
    best = glp->bestinf;
  } else if (glp->suminf != 0.0) {
    base = r_obj + glp->bigM * r_inf;
    cur = glp->objval + glp->bigM * glp->suminf;
    v = cur - base;
    best = glp->bestobj;
  } else {
    v = d_obj;
    base = r_obj;
    cur = glp->objval;
    best = glp->bestobj;
  }
  const double C = std::fabs(base) * glp->progrel;

  int started = 0;
  if (std::fabs(v) < C ||
      (std::fabs(v) < glp->progabs && std::fabs(v) < std::max(std::fabs(base), 1e-4) * 1e-6)) {
    const int answer = pevent_noimp(glp, &started);
    glp->nbest = 0;
    if (answer != 0) return answer;
  } else {
    glp->nnoimp = 0;
  }
  if (v > C && (glp->prtfg & 0x140) == 0x140) dbg_disp_simhist(glp, glp->hist, -1.0);
  if (v > C && d_inf > 100.0 * glp->reps && d_obj <= glp->progabs) {
    const int answer = pevent_nworse(glp, &started);
    if (answer != 0) return answer;
  }
  const double bar = glp->bestinf < 1e-12 ? 0.0 : glp->bestinf - 1e-12;
  if (v <= C && glp->suminf <= bar) {
    if (std::fabs(glp->objval) > 1e9 && glp->suminf <= 0.0 && glp->bestinf > glp->reps) {
      const double J = std::max(std::fabs(glp->objval), 1000.0) / std::sqrt(glp->ceps);
      while (glp->bigM < J && glp->bigM < 4503599627370496.0) {
        glp->bigM *= 10.0;
        pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : new bigM:%e (factor:%e), file=%s(%d)",
                    glp->mchar, glp->nfact, glp->iter, glp->bigM, 10.0, PM_SPX_HERE);
      }
    }
    if (cur < best || glp->objval < glp->bestobj) {
      glp->bestobj = glp->objval;
      glp->bestinf = glp->suminf;
      PMI_spx_save_curbas(glp, &glp->list1);
      glp->nworse = 0;
      glp->nbest += 1;
      glp->spxflags |= 0x100;
      if (glp->nbest > 30 && glp->ratrange > 0 && glp->ratrange < glp->ratrange_max)
        set_ratrange(glp, glp->ratrange + 1,
                     "\n%c%6d %8.0f : new ratrange:%d (old:%d), ierr=%d, file=%s(%d)");
    }
  }
  glp->refndinf = glp->ndinf;
  glp->refobj = glp->objval;
  glp->refinf = glp->suminf;
  glp->refdinf = glp->sumdinf;

  const bool marked = glp->nfact % 20 == 1;
  const bool degenerate_check =
      !started && marked && glp->nfact > 2 && glp->iter - glp->iter0 > 0.75 * 20 * glp->refactfrq &&
      glp->wfact != WFACT_CHKOPT && glp->wfact != WFACT_CHKFSB && glp->wfact != WFACT_NUMERR &&
      glp->wfact != WFACT_CHKUNB && !(glp->spxflags & 0x100);
  if (degenerate_check && glp->ndegen - glp->ndegen0 > 0.9 * (glp->iter - glp->iter0) &&
      glp->iter != 0.0 && glp->ptval > 1e-12) {
    pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : too many degenerate iterations.(%d/%g)",
                glp->mchar, glp->nfact, glp->iter, glp->ndegen - glp->ndegen0,
                glp->iter - glp->iter0);
    pperturb(glp);
  } else if (pmi_spx_is_prepert(glp)) {
    pmi_spx_log(glp, glp->prtfg, "\nPrimal pre-perturbation...");
    pperturb(glp);
  }
  if (marked) {
    glp->ndegen0 = glp->ndegen;
    glp->iter0 = glp->iter;
  }
  if (glp->bestinf < 0.0) {
    glp->bestinf = glp->refinf;
    glp->bestnpinf = glp->npinf;
  } else {
    glp->bestinf = std::min(glp->refinf, glp->bestinf);
    glp->bestnpinf = std::min(glp->npinf, glp->bestnpinf);
  }
  if (glp->sumdinf < glp->bestdinf - glp->ceps) glp->bestdinf = glp->sumdinf;
  return 0;
}

int pprogress(GLP* glp) {
  const int answer = progress_answer(glp);
  pprinfo2(glp);
  return answer;
}

}  // namespace pm

// Termination tests of the dual simplex (iteration and time limits, user
// break, verdicts on fresh factors, end of the perturbation, cutoff) and its
// progress check once per factorization cycle.
#include <algorithm>
#include <cmath>

#include "lu/lu_interface.h"
#include "simplex/dual/dual_internal.h"
#include "simplex/record/exit_states.h"
#include "simplex/entry/timelapsed.h"
#include "simplex/record/tolerances.h"

namespace pm {

namespace {

bool dual_infeasible(int status, double r, double e, bool phase3) {
  switch (status) {
    case -1: return r < -e;
    case -2: return phase3 ? r < -e : r > e;
    case -3: return std::fabs(r) > e;
    default: return false;
  }
}

void update_refs(GLP* glp) {
  glp->refobj = glp->pobjp;
  glp->refinf = glp->sumpinf;
  glp->refdinf = glp->sumdinf;
  glp->refndinf = glp->ndinf;
  glp->refnpinf = glp->npinf;
}

void widen_ceps(GLP* glp, double factor) {
  const double c = factor * glp->ceps;
  if (c < glp->ceps_min) {
    glp->ceps = glp->ceps_min;
  } else if (c <= glp->ceps_max) {
    glp->ceps = c;
    if (glp->prtfg)
      pmi_spx_trace(glp, "new ceps:%e (factor:%e), file=%s(%d)", c, factor, PM_SPX_HERE);
  }
  glp->ceps0 = glp->ceps;
}

// Takes the shifts out of (sign +1) or puts them back into (sign -1) the
// reduced costs of the nonbasic variables at a bound.
void unshift(GLP* glp, double sign) {
  const bool phase3 = glp->dphase == 3;
  for (int j = 0, N = glp->n + glp->m; j < N; ++j) {
    const int st = glp->cbas[j];
    if (st == -1) {
      glp->rdc[j] -= sign * glp->cshift[j];
    } else if (st == -2) {
      glp->rdc[j] += (phase3 ? sign : -sign) * glp->cshift[j];
    }
  }
}

// Cutoff test; true when it decided the check's outcome (return 0 at once).
// `go_on` tells phase 3 whether its status decision still runs.
bool cutoff_test(GLP* glp, int* objscaled, double* objscale, double e, int eta, bool* go_on) {
  *go_on = true;
  if (!glp->usecutoff || glp->ndinf != 0 || !(glp->pobj > glp->sense * glp->cutoff) ||
      glp->wfact != 0 || (glp->xstat != XSTAT_CONT && glp->xstat != XSTAT_SWITCH))
    return false;
  if (glp->pert && glp->ndinfu > 0) {
    glp->ncutoff1 += 1;
    if (glp->dphase == 3 && glp->dpickrow != 0) {
      *go_on = false;
      return true;
    }
    return false;
  }
  glp->ncutoff2 += 1;
  if (eta > 0) {
    pmi_raise_wfact(glp, WFACT_CHKFSB, PM_SPX_HERE);
    *go_on = false;
    return true;
  }
  if (glp->pert) unshift(glp, 1.0);
  if (*objscaled == 0) {
    if (glp->oscal < 1.0 && glp->n > 0) {
      int k = 0;
      for (int j = 0; j < glp->n; ++j)
        if (glp->cbas[j] < 0 &&
            dual_infeasible(glp->cbas[j], glp->rdc[j] / glp->oscal, e, glp->dphase == 3))
          ++k;
      if (k != 0) {
        glp->ndinf = k;
        glp->ceps = e;
        pmi_raise_wfact(glp, WFACT_CHKOPT, PM_SPX_HERE);
        pmi_set_xstat_unless(glp, XSTAT_CONT, PM_SPX_HERE);
        *objscaled = 1;
        *objscale = glp->oscal;
        for (int j = 0; j < glp->n; ++j) glp->cost[j] /= glp->oscal;
        glp->oscal = 1.0;
        *go_on = false;
        return true;
      }
    }
  } else if (e < glp->ceps && check_if_feas_ceps(glp, e) == 0) {
    if (glp->pert) unshift(glp, -1.0);
    if (glp->dphase == 3) return false;
    *go_on = false;
    return true;
  }
  if (glp->prtfg > 1) pmi_spx_log(glp, glp->prtfg, "\nWarning: stopping at cutoff obj=%e ", glp->pobj);
  pmi_set_xstat_unless(glp, XSTAT_CUTOFF, PM_SPX_HERE);
  *go_on = false;
  return true;
}

}  // namespace

int check_if_feas_ceps(GLP* glp, double e) {
  const bool phase3 = glp->dphase == 3;
  for (int j = 0, N = glp->n + glp->m; j < N; ++j) {
    const int st = glp->cbas[j];
    if (st >= 0 || glp->lb[j] == glp->ub[j]) continue;
    if (dual_infeasible(st, glp->rdc[j], e, phase3)) return 0;
  }
  return 1;
}

int check_terminate_phase12(GLP* glp, int* objscaled, double* objscale, double e) {
  const int eta = PMI_lu_eta_size(glp);
  if (glp->wfact != 0 || glp->xstat != XSTAT_CONT) return 0;
  if (eta > 0 && glp->dphase == 1 && glp->ndinf == 0) {
    pmi_raise_wfact(glp, WFACT_PHASECHG, PM_SPX_HERE);
    glp->nphasechg += 1;
    if (glp->nphasechg % 11 == 0 && glp->refdinf < std::sqrt(glp->ynorm) * glp->ceps)
      widen_ceps(glp, 5.0);
    return 0;
  }
  const int chkfsb = glp->wfactcnt[WFACT_CHKFSB];
  if (eta == 0 && (glp->nphasechg > 100 || (chkfsb > 100 && chkfsb % 11 == 1))) {
    pmi_set_xstat(glp, XSTAT_SWITCH, PM_SPX_HERE);
    return 0;
  }
  if (glp->ilim >= 0 && glp->ilim < glp->iter + glp->iterbase) {
    pmi_set_xstat(glp, XSTAT_ITERLIM, PM_SPX_HERE);
    return 0;
  }
  const int a = timelapsed(glp->model, glp->start, 1, 0, glp->tlim);
  if (a > 0) {
    pmi_set_xstat_unless(glp, XSTAT_TIMELIM, PM_SPX_HERE);
    return a;
  }
  if (a < 0) {
    if (glp->prtfg > 1) pmi_spx_log(glp, glp->prtfg, "\nWarning: user break (stat = %d).", glp->xstat);
    return a;
  }
  if (glp->ncinf == 0) {
    if (eta > 0) {
      pmi_raise_wfact(glp, WFACT_CHKFSB, PM_SPX_HERE);
    } else if (glp->pert) {
      if (glp->ndinf > 0) {
        pmi_raise_wfact(glp, WFACT_CHKUNB, PM_SPX_HERE);
      } else if (glp->npinf > 0) {
        pmi_raise_wfact(glp, WFACT_CHKFSB, PM_SPX_HERE);
      } else {
        pmi_raise_wfact(glp, WFACT_CHKOPT, PM_SPX_HERE);
      }
      glp->pert = 0;
      glp->dphase = 0;
    } else if (glp->ndinf > 0) {
      pmi_set_xstat_unless(glp, XSTAT_INFORUNB, PM_SPX_HERE);
    } else if (glp->npinf > 0) {
      pmi_set_xstat_unless(glp, XSTAT_INF, PM_SPX_HERE);
    } else {
      pmi_set_xstat_unless(glp, XSTAT_OPT, PM_SPX_HERE);
    }
    update_refs(glp);
  }
  bool go_on = true;
  cutoff_test(glp, objscaled, objscale, e, eta, &go_on);
  return 0;
}

int check_terminate_phase3(GLP* glp, int* objscaled, double* objscale, double e) {
  const int eta = PMI_lu_eta_size(glp);
  if (glp->wfact != 0 || (glp->xstat != XSTAT_CONT && glp->xstat != XSTAT_SWITCH)) return 0;
  if (glp->ilim >= 0 && glp->ilim < glp->iter + glp->iterbase) {
    pmi_set_xstat(glp, XSTAT_ITERLIM, PM_SPX_HERE);
    return 0;
  }
  const int a = timelapsed(glp->model, glp->start, 1, 0, glp->tlim);
  if (a > 0) {
    pmi_set_xstat_unless(glp, XSTAT_TIMELIM, PM_SPX_HERE);
    return 0;
  }
  if (a < 0) return a;
  bool go_on = true;
  if (cutoff_test(glp, objscaled, objscale, e, eta, &go_on) && !go_on) return 0;
  if (glp->dpickrow == 0 && glp->ncinf == 0) {
    if (eta > 0) {
      pmi_raise_wfact(glp, WFACT_CHKOPT, PM_SPX_HERE);
    } else if (!glp->pert) {
      if (glp->ndinf > 0) {
        pmi_set_xstat_unless(glp, XSTAT_SWITCH, PM_SPX_HERE);
      } else if (glp->npinf > 0) {
        pmi_set_xstat_unless(glp, XSTAT_INF, PM_SPX_HERE);
      } else {
        pmi_set_xstat_unless(glp, XSTAT_OPT, PM_SPX_HERE);
      }
    } else if (glp->ndinf == 0) {
      pmi_set_xstat_unless(glp, XSTAT_SWITCH, PM_SPX_HERE);
    } else {
      int flips = 0;
      for (int j = 0; j < glp->n; ++j) {
        if (glp->rdc[j] != 0.0 || !(glp->ub[j] < glp->bndinf)) continue;
        if (glp->cbas[j] == -1 && glp->cshift[j] > glp->ceps) {
          glp->rdc[j] = glp->cshift[j];
          glp->cshift[j] = 0.0;
          glp->cbas[j] = -2;
          pmi_raise_wfact(glp, WFACT_CHKOPT, PM_SPX_HERE);
          ++flips;
        } else if (glp->cbas[j] == -2 && glp->cshift[j] < -glp->ceps) {
          glp->rdc[j] = -glp->cshift[j];
          glp->cshift[j] = 0.0;
          glp->cbas[j] = -1;
          pmi_raise_wfact(glp, WFACT_CHKOPT, PM_SPX_HERE);
          ++flips;
        }
      }
      if (flips > 0) {
        pmi_raise_wfact(glp, WFACT_CHKOPT, PM_SPX_HERE);
      } else {
        if (glp->bigM < 1e20) glp->bigM *= 10.0;
        pmi_set_xstat_unless(glp, XSTAT_INF, PM_SPX_HERE);
      }
    }
    update_refs(glp);
  }
  if (glp->pert && eta == 0 && glp->wfact == 0 &&
      (glp->xstat == XSTAT_OPT || glp->xstat == XSTAT_INF)) {
    glp->pert = 0;
    if (glp->nshiftd > 0) {
      pmi_set_xstat(glp, XSTAT_CONT, PM_SPX_HERE);
      pmi_raise_wfact(glp, WFACT_CHKOPT, PM_SPX_HERE);
    } else {
      for (int j = 0, N = glp->n + glp->m; j < N; ++j) {
        if (glp->cbas[j] == -1) {
          glp->rdc[j] -= glp->cshift[j];
        } else if (glp->cbas[j] == -2) {
          glp->rdc[j] += glp->cshift[j];
        }
        glp->cshift[j] = 0.0;
      }
    }
  }
  return 0;
}

// ---- progress check ----

namespace {

void save_best(GLP* glp) { PMI_spx_save_curbas(glp, &glp->list1); }

void ratrange_step(GLP* glp) {
  if (glp->ratrange > 2 && glp->ratrange - 1 <= glp->ratrange_max &&
      PMI_lu_set_ipar(glp, 1000, glp->ratrange - 1) == 0) {
    if (glp->prtfg)
      pmi_spx_trace(glp, "new ratrange:%d (old:%d), ierr=%d, file=%s(%d)", glp->ratrange - 1,
                    glp->ratrange, 0, PM_SPX_HERE);
    glp->ratrange -= 1;
  }
}

double nanmin(double a, double b) {
  if (std::isnan(a)) return b;
  if (std::isnan(b)) return a;
  return std::min(a, b);
}

}  // namespace

void dual_check_progress(GLP* glp, double* pertbase, double entry_ceps) {
  const int phase = glp->dphase;
  enum { kStall, kWorse, kImproved, kNone } outcome = kNone;
  int worse_limit = 10;
  if (glp->xstat == XSTAT_CONT) {
    if (phase == 1 || phase == 0) {
      if (glp->refdinf - glp->sumdinf < glp->progabs) {
        outcome = kStall;
      } else {
        if (glp->sumdinf < glp->bestdinf - glp->progabs) {
          glp->badnum = 0;
          glp->bestdinf = glp->sumdinf;
          glp->nworse = glp->nnoimp = 0;
          save_best(glp);
        }
        outcome = kImproved;
      }
    } else {
      const double delta = std::fabs(glp->pobjp - glp->refobj);
      const bool flat =
          phase == 2 ? (delta < glp->progabs ||
                        (delta < glp->progabs2 && delta < glp->progrel * std::fabs(glp->pobjp)))
                     : (delta < glp->progrel * std::fabs(glp->pobjp) || delta < glp->progabs);
      const bool primal_best = glp->bestinf < 0 || glp->bestnpinf > glp->npinf ||
                               glp->sumpinf + glp->progabs <= glp->bestinf;
      const bool primal_progress =
          glp->refinf - glp->sumpinf >= glp->progabs || glp->npinf < glp->refnpinf;
      if (flat && !(primal_best && primal_progress) &&
          glp->refdinf - glp->sumdinf < glp->progabs) {
        outcome = kStall;
      } else {
        const double d = glp->refobj - glp->pobjp;
        const bool worse = phase == 2
                               ? (d > glp->progrel * std::fabs(glp->pobjp) || d > glp->progabs)
                               : d > glp->progrel * std::fabs(glp->pobjp);
        if (worse) {
          outcome = kWorse;
          worse_limit = phase == 2 ? 10 : 20;
        } else {
          if (phase == 3 && glp->sumpinf < glp->bestinf - glp->reps) {
            glp->bestinf = glp->sumpinf;
            glp->badnum = glp->nworse = glp->nnoimp = 0;
          }
          const double gap = glp->pobj - glp->bestobj;
          if (gap > (phase == 3 ? glp->ceps : glp->progabs)) {
            glp->badnum = 0;
            glp->bestobj = glp->pobj;
            glp->nworse = glp->nnoimp = 0;
            save_best(glp);
          }
          outcome = kImproved;
        }
      }
    }
  }
  bool report = false;
  bool prepert = outcome == kImproved;
  if (outcome == kStall) {
    const int k = ++glp->nnoimp;
    const double g = glp->ndegen - glp->ndegen0;
    const double t = glp->iter - glp->iter0;
    if (k % 10 == 1 && k > 10) {
      if ((g >= 0.95 * t && k <= 100) || ((phase == 1 || phase == 0) && glp->ndegen <= 0)) {
        dperturb(glp, pertbase, 2);
      } else {
        glp->nnoimp = 0;
        glp->badnum += 1;
        if (phase == 3) widen_ceps(glp, 10.0);
        ratrange_step(glp);
        if (glp->badnum > 4) {
          if ((phase == 1 || phase == 0) && glp->prtfg)
            pmi_spx_trace(glp, "badnum threshold reached (cnt=%d)..", glp->badnum);
          pmi_set_xstat_unless(glp, XSTAT_SWITCH, PM_SPX_HERE);
        }
        dperturb(glp, pertbase, 1);
      }
      report = true;
    } else if (phase != 3 && k % 5 == 1 && k > 5) {
      if (g == t) {
        dperturb(glp, pertbase, 2);
        report = true;
      } else {
        prepert = true;
      }
    } else {
      prepert = true;
    }
  } else if (outcome == kWorse) {
    glp->nworse += 1;
    if (glp->nworse > worse_limit) {
      ratrange_step(glp);
      glp->badnum += 1;
      if (glp->badnum > 4) pmi_set_xstat_unless(glp, XSTAT_SWITCH, PM_SPX_HERE);
      glp->nworse = 0;
      dperturb(glp, pertbase, 1);
      report = true;
    } else {
      prepert = true;
    }
  }
  if (prepert && pmi_spx_is_prepert(glp)) dperturb(glp, pertbase, -1);
  if (report && glp->prtfg && glp->xstat != XSTAT_CONT)
    pmi_spx_log(glp, glp->prtfg, "\ncheck progress have set stat=%u.",
                static_cast<unsigned>(glp->xstat));
  // Statistics.
  if (phase == 1 || phase == 0) {
    glp->refnpinf = glp->npinf;
    glp->refinf = glp->sumpinf;
    if (glp->bestdinf < 0) {
      glp->bestdinf = glp->sumdinf;
      glp->bestndinf = glp->ndinf;
    } else {
      glp->bestdinf = nanmin(glp->bestdinf, glp->sumdinf);
      glp->bestndinf = std::min(glp->bestndinf, glp->ndinf);
    }
    glp->refndinf = glp->ndinf;
    glp->refdinf = glp->sumdinf;
  } else {
    glp->refobj = glp->pobjp;
    glp->refinf = glp->sumpinf;
    glp->refdinf = glp->sumdinf;
    glp->bestinf = nanmin(glp->bestinf, glp->sumpinf);
    glp->bestnpinf = std::min(glp->bestnpinf, glp->npinf);
    glp->refndinf = glp->ndinf;
    glp->refnpinf = glp->npinf;
  }
  if (phase == 3 && glp->npinf == 0) {
    if (glp->ndinf > 0 || glp->ncinf > 0) {
      pmi_set_xstat_unless(glp, XSTAT_SWITCH, PM_SPX_HERE);
    } else if (glp->ceps <= entry_ceps || check_if_feas_ceps(glp, entry_ceps)) {
      pmi_set_xstat_unless(glp, XSTAT_OPT, PM_SPX_HERE);
    } else {
      pmi_set_xstat_unless(glp, XSTAT_SWITCH, PM_SPX_HERE);
    }
  }
}

}  // namespace pm

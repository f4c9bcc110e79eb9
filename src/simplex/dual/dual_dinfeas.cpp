// Classification of the reduced costs after each factorization of the dual
// simplex: phase-1 lists (boxed variables moved to their feasible bound),
// phase-2 random cost shifts, phase-3 sign convention; the basic-reduced-cost
// check, the switch test and the tolerance and candidate-range control.
#include <algorithm>
#include <cmath>

#include "lu/lu_interface.h"
#include "simplex/dual/dual_internal.h"
#include "simplex/record/exit_states.h"
#include "simplex/record/tolerances.h"

namespace pm {

namespace {

void basic_check(GLP* glp, double d, double tol) {
  if (std::fabs(d) > tol) {
    glp->nbaserr += 1;
    glp->dbasmaxerr = std::max(glp->dbasmaxerr, std::fabs(d));
  }
}

void push(sparsv* list, int entry) { list->ind[list->nnz++] = entry; }

void baserr_warning(GLP* glp) {
  if (glp->nbaserr > 0 && glp->prtfg > 0)
    pmi_spx_log(glp, glp->prtfg,
                "\n%c%6d %8.0f :BASERR-WARNING: fiter=%d, nbaserr=%d, dbasmaxerr=%e, ynorm=%g, "
                "cond2est:%g, rcond:%g, file=%s(%d)",
                glp->mchar, glp->nfact, glp->iter, glp->fiter, glp->nbaserr, glp->dbasmaxerr,
                glp->ynorm, glp->condest2, glp->rcond, PM_SPX_HERE);
}

void classify_phase1(GLP* glp, double tol) {
  sparsv* neg = glp->p1plus;
  sparsv* pos = glp->p1minus;
  neg->nnz = 0;
  pos->nnz = 0;
  glp->sumdinf = 0.0;
  double* dj = glp->rdc;
  for (int j = 0, N = glp->n + glp->m; j < N; ++j) {
    const double d = dj[j];
    switch (glp->cbas[j]) {
      case -3:
        if (d > tol) {
          push(pos, j);
          glp->sumdinf += std::fabs(d);
        } else if (d < -tol) {
          push(neg, j);
          glp->sumdinf += std::fabs(d);
        }
        break;
      case -2:
        if (d > tol) glp->cbas[j] = -1;
        break;
      case -1:
        if (d < -tol) {
          if (glp->ub[j] >= 1e30) {
            push(neg, j);
            glp->sumdinf += std::fabs(d);
          } else {
            glp->cbas[j] = -2;
          }
        }
        break;
      case -4:
        break;
      default:
        basic_check(glp, d, tol);
        break;
    }
  }
  glp->ndinf = neg->nnz + pos->nnz;
}

void classify_phase2(GLP* glp, double tol) {
  sparsv* neg = glp->p1plus;
  sparsv* pos = glp->p1minus;
  neg->nnz = 0;
  pos->nnz = 0;
  double* dj = glp->rdc;
  const bool replace = (glp->dualopts & 0x80) != 0;
  auto shift = [&](int j, bool up) {
    const double old = dj[j];
    const double r = glp->pertfact * spx_draw_double(glp);
    dj[j] = up ? r : -r;
    glp->pert = 1;
    if (replace) {
      glp->cshift[j] = dj[j] - old;
    } else {
      glp->cshift[j] += dj[j] - old;
    }
  };
  for (int j = 0, N = glp->n + glp->m; j < N; ++j) {
    const double d = dj[j];
    const int st = glp->cbas[j];
    if (st == -3) {
      if (d > tol) {
        pos->nnz += 1;
        shift(j, false);
      } else if (d < -tol) {
        neg->nnz += 1;
        shift(j, true);
      }
    } else if (st == -2) {
      if (d > tol) {
        pos->nnz += 1;
        shift(j, false);
      } else if (replace && glp->pert && std::fabs(glp->cshift[j]) > 2.220446049250313e-16) {
        dj[j] -= glp->cshift[j];
        glp->cshift[j] = 0.0;
        if (dj[j] > tol) shift(j, false);
      }
    } else if (st == -1) {
      if (d < -tol) {
        neg->nnz += 1;
        shift(j, true);
      } else if (replace && glp->pert && std::fabs(glp->cshift[j]) > 2.220446049250313e-16) {
        dj[j] -= glp->cshift[j];
        glp->cshift[j] = 0.0;
        if (dj[j] < -tol) shift(j, true);
      }
    } else if (st >= 0) {
      basic_check(glp, d, tol);
    }
  }
  glp->ndinf = 0;
  glp->sumdinf = 0.0;
}

void classify_phase3(GLP* glp, double tol) {
  const double delta = std::min(100.0 * glp->ceps, 1e-6);
  double* dj = glp->rdc;
  glp->ndinf = 0;
  glp->sumdinf = 0.0;
  auto shift3 = [&](int j, bool at_lower, double d) {
    const double r = delta + 9.0 * delta * spx_draw_double(glp);
    dj[j] = r;
    glp->cshift[j] = at_lower ? r - d : -(r + d);
    glp->pert = 1;
  };
  const double b = glp->bndinf;
  for (int j = 0, N = glp->n + glp->m; j < N; ++j) {
    const double d = dj[j];
    const int st = glp->cbas[j];
    if (st == -2) {
      if (glp->ub[j] < b) {
        if (!(d > tol)) {
          dj[j] = -d;
        } else {
          glp->sumdinf += std::fabs(d);
          glp->ndinf += 1;
          if (glp->iter != 0) {
            shift3(j, false, d);
          } else {
            glp->cbas[j] = -1;
          }
        }
      } else {
        if (d > tol) {
          glp->cbas[j] = -1;
          if (glp->lb[j] <= -b) {
            glp->ndinf += 1;
            glp->sumdinf += std::fabs(d);
          }
        } else if (d < -tol) {
          glp->ndinf += 1;
          glp->sumdinf += std::fabs(d);
          dj[j] = -d;
        }
      }
    } else if (st == -1) {
      if (d < -tol) {
        glp->sumdinf += std::fabs(d);
        glp->ndinf += 1;
        if (glp->iter != 0 || glp->ub[j] > b) {
          shift3(j, true, d);
        } else {
          glp->cbas[j] = -2;
          dj[j] = -d;
        }
      }
    } else if (st == -3) {
      if (std::fabs(d) > tol) {
        glp->ndinf += 1;
        glp->sumdinf += std::fabs(d);
      }
    } else if (st >= 0) {
      basic_check(glp, d, tol);
    }
  }
}

}  // namespace

void compute_dinfeas(GLP* glp, double* pertbase) {
  pmi_set_dynceps(glp);
  const double tol = dual_tol(glp);
  const int phase = glp->dphase;
  if (phase == 0 || phase == 1) {
    if (glp->wfact == WFACT_CHKOPT || glp->wfact == WFACT_CHKFSB) {
      calc_rhs1_phase2(glp);
      compute_pinfeas_phase2(glp);
      if (glp->npinf == 0 && glp->ndinfu != 0) {
        if (glp->ynorm > 1e10) {
          const double c = std::min(10.0 * glp->ceps, std::sqrt(glp->ynorm) * 1e-6);
          if (c > glp->ceps_min) {
            glp->ceps = glp->ceps0 = c;
            if (glp->prtfg)
              pmi_spx_trace(glp, "set ceps:%e, fiter=%d, file=%s(%d)", c, glp->fiter,
                            PM_SPX_HERE);
          }
        }
        pmi_set_xstat_unless(glp, XSTAT_SWITCH, PM_SPX_HERE);
        baserr_warning(glp);
        return;
      }
    }
    glp->nbaserr = 0;
    glp->dbasmaxerr = 0.0;
    classify_phase1(glp, tol);
    baserr_warning(glp);
  } else if (phase == 2) {
    glp->nbaserr = 0;
    glp->dbasmaxerr = 0.0;
    classify_phase2(glp, tol);
    baserr_warning(glp);
  } else {
    glp->nbaserr = 0;
    glp->dbasmaxerr = 0.0;
    classify_phase3(glp, tol);
    baserr_warning(glp);
  }
  if (glp->xstat == XSTAT_SWITCH) return;
  const double degen = glp->ndegen - glp->ndegen0;
  const double iters = glp->iter - glp->iter0;
  if (phase == 2) {
    if ((glp->nfact & 1) && glp->p1plus->nnz + glp->p1minus->nnz > 0 && degen > 0 &&
        degen > 0.95 * iters)
      dperturb(glp, pertbase, 0);
    if (glp->badnum > 3 && glp->nworse == 0 && std::fabs(glp->pobjp) > 1e9 &&
        glp->iter - glp->ndegen > 0.05 * glp->iter && 3.0 * glp->iter < glp->m)
      glp->badnum -= 1;
  } else if (phase == 3) {
    if ((glp->nfact & 1) && glp->ndinf != 0 && degen > 0 && degen > 0.95 * iters)
      dperturb(glp, pertbase, 0);
    if (glp->ndinf != 0) glp->zero_step = 0;
    if (glp->ndinf - glp->refndinf > 10 && glp->iter != 0 && glp->wfact != WFACT_CHKOPT) {
      if (glp->ratrange > 2 && glp->ratrange - 1 <= glp->ratrange_max &&
          PMI_lu_set_ipar(glp, 1000, glp->ratrange - 1) == 0) {
        if (glp->prtfg)
          pmi_spx_trace(glp, "new ratrange:%d (old:%d), ierr=%d, file=%s(%d)", glp->ratrange - 1,
                        glp->ratrange, 0, PM_SPX_HERE);
        glp->ratrange -= 1;
      }
      const double c = 0.1 * glp->ceps;
      if (c < glp->ceps_min) {
        glp->ceps = glp->ceps_min;
      } else if (c <= glp->ceps_max) {
        glp->ceps = c;
        if (glp->prtfg)
          pmi_spx_trace(glp, "new ceps:%e (factor:%e), file=%s(%d)", c, 0.1, PM_SPX_HERE);
      }
      glp->ceps0 = glp->ceps;
      if (glp->ratrange < 3 && glp->ratrange_max > 2 && PMI_lu_set_ipar(glp, 1000, 3) == 0) {
        if (glp->prtfg)
          pmi_spx_trace(glp, "set ratrange:%d (old:%d), ierr=%d, file=%s(%d)", 3, glp->ratrange,
                        0, PM_SPX_HERE);
        glp->ratrange = 3;
      }
    }
  }
}

}  // namespace pm

// Primal pivot bookkeeping: the leaving variable and its new status, the
// basis change in the status and head arrays with the iteration counters and
// pricing structures, and the bound swing of an entering variable that
// reaches its other bound before any basic variable blocks.
#include <cfloat>
#include <cmath>

#include "lu/lu_interface.h"
#include "simplex/record/exit_states.h"
#include "simplex/primal/primal_internal.h"

namespace pm {

namespace {

constexpr int kLuPivotTolerance = 1103;  // relative (Markowitz) pivot tolerance

int total(const GLP* glp) { return glp->n + glp->m; }

// Counters shared by a basis change and a bound swing.
void count_iteration(GLP* glp) {
  const int old = glp->fiter;
  glp->fiter += 1;
  glp->spxflags &= ~0x1000;
  glp->iter += 1.0;
  glp->nzcolsum += glp->pivcl;
  glp->nzcolavg = (old * glp->nzcolavg + glp->pivcl) / (old + 1.0);
}

// Pops a superbasic when some remain (jstat0 := its stack index), else keeps
// the entering variable's status in jstat0.
void take_entering_status(GLP* glp) {
  if (glp->nsuperbas > 0) {
    glp->nsuperbas -= 1;
    glp->jstat0 = glp->nsuperbas;
  } else {
    glp->jstat0 = glp->cbas[glp->pivj];
  }
}

// New nonbasic status of the leaving basic variable by its row state, the
// direction of its motion and whether the step is long.
int leaving_status(char state, double a, bool is_long, bool fixed) {
  const bool decreasing = a >= 0.0;
  switch (state) {
    case 'B': return decreasing ? -3 : (fixed ? -4 : -1);
    case 'L': return decreasing ? -1 : (is_long ? -2 : -1);
    case 'N': return decreasing ? -1 : -2;
    case 'U': return decreasing ? (is_long ? -1 : -2) : -2;
    case 'A': return decreasing ? (fixed ? -4 : -2) : -3;
    case 'X': return -4;
    default: return -3;
  }
}

void append_to_class(GLP* glp, int cls, int j) {
  glp->candlist[j] = -1;
  if (glp->btail[cls] < 0)
    glp->bhead[cls] = j;
  else
    glp->candlist[glp->btail[cls]] = j;
  glp->btail[cls] = j;
}

}  // namespace

int ppivot_class(double ratio) {
  if (ratio >= 1.71795e10) return 1;
  if (ratio < 3.051758e-06) return 45;
  int e = 0;
  std::frexp(ratio, &e);
  const int cls = 20 - e;
  return cls > 0 ? cls : 1;
}

void pmi_spx_ppivot_bassta(GLP* glp) {
  const sparsv* colvec = glp->colvec;
  const double a = colvec->val[glp->pivi];
  const int r = colvec_row(colvec, glp->pivi);

  if (std::fabs(a) < glp->pvteps) {
    if (glp->prtfg)
      pmi_spx_log(glp, glp->prtfg,
                  "\n%c%6d %8.0f : **WARNING: pivcoe=%e is too small, fiter:%d, pivj=%d, pivi=%d, "
                  "kcycle:%d, file=%s(%d)",
                  glp->mchar, glp->nfact, glp->iter, a, glp->fiter, glp->pivj, glp->pivi,
                  glp->kcycle, PM_SPX_HERE);
    double t = 0.0;
    if (glp->fiter == 0 && PMI_lu_get_dpar(glp, kLuPivotTolerance, &t) == 0 && t <= 0.85 &&
        t + 0.05 >= glp->mkweps) {
      PMI_lu_set_dpar(glp, kLuPivotTolerance, t + 0.05);
      pmi_spx_log(glp, glp->prtfg,
                  "\n%c%6d %8.0f : new _mkweps:%g, fiter:%d, rcond:%g, cond2est:%g, file=%s(%d)",
                  glp->mchar, glp->nfact, glp->iter, t + 0.05, glp->fiter, glp->rcond,
                  glp->condest2, PM_SPX_HERE);
    }
  }

  const int leaving = glp->rbas[r];
  glp->vleave = leaving;
  glp->leavestat = -5;
  const bool is_long = std::fabs(glp->mrat) * std::fabs(a) >= glp->reps;
  const bool fixed = glp->lb[leaving] == glp->ub[leaving];
  glp->leavestat = leaving_status(glp->rstat[r], a, is_long, fixed);

  if ((glp->leavestat == -1 && glp->lb[leaving] <= -glp->inf) ||
      (glp->leavestat == -2 && glp->ub[leaving] >= glp->inf)) {
    glp->pivi = -2;
    pmi_set_xstat_unless(glp, XSTAT_UNB, PM_SPX_HERE);
    glp->pivj = -1;
  }
}

void pmi_spx_ppivot_step(GLP* glp) {
  count_iteration(glp);

  sparsv* colvec = glp->colvec;
  const int position = glp->pivi;
  if (colvec->nnz >= 0) {
    glp->pivcoe = colvec->val[position];
    glp->pivi = colvec->ind[position];
    colvec->nnz -= 1;
    colvec->ind[position] = colvec->ind[colvec->nnz];
    colvec->val[position] = colvec->val[colvec->nnz];
  } else {
    glp->pivcoe = colvec->val[position];
    colvec->val[position] = 0.0;
  }
  if (glp->pivdir == 1) glp->pivcoe = -glp->pivcoe;
  glp->alpha_piv = glp->pivcoe;  // pivot element handed to the LU update

  const double step = glp->mrat * std::fabs(glp->pivcoe);
  const bool degenerate = (glp->oprfree & 0x1000)
                              ? std::fabs(step * glp->rdcj) < glp->ceps
                              : std::fabs(step) < std::fmin(glp->reps, glp->pvteps);
  if (degenerate && glp->cbas[glp->pivj] != -3 && glp->rstat[glp->pivi] != 'X' && !glp->altopt)
    glp->ndegen += 1;

  take_entering_status(glp);
  glp->cbas[glp->pivj] = glp->pivi;
  glp->cbas[glp->vleave] = glp->leavestat;
  glp->rbas[glp->pivi] = glp->pivj;

  if (glp->stpedg == 0 && glp->ppartial == 3 && glp->bhead && glp->btail && glp->candlist &&
      glp->pivcoe != 0.0) {
    const double ratio = std::fabs(glp->rdc[glp->pivj] / glp->pivcoe);
    append_to_class(glp, ppivot_class(ratio), glp->vleave);
  } else if (glp->stpedg == 2) {
    if (glp->ppricing == 1)
      pupdnorm1(glp);
    else if (glp->ppricing == 3)
      pupdnorm3(glp);
    else
      pupdnorm2(glp);
  }
}

void pmi_spx_ppivot_swing(GLP* glp) {
  count_iteration(glp);
  take_entering_status(glp);
  const int j = glp->pivj;
  const double lo = glp->lb[j], up = glp->ub[j];
  if (glp->prtfg & 0x400)
    pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f :Switch bound clb=%e cub=%e cbas=%d mrat=%g, fiter=%u",
                glp->mchar, glp->nfact, glp->iter, lo, up, glp->cbas[j], glp->mrat,
                static_cast<unsigned>(glp->fiter));

  const bool lo_finite = lo > -glp->inf, up_finite = up < glp->inf;
  if (!lo_finite && !up_finite) {
    glp->cbas[j] = -3;
    return;
  }
  const bool to_lower = lo_finite ? (glp->pivdir == 1 || !up_finite) : glp->pivdir == 1;
  const int N = total(glp);
  const bool shifted = (glp->oprfree & 0x4) && glp->pshiftflag && glp->pshiftflag[j] != 0;
  if (to_lower) {
    if (glp->cbas[j] == -1 && glp->col[j].len > 0) {
      glp->pivj = -1;
      return;
    }
    if (shifted) {
      glp->ub[j] = glp->ub[N + j];
      if (glp->pshift) glp->pshift[j] = 0.0;
      glp->pshiftflag[j] = 0;
      glp->npshift -= 1;
      if (glp->prtfg && std::fabs(glp->lb[N + j] - glp->lb[j]) > DBL_EPSILON)
        pmi_spx_log(glp, glp->prtfg, "\nWARNING: pivj=%d, fabs(clb0[pivj]-clb[pivj])=%g > DBL_EPSILON",
                    j, std::fabs(glp->lb[N + j] - glp->lb[j]));
    }
    glp->cbas[j] = -1;
  } else {
    if (glp->cbas[j] == -2) {
      glp->pivj = -1;
      return;
    }
    if (shifted) {
      glp->lb[j] = glp->lb[N + j];
      if (glp->pshift) glp->pshift[j] = 0.0;
      glp->pshiftflag[j] = 0;
      glp->npshift -= 1;
      if (glp->prtfg && std::fabs(glp->ub[N + j] - glp->ub[j]) > DBL_EPSILON)
        pmi_spx_log(glp, glp->prtfg, "\nWARNING: pivj=%d, fabs(cub0[pivj]-cub[pivj])=%g > DBL_EPSILON",
                    j, std::fabs(glp->ub[N + j] - glp->ub[j]));
    }
    glp->cbas[j] = -2;
  }
}

}  // namespace pm

// Pieces of the primal iteration step: the two-pass choice of the leaving
// row, the restoration of the columns rejected within one pivot choice, and
// the retry of the column that last produced an unbounded ray.
#include <cmath>

#include "simplex/record/exit_states.h"
#include "simplex/record/pivot_history.h"
#include "simplex/primal/primal_internal.h"

namespace pm {

namespace {

double reduced_cost_tolerance(const GLP* glp) {
  double tol = glp->ceps;
  if (glp->oprfree & 0x10) tol *= glp->oscal;
  return tol;
}

void trace80(const GLP* glp, const char* format, double a, double b, double c) {
  if (glp->prtfg & 0x80)
    pmi_spx_log(glp, glp->prtfg, format, glp->mchar, glp->nfact, glp->iter, glp->pivj, a, b, c);
}

}  // namespace

int pchuzr2(GLP* glp) {
  glp->pivcoe2 = 0.0;
  glp->pivrat = 0.0;
  const int m = glp->m;
  const sparsv* colvec = glp->colvec;
  const bool empty = colvec->nnz == 0;
  double theta = glp->inf;
  int answer;
  if (glp->npinf > 0) {
    answer = ratio1(glp, m, colvec, glp->xb, glp->rstat, glp->iwork, glp->dwork, glp->reps2,
                    glp->pvteps, glp->inf, &theta);
    if (answer == -2) {
      double theta2 = glp->inf;
      const int second = ratio1(glp, m, colvec, glp->xb, glp->rstat, glp->iwork, glp->dwork,
                                glp->reps2, 0.0, glp->inf, &theta2);
      if (second >= 0) {
        glp->pivcoe2 = colvec->val[second];
        glp->pivrat = theta2;
        if (glp->prtfg & 0x80)
          pmi_spx_log(glp, glp->prtfg,
                      "\n%c%6d %8.0f : WARNING: pchuzr-I failed for pivj=%d, but a candy with "
                      "pivcoe2=%e exists, pvteps=%e",
                      glp->mchar, glp->nfact, glp->iter, glp->pivj, glp->pivcoe2, glp->pvteps);
        answer = -3;
      } else if (empty) {
        trace80(glp,
                "\n%c%6d %8.0f : WARNING: pchuzr-I determined *empty* pivj=%d, pivcoe2=%e, "
                "pvteps=%e, pivcn=%e, reject!",
                glp->pivcoe2, glp->pvteps, glp->pivcn);
        answer = -3;
      } else {
        trace80(glp,
                "\n%c%6d %8.0f : WARNING: pchuzr-I found no candies for pivj=%d, pivcoe2=%e, "
                "pvteps=%e, pivcn=%e, fire-I!",
                glp->pivcoe2, glp->pvteps, glp->pivcn);
      }
      theta = glp->inf;
    }
  } else {
    answer = ratio2(glp, m, colvec, glp->xb, glp->rstat, glp->iwork, glp->dwork, glp->reps2,
                    glp->pvteps, glp->inf, &theta);
    if (answer == -2) {
      double theta2 = glp->inf;
      const int second = ratio2(glp, m, colvec, glp->xb, glp->rstat, glp->iwork, glp->dwork,
                                glp->reps2, 0.0, glp->inf, &theta2);
      if (second >= 0) {
        glp->pivcoe2 = colvec->val[second];
        glp->pivrat = theta2;
        trace80(glp,
                "\n%c%6d %8.0f : WARNING: pchuzr-II failed for pivj=%d, but a candy with "
                "pivcoe2=%e exists, pvteps=%e, pivrat=%e",
                glp->pivcoe2, glp->pvteps, glp->pivrat);
        if (glp->fiter > 0) {
          answer = -2;
        } else if (std::fabs(glp->pivcoe2) > glp->pvteps_min) {
          answer = second;
          theta = theta2;
        } else {
          answer = -3;
          if (glp->spxflags & 0x40) {
            pmi_reject_col(glp, glp->pivj, PM_SPX_HERE);
            glp->spxflags &= ~0x40;
          }
        }
      } else if (empty) {
        trace80(glp,
                "\n%c%6d %8.0f : WARNING: pchuzr-II determined *empty* pivj=%d, pivcoe2=%e, "
                "pvteps=%e, pivcn=%e, fire-U!",
                glp->pivcoe2, glp->pvteps, glp->pivcn);
      } else {
        trace80(glp,
                "\n%c%6d %8.0f : WARNING: pchuzr-II found no candies for pivj=%d, pivcoe2=%e, "
                "pvteps=%e, pivcn=%e, fire-U!",
                glp->pivcoe2, glp->pvteps, glp->pivcn);
      }
    }
  }
  glp->mrat = answer >= 0 ? theta : glp->inf;
  return answer;
}

int prestore_rejlist(GLP* glp, int nreject) {
  double tol = reduced_cost_tolerance(glp);
  if (glp->npinf > 0) tol *= glp->bigM;
  if (glp->prtfg & 0x80)
    pmi_spx_log(glp, glp->prtfg,
                "\n%c%6d %8.0f :reseting reject list: nreject=%u, ndinf=%u numsp=%u npinf=%u "
                "stat=%u ",
                glp->mchar, glp->nfact, glp->iter, static_cast<unsigned>(nreject),
                static_cast<unsigned>(glp->ndinf), static_cast<unsigned>(glp->nsuperbas),
                static_cast<unsigned>(glp->npinf), static_cast<unsigned>(glp->xstat));
  int count = 0;
  const int N = glp->n + glp->m;
  for (int j = 0; j < N; ++j) {
    if (glp->cbas[j] >= -5) continue;
    glp->cbas[j] += 5;
    const bool attractive = std::fabs(glp->rdc[j]) > tol;
    count += attractive;
    if (glp->prtfg & 0x800)
      pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f :           + j=%u, rdc[j]=%g, count(eps)=%d",
                  glp->mchar, glp->nfact, glp->iter, static_cast<unsigned>(j), glp->rdc[j],
                  attractive ? 1 : 0);
  }
  if (glp->prtfg & 0x80) {
    double pivot = 0.0;
    if (glp->pivi >= 0 && glp->colvec)
      pivot = glp->colvec->nnz < 0 || glp->pivi < glp->colvec->nnz ? glp->colvec->val[glp->pivi] : 0.0;
    pmi_spx_log(glp, glp->prtfg,
                "\n%c%6d %8.0f :completed reseting, nreject=%d, restored _ndinfs=%d, pivj=%d, "
                "pivi=%d, pivcoe=%e",
                glp->mchar, glp->nfact, glp->iter, 0, count, glp->pivj, glp->pivi, pivot);
  }
  return count;
}

int pmi_get_xray(GLP* glp, double* rdc) {
  const int j = glp->xraycol;
  glp->xraycol = -1;
  if (glp->npinf > 0 || j < 0) return -1;
  const double tol = reduced_cost_tolerance(glp);
  const double d = glp->rdc[j];
  const int s = glp->cbas[j];
  const bool attractive = (s == -3 && std::fabs(d) > tol) || (s == -1 && d < -tol) ||
                          (s == -2 && d > tol);
  if (!attractive) {
    pmi_exclude_col(glp, j, PM_SPX_HERE);
    return -1;
  }
  *rdc = d;
  glp->spxflags |= 0x40;
  if (glp->prtfg)
    pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : pchuzc will try pivj=%d rdc=%g, cbas=%d as xray, ceps=%g",
                glp->mchar, glp->nfact, glp->iter, j, d, s, glp->ceps);
  return j;
}

}  // namespace pm

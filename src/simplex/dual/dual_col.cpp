// Entering column of the dual simplex: FTRAN of the entering column (and,
// with steepest edge, of the pivot row's B^-1 row), the pivot element and its
// checks against the pivot tolerance and the pivot row's value.
#include <cmath>
#include <utility>

#include "lu/lu_interface.h"
#include "simplex/dual/dual_internal.h"
#include "simplex/record/exit_states.h"

namespace pm {

void listchg(sparsv* a, sparsv* b) {
  std::swap(a->nnz, b->nnz);
  std::swap(a->ind, b->ind);
  std::swap(a->val, b->val);
  std::swap(a->ndense, b->ndense);
  std::swap(a->nsparse, b->nsparse);
}

namespace {

void raise_markowitz(GLP* glp, double factor) {
  double b = glp->mkweps;
  PMI_lu_get_dpar(glp, 1103, &b);
  const double c = b + factor * glp->mkweps;
  if (glp->mkweps <= c && c <= 0.9) {
    PMI_lu_set_dpar(glp, 1103, c);
    glp->mkweps = c;
    if (glp->prtfg)
      pmi_spx_trace(glp, "new _mkweps:%g, fiter:%d, rcond:%g, cond2est:%g, file=%s(%d)", c,
                    glp->fiter, glp->rcond, glp->condest2, PM_SPX_HERE);
  }
}

void candidate_step(GLP* glp) {
  if (glp->ratrange != 3 && glp->ratrange_max >= 3 && PMI_lu_set_ipar(glp, 1000, 3) == 0) {
    if (glp->prtfg)
      pmi_spx_trace(glp, "set ratrange:%d (old:%d), ierr=%d, file=%s(%d)", 3, glp->ratrange, 0,
                    PM_SPX_HERE);
    glp->ratrange = 3;
  }
}

}  // namespace

int getcol_phase2(GLP* glp) {
  const int m = glp->m;
  const int eta = PMI_lu_eta_size(glp);
  const spcol& c = glp->col[glp->pivj];
  sparsv* in = glp->btrin;
  for (int k = 0; k < c.len; ++k) {
    in->ind[k] = c.ind[k];
    in->val[k] = c.val[k];
  }
  in->nnz = c.len;
  glp->colvec->nnz = 0;
  if (glp->stpedg == 1) {
    if (glp->lumode2) {
      listchg(glp->btrout, glp->binvi);
      glp->binvi->nnz = 0;
      PMI_lu_ftran2(glp, in, glp->colvec, glp->btrout, glp->binvi, 1);
    } else {
      PMI_lu_ftran(glp, in, glp->colvec, 1);
      listchg(glp->btrout, glp->binvi);
      glp->binvi->nnz = 0;
      PMI_lu_ftran(glp, glp->btrout, glp->binvi, 0);
    }
    glp->binvifsum += glp->binvi->nnz < 0 ? m : glp->binvi->nnz;
  } else {
    PMI_lu_ftran(glp, in, glp->colvec, 1);
  }
  sparsv* alpha = glp->colvec;
  const int r = glp->pivi;
  glp->pivcoe = 0.0;
  if (alpha->nnz < 0) {
    glp->pivcoe = alpha->val[r];
    alpha->val[r] = 0.0;
    int count = 1;
    for (int i = 0; i < m; ++i)
      if (std::fabs(alpha->val[i]) > glp->aijeps) ++count;
    glp->pivcl = count;
  } else {
    for (int k = 0; k < alpha->nnz; ++k) {
      if (alpha->ind[k] == r) {
        glp->pivcoe = alpha->val[k];
        alpha->nnz -= 1;
        alpha->ind[k] = alpha->ind[alpha->nnz];
        alpha->val[k] = alpha->val[alpha->nnz];
        break;
      }
    }
    glp->pivcl = alpha->nnz + 1;
  }
  glp->alpha_piv = glp->pivcoe;
  glp->alpha_col = alpha;
  glp->eta_nnz = glp->pivcl;  // the CLU update stores this many eta entries
  glp->dj_pos = 0;
  if (std::fabs(glp->pivcoe) < glp->pvteps) {
    if (eta == 0) return 1;
    glp->pivj = -1;
    pmi_raise_wfact(glp, WFACT_NUMERR, PM_SPX_HERE);
    candidate_step(glp);
    return 2;
  }
  if (std::fabs(std::fabs(glp->pivcoe_d) - std::fabs(glp->pivcoe)) > glp->pvtbig) {
    if (eta == 0) {
      raise_markowitz(glp, 0.2);
      return glp->condest2 > 1e12 ? 1 : 0;
    }
    glp->pivj = -1;
    pmi_raise_wfact(glp, WFACT_NUMERR, PM_SPX_HERE);
    raise_markowitz(glp, 0.1);
    candidate_step(glp);
    return 2;
  }
  return 0;
}

int getcol(GLP* glp, void* unused) {
  (void)unused;
  return getcol_phase2(glp);
}

}  // namespace pm

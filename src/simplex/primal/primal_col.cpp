// Entering column of a primal iteration: FTRAN of the candidate column, an
// accuracy check against the basis on the first solve after a
// factorization (an unstable solve rejects the candidate and makes the next
// factorization more stable and sooner), orientation by the direction of
// motion and an optional norm check.
#include <cmath>
#include <cstring>

#include "lu/lu_interface.h"
#include "simplex/record/exit_states.h"
#include "simplex/primal/primal_internal.h"

namespace pm {

namespace {

constexpr int kLuPivotTolerance = 1103;

void lower_refactor_frequency(GLP* glp, int above, int site) {
  if (glp->refactfrq > above && glp->refactfrq - 9 > glp->refactmin) {
    glp->refactfrq -= 10;
    if (glp->prtfg)
      pmi_spx_log(glp, glp->prtfg,
                  "\n%c%6d %8.0f : new refactfrq:%d (change:%d), fiter=%d, file=%s(%d)",
                  glp->mchar, glp->nfact, glp->iter, glp->refactfrq, -10, glp->fiter, "pgetcol",
                  site);
  }
}

// Largest entry of B alpha - a_j above pvteps; the scratch array is left zero.
double residual(GLP* glp, int j, const sparsv* alpha, double* w) {
  const int m = glp->m;
  auto add_column = [&](int v, double f) {
    const spcol& c = glp->col[v];
    for (int k = 0; k < c.len; ++k) w[c.ind[k]] += f * c.val[k];
  };
  if (alpha->nnz >= 0) {
    for (int k = 0; k < alpha->nnz; ++k) add_column(glp->rbas[alpha->ind[k]], alpha->val[k]);
  } else {
    for (int i = 0; i < m; ++i)
      if (std::fabs(alpha->val[i]) > glp->pvteps) add_column(glp->rbas[i], alpha->val[i]);
  }
  add_column(j, -1.0);
  double maxerr = 0.0;
  for (int i = 0; i < m; ++i) {
    const double a = std::fabs(w[i]);
    if (a > glp->pvteps && a > maxerr) maxerr = a;
    w[i] = 0.0;
  }
  return maxerr;
}

}  // namespace

int pgetcol(GLP* glp, int j) {
  const int m = glp->m;
  sparsv* in = glp->tauvec;
  sparsv* alpha = glp->colvec;
  const spcol& c = glp->col[j];
  std::memcpy(in->ind, c.ind, sizeof(int) * static_cast<size_t>(c.len));
  std::memcpy(in->val, c.val, sizeof(double) * static_cast<size_t>(c.len));
  in->nnz = c.len;
  alpha->nnz = 0;
  PMI_lu_ftran(glp, in, alpha, 1);
  glp->alpha_col = alpha;

  if (glp->fiter == 0 && glp->iter >= 0.0) {
    const double maxerr = residual(glp, j, alpha, glp->dwork);
    const double cond = glp->condest2 * std::sqrt(glp->condest2);
    double t1, t2;
    if (cond < 1e7) {
      t1 = 1.0000000000000002e-06;
      t2 = 1e-05;
    } else if (cond < 1e8) {
      t1 = 1e-05;
      t2 = 1e-04;
    } else if (cond < 1e9) {
      t1 = 1e-04;
      t2 = 1e-03;
    } else {
      t1 = 1e-03;
      t2 = 1e-02;
    }
    if (maxerr > t2) {
      double e = 0.0;
      if (PMI_lu_get_dpar(glp, kLuPivotTolerance, &e) == 0 && e <= 0.85 && e + 0.05 >= glp->mkweps) {
        PMI_lu_set_dpar(glp, kLuPivotTolerance, e + 0.05);
        if (glp->prtfg)
          pmi_spx_log(glp, glp->prtfg,
                      "\n%c%6d %8.0f : new _mkweps:%g, fiter:%d, rcond:%g, cond2est:%g, file=%s(%d)",
                      glp->mchar, glp->nfact, glp->iter, e + 0.05, glp->fiter, glp->rcond,
                      glp->condest2, "pgetcol", 125);
      }
      if (glp->prtfg & 0x80)
        pmi_spx_log(glp, glp->prtfg,
                    "\n%c%6d %8.0f : WARNING: rejecting pivj=%-5d due to instable basis, "
                    "maxerr=%e, rcond: %g, mkweps=%g, unstab=%4.2f",
                    glp->mchar, glp->nfact, glp->iter, j, maxerr, glp->rcond, glp->mkweps, 0.0);
      lower_refactor_frequency(glp, 100, 130);
      return -1;
    }
    if (maxerr > t1) lower_refactor_frequency(glp, 150, 142);
  }

  const int s = glp->cbas[j];
  if (s == -2)
    glp->dj_pos = 1;
  else if (s == -1)
    glp->dj_pos = 0;
  else if (s == -3 && glp->rdc[j] != 0.0)
    glp->dj_pos = glp->rdc[j] > 0.0 ? 1 : 0;
  glp->pivdir = glp->dj_pos;

  const int len = alpha->nnz >= 0 ? alpha->nnz : m;
  if (alpha->nnz >= 0) {
    glp->eta_nnz = alpha->nnz;
  } else {
    int count = 0;
    for (int i = 0; i < m; ++i) count += std::fabs(alpha->val[i]) > glp->aijeps;
    glp->eta_nnz = count;
  }
  glp->pivcl = glp->eta_nnz;
  if (glp->dj_pos == 1)
    for (int k = 0; k < len; ++k) alpha->val[k] = -alpha->val[k];

  glp->pivcn = -1.0;
  if (glp->oprfree & 256) {
    double sq = 0.0;
    for (int k = 0; k < len; ++k) sq += alpha->val[k] * alpha->val[k];
    glp->pivcn = std::sqrt(sq);
    const bool huge = glp->pivcn > 1e14, tiny = glp->pivcn < 1e-14;
    if (huge || tiny) {
      if (glp->prtfg & 0x80)
        pmi_spx_log(glp, glp->prtfg,
                    huge ? "\n%c%6d %8.0f : WARNING: basis near-singular, pivcn=%g, pivj=%d, "
                           "pivi=%d, fiter=%d"
                         : "\n%c%6d %8.0f : WARNING: pivcol dependent, pivcn=%g, pivj=%d, "
                           "pivi=%d, fiter=%d",
                    glp->mchar, glp->nfact, glp->iter, glp->pivcn, glp->pivj, glp->pivi,
                    glp->fiter);
      return (glp->oprfree & 768) == 768 ? -1 : 0;
    }
  }
  return 0;
}

}  // namespace pm

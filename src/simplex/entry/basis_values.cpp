// Values read off a basis without iterating: the primal values of all
// variables with the count of bound-violating basics, and the nonbasic
// variables whose reduced cost is zero (candidates for alternative optima).
#include <cmath>
#include <cstring>
#include <vector>

#include "lu/lu_interface.h"
#include "simplex/record/exit_states.h"
#include "simplex/prep/lp_prep.h"
#include "simplex/entry/splex_install.h"

namespace pm {

void pmi_calc_primal(GLP* glp, double* x, int perturbed, int* count) {
  if (!glp || !x) return;
  const int m = glp->m, N = glp->n + glp->m;
  if (count) *count = 0;
  if (m == 0) {
    std::vector<double> none(1, 0.0);
    compsol(glp, none.data(), x);
    return;
  }
  sparsv* in = glp->btrout;
  sparsv* out = glp->btrin;
  double* q = in->val;
  for (int i = 0; i < m; ++i)
    q[i] = glp->rhs[i] + (perturbed && glp->rhsshift ? glp->rhsshift[i] : 0.0);
  auto subtract = [&](int j, double v) {
    const spcol& c = glp->col[j];
    for (int k = 0; k < c.len; ++k) q[c.ind[k]] -= v * c.val[k];
  };
  for (int k = 0; k < glp->nsuperbas && glp->sbcol; ++k) subtract(glp->sbcol[k], glp->sbval[k]);
  for (int j = 0; j < N; ++j) {
    const int s = glp->cbas[j];
    const double v = (s == -1 || s == -4) ? glp->lb[j] : (s == -2 ? glp->ub[j] : 0.0);
    if (s < 0 && v != 0.0) subtract(j, v);
  }
  in->nnz = -1;
  out->nnz = 0;
  PMI_lu_ftran(glp, in, out, 0);
  std::vector<double> xb(static_cast<size_t>(m), 0.0);
  if (out->nnz < 0) {
    std::memcpy(xb.data(), out->val, sizeof(double) * static_cast<size_t>(m));
  } else {
    for (int k = 0; k < out->nnz; ++k) xb[static_cast<size_t>(out->ind[k])] += out->val[k];
  }
  int violated = 0;
  for (int i = 0; i < m; ++i) {
    const int j = glp->rbas[i];
    if (!(glp->lb[j] > -glp->inf)) continue;
    const double v = xb[static_cast<size_t>(i)];
    if (v < glp->lb[j] - glp->reps)
      ++violated;
    else if (v >= glp->lb[j] + glp->reps && v >= glp->ub[j] + glp->reps)
      ++violated;
  }
  if (count) *count = violated;
  compsol(glp, xb.data(), x);
}

void pmi_calc_djnul(GLP* glp, int* cbas, double* rdc, int* count, double tol) {
  if (!glp || !cbas || !rdc) return;
  double t = tol;
  if (glp->oprfree & 0x10) t *= glp->oscal;
  if (glp->npinf != 0) t *= glp->bigM;
  int listed = 0;
  for (int j = 0, N = glp->n + glp->m; j < N; ++j) {
    if (glp->vflag && (glp->vflag[j] & 0x1)) {
      glp->vflag[j] &= ~0x1;
      glp->nreject -= 1;
      if (glp->prtfg)
        pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : unrejected col %d, total: %d, %s(%d)",
                    glp->mchar, glp->nfact, glp->iter, j, glp->nreject, PM_SPX_HERE);
    }
    const int s = cbas[j];
    if ((s == -1 || s == -2 || s == -3) && std::fabs(rdc[j]) <= t && glp->col[j].len > 0) {
      ++listed;
      if (glp->djlist_on) glp->djlist.push_back(j);
    }
  }
  if (count) *count = listed;
}

}  // namespace pm

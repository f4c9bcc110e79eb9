// Dual pricing weights: exact initialization of the steepest-edge weights
// and their update after each pivot under the three weight rules.
#include <algorithm>
#include <cmath>

#include "lu/lu_interface.h"
#include "simplex/dual/dual_internal.h"
#include "simplex/record/exit_states.h"

namespace pm {

void init_dual_norm(GLP* glp) {
  const int m = glp->m;
  if (glp->spxflags & 0x2) {
    if (glp->prtfg) pmi_spx_log(glp, glp->prtfg, "\nSetting dual norms to unity for reopt...");
    for (int i = 0; i < m; ++i) glp->dnorm[i] = 1.0;
    return;
  }
  if (glp->prtfg) pmi_spx_log(glp, glp->prtfg, "\nInitializing dual norms...");
  sparsv* in = glp->btrin;
  sparsv* out = glp->btrout;
  for (int i = 0; i < m; ++i) {
    in->nnz = 1;
    in->ind[0] = i;
    in->val[0] = 1.0;
    out->nnz = 0;
    PMI_lu_btran(glp, in, out);
    double w = 0.0;
    const int count = out->nnz < 0 ? m : out->nnz;
    for (int k = 0; k < count; ++k) w += out->val[k] * out->val[k];
    glp->dnorm[i] = w;
  }
}

namespace {

template <typename Fn>
void for_each_entry(const sparsv* col, int m, double aijeps, Fn&& fn) {
  if (col->nnz >= 0) {
    for (int k = 0; k < col->nnz; ++k) fn(col->ind[k], col->val[k]);
  } else {
    for (int i = 0; i < m; ++i)
      if (std::fabs(col->val[i]) > aijeps) fn(i, col->val[i]);
  }
}

}  // namespace

void updnorm(int pivi, const sparsv* colvec, const sparsv* binvi, double* dnorm, double* dwork,
             int m, double alpha_r, double omega, double aijeps) {
  if (pivi < 0 || alpha_r == 0.0) return;
  dnorm[pivi] = omega / (alpha_r * alpha_r);
  const double* tau = binvi->val;
  if (binvi->nnz >= 0) {
    for (int k = 0; k < binvi->nnz; ++k) dwork[binvi->ind[k]] = binvi->val[k];
    tau = dwork;
  }
  for_each_entry(colvec, m, aijeps, [&](int i, double a) {
    if (i == pivi) return;
    const double mu = a / alpha_r;
    // ||rho_i - mu rho_r||^2 expanded; only a rounding guard below, as the
    // exact weight of a row can lie far under 1 (any structural basic
    // column longer than a unit vector gives such rows).
    dnorm[i] = std::max(dnorm[i] + omega * mu * mu - 2.0 * mu * tau[i], 1e-8);
  });
  if (binvi->nnz >= 0)
    for (int k = 0; k < binvi->nnz; ++k) dwork[binvi->ind[k]] = 0.0;
}

void updnorm3(int pivi, const sparsv* colvec, double* dnorm, int m, double alpha_r, double omega,
              double aijeps) {
  if (pivi < 0 || alpha_r == 0.0) return;
  dnorm[pivi] = std::max(omega / (alpha_r * alpha_r), 1.0);
  for_each_entry(colvec, m, aijeps, [&](int i, double a) {
    if (i == pivi) return;
    const double mu = a / alpha_r;
    double w = std::max(omega * mu * mu, dnorm[i]);
    dnorm[i] = w < 1e-8 ? 1.00000001 : w;
  });
}

void updnorm4(int pivi, const sparsv* colvec, double* dnorm, int m, double alpha_r, double omega,
              double aijeps) {
  if (pivi < 0 || alpha_r == 0.0) return;
  dnorm[pivi] = std::max(dnorm[pivi], omega / (alpha_r * alpha_r));
  for_each_entry(colvec, m, aijeps, [&](int i, double a) {
    if (i == pivi) return;
    const double mu = a / alpha_r;
    double w = std::max(omega * mu * mu - 2.0 * a * a, dnorm[i]);
    dnorm[i] = w < 1e-8 ? 1.00000001 : w;
  });
}

}  // namespace pm

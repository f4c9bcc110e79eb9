// Unscaling of a work record: turns the scaled matrix, right-hand sides,
// bounds and costs back into model units, resets the factors and can solve
// the unscaled program again from the current basis with the primal simplex.
#include "pemlo.h"
#include "simplex/record/exit_states.h"
#include "simplex/prep/lp_prep.h"
#include "simplex/primal/primal_internal.h"
#include "simplex/entry/splex_entry.h"
#include "simplex/record/tolerances.h"

namespace pm {

int pmi_unscale_opt(GLP* glp, int reopt, int needopt) {
  if (!glp) return PMERR_NULL_POINTER;
  glp->spxflags &= ~0x80000;
  if (glp->scale == 0) return 0;
  pmi_spx_log(glp, glp->prtfg, "\nUnscaling row and col structures");
  pmi_remove_pshifts(glp);

  const int m = glp->m, n = glp->n;
  const double* R = glp->rscale;
  const double* C = glp->cscale;
  auto rfac = [&](int i) { return R ? R[i] : 1.0; };
  auto cfac = [&](int j) { return C ? C[j] : 1.0; };
  for (int i = 0; i < m; ++i) {
    glp->rhs[i] /= rfac(i);
    if (!glp->rowmat) continue;
    const spcol& row = glp->rowmat[i];
    for (int k = 0; k < row.len; ++k)
      if (row.ind[k] < n) row.val[k] = row.val[k] / cfac(row.ind[k]) / rfac(i);
  }
  const double oscal = glp->oscal != 0.0 ? glp->oscal : 1.0;
  for (int j = 0; j < n; ++j) {
    const spcol& c = glp->col[j];
    const double cj = cfac(j);
    for (int k = 0; k < c.len; ++k) c.val[k] = c.val[k] / cj / rfac(c.ind[k]);
    if (glp->lb[j] > -glp->inf) glp->lb[j] *= cj;
    if (glp->ub[j] < glp->inf) glp->ub[j] *= cj;
    glp->cost[j] /= oscal * cj;
  }
  if (glp->rscale)
    for (int i = 0; i < m; ++i) glp->rscale[i] = 1.0;
  if (glp->cscale)
    for (int j = 0; j < n; ++j) glp->cscale[j] = 1.0;
  glp->scale = 0;
  const int rc = PMI_spx_mscale(glp);
  if (rc != 0) return rc;
  if (!reopt) return 0;

  pmi_spx_log(glp, glp->prtfg, "\nReoptimizing unscaled model");
  glp->dual = 0;
  pmi_set_xstat(glp, XSTAT_CONT, PM_SPX_HERE);
  pmi_raise_wfact(glp, WFACT_INIT, PM_SPX_HERE);
  glp->ppricing = 0;
  glp->stpedg = 0;
  int err = pmi_spx_ret2err(glp, psimplex(glp));
  if (err != 0) return err;
  if (glp->xstat == XSTAT_SWITCH) {
    err = pmi_spx_switch_loop(glp);
    if (err != 0) return err;
  }
  if (needopt && glp->xstat != XSTAT_OPT) return 2009;
  return 0;
}

}  // namespace pm

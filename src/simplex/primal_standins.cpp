// Stands in for pieces of the primal pricing until they are built: the devex
// weight updates (leaving the weights unchanged keeps every weight positive,
// so pricing stays valid), the dual update after a change of the phase-1
// costs (nothing: the multipliers are marked stale and recomputed), the
// recomputations of partial variants 2 and 3 (ordered as variant 1) and the
// devex multipliers and reduced costs (computed in full). Every definition
// is weak, so the real one replaces it at link time; the pricing issue
// deletes this file.
#include "simplex/primal_internal.h"

#define PM_WEAK __attribute__((weak))

namespace pm {

PM_WEAK void pupdnorm1(GLP* glp) { (void)glp; }
PM_WEAK void pupdnorm2(GLP* glp) { (void)glp; }
PM_WEAK void pupdnorm3(GLP* glp) { (void)glp; }
PM_WEAK void pupdual(GLP* glp) { glp->dualstat = 0; }

// Variants 2 and 3 order the columns like variant 1 until they are built.
PM_WEAK void pprdc2(GLP* glp) { pprdc1(glp); }
PM_WEAK void pprdc3(GLP* glp) { pprdc1(glp); }
PM_WEAK void pddual(GLP* glp) { ppdual(glp); }

PM_WEAK void pdrdc(GLP* glp) {
  const double t = pprice_tol(glp);
  glp->ndinf = 0;
  for (int j = 0; j < glp->n + glp->m; ++j) {
    const int s = glp->cbas[j];
    glp->rdc[j] = s < 0 && s != -4 ? pcalc_dj(glp, j) : 0.0;
    if (pattractive(s, glp->rdc[j], t)) glp->ndinf += 1;
  }
}

}  // namespace pm

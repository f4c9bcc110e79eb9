// Alternative optimal bases: one step of the enumeration that records the
// optimal basic solutions a run visits in the model's LP solution pool, and
// the list of nonbasic columns with zero reduced cost that the primal
// pricing serves while the enumeration runs.
#include <algorithm>
#include <cmath>

#include "lu/lu_interface.h"
#include "model/record/model.h"
#include "model/pool/pools.h"
#include "simplex/record/exit_states.h"
#include "simplex/prep/lp_prep.h"
#include "simplex/primal/primal_internal.h"
#include "simplex/record/splex_pam.h"
#include "simplex/record/tolerances.h"

namespace pm {

namespace {

// The basis is a verified optimum of the true problem: fresh factors,
// primal and dual feasible, no perturbation, and (dual phase 3) no
// artificial bounds.
bool optimal_basis(GLP* glp) {
  if (glp->npinf != 0 || glp->ndinf != 0 || glp->pert) return false;
  if (PMI_lu_eta_size(glp) != 0) return false;
  if (glp->dual && glp->dphase == 3) return false;
  return true;
}

}  // namespace

void pmi_reset_djlist(GLP* glp) {
  if (!glp) return;
  // The mode follows the model's flag at every start of a run, also on a
  // record built before the flag was set.
  if (glp->model && glp->model->splex_pam)
    glp->altopt = (glp->model->splex_pam->nextsolmode & 0x8000000) != 0;
  glp->djlist.clear();
  glp->djlist_on = glp->altopt ? 1 : 0;
}

int pmi_check_optpool(GLP* glp, int* nrepeat, int* npivot) {
  if (!glp || !nrepeat || !npivot) return 0;
  // Alternative optima exist only at an optimal basis; before the run has
  // reached one (or while a perturbation is on) nothing is decided or
  // stored, so that no intermediate point enters the pool and the run is
  // never declared optimal early.
  if (!optimal_basis(glp)) return 0;
  // 1. Degrees of freedom: the listed nonbasic columns with zero reduced
  // cost; the list is filled once, at the first optimal basis.
  int dof = 0;
  if (glp->altopt) {
    dof = static_cast<int>(glp->djlist.size());
    if (dof == 0) pmi_calc_djnul(glp, glp->cbas, glp->rdc, &dof, glp->ceps);
  }
  if (dof == 0) {
    if (glp->xstat != XSTAT_OPT) pmi_set_xstat_unless(glp, XSTAT_OPT, "psimplex", 223);
    return 0;
  }
  ModelRecord* model = glp->model;
  const SplexPam* pam = model ? model->splex_pam : nullptr;
  if (pam && pam->lp_printlevel > 1) pmi_spx_log(glp, 1, "\nDegrees of freedom is %d", dof);
  // 2. Only a completed pivot (or bound swing) leads to a new basis.
  if (glp->pivj < 0 || glp->pivi < -1) return 0;
  // 3. Store the current point.
  KKT_pool* pool = model ? model->obj_pool : nullptr;
  if (!pool || !pool->solution_callback) return 0;
  int stored = 0;
  if (pool->solution_callback(model, 0, 0, &stored) == PMERR_OUT_OF_MEMORY) return 2;
  const int limit = pam && pam->solpool_lim > 0 ? pam->solpool_lim : 1;
  // 4. A new distinct solution.
  if (stored) {
    if (KKT_getSize(pool) >= limit) return 10;
    *nrepeat = 0;
    return 0;
  }
  // 5. A repeat of a stored solution: the enumeration ends after as many
  // repeats in a row as there are combinations of the free columns (at
  // most m and the pool limit), or after 10 m repeats in all.
  *nrepeat += 1;
  *npivot += 1;
  const double combinations = std::ldexp(1.0, std::min(dof, 30));
  const int budget = std::min({static_cast<int>(combinations), glp->m, limit});
  // The run ends here at an optimal basis of the true problem.
  const int done = *nrepeat >= budget ? 11 : (*npivot >= 10LL * glp->m ? 12 : 0);
  if (done != 0 && glp->xstat != XSTAT_OPT) pmi_set_xstat_unless(glp, XSTAT_OPT, "psimplex", 223);
  return done;
}

}  // namespace pm

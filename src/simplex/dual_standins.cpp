// Stands in for the services of the solve framework (starting basis,
// condition estimate, basis count) and of the LU layer (basis update with
// refactorization and repair, saved bases) that the dual simplex calls, until
// the issues that build those subsystems provide them. Every definition is
// weak, so the real one replaces it at link time without further change; the
// issues that build them delete this file.
#include <cmath>
#include <cstring>

#include "lu/lu_interface.h"
#include "simplex/dual_internal.h"
#include "simplex/exit_states.h"
#include "simplex/pivot_history.h"
#include "simplex/tolerances.h"

#define PM_WEAK __attribute__((weak))

namespace pm {

namespace {

int nonbasic_status(const GLP* glp, int j) {
  const double l = glp->lb[j], u = glp->ub[j];
  if (l == u) return -4;
  if (l <= -glp->inf && u >= glp->inf) return -3;
  if (l <= -glp->inf) return -2;
  return -1;
}

// Replaces the singular basis positions by the logicals of the rows the
// engine reports; false when that is impossible.
bool repair_singular(GLP* glp) {
  int count = 0;
  PMI_lu_sing_num(glp, &count);
  if (count <= 0) return false;
  for (int k = 0; k < count; ++k) {
    int position = -1, row = -1;
    if (PMI_lu_sing_idx(glp, &position, &row, k) != 0) return false;
    if (position < 0 || position >= glp->m || row < 0 || row >= glp->m) return false;
    const int logical = glp->n + row;
    if (glp->cbas[logical] >= 0) return false;
    const int old = glp->rbas[position];
    glp->cbas[old] = nonbasic_status(glp, old);
    glp->rbas[position] = logical;
    glp->cbas[logical] = position;
  }
  glp->slackbas = 0;
  return true;
}

}  // namespace

PM_WEAK int PMI_spx_bupdate(GLP* glp) {
  if (glp->rejcount > 0) {
    glp->rejcount -= 1;
    if (glp->rejcount == 0) pmi_unreject_allrow(glp);
  }
  if (glp->wfact != 0 && glp->m == 0) {
    glp->fiter = 0;
    glp->nfact += 1;
    return 0;
  }
  if (glp->wfact != 0) {
    if (!glp->slu && PMI_lu_create(glp) != 0) return 2;
    const int status = PMI_lu_fact(glp);
    if (status == 2) return 2;
    if (status != 0) {
      if (glp->dual && glp->dpickrow != 0) glp->dpickrow += 1;
      if (glp->dual && glp->dpickrow == 0) glp->dpickrow = 2;
      if (status == 1 && repair_singular(glp)) {
        if (glp->rowmat) reset_nnb(glp);
        return 4;
      }
      return 3;
    }
    glp->fiter = 0;
    glp->nupd = 0;
    glp->nfact += 1;
    glp->npcand = PMI_lu_npcand(glp);
    if (glp->nreject > 0) pmi_unreject_allcol(glp);
    if (glp->wfact == WFACT_CHKOPT || glp->wfact == WFACT_CHKFSB || glp->wfact == WFACT_CHKUNB) {
      if (glp->nexclude > 0) pmi_unexclude_allcol(glp);
      if (glp->npshift > 0) pmi_remove_pshifts(glp);
    }
    if (glp->dual && glp->dpickrow > 1) glp->dpickrow = 1;
    return 0;
  }
  if (glp->pivi >= 0) {
    const int status = PMI_lu_update(glp);
    if (status != 0) {
      pmi_raise_wfact(glp, status == 4 ? WFACT_LUSPACE : WFACT_BUPERR, PM_SPX_HERE);
      return 1;
    }
    glp->nupd += 1;
    if (glp->wfact == 0) {
      int request = PMI_lu_eta_size(glp) >= glp->refactfrq ? WFACT_REFACT : PMI_lu_get_wfact(glp);
      if (request) pmi_raise_wfact(glp, request, PM_SPX_HERE);
    }
  }
  return 0;
}

PM_WEAK int PMI_spx_save_curbas(GLP* glp, SavedBasis* slot) {
  if (!glp || !slot || !slot->stat) return 0;
  const int N = glp->n + glp->m;
  if (std::memcmp(slot->stat, glp->cbas, sizeof(int) * static_cast<size_t>(N)) != 0) slot->nused = 0;
  std::memcpy(slot->stat, glp->cbas, sizeof(int) * static_cast<size_t>(N));
  slot->iter = glp->iter;
  slot->rcond = glp->rcond;
  slot->cond2est = glp->condest2;
  slot->hist_idx = simhist_top(glp->hist);
  if (glp->dnorm && glp->dnormsave)
    std::memcpy(glp->dnormsave, glp->dnorm, sizeof(double) * static_cast<size_t>(glp->m));
  if (glp->cshift && glp->dpertsave)
    std::memcpy(glp->dpertsave, glp->cshift, sizeof(double) * static_cast<size_t>(N));
  return 0;
}

PM_WEAK void PMI_spx_set_biden(GLP* glp, int* cbas, int* rbas) {
  if (!glp || !cbas) return;
  for (int j = 0; j < glp->n; ++j) {
    const double l = glp->lb[j], u = glp->ub[j];
    cbas[j] = (l <= -glp->inf && u >= glp->inf) ? -3 : (l == u ? -4 : -1);
  }
  for (int i = 0; i < glp->m; ++i) {
    cbas[glp->n + i] = rbas ? i : 0;
    if (rbas) rbas[i] = glp->n + i;
  }
  if (cbas == glp->cbas) {
    glp->wfact = glp->wfact ? glp->wfact : WFACT_INIT;
    if (glp->rowmat) reset_nnb(glp);
  }
  pmi_spx_log(glp, glp->prtfg,
              cbas == glp->cbas ? "\nSetting identity matrix (I) as initial basis (bhash=%llx)."
                                : "\nSetting identity matrix (I) as fallback basis (bhash=%llx).",
              0ULL);
}

PM_WEAK void pmi_get_basis_cond1est(GLP* glp) {
  const double rcond = PMI_lu_get_rcond(glp);
  glp->cond1est = rcond > 0.0 ? 1.0 / rcond : 1e30;
}

PM_WEAK int pmi_check_condest(GLP* glp, int* flag) {
  (void)glp;
  (void)flag;
  return 0;
}

PM_WEAK int pmi_copy_inibas(GLP* glp, const int* inibas, int mode) {
  (void)mode;
  int placed = 0;
  const int N = glp->n + glp->m;
  for (int j = 0; j < N; ++j) {
    const int s = inibas[j];
    if (s >= 0 && placed < glp->m) {
      glp->rbas[placed] = j;
      glp->cbas[j] = placed++;
      continue;
    }
    glp->cbas[j] = s >= 0 ? nonbasic_status(glp, j) : s;
    if (glp->cbas[j] < 0 && glp->lb[j] == glp->ub[j]) glp->cbas[j] = -4;
    if (glp->lb[j] <= -glp->inf && glp->ub[j] >= glp->inf && glp->cbas[j] < 0) glp->cbas[j] = -3;
  }
  return placed;
}

PM_WEAK int countbas(GLP* glp, const char* label) {
  (void)label;
  int basics = 0;
  for (int j = 0, N = glp->n + glp->m; j < N; ++j)
    if (glp->cbas[j] >= 0) ++basics;
  if (basics == glp->m) return 0;
  return basics > glp->m ? 1 : 2;
}

}  // namespace pm

// Stands in for the services of the solve framework (identity basis, initial
// basis copy, basis count) that the dual simplex calls, until the issue that
// builds them provides them. Every definition is weak, so the real one
// replaces it at link time without further change.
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

}  // namespace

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

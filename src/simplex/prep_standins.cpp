// Weak stand-ins for the LP preparation services that the simplex entry and
// the solve driver call while their real definitions are being built
// (scaling, objective-row removal, the low-memory presolve, basis
// polishing, SPRINT, the artificial columns of SPRINT and the big-M phase-1
// mode of the primal simplex). Each leaves the LP as it is: no scaling, no
// presolve, no polishing, SPRINT as a plain solve. The real definitions
// replace them at link time.
#include "model/model.h"
#include "simplex/lp_prep.h"
#include "simplex/splex_entry.h"
#include "simplex/splex_pam.h"

#define PM_WEAK __attribute__((weak))

namespace pm {

PM_WEAK int PMaddArtColumns(ModelRecord* model, int flags, double penalty) {
  (void)flags;
  (void)penalty;
  return model ? 0 : PMERR_NULL_POINTER;
}

}  // namespace pm

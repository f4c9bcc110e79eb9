// Weak stand-ins for model services that the presolve and SPRINT call and
// that are built elsewhere (deleting the artificial columns, building a
// model from a work record). Each answers "not available" without touching
// anything; the real definitions replace them at link time and this file
// loses the corresponding entry when they land.
#include "pemlo.h"
#include "simplex/lp_prep.h"

#define PM_WEAK __attribute__((weak))

namespace pm {

PM_WEAK int PMdelArtColumns(ModelRecord* model, int mode) {
  (void)mode;
  return model ? 2009 : PMERR_NULL_POINTER;
}

PM_WEAK ModelRecord* glp2model(GLP* glp, int* err) {
  (void)glp;
  if (err) *err = 2009;
  return nullptr;
}

}  // namespace pm

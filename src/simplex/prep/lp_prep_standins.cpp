// Weak stand-ins for model services that the presolve and SPRINT call and
// that are built elsewhere. Each answers "not available" without touching
// anything; the real definitions replace them at link time and this file
// loses the corresponding entry when they land.
#include "pemlo.h"
#include "simplex/prep/lp_prep.h"

#define PM_WEAK __attribute__((weak))

namespace pm {

}  // namespace pm

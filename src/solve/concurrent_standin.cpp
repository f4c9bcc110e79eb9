// Stand-in for the concurrent run of several methods, which later work
// builds: answers "not supported".
#include "solve/optimize.h"

namespace pm {

__attribute__((weak)) int PMI_optimizeGenericCC(ModelRecord*, int, int*) {
  return PMERR_NOT_SUPPORTED;
}

}  // namespace pm

// Weak stand-ins for the objective-pool services the MPS reader hands the
// pool of further objectives to. The model layer's real functions replace
// them; until then the pool is not added (the reader warns and goes on).
#include "io/mps_reader.h"

extern "C" {

__attribute__((weak)) int PMaddObjPool(pPMmodel, const double*, int, int, double) {
  return PMERR_NOT_SUPPORTED;
}

__attribute__((weak)) int PMsetObjPoolParam(pPMmodel, int, int, double) {
  return PMERR_NOT_SUPPORTED;
}

__attribute__((weak)) int PMfreeObjPool(pPMmodel) { return 0; }

}  // extern "C"

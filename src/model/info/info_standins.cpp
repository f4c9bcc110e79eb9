// Weak stand-in for the stochastic information items that PMgetInfo passes
// on. The stochastic subsystem's real PMgetStocInfo replaces it at link
// time; until then no model holds stochastic data and every item answers
// "not available".
#include "model/info/info.h"

extern "C" __attribute__((weak)) int PMgetStocInfo(pPMmodel model, int key, int index,
                                                   void* result) {
  (void)key;
  (void)index;
  (void)result;
  if (!model) return PMERR_NULL_POINTER;
  return PMERR_INFO_NOT_AVAILABLE;
}

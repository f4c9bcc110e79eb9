// Stand-in for the presolved copy until the presolve drivers (MIP presolve
// and general presolve) are in the library: the real PMcreatePrepModel
// replaces this weak definition and answers "not available" (2009) until then.
#include "model/model.h"

extern "C" PM_API __attribute__((weak)) pPMmodel PMcreatePrepModel(pPMmodel pModel,
                                                                   int* pnErrorcode) {
  if (pnErrorcode) *pnErrorcode = pModel ? PMERR_INFO_NOT_AVAILABLE : PMERR_NULL_POINTER;
  return nullptr;
}

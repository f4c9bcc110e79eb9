// Stands in for the relay to a user-function library that PMsetUsercalc(-1)
// installs: no such library is loaded in this build, so every call fails
// with 1. The issue that builds the relay deletes this file.
#include "nlp/eval/funcalc_standin.h"

namespace pm {

int fnInternalUserFuncRelay(pPMmodel model, int nargs, double* args, void* user_data,
                            double* result) {
  return 1;
}

}  // namespace pm

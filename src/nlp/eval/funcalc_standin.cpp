// Stands in for the built-in evaluators that the callback setters install
// for the value -1: the instruction-list evaluator (until the expression
// engine lands it fails every evaluation, as a model without instruction
// lists must) and the relay to a user-function library (never loaded in
// this build, so every call fails with 1). The issues that build the
// evaluator and the user-function relay delete this file.
#include "nlp/eval/funcalc_standin.h"

namespace pm {

int PMFuncalcNLPCode(pPMmodel model, void* user_data, int row, double* x, int changed_hint,
                     double base_value, double* value, void* reserved) {
  return PMERR_NOT_SUPPORTED;
}

int fnInternalUserFuncRelay(pPMmodel model, int nargs, double* args, void* user_data,
                            double* result) {
  return 1;
}

}  // namespace pm

// The built-in evaluators behind PMsetFuncalc(-1) (funcalc.cpp) and
// PMsetUsercalc(-1) (a stand-in relay).
#pragma once

#include "pemlo.h"

namespace pm {

int PMFuncalcNLPCode(pPMmodel model, void* user_data, int row, double* x, int changed_hint,
                     double base_value, double* value, void* reserved);
int fnInternalUserFuncRelay(pPMmodel model, int nargs, double* args, void* user_data,
                            double* result);

}  // namespace pm

// Linearization of indicator constraints with big-M coefficients on their
// binary columns, and its undoing (the MIP search applies it before it
// starts and undoes it afterwards).
#pragma once

#include "model/record/model.h"

namespace pm {

// 0 (also when applied already), 2025 for an indicator column that is not
// binary, or the code of the parameter read, the row getter,
// PMaddConstraints or PMmodifyAj.
int PMIapplyIndic(ModelRecord* model);
// 0 (also when not applied), or the code of PMdeleteConstraints or
// PMmodifyAj.
int PMIundoApplyIndic(ModelRecord* model);

}  // namespace pm

// Ranged rows as equality rows with a bounded slack column each.
#pragma once

#include "model/record/model.h"

namespace pm {

// Gives every ranged row (range value nonzero, or marked in `marks` with a
// sense other than 'E') one slack column named "slk%05d" (numbers from 0,
// skipping names a column already has) and makes the row an equality. A
// free row's range is ignored. 0 or the code of the column addition or the
// sense change.
int PMincorporateRanges(ModelRecord* model, const int* marks);

}  // namespace pm

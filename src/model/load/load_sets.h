// Semicontinuous data loading shared with the variable-type loader.
#pragma once

#include "model/record/model.h"

namespace pm {

// Loads `count` semicontinuous columns with their lower levels; the upper
// bounds become the columns' upper bounds and nonzero lower bounds become
// 0. 0, or 2010, 2030, 2047, 2049, 2032, 2001, or a bound change's code.
int load_semicont_data(ModelRecord* model, int count, const int* columns,
                       const double* lower_levels, const double* upper_bounds);

}  // namespace pm

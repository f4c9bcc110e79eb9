// Services of the nonlinear solver drivers that the artificial-column calls
// use: the row slacks at a point and the penalty columns. Weak stand-ins
// (modify_artificial_standins.cpp) cover linear models until the drivers
// provide the real ones.
#pragma once

#include "model/record/model.h"

namespace pm {

// Slack of every row at `point` (n values): right-hand side minus activity,
// into `slacks` (m values); *out is set to 0 first. 0 or 2010.
int PMcalSlacks(ModelRecord* model, const double* point, double* slacks, int* out, int, int);
// Appends one penalty column per violated row (mask bit 1: all rows) and
// stores their number in *count: 0 or the code of PMaddVariables.
int add_penalties_prob(ModelRecord* model, int* count, int mask, const double* slacks,
                       double penalty);
// Deletes the last `count` columns of the model: 0, or 2001.
int delete_penalties(ModelRecord* model, int count);

// Penalty artificial columns (the SPRINT scheme uses the pair): 0, 2010,
// 2062 when the model has them already, or the codes of the slack
// computation and the column addition; deletion: 0, 2010, 2009 (none),
// or the code of the column deletion.
int PMaddArtColumns(ModelRecord* model, int flags, double penalty);
int PMdelArtColumns(ModelRecord* model, int flags);

}  // namespace pm

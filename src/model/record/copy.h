// Model copies: plain and permuted copies made through the loaders, the
// parameter copies, the master-model look-up.
#pragma once

#include "model/record/model.h"

namespace pm {

// Copies the parameter blocks (all but the solver block), the callbacks and
// the parameter table of `source` into `target`; a positive mode copies
// nothing. 0 or 2010.
int PMcopyParam(ModelRecord* source, ModelRecord* target, int mode);
// Copies the current values of the parameter table; every row of the target
// keeps pointing at the target's own fields. 0 or 2010.
int PMcopyAllPam(const ModelRecord* source, ModelRecord* target);
// Copies the stochastic parameter block. 0 or 2010.
int PMcopyStocParam(const ModelRecord* source, ModelRecord* target);

}  // namespace pm

// Model comparison, a debugging aid: whether two loaded models hold the
// same linear data (and, when both carry one, the same simplex work record).
#pragma once

struct ModelRecord;

namespace pm {

// Compares the two models' linear data value for value (no tolerance) and
// reports the first difference through the first model's log (the two
// column-count messages on standard output); then, when both models carry
// a simplex work record, compares those the same way ("GError" messages).
// Always 0.
int PMcompareModels(ModelRecord* first, ModelRecord* second);

}  // namespace pm

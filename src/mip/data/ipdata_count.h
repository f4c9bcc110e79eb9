// Counting the integer columns of a model.
#pragma once

struct ModelRecord;

namespace pm {

// Number of columns whose type is not continuous ('C'); 0 for a model
// without column types.
int ipdata_count_ints(const ModelRecord* model);

}  // namespace pm

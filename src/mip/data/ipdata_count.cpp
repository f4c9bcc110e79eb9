// Counting the integer columns of a model: every column whose type is not
// 'C' (binary, general integer, semicontinuous and semi-integer columns).
#include "mip/data/ipdata_count.h"

#include "model/record/model.h"

namespace pm {

int ipdata_count_ints(const ModelRecord* model) {
  if (!model || !model->column_types) return 0;
  int count = 0;
  for (int j = 0; j < model->n_vars; ++j)
    if (model->column_types[j] != 'C') ++count;
  return count;
}

}  // namespace pm

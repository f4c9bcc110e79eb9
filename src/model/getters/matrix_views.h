// Working copies of a model's constraint matrix as lmat records: by
// columns, by rows, and the pattern of the nonlinear entries by rows.
#pragma once

#include "core/containers/lmat.h"
#include "model/record/model.h"

namespace pm {

// Column-wise copy (nvec = columns, room for extra vectors and nonzeros).
// An entry stays when |v| > tolerance, when the tolerance is 0 and `keep` is
// 0, or when the column occurs nonlinearly in its row (then, with
// `replace_by_one`, a value |v| <= tolerance becomes 1.0). *dropped counts
// the others. NULL on failure or for a model without columns.
lmat* lmat_get_acol_model(ModelRecord* model, int extra_vectors, int extra_nonzeros,
                          int replace_by_one, int keep, int* dropped, double tolerance);
// Row-wise copy with ascending column indices; values only with `with_values`.
// With `filter` set, entries with |v| <= tolerance go (nonlinear positions
// stay). NULL on failure.
lmat* lmat_get_arow_model(ModelRecord* model, int extra_vectors, int extra_nonzeros,
                          int with_values, int filter, double tolerance);
// Row-wise pattern of the nonlinear entries; NULL on failure or for a model
// without rows.
lmat* lmat_get_arow_model_nlp(ModelRecord* model, int with_values);

}  // namespace pm

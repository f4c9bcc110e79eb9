// Solves with the final simplex basis of a model, in the model's own
// (unscaled, unsigned) terms.
#pragma once

#include <vector>

#include "model/record/model.h"

namespace pm {

// 1 when FTRAN/BTRAN with the model's basis can be done, else 0.
int is_tran_ok(ModelRecord* model);

// Dense solves: `in` and `out` hold n_cons values. FTRAN takes a vector by
// row and gives one by basis position; BTRAN the other way round.
int PMdoDenseFTRAN(ModelRecord* model, const double* in, double* out);
int PMdoDenseBTRAN(ModelRecord* model, const double* in, double* out);

// In-place dense solve with the work record's factors in the model's terms:
// B^-1 v (by row in, by position out) or B^-T v (by position in, by row
// out); v holds n_cons values. False when no usable factors or the solve
// failed.
bool pmi_model_basis_solve(ModelRecord* model, std::vector<double>& v, bool transposed);

// Refactors the work record's current basis and refreshes the solution.
int PMfactorBasis(ModelRecord* model);

}  // namespace pm

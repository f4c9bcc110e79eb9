// One solve with a work record's factors on a dense right-hand side, for
// the inspection and basis-access code that wants whole vectors.
#pragma once

#include <functional>

#include "simplex/record/glp.h"

namespace pm {

// Solves B x = rhs (B' y = rhs when `transposed`) with the record's current
// factors; `rhs` holds m values by position. `use` receives the result
// (dense when its nnz is negative, else nnz index/value pairs) before the
// work vectors are freed. False, without calling `use`, when the work
// vectors cannot be allocated.
bool lu_solve_dense(GLP* g, const double* rhs, bool transposed,
                    const std::function<void(const sparsv* result)>& use);

}  // namespace pm

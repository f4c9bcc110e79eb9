// The general presolve around one LP solve of the LP path: presolve (or
// reuse the presolved copy kept on the model), solve the reduced model,
// postsolve, and reoptimize the original when the rebuilt solution is not
// accepted.
#pragma once

struct ModelRecord;

namespace pm {

// Returns 1 when the presolve path handled the solve (*result is then the
// solve's error code), 0 when the caller must solve the model directly
// (presolve off, nothing reduced, or a verdict that a direct solve must
// confirm).
int presolved_lp_solve(ModelRecord* model, int method, int* result);

// Loads the start point x of `model` into its kept presolved model,
// mapped through the postsolve stack: 0, or nonzero when there is no such
// pair or the point cannot be mapped.
int map_start_to_presolved(ModelRecord* model, const double* x);

}  // namespace pm

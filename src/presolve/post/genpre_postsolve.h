// The postsolve of the general presolve and its feasibility measures.
#pragma once

struct ModelRecord;
struct SolutionRecord;
struct post_stack;

namespace pm {

// Carries the solve of `reduced` (NULL when the presolve removed every
// column) back to `model` through `stack`; `code` is the reduced solve's
// error code. Returns 0, the code passed in, the reduced model's own solve
// error, or 2015 when the stack holds an unknown record.
int genpre_postsolv_prob(ModelRecord* reduced, ModelRecord* model, post_stack* stack, int code);

// Primal (and with `with_duals` dual) infeasibility of the model's solution
// record, stored there and written to the out-pointers when given; with
// `set_statuses` statuses are derived from the values (basis status 14).
int cal_feas(ModelRecord* model, int with_duals, int set_statuses, double* pinf, double* dinf);

// Infeasibilities and dual objective of a basic solution in `s`: 0 when the
// basis has one basic entry per row and valid statuses, else 2015.
int cal_feas_basis_lp(ModelRecord* model, SolutionRecord* s);

}  // namespace pm

// Small services that solvers share: lookups in key/value option lists, the
// placeholder routine of outside-solver loaders, and the evaluation and
// report of an NLP start point.
#pragma once

#include "pemlo.h"

namespace pm {

// Key/value option list: text pointers in pairs (key, value), ended by a
// NULL key. The value of the first pair whose key equals `key` exactly, or
// NULL (also for a NULL key or list).
const char* kvopt_find(const char* key, const char* const* options);
// Number of pairs before the NULL key (0 for a NULL list).
int kvopt_count(const char* const* options);

// Evaluates the point x (n values): objective, row activities (slacks into
// `slacks`, m values: right-hand side minus activity), the largest row
// violation, the number of rows violated beyond the feasibility tolerance and
// the 2-norm of x. Evaluation errors are counted, never fatal; with
// `print_flag` they are logged and the point is reported through
// pmi_print_startpoint_info. `unused` is ignored; `errors` and `violated` may
// be NULL. Returns 0 (2010 for a NULL model, point, slack buffer or output).
int pmi_calc_startpoint_info(ModelRecord* model, const double* x, double* slacks, int print_flag,
                             double* objective, double* infeasibility, void* unused, double* norm,
                             int* errors, int* violated);
// Logs the start point report (only for a model with a log relay); an
// integer infeasibility at the largest double leaves its line out.
int pmi_print_startpoint_info(ModelRecord* model, int violated, double objective,
                              double infeasibility, double integer_infeasibility);
// Feasibility tolerance of a start point: the NLP one when the model has
// nonlinear rows or a nonlinear objective, else the solver's.
double startpoint_feastol(ModelRecord* model);

}  // namespace pm

// Placeholder for every routine an outside-solver loader cannot bind, and
// the release routine when none is available: accepts anything, does
// nothing, returns 0.
extern "C" int MSK_vararg(...);

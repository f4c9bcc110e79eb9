// The LP simplex entry PMsplexOptimize and the solve driver pmi_spx_solve
// with its primal/dual switch loop, the mapping of the methods' return codes
// to error codes, and the small helpers the other drivers share.
#pragma once

#include "simplex/record/glp.h"

struct ModelRecord;

namespace pm {

// Solves the model's LP with the simplex: method 2 dual, 11 SPRINT, any
// other value primal. Leaves the work record on the model for warm starts.
int PMsplexOptimize(ModelRecord* model, int method);
// Warm start on the work record the model holds (reoptimize.cpp): method 1
// primal, any other value dual; a run stopped by the iteration limit
// resumes with its own method.
int PMsplexReoptimize(ModelRecord* model, int method);
// Runs the simplex on an existing record, switches methods while a run asks
// for it, re-solves unscaled when needed and installs the solution (model
// may be NULL: nothing is installed). prevstate: exit state of a presolved
// solve of the same LP, or -1.
int pmi_spx_solve(GLP* glp, ModelRecord* model, int prevstate);
// While the exit state is XSTAT_SWITCH, runs the other method (at most ten
// runs); 0, 2019 when it gives up, or the error of a failed run.
int pmi_spx_switch_loop(GLP* glp);
// Error code of a method's return code (2 -> 2001, 3 -> 2019, 9 -> 2023,
// 10 -> 2088, else 0); a nonzero result marks the model loaded (14) and
// becomes its last error code.
int pmi_spx_ret2err(GLP* glp, int code);
// Toggles the method flag `dual` and counts the switch.
void pmi_spx_switch_pord(GLP* glp);
// Stores value in `iusol`; 0.
int pmi_spx_set_hiuflag(GLP* glp, int value);
// Restarts the time-limit clock of the model and of its work record.
void PMsplexResetTime(ModelRecord* model);

// The primal simplex and its big-M phase-1 mode (the primal driver).
int psimplex(GLP* glp);
int psimplex_phase1_mode(GLP* glp);
// Penalty artificial columns of the SPRINT scheme (model services).
int PMaddArtColumns(ModelRecord* model, int flags, double penalty);

}  // namespace pm

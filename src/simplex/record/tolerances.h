// Working tolerances, bound copies, primal shifts and pricing-weight resets
// of the simplex work record.
#pragma once

#include "simplex/record/glp.h"

namespace pm {

// Starts an expanding-tolerance cycle: sets ceps (dual) or reps (primal) to a
// hundredth of its base value and the step that walks it back up over
// expcyclen iterations. Needs expand set; returns 0.
int pmi_init_expcyc(GLP* glp);
// Primal feasibility tolerance for the next iteration: one expanding step, a
// new cycle (dropping primal shifts) at its end, or the base value when
// expansion is off or done. Returns 0.
int pmi_set_dynreps(GLP* glp);
// Dual feasibility tolerance for the next iteration, as pmi_set_dynreps for
// ceps, then raised towards 0.001*ynorm*ceps (within ceps_min..ceps_max) when
// oprfree asks. Returns 0.
int pmi_set_dynceps(GLP* glp);
// Pivot tolerance from the iteration count and the failed-iteration count
// fiter (tenfold relaxed early, up to a thousandfold after failures). Returns 0.
int pmi_set_dynpvteps(GLP* glp);
// Decides whether tolerances tighten with the basis condition; in a MIP run
// marks oprfree so they never do. Changes only oprfree; returns 0.
int pmi_do_eps2cond(GLP* glp);
// Gives the base feasibility tolerances back, asks for a feasibility check
// refactorization while the run continues, and clears the run-flag bit 0x80.
// Returns 0.
int pmi_undo_eps2cond(GLP* glp);
// Drops every primal shift: restores the saved bounds, clears the shift
// arrays and the count (logging the largest shift when tracing). Returns 0.
int pmi_remove_pshifts(GLP* glp);
// Dual shifts are kept in the cost perturbation; nothing to drop. Returns 0.
int pmi_remove_dshifts(GLP* glp);
// Saves lb/ub [0, n+m) into their second halves. Needs both arrays; returns 0.
int pmi_backup_bnds(GLP* glp);
// Restores lb/ub [0, n+m) from their second halves. Returns 0.
int pmi_restore_bnds(GLP* glp);
// Clamps every working bound to [-bndinf, bndinf]. Returns 0.
int pmi_truncate_bnds(GLP* glp);
// Resets the pricing weights of the method in use (dual steepest-edge norms
// to 1 or their saved copy; primal weights by the pricing rule), counts the
// reset, and with `restore` also restores the saved perturbation. Returns 0.
int pmi_reset_norms(GLP* glp, int restore);
// Copies the saved perturbation back: cost shifts and dual norms for the dual
// method, pricing weights and right-hand-side shifts for the primal. Returns 0.
int pmi_restore_pertold(GLP* glp);
// 1 when the run has not iterated yet (at most the first factorization) and
// umode asks for a pre-perturbation of the method in use, else 0. Reads only.
int pmi_spx_is_prepert(GLP* glp);

}  // namespace pm

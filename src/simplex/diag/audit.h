// Consistency checks of a simplex work record in the middle of a run: the
// factored basis against its own columns, the stored basic values and
// reduced costs against feasibility and a fresh computation, and lists of
// dual infeasible variables. They log through the owning model at the
// record's print flags (nothing while those are 0) and change neither the
// basis, the bounds, the basic values nor the reduced costs. The fixed-element
// trace (dbg_simplex_iters) lives with the iteration log.
#pragma once

#include "simplex/record/glp.h"

namespace pm {

// 1 at the first basis position whose column B^-1 does not map to its unit
// vector (one line "i=%d, j=%d\n"), 0 when all pass.
int beqlu(GLP* glp);
// Solution audit: fills the check buffer (dwork2) with x and the first work
// vector (btrin) with A x - b and logs one statistics line. Allocates the
// check buffer and returns without checking when it is missing. Always 0.
int cksol(GLP* glp);
// Kind 1, 0, 2: one more simplex, barrier, NLP iteration in the top
// model's tally; any other kind runs cksol.
void dbg_iter_count(GLP* glp, int kind);
// One line of feasibility counts and objective sums.
void dbg_feas(GLP* glp, double dual_tol, double primal_tol);
// Sum of the dual infeasibilities under `dual_tol`.
double dbg_cursumdinf(GLP* glp, double dual_tol);
// Reduced costs recomputed from the factored basis into rdc (n+m), and
// their sum of dual infeasibilities (record's tolerance) into *sumdinf.
// Nothing is written when memory runs out (*sumdinf = -1).
void dbg_comprdc(GLP* glp, double* rdc, double* sumdinf);
// Logs the entries >= 0 after `label_pos`, the complements of the negative
// ones after `label_neg`.
void dbg_dinflist(GLP* glp, int count, const int* list, const char* label_pos,
                  const char* label_neg);

// Dual infeasibility amount of variable j with reduced cost d (0 when none).
double dual_infeasibility(int status, double d, double tol);

}  // namespace pm

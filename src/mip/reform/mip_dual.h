// Dual values, reduced costs and basis of a solved MIP, found after the fact
// by fixing the integer columns (and the set members and semicontinuous
// columns) at the incumbent and re-solving the continuous rest on the model
// itself; every change to the model is undone before the call returns.
//
// The exported entries are PMgetDualMIPsolution, PMgetMIPSDPSolution and
// PMgetMIPSlacks (pemlo.h); the MIP result getters of the query subsystem
// (PMgetMIPDualSolution, PMgetMIPReducedCosts, PMgetMIPBasis) keep what
// PMgetDualMIPsolution returns in the MIP solution record.
#pragma once

struct ModelRecord;
struct MIPSolutionRecord;

namespace pm {

// Fixes (mode 0) or releases (mode 1) the continuous members of the special
// ordered and cardinality sets and the semicontinuous columns at the MIP
// point x. `lower` and `upper` hold the bounds of all columns from before
// the fixing; mode 0 sets *counter to the number of members and columns it
// changed. Bound changes the model refuses are skipped.
void set_vars_for_sets(ModelRecord* model, const double* x, const double* lower,
                       const double* upper, int* counter, int mode);

// Comparator of two pairs of ints (first value, then second value): 1 when
// a sorts after b, else -1; equal pairs compare as -1 (never 0).
int sort_assign_var(const void* a, const void* b);

// Releases the cached MIP dual data of a MIP solution record (duals,
// reduced costs, column and row basis); NULL is accepted.
void mip_dual_cache_drop(MIPSolutionRecord* record);

}  // namespace pm

// Row classification of an `lpdata`: one small code per row that says what
// combinatorial structure the row has under the current column bounds
// (GUB, GLB, knapsack, plant location, disaggregation, single-binary pairs,
// continuous, redundant, ...), with the side outputs of the full pass (GUB
// membership of binaries, single-binary ties, knapsack conflict marks,
// variable-upper-bound rows, integral slacks).
#pragma once

#include "mip/data/lpdata.h"

struct ModelRecord;

namespace pm {

// Row class codes.
inline constexpr signed char kClassInfeasible = 0;    // the row on which the full pass stopped
inline constexpr signed char kClassIKnap = 1;         // pure binary +-1 row, neither GUB nor GLB
inline constexpr signed char kClassKnap = 2;          // pure binary knapsack
inline constexpr signed char kClassGub = 3;           // at most (exactly) one binary at 1
inline constexpr signed char kClassGlb = 4;           // at least one binary at 1
inline constexpr signed char kClassPlantLoc = 6;      // +-1 binaries bounded by c times one binary
inline constexpr signed char kClassDisagg = 7;        // binary capacity over columns bounded at 0
inline constexpr signed char kClassMixedBin = 8;      // one binary plus continuous columns
inline constexpr signed char kClassMixed = 9;         // any other mixed row
inline constexpr signed char kClassRedundant = 10;    // redundant, empty, free, satisfied
inline constexpr signed char kClassSingleton = 11;    // exactly one free entry
inline constexpr signed char kClassSingleBinary = 12;  // one binary and one other column
inline constexpr signed char kClassSignedGub = 14;    // +-1 binaries of both signs, zero rhs
inline constexpr signed char kClassGubComplement = 15;  // GUB in the complemented orientation
inline constexpr signed char kClassContinuous = 16;   // only continuous columns
inline constexpr signed char kClassIntCont = 17;      // one general integer, one continuous
inline constexpr signed char kClassNonlinear = 18;    // nonlinear row
inline constexpr signed char kClassDisaggEqual = 19;  // disaggregation with equal capacity
inline constexpr signed char kClassMixedZero = 20;    // one binary, continuous, activity bound 0
inline constexpr signed char kClassGlbComplement = 22;  // GLB in the complemented orientation
inline constexpr signed char kClassWeightedKnap = 23;  // +-1 binaries plus one weighted binary
inline constexpr signed char kClassUniformCont = 24;  // continuous, equal magnitudes, bounded
inline constexpr signed char kClassGKnap = 25;        // integer row
inline constexpr signed char kClassPlantLocEq = 26;   // plant location, equality, complemented
inline constexpr signed char kClassDisaggLess = 27;   // disaggregation, capacity below total
inline constexpr signed char kClassGInvar = 28;       // integer row, every free entry +-1
inline constexpr signed char kClassIntManyCont = 33;  // one general integer, several continuous
inline constexpr signed char kClassIntBinaries = 36;  // +-1 binaries bounded by c times an integer

// Map slot of row i's slack in an integer map with room for `extra`
// later columns: ncols + extra + i.
inline int rowclass_slack_slot(const lpdata* lp, int extra, int i) { return lp->ncols + extra + i; }

// Classifies all rows into `classes` (see the side outputs above); 0, or
// 2015 when the bounds had to come from the model and it refused.
// *infeasible_row = -(i + 1) for the first infeasible row i (0 none).
// `intmap` needs room for the row slots (rowclass_slack_slot with
// extra = lp->extra_cols).
int lpdata_rowcla(lpdata* lp, ModelRecord* model, signed char* classes, char* rowmark, int* ngub,
                  int* maxgub, int enable14, int* intmap, double tol, double tol2,
                  const int* int_lb, const int* int_ub, int nint, int* colmark,
                  int* infeasible_row, const double* lb, const double* ub, const double* rhs,
                  int rhs_reduced, double* work, int* gubmap);
// Class of row i alone (refreshing a stale row); *infeas < 0 when the row
// is infeasible; *integral_coefs |= 1 when every free coefficient is integral.
int lpdata_rowcla_irow(lpdata* lp, int i, int enable14, const int* intmap, const int* int_lb,
                       const int* int_ub, int nint, int* infeas, double tol, double tol2,
                       const double* lb, const double* ub, const double* rhs, const int* mask,
                       int* integral_coefs);
// Class of row i without any activity bounds.
int lpdata_rowcla_irow_no_rowbounds(lpdata* lp, int i, const int* intmap, const void* ignored,
                                    int* out_zero, const double* lb, const double* ub,
                                    const double* rhs, double tol, double tol2, const int* mask,
                                    int* integral_coefs);

}  // namespace pm

// Results read out of a work record in its own terms (scaled, reflected
// variables with reversed sign for values), the objective recomputed from
// the basis, and the FTRAN/BTRAN entries of the basis-solve functions.
#pragma once

#include "simplex/record/glp.h"

namespace pm {

// Each returns 0, or 1 when the record is not in a valid state (result
// accessors: states 2, 3, 5; solves: states 2 to 5); outputs untouched then.
int getObjective(GLP* glp, double* objective);
int getSolution(GLP* glp, double* x);
int getSlack(GLP* glp, double* s);
int getDual(GLP* glp, double* y);
int getReducedCost(GLP* glp, double* d);
int getNumberIteration(GLP* glp, double* count);
int getBasis(GLP* glp, int* status);
int computeFtran(GLP* glp, sparsv* in, sparsv* out);
int computeBtran(GLP* glp, sparsv* in, sparsv* out);
// Recomputes the running objective and the objective value from the basis.
int init_info(GLP* glp);

}  // namespace pm

// Installation of a simplex result into the model's solution record, the
// assembly of all variable values from a basis, and the mapping of a
// presolved LP's result back to the full LP.
#pragma once

#include "simplex/record/glp.h"

struct ModelRecord;
struct SolutionRecord;
struct rinfo;

namespace pm {

// Turns the exit state into the model status and an error code, assembles
// the values and writes the solution record (model may be NULL: only the
// error code is computed).
int pmi_spx_install_sol(GLP* glp, ModelRecord* model);
// Writes the solution record of the model's work record for exit state
// `state` from the internal values x and reduced costs rdc; with `store` the
// objective and the violation measures go back into the work record too.
// 0, or 2015 when the basis is inconsistent.
int putsolution(ModelRecord* model, SolutionRecord* sol, int state, const double* x,
                const double* rdc, int store);
// Values of all n+m variables from the basis and the basic values.
void compsol(GLP* glp, const double* xb, double* x);
// Maps the reduced LP's basis and values to the full LP (nfull rows, ncol
// columns): status n+m ints, values n+m doubles.
int postsol(GLP* glp, int mfull, int nfull, rinfo* info, int* status, double* values);

}  // namespace pm

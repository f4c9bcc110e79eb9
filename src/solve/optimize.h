// Solve dispatch: the one solve entry PMoptimize, the LP path, the explicit
// dual, the decomposition decision and the optimality verifier.
//
// PMoptimize checks a model, picks a path from the method, the model's
// content, the threading parameters and the sub-solve markers, runs it and
// finishes the solution record, the host's status variable and the final
// callback. Every solver that solves a sub-model goes through it too; the
// markers tell a top-level call from a sub-solve.
#pragma once

#include "model/info/summaries.h"
#include "pemlo.h"
#include "simplex/prep/lp_prep.h"
#include "simplex/record/splex_alloc.h"
#include "simplex/entry/splex_entry.h"
#include "simplex/entry/splex_start.h"
#include "solve/blocks.h"
#include "solve/external.h"

struct ModelRecord;
struct GLP;

namespace pm {

// Method codes of the solve entries.
constexpr int kMethodFree = 0;
constexpr int kMethodPrimal = 1;
constexpr int kMethodDual = 2;
constexpr int kMethodBarrier = 3;
constexpr int kMethodNlp = 4;
constexpr int kMethodMultistart = 6;
constexpr int kMethodSprint = 11;
constexpr int kMethodExternal = 14;

// Status codes of models, primal, dual, basic and barrier solutions.
constexpr int kStatusOptimal = 1;
constexpr int kStatusBasicOptimal = 2;
constexpr int kStatusInfeasible = 3;
constexpr int kStatusUnbounded = 4;
constexpr int kStatusFeasible = 5;
constexpr int kStatusInfOrUnb = 6;
constexpr int kStatusCutoff = 10;
constexpr int kStatusNumericalError = 11;
constexpr int kStatusUnknown = 12;
constexpr int kStatusUnloaded = 13;
constexpr int kStatusLoaded = 14;

// Text of a status code ("OPTIMAL", ...; "N/A" outside 1..14).
const char* status_name(int status);

// ---- entry and dispatch (optimize.cpp) ----

// The solve entry (exported as PMoptimize).
int optimize(ModelRecord* model, int method, int* status);
// 1 when no sub-solve marker is set on the model.
int is_top_level(const ModelRecord* model);
// Closed-form solve of a model without constraints or without columns.
int PMtrivialOptimizer(ModelRecord* model);
// 1 when the LP is better solved through its explicit dual.
int PMI_choose_orient(ModelRecord* model, int method);

// ---- LP path (optimize_lp.cpp) ----

int PMoptimizeLP(ModelRecord* model, int method);
int ydo_the_lp_opt(ModelRecord* model, int method);
int pick_imethod_lp(ModelRecord* model, int event, int method, int* chosen);
int do_the_event_check(ModelRecord* model, int result);
int pmi_accept_priminf(ModelRecord* model);
int pmi_accept_dualinf(ModelRecord* model);
// The lexicographic loop over the model's pooled objectives
// (objective_loop.cpp), run after a top-level LP solve.
int lexicographic_objective_loop(ModelRecord* model);

// ---- explicit dual (dual_model.cpp) ----

// Row-wise copy of a column-wise matrix: row starts (m + 1), then per row the
// column indices and values in increasing column order. 0 or 2001.
int makeAt(int m, int n, int nnz, const int* colbeg, const int* collen, const int* rowind,
           const double* val, int* rowbeg, int* colind, double* rowval);
// Builds the explicit dual of a loaded LP into an empty model.
int get_dual_model(ModelRecord* model, ModelRecord* dual);
// Solves an LP through its explicit dual, then re-solves the primal from the
// mapped basis.
int PMIoptimizeDual(ModelRecord* model, int method, int* status);

// ---- decomposition (decomp.cpp) ----

// Tries the independent-block decomposition when the decomposition type asks
// for it; *solved is 1 when the model's result is final.
int pmi_solvelp_decomp(ModelRecord* model, int method, int* solved);

// ---- verifier (verify.cpp) ----

// Checks the stored LP solution against the data and logs what it finds.
int PMverifyOptimality(ModelRecord* model);

// ---- paths and solvers reached from the dispatch (barrier.cpp, nlp_path.cpp; the
// concurrent run, Ipopt and NLopt are stand-ins until built) ----

int PMI_optimizeGenericCC(ModelRecord* model, int method, int* status);
int PMoptimizeNLP(ModelRecord* model, int method);
int BarrierOptimizer(ModelRecord* model, int print_level, int presolve_level);
int pmi_ipopt_solve(ModelRecord* model, int* status, void* reserved);
int pmi_nlopt_solve(ModelRecord* model, int* status, void* reserved);

}  // namespace pm

// The presolved copy of a model (PMcreatePrepModel, exported) and the
// presolve services it calls that live in other subsystems: the general
// presolve, the MIP presolve, the set reformulation of the branch-and-bound
// and the conflict graph release. Until those subsystems are in the library
// their entries are weak stand-ins (prep_standins.cpp) that answer
// PMERR_NOT_SUPPORTED; the real definitions replace them at link time.
#pragma once

#include "core/time/lintime.h"
#include "model/record/model.h"
#include "model/prep/post_stack.h"

struct cgraph;

namespace pm {

// General presolve of LP, QP and NLP models. Sets *reduced to NULL and
// *outcome to 0 first; on return *outcome is 1 (reduced model built and
// returned), 2 (every column fixed), 0 (nothing reduced), -1 (infeasible),
// -2 (unbounded) or -3 (objective evaluation failed). `mode`: 0 LP carrying
// the basis, 2 LP without basis, 1 nonlinear. Returns an error code.
int gen_pre(ModelRecord* model, ModelRecord** reduced, post_stack* stack, int level,
            int elim_fill, int print_level, int* outcome, int mode, double time_limit,
            int ignore_integrality, int protect_nonlinear, int keep_going, int lp_only);

// MIP presolve. Sets *reduced to NULL and *outcome to 0 first; on return
// *outcome is 1 (reduced), 0 (unchanged), 3 (solved by presolve), -1
// (infeasible), -2 (unbounded), -3 (numerical trouble) or -10 (stopped).
// `conflicts_out`, when given, receives a conflict graph that the caller
// releases with cgraph_destroy. Returns an error code.
int mip_pre(ModelRecord* model, ModelRecord** reduced, post_stack* stack, int level,
            int max_fill, int print_level, int* outcome, int use_cutoff, double time_limit,
            double cutoff, cgraph* conflicts_in, cgraph** conflicts_out, int ontop,
            int mip_print_level, lt_time* start_ref, int try_round);

// Represents the model's special ordered sets, semicontinuous columns and
// similar constructs as rows and binary columns (`point`: NULL, or an owned
// array of column values that is extended to the new columns); 0 or an
// error code. bnb_del_sets_prob removes what was appended; 0 or an error code.
int bnb_add_sets_prob(ModelRecord* model, double** point);
int bnb_del_sets_prob(ModelRecord* model);

// Frees a conflict graph and stores NULL; NULL is accepted.
void cgraph_destroy(cgraph** graph);

}  // namespace pm

// The progress check of every long-running loop: time limit, the host's
// progress and MIP callbacks, and the Ctrl-C flag.
#pragma once

#include "core/time/lintime.h"
#include "simplex/entry/interrupt.h"

struct ModelRecord;

namespace pm {

// Location codes handed to the host's progress callback (second argument).
enum {
  PMI_LOC_PRIMAL = 0,
  PMI_LOC_DUAL = 1,
  PMI_LOC_BARRIER = 2,
  PMI_LOC_NLP = 4,
  PMI_LOC_MIP = 5,
  PMI_LOC_FINAL = 11
};

// One progress check of a run that began at `start` (wall clock, from
// lt_get_cputime). `time_limit` is in seconds since start, negative for none.
// The host's progress callback runs when `force` is nonzero or the callback
// frequency has passed in processor time since the model's last callback;
// during a MIP solve the two MIP insertion callbacks are polled as well.
// Result: 1 when the time limit is reached; -|r| when the host callback
// answered r != 0; -1 for a Ctrl-C while the model allows it (the flag is
// then cleared); else 0. A NULL model only checks the time limit.
int timelapsed(ModelRecord* model, lt_time start, int location, int force, double time_limit);

// The model's objective value at the point x (one value per column): the
// objective constant plus the linear and nonlinear parts; *error is set to
// nonzero on an evaluation error.
double PMcalObjective(ModelRecord* model, double* x, int* error);

}  // namespace pm

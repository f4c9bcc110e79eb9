// Progress check of long-running loops: time limit and interruption.
//
// This is the part of the check that the simplex methods need now: the
// wall-clock time limit and the process-wide Ctrl-C flag. The host's
// progress callbacks and the installation of the SIGINT handler belong to
// the solve framework and are added there.
#pragma once

#include "core/lintime.h"

struct ModelRecord;

namespace pm {

// 1 when `time_limit` (seconds since `start`, negative: none) has passed; a
// negative value when the run is to stop (-1 for Ctrl-C while the model
// allows it, the flag then cleared); else 0.
int timelapsed(ModelRecord* model, lt_time start, int location, int force, double time_limit);

// The process-wide Ctrl-C flag (atomic): read, set (signal handler) and clear.
int PMcheckctrlc();
void pmi_set_ctrlc();
void pmi_clear_ctrlc();

}  // namespace pm

// Solution summaries printed for the host after a solve (LP/NLP, global,
// MIP) and the table of cut families enabled before a MIP solve.
//
// Every figure is read through the information query, so a summary shows
// what the host would read; a read that fails leaves a visible default and
// adds the closing line "\nError in retrieving solution stats.\n".
#pragma once

#include "pemlo.h"

struct ModelRecord;

namespace pm {

// Reads one information item; the summaries read through PMgetInfo, tests
// may hand in their own reader.
using InfoReader = int (*)(ModelRecord* model, int key, void* result);

// LP/NLP summary: printed when the model's base print level is positive and
// the model has a log function. Returns 0.
int PMI_DispSolStatsLP(ModelRecord* model);
// Global-solver summary: printed when the model has a log function. 0.
int PMI_DispSolStatsGOP(ModelRecord* model);
// MIP summary: printed when the model has a log function; flushes standard
// output. 0.
int PMI_DispSolStatsMIP(ModelRecord* model);
// Cut-family table through the model's log path at level 1 while the MIP
// print level exceeds 4; the result of the last log call, 0 when silent.
int PMI_DisplayEnabledCutTypes(ModelRecord* model);

// The summaries with an explicit reader (the entries above pass PMgetInfo).
int display_lp_summary(ModelRecord* model, InfoReader read);
int display_gop_summary(ModelRecord* model, InfoReader read);
int display_mip_summary(ModelRecord* model, InfoReader read);

}  // namespace pm

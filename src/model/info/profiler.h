// Profiler and event-counter tables of a model: 501 rows each (ids 0 to
// 500), created from built-in schemas, shared by sub-models that hook to
// their owner's tables, printed through the model's log path.
#pragma once

#include "model/info/profiler_entry.h"

struct ModelRecord;

// One row of a counter table.
struct CounterEntry {
  int counter;
  int id;
  char name[256];
};

namespace pm {

inline constexpr int kProfilerRows = 501;

const ProfilerEntry* PMIprofSchema();
const CounterEntry* PMIcounterSchema();
int PMIprofNew(ModelRecord* model);
void PMIprofDispose(ModelRecord* model);
int PMIprofHook(ModelRecord* model, ModelRecord* other);
int PMIprofUnHook(ModelRecord* model);
int PMIprofAccumRange(ProfilerEntry* target, int target_start, int last_id,
                      const ProfilerEntry* source, int source_start);
int PMIprofAccum(ModelRecord* model, ModelRecord* other);
void PMIprofCopyRange(ProfilerEntry* target, int target_start, const ProfilerEntry* source,
                      int source_start, int with_names);
void PMIprofDisplay(ModelRecord* model, int first_row, int last_id);
void PMIprofDisplayMode(ModelRecord* model, int mode);
void PMIprofGetModeRange(int mode, int* first_row, int* last_id);
void PMIcounterDisplay(ModelRecord* model, const CounterEntry* table, int last_id);
void pmi_prof_defn(ProfilerEntry* table, int row, const char* name);

}  // namespace pm

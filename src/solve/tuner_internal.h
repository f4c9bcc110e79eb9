// Pieces shared by the tuner's configuration, run and result files.
#pragma once

#include <cstdarg>
#include <string>

struct EnvRecord;
struct PamItem;
struct TunerRecord;

namespace pm {

// Class bits of a parameter row that the tuner reads or sets.
inline constexpr unsigned int kTunerBitMask = 0x1;      // drawn from its default mask
inline constexpr unsigned int kTunerLogScale = 0x2;     // drawn on a log scale (base: step)
inline constexpr unsigned int kTunerMarkedOnce = 0x1000;  // marked by the tuner at least once
inline constexpr unsigned int kTunerStatic = 0x2000;    // its values come from static groups

// The environment's tuner, created empty when it has none.
TunerRecord* tuner_of(EnvRecord* env);
// The environment's parameter row of an id / of a macro name (any case), or NULL.
PamItem* env_param_row(EnvRecord* env, int id);
PamItem* env_param_row_by_name(EnvRecord* env, const std::string& name);
// A tuner log line when the tuner's print level is at least `level`: to the
// environment's log function, else standard output.
void tuner_log(EnvRecord* env, int level, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// Marks the configured parameters in the environment's table (dynamic and
// static; static values checked against their bounds and group keys 1..g
// first): 0, 2012 bad group key, 2024 static value out of bounds, 2074
// unknown parameter. `newly_marked` (or NULL) receives the rows marked for
// the first time.
int tuner_mark_params(EnvRecord* env, int* newly_marked);

}  // namespace pm

// Stand-in for the parameter tuner's state handling until the tuner is
// built: an environment's tuner is always empty.
#pragma once

struct EnvRecord;

namespace pm {

// Clears the environment's tuner state (instances, parameter lists, option
// dictionary, parameter sets).
void PMclearTuner(EnvRecord* env);

}  // namespace pm

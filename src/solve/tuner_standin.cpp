// Stand-in for the tuner's state handling (see the header).
#include "solve/tuner_standin.h"

#include "core/env.h"

namespace pm {

void PMclearTuner(EnvRecord* env) {
  if (!env) return;
  env->tuner_instances = nullptr;
  env->tuner_dynamic_params = nullptr;
  env->tuner_static_params = nullptr;
  env->tuner_options = nullptr;
  env->tuner_param_sets = nullptr;
}

}  // namespace pm

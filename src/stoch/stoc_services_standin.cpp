// Stand-in: models have no stochastic data in this build.
#include "stoch/stoc_services_standin.h"

#include "pemlo.h"

namespace pm {

bool stoc_histogram_log_target(ModelRecord*, StocLogTarget*) { return false; }

int stoc_num_spars(ModelRecord*, int* count) {
  if (count) *count = 0;
  return PMERR_INFO_NOT_AVAILABLE;
}

SamplerRecord* PMgetStocParSample(ModelRecord*, int, int, int, int* error) {
  if (error) *error = PMERR_INFO_NOT_AVAILABLE;
  return nullptr;
}

bool stoc_correlation_target(ModelRecord*, StocCorrelation*) { return false; }

}  // namespace pm

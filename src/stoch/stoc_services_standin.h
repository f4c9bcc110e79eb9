// Stand-in for the services of the stochastic data that the statistics
// code reads (histogram output, stochastic-parameter samplers, the loaded
// target correlation). Models carry no stochastic data in this build, so
// every query answers "none". The stochastic subsystem replaces this file.
#pragma once

struct ModelRecord;
struct SamplerRecord;

namespace pm {

// Where the histogram output of a model goes: the stochastic data's log
// function, its stochastic data and user data.
struct StocLogTarget {
  void (*function)(void* spdata, const char* line, void* user_data);
  void* spdata;
  void* user_data;
};

// true, with the target filled, when the model has stochastic data with a
// log function, a stochastic print level above 0 and the histogram output
// not suppressed.
bool stoc_histogram_log_target(ModelRecord* model, StocLogTarget* target);

// Number of stochastic parameters (PM_IINFO_NUM_SPARS): 0 or 2009.
int stoc_num_spars(ModelRecord* model, int* count);

// The sampler of stochastic parameter k (row and column -99: none
// selected); NULL with 2009 when the model has no such parameter.
SamplerRecord* PMgetStocParSample(ModelRecord* model, int k, int row, int column, int* error);

// The target correlation as the host loaded it.
struct StocCorrelation {
  int dim;
  int nnz;
  const int* rows;
  const int* cols;
  const double* values;
};
// true with the structure when the model's stochastic data holds one.
bool stoc_correlation_target(ModelRecord* model, StocCorrelation* target);

}  // namespace pm

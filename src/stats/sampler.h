// Samplers of univariate distributions.
//
// A SamplerRecord draws a sample of points from one distribution (Monte
// Carlo, antithetic, Latin hypercube), keeps the sample, its cached
// statistics and the settings that produced it. Samplers belong to an
// environment: creation appends them to the environment's sampler list,
// deletion unlinks them (under the environment's mutex). A sampler never
// owns its random generator or its argument samplers.
//
// Composite samplers combine the points of their argument samplers through
// the user distribution function (kind 0); type 712 samplers evaluate their
// distribution through that function; types 702 and 703 read a loaded
// probability table whose points are table positions.
#pragma once

#include <vector>

#include "pemlo.h"

struct EnvRecord;
struct RGRecord;
struct SamplerRecord;
struct lmat;
struct SparseFactor;

// One entry of an environment's sampler list.
struct SamplerListNode {
  SamplerRecord* sampler;
  SamplerListNode* next;
};

// Cache-flag bits of the sample statistics.
inline constexpr int kSampCachedMeanSd = 1;
inline constexpr int kSampCachedSkewness = 2;
inline constexpr int kSampCachedKurtosis = 4;
inline constexpr int kSampCachedMedian = 8;

inline constexpr int kSampParamSlots = 5;
inline constexpr double kSampUnset = 1e30;

struct SamplerRecord {
  int type = 0;
  double params[kSampParamSlots] = {kSampUnset, kSampUnset, kSampUnset, kSampUnset,
                                    kSampUnset};
  int params_set = 0;
  int param_limit = kSampParamSlots;
  int last_method = 0;
  std::vector<double> points;     // the sample
  std::vector<double> ci_points;  // the sample after correlation induction
  bool has_points = false;        // the points array exists
  bool has_ci_points = false;     // the correlation-induced array exists
  int point_count = 0;
  double mean = kSampUnset;
  double sd = kSampUnset;
  double skewness = kSampUnset;
  double kurtosis = kSampUnset;
  double sample_median = kSampUnset;
  double point_scale = 1.0;
  double ci_point_scale = 1.0;
  double distribution_median = kSampUnset;
  int cache_flags = 0;
  int default_table_size = 5000;
  int next_point = 0;
  RGRecord* rg = nullptr;
  EnvRecord* env = nullptr;
  // The generator that carries this sampler (PMsetDistrRG), not owned:
  // deleting the sampler by another path clears the generator's link.
  RGRecord* owner_rg = nullptr;
  void* user_data = nullptr;
  PMsampUserFunc user_function = nullptr;
  std::vector<void*> host_handles;  // the host's opaque handles (100 slots once used)
  std::vector<SamplerRecord*> args;  // argument samplers, not owned
  int arg_count = 0;
  int arg_capacity = 0;
  std::vector<double> prob_table;
  std::vector<double> value_table;
  bool has_prob_table = false;
  bool has_value_table = false;
  int table_size = 0;
  std::vector<double> cdf_table;  // n + 5 cells
  int cdf_table_length = 0;
};

namespace pm {

// 1 when k <= 0 or the first k parameters are all set.
int pmi_is_pdfparams_set(const double* params, int k);
// Number of parameters that evaluation requires of a distribution id.
int samp_required_params(int type);

// Deletes every sampler left in the environment's list, head first; stops
// with the code of a deletion that fails.
int pmi_delete_env_samplers(EnvRecord* env);

// Sample statistics.
double pmi_avr8(int n, const double* x);
double pmi_std8(int n, const double* x);
double pmi_skewness(int n, const double* x, double mean, double sd);
double pmi_kurtosis(int n, const double* x, double mean, double sd);
double pmi_median(int n, const double* x, int sort);
int PMI_CompareDoubles(const void* a, const void* b);

// Points by pointer (library-internal forms of the exported getters).
int PMI_sampGetPointsPtr(SamplerRecord* sampler, int* count, double** points);
int PMI_sampGetCIPointsPtr(SamplerRecord* sampler, int* count, double** points);

// Copies point_count points of each sampler (induced ones when `induced`)
// into rows[i]; table values for type 702. 2369 / 2379 for missing arrays.
int PMI_copySamplePoints2Array(SamplerRecord* const* samplers, int sampler_count,
                               int point_count, int induced, double** rows);

// Value of point p of a sampler as the correlation code reads it (the value
// table entry for type 702).
double samp_point_value(const SamplerRecord* sampler, double point);

// Factor helpers of the correlation induction: y solves L y = x, and
// z = L y, with L the lower-triangular factor held in `factor`.
int PMI_samp_fsolve(SparseFactor* factor, const double* input, double* output);
int PMI_samp_fmultv(SparseFactor* factor, const double* input, double* output);

// Debug dump of the points of several samplers to standard output.
void PMI_dump_samp(SamplerRecord* const* samplers, int count, const char* title);

}  // namespace pm

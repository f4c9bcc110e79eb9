// The parameter tuner's state, kept in the environment (EnvRecord::tuner):
// the configuration the host gives (instances, dynamic parameters, static
// groups, options), the parameter pool of a run and its results.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "pemlo.h"

// One solve of one instance under one configuration.
struct TunerResult {
  double obj;          // objective value
  double bound;        // best bound
  double cputime;      // solve time in seconds
  double absgap;       // absolute gap
  double relgap;       // relative gap
  int best[6];         // best records: best configuration per criterion (0 obj .. 4 bound)
  int status;          // model status of the solve (2147483647: not run)
  int error;           // the solve's error code (2147483647: not run)
  int instance;        // instance index
  int config;          // configuration index
};

// An instance: a model file, or a host model copied for the run.
struct TunerInstance {
  std::string name;               // file name, or the host model's key
  pPMmodel host = nullptr;        // the host's model (not owned); NULL for a file
};

// A parameter that takes part in tuning (a row of the environment's table
// with the tuning mark).
struct TunerParam {
  int id;              // parameter id
  std::string name;    // macro name
  int type;            // PM_INT_PARAMETER_TYPE or PM_DOUBLE_PARAMETER_TYPE
  unsigned int cls;    // class bits (mask, log scale, static)
  double lower;        // lower bound
  double upper;        // upper bound
  double dflt;         // default
  double step;         // tuner step (negative: not tunable)
};

struct TunerRecord {
  std::vector<TunerInstance> instances;                           // in the order added
  std::vector<std::string> zdynamic;                              // names drawn at random
  std::vector<std::string> zignored;                              // names that cannot be tuned
  std::map<std::string, std::map<std::string, std::string>> zstatic;  // group key -> name -> value text
  std::map<std::string, std::string> options;                     // option -> value text
  // effective options of the last run (or what PMsetTunerOption stored)
  double time_limit = 0;      // seconds per solve
  int max_parsets = 0;        // alternative configurations
  int nthreads = 0;           // worker threads
  int ntrials = 0;            // trials per configuration (1 supported)
  int criterion = 0;          // 0 obj, 1 cputime, 2 absgap, 3 relgap, 4 bound
  int seed = 0;               // seed of the random draws
  std::string wparbase, tracelog, outputlog, xdll;  // text options
  int print_level = 0;        // the tuner's print level
  int objsense = -99;         // 1, -1, or -99 for none
  // the pool of a run
  std::vector<TunerParam> params;               // the marked parameters, table order
  std::vector<std::vector<double>> parsets;     // max_parsets + 1 value sets (last: baseline)
  std::vector<std::uint64_t> hashes;            // identity of each configuration
  std::set<std::uint64_t> hash_set;             // distinct configurations (values, not pointers)
  int nparxxx = 0;                              // marked parameters; non-zero: set up
  // results: one row per instance plus the averages, max_parsets + 2 records each
  std::vector<std::vector<TunerResult>> results;
  std::vector<int> senses;                      // objective sense of each instance as read
  std::vector<bool> loaded;                     // the instance was read in the last run
};

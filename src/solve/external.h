// The outside-solver routes: the task route (a model's counterpart inside an
// installed outside solver, built once and re-run) and the command-line
// route (an outside solver's program run on a temporary MPS file).
#pragma once

#include "pemlo.h"

struct ModelRecord;

namespace pm {

// Outside solver kinds of PM_IPARAM_SPLEX_USE_EXTERNAL.
constexpr int kXsolverNone = 0;
constexpr int kXsolverMosek = 1;
constexpr int kXsolverGurobi = 2;
constexpr int kXsolverGurobiAlt = 4;
constexpr int kXsolverOsi = 7;
constexpr int kXsolverClp = 8;
constexpr int kXsolverMosekAlt = 9;
constexpr int kXsolverOsiAlt = 12;
constexpr int kXsolverHighs = 14;
constexpr int kXsolverHighsAlt = 16;

// Basis statuses of single columns and rows.
constexpr int kBasisAtLower = -1;
constexpr int kBasisAtUpper = -2;
constexpr int kBasisFreeAtZero = -3;
constexpr int kBasisSuperbasic = -4;

// Lent by the caller of setup_external_task for one run.
struct ExternalRunRecord {
  int stop;    // 0 running; +1 time limit; -1 stop asked by the host
  int caller;  // 0 LP and barrier paths, 1 the MIP driver
};

// Builds the model's outside task unless it has one: 0 or the first
// failing slot's error.
int setup_external_task(ModelRecord* model, ExternalRunRecord* run);
// Passes the library's parameters to the outside task; the error of the
// last parameter read. Each output may be NULL.
int setup_external_params(ModelRecord* model, int discrete, int* reads, int* read_ok,
                          int* passed, int* accepted);
// Runs the model's outside task and copies statuses, solution, basis and
// iteration counts back; the result is also the model's last error.
int optimizeExternalTask(ModelRecord* model, int method, int presolve_level);
// The time and host-callback check an outside solver calls during a run;
// sets the run record's stop flag on a nonzero answer.
int MSK_ExternalSolvercbfunc(ModelRecord* model, int location, ExternalRunRecord* run);
// Hands an outside solver's log line to the model's log function.
void MSK_ExternalSolver_log(ModelRecord* model, const char* text);

// The command-line route (PMsolveExternally): solver 3 runs pmi_run_grb,
// 6 answers 2029, others do nothing.
int solve_externally(ModelRecord* model, int solver, int method, int format);
int pmi_run_grb(ModelRecord* model, int method, int format);

}  // namespace pm

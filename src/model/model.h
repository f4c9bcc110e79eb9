// The model record (the part that exists so far: environment link, status,
// parameter block copies and the model's parameter table) and its lifecycle.
#pragma once

#include "pemlo.h"

struct EnvRecord;
struct PamItem;
struct SolverPam;
struct SplexPam;
struct BandBPam;
struct NLPPam;
struct GOPPam;
struct IISPam;
struct SPPam;

// The six parameters that live in the model record itself and start from
// fixed values rather than from the environment.
struct ModelRecordParams {
  int objsense;            // PM_IPARAM_OBJSENSE: +1 minimize, -1 maximize
  int string_lenlmt;       // PM_IPARAM_STRING_LENLMT
  int use_namedata;        // PM_IPARAM_USE_NAMEDATA
  double objprintmul;      // PM_DPARAM_OBJPRINTMUL
  int sol_report_style;    // PM_IPARAM_SOL_REPORT_STYLE
  int instruct_loadtype;   // PM_IPARAM_INSTRUCT_LOADTYPE
};

struct ModelRecord {
  EnvRecord* env;                 // the owning environment
  int last_optim_error;           // error code of the last solve
  int status;                     // 13 unloaded, 14 loaded
  SolverPam* solver_pam;          // parameter block copies
  SplexPam* splex_pam;
  BandBPam* bandb_pam;
  NLPPam* nlp_pam;
  GOPPam* gop_pam;
  IISPam* iis_pam;
  SPPam* sp_pam;
  PamItem* pam_items;             // the model's parameter table (class 0x800)
  int num_pam_items;
  ModelRecordParams pars;         // the six model-record parameters
  ModelRecord* presolved_model;   // reduced copy left by the LP presolve
  void* xsolver_task;             // model of an installed outside solver
  PMmodelLogFunc host_log_function;  // the host's log function
  void* log_user_data;
  ModelRecord* ref_model;         // reference model of the key-file reader
};

namespace pm {

// Releases everything the model owns except the environment link.
int PMclearModel(ModelRecord* model);
// Releases the solver work memory a model keeps between solves.
int PMfreeSolverMemory(ModelRecord* model);
// Builds a model in `env`: error code through `error` (0, 2010, 2001).
ModelRecord* create_model(EnvRecord* env, int* error);
// Unlinks and frees a model: 0 (also for NULL), 2015 when it is not in its
// environment's list.
int delete_model(ModelRecord** model);

}  // namespace pm

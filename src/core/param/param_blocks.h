// The solver block `SolverPam` and the environment-wide common block
// `CommonPam`, with their creators and the barrier-default step.
#pragma once

#include "pemlo.h"

struct EnvRecord;
struct SplexPam;

// Small solver block of an environment; every model holds a copy.
struct SolverPam {
  double timlmt;           // PM_DPARAM_SOLVER_TIMLMT / PM_IPARAM_SOLVER_TIMLMT
  int tuner_print_level;   // PM_IPARAM_TUNER_PRINT_LEVEL
  int method;              // PM_IPARAM_SOLVER_METHOD
  int dualsol;             // PM_IPARAM_SOLVER_DUALSOL
  int xsolver_log_level;   // PM_IPARAM_XSOLVER_LOG_LEVEL; negative: env log lines to stdout
};

// Number and size of the outside-library file-name fields of CommonPam.
constexpr int PM_XLIB_FIELD_COUNT = 16;
constexpr int PM_XLIB_NAME_SIZE = 255;

// Outside-library file-name fields of CommonPam, in their order.
enum XLibField : int {
  XLIB_GUROBI = 0,
  XLIB_MOSEK,
  XLIB_CONOPT,
  XLIB_ZEFTA,        // technical-analysis library
  XLIB_MUPARSER,     // expression parser
  XLIB_MUMPS,
  XLIB_PEMLOAPI,     // another installed build of this library
  XLIB_OSI,
  XLIB_LUA,
  XLIB_HIGHS,
  XLIB_IPOPT,
  XLIB_MYUSER,
  XLIB_UNUSED,
  XLIB_COPT,
  XLIB_CLP,
  XLIB_NLOPT,
};

// Environment-wide block; models do not copy it.
struct CommonPam {
  int samp_ncm_method;        // PM_IPARAM_SAMP_NCM_METHOD
  int samp_ncm_dstorage;      // PM_IPARAM_SAMP_NCM_DSTORAGE
  double samp_ncm_cutobj;     // PM_DPARAM_SAMP_NCM_CUTOBJ
  double samp_cdsinc;         // PM_DPARAM_SAMP_CDSINC
  int samp_scale;             // PM_IPARAM_SAMP_SCALE
  int samp_ncm_iterlim;       // PM_IPARAM_SAMP_NCM_ITERLIM
  double samp_ncm_opttol;     // PM_DPARAM_SAMP_NCM_OPTTOL
  double samp_cdsmax;         // PM_DPARAM_SAMP_CDSMAX
  int samp_num_threads;       // PM_IPARAM_SAMP_NUM_THREADS
  int samp_rg_buffer_size;    // PM_IPARAM_SAMP_RG_BUFFER_SIZE
  int default_seed;           // PM_IPARAM_DEFAULT_SEED
  char xlib[PM_XLIB_FIELD_COUNT][PM_XLIB_NAME_SIZE];  // outside-library file names
};

namespace pm {

// Allocates the solver block with its initial values. 0 or 2001.
int PMloadSolverPam(void* unused, SolverPam** block);
// Allocates the common block with its initial values. 0 or 2001.
int PMinitCommonPam(CommonPam** block);
// Writes the barrier defaults into the LP block: the outside barrier
// solver's own when it supplies them, else the library's. Always 0.
int PMloadIPMPam(EnvRecord* env, SplexPam* splex);
// Frees a block made by the creators above and clears the pointer.
void PMfreeSolverPam(SolverPam** block);
void PMfreeCommonPam(CommonPam** block);

}  // namespace pm

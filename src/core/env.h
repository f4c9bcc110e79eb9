// The environment record and its lifecycle.
//
// Everything the library holds hangs off an EnvRecord: the message table,
// the parameter blocks and table, the model list with its mutex, the Lua
// state, the option-scanner state and the handles of outside libraries.
// The process keeps a list of the live environments (the universe); an exit
// handler deletes the environments still alive when the process ends.
#pragma once

#include <cstdarg>
#include <mutex>

#include "pemlo.h"

struct PamItem;
struct TunerRecord;
struct SolverPam;
struct SplexPam;
struct BandBPam;
struct NLPPam;
struct GOPPam;
struct IISPam;
struct CommonPam;
struct SPPam;
struct lua_State;
struct SamplerListNode;

// One node of an environment's model list.
struct ModelListNode {
  pPMmodel model;
  ModelListNode* next;
};

using PMerrorCallback = int (*)(void* user_data);

constexpr int PM_CCOM_INFO_SIZE = 2048;

struct EnvRecord {
  // message table (the error texts)
  char* errmsg_text;
  int* errmsg_offsets;
  int errmsg_used;
  int errmsg_capacity;
  // compiler information
  char ccom_info[PM_CCOM_INFO_SIZE];
  char ccom_info_verbose[PM_CCOM_INFO_SIZE];
  // parameter blocks
  SolverPam* solver_pam;
  SplexPam* splex_pam;
  BandBPam* bandb_pam;
  NLPPam* nlp_pam;
  GOPPam* gop_pam;
  IISPam* iis_pam;
  CommonPam* common_pam;
  SPPam* sp_pam;
  // parameter table
  PamItem* AllPamItems;
  int num_pam_items;
  // model list and sampler list, guarded by the mutex
  ModelListNode* model_list;
  SamplerListNode* sampler_list;  // stats/sampler.h
  int mutex_flag;           // 1 when the mutex was initialised
  std::mutex* mutex;
  // the parameter tuner's state (solve/tuner.h); NULL while empty
  TunerRecord* tuner;
  double infinity;
  // log and exit functions
  PMenvLogFunc log_function;
  void* log_user_data;
  PMenvExitFunc exit_function;
  void* exit_user_data;
  void* external_solver;    // ExternalSolverRecord, NULL without an outside solver
  void* host_handles;       // host handle array
  // position of the last failure reported through the exit or warning hooks
  const char* fail_path;
  int fail_line;
  PMerrorCallback error_callback;
  void* error_callback_data;
  // option-scanner state
  char* optarg;
  int optreset;
  int optind;
  int opterr;
  int optopt;
  int opt_in_group;         // inside a group of option letters
  int opt_next_char;        // position of the next letter in that argument
  int quiet_loading;        // set while the constructor loads MOSEK
  // parameter counts
  int param_count;
  int catalogue_size;
  int param_name_length;
  int* param_name_index;    // positions ordered by case-insensitive macro name
  // binding records of outside libraries (owned by their loaders)
  void* gurobi_lib;
  void* mosek_lib;
  void* conopt_lib;
  void* muparser_lib;
  void* osi_lib;
  void* pemloapi_lib;
  void* highs_lib;
  lua_State* lua_state;
  void* zefta_env;          // environment handle of the technical-analysis library
  void* myuser_lib;
  void* copt_lib;
  void* clp_lib;
  void* nlopt_lib;
  // stream layer (io/stream.h): the last stream error and the formatting buffer
  char stream_error[1024];
  char stream_format_buffer[4096];
};

namespace pm {

// Constructor behind PMcreateEnv*: see the exported functions.
EnvRecord* create_env(int* error, int flags);

// Count of live environments (the universe's length); -1 when the two
// disagree, which is an internal fault.
int pmi_getenv_activeCount();
void pmi_updatenv_activeCount(int delta);
// Removes an environment from the universe (logs a warning when absent).
void pmi_delenv_universe(EnvRecord* env);
// The exit handler: deletes every environment still alive.
void pmi_exit();

// Fatal and warning hooks. Callers take the hook with their own source
// position and call it at once:
//   pm::pmi_env_exitfun(env, __FILE__, __LINE__)(env, "format", args...);
using pmi_hook = int (*)(EnvRecord* env, const char* format, ...);
pmi_hook pmi_env_exitfun(EnvRecord* env, const char* path, int line);
pmi_hook pmi_env_warnfun(EnvRecord* env, const char* path, int line);
// Logs the message and the stored source position, calls the error
// callback and returns PMERR_INTERNAL_ERROR. The environment stays alive and
// the host's process is never ended: the caller passes the code upward.
int pmi_exit_onerror(EnvRecord* env, const char* format, ...);
// The same path for warnings; returns the error callback's result, else the
// last log call's.
int pmi_warn(EnvRecord* env, const char* format, ...);
int pmi_xassert(EnvRecord* env, const char* condition, const char* path, int line);
int pmi_wassert(EnvRecord* env, const char* condition, const char* path, int line);
void pmi_set_error_callback(EnvRecord* env, PMerrorCallback callback, void* user_data);
int pmi_load_luadyn(EnvRecord* env);
int PMcopyEnv(const EnvRecord* source, EnvRecord* destination);

// Compiler information texts.
void pmi_get_ccom_info_string_ts(char* buffer, int size);
void pmi_print_ccom_info_verbose_buf(char* buffer, int size);
void pmi_print_ccom_info_verbose();
int has_avx2();
int built_with_avx2();

// Largest of 0 and the LP, MIP and NLP print levels of the environment.
int PMI_getenv_base_printlevel(const EnvRecord* env);

}  // namespace pm

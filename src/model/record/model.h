// The model record and its lifecycle.
//
// A ModelRecord is one plain record, zero-filled at creation: the owning
// environment, the host's callbacks, the status and result records, the
// parameter block copies with the model's parameter table, the solver work
// records a solve leaves behind, and the model data. Arrays that the solvers
// index directly are raw blocks of the allocation helpers (core/alloc.h);
// the record stays trivially copyable so that it can be zero-filled and
// reset whole.
//
// Records of subsystems that are built elsewhere (simplex work record,
// postsolve stack, cut pool, instruction store, statistics) are held through
// pointers to their forward-declared types.
#pragma once

#include <cstdint>
#include <cstdio>

#include "core/containers/hashtable.h"
#include "core/time/lintime.h"
#include "model/info/callback_info.h"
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
struct GLP;
struct post_stack;
struct cutpool;
struct lmat;
struct InstructionRecord;
struct ModelStatsRecord;
struct SolutionRecord;
struct MIPSolutionRecord;
struct GOPSolutionRecord;
struct BlockInfoRecord;
struct IISInfoRecord;
struct IUSInfoRecord;
struct ProfilerEntry;
struct CounterEntry;
struct KKT_pool;
struct bnb;

// A semidefinite block: its columns in the packed lower triangle.
struct PosdBlockRecord {
  int slot;                           // -1 after loading
  int dimension;
  int packed_size;                    // dimension (dimension + 1) / 2
  int entry_count;                    // entries given for the block
  int* packed;                        // column at (i, j), j <= i: j + i (i + 1) / 2; -1 none
  double* work[2];                    // solver work, NULL after loading
};

// An all-different set: integer columns taking pairwise different values.
struct AllDiffRecord {
  int slot;                           // -1 after loading
  int member_count;
  int lower_value;
  int upper_value;
  int* members;
};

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

// The twelve host-language handles of a model (slot 1 to slot 12).
struct HostHandleRecord {
  void* slots[12];
};

// Iterations summed over every solve run under a model and its sub-models.
struct IterationTally {
  std::int64_t counts[4];
  double simplex_iterations;
  double barrier_iterations;
  double nlp_iterations;
};

// The log relay that PMlogmod calls (internal_LOG or NULL).
using PMlogRelayFunc = void (*)(pPMmodel model, const char* line, void* user_data);

// A name index: the hash table, the name array and buffer it hands back,
// and the built flag (0: build on next look-up).
struct ModelNameIndex {
  HashTable table;
  char** names;
  char* name_buffer;
  int built;
};

struct ModelRecord {
  // owner, callbacks and user data
  EnvRecord* env;                     // the owning environment
  void* nlp_solver_handle;            // control record of the CONOPT 4 driver
  PMcallbackFunc cbfunc;              // progress callback (PMsetCallback)
  PMcallbackFunc internal_cbfunc;     // progress hook of forwarding sub-models
  void* cbdata;                       // user data of both progress callbacks
  int concurrent_slot_count;          // strategy slots of a concurrent run
  void** concurrent_slot_callbacks;   // one strategy callback per slot (owned)
  void* concurrent_user_data;
  char** concurrent_slot_param_files; // per slot an owned 1024-byte file name, or NULL
  void* slot_strategy_callback;       // on a worker model: its slot's callback
  char* slot_param_file;              // on a worker model: points into the master's buffers
  PMfdeFunc fde_routine;              // finite-difference routine (FDE_general)
  double relaxation_value;            // convex-relaxation setup
  void* fde_data;
  PMgradcalcFunc gradcalc;
  PMgradcalcFunc gradcalc_full_partial;
  void* gradcalc_data;                // shared by both gradient callbacks
  PMfuncalcFunc funcalc;
  void* funcalc_data;
  PMhessdccalcFunc hessdccalc;
  void* hessdccalc_data;
  PMusercalcFunc usercalc;
  void* usercalc_data;
  PMlogRelayFunc log_relay;           // internal_LOG, or NULL: the model does not log
  PMmodelLogFunc host_log_function;   // the host's log function
  void* log_user_data;
  PMmipCallbackFunc mip_callback;
  void* mip_callback_data;
  PMmipInsSolFunc mip_inssol_callback;
  void* mip_inssol_data;
  PMmipInsObjFunc mip_insobj_callback;
  void* mip_insobj_data;
  double* mip_insertion_buffer;       // n_vars doubles, allocated on first use
  int mip_insertion_capacity;         // doubles the buffer was allocated for
  PMgopCallbackFunc gop_callback;
  void* gop_callback_data;

  // status, results and parameters
  int last_optim_error;               // error code of the last solve
  int status;                         // 13 unloaded, 14 loaded
  SolutionRecord* sol;
  MIPSolutionRecord* mipsol;
  GOPSolutionRecord* gopsol;
  SolverPam* solver_pam;              // parameter block copies
  SplexPam* splex_pam;
  BandBPam* bandb_pam;
  NLPPam* nlp_pam;
  GOPPam* gop_pam;
  IISPam* iis_pam;
  SPPam* sp_pam;
  PamItem* pam_items;                 // the model's parameter table (class 0x800)
  int num_pam_items;
  ModelRecordParams pars;             // the six model-record parameters

  // solver work records
  ModelRecord* presolved_model;       // reduced copy left by the LP presolve
  post_stack* postsolve_stack;
  GLP* glp;                           // simplex work record
  struct bnb* bnb;                    // node-LP model of a MIP search: its search record
  void* barrier_task;                 // task of the outside barrier library
  void* xsolver_task;                 // model of an installed outside solver

  // dimensions, names and name indexes
  char* title;
  char model_type_text[64];
  int n_cons;                         // rows
  int n_vars;                         // columns
  int artificial_columns;
  int nonzero_capacity;               // span of the value and row-index arrays
  int row_capacity;
  int col_capacity;                   // at least 1 once loaded
  int row_name_length;                // bytes used in the row-name text
  int col_name_length;
  char* objective_name;
  char* rhs_name;
  char* range_name;
  char* bound_name;
  int* row_name_offsets;
  char** row_name_pointers;
  char* row_name_text;
  int* col_name_offsets;
  char** col_name_pointers;
  char* col_name_text;
  int n_cones;
  int cone_member_count;              // nonzeros of the cones
  int cone_name_length;
  int* cone_name_offsets;
  char** cone_name_pointers;
  char* cone_name_text;
  // cones: 'Q' quadratic, 'R' rotated quadratic, 'E' exponential, 'P' power
  int cone_member_capacity;
  int cone_load_counter;              // reset to 0 by every cone load
  char* cone_types;                   // n_cones
  double* cone_params;                // n_cones (power-cone exponent, else 0)
  int* cone_starts;                   // n_cones + 1
  int* cone_lengths;                  // n_cones
  int* cone_members;                  // cone_member_count
  char* cone_marks;                   // column capacity: cones per column
  ModelNameIndex col_name_index;
  ModelNameIndex row_name_index;
  ModelNameIndex cone_name_index;

  // linear data (column-wise; column j owns positions
  // column_starts[j] .. column_starts[j+1]-1, its first column_lengths[j] in use)
  int transposed_flag;                // 1: rows within each column ascending
  int row_copy_flag;                  // 1 while the row-wise copy is current
  int nonzero_count;
  double* values;                     // nonzero capacity + 1
  int* column_starts;                 // column capacity + 1
  int* column_lengths;                // column capacity
  int* row_indices;                   // nonzero capacity + 1
  int* row_wise_starts;               // n_cons + 1
  int* row_wise_columns;              // nonzero count
  double* row_wise_values;            // nonzero count
  int* column_positions;              // n_vars + n_cons: column cursors, then row counts
  int column_positions_nvars;         // the sizes it was built for
  int column_positions_ncons;
  int* row_nonzero_counts;            // points at column_positions + n_vars
  double* rhs;                        // n_cons + 1
  double* ranges;
  double* objective;                  // column capacity
  double objective_constant;
  double* lower_bounds;
  double* upper_bounds;
  char* row_senses;                   // n_cons + 1
  int* col_iis_priorities;
  int* row_iis_priorities;
  int* branch_priorities;
  char* column_types;                 // NULL: every column continuous
  // special ordered sets (types 1, 2, 3) and cardinality sets (type 4)
  int set_count;
  int set_capacity;
  int set_member_count;
  int set_member_capacity;
  char* set_types;                    // the numbers 1 to 4, one byte per set
  int* set_cardinalities;             // only when a type-4 set was loaded
  int* set_starts;                    // set_count + 1
  int* set_lengths;
  int* set_mip_work;                  // zero-filled, for the MIP code's own use
  int* set_members;                   // member columns in the host's order
  // semicontinuous columns
  int semicont_count;
  int semicont_capacity;
  int* semicont_columns;
  double* semicont_lower_levels;
  int* semicont_positions;            // per column: 0, or position + 1
  int semicont_loading;               // 1 while the loader changes bounds
  cutpool* cut_pool;
  int cut_mark;                       // the pool's rows are in use (0 at creation)
  int cut_valid;                      // the pool's rows are built in (1 at creation); matrix changes clear it
  int read_error_line;                // line of the last model-file syntax error
  char* read_error_text;

  // quadratic terms and derivative stores
  int qc_compact_flag;                // deletions left holes in the terms
  int qc_row_count;                   // rows (and objective) with quadratic terms
  int* qc_term_counts;                // owns one allocation of four parts
  int* qc_row_indices;
  int* qc_starts;
  int* qc_fourth;
  int qc_fourth_mark;
  int qc_row_capacity;
  int qc_term_count;
  int qc_term_capacity;
  int* qc_term_rows;
  int* qc_term_first;
  int* qc_term_second;
  double* qc_term_coefs;
  double* qc_scratch;
  int* qc_shift_index;
  double* qc_shift_values;
  int hess_nonzeros;                  // Hessian store
  int* hess_row_counts;               // n_cons + 1
  int* hess_row_starts;               // n_cons + 2
  int* hess_first;
  int* hess_second;
  double* hess_values;
  int jac_count;                      // Jacobian store
  int jac_nonzeros;
  int* jac_arrays_int[4];
  double* jac_arrays_double[2];
  int n_sdp_blocks;                   // semidefinite blocks (order sum below)
  int sdp_size;
  int* sdp_orders;
  PosdBlockRecord* posd_blocks;       // n_sdp_blocks records (semidefinite data)
  int alldiff_count;
  AllDiffRecord* alldiff_sets;
  // quadratic bookkeeping beside the term arrays
  int* qc_row_map;                    // row capacity + 1: quadratic row + 1 of row r at r + 1
  int qc_row_map_length;
  int* qc_col_counts;                 // n_vars: occurrences in the terms
  int qc_var_count;                   // columns in quadratic terms
  int qc_eval_cursor;                 // quadratic row last visited
  int qc_convex_mark;                 // convexity check's flag (0 after a load)
  int qc_conic_count;                 // conic test's count (0 after a load)
  int nlp_var_count;                  // columns that occur nonlinearly
  int nlp_row_count;                  // nonlinear rows (+1 for a nonlinear objective)
  int nlp_nonzero_capacity;
  // indicator constraints
  int ind_count;
  int* ind_rows;
  int* ind_columns;
  int* ind_values;
  double* ind_rhs;                    // right-hand side of each row when loaded
  char* ind_senses;                   // sense of each row when loaded
  int ind_applied;                    // 1 while the indicators are linearized
  int ind_eq_count;                   // companion rows of equality indicators,
  int ind_companion_first;            // the last rows from this one on
  char* task_file;                    // 1024 bytes, or NULL

  // nonlinear pattern
  int nlp_nonzeros;
  int nlp_obj_count;
  int* nlp_obj_columns;
  int* nlp_col_marks;
  int* nlp_col_starts;
  int* nlp_col_lengths;
  int* nlp_positions;                 // position of each nonlinear entry within its column
  int* nlp_row_counts;                // n_cons + 1
  lmat* nlp_row_pattern;              // row-wise copy of the nonlinear pattern
  char* gradient_row_mask;            // n_cons + 1; entry 0 is the objective
  int gradient_mask_length;           // entries of the mask (rows when it was set + 1)
  int eval_capacity;                  // evaluation work buffers of FDE_general
  int* eval_index;
  double* eval_values;
  int last_eval_result;               // last host function/gradient result
  InstructionRecord* instructions;    // instruction store (owned elsewhere)
  int instruct_loaded;                // 1 while the store holds the model's instruction lists

  // statistics and times
  double coef_min;
  int coef_min_col;
  int coef_min_row;
  double coef_max;
  int coef_max_col;
  int coef_max_row;
  pm::lt_time created_time;
  pm::lt_time created_time2;
  IterationTally* iteration_tally;
  ModelStatsRecord* stats;
  int saved_print_levels[9];          // PMI_sav_printlevel slots

  // start points
  double* primal_start;               // n_vars
  int partial_start_count;
  int* partial_start_index;
  double* partial_start_values;
  double* mip_start;                  // n_vars
  int partial_mip_start_count;
  int* partial_mip_start_index;
  int* partial_mip_start_values;      // integer values

  // derived models and state
  lmat* quad_matrices[3];             // the second and third go together
  ModelRecord* presolve_source;
  int callback_in_progress;           // callback location while host code runs
  int callback_location;              // 0 for host models, -1 in relaying sub-models
  int submodel_mark;
  BlockInfoRecord* block_info;
  int stage_count;                    // stages (block periods) named below
  int* stage_name_offsets;            // stage_count starts into stage_name_text
  char* stage_name_text;              // the stage names, each ending in '\0'
  IISInfoRecord* iis_info;
  IUSInfoRecord* ius_info;
  HostHandleRecord* host_handle_record;  // twelve host handles
  void** host_handle_table;          // 100 host handles by index, allocated on first store
  int reformulated_type;              // -1: not set
  int box_mark;                       // -1 at creation
  int set_mark;                       // -1 at creation
  ModelRecord* owner_model;
  ModelRecord* master_model;
  ModelRecord* ref_model;             // reference model of the key-file reader
  ModelRecord* binary_model;          // integer-to-binary expanded copy
  KKT_pool* msw_pool;
  KKT_pool* obj_pool;
  KKT_pool* mip_obj_pool;
  ProgressMarks progress_marks;       // solve-state marks the callback queries read
  ProfilerEntry* profiler_table;
  CounterEntry* counter_table;
  ModelRecord* profiler_owner;
  char model_file_name[255];
  char model_dir_name[255];
  char model_source[514];
};

namespace pm {

// Builds a model in `env`: error code through `error` (0, 2010, 2001).
ModelRecord* create_model(EnvRecord* env, int* error);
// Unlinks and frees a model: 0 (also for NULL), 2015 when it is not in its
// environment's list.
int delete_model(ModelRecord** model);
// Releases everything the model owns except the environment link.
int PMclearModel(ModelRecord* model);
// Replaces the model's host handle record by a fresh zero-filled one: 0 or
// 2001 (the pointer is then NULL).
int PMallocateJavaHandle(ModelRecord* model);
// Frees a host handle record and stores NULL; NULL is accepted. 0.
int PMdeleteJavaHandle(HostHandleRecord** record);
// Releases the loaded data of a model (matrix, vectors, names, quadratic and
// nonlinear data, results, solver memory) and returns it to status 13,
// keeping its parameters, parameter table, callbacks and log function: the
// reset after a failed load.
void clear_model_data(ModelRecord* model);

// Frees a simplex work record with everything it holds (the simplex
// framework provides it).
void freeglp(GLP* glp);

// Solver-memory release (each accepts NULL). PMfreeSolverMemory,
// PMfreeNLPSolverMemory, PMfreeHashMemory and the three result releases are
// the exported functions of pemlo.h.
void PMfreeLPSolverMemory(ModelRecord* model);
void PMfreePresolvMemory(ModelRecord* model);
void PMfreeRowMemory(ModelRecord* model);
void PMfreevarHashMemory(ModelRecord* model);
void PMfreeconHashMemory(ModelRecord* model);
void PMfreeconeHashMemory(ModelRecord* model);
void PMdeleteHessian(ModelRecord* model);
void PMdeleteJacobian(ModelRecord* model);
void freeQCmem(ModelRecord* model);
int PMcopyHessian(const ModelRecord* source, ModelRecord* target);
void compressQC(ModelRecord* model);

// Column-wise matrix services.
int PMtransposeA(ModelRecord* model);
int PMsetupRowLPData(ModelRecord* model);
// The reset the structural loaders run after they stored new data.
void pmi_data_change_reset(ModelRecord* model);

// Release a model's set data and semicontinuous data (counts reset,
// pointers cleared); a model without such data is left unchanged.
void PMdeleteSETSData(ModelRecord* model);
void PMdeleteSCData(ModelRecord* model);

// Number of cuts held in the model's cut pool (0 without a pool).
int model_cut_count(const ModelRecord* model);

// The finite-difference relay (see callbacks.cpp).
int FDE_general(pPMmodel model, void* data, int base, int rowb, int mode, double* x,
                int new_point, int* list, int count, double* value, double* partials,
                int* errors);

// Stores the user-function callback (the internal form of PMsetUsercalc).
int PMsetUserInstructCallback(ModelRecord* model, PMusercalcFunc function, void* data);

// Log lines of a model: formatted into 512 bytes and handed to the model's
// log relay when `flag` is nonzero. The length of the text, else 0.
int PMlogmodtid(ModelRecord* model, int flag, const char* format, ...);
// Thread-tagged debug printers (texts cut to 254 characters). PMdsprintf
// writes into a caller buffer of at least 268 bytes.
int PMdsprintf(char* buffer, int flag, const char* format, ...);
int PMdprintf(int flag, const char* format, ...);
int PMdfprintf(std::FILE* stream, int flag, const char* format, ...);
// The relay that PMsetModelLogfunc installs.
void internal_LOG(pPMmodel model, const char* line, void* user_data);

// Builds the row-position index (column cursors, then row counts).
int setup_Acolpos(ModelRecord* model);

// Releases the cone, semidefinite, all-different and indicator data, the
// quadratic bookkeeping and the task file name (part of clearing a model).
void free_structure_data(ModelRecord* model);

}  // namespace pm

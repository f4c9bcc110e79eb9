// The working record of one IIS or IUS search and the steps every filter
// shares: reading the model's counts and settings, the augmented (elastic)
// model and its undo, the classified solve under the search's budget, row
// switching, priorities, column masking and the log and progress lines.
#pragma once

#include <cstdarg>
#include <set>
#include <vector>

#include "core/time/lintime.h"
#include "pemlo.h"

struct ModelRecord;
struct IISInfoRecord;
struct IUSInfoRecord;

namespace pm {

// Infeasibility norms (PM_IPARAM_IIS_INFEAS_NORM).
enum IisNorm {
  IIS_NORM_FREE = 0,
  IIS_NORM_ONE_OBJ = 1,
  IIS_NORM_INF_OBJ = 2,
  IIS_NORM_ONE_ORG = 3,
  IIS_NORM_ONE_BND = 4
};

// Analysis level bits beyond the public ones (PM_NECESSARY_ROWS ... PM_IISLIMIT_MIS).
enum IisLevelBit {
  kIisMaskColumns = 512,
  kIisSets = 1024
};

// IUS level bits (PM_IPARAM_IUS_ANALYZE_LEVEL).
enum IusLevelBit { kIusNecessaryCols = 2, kIusSufficientCols = 8 };

// Step codes of a search (the work record's `step`, phase headings).
enum IisStep {
  kStepNecRows = 1,
  kStepNecBounds = 2,
  kStepSufRows = 4,
  kStepSufBounds = 8,
  kStepNecInts = 18,
  kStepSufInts = 24,
  kStepNecSets = 1026,
  kStepSufSets = 1032
};

// States of a priority record.
enum IisState {
  kStateCandidate = 0,
  kStateRemoved = 1,
  kStateInIis = 4,
  kStateIntInIis = 8,     // bit added: the column's integrality is in the IIS
  kStateSetInIis = 16,    // bit added: the set is in the IIS
  kStateSkipped = 1024    // tried by the additive filter and skipped
};

// Answers of a classified solve.
enum IisAnswer { kAnswerUndecided = -1, kAnswerInfeasible = 0, kAnswerFeasible = 1 };

// Location code of the progress checks of a search.
constexpr int kIisCheckLocation = 15;
constexpr double kIisInf = 1e30;
constexpr double kIisCallbackFrequency = 0.85;
constexpr double kIisProgressInterval = 0.85;
constexpr int kIisHeaderEvery = 25;

}  // namespace pm

// Priority record of a row, column or set.
struct IISVecInfo {
  int index;     // row, column or set
  int priority;  // larger first
  int state;     // IisState bits
};

// A row of the binary-search filters.
struct IISRowNode {
  int row;           // row index
  int removed;       // 1 once dropped
  int first_art;     // n + row
  int second_art;    // n + m + k for the k-th equality row, else -1
  double merit;      // unused by the binary searches
  int rank;          // priority from the row's priority record
};

// A column occurring in IIS rows (column masking).
struct IISColNode {
  int col;   // column index
  int aux;   // second int
  int rank;  // rank
};

// The state of one IIS or IUS run on a model.
struct IISWorkRecord {
  int step = 0;                     // current IisStep
  int nrows = 0, ncols = 0, nnz = 0;            // model counts at the start
  int nqc_nz = 0, nnlp_nz = 0, nnlpobj_nz = 0;  // quadratic / nonlinear nonzeros
  int nbin = 0, nint = 0, ncone_nz = 0;         // binaries, integers, cone nonzeros
  int nnlp_rows = 0;                // nonlinear rows (objective not counted)
  int nqc_rows = 0;                 // rows with quadratic terms
  int nsos1 = 0, ncard = 0, nsets = 0, nsemicont = 0, nsos2 = 0, nsos3 = 0, nsc_items = 0;  // set counts
  std::vector<char> row_types;      // row type letters at the start (m+1)
  std::vector<char> var_types;      // variable type letters at the start (n+1), empty without types
  std::vector<double> obj, lower, upper;  // objective and bounds at the start (n)
  double obj_const = 0.0;           // objective constant at the start
  std::vector<int> col_basis, row_basis;  // saved basis of the augmented model
  std::vector<int> col_block, row_block;  // block of each column and row (decomposition)
  int nblocks = 0, nblocks2 = 0;    // block counts
  std::vector<int> infeasible_blocks;  // blocks whose own model is infeasible
  int focus_block = -1;             // block analysed first, -1 none
  int last_status = PM_STATUS_UNKNOWN;             // status of the last solve
  double feastol = 1e-7;            // tolerance for classifying solves
  int aug_nrows = 0, aug_ncols = 0, aug_nnz = 0;  // counts of the augmented model
  int aug_nqc_nz = 0, aug_nnlp_nz = 0, aug_nnlpobj_nz = 0;
  int nart = 0;                     // artificial columns (m + equality rows; 0 under norm 3)
  std::vector<int> art_cols;        // column of each artificial
  std::vector<double> art_values;   // scratch values of the artificials
  double elastic_weight = 1.0;      // cost of an artificial: 1.0 or 0.0
  int neq = 0;                      // equality rows
  std::vector<int> eq_rows;         // the equality rows in increasing order
  std::vector<int> col_list, row_list;  // 0..n-1 and 0..m-1
  std::vector<int> nlp_row_list, qc_row_list;  // nonlinear and quadratic rows
  std::vector<IISVecInfo> row_info, col_info, set_info;  // priority records
  int reopt_method = 1, reopt_fallback = 3, top_method = 2, top_fallback = 3;  // solve methods
  ModelRecord* model = nullptr;     // the model under analysis
  PMcallbackFunc host_callback = nullptr;  // the model's progress callback
  void* host_callback_data = nullptr;      // and its user data
  int progress_lines = 0;           // progress lines since the last header
  double last_progress_time = -1e30;  // time of the last progress line (s)
  int use_sfilter = 0, use_efilter = 0, use_gop = 0;  // IISPam switches
  int first_solve = 1;              // 1 until the run's first solve
  int is_mip = 0, is_nlp = 0, is_lp = 0, is_qcp = 0, is_socp = 0;  // model class
  int nlp_convex = 1;               // PM_IPARAM_NLP_CONVEX
  int has_sets = 0;                 // the model has set constructs
  int norm = 0, print_level = 0, method = 0;  // norm in force, IIS print level, method
  int nsolves = 0;                  // solves of the run
  std::set<int>* col_tree = nullptr;  // columns of the IIS rows (masking)
  int mask_cols = 0;                // level bit 512
  int level = 0;                    // analysis level in force
  int rank_mode = 0;                // 2 LTF, 1 nonzero count, 0 none
  int added_max_col = 0;            // 1 when the maximum column of norm 2 was added
  int aug_built = 0;                // 1 while the artificials are in the model
  double ref_objective = 0.0;       // reference objective of the fast scan
  char log_buffer[256] = {};        // one formatted line
};

namespace pm {

// ---- record, counts and settings ----

// Zeroes the record and fills settings, counts and flags; first failing code.
int iis_com_init_uinfo(ModelRecord* model, IISWorkRecord* w);
// Allocates the record's vectors (and decomposition focus); 0, 2001 or 2015.
int iis_com_alloc_vec(IISWorkRecord* w);
// Frees every vector of the record.
void iis_com_dealloc_vec(IISWorkRecord* w);
// Reads objective, bounds, constant and types into the record; the reader's code.
int iis_com_read_lpdata(ModelRecord* model, IISWorkRecord* w);
// Class flags, norm, weight, tolerance and LP basis; *basis_code gets the basis read's code.
int iis_com_set_uinfo(ModelRecord* model, IISWorkRecord* w, int* basis_code);
// Chooses the four solve methods; 0 or 2015.
int iis_com_set_solver(ModelRecord* model, IISWorkRecord* w);
// Adds the artificial columns (and rows under norm 2); 0, 2001 or 2015.
int iis_com_set_augmod(ModelRecord* model, IISWorkRecord* w);
// Reads the augmented model's counts and the row types into the record; 0 or 2015.
int iis_com_read_augcounts(ModelRecord* model, IISWorkRecord* w);
// Extends and loads the starting basis of the augmented model.
int iis_com_set_augbas(ModelRecord* model, IISWorkRecord* w, int basis_code);
// Saves the LP basis of the augmented model; 0 or the basis read's code.
int iis_com_save_basis(ModelRecord* model, IISWorkRecord* w);
// Removes the artificials and puts back objective, bounds, constant, row and
// variable types (the end of every run); first failing code.
int iis_com_undo_augmod(ModelRecord* model, IISWorkRecord* w);
// Puts the augmented model back into its all-rows-active state.
int iis_com_restore_org(ModelRecord* model, IISWorkRecord* w);
// Makes every artificial inactive (upper 0, cost 0) and restores the saved bounds and types.
int iis_com_reset_artificials(ModelRecord* model, IISWorkRecord* w);
// Fills row_info, col_info and set_info.
int iis_com_set_rpri(ModelRecord* model, IISWorkRecord* w);
int iis_com_set_cpri(ModelRecord* model, IISWorkRecord* w);
// Masks the columns outside the given rows; 0, 2001 or 2010.
int iis_com_mask_noniis_cols(ModelRecord* model, IISWorkRecord* w, int count, const int* rows);
// Every "B" becomes "I".
void iis_com_set_gin(int n, char* types);

// ---- switching rows ----

// Relaxes row r under the record's norm; 0 or 2015.
int iis_com_dsb_row(ModelRecord* model, IISWorkRecord* w, int r);
// Restores row r under the record's norm; 0 or 2015.
int iis_com_enb_row(ModelRecord* model, IISWorkRecord* w, int r);
// Position of an equality row among the equality rows, -1 if none.
int iis_eq_position(const IISWorkRecord* w, int r);

// ---- solving ----

// One classified solve (1 feasible, 0 infeasible, -1 undecided); returns a code.
int iis_solve_model(ModelRecord* model, IISWorkRecord* w, int* result);
// Reloads the saved basis under norm 4, then iis_solve_model.
int iis_com_solve_avlmodel(ModelRecord* model, IISWorkRecord* w, int* result);
// Budget check of the search; 0, 2015, 2016 or 2017; sets the solver's limits.
int iis_com_chk_all_limits(ModelRecord* model, IISWorkRecord* w);
// PMoptimize, PMsolveMIP, PMsolveGOP with the status written to *status.
int pmi_optimize(ModelRecord* model, int method, int* status);
int pmi_solve_mip(ModelRecord* model, int* status);
int pmi_solve_gop(ModelRecord* model, int* status);
// Progress check of a filter (timelapsed at location 15, forced): 0, 2023 or 2017.
int iis_limit_check(ModelRecord* model);
// Start of the search that measures the budget (IIS record, else IUS record).
bool iis_search_start(ModelRecord* model, lt_time* start);

// ---- log lines ----

// Formatted line at print level >= level; its length, 0 when nothing printed.
int iis_com_logger(const IISWorkRecord* w, int level, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// Heading and result lines of a step.
void iis_com_prn_start(ModelRecord* model, int print_level, int step);
void iis_com_prn_finish(ModelRecord* model, int print_level, int step);
// The banner of a run.
void iis_com_prn_banner(ModelRecord* model, const IISWorkRecord* w);
// One progress line (NULL counts print 0).
void iis_com_prn_progress(ModelRecord* model, IISWorkRecord* w, int where, const int* iis_rows,
                          const int* iis_bounds, const int* iis_ints, const int* suf_rows,
                          const int* suf_bounds, const int* suf_ints, int active_rows,
                          int active_bounds, int active_ints, const char* label, int force);
// Progress line of a filter from the IIS record's counts.
void iis_progress(ModelRecord* model, IISWorkRecord* w, int force);
// Row or column name for log lines, "NA" without names.
const char* iis_row_name(ModelRecord* model, int r, char* buf);
const char* iis_col_name(ModelRecord* model, int j, char* buf);
// Progress callback of a running search (the model's internal hook); 0, or
// -1 when neither the model nor its parent holds an IIS record.
int fn_call_back(ModelRecord* model, int where);
// Text of a norm code.
const char* iis_norm_name(int norm);

}  // namespace pm

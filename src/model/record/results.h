// The result records of a model: LP/NLP solution, MIP solution, global
// solution, block structure, IIS and IUS. The solvers fill them, the getters
// and the information query read them; the model owns them.
//
// A pair block is one allocation of twice a capacity in doubles; its two
// halves are two vectors, and only the first-half pointer owns it.
#pragma once

#include "core/time/lintime.h"

struct ModelRecord;

struct SolutionRecord {
  double pobj;                 // PM_DINFO_POBJ
  double pinfeas;
  double dinfeas;
  double dobj;
  double ipm_pobj;
  double ipm_pinfeas;
  double ipm_dinfeas;
  double ipm_dobj;
  int* col_basis_status;       // column capacity
  int* row_basis_status;       // row capacity
  double* primal;              // second half of the column pair block
  double* dual;                // second half of the row pair block
  double* slacks;              // row pair block (owner): slacks, then duals
  double* reduced_costs;       // column pair block (owner): reduced costs, then primal values
  double* cone_values;         // column capacity; only when the model has cones
  double* ipm_col_values;      // second half of the interior-point column pair block
  double* ipm_row_values;      // second half of the interior-point row pair block
  double* ipm_row_block;       // interior-point row pair block (owner)
  double* ipm_col_block;       // interior-point column pair block (owner)
  double* row_work;            // dropped whenever the row count changes
  int col_capacity;
  int row_capacity;
  int sdp_size;
  double* sdp_primal;
  double* sdp_dual;
  int model_status;            // PM_IINFO_MODEL_STATUS
  int basis_status;            // PM_IINFO_BASIC_STATUS
  int ipm_status;              // PM_IINFO_IPM_STATUS
  int primal_status;           // PM_IINFO_PRIMAL_STATUS
  int dual_status;             // PM_IINFO_DUAL_STATUS
  double bar_iter;
  double sim_iter;
  double nlp_iter;
  int rows_used;
  int cols_used;
  int reduced_rows;            // PM_IINFO_NUM_RDCONS
  int reduced_cols;            // PM_IINFO_NUM_RDVARS
  int reduced_nonzeros;        // PM_IINFO_NUM_RDNONZ
  int method;                  // one more than PM_IINFO_METHOD
  int error_row;               // row of a numerical error
  pm::lt_time elapsed_time;
  pm::lt_time start_time;
  double time_found;           // seconds into the solve when the solution was found
  int msw_pass;
  double msw_pobj;
  int msw_nsol;
  int solve_mark;
  int sim_threads;
  int bar_threads;
  int nlp_threads;
  double* extra;
};

struct MIPSolutionRecord {
  double relaxation_objective;
  double objective;            // incumbent objective
  double best_bound;
  int* aux_int;
  int* aux_order;
  double* primal;              // n_vars
  double* aux_double;
  double* aux_last;            // growth drops all four auxiliary arrays when this exists
  int sdp_size;
  double* sdp_primal;
  double* sdp_dual;
  int run_code;
  int mark;
  int MIPstatus;               // PM_IINFO_MIP_STATUS
  int lp_count;
  int branch_count;
  int active_nodes;
  double sim_iter;
  double bar_iter;
  double nlp_iter;
  pm::lt_time times[6];
  int new_solutions;
  int solution_type;
  int last_branch_status;      // -1 after allocation
  double time_to_stop;         // -1.0 after allocation
  double bound_mark;           // 1e30
  pm::lt_time start_time;
  int run_flag;                // 1 after allocation
  double* extra;
  int override_flag;           // set with an offered objective
  int override_status;         // status reported while the flag is set (5)
  double offered_objective;
  double offered_extra;
  double mark_a;               // 1e30
  double mark_b;               // 1.0
  int solution_count;          // 2 or more reports status 5
  int reduced_vars;            // size of the presolved MIP
  int reduced_cons;
  int reduced_nonzeros;
  int reduced_int_vars;
  int further_counters[4];     // loaded and reported as they are
  int cut_counts[12];          // contra, objective, GUB cover, lift, flow cover, Gomory,
                               // GCD, clique, disaggregation, plant location, lattice,
                               // coefficient reduction
  // LP at the incumbent (mip/mip_dual.h): absent until first requested,
  // computed together, dropped when the incumbent changes
  int* dual_row_basis;         // n_cons
  int* dual_col_basis;         // n_vars
  double* dual_values;         // n_cons
  double* dual_reduced_costs;  // n_vars
};

struct GOPSolutionRecord {
  double objective;
  double bound;
  double* primal;              // n_vars
  int sdp_size;
  double* sdp_primal;
  double* sdp_dual;
  int GOPstatus;               // PM_IINFO_GOP_STATUS
  double marks[3];             // -1.0
  int int_mark;
  int thread_load_count;       // 1 after allocation
  int* thread_load;
};

struct BlockInfoRecord {
  int* col_blocks;             // n_vars
  int* row_blocks;             // n_cons
  int block_count;
  int* order_a;
  int* order_b;
  int* row_blocks_copy;
  int* col_blocks_copy;
  int* rows_per_block;
  int* cols_per_block;
  int structure_type;          // 1 after allocation
  int* per_block[3];
  int** per_block_lists[2];    // block count owned int arrays each
  int* combined_index;         // n_cons + n_vars
  char text_a[255];
  char text_b[255];
  char title[255];             // "NO_TITLE" after allocation
};

struct IISWorkRecord;

struct IISInfoRecord {
  int result;                  // code of the last search, 0 on success
  int level;                   // analysis level in force at the end of the search
  int num_suf_rows;
  int num_iis_rows;
  int* rows;                   // n_cons
  int num_suf_bounds;
  int num_iis_bounds;
  int* cols;                   // n_vars
  int* cols2;
  int count2;
  int* cols3;
  int count3;
  int* sets;                   // one per set, when the model has sets
  double* values;
  int num_suf_sets;            // the set part: sufficient and IIS sets, in `sets`
  int num_iis_sets;
  int removed_rows;            // candidates dropped from the search
  int removed_bounds;
  int removed_ints;
  int removed_sets;
  double sim_iter;             // iteration totals of all solves of the search
  double bar_iter;
  double nlp_iter;
  pm::lt_time start_time;      // wall-clock start of the search
  pm::lt_time elapsed_time;    // its duration
  IISWorkRecord* work;         // working record of the running search, NULL outside one
  int lp_solves;               // solves of each kind
  int nlp_solves;
  int mip_solves;
  int candidates_left;         // candidates still to be examined (progress lines)
  int is_lp, is_mip, is_qcp, is_nlp, is_socp;  // class of the model at the call
  int thread_count;            // solver threads whose workloads are summed
  double* thread_loads;        // seconds each thread worked (thread_count + 1)
  int relaxation;              // 1 when found on the continuous or linear relaxation
};

struct IUSInfoRecord {
  int result;                  // code of the last search, 0 on success
  int level;                   // IUS level in force (2 after allocation)
  int num_suf_cols;
  int num_ius_cols;
  int* cols;                   // n_vars
  double* values;
  double sim_iter;             // iteration totals of all solves
  double bar_iter;
  double nlp_iter;
  pm::lt_time start_time;      // wall-clock start of the search
  pm::lt_time elapsed_time;    // its duration
  IISWorkRecord* work;         // working record while the column loop runs
  int lp_solves;               // solves of each kind
  int nlp_solves;
  int mip_solves;
  int is_lp, is_mip, is_qcp, is_nlp, is_socp;  // class of the model
};

namespace pm {

// Row count of a result: n_cons plus the cuts held in the model's cut pool.
int result_row_count(const ModelRecord* model);

int PMallocateSolution(ModelRecord* model);
int PMreallocateSolution(ModelRecord* model);
int PMallocateIPMSolution(ModelRecord* model);
int PMdeleteSolution(SolutionRecord** sol);
int PMmipallocateSolution(ModelRecord* model);
int PMmipreallocateSolution(ModelRecord* model);
int PMmipdeleteSolution(MIPSolutionRecord** sol);
int PMgopallocateSolution(ModelRecord* model);
int PMgopreallocateSolution(ModelRecord* model);
int PMgopdeleteSolution(GOPSolutionRecord** sol);
int PMallocateBlockInfo(BlockInfoRecord** block, int rows, int cols);
int PMdeleteBlockInfo(BlockInfoRecord** block);
int PMallocateIISInfo(ModelRecord* model);
int PMdeleteIISInfo(IISInfoRecord** iis);
int PMallocateIUSInfo(ModelRecord* model);
int PMdeleteIUSInfo(IUSInfoRecord** ius);

}  // namespace pm

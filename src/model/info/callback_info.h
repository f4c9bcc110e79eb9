// Callback information queries: what a progress callback sees of the
// running solve, the solver-neutral progress keys, and the solve-state
// marks they read.
#pragma once

struct ModelRecord;

// Solve-state marks of a model that the solvers set and clear while they
// run; the callback queries read them. Zero when nothing runs.
struct ProgressMarks {
  int subproblem_mode;        // the model is a sub-problem of the global solver or multistart
  int lp_solve_running;       // an LP solve path runs
  int dual_solve_running;     // the explicit-dual solve runs
  int global_solve_running;   // the global solver runs
  int lp_path_tag;            // non-zero while an LP path runs
  int final_result;           // a solve path is reporting its final state
  double nlp_sub_iter[3];     // barrier, simplex and NLP iterations of NLP sub-solves
  // instruction generation
  double gen_percent;
  int gen_counts[4];          // total nonzeros, nonlinear nonzeros, nonlinear rows, columns
  // MIP presolve (its pass logger writes them)
  int presolve_mode;          // 1: the counters below are live
  int presolve_rows, presolve_cols, presolve_nonzeros, presolve_fourth;
  int presolve_last_changed;
  int presolve_changing_passes;
};

// Filled by PMgetQuickbackAllInfo for the progress lines of outside-solver
// drivers.
struct ProgressRecord {
  double sub_objective;
  double sub_infeasibility;
  double current_objective;
  int current_iteration;
  double best_bound;
  int status;
  int lp_count, branch_count, active_count, nlp_count, mip_count, cut_count;
  double iterations;
  double time;
  int result_codes[14];       // per key 11700 .. 11713 (11703 not written)
  // driver area
  int last_printed_iteration, last_printed_time;
  int lines_printed;
  int lp_print_level;
  int mip_print_level;
  int mip_layout;
  double print_interval;
  int header_period;
};

namespace pm {

int PMgetFinalInfo(ModelRecord* model, int key, void* result);
int PMgetQuickbackAllInfo(ModelRecord* model, int location, ProgressRecord* record);

}  // namespace pm

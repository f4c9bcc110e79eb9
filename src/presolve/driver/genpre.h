// The work record of the general LP presolve and the contracts of its
// driver, pass loop, passes and record writers.
//
// The presolve works on a copy of the model's linear data in which every
// inequality row has an explicit slack column (coefficient +1 for a <= row,
// -1 for a >= row, bounds [0, inf)), so that every live row is an equation.
// The matrix is held column-wise and row-wise; its values never change:
// removing a column sets its count to -1, deleting a row sets its deleted
// flag, and every walk skips what is gone. Each reduction is pushed as one
// record on the post_stack (layouts in post/genpre_records.h) so that the
// postsolve can rebuild primal values, duals and a basis of the original.
#pragma once

#include <cstdint>
#include <vector>

#include "core/time/lintime.h"
#include "model/prep/post_stack.h"

struct ModelRecord;

namespace pm {

// Presolve level bits (PM_IPARAM_LP_PRELEVEL).
inline constexpr int kPreRowChecks = 0x2;      // row checks and the column scan
inline constexpr int kPreBoundTight = 0x4;     // forcing rows from activity bounds
inline constexpr int kPreDualFixing = 0x8;     // dual fixing
inline constexpr int kPreEliminate = 0x10;     // free and implied-free column singletons
inline constexpr int kPreDupCols = 0x20;       // duplicate columns
inline constexpr int kPreDupRows = 0x40;       // duplicate rows
inline constexpr int kPreLowMemory = 0x2000;   // the simplex's own presolve instead

// Row flags of the working LP.
inline constexpr int kRowDeleted = 0x4;

// Stored infinity and the threshold from which a bound counts as infinite.
inline constexpr double kPreInf = 1e30;
inline constexpr double kPreInfLimit = 1e28;

// Pass results.
inline constexpr int kPassNothing = 0;
inline constexpr int kPassChanged = 1;
inline constexpr int kPassMemory = 3;
inline constexpr int kPassInterrupted = 4;
inline constexpr int kPassTimeLimit = 5;
inline constexpr int kPassInfeasible = -1;
inline constexpr int kPassUnbounded = -2;

// Outcomes of gen_pre.
inline constexpr int kPreNothing = 0;
inline constexpr int kPreReduced = 1;
inline constexpr int kPreAllFixed = 2;
inline constexpr int kPreInfeasibleOutcome = -1;
inline constexpr int kPreUnboundedOutcome = -2;

// Size counters that the passes keep current and print_newsize reports.
struct presize {
  int rows = 0;                 // live rows
  int cols = 0;                 // live columns, slacks included
  int ints = 0;                 // integer columns (0: integrality is ignored)
  int bins = 0;                 // binary columns (always 0 here)
  long long nnz = 0;            // live nonzeros
  ModelRecord* model = nullptr; // the original model (log and progress fields)
};

struct genpre {
  int n0 = 0;                   // original column count
  int m = 0;                    // row count
  int n = 0;                    // working column count: originals, then slacks
  std::vector<double> lb, ub;   // current column bounds
  std::vector<double> cost;     // current objective coefficients
  std::vector<double> rhs;      // current right-hand sides
  std::vector<int> colcnt;      // live entries per column; -1 once removed
  std::vector<int> rowlen;      // live entries per row
  std::vector<int> rowflags;    // kRowDeleted
  std::vector<int> rowsign;     // original sense: +1 <=, -1 >=, 0 =
  std::vector<int> row_slack;   // 1 + slack column of the row, 0 for none
  std::vector<int> slack_row;   // per column: 1 + row whose slack it is, 0 for none
  std::vector<int> cbeg;        // column starts (n + 1)
  std::vector<int> crow;        // row of each column entry
  std::vector<double> cval;     // value of each column entry
  std::vector<int> rbeg;        // row starts (m + 1)
  std::vector<int> rcol;        // column of each row entry
  std::vector<double> rval;     // value of each row entry
  double objconst = 0.0;        // objective constant, fixed columns included
  double objsign = 1.0;         // +1 minimise, -1 maximise
  double feastol = 1e-7;        // PM_DPARAM_SOLVER_FEASTOL
  double ztol = 1e-10;          // max(PM_DPARAM_LP_AIJ_ZEROTOL, 1e-10)
  int level = 0;                // presolve level bits
  post_stack* post = nullptr;   // where the records go
  presize* size = nullptr;      // the counters
  int dual_ok = 1;              // records carry duals and statuses
  // Scratch of the passes, sized by the driver (never reallocated in a pass).
  std::vector<int> iwork;       // 2 (n + m) integers
  std::vector<double> dwork;    // n doubles

  bool removed(int j) const { return colcnt[static_cast<size_t>(j)] < 0; }
  bool deleted(int i) const { return (rowflags[static_cast<size_t>(i)] & kRowDeleted) != 0; }
};

// Activity range of a row over its live entries except column `skip` (-1
// for none): finite sums and the number of infinite contributions per side.
struct RowActivity {
  double min = 0.0, max = 0.0;  // finite parts
  int inf_min = 0, inf_max = 0; // entries whose bound on that side is infinite
};
// Contract: sums each live entry of row i but `skip` on both sides.
RowActivity row_activity(const genpre& g, int i, int skip);

// --- record writers (post/genpre_records.cpp); 1 pushed, 0 out of memory ---
// Row deletion [i, 2]: marks row i deleted; each live column of the row
// loses an entry; counters follow.
int genpre_delete_row(int i, genpre& g);
// Fixed column [rows.., ru, rl, c, rf, j, 3 | vals.., old lb, old ub, cost,
// value]: records column j fixed at lb(j) and removes it: rhs of its rows,
// the objective constant and the counters follow.
int genpre_remove_fixe(genpre& g, int j, int rl, int ru, int rf, double old_lb, double old_ub);
// Row elimination of column j through equation row i, with an optional
// second column k of the row (-1 for none): [R cols.., C_j rows..,
// (C_k rows.., len_k), len_i, len_j, j, k, i, 5 | R vals.., C_j vals..,
// (C_k vals.., cost k, ub k, lb k), cost j, rhs i, ub j, lb j]. Changes
// nothing in the working LP.
int genpre_store_elimination_row(genpre& g, int i, int j, int k);
// Forcing row [cols.., cnt, -1, i, 12 | vals..] of row i's live entries.
int genpre_store_force_row(genpre& g, int i);
// Duplicate column [j, k, 8 | cost j, lb j, ub j, lb k, ub k, f]: column j
// merged into k as x_k + f x_j (bounds before the merge).
int genpre_store_post_dup_col(genpre& g, int j, int k, double f);
// Slack column [sign, i, c, 14] and singleton slack [sign, i, c, 15 | a, v].
int genpre_store_slack(genpre& g, int sign, int i, int c);
int genpre_store_sing_slack(genpre& g, int sign, int i, int c, double a, double v);

// --- passes: results as kPass* ---
// Row checks: empty rows and singleton rows (fixing their column).
int check_rows(genpre& g);
// Column scan: crossed bounds, empty and fixed columns; with
// `singletons`, free and implied-free column singletons are substituted.
int column_scan(genpre& g, bool singletons);
// Doubleton equations with a column singleton: the singleton goes, its
// bounds pass to the row's other column.
int genpre_doubleton(genpre& g);
// Forcing rows: rows whose activity range meets the right-hand side at
// one end fix all their columns there.
int do_bound_tigh(genpre& g);
// Dual fixing: columns that only use up inequality slacks when they move
// against their cost are fixed at that bound.
int genpre_dual_fixing(genpre& g);
// Duplicate equations: a row that is a multiple of another goes (or
// proves the model infeasible).
int genpre_dup_row(genpre& g);
// Duplicate columns with proportional entries and costs are merged.
int genpre_dup_col(genpre& g);

// --- driver helpers ---
// Progress line "\n %s      %6u ..." (when `print`), progress fields and
// the location-12 callback: 0 go on, 5 time limit, 4 interrupted.
int print_newsize(presize& size, const char* tag, int pass_bit, lt_time start, int print,
                  double time_limit);
// The sweeps of the passes until one changes nothing: kPass* results.
int gen_pre_loop(genpre& g, int print, lt_time start, double time_limit, int* changed);

}  // namespace pm

// Record codes of the general presolve on the post_stack and the undo that
// reads them back.
//
// Layouts, integers | doubles from the bottom of a record to its top; the
// last integer is the code:
//   2  row deletion      i, 2
//   3  fixed column      r_1..r_g, ru, rl, c, rf, j, 3 | a_1..a_g, old lb, old ub, cost, value
//                        (c = g, or ~g when rl = ru >= 0: the column's only row gave it)
//   5  row elimination   R cols, C rows, len_i, len_j, j, -1, i, 5
//                        | R vals, C vals, cost j, rhs i, ub j, lb j
//   6  column map        map_0..map_{n'-1}, n', 6
//   8  duplicate column  j, k, 8 | cost j, lb j, ub j, lb k, ub k, f
//   11 row map           row_0..row_{m'-1}, m', 11
//   12 forcing row       cols.., cnt, -1, i, 12 | vals..
//   14 slack column      sign, i, c, 14
//   15 singleton slack   sign, i, c, 15 | a, v
// Column indices at or above the original column count name slack columns.
#pragma once

struct ModelRecord;
struct post_stack;

namespace pm {

inline constexpr int kRecRowDeletion = 2;
inline constexpr int kRecFixedColumn = 3;
inline constexpr int kRecRowElimination = 5;
inline constexpr int kRecColumnMap = 6;
inline constexpr int kRecDuplicateColumn = 8;
inline constexpr int kRecRowMap = 11;
inline constexpr int kRecForcingRow = 12;
inline constexpr int kRecSlackColumn = 14;
inline constexpr int kRecSingletonSlack = 15;

// Basis statuses of columns and rows (a value >= 0 is basic).
inline constexpr int kBasic = 0;
inline constexpr int kAtLower = -1;
inline constexpr int kAtUpper = -2;
inline constexpr int kFreeZero = -3;
inline constexpr int kSuperbasic = -4;

// What the reduced model's solve handed back, in the reduced model's own
// numbering, and where the original model's values go. Arrays of the
// original model are sized n and m of the stack; statuses may be NULL (no
// basis is rebuilt then).
struct UndoArrays {
  const double* rx = nullptr;   // reduced primal values
  const double* ry = nullptr;   // reduced duals
  const double* rdj = nullptr;  // reduced reduced costs
  const int* rcbas = nullptr;   // reduced column statuses, or NULL
  const int* rrbas = nullptr;   // reduced row statuses, or NULL
  double* x = nullptr;          // original primal values
  double* y = nullptr;          // original duals
  double* dj = nullptr;         // original reduced costs
  double* slack = nullptr;      // original slacks (rhs minus activity)
  int* cbas = nullptr;          // original column statuses, or NULL
  int* rbas = nullptr;          // original row statuses, or NULL
};

// Replays the stack from the top into `out` for the original model
// `model` (bounds, costs and matrix are read from it), leaving the stack
// unchanged. Returns 1, or 0 when a record code is unknown (the arrays then
// hold what the records undone so far produced). With `dual_ok` 0 only the
// primal values are rebuilt (duals and reduced costs are 0).
int gen_undo_pre_stack(const post_stack& stack, ModelRecord* model, const UndoArrays& io,
                       int dual_ok);

// Maps a point x of the original model (with its row slacks, rhs minus
// activity, or NULL) into the reduced model's columns through the stack,
// oldest record first. 1, or 0 for a stack that cannot be read.
int genpre_use_pre_stack_red_x(const post_stack* stack, double* reduced, const double* x,
                               const double* row_slacks);

}  // namespace pm

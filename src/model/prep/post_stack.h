// The postsolve stack record of a presolve run and its release.
//
// A presolve writes every reduction it makes as one record: a few ints on the
// integer stack and a few doubles on the double stack; the postsolve reads
// them back from the top. The record is zero-filled when its owner allocates
// it; the owner sets the kind (and, for the MIP presolve, the column counts)
// before the presolve runs, and the presolve fills the rest. The presolve
// drivers add their own fields here as they arrive.
#pragma once

#include <memory>

struct ModelRecord;

struct post_stack {
  int* istack = nullptr;     // integer stack
  long long icap = 0;        // its capacity (entries)
  long long itop = 0;        // its top: entries in use
  double* rstack = nullptr;  // double stack
  long long rcap = 0;        // its capacity (entries)
  long long rtop = 0;        // its top: entries in use
  int ncols = 0;             // original column count
  int nrows = 0;             // original row count
  int ncols_work = 0;        // working column count when the reduced model is built
  int level = 0;             // presolve level the stack was built for
  int is_nlp_stack = 0;      // kind: 0 built for an LP, 1 for any other model
  ModelRecord* omodel = nullptr;  // the original model
  int lp_only = 0;           // the presolve saw the linear part only
  int dual_ok = 0;           // the records carry duals and basis statuses
  int nlp_guard = 0;         // nonlinear columns were protected
  double objsign = 1.0;      // +1 minimise, -1 maximise
  int status_word = 0;       // the presolve's verdict before its final decision
  double objective_value = 0.0;  // the objective when every column was removed
  int nextra = 0;            // slack columns added by the presolve (indices ncols ...)
  int reduced_cols = 0;      // columns of the reduced model
  int reduced_rows = 0;      // rows of the reduced model
};

namespace pm {

// Allocates both stacks with n entries each (n > 0), tops 0: 1, or 0 after
// emptying the record when memory runs out.
int allocate_poststack(post_stack* stack, long long n);
// k reserved integers (doubles) at the old top, the top advanced by k; the
// array grows to k + (3 capacity + 2) / 2 entries when full. NULL when
// memory runs out or k is negative (the stack is then unchanged).
int* get_post_stack_ispace(post_stack* stack, long long k);
double* get_post_stack_rspace(post_stack* stack, long long k);
// Resizes the integer (double) stack to `capacity` entries, keeping its
// content: 1, or 0 when memory runs out or the capacity is below the top
// (the stack is then unchanged).
int reallocate_post_istack(post_stack* stack, long long capacity);
int reallocate_post_rstack(post_stack* stack, long long capacity);

// Frees both stacks and every array the record holds and zeroes the record;
// the caller frees the record itself. NULL is accepted.
void deallocate_poststack(post_stack* stack);

// A zero-filled record, or NULL when memory runs out.
post_stack* new_post_stack();
// Empties the record (deallocate_poststack), frees it and stores NULL; NULL
// and a NULL record are accepted.
void free_post_stack(post_stack** stack);

}  // namespace pm

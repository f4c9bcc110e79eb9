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
  int icap = 0;              // its capacity
  int itop = 0;              // its top
  double* rstack = nullptr;  // double stack
  int rcap = 0;
  int rtop = 0;
  int ncols = 0;             // original column count
  int nrows = 0;             // original row count
  int ncols_work = 0;        // working column count when the reduced model is built
  int level = 0;             // presolve level the stack was built for
  int is_nlp_stack = 0;      // kind: 0 built for an LP, 1 for any other model
  ModelRecord* omodel = nullptr;  // the original model
};

namespace pm {

// Frees both stacks and every array the record holds and zeroes the record;
// the caller frees the record itself. NULL is accepted.
void deallocate_poststack(post_stack* stack);

// A zero-filled record, or NULL when memory runs out.
post_stack* new_post_stack();
// Empties the record (deallocate_poststack), frees it and stores NULL; NULL
// and a NULL record are accepted.
void free_post_stack(post_stack** stack);

}  // namespace pm

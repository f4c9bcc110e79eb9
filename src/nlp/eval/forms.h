// The form pool of an instruction store and the linear and quadratic form
// algebra of the interpreter's expansion mode.
//
// A linear form is a list of pool nodes in strictly descending variable
// order: an unmarked node is coef * x_var, a marked node (mark > 0) says the
// variable occurs nonlinearly. A quadratic form is an outer list (descending
// var, coef 1) whose nodes hold in `mark` the head of an inner linear form;
// inner node j under outer node i is coef * x_i * x_j with x_-1 = 1. Heads
// are node numbers, -1 for an empty form. Nodes are taken from and returned
// to the store's free list; the pool only grows.
#pragma once

struct InstructionRecord;

namespace pm {

// Sizes the pool to max(variables, 1024) nodes, all chained free; the
// caller sets freeHead to 0. 0 or 2001.
int InitLF(InstructionRecord& s);
// Doubles the pool. 0 or 2001.
int ExpnLFn(InstructionRecord& s);
// Takes one node off the free list (growing the pool). 0 or 2001.
int GetSpace(InstructionRecord& s, int* node);
// Puts a node back on the free list; negative numbers are ignored.
void ReturnSpace(InstructionRecord& s, int node);
// Returns every node of a linear form.
void FreeLF(InstructionRecord& s, int head);
// Returns a quadratic form with its inner forms; *head becomes -1.
void FreeQF(InstructionRecord& s, int* head);
// FreeQF on every quadratic-form head of entries top .. 0.
void FreeQFstk(InstructionRecord& s, int* heads, int top);
// Copies a linear form into new nodes (*out -1 for an empty source). 0 or 2001.
int CopyLF(InstructionRecord& s, int head, int* out);
// Multiplies every inner coefficient of a quadratic form.
void QCMult(InstructionRecord& s, int head, double factor);
// Adds linear form B into A (with `flag` every node is marked nonlinear);
// *result gets the sum's head. 0, or 1 when a head is below -1.
int MergExp(InstructionRecord& s, int flag, int head_b, int head_a, int* result);
// Folds the linear forms of the `count` top entries into one (marked with
// `flag`); a lone entry first gets a pseudo-variable `n` partner. 0 or 2001.
int MergMXN(InstructionRecord& s, int n, int count, int* top, int flag, int* lf, double* values);
// Quadratic form of (a + A)(b + B) into *result. 0 or 2001.
int LLQMult(InstructionRecord& s, int head_a, int head_b, int* result, double a, double b);
// Adds quadratic form *B into *A; *B becomes -1.
int QQAdd(InstructionRecord& s, int* head_a, int* head_b);
// Adds entry B (forms lf_b, *qf_b, constant b) into entry A when one has a
// quadratic form. 0 or 2001.
int QuadAdd(InstructionRecord& s, int nonlinear_seen, int quadratic_seen, int* qf_a, int* qf_b,
            int lf_a, int lf_b, double a, double b);
// Marks every node of a linear form nonlinear and sets *nonlinear_seen.
void NonlCheckS(InstructionRecord& s, int* nonlinear_seen, int head);
// Counts one nonlinear use of an operator code in the store's list.
void PMaddNLFncList(InstructionRecord& s, int code);

}  // namespace pm

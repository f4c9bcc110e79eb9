// Groups of vectors with the same sparsity pattern and, optionally,
// proportional values.
//
// Output encoding (one entry per vector): a vector alone holds -j-1; in a
// group of two or more the head h holds -(m+1) with m the second member,
// every further member holds (next member + 1) and the last holds 0.
#pragma once

#include "core/containers/lmat.h"

struct ModelRecord;

namespace pm {

// A value key and the vector it belongs to.
struct rkey {
  double key;
  int index;
};

// -1 when a's key is greater, 1 when smaller, 0 otherwise (NaN compares
// equal): sorting with it gives descending keys.
int compare_rkey(const rkey* a, const rkey* b);

// Groups the vectors of `matrix`. `width` and `work` are the caller's work
// space (kept in the interface; the grouping uses its own). `trailing` may be
// NULL: per-vector counts of end slots that take no part. With `by_value`
// the pattern groups are split further by proportional values within
// `tolerance`. Returns 0 on allocation failure; otherwise, without values,
// the number of groups of nonempty vectors (1 when there is none), with
// values n + 1 - c (see vec_struct.cpp).
int lmat_same_col_struc(const lmat* matrix, int width, int* work, int* out, const int* trailing,
                        int by_value, double tolerance);
// The same over a model's columns; 0 when the model's columns are not known
// to list their rows in ascending order (nothing written then).
int lmat_same_col_struc_prob(const ModelRecord* model, int width, int* work, int* out,
                             const int* trailing, int by_value, double tolerance);

}  // namespace pm

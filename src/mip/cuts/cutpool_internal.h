// Storage helpers shared by the cut pool's source files.
#pragma once

#include "mip/cuts/cutpool.h"

namespace pm::cp_detail {

// Resizes every per-cut array to `capacity` entries: 0 or 2001.
int resize_cut_arrays(cutpool* pool, int capacity);
// Makes col_cnt an array of `ncols` zeros: 0 or 2001.
int zero_col_cnt(cutpool* pool, int ncols);
// Adds `add` cut slots (vector capacity and per-cut arrays): 0 or 2001.
int grow_slots(cutpool* pool, int add);
// Raises the nonzero capacity of cut_rows by `add`: 0 or 2001.
int grow_nonzeros(cutpool* pool, long long add);
// Fresh storage for `slots` cuts and `nonzeros` entries: 0 or 2001.
int make_storage(cutpool* pool, int slots, long long nonzeros);
// Free nonzeros behind the last cut.
int free_nonzeros(const cutpool* pool);
// 'G' for a negative sign code, 'E' for 0, 'L' for a positive one.
char sense_of_sign(int sign);
// Appends one cut at position ncuts (vector count and room already set).
void append_cut(cutpool* pool, const int* cols, const double* coefs, int count, double drop_tol,
                bool keep_all, signed char state, char sense, double rhs);
bool valid_sense(char s);

}  // namespace pm::cp_detail

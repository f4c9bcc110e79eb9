// Inspection routines of the simplex work record: FTRAN and BTRAN checks of
// the current basis, bound-shift and pivot-history displays, a check of the
// free marks of basic positions, 64-bit fingerprints of a basis and of LP
// data, displays of the matrix storage, and two helpers around profiled
// times. Log lines go through the owning model at the record's print flags
// (flag 1 where said).
#pragma once

#include <cstdint>

#include "simplex/record/glp.h"

namespace pm {

// 1 when the exit state is not 2, 3 or 5 (nothing done); else 0 after
// logging the squared norm of B^-1 (b - N x_N), resp. B^-T c_B.
int dbg_ftran(GLP* glp);
int dbg_btran(GLP* glp);
// Bound shifts of every variable with a shift mark, and warnings about
// shifts and bounds that disagree with the marks.
void dbg_disp_shifts(GLP* glp);
// Basis positions marked free although their variable has a finite bound.
void dbg_check_rhsf(GLP* glp);
// The entries of a pivot history ring at or after iteration `threshold`
// (all for threshold <= 0), oldest first.
void dbg_disp_simhist(GLP* glp, SimHist* hist, double threshold);
void dbg_disp_simhistrec(GLP* glp, SimHist* hist, int place);
// Fingerprint of the sequence of nonbasic codes (status: n+m ints, NULL for
// the record's own).
std::uint64_t simhist_hash(GLP* glp, const int* status);
// Fingerprint of LP data: mode 1 a ModelRecord, else a work record; 0 for
// NULL.
std::uint64_t pmi_lpdata_hash(void* record, int mode);
// Row-wise, column-wise and start-index displays of the matrix (flag 1).
void dbg_rowcolmat(GLP* glp);
void dbg_three_array(GLP* glp, const int* rows, const int* starts, const double* values,
                     int ncols);
// The same display to standard output; 0.
int pmi_dbg_three_array(const int* rows, const int* starts, const double* values, int count);
int pmi_dbg_three_array2(const int* rows, const int* starts, const double* values, int count);
// Elapsed time of the owning model's solution record from profiler entry k.
void dbg_set_as_cputime(GLP* glp, int k);
// Appends one line about profiler entry k to "profile_func.log" in the
// current folder.
void dbg_log_func_cpu(GLP* glp, int k);

}  // namespace pm

// Implied-bound tightening on an `lpdata` with activity bounds: the search
// for the bounds that the rows (and the objective under a cutoff) imply for
// one column, the recheck that recomputes a deriving row when the
// incremental values cannot be trusted (recheck.cpp), and the sweeps that
// write the results into double bounds (continuous columns) or int32 bounds
// of an `ipdata` (integer columns). Results: 1 something changed, 0
// nothing, -1 bounds cross (infeasible; earlier writes stay).
#pragma once

#include "mip/data/lpdata.h"

struct ModelRecord;

namespace pm {

// Integer bounds in the integer sweeps: below kTightenIntLbInfinite
// (lower) or above kTightenIntUbInfinite (upper) counts as infinite.
inline constexpr int kTightenIntLbInfinite = -2147483646;
inline constexpr int kTightenIntUbInfinite = 2147483645;

// Rechecks bounds new_lb / new_ub derived for column j from rows row_lb /
// row_ub (-1 the objective, other negatives none) and replaces, keeps or
// withdraws them (has_lb / has_ub become 0 when withdrawn).
void recal_new_bounds(lpdata* lp, const double* lb, const double* ub, const double* rhs,
                      const int* intmap, const int* int_lb, const int* int_ub, const int* mask,
                      double L0, double U0, double objbound, double cutoff, int* has_lb,
                      int* has_ub, double* new_lb, double* new_ub, int j, int row_lb, int row_ub,
                      int chk_lb, int chk_ub);

// One sweep over the continuous columns; *count = columns changed.
int lpdata_lp_tighing(lpdata* lp, double* lb, double* ub, const double* rhs, int use_obj,
                      const int* intmap, const int* int_lb, const int* int_ub, double objbound,
                      double cutoff, double tol, double fixtol, int unused, int relax,
                      const int* colstatus, const int* colskip, int maxlen, int* count);
// 1 when continuous column j could be tightened by more than tol; changes
// nothing (outputs hold the candidates).
int lpdata_find_lp_tig_bound_j(int j, lpdata* lp, const double* lb, const double* ub,
                               const double* rhs, int use_obj, const int* intmap,
                               const int* int_lb, double objbound, double cutoff, double tol,
                               double unused, const int* int_ub, const int* colstatus,
                               const int* colskip, double* new_lb, double* new_ub, int* found_lb,
                               int* found_ub, int* lb_row, int* ub_row);
// One sweep over the integer positions; *nfixed = changes that fixed a
// column. writeback copies new bounds into lb/ub, push sends them to model.
int lpdata_ip_tighing(lpdata* lp, ModelRecord* model, int unused, int nint, int use_obj,
                      const int* int_list, const int* col2int, int* int_lb, double tol,
                      double objbound, double cutoff, int* int_ub, const double* rhs, double* lb,
                      double* ub, double* scratch, const int* colstatus, const int* colskip,
                      int* nfixed, int writeback, int push);
// Integer column j alone: 0 no change, 1 changed, 2 changed and now fixed,
// -1 crossing. A given model always receives the new bounds.
int lpdata_ip_tighing_j(int j, lpdata* lp, ModelRecord* model, int unused, int use_obj,
                        const int* col2int, int* int_lb, int* int_ub, double tol,
                        double objbound, double cutoff, const double* rhs, double* lb,
                        double* ub, const int* colstatus, int writeback);

}  // namespace pm

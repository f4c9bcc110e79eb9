// Integrality tests and violation lists over the integer columns of an
// `ipdata`: yes/no answers, counts, sums of violations, and ordered lists of
// fractional columns for branching and cut separation. All decide
// "integral" by the one rule of mip/data/integrality.h; tau is the absolute
// and rho the relative integrality tolerance.
#pragma once

#include "mip/data/ipdata.h"

namespace pm {

// Integer bounds in these tests: finite when the lower is at least
// kIntcheckLbFinite, the upper at most kIntcheckUbFinite.
inline constexpr int kIntcheckLbFinite = -2147483646;
inline constexpr int kIntcheckUbFinite = 2147483645;

// 1 when every integer column is integral and within its bounds; with sum,
// *sum receives the sum of the violations (out of bounds counts 0.5).
int ipdata_is_x_int(const ::ipdata* ipd, const double* x, double* sum, int ignored, double tau,
                    double rho);
// The same answer over all columns; *count = failing columns.
int ipdata_is_x_int3(const ::ipdata* ipd, const double* x, int* count, double tau, double rho);
// Fractional integer columns (no bound test).
int ipdata_numfrac_x(const ::ipdata* ipd, const double* x, double tau, double rho);
// The same count; 0 means integer feasible to the search.
int ipdata_is_x_int2(const ::ipdata* ipd, const double* x, double tau, double rho);
// Lists the fractional columns: clearly fractional (and tight-test failures)
// in position order, then slightly fractional ones in reverse position
// order. Returns the number listed; fixed fractional columns count in
// *nfixfrac and are never listed.
int ipdata_x_vio_list(const ::ipdata* ipd, const double* x, int* list, int* nslight,
                      int* nfixfrac, int mode, double tau, double rho);
// As ipdata_x_vio_list over the columns with status >= 0, followed by the
// integral unfixed ones (*nint_listed); returns front + slight.
int ipdata_x_vio_list_basis(const ::ipdata* ipd, const int* status, const double* x, int* list,
                            int* nslight, int* nint_listed, int* nfixfrac, double tau,
                            double rho);
// The fractional columns with their rounded-down values and fractions;
// with count, lists at a tenth of the tolerances and counts those that fail
// the full ones.
void ipdata_vio_ints(const ::ipdata* ipd, const double* x, int* n, int* cols, int* vals,
                     double* fracs, int* count, double tau, double rho);
// Branching data of the n given integer columns, compacted in place;
// inside_only keeps only columns exactly on a bound.
void ipdata_compute_fracs(const ::ipdata* ipd, const double* x, int* n, int* cols, int* vals,
                          double* fracs, int inside_only);

}  // namespace pm

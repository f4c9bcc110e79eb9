// Fractional basic integer columns measured against the integer data of a
// branch-and-bound search (fracint.cpp). The plain integrality test and the
// counts are declared with the LP preparation services (lp_prep.h).
#pragma once

struct GLP;
struct ipdata;

namespace pm {

// Scans the integer columns of `ipd` in position order and lists the basic
// ones of the record by class: strong fractional first, then weak
// (fractional within 100 times the tolerances, capped at 1e-4), then
// integral. `head` is the basis head, `cbas` the status of every variable,
// `xb` the basic values and `list` has room for ipd->nint entries. Fixed
// basic columns are never listed; a fractional one raises *nfixfrac.
// Values of a scaled record are unscaled first. Returns strong + weak;
// *nweak, *nintegral and *nfixfrac receive the class sizes. tol and rtol are
// the absolute and relative integrality tolerances.
int pmi_vio_list_basis_b(GLP* glp, const ipdata* ipd, const int* head, const int* cbas,
                         const double* xb, int* list, int* nweak, int* nintegral, int* nfixfrac,
                         double tol, double rtol);

// Store and read entry k of a fractional list.
void f_set_vio_list(int* list, int k, int column);
int f_get_vio_list(const int* list, int k);

}  // namespace pm

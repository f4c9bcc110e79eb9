// Starting basis of a work record: the identity basis, a caller's statuses,
// the model's stored statuses, a basis with a start point, repair and count
// checks, and the exchange of a basic and a nonbasic variable.
#pragma once

#include "simplex/record/glp.h"

namespace pm {

// Identity basis into status (n+m) and, when given, head (m); with the
// record's own cbas the objective variable is placed and the line logged.
void PMI_spx_set_biden(GLP* glp, int* status, int* head);
// The same statuses for a caller's arrays (fixed columns at upper, -2).
void PMI_spx_set_biden2(GLP* glp, int* status, int* head);
// Installs a caller's status array into cbas/rbas; the number placed.
int pmi_copy_inibas(GLP* glp, const int* status, int mode);
// Installs the model's stored statuses: 0, or 2045 for an invalid row status.
int pmi_load_basis(GLP* glp, const int* rowstat, int m, const int* colstat, int ncol,
                   int* nbasic);
// Repairs a basis with too many or too few basic variables; the new count.
int pmi_minifix_bas(GLP* glp, const char* caller);
// 0 exactly m basic variables, 1 more, 2 fewer.
int countbas(GLP* glp, const char* caller);
void pmi_verify_objrow_bas(GLP* glp);
void pmi_assign_basic2row(GLP* glp, int var, int pos);
// 0, 2049, 2043, 2025 or 2044.
int pmi_spx_baschg(GLP* glp, int enter, int leave, int status, int* pos);
// Installs statuses and a start point in the caller's unscaled space: 0, or
// 1 when memory runs out.
int PMI_spx_loadbas(GLP* glp, const int* status, double* x);

// {index, value} pair of the superbasic list.
struct SpPair {
  int index;
  double value;
};
// Orders pairs by increasing magnitude of the value (qsort comparator).
int compare_sp(const void* a, const void* b);

}  // namespace pm

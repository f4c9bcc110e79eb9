// Saved bases, pivot rollback and the three repair methods for a singular
// basis, all on the simplex work record.
#pragma once

#include "simplex/record/glp.h"

namespace pm {

// The fallback slot (rewritten after every good factorization) and the best
// slot of the work record.
inline SavedBasis* fallback_basis(GLP* glp) { return &glp->list0; }
inline SavedBasis* best_basis(GLP* glp) { return &glp->list1; }

int pmi_restore_bas(GLP* glp, SavedBasis* slot);
int pmi_restore_oldbas(GLP* glp);
// Undoes the pivot held in pivi/pivj/vleave and rejects its column.
void pmi_undo_curpivot(GLP* glp);
int pmi_restore_prevbas(GLP* glp, int rej);
int pmi_restore_prevfac(GLP* glp, int* steps);
void pmi_reset_prgstats(GLP* glp);
// Repair methods; results 0 good, 1 still singular, 2 memory, 3 numerical,
// 4 factor storage exhausted.
int recover_basis1(GLP* glp, int* nfact);
int recover_basis2(GLP* glp, int* nfact, int* nslack);
int recover_basis3(GLP* glp, int* nfact, int* nrolls);
// Lowers the refactorization frequency by 10 while it stays above its bound.
void pmi_adjust_param(GLP* glp);

}  // namespace pm

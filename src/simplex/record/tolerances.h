// Working tolerances, bound copies, primal shifts and pricing-weight resets
// of the simplex work record.
#pragma once

#include "simplex/record/glp.h"

namespace pm {

int pmi_init_expcyc(GLP* glp);
int pmi_set_dynreps(GLP* glp);
int pmi_set_dynceps(GLP* glp);
int pmi_set_dynpvteps(GLP* glp);
int pmi_do_eps2cond(GLP* glp);
int pmi_undo_eps2cond(GLP* glp);
int pmi_remove_pshifts(GLP* glp);
int pmi_remove_dshifts(GLP* glp);
int pmi_backup_bnds(GLP* glp);
int pmi_restore_bnds(GLP* glp);
int pmi_truncate_bnds(GLP* glp);
int pmi_reset_norms(GLP* glp, int restore);
int pmi_restore_pertold(GLP* glp);
int pmi_spx_is_prepert(GLP* glp);

}  // namespace pm

// Internal interfaces of the dual simplex: start and crash basis, candidate
// lists, reduced costs, perturbation, infeasibility vector, pricing weights,
// leaving row, pivot row and ratio tests, entering column, termination and
// progress checks, and the main loop.
//
// Field names are those of the work record GLP. Several routines take the
// address of the run's perturbation base (`pertbase`); dperturb halves it at
// each start of a perturbation.
#pragma once

#include "simplex/record/glp.h"

namespace pm {

// ---- main loop (dual_loop.cpp) ----
int dsimplex(GLP* glp);
int drecover(GLP* glp, double* d);
int row_update(GLP* glp);
// Frees every array that the dual simplex attached to the record (weights,
// shifts, candidate list, ratio queue, row-wise copy and its back-pointers).
void pmi_dual_free(GLP* glp);

// ---- start and crash basis (dual_start.cpp) ----
int dlpini(GLP* glp, const int* inibas);
int dsetbas(GLP* glp, const int* inibas, int* slackbas);
int dcrashbas(GLP* glp, int* slackbas);
int reset_nnb(GLP* glp);
// Builds the row-wise copy `rowmat` (slack entries included) and the
// back-pointers between row and column entries; 0 or 1 (out of memory).
int pmi_build_rows(GLP* glp);

// ---- candidate lists (dual_lists.cpp) ----
void bisort(int n, int* index, const double* prio);
void rhssort_phase1(GLP* glp);
void rhssort_phase2(GLP* glp);
void rhsmerg_phase1(GLP* glp);
void rhsmerg_phase2(GLP* glp);
void rhsfull_phase1(GLP* glp);
void rhsfull_phase2(GLP* glp);
void rhspar_reset(GLP* glp, int all);
// Phase 1: true when basic position i can leave, i.e. its phase-1 value
// exceeds `ceps` (strictly, or not when `strict` is false) towards a finite
// bound of the basic variable (either way for a fixed one).
bool phase1_candidate(const GLP* glp, int i, bool strict);

// ---- reduced costs and phase (dual_redcost.cpp) ----
void compute_redcost(GLP* glp, double* pertbase);
void update_redcost(GLP* glp);
void choose_dual_phase(GLP* glp);
// Dual feasibility tolerance of the tests: ceps, times oscal while the
// relative-tolerance bit 0x10 of oprfree is set.
double dual_tol(const GLP* glp);

// ---- perturbation (dual_perturb.cpp) ----
void dperturb(GLP* glp, double* pertbase, int mode);
void cycpert2(GLP* glp, double eps);
void pmi_prepert_obj(GLP* glp, double eps);

// ---- dual infeasibilities (dual_dinfeas.cpp) ----
void compute_dinfeas(GLP* glp, double* pertbase);

// ---- infeasibility vector (dual_rhs.cpp) ----
int pmi_init_rhscndmax(const GLP* glp);
void compute_rhs(GLP* glp);
void update_rhs(GLP* glp);
void calc_rhs1_phase1(GLP* glp);
void calc_rhs1_phase2(GLP* glp);
void compute_pinfeas(GLP* glp);
void compute_pinfeas_phase2(GLP* glp);
void pmi_unreject_allrow(GLP* glp);

// ---- pricing weights (dual_pricing.cpp) ----
void init_dual_norm(GLP* glp);
void updnorm(int pivi, const sparsv* colvec, const sparsv* binvi, double* dnorm, double* dwork,
             int m, double alpha_r, double omega, double aijeps);
void updnorm3(int pivi, const sparsv* colvec, double* dnorm, int m, double alpha_r, double omega,
              double aijeps);
void updnorm4(int pivi, const sparsv* colvec, double* dnorm, int m, double alpha_r, double omega,
              double aijeps);

// ---- leaving row (dual_row.cpp) ----
int getrow(GLP* glp, int* fixlist);
int dual_find_pivi_phase1(GLP* glp);
int dual_find_pivi_phase2(GLP* glp);
int dual_find_pivi_phase3(GLP* glp);
void queue_put_min(RatioEntry* heap, int* count, int index, double key);
RatioEntry queue_get_min(RatioEntry* heap, int* count);
void queue_put_max(RatioEntry* heap, int* count, int index, double key);
RatioEntry queue_get_max(RatioEntry* heap, int* count);
int update_basis_status_phase(GLP* glp, int* fixlist, int fixedflag);
int update_basis_swap(GLP* glp);

// ---- pivot row and ratio tests (dual_ratio.cpp) ----
int dual_calc_pivrow(GLP* glp, int* nfixed, int* rowform);
// Variable of entry k of the pivot row (list form: ind[k]; dense: k).
inline int pivrow_var(const GLP* glp, int rowform, int k) {
  return rowform == 0 ? glp->pivrow->ind[k] : k;
}
// Calls fn(k) for the entries k of the pivot row that may be nonzero, in
// increasing k: every listed entry (list form), the listed positions of a
// dense row (`pivrow_nlist`), else every one of the n+m positions.
template <typename Fn>
inline void for_each_pivrow_entry(const GLP* glp, int rowform, Fn&& fn) {
  const sparsv* row = glp->pivrow;
  if (rowform == 0) {
    for (int k = 0; k < row->nnz; ++k) fn(k);
  } else if (glp->pivrow_nlist >= 0) {
    for (int t = 0; t < glp->pivrow_nlist; ++t) fn(row->ind[t]);
  } else {
    for (int k = 0, K = glp->n + glp->m; k < K; ++k) fn(k);
  }
}
int queue_dual_ratios_phase1(GLP* glp, int rowform, int nfixed);
int queue_dual_ratios_phase2(GLP* glp, RatioEntry* ratq, int rowform, int nfixed, int* count,
                             int* fixedflag);
int dual_bfrt_walk_phase2(GLP* glp, int rowform);
int dual_ratios_long_phase3(GLP* glp, RatioEntry* ratq, int nfixed, int rowform);
int dual_ratios_twopass(GLP* glp, int rowform, int nfixed);
// Outcome 2 of the queue tests (no breakpoint): state or request, pivj -1.
void dual_ratio_none(GLP* glp, int phase);

// ---- entering column (dual_col.cpp) ----
int getcol(GLP* glp, void* unused);
int getcol_phase2(GLP* glp);
void listchg(sparsv* a, sparsv* b);

// ---- termination and progress checks (dual_check.cpp) ----
int check_terminate_phase12(GLP* glp, int* objscaled, double* objscale, double e);
int check_terminate_phase3(GLP* glp, int* objscaled, double* objscale, double e);
int check_if_feas_ceps(GLP* glp, double e);
void dual_check_progress(GLP* glp, double* pertbase, double entry_ceps);

// ---- services of the framework and the LU layer used by the dual ----
int PMI_spx_bupdate(GLP* glp);
int PMI_spx_save_curbas(GLP* glp, SavedBasis* slot);
void PMI_spx_set_biden(GLP* glp, int* cbas, int* rbas);
void pmi_get_basis_cond1est(GLP* glp);
int pmi_check_condest(GLP* glp, int* flag);
int pmi_copy_inibas(GLP* glp, const int* inibas, int mode);
int countbas(GLP* glp, const char* label);

// Random draws of the record's generator: uniform double in [0, 1) and
// integer in [lo, hi].
double spx_draw_double(GLP* glp);
int spx_draw_int(GLP* glp, int lo, int hi);

}  // namespace pm

// Internal interfaces of the primal simplex: ratio tests and pivot
// bookkeeping (the pricing, the iteration step and the driver build on them).
//
// Field names are those of the work record GLP. A position returned by the
// ratio tests indexes the storage of `colvec`: for a packed column the entry
// k (its basis row is ind[k]), for a dense column the basis row itself.
#pragma once

#include "simplex/record/glp.h"

namespace pm {

// ---- ratio tests (primal_ratio.cpp) ----
// Harris two-pass tests of phase 1 and phase 2 over the entering column
// `colvec`. `theta` receives the step (it starts at `inf`); the result is the
// chosen position or -2 when no basic variable blocks. The first `m` slots of
// `iwork` and `dwork` are used as candidate store and set back to 0.
int ratio1(GLP* glp, int m, const sparsv* colvec, const double* xb, const char* rstat, int* iwork,
           double* dwork, double reps2, double p, double inf, double* theta);
int ratio2(GLP* glp, int m, const sparsv* colvec, const double* xb, const char* rstat, int* iwork,
           double* dwork, double reps2, double p, double inf, double* theta);
// Smallest-basic-index second pass over `ncand` recorded candidates within
// the bound `bound`; sets theta, the pivot magnitude, the position and the
// basic index of the choice and returns the position (-2 when none).
int pmi_get_pmrat_ixmin(GLP* glp, int ncand, int randix, double* theta, double* pivmag,
                        const sparsv* colvec, const int* iwork, const double* dwork, double bound,
                        int* position, int* lastbas);

// Basis row of a storage position of `colvec`.
inline int colvec_row(const sparsv* colvec, int position) {
  return colvec->nnz >= 0 ? colvec->ind[position] : position;
}

// ---- iteration step pieces (primal_step.cpp) ----
// Leaving row for `pivj` over `colvec` in two passes (pivot tolerance
// `pvteps`, then 0): the position (>= 0), -2 (no blocking row) or -3 (reject
// the column); sets `mrat` (`inf` unless a row is chosen), `pivcoe2`, `pivrat`.
int pchuzr2(GLP* glp);
// Undoes the rejection marks (status s - 5) of all variables; returns how
// many of them are still dual infeasible.
int prestore_rejlist(GLP* glp, int nreject);
// The column of the last unbounded ray when it is still attractive (its
// reduced cost through `rdc`), else -1; clears `xraycol`.
int pmi_get_xray(GLP* glp, double* rdc);

// ---- termination check (primal_check.cpp) ----
// Ends the perturbation: trace line, WFACT_ENDPERT request, `pert` := 0.
void pend_perturbation(GLP* glp, const char* file, int line);
// 0 go on (possibly with a refactorization requested), 1 finished
// (XSTAT_INF or XSTAT_OPT), 2 switch (XSTAT_SWITCH).
int pcheckterm(GLP* glp);

// ---- partial pricing (primal_partial.cpp) ----
// Scaled optimality tolerance: ceps, times oscal under oprfree bit 0x10,
// times bigM in phase 1.
double pprice_tol(const GLP* glp);
// Reduced cost of column j from the multipliers `duals`.
double pcalc_dj(const GLP* glp, int j);
// Whether a nonbasic column with status s and reduced cost d can improve.
bool pattractive(int s, double d, double t);
// Brings `duals` up to date (dualstat 2: adds the correction in `binvi`).
void ppdual(GLP* glp);
// Full recomputation of `rdc` and `ndinf`; orders all columns in `candlist`
// by descending class, and within a class by descending index.
void pprdc1(GLP* glp);
// Full scan: attractive columns to the front of `candlist`; sets `pivj`,
// `ndinf`, `candbeg`, `candend` and `scanfull`.
void ppscanfull(GLP* glp);
// Smallest-index rule: the first attractive column.
void pgetp0j(GLP* glp);

// ---- progress events and perturbation (primal_progress.cpp) ----
// No-improvement and worsening events: 0 go on, 1 infeasibility verdict,
// 2 switch to the dual; *started := 1 when they (re)start the perturbation.
int pevent_noimp(GLP* glp, int* started);
int pevent_nworse(GLP* glp, int* started);
// Progress check after each iteration's statistics: 0 go on, 1 infeasibility
// verdict, 2 switch to the dual, 3 numerical difficulties, 5 (hook mode) the
// hook's count did not decrease.
int pprogress(GLP* glp);
// Starts or restarts the perturbation of the basic values at their bounds
// (variant by umode bit 0x20).
void pperturb(GLP* glp);
void pperturb0(GLP* glp);
void pperturb1(GLP* glp);

// ---- entering column (primal_col.cpp) ----
// FTRAN of column j into `colvec` (`tauvec` holds the input copy, `dwork`
// the residual scratch), checked against the basis right after a
// factorization; oriented by the direction of motion (`dj_pos`, `pivdir`).
// 0 accepted, -1 rejected.
int pgetcol(GLP* glp, int j);

// ---- pivot bookkeeping (primal_pivot.cpp) ----
void pmi_spx_ppivot_bassta(GLP* glp);
void pmi_spx_ppivot_step(GLP* glp);
void pmi_spx_ppivot_swing(GLP* glp);
// Class (1..45) of a leaving column in the variant-3 bucket lists, from
// |reduced cost / pivot|.
int ppivot_class(double ratio);

// ---- primal values and row classes (primal_rhs.cpp) ----
// Brings `xb`, `rstat`, `npinf`, `btrin` and `pphase` up to date: in full
// right after a factorization (`fiter` 0), else along the pivot column.
void pdrhs(GLP* glp);
// Classifies the basic variable of row i (no bound shift); returns the
// phase-1 cost change of the row (-bigM below, +bigM above, else 0) and adds
// an infeasibility to *npinf.
double pclassify_row(GLP* glp, int i, int* npinf);

// ---- basis update, reduced costs and statistics (primal_redcost.cpp) ----
// Basis update or refactorization after a pivot: 0, 2 out of memory,
// 3 numerical difficulty, or another nonzero answer of the update.
int pbasupd(GLP* glp);
// Automatic choice between partial and devex pricing by the fill of the
// factors and the share of degenerate iterations.
void pckstp(GLP* glp);
// Multipliers, reduced costs and `ndinf`.
void pcalcrdc(GLP* glp);
// Objective and infeasibility statistics of the current point; with `store`
// also objuser, pobj, cbnorm, ynorm and the relative dual feasibility.
void pcalcstat(GLP* glp, const double* cost, double* objval, double* suminf, double* sumpinf,
               double* sumdinf, double* maxpinf, double* maxdinf, double objconst, int store);
// Index of the first dual-infeasible variable (n+m when none); the largest
// sub-tolerance wrong-signed |rdc| goes to *dinfmax.
int pscanfirstrdc(GLP* glp, double* dinfmax);
// Number of nonbasic variables whose reduced cost is attractive.
int pmi_num_dinfs(GLP* glp);
// Ascending comparison of the doubles the arguments point to.
int double_comp(const void* a, const void* b);
int pmi_dbgchk_inf(GLP* glp, int where);
// Partial-pricing recomputations of variants 2 and 3, and the devex
// multipliers and reduced costs.
// Returns true when it priced every variable (not a budgeted pass).
bool pprdc2(GLP* glp);
void pprdc3(GLP* glp);
void pddual(GLP* glp);
void pdrdc(GLP* glp);

// ---- devex pricing (primal_devex.cpp) ----
// Multiplier and reduced-cost update vectors from the cost changes that
// `btrin` lists after a pivot (devex: `pivrow` becomes the update).
void pupdual(GLP* glp);
// Weight updates after a pivot: projected steepest edge, the devex maximum
// rule and variant 3.
void pupdnorm1(GLP* glp);
void pupdnorm2(GLP* glp);
void pupdnorm3(GLP* glp);
// Pivot row rho'[A I] of rho = `binvi` into `pivrow` (drop tolerance
// `aijeps`, times bigM in phase 1 unless `unscaled`).
void pgetrow(GLP* glp, int unscaled);
// Full scan into a fresh pricer list, choice from the list, and the
// incremental reduced-cost update with list refresh; all set `devexbest`.
void pdscanfull(GLP* glp);
void pdscancandy(GLP* glp);
void pdupdrdc(GLP* glp);
// Price levels `dxlevels` from `ceps`; level 0.
void pmi_set_dxlevels(GLP* glp);

// ---- partial pricing rules (primal_partial_rules.cpp) ----
void pgetpj1(GLP* glp);
void pgetpj2(GLP* glp);
void pgetpj3(GLP* glp);
// Alternative-optima enumeration: the next nonbasic column with a zero
// reduced cost.
void pgetpLj(GLP* glp);

// ---- pivot choice of one iteration (primal_getpj.cpp) ----
// Entering column (-1 none) with `rdcj` and, for a superbasic, `pivdir`.
int pchuzc(GLP* glp);
// One iteration's pivot choice and bookkeeping: 0 go on, 1 exit state
// decided (XSTAT_INF / XSTAT_UNB), 2 XSTAT_SWITCH, else pcheckterm's answer.
int pgetpj(GLP* glp);
// Undoes status marks that a swing rejection left for a later call.
void pmi_restore_pending_marks(GLP* glp);

// ---- start and crash basis (primal_start.cpp) ----
// 0, or 1 when out of memory or the start basis cannot be set up.
int plpini(GLP* glp, const int* inibas);
// Bound flips, singletons and triangular crash on the slack basis; 0 or 2.
int pcrashbas(GLP* glp);
// Frees the arrays the primal start attached to the record.
void pmi_primal_free(GLP* glp);

// ---- driver (primal_driver.cpp) ----
// Runs the primal simplex: 0 (read `xstat`), 2 out of memory, 3 numerical
// difficulties, 9 interrupted, or another failure code of the basis update.
int psimplex(GLP* glp);
// Composite phase one with zero structural costs, then the true costs.
int psimplex_phase1_mode(GLP* glp);
// d[n+i] := duals[i] for every row.
int precover(GLP* glp, double* d);
int pmi_psanity(GLP* glp);
// Final check of an infeasible (3) or unbounded (5) exit state against the
// largest dual and primal infeasibilities: kept, overridden to optimal, or
// turned into a switch to the dual simplex.
void pmi_primal_verify_verdict(GLP* glp);
// One step of the alternative-optima enumeration (primal_optpool.cpp):
// 0 go on, 2 out of memory, 10 pool full, 11 repeat budget used, 12 pivot
// budget used; XSTAT_OPT when the optimum is unique.
int pmi_check_optpool(GLP* glp, int* nrepeat, int* npivot);
// Empties the zero-reduced-cost list; it exists only in that mode.
void pmi_reset_djlist(GLP* glp);

}  // namespace pm

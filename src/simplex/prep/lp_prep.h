// Entry points of the LP preparation and finishing services of the simplex
// framework: matrix scaling and unscaling, the low-memory LP presolve, basis
// polishing with the objective row, SPRINT, primal values of a basis, range
// measures and the fractional-integer counts.
//
// The presolve records (`blp`, `prepprm`, `rinfo`) live here with their
// release functions `freeblp` and `freerinfo` (lp_presolve.cpp).
#pragma once

#include "simplex/record/glp.h"

struct ModelRecord;

// A linear program in the presolve's own form (input and reduced LP). Row
// types: 1 'L', 0 'E', -1 'G', -2 'N'; costs and constant in minimization form.
struct blp {
  int m = 0;
  int n = 0;
  double* cost = nullptr;    // n
  double objconst = 0.0;
  int* colbeg = nullptr;     // n+1; colbeg[n] is the nonzero count
  int* rowind = nullptr;
  double* val = nullptr;
  double* rhs = nullptr;     // m
  double* lb = nullptr;      // n
  double* ub = nullptr;      // n
  int* coltype = nullptr;    // reduced record only: bound type of each column
  int* rtype = nullptr;      // m
};

// Settings of one presolve run.
struct prepprm {
  double lpinf = 1e30;
  double feastol = 1e-7;
  double opttol = 1e-7;
  double aijtol = 1e-12;
  int prepfill = 10;   // fill limit of the free-column substitution
  int prepsubst = 1;   // substitution on
  int prepdual = 1;    // dual reductions on
  int prepbkbnd = 2;   // bound relaxation mode
};

// What the postsolve needs to map the reduced LP back.
struct rinfo {
  int spare = 0;
  int nrec = 0;                // removal records
  int* recbeg = nullptr;       // nrec+1
  double* recval = nullptr;    // entry values
  int* recidx = nullptr;       // entry column indices
  int* rowmap = nullptr;       // m: new row index, or removal code (< 0)
  int* colmap = nullptr;       // n: new column index, or removal code (< 0)
};

namespace pm {

// ---- scaling (scaling.cpp, scaling_hybrid.cpp, scaling_geo.cpp) ----
// Scales the record in place by its `scale` level; 0, or 2001 without work
// memory (the caller then frees the record).
int PMI_spx_mscale(GLP* glp);
// The two scalers: 1 when the objective is to be rescaled by its geometric
// mean, 0 otherwise, -1 without work memory (nothing changed then).
int hyb_scaler(int m, int n, spcol* col, double* lb, double* ub, double* rhs, double* cost,
               double** rscale, double inf, double** cscale, double* oscal, int printlevel,
               int scalerows, int scalecols, double* acond, double* rscalmax, double* cscalmax,
               GLP* glp);
int geo_scaler(GLP* glp, int m, int n, spcol* col, double* lb, double* ub, double* rhs,
               double* cost, double inf, double** rscale, double** cscale, double* oscal,
               int printlevel, int scalerows, int scalecols, double* acond, double* rscalmax,
               double* cscalmax, ModelRecord* model);

// ---- unscaling (unscale.cpp) ----
// reopt 0: unscale only; reopt 1: unscale and reoptimize with the primal
// simplex; needopt 1: also demand an optimal end (2009 otherwise).
int pmi_unscale_opt(GLP* glp, int reopt, int needopt);

// ---- primal values of a basis, zero reduced costs (basis_values.cpp) ----
void pmi_calc_primal(GLP* glp, double* x, int perturbed, int* count);
void pmi_calc_djnul(GLP* glp, int* cbas, double* rdc, int* count, double tol);

// ---- low-memory LP presolve (lp_presolve.cpp, lp_presolve_*.cpp) ----
// Presolves the model's LP, solves the reduced LP with `method` and maps its
// basis and values back (caller owns *status, n+m ints, and *values, n+m
// doubles). *done 1: the model's statuses are final. Any address may be NULL;
// `redmodel` only for the reduced-model builders (no solve then).
int prepOptimize(ModelRecord* model, int method, int** status, double** values, int* done,
                 int* redxstat, ModelRecord** redmodel);
// Reduces `in` into `out` and fills `info`: 0, row+1 (infeasible row),
// ~index (crossing bounds), column+1 (dual infeasible), or 2(m+n) when
// memory runs out.
int PMprep(ModelRecord* model, const blp* in, const prepprm* prm, blp* out, rinfo* info);
// Free every array of the record and the record; NULL accepted.
void freeblp(blp* b);
void freerinfo(rinfo* r);

// ---- basis polishing and objective row (polish.cpp, polish_objrow.cpp) ----
int pmi_polish_basis(GLP* glp, ModelRecord* model);
int pmi_objv_backup(GLP* glp, const double* source, int flag, double constant);
int pmi_objv_install(GLP* glp, const double* source, int flag, double constant);
int pmi_objv_restore_orig(GLP* glp);
int pmi_objv_zeroout(GLP* glp);
int pmi_objv_driver(GLP* glp);
int pmi_fxobj_rand(GLP* glp);
int pmi_dynobj_fracmin(GLP* glp);
int pmi_dynobj_normx(GLP* glp);
double pmi_calc_dfdx(double a, double x);
int pmi_objcut_actv(GLP* glp, int on);
int pmi_pivout_objvar(GLP* glp);
int pmi_objcut_remove(GLP* glp, int remmode, double tolerance);
int pmi_spx_ppivotin(GLP* glp, int j);
// Removes the objective row from the record (also called by the record
// builder when the row is not kept); 0 or an error code.
int pmi_remove_objrow(GLP* glp, int remmode);

// ---- SPRINT (sprint.cpp) ----
int pmi_spx_sprint(GLP* glp, ModelRecord* model);

// ---- range measures and report fields (range_report.cpp) ----
void coemax(int ncols, int nrows, const spcol* col, const double* cost, double* amax,
            double* amin, double* cmax, double* cmin);
void coemax1(int ncols, int nrows, const int* beg, const int* len, const double* val,
             const double* cost, double* amax, double* amin, double* cmax, double* cmin);
void coemax2(int ncols, int nrows, const int* beg, const double* val, const double* cost,
             double* amax, double* amin, double* cmax, double* cmin);
void coemaxv(int ncols, int nrows, const double* rhs, const double* lb, const double* ub,
             double* bmax, double* bmin, double* lmax, double inf, double* lmin, double* umax,
             double* umin);
// Report fields written into text slot `slot` (0..7) of the calling thread;
// the text stays valid until the next format call for that slot.
const char* PMS_FormatDou(ModelRecord* model, int slot, int width, int prec, double x);
const char* PMS_BadScaleMessage(ModelRecord* model, int slot, double ratio, double tol);

// ---- fractional integer basics (fracint.cpp) ----
int pmi_is_frac(GLP* glp, int j);
int pmi_count_frac(GLP* glp);
int pmi_count_frac_b(GLP* glp);

// ---- services of other parts called from here that have no header yet
// (weak stand-ins: lp_prep_standins.cpp) ----
int PMsplexReoptimize(ModelRecord* model, int method);
int PMdelArtColumns(ModelRecord* model, int mode);
ModelRecord* glp2model(GLP* glp, int* err);

}  // namespace pm

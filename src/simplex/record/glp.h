// The simplex work record GLP: one linear program in the internal form that
// both simplex methods work on, with its basis, tolerances, counters, sparse
// work vectors and the LU engine object.
//
// Variables: j < n is structural column j, n+i is the logical of row i; every
// per-variable array has n+m entries in that order. Arrays that the methods
// index in their inner loops are raw arrays owned by the record (allocated by
// the record builder, released by freeglp).
#pragma once

#include <cstdint>
#include <deque>

#include "core/time/lintime.h"

struct ModelRecord;
struct RGRecord;
struct ProfilerEntry;
struct slu;
struct clu;
struct xhlu;
struct SimHist;
struct GLP;

// One entry of the ratio queue of the dual ratio tests.
struct RatioEntry {
  int index;
  double key;
};

// Sparse work vector of the simplex and of the LU interface.
//   nnz >= 0: the vector is packed, val[k] belongs to ind[k] for k < nnz;
//   nnz <  0: the vector is held dense, val is indexed by position.
struct sparsv {
  int nnz = 0;
  int* ind = nullptr;
  double* val = nullptr;
  double* aux1 = nullptr;  // by-position values a sparse BTRAN also leaves here
  int aux2 = 0;            // nonzero: BTRAN into this vector stays sparse
  int ndense = 0;          // transformations whose result came out dense
  int nsparse = 0;         // transformations whose result came out packed
};

// One column of the constraint matrix (structural or logical).
struct spcol {
  int len = 0;
  int* ind = nullptr;
  int* xref = nullptr;
  double* val = nullptr;
};

// A saved basis: statuses of all variables and the figures of its factors.
struct SavedBasis {
  int* stat = nullptr;  // n+m saved statuses
  int nused = 0;
  int ncalls = 0;
  int hist_idx = 0;
  int is_best = 0;
  double cond2est = 0.0;
  double rcond = 0.0;
  double iter = 0.0;
};

// Refactorization reason codes.
enum {
  WFACT_NO = 0,
  WFACT_INIT = 1,
  WFACT_REFACT = 2,
  WFACT_MAXDMERGE = 3,
  WFACT_CHKOPT = 4,
  WFACT_CHKFSB = 5,
  WFACT_NUMERR = 6,
  WFACT_CHKUNB = 7,
  WFACT_PHASECHG = 8,
  WFACT_ENDPERT = 9,
  WFACT_DENSETA = 10,
  WFACT_LUSPACE = 11,
  WFACT_BUPERR = 12,
  WFACT_CYCLING = 13
};

struct GLP {
  double ilim = 0.0;
  int prtfg = 0;
  int dumpglp = 0;
  int ludump = 0;
  int palloc = 0;
  int scale = 0;
  int badnum = 0;
  int sense = 1;
  int m = 0;
  int n = 0;
  spcol* col = nullptr;  // n+m columns; col[0] owns the index and value pools
  int* colbeg = nullptr;
  double* objbak = nullptr;
  double* cost = nullptr;
  double* objcoef = nullptr;
  double* rhs = nullptr;
  double* lb = nullptr;  // 2(n+m): second half holds the saved bounds
  double* ub = nullptr;
  char* rtype = nullptr;
  double* pshift = nullptr;
  int* pshiftflag = nullptr;
  int npshift = 0;
  int xstat = 0;
  double objconst = 0.0;
  double objconst0 = 0.0;
  double cgeomean = 0.0;
  double refinf = 0.0;
  double bestinf = 0.0;
  int* cbas = nullptr;
  double* x = nullptr;
  double* rdc = nullptr;
  spcol* rowmat = nullptr;
  SavedBasis list0;
  SavedBasis list1;
  SavedBasis list2;
  int* rbas = nullptr;  // basis head, m entries
  double* rscale = nullptr;
  double* cscale = nullptr;
  double* xb = nullptr;
  double* dwork2 = nullptr;
  sparsv* pivrow = nullptr;
  // Dense dual pivot row (pivrow->nnz < 0): the number of its possibly
  // nonzero positions listed in increasing order in pivrow->ind, or -1.
  int pivrow_nlist = -1;
  sparsv* colvec = nullptr;
  sparsv* binvi = nullptr;
  sparsv* btrin = nullptr;
  sparsv* btrout = nullptr;
  sparsv* tauvec = nullptr;
  sparsv* xb1 = nullptr;
  sparsv* p1plus = nullptr;
  sparsv* p1minus = nullptr;
  sparsv* rejrows = nullptr;
  sparsv* fraclist = nullptr;
  double* dwork = nullptr;
  int* iwork = nullptr;
  int wfact = WFACT_INIT;
  int wfactcnt[20] = {};
  int slackbas = 1;
  int nflip = 0;
  int* fliplist = nullptr;
  double iter = 0.0;
  double iter0 = 0.0;
  double iterbase = 0.0;
  int nfact = 0;
  int nupd = 0;
  // A factorization made to check the start basis's condition, kept for the
  // first refactorization of the run when the basis head is still the same
  // (key over rbas; 0: none kept).
  unsigned long long fresh_fact_key = 0;
  // Serial number of the engine's factorization (raised by every
  // factorization and update), and the one the last condition estimate was
  // made on: an estimate of the same basis on unchanged factors is not made
  // again.
  long long fact_serial = 0;
  long long cond1est_serial = -1;
  unsigned long long cond1est_key = 0;  // basis head of that estimate
  int* intmark = nullptr;
  int* intlist = nullptr;
  int* binlist = nullptr;
  int nint = 0;
  int nbin = 0;
  int ngenint = 0;
  int ndinf = 0;
  int npinf = -1;
  int pivi = 0;
  int pivj = -1;
  SimHist* hist = nullptr;   // pivot histories (pivot_history.h)
  SimHist* hist2 = nullptr;
  int vleave = -1;
  double ptval = 0.0;
  int dual = 0;
  int dpswitch = 0;
  double inf = 1e30;
  double bndinf = 0.0;
  int refactfrq = 0;
  int refactmin = 50;
  double reps = 0.0;
  double reps0 = 0.0;
  double ceps = 0.0;
  double ceps0 = 0.0;
  double mkweps = 0.5;
  double ceps_min = 0.0;
  double ceps_max = 0.0;
  double reps_min = 0.0;
  double reps_max = 0.0;
  double pvteps = 0.0;
  double pvteps0 = 0.0;
  double pvteps_min = 0.0;
  double pvteps_max = 0.0;
  double pvtbig = 0.0;
  double aijeps = 0.0;
  int ratrange = 0;
  int ratrange_max = 0;
  int nzcap = 0;  // pool capacity: structural nonzeros plus the m logical entries
  int ncnz = 0;
  int ppricing = 0;
  int dpricing = 0;
  char* rstat = nullptr;
  int rhscndmax = 0;
  double nzcolsum = 0.0;
  double nzcolavg = 0.0;  // running mean of FTRAN result nonzeros
  double bigM = 0.0;
  int fiter = 0;
  int pphase = 1;
  int dphase = 0;
  double rdcj = 0.0;
  int ppartial = 0;
  int* sbcol = nullptr;
  double* sbval = nullptr;
  int nsuperbas = 0;
  ModelRecord* model = nullptr;
  int* flipped = nullptr;
  int iusol = 0;
  double tlim = 0.0;
  int usecutoff = 0;
  double cutoff = 0.0;
  pm::lt_time start{};  // wall-clock time of construction
  double ceps_user = 0.0;
  int histon = 0;
  ProfilerEntry* prof = nullptr;
  ::clu* clu = nullptr;
  void* glu = nullptr;
  ::slu* slu = nullptr;
  void* xlu = nullptr;
  ::xhlu* xhlu = nullptr;
  unsigned char whistrec[7208] = {};
  RGRecord* rg = nullptr;
  signed char mchar = 'P';
  double rcond = 1.0;
  double cond1est = 1.0;
  double condest2 = 1.0;
  double condest4 = 0.0;
  double bnorm1 = 0.0;
  int leavestat = 0;
  int* vflag = nullptr;
  int spxflags = 0;
  int xmode = 0;
  int profmode = 0;  // bit 0: time the LU interface calls in `prof`
  double pcolal = 0.0;
  int maxmerge = 0;
  double mergefact = 0.0;
  double pertfact = 0.0;
  double dynobjfact = 0.0;
  int dynobjmode = 0;
  int lucore = 4;
  int nzhist = 0;
  int objrow = 0;
  int objrowkeep = 0;
  int polishlim = 0;
  int polishdepth = 0;
  int polishmode = 0;
  int oprfree = 0;
  int basrecov = 1;
  int luupdtype = 1;

  // Pivot data handed to the LU engine with each basis update.
  sparsv* alpha_col = nullptr;  // entering column after FTRAN (not owned)
  double alpha_piv = 0.0;       // pivot element of the current pivot
  int dj_pos = 0;               // nonzero when the entering reduced cost is positive
  int eta_nnz = 0;              // eta length for the CLU engine
  int biden = 0;                // the basis is the slack basis (CLU solves skip L and U)
  double avg_btran_nnz = 0.0;   // running mean of BTRAN result nonzeros

  // ---- tolerance schedule, shifts and pivot marks ----
  int expand = 0;              // expanding tolerances (oprfree bit 0x2)
  double repsstep = 0.0;
  double cepsstep = 0.0;
  int expcycmax = 2;
  int expcyclen = 10000;
  int pshiftcnt = 0;
  int nloop = 0;
  int umode = 0;               // PM_IPARAM_LP_UMODE
  int lumode2 = 0;             // PM_IPARAM_LU_MODE bit 0x2
  int nreject = 0;             // columns marked rejected (vflag 0x1)
  int nexclude = 0;            // columns marked excluded (vflag 0x4)
  int kcycle = 0;
  int normcnt = 0;
  int nnormreset = 0;
  double* pweight = nullptr;   // primal devex weights (n+m)
  double* pweightsave = nullptr;
  double* rhsshift = nullptr;  // primal perturbation (m)
  double* rhsshiftsave = nullptr;
  double ynorm = 0.0;          // Euclidean norm of the duals
  double cbnorm = 0.0;         // Euclidean norm of the basic costs

  // ---- dual simplex ----
  int stpedg = 0;              // weight rule: 0 none, 1 steepest edge, 3 Devex, 4 approx. Devex
  double* dnorm = nullptr;     // dual pricing weights (m)
  double* dnormsave = nullptr;
  double* cshift = nullptr;    // cost shifts of the perturbation (n+m)
  double* dpertsave = nullptr;
  int pert = 0;                // cost perturbation active
  int* cndlist = nullptr;      // sorted candidate rows (m)
  int ncinf = 0;
  int cndpos = 0;
  int cndleft = 0;
  int mergeleft = 0;
  int dpickrow = 0;
  RatioEntry* ratq = nullptr;  // ratio queue (n+m)
  int nqueue = 0;
  int nbrk = 0;
  int nflips = 0;
  int* rownnb = nullptr;       // leading nonbasic entries per row of rowmat (m)
  int* rowxref_pool = nullptr; // back-pointer pool of rowmat
  int* colxref_pool = nullptr; // back-pointer pool of col
  int* rowind_pool = nullptr;
  double* rowval_pool = nullptr;
  int jstat0 = 0;
  int crcflag = 0;
  int luask = 0;
  int (*itercb)(GLP*, int) = nullptr;
  double sumpinf = 0.0;
  double sumdinf = 0.0;
  double pobj = 0.0;
  double pobjp = 0.0;
  double pobjs = 0.0;
  double objuser = 0.0;
  double oscal = 1.0;          // costs are held multiplied by this factor
  int nfixbas = 0;
  double refobj = -1e50;
  double refdinf = 1e30;
  int refndinf = 0;
  int refnpinf = 0;
  double bestobj = -1e50;
  int bestnpinf = 0;
  double bestdinf = 1e30;
  int bestndinf = 0;
  int ndegen = 0;
  int ndegen0 = 0;
  int nnoimp = 0;
  int nworse = 0;
  double progabs = 1e-10;
  double progabs2 = 1e-5;
  double progrel = 1e-12;
  int nshiftd = 0;
  int ndinfu = 0;
  int nphasechg = 0;
  int ncutoff1 = 0;
  int ncutoff2 = 0;
  double pivcoe = 0.0;
  int pivcl = 0;
  double pivcoe_d = 0.0;
  double binvifsum = 0.0;
  int pivi_retry = -1;
  int dirup = -1;
  double mrat = 0.0;
  int ndegrun = 0;
  int rejcount = 0;
  int nrejrow = 0;
  int rejmin_i = -1;
  double rejmin_v = 0.0;
  double rhonorm2 = 0.0;
  double binvisum = 0.0;
  double nzrowsum = 0.0;
  double nzrowavg = 0.0;
  int nbaserr = 0;
  double dbasmaxerr = 0.0;
  int zero_step = 0;
  double maxoc = 0.0;          // largest absolute cost
  int dualopts = 30;           // internal option word of the dual (bit 0x2 drop tiny, 0x80, 0x100)
  int dratio = 1;              // PM_IPARAM_LP_DRATIO
  int mipmode = 0;             // the LP is solved inside branch-and-bound
  int npcand = 0;
  int fixflag = 0;             // the fixed-logical fallback filled the ratio queue
  std::uint64_t bhash = 0;

  // ---- primal simplex ----
  double reps2 = 0.0;          // relaxation tolerance of the primal ratio tests
  int nties = 0;               // candidates within the Harris bound of the last ratio test
  int pivdir = 0;              // 1: the entering variable decreases (colvec is negated)
  double pivcn = 0.0;          // column measure of the last entering-column FTRAN
  double pivcoe2 = 0.0;        // pivot element found only by the second ratio pass
  double pivrat = 0.0;         // its ratio
  int xraycol = -1;            // column that last led to an unbounded ray
  int unbcol = -1;             // entering variable of the last unbounded verdict (-1 none)
  int raycol = -1;             // entering variable of the checked ray of an unbounded verdict (-1 none)
  int raydir = 0;              // its direction in the model's terms: +1 rises, -1 falls
  int pgflags = 0;             // 0x1 pricing removed bound shifts, 0x2 cycling suspected
  int scanfull = 0;            // a full pricing scan ran in this iteration
  int dualstat = 0;            // multipliers: 1 fresh, 2 update incrementally, else stale
  int devexbest = -1;          // candidate chosen by the devex scan
  int npert = 0;               // perturbation starts of this solve
  int nbest = 0;               // new best points of the primal progress check
  double rhsshiftsq = 0.0;     // squared norm of rhsshift
  double objval = 0.0;         // objective of the current point (internal sense)
  double suminf = 0.0;         // bound violations beyond reps
  double maxpinf = 0.0;        // largest bound violation
  double maxdinf = 0.0;        // largest dual infeasibility
  int xbshift = 0;             // basic values carry bound shifts (read at installation)
  int altopt = 0;              // alternative-optima enumeration mode (SplexPam flag 0x8000000)
  std::deque<int> djlist;      // alternative optima: nonbasic columns with zero reduced cost, served in turn
  int djlist_on = 0;           // djlist exists (created by the primal or dual start in that mode)
  double* duals = nullptr;     // simplex multipliers (m)
  int* pclass = nullptr;       // pricing class per column (2(n+m)+2, second half scratch)
  int candbeg = 0;             // scanned window of candlist (methods 1 and 2)
  int candend = 0;
  int nppass = 0;              // consecutive budgeted recomputations (method 2)
  int* candlist = nullptr;     // partial pricing: ordered columns or class links (n+m)
  int* bhead = nullptr;        // partial pricing variant 3: first column per class (101)
  int* btail = nullptr;        // last column per class (101)

  // ---- scaling summaries, presolve mark, polishing (lp_prep.h) ----
  int geoscale = 0;            // PM_IPARAM_LP_XMODE bit 0x800: geometric scaler
  int objpow2 = 0;             // PM_IPARAM_LP_OPRFREE bit 0x40: power-of-two objective factor
  int oscalceps = 0;           // PM_IPARAM_LP_OPRFREE bit 0x10: ceps follows oscal
  double rscalmax = 1.0;       // largest row factor (at least 1)
  double cscalmax = 1.0;       // largest column factor (at least 1)
  double rsmean = 1.0;         // geometric mean of the row factors
  double csmean = 1.0;         // geometric mean of the column factors
  double minoc = 0.0;          // smallest nonzero unscaled cost magnitude
  double smaxoc = 0.0;         // largest scaled cost magnitude
  double sminoc = 0.0;         // smallest scaled cost magnitude
  double savgoc = 0.0;         // geometric mean of the scaled cost magnitudes
  double acond0 = 1.0;         // coefficient ratio of the unscaled matrix
  double acond = 1.0;          // the same, measured by the scaler's first pass
  int presolved = 0;           // the record holds a presolve-reduced LP
  int nfracb = 0;              // fractional count of the last dynamic-objective update
  int fracbest = 0x7fffffff;   // best fractional count of the current polishing

  double* dxlevels = nullptr;  // devex price thresholds (60): 0, 2^(k-1)g for k = 1..58, +inf
  int dxlevel = 0;             // level of the devex pricer list (58 while it holds free columns)
  double nzbinviavg = 0.0;     // running mean of the BTRAN'd unit-row nonzeros since the factorization
  double rdcupdwork = 0.0;     // devex reduced-cost update work since the last weight reset
  int nrdcupd = 0;             // devex reduced-cost update calls
  int nfullprice = 0;          // devex full pricing scans
  int nrdcdiff = 0;            // devex weight resets caused by update work

  // ---- solution installation (splex_install.cpp) ----
  double refinfrel = 0.0;      // largest relative primal violation of the installed point
  double refdinfrel = 0.0;     // largest relative dual violation of the installed point
  int oldbuild = 0;            // built by the older copy path ('G' rows negated)
  int violflags[2] = {};       // violation flag words of the last installation
  double solquality[7] = {};   // acond0, cond1est, cond2est, cbnorm, ynorm, ceps, reps
  int ncutmoves = 0;           // boxed columns moved to the other bound in a cutoff run
};

namespace pm {

// Allocates a zeroed sparse vector with an index array of `capacity` ints and,
// when `with_values`, a zeroed value array of `capacity` doubles. NULL when
// memory runs out.
sparsv* newsparsv(int capacity, bool with_values);

// Frees the arrays and the vector and sets the caller's pointer to NULL.
void freesparsv(sparsv** vector);

}  // namespace pm

// Fractional integer basics: the integrality test of one variable of a work
// record, the count over its basis that basis polishing uses, and the list
// of fractional basic integer columns against the integer data of the
// branch-and-bound search that owns the model.
#include "simplex/polish/fracint.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/time/lintime.h"
#include "mip/driver/bandb_pam.h"
#include "mip/data/integrality.h"
#include "mip/data/ipdata.h"
#include "model/record/model.h"
#include "model/info/profiler_entry.h"
#include "simplex/record/exit_states.h"
#include "simplex/prep/lp_prep.h"

namespace pm {

namespace {

constexpr int kProfileVioList = 38;  // profiler row "f_spx_vio_list"

const bnb* search_of(const GLP* glp) { return glp->model ? glp->model->bnb : nullptr; }

// The search's tolerances when the model is a node LP, else the model's
// MIP parameters, else the parameter defaults.
IntTolerances tolerances(const GLP* glp) {
  if (const bnb* search = search_of(glp)) return make_int_tolerances(search->int_tol, search->rel_int_tol);
  const ModelRecord* model = glp->model;
  if (model && model->bandb_pam)
    return make_int_tolerances(model->bandb_pam->mip_inttol, model->bandb_pam->mip_relinttol);
  return make_int_tolerances(1e-6, 8e-6);
}

// Flag word of column j in the integer data (0 without flags).
int flags_of(const ipdata* ipd, int j) {
  return ipd && ipd->col_flags && j >= 0 ? ipd->col_flags[j] : 0;
}

// Value of variable j by its basis status.
double status_value(const GLP* glp, const int* cbas, const double* xb, int j) {
  const int s = cbas[j];
  if (s >= 0) {
    double v = xb[s];
    if (glp->xbshift && glp->lb[j] > -glp->inf) v += glp->lb[j];
    return v;
  }
  if (s == -1) return glp->lb[j];
  if (s == -2 || s == -4) return glp->ub[j];
  return 0.0;
}

bool outside_bounds(double x, double l, double u, const IntTolerances& t) {
  return x < l - t.slack * (std::fabs(l) + 1.0) || x > u + t.slack * (std::fabs(u) + 1.0);
}

// Fractionality of x for bounds [l, u]: 0.5 outside the bounds beyond the
// slack, else the distance to the nearest integer (0 for huge values).
double bounded_fractionality(double x, double l, double u, const IntTolerances& t) {
  if (l < u && outside_bounds(x, l, u, t)) return 0.5;
  return fractionality(x);
}

bool fails_tight(double v, int flags, const IntTolerances& t) {
  return fails_tight_test(v, flags, kColTightIntegrality, t);
}

// Times one scan in the profiler row of the list builder when
// factorization timing is on.
class ScanTimer {
 public:
  explicit ScanTimer(GLP* glp) {
    if ((glp->profmode & 1) && glp->prof) {
      row_ = &glp->prof[kProfileVioList];
      start_ = lt_tic_cputime();
    }
  }
  ~ScanTimer() {
    if (!row_) return;
    row_->seconds += lt_tic_cputime() - start_;
    row_->calls += 1;
  }
  ScanTimer(const ScanTimer&) = delete;
  ScanTimer& operator=(const ScanTimer&) = delete;

 private:
  ProfilerEntry* row_ = nullptr;
  double start_ = 0.0;
};

}  // namespace

int pmi_is_frac(GLP* glp, int j) {
  if (!glp || j < 0 || j >= glp->n + glp->m) return 0;
  const IntTolerances t = tolerances(glp);
  const bnb* search = search_of(glp);
  const int flags = search && j < glp->n ? flags_of(&search->ipdata, j) : 0;
  const double x = status_value(glp, glp->cbas, glp->xb, j);
  const double v = bounded_fractionality(x, glp->lb[j], glp->ub[j], t);
  return fails_main_test(v, x, t) || fails_tight(v, flags, t) ? 1 : 0;
}

int pmi_count_frac(GLP* glp) {
  if (!glp || !glp->intmark || glp->m == 0) return 0;
  const ModelRecord* model = glp->model;
  int count = 0;
  for (int i = 0; i < glp->m; ++i) {
    const int j = glp->rbas[i];
    if (j >= glp->n) continue;
    const char type = (model && model->column_types && j < model->n_vars) ? model->column_types[j] : 'C';
    if (type != 'C' && pmi_is_frac(glp, j)) ++count;
  }
  return count;
}

void f_set_vio_list(int* list, int k, int column) { list[k] = column; }

int f_get_vio_list(const int* list, int k) { return list[k]; }

int pmi_vio_list_basis_b(GLP* glp, const ipdata* ipd, const int* head, const int* cbas,
                         const double* xb, int* list, int* nweak, int* nintegral, int* nfixfrac,
                         double tol, double rtol) {
  int weak = 0, integral = 0, fixfrac = 0, strong = 0;
  const int N = ipd && ipd->int_list ? ipd->nint : 0;
  if (!glp || !cbas || !xb || !list || N <= 0) {
    if (nweak) *nweak = 0;
    if (nintegral) *nintegral = 0;
    if (nfixfrac) *nfixfrac = 0;
    return 0;
  }
  (void)head;  // the statuses carry the basis positions
  ScanTimer timer(glp);
  const IntTolerances t = make_int_tolerances(tol, rtol);
  const bool scaled = glp->scale != 0 && glp->cscale != nullptr;
  int back = N - 1;  // next free slot of the back segment
  for (int k = 0; k < N; ++k) {
    const int j = ipd->int_list[k];
    if (j < 0 || j >= glp->n || cbas[j] < 0) continue;  // nonbasic, or no column of this record
    double x = status_value(glp, cbas, xb, j);
    double l = glp->lb[j];
    double u = glp->ub[j];
    if (scaled) {
      const double f = glp->cscale[j];
      x *= f;
      l *= f;
      u *= f;
    }
    if (glp->flipped && glp->flipped[j]) {  // stored as -x on [-u, -l]
      x = -x;
      std::swap(l, u);
      l = -l;
      u = -u;
    }
    const int flags = flags_of(ipd, j);
    if (l == u) {
      const double v = fractionality(x);
      if (fails_main_test(v, x, t) || fails_tight(v, flags, t)) ++fixfrac;
      continue;
    }
    double v = 0.5;
    if (!outside_bounds(x, l, u, t)) {
      double phi = int_fraction(x);
      if (ipd->int_thresh && !(flags & kColNoThreshold)) {
        const double threshold = ipd->int_thresh[k];
        if (threshold > 1.0 && x < threshold) phi = (threshold - x) / threshold;
      }
      v = int_distance(phi);  // folded to at most 0.5
    }
    const bool tight = fails_tight(v, flags, t);
    if (fails_main_test(v, x, t)) {
      const bool clear = !slightly_fractional(v, x, t);
      if (clear || tight) {
        f_set_vio_list(list, strong++, j);
      } else {
        f_set_vio_list(list, back--, j);
        ++weak;
      }
    } else if (tight) {
      f_set_vio_list(list, strong++, j);
    } else {
      f_set_vio_list(list, back--, ~j);
      ++integral;
    }
  }
  // The back segment holds weak and integral columns, the latest first.
  // Weak ones go ahead of the integral ones, keeping their relative order.
  int* first = list + back + 1;
  int* last = list + N;
  if (integral > 0) {
    std::stable_partition(first, last, [](int c) { return c >= 0; });
    for (int* p = first + weak; p != last; ++p) *p = ~*p;
  }
  std::copy(first, last, list + strong);
  const int count = strong + weak;
  if (glp->prtfg > 200) pmi_spx_log(glp, glp->prtfg, "\nNumber of frac. basics: %d (%d)", count, N);
  if (nweak) *nweak = weak;
  if (nintegral) *nintegral = integral;
  if (nfixfrac) *nfixfrac = fixfrac;
  return count;
}

// A model solved on its own has no integer data of a search: the count is
// 0 and the list empty.
int pmi_count_frac_b(GLP* glp) {
  if (!glp) return 0;
  sparsv* fraclist = glp->fraclist;
  if (fraclist) fraclist->nnz = 0;
  const bnb* search = search_of(glp);
  if (!search || !search->ipdata.int_list || search->ipdata.nint <= 0) return 0;
  const ipdata& ipd = search->ipdata;
  // The record's list has room for one entry per structural column and
  // one more; a search with more integer columns than that scans into a
  // list of its own.
  const int room = glp->n + 1;
  std::vector<int> own;
  int* list = nullptr;
  if (fraclist && fraclist->ind && ipd.nint <= room) {
    list = fraclist->ind;
  } else {
    own.assign(static_cast<size_t>(ipd.nint), 0);
    list = own.data();
  }
  int nweak = 0, nintegral = 0, nfixfrac = 0;
  const int count = pmi_vio_list_basis_b(glp, &ipd, glp->rbas, glp->cbas, glp->xb, list, &nweak,
                                         &nintegral, &nfixfrac, search->int_tol, search->rel_int_tol);
  if (fraclist && fraclist->ind) {
    if (list != fraclist->ind) std::copy(list, list + std::min(count, room), fraclist->ind);
    fraclist->nnz = std::min(count, room);
  }
  return count;
}

}  // namespace pm

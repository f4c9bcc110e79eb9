// Row classification (see rowclass.h). One decision procedure serves the
// full pass and the two single-row forms; a Mode record says which of the
// refresh, bound checks, side outputs and activity tests apply.
#include "mip/data/rowclass.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/alloc.h"
#include "model/record/model.h"
#include "pemlo.h"

namespace pm {

namespace {

// Classes that an ill-conditioned row keeps without a refresh.
constexpr int kStableClasses[] = {1, 2, 3, 4, 6, 15, 22, 23, 26, 28};
// Classes that the final pass does not count GUB members of.
constexpr int kNoGubCount[] = {1, 3, 4, 6, 7, 8, 10, 11, 12, 14, 16, 17, 18,
                               19, 20, 21, 22, 24, 26, 27, 28};
constexpr int kManyGubMembers = 3;  // more GUB members than this marks the row

bool in(const int* first, const int* last, int v) { return std::find(first, last, v) != last; }

struct Mode {
  bool full;           // the full pass: side outputs, refresh of ill rows, final pass
  bool rowbounds;      // activity bounds may be read
  bool enable14;       // class 14 allowed
  bool has_model;      // a model was given (full pass)
  double tsmall;       // redundancy slack of the bound checks
  double tbig;         // knapsack mark slack
  double tol, tol2;
};

struct Inputs {
  lpdata* lp;
  ModelRecord* model;
  int* intmap;          // may be absent
  const int* int_lb;
  const int* int_ub;
  const double* lb;
  const double* ub;
  const double* rhs;    // may be absent (full pass)
  bool rhs_reduced;
  const int* mask;      // single-row forms
  int* colmark;         // full pass, may be absent
  int* gubmap;          // full pass
  char* rowmark;        // full pass, may be absent
  int slack_room;       // extra columns before the row slots of intmap
};

struct Outcome {
  int cls = 0;
  bool infeasible = false;
  bool integral = false;  // every free coefficient integral
  bool gub = false;       // counts into the GUB total
};

inline int decode(int s) { return s < 0 ? ~s : s; }

// Steps 5 onward for row i (the caller handled free, deleted, nonlinear
// rows and the refresh).
Outcome classify(const Inputs& in_, const Mode& mode, int i) {
  lpdata* lp = in_.lp;
  Outcome out;
  const lmat* ar = lp->arow;
  const int begin = ar->adjlist[i], end = ar->adjlist[i + 1];
  const int sign = lp->row_sign[i];
  const double s = sign == kRowSignG ? -1.0 : 1.0;
  const bool stale = (lp->row_status[i] & kRowStale) != 0;
  const double ztol = lp->zero_tol;
  const double tol = mode.tol, tol2 = mode.tol2;
  auto fixed = [&](int j) { return in_.lb[j] == in_.ub[j]; };
  auto masked = [&](int j) { return in_.mask && in_.mask[j] < 0; };
  auto is_binary = [&](int j) {
    return in_.intmap && in_.intmap[j] >= 0 && in_.lb[j] == 0.0 && in_.ub[j] == 1.0;
  };

  // Step 5: activity of the fixed columns, free entries.
  double F = 0;
  int nfree = 0;
  for (int q = begin; q < end; ++q) {
    const int j = decode(ar->subs[q]);
    const double a = ar->vals[q];
    if (a == 0.0 || masked(j)) continue;
    if (fixed(j)) F += a * in_.lb[j];
    else ++nfree;
  }
  const bool have_rhs = in_.rhs || (in_.model && in_.model->rhs);
  const double b = in_.rhs ? in_.rhs[i] : (have_rhs ? in_.model->rhs[i] : 0.0);
  const double v = in_.rhs_reduced ? b : b - F;

  // Step 6: no free entries.
  if (nfree == 0 && (!mode.full || have_rhs)) {
    if (!mode.full) {
      out.cls = kClassRedundant;
      return out;
    }
    const bool ok = (sign == kRowSignE && std::fabs(v) <= tol) ||
                    (sign == kRowSignL && v >= -tol) || (sign == kRowSignG && v <= tol) ||
                    (sign != kRowSignE && sign != kRowSignL && sign != kRowSignG);
    if (ok) out.cls = kClassRedundant;
    else out.infeasible = true;
    return out;
  }

  // Step 7: bound checks.
  const int N = mode.rowbounds ? lp->row_nterms[i] : 0;
  const int Nmin = mode.rowbounds ? lp->row_nfin_min[i] : 0;
  const int Nmax = mode.rowbounds ? lp->row_nfin_max[i] : 0;
  const double rmin = mode.rowbounds ? lp->row_minres[i] : 0.0;
  const double rmax = mode.rowbounds ? lp->row_maxres[i] : 0.0;
  if (mode.rowbounds && !stale) {
    bool redundant = false;
    if (sign == kRowSignE && Nmin == N && Nmax == N) {
      if (rmin < rmax - tol || rmin < -tol || rmax > tol) out.infeasible = true;
      if (std::fabs(rmin - rmax) < tol2) redundant = true;
    } else if (sign == kRowSignL) {
      if ((Nmin == N && rmin < -tol) || (rmin < rmax - tol && Nmin == N && Nmax == N - 1))
        out.infeasible = true;
      if (Nmax == N - 1 && rmax > -mode.tsmall) redundant = true;
    } else if (sign == kRowSignG) {
      if ((Nmax == N && rmax > tol) || (rmin < rmax - tol && Nmin == N - 1 && Nmax == N))
        out.infeasible = true;
      if (Nmin == N - 1 && rmin < mode.tsmall) redundant = true;
    }
    if (out.infeasible && mode.full) return out;
    if (redundant) {
      out.cls = kClassRedundant;
      return out;
    }
  }

  // Step 8: statistics over the free entries.
  int nb = 0, p = 0, m = 0, nbw = 0, ng = 0, nc = 0, nu = 0, nnu = 0, npos = 0, nneg = 0;
  int ncs = 0, nfrac = 0, nfix = 0;
  int weighted = -1, first_nonbin = -1, binary_col = -1, cont_col = -1;
  double c_weight = 0, a_first_nonbin = 0, a_binary = 0, a_cont = 0, a_cs = -1;
  bool all_stored_nonzero = true;
  double Spos = 0, Sneg = 0, amax = 0, amin = 1e300;
  for (int q = begin; q < end; ++q) {
    const int j = decode(ar->subs[q]);
    const double a = ar->vals[q];
    if (a == 0.0 || masked(j)) {
      all_stored_nonzero = false;
      continue;
    }
    if (fixed(j)) {
      ++nfix;
      continue;
    }
    const double abs_a = std::fabs(a);
    const bool unit = abs_a == 1.0;
    if (a > 0) {
      ++npos;
      Spos += a;
    } else {
      ++nneg;
      Sneg += abs_a;
    }
    amax = std::max(amax, abs_a);
    amin = std::min(amin, abs_a);
    if (unit) ++nu;
    const bool nonintegral = std::fabs(std::trunc(abs_a + 1e-6) - abs_a) > ztol;
    if (is_binary(j)) {
      ++nb;
      binary_col = j;
      a_binary = a;
      if (a == 1.0) ++p;
      else if (a == -1.0) ++m;
      if (!unit) {
        ++nbw;
        weighted = j;
        c_weight = a;
        if (nonintegral) ++nfrac;
      }
      continue;
    }
    if (first_nonbin < 0) {
      first_nonbin = j;
      a_first_nonbin = a;
    }
    if (unit) ++nnu;
    if (nonintegral) ++nfrac;
    if (in_.intmap && in_.intmap[j] >= 0) {
      ++ng;
    } else {
      ++nc;
      cont_col = j;
      a_cont = a;
      const bool binding = (s * a > 0 && in_.lb[j] > -kInfBound) || (s * a < 0 && in_.ub[j] < kInfBound);
      if (binding) {
        if (a_cs < 0) a_cs = abs_a;
        if (std::fabs(abs_a - a_cs) <= ztol) ++ncs;
      }
    }
  }
  const int ni = nb + ng, nn = ng + nc;
  out.integral = nfrac == 0;

  // Step 11: integral slack.
  if (mode.full && nfrac == 0 && in_.model && in_.intmap && nc == 0) {
    const int slot = rowclass_slack_slot(lp, in_.slack_room, i);
    if (in_.intmap[slot] < 0 && std::fabs(std::fabs(v) - std::trunc(std::fabs(v) + 0.5)) < ztol)
      in_.intmap[slot] = i;
  }

  // Step 12: the decision.
  if (mode.full && !mode.has_model && nfix > 0) {
    out.cls = kClassMixed;
    return out;
  }
  if (nb + nn <= 1) {
    out.cls = nb + nn == 0 ? kClassRedundant : kClassSingleton;
    return out;
  }
  if (nb == 1 && nn == 1) {
    out.cls = kClassSingleBinary;
    // Step 13: the SB pair rule.
    if (mode.full && !stale && in_.colmark && mode.rowbounds) {
      const int x = first_nonbin, y = binary_col;
      const double ax = a_first_nonbin, ay = a_binary;
      double w;
      if (ax <= 0) w = rmax + ax * in_.lb[x] + (ay > 0 ? ay : 0.0);
      else w = rmin + ax * in_.lb[x] + (ay < 0 ? ay : 0.0);
      const double dir = sign == kRowSignG ? -1.0 : (sign == kRowSignL ? 1.0 : 0.0);
      if ((sign == kRowSignE || ax * ay * dir > 0) && w == 0.0) {
        const int g = in_.gubmap[x];
        if (g == 0 || g > lp->nrows) {
          if (g - lp->nrows - 1 == y) in_.colmark[y] = -1;
          else in_.gubmap[x] = lp->nrows + 1 + y;
        }
      }
    }
    return out;
  }
  if (nn >= 1 && (nb != 1 || stale)) {
    if (ni == 0) {
      out.cls = ncs == nc ? kClassUniformCont : kClassContinuous;
    } else if (nn == 2 && ni == 1 && nb == 0) {
      out.cls = kClassIntCont;
    } else if (ni == 1 && nb == 0 && nn >= 3) {
      out.cls = kClassIntManyCont;
    } else if (nc > 0) {
      out.cls = kClassMixed;
    } else if (ni == nu) {
      out.cls = kClassGInvar;
    } else if (nn == 1) {
      const double c = a_first_nonbin;
      double w, cp;
      if (sign == kRowSignG || c < 0) {
        w = p - v;
        cp = -c;
      } else {
        w = m + v;
        cp = c;
      }
      if (cp < 0) w = w - cp - 1;
      out.cls = nnu == 0 && nb == nu && std::fabs(w - std::fabs(c)) < tol2 &&
                        std::fabs(c) - nb < tol2
                    ? kClassIntBinaries
                    : kClassGKnap;
    } else {
      out.cls = kClassGKnap;
    }
  } else if (nn >= 2 && nb == 1 && !stale) {
    // Step 14: disaggregation.
    const double ay = a_binary;
    double Smin = 0, S = 0;
    bool bad = false;
    for (int q = begin; q < end; ++q) {
      const int j = decode(ar->subs[q]);
      const double a = ar->vals[q];
      if (a == 0.0 || masked(j) || fixed(j) || j == binary_col) continue;
      const double l = in_.lb[j], u = in_.ub[j];
      if (a > 0 && l > -kFiniteBound) Smin += a * l;
      else if (a < 0 && u < kFiniteBound) Smin += a * u;
      if (s * a > 0 && l == 0.0 && u < kFiniteBound) S += s * a * u;
      else bad = true;
    }
    auto fallback = [&] {
      if (nc > 0) {
        out.cls = kClassMixedBin;
        if (mode.full && in_.colmark && sign == kRowSignE) in_.colmark[binary_col] = 1;
      } else {
        out.cls = ni == nu ? kClassGInvar : kClassGKnap;
      }
    };
    const bool stored_ok = mode.full || all_stored_nonzero;
    if (!bad && sign != kRowSignE && stored_ok) {
      double w = have_rhs ? s * v : 0.0;
      if (s * ay > 0) w -= s * ay;
      const double B = std::fabs(ay);
      if (std::fabs(S - B) < tol2 && std::fabs(w) < tol2) out.cls = kClassDisaggEqual;
      else if (w <= 0 && B < S) out.cls = kClassDisaggLess;
      else if (w <= 0) out.cls = kClassDisagg;
      else out.cls = nc > 0 ? kClassMixedBin : (ni == nu ? kClassGInvar : kClassGKnap);
    } else {
      const bool activity =
          mode.rowbounds &&
          ((!bad && sign == kRowSignE && (Nmin == N || Nmax == N)) ||
           (bad && ((Nmax == N && (sign != kRowSignL || Nmin == N)) ||
                    (Nmax != N && Nmin == N && sign != kRowSignG))));
      if (activity && ni == 1) {
        out.cls = nc > 0 ? kClassMixedBin : (nu == 1 ? kClassGInvar : kClassGKnap);
        if (Nmin == N && sign != kRowSignG &&
            std::fabs((rmin + std::min(ay, 0.0) + Smin) - Smin) <= tol2)
          out.cls = kClassMixedZero;
      } else {
        fallback();
      }
    }
    return out;
  } else if (nn == 0) {
    // Pure binary row.
    double vv = v;
    const bool rhs_known = !mode.full || have_rhs;
    const double int_tol = mode.full ? ztol : tol2;
    if (stale || std::fabs(std::fabs(vv) - std::trunc(std::fabs(vv) + tol)) > int_tol) {
      out.cls = kClassKnap;
    } else if (nbw == 0) {
      if (!rhs_known) vv = rmin - m;
      const double A = s * vv + (s > 0 ? m : p);
      const double B = (s > 0 ? p : m) - s * vv;
      if (std::fabs(A - 1) <= tol2 || (sign == kRowSignE && std::fabs(B - 1) <= tol2)) {
        const bool first = std::fabs(A - 1) <= tol2;
        out.cls = (first ? s > 0 : s < 0) ? kClassGub : kClassGubComplement;
        out.gub = true;
        if (mode.full) {
          for (int q = begin; q < end; ++q) {
            const int j = decode(ar->subs[q]);
            if (ar->vals[q] != 0.0 && !fixed(j) && is_binary(j)) in_.gubmap[j] = i + 1;
          }
        }
      } else if (sign == kRowSignL && std::fabs(p - vv - 1) <= tol2) {
        out.cls = kClassGlbComplement;
      } else if (sign == kRowSignG && std::fabs(vv + m - 1) <= tol2) {
        out.cls = kClassGlb;
      } else if (p > 0 && m > 0 && mode.enable14 && mode.rowbounds && sign != kRowSignE &&
                 rmin == m && rmax == -p) {
        out.cls = kClassSignedGub;
        out.gub = true;
        if (mode.full && in_.colmark) {
          for (int q = begin; q < end; ++q) {
            const int j = decode(ar->subs[q]);
            const double a = ar->vals[q];
            if (a != 0.0 && !fixed(j) && is_binary(j) && s * a < 0) in_.colmark[j] = 1;
          }
        }
      } else {
        out.cls = kClassIKnap;
      }
    } else if (nbw == 1) {
      const double c = c_weight;
      if (!rhs_known) vv = rmin - m + (c < 0 ? c : 0.0);
      double w = s * vv + (s > 0 ? m : p);
      if (s * c < 0) w -= s * c;
      const double ac = std::fabs(c);
      const bool fits = ac - (nb - 1) < tol2;
      if (std::fabs(w - ac) < tol2 && fits) {
        out.cls = kClassPlantLoc;
      } else if (sign == kRowSignE) {
        const double w2 = p - vv + (c > 0 ? c : 0.0);
        out.cls = std::fabs(w2 - ac) < tol2 && fits ? kClassPlantLocEq : kClassWeightedKnap;
      } else {
        out.cls = kClassWeightedKnap;
      }
      if (mode.full && in_.colmark &&
          (out.cls == kClassPlantLoc || out.cls == kClassPlantLocEq))
        in_.colmark[weighted] = nb > 19 ? nb / 10 : 1;
    } else {
      out.cls = kClassKnap;
    }
  }

  if (!mode.full) return out;
  const bool done = out.cls == kClassIntCont || out.cls == kClassIntManyCont ||
                    out.cls == kClassGInvar || out.cls == kClassIntBinaries ||
                    out.cls == kClassGKnap;
  if (done) return out;

  // Step 15: knapsack mark.
  if (out.cls == kClassKnap) {
    int& flags = lp->row_flags[i];
    const int P = npos, Nn = nneg;
    if (sign != kRowSignG && Nn == 1 && std::fabs(v) <= ztol) flags |= kRowFlagKnapsackConflict;
    if (P == 1 && sign != kRowSignL && std::fabs(v) <= ztol)
      flags |= kRowFlagKnapsackConflict;
    if (!(flags & kRowFlagKnapsackConflict) && nfree > 0) {
      const double k = amax + amin;
      const double lside = v + Sneg;
      const double gside = Spos - v;
      if ((sign != kRowSignG && lside + (std::fabs(lside) + 1) * mode.tbig < k) ||
          (sign != kRowSignL && gside + (std::fabs(gside) + 1) * mode.tbig < k))
        flags |= kRowFlagKnapsackConflict;
    }
  }

  // Step 16: variable-upper-bound rows.
  if (nb == ni && nb > 1 && nc == 1 && in_.lb[cont_col] >= 0 &&
      ((sign == kRowSignL && nb == npos && a_cont < 0 && v > tol2) ||
       (sign == kRowSignG && nb == nneg && a_cont > 0 && v < -tol2))) {
    if (!lp->vub_col) IntCalloc(&lp->vub_col, static_cast<alloc_count>(lp->nrows) + 1, PM_HERE);
    if (lp->vub_col && in_.rowmark && in_.rowmark[i] != 1) {
      in_.rowmark[i] = 1;
      lp->vub_col[i] = cont_col;
      ++lp->n_vub_rows;
    }
  }
  return out;
}

// The stored values of an ill-conditioned row call for a refresh.
bool ill_row_suspect(const lpdata* lp, int i, double tol) {
  const int N = lp->row_nterms[i], Nmin = lp->row_nfin_min[i], Nmax = lp->row_nfin_max[i];
  const double rmin = lp->row_minres[i], rmax = lp->row_maxres[i];
  switch (lp->row_sign[i]) {
    case kRowSignE:
      return Nmin == N && Nmax == N && (rmin < rmax - tol || rmin < -tol || rmax > tol);
    case kRowSignL:
      return (Nmin == N && rmin < -tol) || (rmin < rmax - tol && Nmin == N && Nmax == N - 1) ||
             (Nmax == N - 1 && rmax > tol);
    case kRowSignG:
      return (Nmax == N && rmax > tol) || (rmin < rmax - tol && Nmin == N - 1 && Nmax == N) ||
             (Nmin == N - 1 && rmin < -tol);
    default:
      return false;
  }
}

}  // namespace

int lpdata_rowcla(lpdata* lp, ModelRecord* model, signed char* classes, char* rowmark, int* ngub,
                  int* maxgub, int enable14, int* intmap, double tol, double tol2,
                  const int* int_lb, const int* int_ub, int, int* colmark,
                  int* infeasible_row, const double* lb, const double* ub, const double* rhs,
                  int rhs_reduced, double* work, int* gubmap) {
  const int n = lp->ncols, m = lp->nrows;
  if (!lb || !ub) {
    if (!work || PMgetLPData(model, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, work, work + n) != 0)
      return PMERR_INTERNAL_ERROR;
    lb = work;
    ub = work + n;
  }
  *infeasible_row = 0;
  if (colmark) std::fill(colmark, colmark + n, 0);
  std::fill(gubmap, gubmap + n, 0);
  const bool rowbounds = lp->row_nterms != nullptr;
  const Mode mode{true, rowbounds, enable14 != 0, model != nullptr,
                  std::min(tol / 100, 1e-6), std::max(tol, 1e-5), tol, tol2};
  const Inputs in_{lp, model, intmap, int_lb, int_ub, lb, ub, rhs, rhs_reduced != 0, nullptr,
                   colmark, gubmap, rowmark, lp->extra_cols};
  int gubs = 0;
  for (int i = 0; i < m; ++i) {
    lp->row_status[i] &= ~kRowIntegralCoefs;
    if (lp->row_flags) lp->row_flags[i] &= ~kRowFlagKnapsackConflict;
    if (lp->row_sign[i] == kRowSignFree) {
      classes[i] = kClassRedundant;
      continue;
    }
    if (lp->row_status[i] & (kRowDeleted | kRowNonlinear)) {
      classes[i] = (lp->row_status[i] & kRowNonlinear) ? kClassNonlinear : kClassRedundant;
      continue;
    }
    // Step 4: refresh.
    if (rowbounds && ((rhs && !rhs_reduced) || model)) {
      bool refresh = (lp->row_status[i] & kRowStale) != 0;
      if (!refresh && (lp->row_status[i] & kRowIllConditioned) &&
          !in(std::begin(kStableClasses), std::end(kStableClasses), classes[i]))
        refresh = ill_row_suspect(lp, i, tol);
      if (refresh) {
        if (rhs && !rhs_reduced)
          lpdata_setup_rowbounds_irow(lp, rhs, lb, ub, intmap, int_lb, int_ub, i, nullptr);
        else
          lpdata_setup_rowbounds_irow_prob(model, lp, lb, ub, nullptr, intmap, int_lb, int_ub, i);
      }
    }
    classes[i] = kClassInfeasible;
    const Outcome o = classify(in_, mode, i);
    if (o.infeasible) {
      *infeasible_row = -(i + 1);
      return 0;
    }
    classes[i] = static_cast<signed char>(o.cls);
    if (o.integral) lp->row_status[i] |= kRowIntegralCoefs;
    if (o.gub) ++gubs;
  }
  // Step 17: rows with many GUB members.
  int largest = 0;
  const lmat* ar = lp->arow;
  for (int i = 0; i < m; ++i) {
    const int cls = classes[i];
    const int len = ar->adjlist[i + 1] - ar->adjlist[i];
    if (cls == kClassGub) {
      largest = std::max(largest, len);
      continue;
    }
    if (in(std::begin(kNoGubCount), std::end(kNoGubCount), cls)) continue;
    int members = 0;
    for (int q = ar->adjlist[i]; q < ar->adjlist[i + 1]; ++q) {
      const int g = gubmap[decode(ar->subs[q])];
      if (g >= 1 && g <= m) ++members;
    }
    if (members > kManyGubMembers) {
      lp->row_status[i] |= kRowManyGubMembers;
      largest = std::max(largest, members);
    }
  }
  if (ngub) *ngub = gubs;
  if (maxgub) *maxgub = largest;
  return 0;
}

int lpdata_rowcla_irow(lpdata* lp, int i, int enable14, const int* intmap, const int* int_lb,
                       const int* int_ub, int, int* infeas, double tol, double tol2,
                       const double* lb, const double* ub, const double* rhs, const int* mask,
                       int* integral_coefs) {
  *infeas = 0;
  if (integral_coefs) *integral_coefs = 0;
  if (lp->row_sign[i] == kRowSignFree) return kClassRedundant;
  if (lp->row_status[i] & (kRowDeleted | kRowNonlinear))
    return (lp->row_status[i] & kRowNonlinear) ? kClassNonlinear : kClassRedundant;
  const bool rowbounds = lp->row_nterms != nullptr;
  if (rowbounds && (lp->row_status[i] & kRowStale))
    lpdata_setup_rowbounds_irow(lp, rhs, lb, ub, intmap, int_lb, int_ub, i, mask);
  const Mode mode{false, rowbounds, enable14 != 0, false, tol / 100, std::max(tol, 1e-5), tol,
                  tol2};
  const Inputs in_{lp, nullptr, const_cast<int*>(intmap), int_lb, int_ub, lb, ub, rhs, false,
                   mask, nullptr, nullptr, nullptr, lp->extra_cols};
  const Outcome o = classify(in_, mode, i);
  if (o.infeasible) *infeas = -1;
  if (integral_coefs && o.integral) *integral_coefs |= 1;
  return o.cls;
}

int lpdata_rowcla_irow_no_rowbounds(lpdata* lp, int i, const int* intmap, const void*,
                                    int* out_zero, const double* lb, const double* ub,
                                    const double* rhs, double tol, double tol2, const int* mask,
                                    int* integral_coefs) {
  if (out_zero) *out_zero = 0;
  if (integral_coefs) *integral_coefs = 0;
  if (lp->row_sign[i] == kRowSignFree) return kClassRedundant;
  if (lp->row_status[i] & (kRowDeleted | kRowNonlinear))
    return (lp->row_status[i] & kRowNonlinear) ? kClassNonlinear : kClassRedundant;
  const Mode mode{false, false, false, false, tol / 100, std::max(tol, 1e-5), tol, tol2};
  const Inputs in_{lp, nullptr, const_cast<int*>(intmap), nullptr, nullptr, lb, ub, rhs, false,
                   mask, nullptr, nullptr, nullptr, lp->extra_cols};
  const Outcome o = classify(in_, mode, i);
  if (integral_coefs && o.integral) *integral_coefs = 1;
  return o.cls;
}

}  // namespace pm

// Integrality tests and violation lists over an `ipdata` (see intcheck.h).
#include "mip/data/intcheck.h"

#include <cmath>
#include <cstring>

#include "mip/data/integrality.h"

namespace pm {

namespace {

inline int flags_of(const ::ipdata* ipd, int j) { return ipd->col_flags ? ipd->col_flags[j] : 0; }

// Fractional by the main or the tight test.
inline bool fractional(const ::ipdata* ipd, int j, double f, double x, const IntTolerances& t) {
  return fails_main_test(f, x, t) || fails_tight_test(f, flags_of(ipd, j), kColTightIntegrality, t);
}

// f of column j at position p with the threshold rule of the lists.
inline double list_fractionality(const ::ipdata* ipd, int p, int j, double x) {
  double phi = int_fraction(x);
  if (ipd->int_thresh && ipd->col_flags && !(ipd->col_flags[j] & kColNoThreshold)) {
    const double c = ipd->int_thresh[p];
    if (c > 1 && x < c) phi = (c - x) / c;
  }
  return int_distance(phi);
}

inline bool tight_fails(const ::ipdata* ipd, int j, double f, const IntTolerances& t) {
  return ipd->col_flags && fails_tight_test(f, ipd->col_flags[j], kColTightIntegrality, t);
}

// Moves the slight group (written backwards from the end of `list`) behind
// the front group; returns the end of both.
int join_groups(int* list, int front, int slight, int capacity) {
  if (slight > 0) std::memmove(list + front, list + capacity - slight, sizeof(int) * slight);
  return front + slight;
}

}  // namespace

int ipdata_is_x_int(const ::ipdata* ipd, const double* x, double* sum, int, double tau,
                    double rho) {
  if (sum) *sum = 0.0;
  const IntTolerances t = make_int_tolerances(tau, rho);
  int result = 1;
  bool outside = false;
  for (int p = 0; p < ipd->nint; ++p) {
    const int j = ipd->int_list[p];
    const double v_x = x[j];
    const int l = ipd->int_lb[p], u = ipd->int_ub[p];
    double v;
    if ((l >= kIntcheckLbFinite && v_x + tau < l) || (u <= kIntcheckUbFinite && v_x - tau > u)) {
      outside = true;
      v = 0.5;
    } else {
      v = fractionality(v_x);
    }
    if (fractional(ipd, j, v, v_x, t)) {
      result = 0;
      if (!sum) return 0;
      *sum += v;
    }
  }
  return outside ? 0 : result;
}

int ipdata_is_x_int3(const ::ipdata* ipd, const double* x, int* count, double tau, double rho) {
  const IntTolerances t = make_int_tolerances(tau, rho);
  int failing = 0;
  bool outside = false;
  for (int p = 0; p < ipd->nint; ++p) {
    const int j = ipd->int_list[p];
    const int l = ipd->int_lb[p], u = ipd->int_ub[p];
    double v;
    if ((l >= kIntcheckLbFinite && x[j] + tau < l) || (u <= kIntcheckUbFinite && x[j] - tau > u)) {
      outside = true;
      v = 0.5;
    } else {
      v = fractionality(x[j]);
    }
    if (fractional(ipd, j, v, x[j], t)) ++failing;
  }
  if (count) *count = failing;
  return failing == 0 && !outside ? 1 : 0;
}

int ipdata_numfrac_x(const ::ipdata* ipd, const double* x, double tau, double rho) {
  const IntTolerances t = make_int_tolerances(tau, rho);
  int count = 0;
  for (int p = 0; p < ipd->nint; ++p) {
    const int j = ipd->int_list[p];
    if (fractional(ipd, j, fractionality(x[j]), x[j], t)) ++count;
  }
  return count;
}

int ipdata_is_x_int2(const ::ipdata* ipd, const double* x, double tau, double rho) {
  return ipdata_numfrac_x(ipd, x, tau, rho);
}

int ipdata_x_vio_list(const ::ipdata* ipd, const double* x, int* list, int* nslight,
                      int* nfixfrac, int, double tau, double rho) {
  const IntTolerances t = make_int_tolerances(tau, rho);
  const int N = ipd->nint;
  int front = 0, slight = 0, fixfrac = 0;
  for (int p = 0; p < N; ++p) {
    const int j = ipd->int_list[p];
    const double f = list_fractionality(ipd, p, j, x[j]);
    if (ipd->int_lb[p] == ipd->int_ub[p]) {
      if (fractional(ipd, j, f, x[j], t)) ++fixfrac;
      continue;
    }
    const bool tight = tight_fails(ipd, j, f, t);
    if (!fails_main_test(f, x[j], t)) {
      if (tight) list[front++] = j;
    } else if (slightly_fractional(f, x[j], t) && !tight) {
      list[N - 1 - slight++] = j;
    } else {
      list[front++] = j;
    }
  }
  if (nslight) *nslight = slight;
  if (nfixfrac) *nfixfrac = fixfrac;
  return join_groups(list, front, slight, N);
}

int ipdata_x_vio_list_basis(const ::ipdata* ipd, const int* status, const double* x, int* list,
                            int* nslight, int* nint_listed, int* nfixfrac, double tau,
                            double rho) {
  const IntTolerances t = make_int_tolerances(tau, rho);
  const int N = ipd->nint;
  int front = 0, slight = 0, integral = 0, fixfrac = 0;
  // Integral columns are collected in a second pass into the slots after
  // the two fractional groups (their order is free).
  for (int p = 0; p < N; ++p) {
    const int j = ipd->int_list[p];
    if (status[j] < 0) continue;
    const double xj = x[j];
    const int l = ipd->int_lb[p], u = ipd->int_ub[p];
    if (l == u) {
      if (fractional(ipd, j, fractionality(xj), xj, t)) ++fixfrac;
      continue;
    }
    double f;
    if (xj < l - t.slack * (std::fabs(static_cast<double>(l)) + 1) ||
        xj > u + t.slack * (std::fabs(static_cast<double>(u)) + 1))
      f = 0.5;
    else
      f = list_fractionality(ipd, p, j, xj);
    const bool tight = tight_fails(ipd, j, f, t);
    if (fails_main_test(f, xj, t)) {
      if (slightly_fractional(f, xj, t) && !tight)
        list[N - 1 - slight++] = j;
      else
        list[front++] = j;
    } else if (tight) {
      list[front++] = j;
    } else {
      ++integral;
    }
  }
  const int listed = join_groups(list, front, slight, N);
  if (integral > 0) {
    int k = listed;
    for (int p = 0; p < N && k < listed + integral; ++p) {
      const int j = ipd->int_list[p];
      if (status[j] < 0) continue;
      const double xj = x[j];
      const int l = ipd->int_lb[p], u = ipd->int_ub[p];
      if (l == u) continue;
      if (xj < l - t.slack * (std::fabs(static_cast<double>(l)) + 1) ||
          xj > u + t.slack * (std::fabs(static_cast<double>(u)) + 1))
        continue;
      const double f = list_fractionality(ipd, p, j, xj);
      if (!fails_main_test(f, xj, t) && !tight_fails(ipd, j, f, t)) list[k++] = j;
    }
  }
  if (nslight) *nslight = slight;
  if (nint_listed) *nint_listed = integral;
  if (nfixfrac) *nfixfrac = fixfrac;
  return listed;
}

void ipdata_vio_ints(const ::ipdata* ipd, const double* x, int* n, int* cols, int* vals,
                     double* fracs, int* count, double tau, double rho) {
  const double ltau = count ? 0.1 * tau : tau;
  const double lrho = count ? 0.1 * rho : rho;
  const IntTolerances listing = make_int_tolerances(ltau, lrho);
  if (count) *count = 0;
  int k = 0;
  for (int p = 0; p < ipd->nint; ++p) {
    const int j = ipd->int_list[p];
    const double xj = x[j];
    const double phi = int_fraction(xj);
    const double f = int_distance(phi);
    if (!fractional(ipd, j, f, xj, listing)) continue;
    cols[k] = j;
    if (xj < ipd->int_lb[p]) {
      vals[k] = ipd->int_lb[p];
      fracs[k] = phi;
    } else if (xj > ipd->int_ub[p]) {
      vals[k] = ipd->int_ub[p] - 1;
      fracs[k] = phi;
    } else {
      const double w = std::trunc(xj);
      vals[k] = static_cast<int>(w);
      fracs[k] = xj - w;
    }
    if (count) {
      const double M = std::fabs(xj) + 1;
      if ((f > tau && f / M > rho) ||
          fails_tight_test(f, flags_of(ipd, j), kColTightIntegrality, listing))
        ++*count;
    }
    ++k;
  }
  *n = k;
}

void ipdata_compute_fracs(const ::ipdata* ipd, const double* x, int* n, int* cols, int* vals,
                          double* fracs, int inside_only) {
  int k = 0;
  for (int q = 0; q < *n; ++q) {
    const int j = cols[q];
    const int p = ipd->col2int[j];
    const double xj = x[j];
    const double w = std::trunc(xj);
    const double s = xj - w;
    const int l = ipd->int_lb[p], u = ipd->int_ub[p];
    int v;
    double fr;
    if (xj == u) {
      v = u - 1;
      fr = 0.001;
    } else if (xj == l) {
      v = l;
      fr = 0.999;
    } else if (inside_only) {
      continue;
    } else if (xj > u) {
      v = u - 1;
      fr = std::max(std::fabs(s), 1e-5);
    } else if (xj < l) {
      v = l;
      fr = std::max(std::fabs(s), 1e-5);
    } else {
      v = static_cast<int>(w);
      fr = s;
    }
    cols[k] = j;
    vals[k] = v;
    fracs[k] = fr;
    ++k;
  }
  *n = k;
}

}  // namespace pm

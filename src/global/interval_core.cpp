// Interval arithmetic core: outward rounding of computed ends, sum,
// difference, product, quotient and negation, intersection and hull, and
// the sum and average of a list of intervals.
//
// Rounding never switches the processor's rounding mode: a computed end is
// snapped to an integer within 100 machine epsilons, otherwise moved outward
// by a relative 2^-51 and an absolute smallest normal, never across zero.
#include <algorithm>
#include <cmath>

#include "global/interval.h"

namespace pm {

namespace {

constexpr double kSnap = 2.220446049250313e-14;      // 100 * 2^-52
constexpr double kShrink = 0.9999999999999996;       // 1 - 2^-51
constexpr double kStretch = 1.0000000000000004;      // 1 + 2^-51
constexpr double kTiny = 2.2250738585072014e-308;    // 2^-1022

// Clamp and snap shared by both directions; true when `out` is final.
inline bool clamp_or_snap(double v, double* out) {
  if (v <= -kIntervalInfinity) {
    *out = -kIntervalInfinity;
    return true;
  }
  if (v >= kIntervalInfinity) {
    *out = kIntervalInfinity;
    return true;
  }
  if (std::isnan(v)) {
    *out = v;
    return true;
  }
  const double n = std::floor(v + 0.5);
  if (std::fabs(n - v) <= kSnap) {
    *out = n;
    return true;
  }
  return false;
}

inline double lower_by(double v, double step) {
  double r;
  if (clamp_or_snap(v, &r)) return r;
  const double w = std::fma(v, v < 0 ? kStretch : kShrink, -step);
  if (v > 0) return w > 0 ? w : 0.0;
  return w < 0 ? w : 0.0;
}

inline double raise_by(double v, double step) {
  double r;
  if (clamp_or_snap(v, &r)) return r;
  const double w = std::fma(v, v < 0 ? kShrink : kStretch, step);
  if (v > 0) return w > 0 ? w : 0.0;
  return w < 0 ? w : 0.0;
}

}  // namespace

double OutwardLow(double v) { return lower_by(v, kTiny); }
double OutwardHigh(double v) { return raise_by(v, kTiny); }
double OutwardLowWide(double v) { return lower_by(v, 1e-5); }
double OutwardHighWide(double v) { return raise_by(v, 1e-5); }

void IntervalPlus(double* lo, double* hi, double xlo, double xhi, double ylo, double yhi) {
  const double l = OutwardLow(xlo + ylo), h = OutwardHigh(xhi + yhi);
  *lo = l;
  *hi = h;
}

void IntervalMinus(double* lo, double* hi, double xlo, double xhi, double ylo, double yhi) {
  const double dl = xlo == yhi ? 0.0 : xlo - yhi;
  const double dh = xhi == ylo ? 0.0 : xhi - ylo;
  *lo = OutwardLow(dl);
  *hi = OutwardHigh(dh);
}

void IntervalMultiply(double* lo, double* hi, double xlo, double xhi, double ylo, double yhi) {
  const double p[4] = {xlo * ylo, xlo * yhi, xhi * ylo, xhi * yhi};
  double l = OutwardLow(p[0]), h = OutwardHigh(p[0]);
  for (int k = 1; k < 4; ++k) {
    l = std::min(l, OutwardLow(p[k]));
    h = std::max(h, OutwardHigh(p[k]));
  }
  *lo = l;
  *hi = h;
}

void IntervalDivide(double* lo, double* hi, double a, double b, double c, double d) {
  double l = -kIntervalInfinity, h = kIntervalInfinity;
  if (a >= 0) {
    if (c > 0) {
      l = OutwardLow(a / d);
      h = OutwardHigh(b / c);
    } else if (d < 0) {
      l = OutwardLow(b / d);
      h = OutwardHigh(a / c);
    }
  } else if (b > 0) {
    if (c > 0) {
      l = OutwardLow(a / c);
      h = OutwardHigh(b / c);
    } else if (d < 0) {
      l = OutwardLow(b / d);
      h = OutwardHigh(a / d);
    }
  } else {
    if (c > 0) {
      l = OutwardLow(a / c);
      h = OutwardHigh(b / d);
    } else if (d < 0) {
      l = OutwardLow(b / c);
      h = OutwardHigh(a / d);
    } else if (c == 0 && d >= 1e30) {
      h = 0.0;
    } else if (c == 0 && d > 0) {
      h = OutwardHigh(b / d);
    } else if (c <= -1e30 && d == 0) {
      l = 0.0;
    } else if (c < 0 && d == 0) {
      l = OutwardLow(b / c);
    }
  }
  *lo = l;
  *hi = h;
}

void IntervalNegate(double* lo, double* hi, double xlo, double xhi) {
  const double l = -xhi, h = -xlo;
  *lo = l;
  *hi = h;
}

namespace {

// Relative gap (a - b) / max(1, |a|, |b|).
double relative_gap(double a, double b) {
  return (a - b) / std::max({1.0, std::fabs(a), std::fabs(b)});
}

}  // namespace

int IntervalIntersect(double* lo, double* hi, double xlo, double xhi, double ylo, double yhi) {
  double l, h;
  if (xlo > yhi) {
    if (relative_gap(yhi, xlo) < -1e-10) return 3;
    l = h = xlo;
  } else if (ylo > xhi) {
    if (relative_gap(xhi, ylo) < -1e-10) return 3;
    l = h = xhi;
  } else {
    l = std::max(xlo, ylo);
    h = std::min(xhi, yhi);
  }
  if (lo) *lo = l;
  if (hi) *hi = h;
  return 0;
}

void IntervalUnion(double* lo, double* hi, double xlo, double xhi, double ylo, double yhi) {
  const double l = std::min(xlo, ylo), h = std::max(xhi, yhi);
  *lo = l;
  *hi = h;
}

void IntervalSum(const double* los, const double* his, int n, double* lo, double* hi) {
  double l = 0.0, h = 0.0;
  for (int i = 0; i < n; ++i) IntervalPlus(&l, &h, l, h, los[i], his[i]);
  *lo = l;
  *hi = h;
}

void IntervalAvg(const double* los, const double* his, int n, double* lo, double* hi) {
  double l, h;
  IntervalSum(los, his, n, &l, &h);
  IntervalDivide(&l, &h, l, h, n, n);
  *lo = l;
  *hi = h;
}

}  // namespace pm

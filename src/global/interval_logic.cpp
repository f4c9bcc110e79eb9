// Interval enclosures of the comparison, logical and list operators: truth
// intervals of the comparisons, AND, OR and NOT, the conditional, the
// maximum, minimum and sample standard deviation of a list, log-gamma and
// the error function.
#include <algorithm>
#include <cmath>

#include "global/calc_kernels.h"
#include "global/erf.h"
#include "global/interval.h"

namespace pm {

namespace {

inline void put(double* lo, double* hi, double l, double h) {
  *lo = l;
  *hi = h;
}

// [1,1] when `yes`, [0,0] when `no`, else [0,1].
inline void truth(double* lo, double* hi, bool yes, bool no) {
  if (yes) return put(lo, hi, 1.0, 1.0);
  if (no) return put(lo, hi, 0.0, 0.0);
  put(lo, hi, 0.0, 1.0);
}

inline bool surely_true(double l, double h) { return l > 0 || h < 0; }
inline bool surely_false(double l, double h) { return l == 0 && h == 0; }

}  // namespace

void IntervalEqual(double* lo, double* hi, double xlo, double xhi, double ylo, double yhi) {
  truth(lo, hi, xlo == ylo && ylo == xhi && xhi == yhi, xlo > yhi || xhi < ylo);
}
void IntervalNotequal(double* lo, double* hi, double xlo, double xhi, double ylo, double yhi) {
  truth(lo, hi, xlo > yhi || xhi < ylo, false);
}
void IntervalLtoreq(double* lo, double* hi, double xlo, double xhi, double ylo, double yhi) {
  truth(lo, hi, xhi <= ylo, xlo > yhi);
}
void IntervalGtoreq(double* lo, double* hi, double xlo, double xhi, double ylo, double yhi) {
  truth(lo, hi, xlo >= yhi, xhi < ylo);
}
void IntervalLthan(double* lo, double* hi, double xlo, double xhi, double ylo, double yhi) {
  truth(lo, hi, xhi < ylo, xlo >= yhi);
}
void IntervalGthan(double* lo, double* hi, double xlo, double xhi, double ylo, double yhi) {
  truth(lo, hi, xlo > yhi, xhi <= ylo);
}

void IntervalExtAnd(const double* los, const double* his, int n, double* lo, double* hi) {
  bool all_true = true;
  for (int i = 0; i < n; ++i) {
    if (surely_false(los[i], his[i])) return put(lo, hi, 0.0, 0.0);
    all_true = all_true && surely_true(los[i], his[i]);
  }
  truth(lo, hi, all_true, false);
}

void IntervalExtOr(const double* los, const double* his, int n, double* lo, double* hi) {
  bool all_false = true;
  for (int i = 0; i < n; ++i) {
    if (surely_true(los[i], his[i])) return put(lo, hi, 1.0, 1.0);
    all_false = all_false && surely_false(los[i], his[i]);
  }
  truth(lo, hi, false, all_false);
}

void IntervalNot(double* lo, double* hi, double xlo, double xhi) {
  truth(lo, hi, surely_false(xlo, xhi), surely_true(xlo, xhi));
}

void IntervalIf(double* lo, double* hi, double tol, double clo, double chi, double tlo,
                double thi, double flo, double fhi) {
  const double t = std::max(tol, 2.220446049250313e-16);
  if (clo >= t || chi <= -t) return put(lo, hi, tlo, thi);
  if (chi < t && clo > -t) return put(lo, hi, flo, fhi);
  put(lo, hi, std::min(tlo, flo), std::max(thi, fhi));
}

void IntervalMax(const double* los, const double* his, int n, double* lo, double* hi) {
  double l = -1e30, h = -1e30;
  for (int i = 0; i < n; ++i) {
    l = std::max(l, los[i]);
    h = std::max(h, his[i]);
  }
  put(lo, hi, l, h);
}

void IntervalMin(const double* los, const double* his, int n, double* lo, double* hi) {
  double l = 1e30, h = 1e30;
  for (int i = 0; i < n; ++i) {
    l = std::min(l, los[i]);
    h = std::min(h, his[i]);
  }
  put(lo, hi, l, h);
}

void IntervalStdev(const double* los, const double* his, int n, double* lo, double* hi) {
  if (n <= 1) return put(lo, hi, 0.0, 0.0);
  double ml, mh, sl = 0.0, sh = 0.0;
  IntervalAvg(los, his, n, &ml, &mh);
  for (int i = 0; i < n; ++i) {
    double dl, dh;
    IntervalMinus(&dl, &dh, los[i], his[i], ml, mh);
    IntervalSqr(&dl, &dh, dl, dh);
    IntervalPlus(&sl, &sh, sl, sh, dl, dh);
  }
  IntervalDivide(&sl, &sh, sl, sh, n - 1.0, n - 1.0);
  IntervalSqrt(&sl, &sh, sl, sh);
  // a zero deviation is reported at the smallest positive width the
  // derivative code can divide by
  put(lo, hi, std::max(sl, 2.220446049250313e-16), sh);
}

int IntervalLgm(double* lo, double* hi, double xlo, double xhi) {
  constexpr double kMinPoint = 1.4616321449653713, kMinValue = -0.12148629054713904;
  auto lg = [](double x, bool high) {
    double v = 0.0;
    if (CalcLogGama(1, x, 1.0, &v, nullptr) != 0) return high ? kIntervalInfinity : kMinValue;
    return v;
  };
  double l, h;
  if (xlo >= kMinPoint) {
    if (xhi - xlo < 2.220446049250313e-14) {
      l = h = lg(0.5 * (xlo + xhi), false);
    } else {
      l = lg(xlo, false);
      h = lg(xhi, true);
    }
  } else if (xhi == 0) {
    l = kMinValue;
    h = kIntervalInfinity;
  } else if (xhi < 0) {
    l = h = kIntervalInfinity;
  } else if (xhi <= kMinPoint) {
    l = lg(xhi, false);
    h = lg(xlo, true);
  } else {
    l = kMinValue;
    h = std::max(lg(xlo, true), lg(xhi, true));
  }
  // the Stirling kernel is good to about 1e-11: widen by more than that
  auto widen = [](double v, double dir) { return v + dir * 1e-10 * std::max(1.0, std::fabs(v)); };
  put(lo, hi, OutwardLow(widen(l, -1)), OutwardHigh(widen(h, 1)));
  return 0;
}

void IntervalErf(double* lo, double* hi, double xlo, double xhi) {
  auto round_low = [](double v) { return (v > -1 && v < 1) ? OutwardLow(v) : v; };
  auto round_high = [](double v) { return (v > -1 && v < 1) ? OutwardHigh(v) : v; };
  const double l = xlo < -8 ? -1.0 : xlo > 8 ? PMerf(8.0) : PMerf(xlo);
  const double h = xhi > 8 ? 1.0 : PMerf(std::max(xhi, -8.0));
  put(lo, hi, round_low(l), round_high(h));
}

}  // namespace pm

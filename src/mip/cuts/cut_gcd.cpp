// Two-step combination helpers: bounded loops over the multiples of the
// larger step, each completed with the fitting multiple of the smaller one.
#include "mip/cuts/cut_gcd.h"

#include <algorithm>
#include <cmath>

namespace pm {

namespace {

// Common refusals: negative or NaN input, both steps zero, too many rounds.
bool gives_up(double a, double b, double c, double* hi, double* lo) {
  if (!(c >= 0) || !(a >= 0) || !(b >= 0)) return true;
  *hi = std::max(a, b);
  *lo = std::min(a, b);
  return *hi == 0 || c / *hi > 1e4;
}

}  // namespace

double pmttngp(double a, double b, double c) {
  double hi, lo;
  if (gives_up(a, b, c, &hi, &lo)) return c;
  const int n = static_cast<int>(std::trunc(c / hi));
  double best = n * hi;
  if (lo == 0) return best;
  for (int i = 0; i <= n; ++i) {
    const double base = i * hi;
    const double r = (c - base) / lo;
    if (r > 1e8) return c;
    const double m = std::max(std::trunc(r), 0.0);
    best = std::max(best, m * lo + base);
  }
  return best;
}

double pmttngp_ge(double a, double b, double c) {
  double hi, lo;
  if (gives_up(a, b, c, &hi, &lo)) return c;
  const double target = c - (std::fabs(c) + 1) * 1e-10;
  int n = static_cast<int>(std::trunc(c / hi));
  double best = n * hi;
  if (target > best) best = ++n * hi;
  if (lo == 0) return best;
  for (int i = 0; i <= n; ++i) {
    const double base = i * hi;
    const double r = (c - base) / lo;
    if (r > 1e8) return c;
    const double m = std::max(std::trunc(r), 0.0);
    double value = m * lo + base;
    if (target > value) value = (m + 1) * lo + base;
    best = std::min(best, value);
  }
  return best;
}

}  // namespace pm

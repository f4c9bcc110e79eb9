// The one integrality rule of the MIP side: the fractional part of a value,
// its distance to an integer, and the absolute, relative and tight
// tolerance tests. The integrality tests over an `ipdata` (intcheck.cpp) and
// the simplex's fractional basics (simplex/polish/fracint.cpp) both decide
// "integral" with these, so that the search, the cuts and the heuristics
// agree.
#pragma once

#include <algorithm>
#include <cmath>

namespace pm {

// Beyond this magnitude a value counts as integral.
inline constexpr double kIntegralityLargest = 2147483646.0;

// Tolerances derived from the absolute tolerance a and the relative one r.
struct IntTolerances {
  double abs = 1e-6;      // a
  double rel = 8e-6;      // r
  double tight = 0.0;     // max(min(a^2, 1e-10), 1e-16): for columns that ask for it
  double slack = 0.0;     // max(r, 1e-5, a): bound slack before a value counts as outside
  double weak_abs = 0.0;  // min(100 a, 1e-4): "slightly fractional" limit
  double weak_rel = 0.0;  // min(100 r, 1e-4)
};

// The tolerances of (a, r).
inline IntTolerances make_int_tolerances(double a, double r) {
  IntTolerances t;
  t.abs = a;
  t.rel = r;
  t.tight = std::max(std::min(a * a, 1e-10), 1e-16);
  t.slack = std::max({r, 1e-5, a});
  t.weak_abs = std::min(100.0 * a, 1e-4);
  t.weak_rel = std::min(100.0 * r, 1e-4);
  return t;
}

// phi(x) = |x - trunc(x)|, or 0 when |x| exceeds kIntegralityLargest.
inline double int_fraction(double x) {
  return std::fabs(x) > kIntegralityLargest ? 0.0 : std::fabs(x - std::trunc(x));
}

// f = min(phi, 1 - phi), in [0, 0.5].
inline double int_distance(double phi) { return std::min(phi, 1.0 - phi); }

// Fractionality of x: int_distance(int_fraction(x)).
inline double fractionality(double x) { return int_distance(int_fraction(x)); }

// The main test: f above the absolute tolerance or, relative to |x| + 1,
// above the relative one.
inline bool fails_main_test(double f, double x, const IntTolerances& t) {
  return f > t.abs || f / (std::fabs(x) + 1.0) > t.rel;
}

// The tight test of columns whose flags carry `tight_bit`.
inline bool fails_tight_test(double f, int flags, int tight_bit, const IntTolerances& t) {
  return (flags & tight_bit) != 0 && f > t.tight;
}

// "Slightly fractional": within the weak limits.
inline bool slightly_fractional(double f, double x, const IntTolerances& t) {
  return f <= t.weak_abs || f / (std::fabs(x) + 1.0) <= t.weak_rel;
}

}  // namespace pm

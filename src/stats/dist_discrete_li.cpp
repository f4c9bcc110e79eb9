// Interpolating variants of the discrete distribution functions: integer
// arguments given as reals are split into their two neighbouring integers
// and the function values at all corners are interpolated multilinearly.
#include <cmath>
#include <climits>

#include "pemlo.h"
#include "stats/distributions.h"

namespace pm {

namespace {

constexpr int kMaxSplits = 4;
// Points beyond this magnitude behave like it (the functions are constant
// that far out); parameters beyond it are refused.
constexpr double kIntLimit = INT_MAX / 2;

enum class CodeRule { kStopOnFailure, kStopOnAnyCode, kPoisson };

// Evaluates eval(corner ints, &value) at the 2^count corners of the split
// values (the last one varying fastest) and writes the weighted sum.
template <typename Eval>
int interpolate(double* result, const double* values, int count, bool first_is_point,
                CodeRule rule, Eval&& eval) {
  int base[kMaxSplits];
  double frac[kMaxSplits];
  for (int i = 0; i < count; ++i) {
    double v = values[i];
    if (std::isnan(v)) return i == 0 && first_is_point ? PMERR_DIST_INVALID_X : PMERR_DIST_INVALID_PARAMS;
    if (std::fabs(v) > kIntLimit) {
      if (!(i == 0 && first_is_point)) return PMERR_DIST_INVALID_PARAMS;
      v = std::copysign(kIntLimit, v);
    }
    const double f = std::floor(v);
    base[i] = static_cast<int>(f);
    frac[i] = v - f;
  }
  double sum = 0.0;
  int code = 0;
  for (int corner = 0; corner < (1 << count); ++corner) {
    int args[kMaxSplits];
    double weight = 1.0;
    for (int i = 0; i < count; ++i) {
      const int bit = (corner >> (count - 1 - i)) & 1;
      args[i] = base[i] + bit;
      weight *= bit ? frac[i] : 1.0 - frac[i];
    }
    double value = 0.0;
    code = eval(args, &value);
    if (code != 0 && (rule == CodeRule::kStopOnAnyCode || code != PMERR_DIST_TRUNCATED)) return code;
    sum += weight * value;
  }
  if (rule == CodeRule::kPoisson && code == PMERR_DIST_TRUNCATED) code = 0;
  *result = sum;
  return code;
}

// Integer results of an inverse, as doubles.
template <typename Inverse>
auto as_real(Inverse&& inverse) {
  return [inverse](const int* args, double* value) {
    int k = 0;
    const int code = inverse(args, &k);
    *value = k;
    return code;
  };
}

}  // namespace

int PMcalcPdfBinomialLI(double* r, double x, double n, double q) {
  const double v[] = {x, n};
  return interpolate(r, v, 2, true, CodeRule::kStopOnFailure,
                     [&](const int* a, double* out) { return PMcalcPdfBinomial(a[0], a[1], out, q); });
}

int PMcalcCdfBinomialLI(double* r, double x, double n, double q) {
  const double v[] = {x, n};
  return interpolate(r, v, 2, true, CodeRule::kStopOnFailure,
                     [&](const int* a, double* out) { return PMcalcCdfBinomial(a[0], a[1], out, q); });
}

int PMcalcCdfInverseBinomialLI(double* r, double p, double n, double q) {
  const double v[] = {n};
  return interpolate(r, v, 1, false, CodeRule::kStopOnFailure, as_real([p, q](const int* a, int* k) {
                       return PMcalcCdfInverseBinomial(a[0], k, p, q);
                     }));
}

int PMcalcPdfHyperGeometricLI(double* r, double x, double N, double K, double n) {
  const double v[] = {x, N, K, n};
  return interpolate(r, v, 4, true, CodeRule::kStopOnAnyCode, [&](const int* a, double* out) {
    return PMcalcPdfHyperGeometric(a[0], a[1], a[2], a[3], out);
  });
}

int PMcalcCdfHyperGeometricLI(double* r, double x, double N, double K, double n) {
  const double v[] = {x, N, K, n};
  return interpolate(r, v, 4, true, CodeRule::kStopOnAnyCode, [&](const int* a, double* out) {
    return PMcalcCdfHyperGeometric(a[0], a[1], a[2], a[3], out);
  });
}

int PMcalcCdfInverseHyperGeometricLI(double* r, double p, double N, double K, double n) {
  const double v[] = {N, K, n};
  return interpolate(r, v, 3, false, CodeRule::kStopOnAnyCode, as_real([p](const int* a, int* k) {
                       return PMcalcCdfInverseHyperGeometric(a[0], a[1], a[2], k, p);
                     }));
}

int PMcalcPdfNegativeBinomialLI(double* r, double x, double rr, double q) {
  const double v[] = {x};
  return interpolate(r, v, 1, true, CodeRule::kStopOnFailure,
                     [&](const int* a, double* out) { return PMcalcPdfNegativeBinomial(a[0], out, rr, q); });
}

int PMcalcCdfNegativeBinomialLI(double* r, double x, double rr, double q) {
  const double v[] = {x};
  return interpolate(r, v, 1, true, CodeRule::kStopOnFailure,
                     [&](const int* a, double* out) { return PMcalcCdfNegativeBinomial(a[0], out, rr, q); });
}

int PMcalcPdfGeometricLI(double* r, double x, double q) {
  const double v[] = {x};
  return interpolate(r, v, 1, true, CodeRule::kStopOnFailure,
                     [&](const int* a, double* out) { return PMcalcPdfGeometric(a[0], out, q); });
}

int PMcalcCdfGeometricLI(double* r, double x, double q) {
  const double v[] = {x};
  return interpolate(r, v, 1, true, CodeRule::kStopOnFailure,
                     [&](const int* a, double* out) { return PMcalcCdfGeometric(a[0], out, q); });
}

int PMcalcPdfPoissonLI(double* r, double x, double lambda) {
  const double v[] = {x};
  return interpolate(r, v, 1, true, CodeRule::kPoisson,
                     [&](const int* a, double* out) { return PMcalcPdfPoisson(a[0], out, lambda); });
}

int PMcalcCdfPoissonLI(double* r, double x, double lambda) {
  const double v[] = {x};
  return interpolate(r, v, 1, true, CodeRule::kPoisson,
                     [&](const int* a, double* out) { return PMcalcCdfPoisson(a[0], out, lambda); });
}

int PMcalcPdfLogarithmicLI(double* r, double x, double theta) {
  const double v[] = {x};
  return interpolate(r, v, 1, true, CodeRule::kStopOnFailure,
                     [&](const int* a, double* out) { return PMcalcPdfLogarithmic(a[0], out, theta); });
}

int PMcalcCdfLogarithmicLI(double* r, double x, double theta) {
  const double v[] = {x};
  return interpolate(r, v, 1, true, CodeRule::kStopOnFailure,
                     [&](const int* a, double* out) { return PMcalcCdfLogarithmic(a[0], out, theta); });
}

int PMcalcPdfBetaBinomialLI(double* r, double x, double n, double a, double b) {
  const double v[] = {x, n};
  return interpolate(r, v, 2, true, CodeRule::kStopOnFailure, [&](const int* s, double* out) {
    return PMcalcPdfBetaBinomial(s[0], s[1], out, a, b);
  });
}

int PMcalcCdfBetaBinomialLI(double* r, double x, double n, double a, double b) {
  const double v[] = {x, n};
  return interpolate(r, v, 2, true, CodeRule::kStopOnFailure, [&](const int* s, double* out) {
    return PMcalcCdfBetaBinomial(s[0], s[1], out, a, b);
  });
}

int PMcalcCdfInverseBetaBinomialLI(double* r, double p, double n, double a, double b) {
  const double v[] = {n};
  return interpolate(r, v, 1, false, CodeRule::kStopOnFailure, as_real([p, a, b](const int* s, int* k) {
                       return PMcalcCdfInverseBetaBinomial(s[0], k, p, a, b);
                     }));
}

}  // namespace pm

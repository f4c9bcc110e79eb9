// Distributions evaluated through the incomplete gamma and beta functions
// with limiting points: gamma, chi-square, exponential, F and Student t.
//
// Search ranges: the inverses and limiting points search within the ranges
// their algorithms name, widened by factors of 10 (up to 1e300, or down to
// 1e-300 for the F law's lower end) whenever the target does not change
// sign inside them, so that heavy tails and large scales reach their true
// quantiles.
#include <cmath>

#include "pemlo.h"
#include "stats/dist_common.h"
#include "stats/dist_kernels.h"
#include "stats/dist_rooter.h"
#include "stats/distributions.h"

namespace pm {

using namespace dist;

namespace {

constexpr double kSideUpper = 1.0;
constexpr double kHugeShape = 1e15;

// ln Gamma(k), exact through the factorial for small integral k.
double log_gamma_shape(double k) {
  if (PMI_isNumberInteger(k) && k <= 12.0) {
    const int m = static_cast<int>(std::floor(k + 0.5));
    return std::log(static_cast<double>(PMI_getFactorial(m - 1)));
  }
  double lg = 0.0;
  PMI_calcLogGama(&lg, k);
  return lg;
}

// Widens hi (by factors of 10) until g(hi) >= 0 for an increasing target g,
// or g(hi) <= 0 for a decreasing one.
template <typename Target>
int widen_upper(Target& target, double* hi, bool increasing) {
  while (*hi < kWidestBound) {
    double g = 0.0;
    int code = target(*hi, &g);
    if (code == PMERR_DIST_TRUNCATED) code = 0;
    if (code != 0) return code;
    if (increasing ? g >= 0.0 : g <= 0.0) break;
    *hi *= 10.0;
  }
  return 0;
}

// Root of (density - 1e-13) on a limiting-point search.
template <typename Density>
int limiting_search(Density&& density, double lo, double hi, double a, double b,
                    bool upper, double* result) {
  auto target = [&](double x, double* g) {
    double f = 0.0;
    const int code = density(&f, x);
    *g = f - kLimitDensity;
    return code;
  };
  if (upper) {
    const int code = widen_upper(target, &hi, false);
    if (code != 0) return code;
  }
  return rooter_search(target, lo, hi, a, b, result);
}

}  // namespace

// ---- gamma ----------------------------------------------------------------

int PMI_calcPdfGammaForLimit(double* r, double x, double s, double k) {
  if (x <= 0.0) {
    *r = 0.0;
    return 0;
  }
  *r = std::exp((k - 1.0) * std::log(x) - x / s - k * std::log(s) - log_gamma_shape(k));
  return 0;
}

int PMcalcLimitingXGamma(double* r, double s, double k, double side) {
  if (s <= 0.0) return PMERR_DIST_SCALE_OUT_OF_RANGE;
  if (k <= 0.0) return PMERR_DIST_SHAPE_OUT_OF_RANGE;
  auto density = [&](double* f, double x) { return PMI_calcPdfGammaForLimit(f, x, s, k); };
  if (k <= 1.0) {
    if (side != kSideUpper) return PMERR_DIST_NO_PDF_LIMIT;
    return limiting_search(density, 0.0, 1e15, s * k, s * k + 1.0, true, r);
  }
  const double mode = (k - 1.0) * s;
  if (side == kSideUpper)
    return limiting_search(density, mode, 1e20, 1.25 * mode, 1.5 * mode, true, r);
  return limiting_search(density, 0.0, mode, 0.0, 1e-12, false, r);
}

int PMcalcPdfGamma(double* r, double x, double s, double k) {
  if (s <= 0.0) return PMERR_DIST_SCALE_OUT_OF_RANGE;
  if (k <= 0.0) return PMERR_DIST_SHAPE_OUT_OF_RANGE;
  if (x <= 0.0) {
    *r = 0.0;
    return 0;
  }
  const double f = std::exp((k - 1.0) * std::log(x) - x / s - k * std::log(s) - log_gamma_shape(k));
  if (f >= kDensityThreshold) {
    *r = f;
    return 0;
  }
  double upper = 0.0;
  int code = PMcalcLimitingXGamma(&upper, s, k, 1.0);
  if (k <= 1.0) {
    if (x <= upper) {
      *r = f;
      return code;
    }
    *r = 0.0;
    return 0;
  }
  if (code != 0) return code;
  double lower = 0.0;
  code = PMcalcLimitingXGamma(&lower, s, k, 2.0);
  if (code != 0) return code;
  *r = (x > upper || x < lower) ? 0.0 : f;
  return 0;
}

int PMcalcCdfGamma(double* r, double x, double s, double k) {
  if (s <= 0.0) return PMERR_DIST_SCALE_OUT_OF_RANGE;
  if (k <= 0.0) return PMERR_DIST_SHAPE_OUT_OF_RANGE;
  if (x <= 0.0) {
    *r = 0.0;
    return 0;
  }
  if (k >= kHugeShape) {
    PMcalcCdfNormal(r, (x - s * k) / (s * std::sqrt(k)), 0.0, 1.0);
    return 0;
  }
  const double xs = x / s;
  const double lg = log_gamma_shape(k);
  int fault = 0;
  const double h = gamain_(&xs, &k, &lg, &fault);
  if (fault != 0) return fault;
  if (h >= kBandLow && h <= kBandHigh) {
    *r = h;
    return 0;
  }
  double upper = 0.0;
  int code = PMcalcLimitingXGamma(&upper, s, k, 1.0);
  if (k <= 1.0) {
    if (x > upper) {
      *r = 1.0;
      return 0;
    }
    *r = h;
    return code;
  }
  if (code != 0) return code;
  double lower = 0.0;
  code = PMcalcLimitingXGamma(&lower, s, k, 2.0);
  if (code != 0) return code;
  *r = x > upper ? 1.0 : (x < lower ? 0.0 : h);
  return 0;
}

int PMcalcCdfInverseGamma(double* r, double p, double s, double k) {
  if (s <= 0.0) return PMERR_DIST_SCALE_OUT_OF_RANGE;
  if (k <= 0.0) return PMERR_DIST_SHAPE_OUT_OF_RANGE;
  if (bad_probability(p)) return PMERR_DIST_INVALID_PROBABILITY;
  if (p == 0.0) {
    if (k <= 1.0) {
      *r = 0.0;
      return 0;
    }
    return PMcalcLimitingXGamma(r, s, k, 2.0);
  }
  if (p == 1.0) return PMcalcLimitingXGamma(r, s, k, 1.0);
  if (k >= kHugeShape) {
    double z = 0.0;
    PMcalcCdfInverseNormal(&z, p, 0.0, 1.0);
    *r = s * k + s * std::sqrt(k) * z;
    return 0;
  }
  auto target = [&](double x, double* g) {
    double F = 0.0;
    const int code = PMcalcCdfGamma(&F, x, s, k);
    *g = F - p;
    return code;
  };
  double hi = 9999999.0;
  const int code = widen_upper(target, &hi, true);
  if (code != 0) return code;
  return rooter_search(target, 0.0, hi, s * k, s * k + 1.0, r);
}

// ---- chi-square and exponential -----------------------------------------------

namespace {
int clear_notice(int code) { return code == PMERR_DIST_TRUNCATED ? 0 : code; }
}  // namespace

int PMcalcPdfChiSquare(double* r, double x, double nu) {
  if (nu <= 0.0) return PMERR_DIST_INVALID_PARAMS;
  if (x <= 0.0) {
    *r = 0.0;
    return 0;
  }
  return clear_notice(PMcalcPdfGamma(r, x, 2.0, nu / 2.0));
}

int PMcalcCdfChiSquare(double* r, double x, double nu) {
  if (nu <= 0.0) return PMERR_DIST_INVALID_PARAMS;
  if (x <= 0.0) {
    *r = 0.0;
    return 0;
  }
  return clear_notice(PMcalcCdfGamma(r, x, 2.0, nu / 2.0));
}

int PMcalcCdfInverseChiSquare(double* r, double p, double nu) {
  if (nu <= 0.0) return PMERR_DIST_INVALID_PARAMS;
  if (bad_probability(p)) return PMERR_DIST_INVALID_PROBABILITY;
  return clear_notice(PMcalcCdfInverseGamma(r, p, 2.0, nu / 2.0));
}

int PMcalcPdfExponential(double* r, double x, double lambda) {
  if (lambda <= 0.0) return PMERR_DIST_INVALID_PARAMS;
  if (x < 0.0) {
    *r = 0.0;
    return 0;
  }
  return clear_notice(PMcalcPdfGamma(r, x, 1.0 / lambda, 1.0));
}

int PMcalcCdfExponential(double* r, double x, double lambda) {
  if (lambda <= 0.0) return PMERR_DIST_INVALID_PARAMS;
  if (x < 0.0) {
    *r = 0.0;
    return 0;
  }
  return clear_notice(PMcalcCdfGamma(r, x, 1.0 / lambda, 1.0));
}

int PMcalcCdfInverseExponential(double* r, double p, double lambda) {
  if (lambda <= 0.0) return PMERR_DIST_INVALID_PARAMS;
  if (bad_probability(p)) return PMERR_DIST_INVALID_PROBABILITY;
  return clear_notice(PMcalcCdfInverseGamma(r, p, 1.0 / lambda, 1.0));
}

// ---- F distribution ---------------------------------------------------------

int PMI_calcPdfFDistForLimit(double* r, double x, double d1, double d2) {
  if (x <= 0.0) {
    *r = 0.0;
    return 0;
  }
  double lnb = 0.0;
  PMI_calcLogBetaFunction(&lnb, d1 / 2.0, d2 / 2.0);
  const double l = std::log(d1 * x + d2);
  *r = std::exp(d1 / 2.0 * (std::log(d1 * x) - l) + d2 / 2.0 * (std::log(d2) - l) - std::log(x) - lnb);
  return 0;
}

int PMcalcLimitingXFDist(int side, double* r, double d1, double d2) {
  if (d1 <= 0.0 || d2 <= 0.0) return PMERR_DIST_INVALID_PARAMS;
  auto density = [&](double* f, double x) { return PMI_calcPdfFDistForLimit(f, x, d1, d2); };
  if (d1 <= 2.0) {
    if (side == 2) return PMERR_DIST_NO_PDF_LIMIT;
    return limiting_search(density, 0.0, 1e15, 1.0, 2.0, true, r);
  }
  const double mode = (d1 - 2.0) * d2 / ((d2 + 2.0) * d1);
  if (side == 1) return limiting_search(density, mode, 1e20, 1.25 * mode, 1.5 * mode, true, r);
  return limiting_search(density, 0.0, mode, 0.0, 1e-12, false, r);
}

int PMcalcPdfFDist(double* r, double x, double d1, double d2) {
  if (d1 <= 0.0 || d2 <= 0.0) return PMERR_DIST_INVALID_PARAMS;
  if (x <= 0.0) {
    *r = 0.0;
    return 0;
  }
  double f = 0.0;
  PMI_calcPdfFDistForLimit(&f, x, d1, d2);
  if (f >= kDensityThreshold) {
    *r = f;
    return 0;
  }
  double upper = 0.0;
  int code = PMcalcLimitingXFDist(1, &upper, d1, d2);
  if (d1 <= 2.0) {
    if (x <= upper) {
      *r = f;
      return code;
    }
    *r = 0.0;
    return 0;
  }
  if (code != 0) return code;
  double lower = 0.0;
  code = PMcalcLimitingXFDist(2, &lower, d1, d2);
  if (code != 0) return code;
  *r = (x > upper || x < lower) ? 0.0 : f;
  return 0;
}

int PMcalcCdfFDist(double* r, double x, double d1, double d2) {
  if (d1 <= 0.0 || d2 <= 0.0) return PMERR_DIST_INVALID_PARAMS;
  if (x <= 0.0) {
    *r = 0.0;
    return 0;
  }
  double h = 0.0;
  const double w = d1 * x / (d2 + d1 * x);
  int code = PMI_calcRegIncompleteBetaFunction(&h, w, d1 / 2.0, d2 / 2.0);
  if (code != 0) return code;
  if (h >= kBandLow && h <= kBandHigh) {
    *r = h;
    return 0;
  }
  double upper = 0.0;
  code = PMcalcLimitingXFDist(1, &upper, d1, d2);
  if (code != 0) return code;
  if (x > upper) {
    *r = 1.0;
    return 0;
  }
  if (d1 > 2.0) {
    double lower = 0.0;
    code = PMcalcLimitingXFDist(2, &lower, d1, d2);
    if (code != 0) return code;
    if (x < lower) {
      *r = 0.0;
      return 0;
    }
  }
  *r = h;
  return 0;
}

int PMcalcCdfInverseFDist(double* r, double p, double d1, double d2) {
  if (d1 <= 0.0 || d2 <= 0.0) return PMERR_DIST_INVALID_PARAMS;
  if (bad_probability(p)) return PMERR_DIST_INVALID_PROBABILITY;
  if (p == 0.0) {
    if (d1 <= 2.0) {
      *r = 0.0;
      return 0;
    }
    return PMcalcLimitingXFDist(2, r, d1, d2);
  }
  double upper = 0.0;
  int code = PMcalcLimitingXFDist(1, &upper, d1, d2);
  if (code != 0) return code;
  if (p == 1.0) {
    *r = upper;
    return 0;
  }
  double lower = 1e-10;
  if (d1 > 3.0) {
    code = PMcalcLimitingXFDist(2, &lower, d1, d2);
    if (code != 0) return code;
  }
  auto target = [&](double x, double* g) {
    double F = 0.0;
    const int c = PMcalcCdfFDist(&F, x, d1, d2);
    *g = F - p;
    return c;
  };
  // A small d1 puts low quantiles below 1e-10: lower the end until it is in.
  while (lower > 1e-300) {
    double g = 0.0;
    code = target(lower, &g);
    if (code == PMERR_DIST_TRUNCATED) code = 0;
    if (code != 0) return code;
    if (g <= 0.0) break;
    lower /= 10.0;
  }
  double a = 1.0, b = 2.0;
  if (d1 > 2.0) {
    a = (d1 - 2.0) * d2 / ((d2 + 2.0) * d1);
    b = a + 1.0;
  }
  return rooter_search(target, lower, upper, a, b, r);
}

// ---- Student t -----------------------------------------------------------

int PMcalcLimitingXStudentsT(double* lower, double* upper, double nu) {
  if (nu <= 0.0) return PMERR_DIST_INVALID_PARAMS;
  double lnb = 0.0;
  PMI_calcLogBetaFunction(&lnb, 0.5, nu / 2.0);
  const double u =
      std::sqrt(nu * (std::exp((0.5 * std::log(nu) - kLn1e13 + lnb) * (-2.0 / (nu + 1.0))) - 1.0));
  *lower = -u;
  *upper = u;
  return 0;
}

int PMcalcPdfStudentsT(double* r, double x, double nu) {
  double lower = 0.0, upper = 0.0;
  const int code = PMcalcLimitingXStudentsT(&lower, &upper, nu);
  if (code != 0) return code;
  double lnb = 0.0;
  PMI_calcLogBetaFunction(&lnb, 0.5, nu / 2.0);
  const double f = std::exp(-(nu + 1.0) / 2.0 * std::log1p(x * x / nu) - 0.5 * std::log(nu) - lnb);
  *r = (f < kDensityThreshold && (x < lower || x > upper)) ? 0.0 : f;
  return 0;
}

int PMcalcCdfStudentsT(double* r, double x, double nu) {
  double lower = 0.0, upper = 0.0;
  int code = PMcalcLimitingXStudentsT(&lower, &upper, nu);
  if (code != 0) return code;
  // h = I_w(nu/2, nu/2) with w = (x + r) / (2 r), r = sqrt(x^2 + nu). For
  // x >= 0 it is taken as 1 - I_(1-w), and 1 - w = nu / (2 r (r + x)) is
  // formed directly: w itself rounds to 1 in the far right tail.
  const double root = std::sqrt(x * x + nu);
  const double small_w = nu / (2.0 * root * (root + std::fabs(x)));
  double h = 0.0;
  code = PMI_calcRegIncompleteBetaFunction(&h, small_w, nu / 2.0, nu / 2.0);
  if (code != 0) return code;
  if (x >= 0.0) h = 1.0 - h;
  if (h < kBandLow || h > kBandHigh) {
    if (x > upper)
      h = 1.0;
    else if (x < lower)
      h = 0.0;
  }
  *r = h;
  return 0;
}

int PMcalcCdfInverseStudentsT(double* r, double p, double nu) {
  double lower = 0.0, upper = 0.0;
  int code = PMcalcLimitingXStudentsT(&lower, &upper, nu);
  if (code != 0) return code;
  if (bad_probability(p)) return PMERR_DIST_INVALID_PROBABILITY;
  if (p == 0.0) {
    *r = lower;
    return 0;
  }
  if (p == 1.0) {
    *r = upper;
    return 0;
  }
  auto target = [&](double x, double* g) {
    double F = 0.0;
    const int c = PMcalcCdfStudentsT(&F, x, nu);
    *g = F - p;
    return c;
  };
  double hi = 9999999.0;
  code = widen_upper(target, &hi, true);
  if (code != 0) return code;
  // The lower end mirrors the upper one: -hi has F(-hi) = 1 - F(hi).
  double lo = -9999999.0;
  while (lo > -kWidestBound) {
    double g = 0.0;
    code = target(lo, &g);
    if (code != 0) return code;
    if (g <= 0.0) break;
    lo *= 10.0;
  }
  return rooter_search(target, lo, hi, 0.0, 1.0, r);
}

}  // namespace pm

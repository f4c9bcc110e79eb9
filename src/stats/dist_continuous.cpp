// Continuous distributions with closed forms: the location-scale families
// (Cauchy, Gumbel, Laplace, logistic, normal, lognormal), beta, Pareto,
// Weibull, triangular and uniform, and the parameter check of stochastic
// parameters.
#include <cmath>

#include "global/erf.h"
#include "pemlo.h"
#include "stats/dist_common.h"
#include "stats/dist_kernels.h"
#include "stats/dist_rooter.h"
#include "stats/distributions.h"

namespace pm {

using namespace dist;

namespace {

// Standardized truncation points of the location-scale families.
constexpr double kCauchyCut = 17841241.161529936;
constexpr double kNormalCut = 8.199980227013494;
constexpr double kLogisticCut = 34.538776394910684;
constexpr double kLaplaceCut = 35.23192357547063;
constexpr double kGumbelLow = -3.643261368614092;
constexpr double kGumbelHigh = 34.35820154965546;

double point_mass_pdf(double x, double point) { return x == point ? kPointMassDensity : 0.0; }
double point_mass_cdf(double x, double point) { return x < point ? 0.0 : 1.0; }

// Standard forms of the families with fixed truncation.
enum class Family { kCauchy, kGumbel, kLaplace, kLogistic, kNormal };

struct FamilyInfo {
  double low, high;   // standardized truncation points
  int scale_error;    // code for a negative scale
};

FamilyInfo family_info(Family f) {
  switch (f) {
    case Family::kCauchy: return {-kCauchyCut, kCauchyCut, PMERR_DIST_SCALE_OUT_OF_RANGE};
    case Family::kGumbel: return {kGumbelLow, kGumbelHigh, PMERR_DIST_SCALE_OUT_OF_RANGE};
    case Family::kLaplace: return {-kLaplaceCut, kLaplaceCut, PMERR_DIST_SCALE_OUT_OF_RANGE};
    case Family::kLogistic: return {-kLogisticCut, kLogisticCut, PMERR_DIST_SCALE_OUT_OF_RANGE};
    case Family::kNormal: break;
  }
  return {-kNormalCut, kNormalCut, PMERR_DIST_INVALID_SD};
}

// Density of the family at x with location mu and scale b > 0 (z inside
// the truncation points).
double family_pdf(Family f, double x, double mu, double b) {
  const double z = (x - mu) / b;
  switch (f) {
    case Family::kCauchy: return b / (kPi * ((x - mu) * (x - mu) + b * b));
    case Family::kGumbel: return (1.0 / b) * std::exp(-z) * std::exp(-std::exp(-z));
    case Family::kLaplace: return std::exp(-std::fabs(z)) / (2.0 * b);
    case Family::kLogistic: {
      const double e = std::exp(-z);
      return e / (b * (1.0 + e) * (1.0 + e));
    }
    case Family::kNormal: break;
  }
  return std::exp(-z * z / 2.0) / (b * kSqrt2Pi);
}

double family_cdf(Family f, double x, double mu, double b) {
  const double z = (x - mu) / b;
  switch (f) {
    case Family::kCauchy: return 0.5 + std::atan(z) / kPi;
    case Family::kGumbel: return std::exp(-std::exp(-z));
    case Family::kLaplace: return x < mu ? 0.5 * std::exp(z) : 1.0 - 0.5 * std::exp(-z);
    case Family::kLogistic: return 1.0 / (1.0 + std::exp(-z));
    case Family::kNormal: break;
  }
  return 0.5 + 0.5 * PMerf(z / kSqrt2);
}

double family_inverse(Family f, double p, double mu, double b) {
  switch (f) {
    // tan(pi (p - 0.5)) = -1 / tan(pi p): the cotangent form keeps the
    // tails accurate where p - 0.5 would round away the distance to -0.5.
    case Family::kCauchy:
      return p < 0.5 ? mu - b / std::tan(kPi * p) : mu + b / std::tan(kPi * (1.0 - p));
    case Family::kGumbel: return mu - b * std::log(-std::log(p));
    case Family::kLaplace:
      return p < 0.5 ? mu + b * std::log(2.0 * p) : mu - b * std::log(2.0 - 2.0 * p);
    case Family::kLogistic: return mu + b * std::log(p / (1.0 - p));
    case Family::kNormal: break;
  }
  return mu + b * PMnormsinv(p);
}

int ls_pdf(Family f, double* result, double x, double mu, double b) {
  const FamilyInfo info = family_info(f);
  if (b < 0.0) return info.scale_error;
  if (b == 0.0) {
    *result = point_mass_pdf(x, mu);
    return 0;
  }
  const double z = (x - mu) / b;
  *result = (z < info.low || z > info.high) ? 0.0 : family_pdf(f, x, mu, b);
  return 0;
}

int ls_cdf(Family f, double* result, double x, double mu, double b) {
  const FamilyInfo info = family_info(f);
  if (b < 0.0) return info.scale_error;
  if (b == 0.0) {
    *result = point_mass_cdf(x, mu);
    return 0;
  }
  const double z = (x - mu) / b;
  if (z < info.low)
    *result = 0.0;
  else if (z > info.high)
    *result = 1.0;
  else
    *result = family_cdf(f, x, mu, b);
  return 0;
}

int ls_inverse(Family f, double* result, double p, double mu, double b) {
  const FamilyInfo info = family_info(f);
  if (b < 0.0) return info.scale_error;
  if (bad_probability(p)) return PMERR_DIST_INVALID_PROBABILITY;
  if (b == 0.0)
    *result = mu;
  else if (p == 0.0)
    *result = mu + b * info.low;
  else if (p == 1.0)
    *result = mu + b * info.high;
  else
    *result = family_inverse(f, p, mu, b);
  return 0;
}

}  // namespace

// ---- location-scale families ----------------------------------------------

int PMcalcPdfCauchy(double* r, double x, double mu, double b) { return ls_pdf(Family::kCauchy, r, x, mu, b); }
int PMcalcCdfCauchy(double* r, double x, double mu, double b) { return ls_cdf(Family::kCauchy, r, x, mu, b); }
int PMcalcCdfInverseCauchy(double* r, double p, double mu, double b) { return ls_inverse(Family::kCauchy, r, p, mu, b); }
int PMcalcFirstPdfDerivativeCauchy(double* r, double x, double mu, double b) {
  if (b <= 0.0) return PMERR_DIST_SCALE_OUT_OF_RANGE;
  const double u = (x - mu) * (x - mu) + b * b;
  *r = -2.0 * b * (x - mu) / (kPi * u * u);
  return 0;
}

int PMcalcPdfGumbel(double* r, double x, double mu, double b) { return ls_pdf(Family::kGumbel, r, x, mu, b); }
int PMcalcCdfGumbel(double* r, double x, double mu, double b) { return ls_cdf(Family::kGumbel, r, x, mu, b); }
int PMcalcCdfInverseGumbel(double* r, double p, double mu, double b) { return ls_inverse(Family::kGumbel, r, p, mu, b); }
int PMcalcFirstPdfDerivativeGumbel(double* r, double x, double mu, double b) {
  if (b <= 0.0) return PMERR_DIST_SCALE_OUT_OF_RANGE;
  const double g = std::exp((mu - x) / b);
  *r = g * (g - 1.0) * std::exp(-g) / (b * b);
  return 0;
}

int PMcalcPdfLaplace(double* r, double x, double mu, double b) { return ls_pdf(Family::kLaplace, r, x, mu, b); }
int PMcalcCdfLaplace(double* r, double x, double mu, double b) { return ls_cdf(Family::kLaplace, r, x, mu, b); }
int PMcalcCdfInverseLaplace(double* r, double p, double mu, double b) { return ls_inverse(Family::kLaplace, r, p, mu, b); }
int PMcalcFirstPdfDerivativeLaplace(double* r, double x, double mu, double b) {
  if (b <= 0.0) return PMERR_DIST_SCALE_OUT_OF_RANGE;
  if (x == mu) return PMERR_DIST_NO_DERIVATIVE;
  if (x < mu)
    *r = std::exp((x - mu) / b) / (2.0 * b * b);
  else
    *r = -std::exp((mu - x) / b) / (2.0 * b * b);
  return 0;
}

int PMcalcPdfLogistic(double* r, double x, double mu, double s) { return ls_pdf(Family::kLogistic, r, x, mu, s); }
int PMcalcCdfLogistic(double* r, double x, double mu, double s) { return ls_cdf(Family::kLogistic, r, x, mu, s); }
int PMcalcCdfInverseLogistic(double* r, double p, double mu, double s) { return ls_inverse(Family::kLogistic, r, p, mu, s); }
int PMcalcFirstPdfDerivativeLogistic(double* r, double x, double mu, double s) {
  if (s <= 0.0) return PMERR_DIST_SCALE_OUT_OF_RANGE;
  const double g = std::exp((mu - x) / s);
  *r = (g - 1.0) * g / (s * s * (g + 1.0) * (g + 1.0) * (g + 1.0));
  return 0;
}

int PMcalcPdfNormal(double* r, double x, double mu, double sigma) { return ls_pdf(Family::kNormal, r, x, mu, sigma); }
int PMcalcCdfNormal(double* r, double x, double mu, double sigma) { return ls_cdf(Family::kNormal, r, x, mu, sigma); }
int PMcalcCdfInverseNormal(double* r, double p, double mu, double sigma) { return ls_inverse(Family::kNormal, r, p, mu, sigma); }

int PMcalcPdfLogNormal(double* r, double x, double mu, double sigma) {
  if (sigma <= 0.0) return PMERR_DIST_INVALID_SD;
  if (x <= 0.0) {
    *r = 0.0;
    return 0;
  }
  const double lx = std::log(x);
  const double z = (lx - mu) / sigma;
  if (z < -kNormalCut || z > kNormalCut)
    *r = 0.0;
  else
    *r = std::exp(-(lx - mu) * (lx - mu) / (2.0 * sigma * sigma)) / (sigma * x * kSqrt2Pi);
  return 0;
}

int PMcalcCdfLogNormal(double* r, double x, double mu, double sigma) {
  if (sigma <= 0.0) return PMERR_DIST_INVALID_SD;
  if (x <= 0.0) {
    *r = 0.0;
    return 0;
  }
  const double z = (std::log(x) - mu) / sigma;
  if (z < -kNormalCut)
    *r = 0.0;
  else if (z > kNormalCut)
    *r = 1.0;
  else
    *r = 0.5 + 0.5 * PMerf(z / kSqrt2);
  return 0;
}

int PMcalcCdfInverseLogNormal(double* r, double p, double mu, double sigma) {
  if (sigma <= 0.0) return PMERR_DIST_INVALID_SD;
  if (bad_probability(p)) return PMERR_DIST_INVALID_PROBABILITY;
  if (p == 0.0)
    *r = std::exp(mu - kNormalCut * sigma);
  else if (p == 1.0)
    *r = std::exp(mu + kNormalCut * sigma);
  else
    *r = std::exp(mu + sigma * PMnormsinv(p));
  return 0;
}

int PMcalcFirstPdfDerivativeLogNormal(double* r, double x, double mu, double sigma) {
  if (x <= 0.0) return PMERR_DIST_INVALID_X;
  if (sigma <= 0.0) return PMERR_DIST_INVALID_SD;
  const double lx = std::log(x);
  *r = (mu - lx - sigma * sigma) * std::exp(-(lx - mu) * (lx - mu) / (2.0 * sigma * sigma)) /
       (x * x * sigma * sigma * sigma * kSqrt2Pi);
  return 0;
}

// ---- beta -------------------------------------------------------------------

namespace {
constexpr double kBetaLow = 1e-13;
constexpr double kBetaHigh = 0.9999999999999;
}  // namespace

int PMcalcPdfBeta(double* r, double x, double a, double b) {
  if (a <= 0.0 || b <= 0.0) return PMERR_DIST_SHAPE_OUT_OF_RANGE;
  if (x <= kBetaLow || x >= kBetaHigh) {
    *r = (a == 0.5 && b == 0.5) ? kPointMassDensity : 0.0;
    return 0;
  }
  double lnb = 0.0;
  PMI_calcLogBetaFunction(&lnb, a, b);
  *r = std::exp((a - 1.0) * std::log(x) + (b - 1.0) * std::log(1.0 - x) - lnb);
  return 0;
}

int PMcalcCdfBeta(double* r, double x, double a, double b) {
  if (a <= 0.0 || b <= 0.0) return PMERR_DIST_SHAPE_OUT_OF_RANGE;
  if (x <= kBetaLow) {
    *r = 0.0;
    return 0;
  }
  if (x >= kBetaHigh) {
    *r = 1.0;
    return 0;
  }
  return PMI_calcRegIncompleteBetaFunction(r, x, a, b);
}

int PMcalcCdfInverseBeta(double* r, double p, double a, double b) {
  if (a <= 0.0 || b <= 0.0) return PMERR_DIST_SHAPE_OUT_OF_RANGE;
  if (bad_probability(p)) return PMERR_DIST_INVALID_PROBABILITY;
  if (p == 0.0 || p == 1.0) {
    *r = p;
    return 0;
  }
  double lnb = 0.0;
  PMI_calcLogBetaFunction(&lnb, a, b);
  int fault = 0;
  const double x = xinbta_(&a, &b, &lnb, &p, &fault);
  if (fault == 0) *r = x;
  return fault;
}

// ---- Pareto -------------------------------------------------------------------

int PMcalcLimitingXPareto(double* r, double xm, double alpha) {
  if (xm <= 0.0) return PMERR_DIST_SCALE_OUT_OF_RANGE;
  if (alpha <= 0.0) return PMERR_DIST_SHAPE_OUT_OF_RANGE;
  *r = std::exp((alpha * std::log(xm) + std::log(alpha) + kLn1e13) / (alpha + 1.0));
  return 0;
}

int PMcalcPdfPareto(double* r, double x, double xm, double alpha) {
  double upper = 0.0;
  const int code = PMcalcLimitingXPareto(&upper, xm, alpha);
  if (code != 0) return code;
  if (x < xm) {
    *r = 0.0;
    return 0;
  }
  const double f = std::exp(std::log(alpha) + alpha * std::log(xm) - (alpha + 1.0) * std::log(x));
  if (f < kDensityThreshold && x > upper) {
    *r = 0.0;
    return PMERR_DIST_TRUNCATED;
  }
  *r = f;
  return 0;
}

int PMcalcCdfPareto(double* r, double x, double xm, double alpha) {
  double upper = 0.0;
  const int code = PMcalcLimitingXPareto(&upper, xm, alpha);
  if (code != 0) return code;
  if (x < xm) {
    *r = 0.0;
    return 0;
  }
  const double F = 1.0 - std::exp(alpha * (std::log(xm) - std::log(x)));
  *r = (F > kBandHigh && x > upper) ? 1.0 : F;
  return 0;
}

int PMcalcCdfInversePareto(double* r, double p, double xm, double alpha) {
  double upper = 0.0;
  const int code = PMcalcLimitingXPareto(&upper, xm, alpha);
  if (code != 0) return code;
  if (bad_probability(p)) return PMERR_DIST_INVALID_PROBABILITY;
  if (p == 0.0)
    *r = xm;
  else if (p == 1.0)
    *r = upper;
  else
    *r = std::exp(std::log(xm) - std::log(1.0 - p) / alpha);
  return 0;
}

// ---- Weibull ------------------------------------------------------------------

int PMI_calcPdfWeibullForLimit(double* r, double x, double s, double k) {
  if (x < 0.0) {
    *r = 0.0;
    return 0;
  }
  *r = (k / s) * std::pow(x / s, k - 1.0) * std::exp(-std::pow(x / s, k));
  return 0;
}

int PMcalcLimitingXWeibull(double* r, double s, double k) {
  if (s <= 0.0) return PMERR_DIST_SCALE_OUT_OF_RANGE;
  if (k <= 0.0) return PMERR_DIST_SHAPE_OUT_OF_RANGE;
  double lg = 0.0;
  PMI_calcLogGama(&lg, 1.0 + 1.0 / k);
  const double mean = s * std::exp(lg);
  auto target = [&](double x, double* g) {
    double f = 0.0;
    PMI_calcPdfWeibullForLimit(&f, x, s, k);
    *g = f - kLimitDensity;
    return 0;
  };
  // The density falls below the limit somewhere right of the mean; a
  // large scale puts that point beyond 9999999, so widen until it is in.
  double hi = 9999999.0;
  double g = 0.0;
  while (hi < kWidestBound && (hi <= mean || (target(hi, &g), g > 0.0))) hi *= 10.0;
  return rooter_search(target, 0.0, hi, mean, mean + 1.0, r);
}

int PMcalcPdfWeibull(double* r, double x, double s, double k) {
  if (k <= 0.0) return PMERR_DIST_SHAPE_OUT_OF_RANGE;
  if (s < 0.0) return PMERR_DIST_SCALE_OUT_OF_RANGE;
  if (s == 0.0) {
    *r = point_mass_pdf(x, 0.0);
    return 0;
  }
  if (x < 0.0) {
    *r = 0.0;
    return 0;
  }
  double f = 0.0;
  PMI_calcPdfWeibullForLimit(&f, x, s, k);
  if (f < kDensityThreshold) {
    double upper = 0.0;
    const int code = PMcalcLimitingXWeibull(&upper, s, k);
    if (code != 0) return code;
    if (x > upper) f = 0.0;
  }
  *r = f;
  return 0;
}

int PMcalcCdfWeibull(double* r, double x, double s, double k) {
  if (k <= 0.0) return PMERR_DIST_SHAPE_OUT_OF_RANGE;
  if (s < 0.0) return PMERR_DIST_SCALE_OUT_OF_RANGE;
  if (s == 0.0) {
    *r = point_mass_cdf(x, 0.0);
    return 0;
  }
  if (x < 0.0) {
    *r = 0.0;
    return 0;
  }
  double F = -std::expm1(-std::pow(x / s, k));
  if (F > kBandHigh) {
    double upper = 0.0;
    const int code = PMcalcLimitingXWeibull(&upper, s, k);
    if (code != 0) return code;
    if (x > upper) F = 1.0;
  }
  *r = F;
  return 0;
}

int PMcalcCdfInverseWeibull(double* r, double p, double s, double k) {
  if (k <= 0.0) return PMERR_DIST_SHAPE_OUT_OF_RANGE;
  if (s < 0.0) return PMERR_DIST_SCALE_OUT_OF_RANGE;
  if (bad_probability(p)) return PMERR_DIST_INVALID_PROBABILITY;
  if (s == 0.0 || p == 0.0) {
    *r = 0.0;
    return 0;
  }
  if (p == 1.0) return PMcalcLimitingXWeibull(r, s, k);
  *r = s * std::pow(-std::log1p(-p), 1.0 / k);
  return 0;
}

int PMcalcFirstPdfDerivativeWeibull(double* r, double x, double s, double k) {
  if (s <= 0.0) return PMERR_DIST_SCALE_OUT_OF_RANGE;
  if (k <= 0.0) return PMERR_DIST_SHAPE_OUT_OF_RANGE;
  if (x < 0.0) {
    *r = 0.0;
    return 0;
  }
  const double u = std::pow(x / s, k);
  *r = std::exp(-u) * k * std::pow(x, k - 2.0) / std::pow(s, k) * (k - 1.0 - k * u);
  return 0;
}

// ---- triangular -----------------------------------------------------------

namespace {
bool bad_triangle(double a, double b, double c) { return a > b || a > c || b < c; }
}  // namespace

int PMcalcPdfTriangular(double* r, double x, double a, double b, double c) {
  if (bad_triangle(a, b, c)) return PMERR_DIST_INVALID_PARAMS;
  if (a == b) {
    *r = point_mass_pdf(x, c);
    return 0;
  }
  if (x <= a)
    *r = 0.0;
  else if (x <= c)
    *r = 2.0 * (x - a) / ((b - a) * (c - a));
  else if (x < b)
    *r = 2.0 * (b - x) / ((b - a) * (b - c));
  else
    *r = 0.0;
  return 0;
}

int PMcalcCdfTriangular(double* r, double x, double a, double b, double c) {
  if (bad_triangle(a, b, c)) return PMERR_DIST_INVALID_PARAMS;
  if (a == b) {
    *r = point_mass_cdf(x, c);
    return 0;
  }
  if (x <= a)
    *r = 0.0;
  else if (x <= c)
    *r = (x - a) * (x - a) / ((b - a) * (c - a));
  else if (x < b)
    *r = 1.0 - (b - x) * (b - x) / ((b - a) * (b - c));
  else
    *r = 1.0;
  return 0;
}

int PMcalcCdfInverseTriangular(double* r, double p, double a, double b, double c) {
  if (bad_triangle(a, b, c)) return PMERR_DIST_INVALID_PARAMS;
  if (bad_probability(p)) return PMERR_DIST_INVALID_PROBABILITY;
  if (a == b) {
    *r = c;
    return 0;
  }
  if (p < (c - a) / (b - a))
    *r = a + std::sqrt((b - a) * p * (c - a));
  else
    *r = b - std::sqrt((1.0 - p) * (b - a) * (b - c));
  return 0;
}

int PMcalcFirstPdfDerivativeTriangular(double* r, double x, double a, double b, double c) {
  if (bad_triangle(a, b, c)) return PMERR_DIST_INVALID_PARAMS;
  if (x == c) {
    *r = 0.0;
    return PMERR_DIST_NO_DERIVATIVE;
  }
  if (a < x && x < c)
    *r = 2.0 / ((b - a) * (c - a));
  else if (c < x && x < b)
    *r = -2.0 / ((b - a) * (b - c));
  else
    *r = 0.0;
  return 0;
}

// ---- uniform --------------------------------------------------------------

int PMcalcPdfUniform(double* r, double x, double a, double b) {
  if (a > b) return PMERR_DIST_INVALID_PARAMS;
  if (a == b)
    *r = point_mass_pdf(x, a);
  else
    *r = (x >= a && x <= b) ? 1.0 / (b - a) : 0.0;
  return 0;
}

int PMcalcCdfUniform(double* r, double x, double a, double b) {
  if (a > b) return PMERR_DIST_INVALID_PARAMS;
  if (a == b)
    *r = point_mass_cdf(x, a);
  else if (x <= a)
    *r = 0.0;
  else if (x >= b)
    *r = 1.0;
  else
    *r = (x - a) / (b - a);
  return 0;
}

int PMcalcCdfInverseUniform(double* r, double p, double a, double b) {
  if (a > b) return PMERR_DIST_INVALID_PARAMS;
  if (bad_probability(p)) return PMERR_DIST_INVALID_PROBABILITY;
  *r = a + (b - a) * p;
  return 0;
}

// ---- parameter check of stochastic parameters --------------------------------

int PMI_checkContDistrib(int id, const double* params, int count) {
  const bool known = id == 701 || id == 702 || (id >= 704 && id <= 708) || id == 711 ||
                     (id >= 801 && id <= 820);
  if (!known) return PMERR_BAD_DISTRIBUTION_TYPE;
  int needed = -1;  // -1: any count
  switch (id) {
    case 705: case 706: case 707: case 803: case 804: case 814: case 820:
      needed = 1;
      break;
    case 701: case 704: case 801: case 802: case 805: case 806: case 807: case 808:
    case 809: case 810: case 811: case 812: case 816: case 817:
      needed = 2;
      break;
    case 708: case 815: case 819:
      needed = 3;
      break;
    default:
      break;
  }
  if (needed >= 0 && count != needed) return PMERR_DIST_BAD_PARAM_COUNT;
  if (needed > 0 && !params) return PMERR_NULL_POINTER;
  const double* v = params;
  bool bad = false;
  switch (id) {
    case 701: bad = v[0] < 0.0 || v[1] < 0.0 || v[1] > 1.0; break;
    case 704: bad = v[0] <= 0.0 || v[1] <= 0.0 || v[1] >= 1.0; break;
    case 705: bad = v[0] <= 0.0 || v[0] > 1.0; break;
    case 706: bad = v[0] < 0.0; break;
    case 707: bad = v[0] <= 0.0 || v[0] >= 1.0; break;
    case 708: bad = v[0] < 0.0 || v[1] < 0.0 || v[2] < 0.0; break;
    case 801: bad = v[0] <= 0.0 || v[1] <= 0.0; break;
    case 802: case 807: case 808: case 810: case 811: bad = v[1] < 0.0; break;
    case 803: case 804: case 814: bad = v[0] <= 0.0; break;
    case 805: case 806: case 812: bad = v[0] <= 0.0 || v[1] <= 0.0; break;
    case 809: bad = v[1] <= 0.0; break;
    case 815: bad = bad_triangle(v[0], v[1], v[2]); break;
    case 816: bad = v[0] > v[1]; break;
    case 817: bad = v[0] <= 0.0 || v[1] < 0.0; break;
    case 819: bad = v[0] <= 0.0 || v[1] <= 0.0 || v[2] <= 0.0; break;
    case 820: bad = v[0] <= 0.02 || v[0] > 2.0; break;
    default: break;
  }
  return bad ? PMERR_DIST_INVALID_PARAMS : 0;
}

}  // namespace pm

// The symmetric alpha-stable law in standard form (alpha = 1 Cauchy,
// alpha = 2 normal with standard deviation sqrt 2), by Zolotarev's integral
// over r in [0.5, 1] with an adaptive trapezoid rule.
#include <algorithm>
#include <cmath>

#include "pemlo.h"
#include "stats/dist_common.h"
#include "stats/dist_kernels.h"
#include "stats/distributions.h"

namespace pm {

using namespace dist;

namespace {

constexpr double kTiny = 1e-10;
constexpr double kCap = 600.0;
constexpr double kCauchyWindow = 1e-5;
constexpr double kCauchyPdfWindow = 0.005000001;
constexpr double kDifferenceWindow = 0.02;

bool bad_index(double alpha) { return alpha < 0.02 || alpha > 2.0; }
bool near_cauchy(double alpha) { return std::fabs(alpha - 1.0) <= kCauchyWindow; }
bool near_normal(double alpha) { return std::fabs(alpha - 2.0) <= kCauchyWindow; }

// Pieces of the integrand at r: theta and the factor B = sin(a theta) w / c^(1/a).
struct Kernel {
  double alpha, t, ax;  // ax = |x|

  // B at r, with the fallback value when c^(1/alpha) is not above `floor`.
  double b_value(double r, double floor) const {
    const double theta = kPi * r - kPi / 2.0;
    const double c = std::max(std::cos(theta), 0.0);
    const double w = std::pow(std::max(std::cos(t * theta), 0.0), t / alpha);
    const double croot = std::pow(c, 1.0 / alpha);
    if (croot > floor) return std::sin(alpha * theta) * w / croot;
    return kCap * ax;
  }

  // exp(-A^(alpha/t)) with its cap, A = B / |x|.
  double decay(double a) const {
    const double v = (alpha / t) * std::log(a);
    if (a < 1.0 && v >= kCap) return std::exp(-40.0);
    return std::exp(-std::exp(std::min(v, kCap)));
  }
};

// Adaptive trapezoid rule over [0.5, 1], starting from the value 0.
template <typename Integrand>
double trapezoid(Integrand&& g, double max_step, double min_step) {
  double r = 0.5, previous = 0.0, step = max_step, sum = 0.0;
  while (r < 1.0) {
    double next = r + step;
    if (next > 1.0) {
      step = 1.0 - r;
      next = 1.0;
    }
    const double value = g(next);
    const double d = value - previous;
    if (std::fabs(d) > 1e-6 && step > min_step) {
      step = std::max(step / 2.0, min_step);
      continue;
    }
    sum += (value + previous) * step / 2.0;
    r = next;
    previous = value;
    if (std::fabs(d) <= 1e-11) step = std::min(step * 2.0, max_step);
  }
  return sum;
}

double stable_cdf(double x, double alpha) {
  if (std::fabs(x) < kTiny) return 0.5;
  const Kernel k{alpha, 1.0 - alpha, std::fabs(x)};
  auto g = [&](double r) {
    const double a = k.b_value(r, 0.0) / k.ax;
    double value = k.decay(a);
    if (alpha < 1.0) value = 1.0 - value;
    return value;
  };
  const double h = trapezoid(g, std::ldexp(1.0, -8), std::ldexp(1.0, -16));
  return x < 0.0 ? h : 1.0 - h;
}

}  // namespace

int PMcalcPdfStableParetian(double* r, double x, double alpha) {
  if (bad_index(alpha)) return PMERR_DIST_INVALID_PARAMS;
  if (near_normal(alpha)) return PMcalcPdfNormal(r, x, 0.0, kSqrt2);
  if (std::fabs(alpha - 1.0) <= kCauchyPdfWindow) return PMcalcPdfCauchy(r, x, 0.0, 1.0);
  const double ax = std::fabs(x);
  if (ax < kTiny) {
    double lg = 0.0;
    PMI_calcLogGama(&lg, 1.0 / alpha + 1.0);
    *r = std::exp(lg) / kPi;
    return 0;
  }
  if (std::fabs(alpha - 1.0) <= kDifferenceWindow) {
    *r = (stable_cdf(ax + kTiny, alpha) - stable_cdf(ax - kTiny, alpha)) / (2.0 * kTiny);
    return 0;
  }
  const Kernel k{alpha, 1.0 - alpha, ax};
  auto h = [&](double rr) {
    const double b = k.b_value(rr, kTiny);
    return std::pow(b, alpha / k.t) * k.decay(b / ax);
  };
  double max_step = std::ldexp(1.0, -8), min_step = std::ldexp(1.0, -16);
  if (alpha >= 0.6 && alpha < 1.0) {
    max_step = std::ldexp(1.0, -14);
    min_step = std::ldexp(1.0, -19);
  }
  const double integral = trapezoid(h, max_step, min_step);
  *r = integral * alpha * std::pow(ax, 1.0 / (alpha - 1.0)) / std::fabs(alpha - 1.0);
  return 0;
}

int PMcalcCdfStableParetian(double* r, double x, double alpha) {
  if (bad_index(alpha)) return PMERR_DIST_INVALID_PARAMS;
  if (near_cauchy(alpha)) return PMcalcCdfCauchy(r, x, 0.0, 1.0);
  if (near_normal(alpha)) return PMcalcCdfNormal(r, x, 0.0, kSqrt2);
  *r = stable_cdf(x, alpha);
  return 0;
}

// At p = 0 and p = 1 no finite point has F strictly beyond p; the inverse
// then answers the first point 100 * 10^j at which the computed F reaches
// exactly 1 (0 for p = 0), with the sign of p - 0.5.
int PMcalcCdfInverseStableParetian(double* r, double p, double alpha) {
  if (bad_index(alpha)) return PMERR_DIST_INVALID_PARAMS;
  if (near_cauchy(alpha)) return PMcalcCdfInverseCauchy(r, p, 0.0, 1.0);
  if (near_normal(alpha)) return PMcalcCdfInverseNormal(r, p, 0.0, kSqrt2);
  if (bad_probability(p)) return PMERR_DIST_INVALID_X;
  if (std::fabs(p - 0.5) < kTiny) {
    *r = 0.0;
    return 0;
  }
  const double sign = p > 0.5 ? 1.0 : -1.0;
  const double level = std::max(p, 1.0 - p);
  double f100 = stable_cdf(100.0, alpha);
  if (std::fabs(f100 - level) < kTiny) {
    *r = sign * 100.0;
    return 0;
  }
  double lo = 100.0, hi = 100.0;
  if (f100 > level) {
    while (lo > 1e-300 && stable_cdf(lo, alpha) >= level) lo /= 10.0;
  } else {
    for (;;) {
      hi *= 10.0;
      const double f = stable_cdf(hi, alpha);
      if (f > level) break;
      if (f >= level || hi >= kWidestBound) {  // level 1: no point lies beyond
        *r = sign * hi;
        return 0;
      }
    }
  }
  double v = (lo + hi) / 2.0;
  while (hi - lo > kTiny) {
    v = (lo + hi) / 2.0;
    if (v <= lo || v >= hi) break;  // the interval is one unit wide
    const double f = stable_cdf(v, alpha);
    if (std::fabs(f - level) < kTiny) break;
    if (f > level)
      hi = v;
    else
      lo = v;
  }
  *r = sign * v;
  return 0;
}

}  // namespace pm

// Real-valued kernels behind the special operators of the instruction
// language (see calc_kernels.h). Each kernel is a pure function of its
// arguments except CalcRand, which writes the reduced seed back.
#include "global/calc_kernels.h"

#include <cfloat>
#include <cmath>

#include "global/erf.h"
#include "nlp/store/instr_store.h"

namespace pm {

namespace {

constexpr double kLnDblMax = 709.782712893384;
constexpr double kEps = 2.220446049250313e-16;

}  // namespace

double ASinh(double x) { return std::log(x + std::sqrt(std::fma(x, x, 1.0))); }
double ACosh(double x) { return std::log(x + std::sqrt(std::fma(x, x, -1.0))); }
double ATanh(double x) { return 0.5 * std::log((1.0 + x) / (1.0 - x)); }

double PowerXN(int n, double x) {
  double r = 1.0;
  for (int k = n < 0 ? -n : n; k > 0; --k) r *= x;
  return n < 0 ? 1.0 / r : r;
}

int CalcPower(int mode, const SpecialConstants& specials, double* value, double* total,
              double* d_base, double* d_exponent, double b, double p, double db, double dp) {
  const double tau = specials.values[4];
  if (std::fabs(b) <= tau) {
    if (p <= tau) return kKernelDomainError;
    *value = b > 0 ? std::pow(b, p) : 0.0;
    if (mode == 2) {
      const double slope = p > 1 ? 0.0 : std::fmin(std::pow(tau, p) / tau, 1e30);
      if (d_base) *d_base = slope;
      if (d_exponent) *d_exponent = 0.0;
      if (total) *total = p > 1 ? 0.0 : std::fmin(slope * db, 1e30);
    }
    return 0;
  }
  if (b < 0 && is_fraction(p)) return kKernelDomainError;
  if (std::fabs(p) > 1) {
    const double u = b < 1 ? 1.0 / b : b;
    const double g = std::fabs(p) / kLnDblMax;
    if ((u / 4 + 1) * g > 1 && std::log(u) * g > 1) {
      if (b > 0 && b < 1) {
        if (p > 0) {
          *value = 0.0;
          if (mode == 2) {
            if (d_base) *d_base = 0.0;
            if (d_exponent) *d_exponent = 0.0;
            if (total) *total = 0.0;
          }
          return 0;
        }
        *value = DBL_MAX;
        return kKernelDomainError;
      }
      if (b > 1 && mode == 0) return kKernelDomainError;
    }
  }
  const double v = std::pow(b, p);
  if (v >= DBL_MAX || v <= -DBL_MAX) {
    *value = v > 0 ? DBL_MAX : -DBL_MAX;
    return kKernelDomainError;
  }
  *value = v;
  if (mode == 2) {
    const double l = b >= 0 ? std::log(b) : 0.0;
    if (d_base) *d_base = p * v / b;
    if (d_exponent) *d_exponent = v * l;
    if (total) *total = v * (p * db / b + l * dp);
  }
  return 0;
}

double CalcSignPower(double x, double p) {
  if (x > 2.220446049250313e-15) return std::pow(x, p);
  if (x < -2.220446049250313e-15) return -std::pow(-x, p);
  return 0.0;
}

int CalcPSNrml(const double* x, double* cdf, double* density, double* loss) {
  const double v = *x;
  const double e = PMerf(-v / 1.4142135623730951);
  const double phi = 0.3989422804014327 * std::exp(-v * v / 2);
  if (cdf) *cdf = (1 - e) / 2;
  if (density) *density = phi;
  if (loss) *loss = std::fmax(phi - (v / 2) * (e + 1), 4.450147717014403e-308);
  return 0;
}

int CalcNormInv(int mode, double p, double mean, double sd, double dp, double dmean, double dsd,
                double* value, double* derivative) {
  const double e = std::fmin(p, 1 - p);
  double z, dz = 0.0;
  if (!(e > 1e-18)) {
    z = 1e30;
  } else {
    const double y = std::sqrt(-std::log(e * e));
    const double P =
        -0.322232431088 +
        y * (-1.0 + y * (-0.342242088547 + y * (-0.0204231210245 + y * -0.0000453642210148)));
    const double Q =
        0.099348462606 +
        y * (0.588581570495 + y * (0.531103462366 + y * (0.10353775285 + y * 0.0038560700634)));
    const double dP =
        -1.0 + y * (2 * -0.342242088547 + y * (3 * -0.0204231210245 + y * 4 * -0.0000453642210148));
    const double dQ =
        0.588581570495 + y * (2 * 0.531103462366 + y * (3 * 0.10353775285 + y * 4 * 0.0038560700634));
    z = y + P / Q;
    dz = (1 + dP / Q - P * dQ / (Q * Q)) * dp / (y * e);
  }
  if (p < 0.5) z = -z;
  *value = mean + sd * z;
  if (mode == 2 && derivative) *derivative = dmean + sd * dz + z * dsd;
  return 0;
}

int CalcLogGama(int mode, double x, double tangent, double* value, double* derivative) {
  if (x <= 8e-8) {
    if (value) *value = 16.63555;
    if (derivative) *derivative = -12500000.0;
    return kKernelDomainError;
  }
  double z = x > 1e31 ? 1e31 : x, P = 1.0, S = 0.0;
  bool shifted = false;
  while (z < 7) {
    P *= z;
    S -= 1.0 / z;
    z += 1.0;
    shifted = true;
  }
  const double c = shifted ? -std::log(P) : 0.0;
  const double w = 1.0 / (z * z);
  double v = (z - 0.5) * std::log(z) + c - z + 0.918938533204673 +
             (0.083333333333333 +
              w * (-0.002777777777778 + w * (0.000793650793651 - 0.000595238095238 * w))) /
                 z;
  if (mode == 2 && derivative) {
    const double z2 = z * z, z4 = z2 * z2, z6 = z4 * z2, z7 = z6 * z, z8 = z4 * z4;
    *derivative = (std::log(z) + (shifted ? S : 0.0) +
                   (0.004166666666666 - 0.003968253968255 * z2 + 0.008333333333333 * z4 -
                    0.083333333333333 * z6 - 0.5 * z7) /
                       z8) *
                  tangent;
  }
  const double h1 = x - 1, h2 = x - 2;
  if (std::fabs(h1) < 0.001) {
    const double h = h1;
    v = h * (2.081626518866269 * (h - 1.001741928234951) * (h + 1.736483920992288) /
                 ((h + 1.2433006018858752) * (h + 5.045627410027401)) +
             std::pow(h, 5) *
                 (0.004785324257581753 +
                  h * (-0.01192457083645441 +
                       h * (0.01931961413960498 + h * (-0.0259402739872502 + 0.03141928755021455 * h)))));
  } else if (std::fabs(h2) < 0.001) {
    const double h = h2;
    v = h * (2.853379987657819 * (h + 1.0008958347866692) * (h + 4.209376735287755) /
                 ((h + 2.618851904903217) * (h + 10.857665599009835)) +
             std::pow(h, 5) *
                 (0.0001139406357036744 +
                  h * (-0.0001365435269792533 +
                       h * (0.0001067287169183665 +
                            h * (-0.0000693271800931282 + 0.000040722092786795 * h)))));
  }
  if (value) *value = v;
  return 0;
}

int CalcFloor(const double* x, double* value, double* slope) {
  const double v = *x;
  const double a = std::fabs(v);
  const double k = a > kEps ? std::trunc(std::log10(a)) : 0.0;
  const double t = 1.1 * std::pow(10.0, k - 14);
  const double n = std::trunc(v);
  double r = n;
  if (v > 0 && (n + 1) - v < t) r = n + 1;
  if (v < 0 && v - (n - 1) < t) r = n - 1;
  if (value) *value = r;
  if (slope) *slope = 1.0;
  return 0;
}

namespace {

double digit_count(double digits) {
  double d = digits > 14 ? 14.00000001 : digits < -14 ? -14.00000001
                                                     : digits + (digits >= 0 ? 1e-8 : -1e-8);
  double k;
  CalcFloor(&d, &k, nullptr);
  return k;
}

double floor_of(double v) {
  double r;
  CalcFloor(&v, &r, nullptr);
  return r;
}

// Rounding half away from zero (up = false) or up when anything is cut.
double round_to(double x, double digits, bool up) {
  if (x == 0) return 0.0;
  const double k = digit_count(digits);
  const double a = std::fabs(x), g = std::floor(a);
  const double f = k >= 0 ? a - g : g;
  const double s = std::pow(10.0, k);
  double h = floor_of(f * s) / s;
  const double r = f - h;
  const double m = 5 * std::pow(10.0, -(k + 1));
  const bool step = up ? std::fabs(h - f) > 1e-15 : (std::fabs(r - m) < 1e-15 || r > m);
  if (step) h = k > 0 ? (h * s + 1) / s : h + std::pow(10.0, -k);
  if (k >= 0) h += g;
  return x > 0 ? h : -h;
}

}  // namespace

int CalcRound(double* value, double x, double digits) {
  *value = round_to(x, digits, false);
  return 0;
}

int CalcRoundUp(double* value, double x, double digits) {
  *value = round_to(x, digits, true);
  return 0;
}

int CalcRoundDown(double* value, double x, double digits) {
  const double s = std::pow(10.0, digit_count(digits));
  *value = x > 0 ? floor_of(x * s) / s : x < 0 ? -floor_of(-x * s) / s : 0.0;
  return 0;
}

int is_fraction(double x) { return x - std::trunc(x) != 0 ? 1 : 0; }

int CalcRand(int, double* seed, double* value) {
  double s = std::fabs(*seed);
  s -= std::trunc(s);
  *seed = s;
  long long w = static_cast<long long>(s * 2147483648.0);
  if (w <= 0 || w > 2147483646) w = 1;
  auto step = [](long long v, long long a, long long q, long long r) {
    const long long k = v / q;
    v = a * (v - q * k) - r * k;
    return v < 0 ? v + 2147483647 : v;
  };
  w = step(w, 21309, 100778, 5245);
  w = step(w, 34865, 61594, 8837);
  *value = static_cast<double>(w) * 4.656612873077393e-10;
  return 0;
}

double CalcLMTD(double a, double b) {
  constexpr double t = 2.220446049250313e-12;
  if (std::fabs(a - b) <= t) return (a + b) / 2;
  if (a < t || b < t) return 0.0;
  return (a - b) / (std::log(a) - std::log(b));
}

double CalcRLMTD(double a, double b) {
  constexpr double t = 2.220446049250313e-12;
  if (a < t || b < t) return 1e30;
  if (std::fabs(a - b) <= t) return 2 / (a + b);
  return (std::log(a) - std::log(b)) / (a - b);
}

double CalcXPOWDIVAB(double x, double a, double b) { return std::pow(x, a) / (b - x); }

double CalcLOGABEXPX(double x, double a, double b) { return std::log(std::fma(b, std::exp(x), a)); }

double CalcEXPMODIV(double x) {
  return std::fabs(x) <= 2.220446049250313e-14 ? 1.0 : (std::exp(x) - 1) / x;
}

double CalcPowerUtility(double x, double r) {
  if (x <= 2.220446049250313e-14) {
    if (r == 1) return 1e30;
    x = 2.220446049250313e-14;
  } else if (std::fabs(r - 1) <= 2.220446049250313e-14) {
    return std::log(x);
  }
  return (std::pow(x, 1 - r) - 1) / (1 - r);
}

double CalcCensor(double x, double lower, double upper) {
  if (x <= lower) return lower;
  if (x >= upper) return upper;
  return x;
}

}  // namespace pm

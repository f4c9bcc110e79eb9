// Incomplete beta (AS 63), its inverse (AS 109 with remark AS R83),
// incomplete gamma (AS 32), the normal quantile (Acklam), log-gamma
// (ACM Algorithm 291) and factorials.
#include "stats/dist_kernels.h"

#include <algorithm>
#include <cmath>

#include "pemlo.h"

namespace pm {

namespace {

// Safety caps on the series and continued fractions: far beyond what any
// argument in double range needs, they only keep a stagnating sum (rounding
// noise above the accuracy target) from looping for ever.
constexpr int kMaxSeriesTerms = 10'000'000;

}  // namespace

double betain_(const double* x_in, const double* p_in, const double* q_in,
               const double* beta_in, int* fault) {
  constexpr double kAccuracy = 1e-15;
  const double x = *x_in, p = *p_in, q = *q_in, beta = *beta_in;
  double value = x;
  *fault = 0;
  if (p <= 0.0 || q <= 0.0) {
    *fault = 1;
    return value;
  }
  if (x < 0.0 || x > 1.0) {
    *fault = 2;
    return value;
  }
  if (x == 0.0 || x == 1.0) return value;

  // Tail exchange so that the series converges fast.
  double psq = p + q;
  double cx = 1.0 - x;
  double xx, pp, qq;
  bool swapped;
  if (p < psq * x) {
    xx = cx;
    cx = x;
    pp = q;
    qq = p;
    swapped = true;
  } else {
    xx = x;
    pp = p;
    qq = q;
    swapped = false;
  }

  double term = 1.0, ai = 1.0;
  value = 1.0;
  int ns = static_cast<int>(qq + cx * psq);  // Soper's reduction count
  double rx = xx / cx;
  double temp = qq - ai;
  if (ns == 0) rx = xx;
  for (int it = 0; it < kMaxSeriesTerms; ++it) {
    term = term * temp * rx / (pp + ai);
    value += term;
    temp = std::fabs(term);
    if (temp <= kAccuracy && temp <= kAccuracy * value) break;
    ai += 1.0;
    --ns;
    if (ns >= 0) {
      temp = qq - ai;
      if (ns == 0) rx = xx;
    } else {
      temp = psq;
      psq += 1.0;
    }
  }
  value = value * std::exp(pp * std::log(xx) + (qq - 1.0) * std::log(cx) - beta) / pp;
  if (swapped) value = 1.0 - value;
  return value;
}

double xinbta_(const double* p_in, const double* q_in, const double* beta_in,
               const double* alpha_in, int* fault) {
  constexpr double kSae = -37.0;
  const double fpu = std::pow(10.0, kSae);
  const double p = *p_in, q = *q_in, beta = *beta_in, alpha = *alpha_in;
  double value = alpha;
  *fault = 0;
  if (p <= 0.0 || q <= 0.0) {
    *fault = 1;
    return value;
  }
  if (alpha < 0.0 || alpha > 1.0) {
    *fault = 2;
    return value;
  }
  if (alpha == 0.0 || alpha == 1.0) return value;

  double a, pp, qq;
  bool swapped;
  if (alpha > 0.5) {
    a = 1.0 - alpha;
    pp = q;
    qq = p;
    swapped = true;
  } else {
    a = alpha;
    pp = p;
    qq = q;
    swapped = false;
  }

  // Initial approximation.
  double r = std::sqrt(-std::log(a * a));
  double y = r - (2.30753 + 0.27061 * r) / (1.0 + (0.99229 + 0.04481 * r) * r);
  double s, t, h, w;
  if (pp > 1.0 && qq > 1.0) {
    r = (y * y - 3.0) / 6.0;
    s = 1.0 / (pp + pp - 1.0);
    t = 1.0 / (qq + qq - 1.0);
    h = 2.0 / (s + t);
    w = y * std::sqrt(h + r) / h - (t - s) * (r + 5.0 / 6.0 - 2.0 / (3.0 * h));
    value = pp / (pp + qq * std::exp(w + w));
  } else {
    r = qq + qq;
    t = 1.0 / (9.0 * qq);
    t = r * std::pow(1.0 - t + y * std::sqrt(t), 3);
    if (t <= 0.0) {
      value = 1.0 - std::exp((std::log((1.0 - a) * qq) + beta) / qq);
    } else {
      t = (4.0 * pp + r - 2.0) / t;
      if (t <= 1.0)
        value = std::exp((std::log(a * pp) + beta) / pp);
      else
        value = 1.0 - 2.0 / (t + 1.0);
    }
  }
  // Keep the start inside (0, 1): at exactly 1 the Newton correction below
  // takes the logarithm of 0.
  value = std::clamp(value, 1e-30, std::nextafter(1.0, 0.0));

  // Modified Newton-Raphson on I_x - a.
  r = 1.0 - pp;
  t = 1.0 - qq;
  double yprev = 0.0, sq = 1.0, prev = 1.0;
  const double iex = std::trunc(
      std::max(-5.0 / (pp * pp) - 1.0 / std::pow(a, 0.2) - 13.0, kSae));
  const double acu = std::pow(10.0, iex);
  double tx = value;
  for (int it = 0; it < kMaxSeriesTerms; ++it) {
    y = betain_(&value, &pp, &qq, &beta, fault);
    if (*fault != 0) {
      *fault = 3;
      return swapped ? 1.0 - value : value;
    }
    const double xin = value;
    y = (y - a) * std::exp(beta + r * std::log(xin) + t * std::log(1.0 - xin));
    if (!std::isfinite(y)) {  // the step below would never shrink enough
      *fault = 3;
      return swapped ? 1.0 - value : value;
    }
    if (y * yprev <= 0.0) prev = std::max(sq, fpu);
    double g = 1.0;
    bool done = false;
    for (;;) {
      double adj;
      for (;;) {
        adj = g * y;
        sq = adj * adj;
        if (sq < prev) {
          tx = value - adj;
          if (tx >= 0.0 && tx <= 1.0) break;
        }
        g /= 3.0;
      }
      if (prev <= acu || y * y <= acu) {
        value = tx;
        done = true;
        break;
      }
      if (tx != 0.0 && tx != 1.0) break;
      g /= 3.0;
    }
    if (done || tx == value) break;
    value = tx;
    yprev = y;
  }
  return swapped ? 1.0 - value : value;
}

double gamain_(const double* x_in, const double* p_in, const double* g_in,
               int* fault) {
  constexpr double kAccuracy = 1e-16;
  constexpr double kOverflow = 1e30;
  const double x = *x_in, p = *p_in, g = *g_in;
  *fault = 0;
  if (x < 0.0) {
    *fault = 2;
    return 0.0;
  }
  if (p <= 0.0) {
    *fault = 1;
    return 0.0;
  }
  if (x == 0.0) return 0.0;

  const double factor = std::exp(p * std::log(x) - x - g);
  if (x <= 1.0 || x < p) {
    // Series.
    double gin = 1.0, term = 1.0, rn = p;
    for (int it = 0; it < kMaxSeriesTerms; ++it) {
      rn += 1.0;
      term = term * x / rn;
      gin += term;
      if (term <= kAccuracy * gin) break;
    }
    return std::min(gin * factor / p, 1.0);
  }

  // Continued fraction.
  double a = 1.0 - p;
  double b = a + x + 1.0;
  double term = 0.0;
  double pn[6] = {1.0, x, x + 1.0, x * b, 0.0, 0.0};
  double gin = pn[2] / pn[3];
  for (int it = 0; it < kMaxSeriesTerms; ++it) {
    a += 1.0;
    b += 2.0;
    term += 1.0;
    const double an = a * term;
    pn[4] = b * pn[2] - an * pn[0];
    pn[5] = b * pn[3] - an * pn[1];
    if (pn[5] != 0.0) {
      const double rn = pn[4] / pn[5];
      const double dif = std::fabs(gin - rn);
      gin = rn;
      if (dif <= kAccuracy && dif <= kAccuracy * rn) break;
    }
    for (int i = 0; i < 4; ++i) pn[i] = pn[i + 2];
    if (std::fabs(pn[4]) >= kOverflow)
      for (int i = 0; i < 4; ++i) pn[i] /= kOverflow;
  }
  return std::max(1.0 - factor * gin, 0.0);
}

double PMnormsinv(double p) {
  static constexpr double a[6] = {-3.969683028665376e+01, 2.209460984245205e+02,
                                  -2.759285104469687e+02, 1.383577518672690e+02,
                                  -3.066479806614716e+01, 2.506628277459239e+00};
  static constexpr double b[5] = {-5.447609879822406e+01, 1.615858368580409e+02,
                                  -1.556989798598866e+02, 6.680131188771972e+01,
                                  -1.328068155288572e+01};
  static constexpr double c[6] = {-7.784894002430293e-03, -3.223964580411365e-01,
                                  -2.400758277161838e+00, -2.549732539343734e+00,
                                  4.374664141464968e+00,  2.938163982698783e+00};
  static constexpr double d[4] = {7.784695709041462e-03, 3.224671290700398e-01,
                                  2.445134137142996e+00, 3.754408661907416e+00};
  constexpr double kLow = 0.02425;
  constexpr double kHigh = 1.0 - kLow;
  if (p <= 0.0) return -1e30;
  if (p >= 1.0) return 1e30;
  if (p < kLow) {
    const double q = std::sqrt(-2.0 * std::log(p));
    return (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
           ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1.0);
  }
  if (p <= kHigh) {
    const double q = p - 0.5;
    const double r = q * q;
    return (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q /
           (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1.0);
  }
  const double q = std::sqrt(-2.0 * std::log(1.0 - p));
  return -(((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
         ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1.0);
}

int PMI_calcLogGama(double* result, double x) {
  double f = 0.0;
  if (x < 7.0) {
    f = 1.0;
    double z = x;
    while (z < 7.0) {
      f *= z;
      z += 1.0;
    }
    x = z;
    f = -std::log(f);
  }
  const double z = 1.0 / (x * x);
  *result = f + (x - 0.5) * std::log(x) - x + 0.918938533204673 +
            (((-0.000595238095238 * z + 0.000793650793651) * z - 0.002777777777778) * z +
             0.083333333333333) /
                x;
  return 0;
}

int PMI_calcLogBetaFunction(double* result, double a, double b) {
  double la = 0.0, lb = 0.0, lab = 0.0;
  int code = PMI_calcLogGama(&la, a);
  if (code == 0) code = PMI_calcLogGama(&lb, b);
  if (code == 0) code = PMI_calcLogGama(&lab, a + b);
  *result = la + lb - lab;
  return code;
}

int PMI_calcRegIncompleteBetaFunction(double* result, double x, double a, double b) {
  if (a <= 0.0 || b <= 0.0) return PMERR_DIST_INVALID_PARAMS;
  if (x < 0.0 || x > 1.0) return PMERR_DIST_INVALID_X;
  double lnb = 0.0;
  PMI_calcLogBetaFunction(&lnb, a, b);
  int fault = 0;
  const double value = betain_(&x, &a, &b, &lnb, &fault);
  if (fault == 0) *result = value;
  return fault;
}

std::int64_t PMI_getFactorial(int n) {
  std::int64_t f = 1;
  for (int j = 2; j <= n; ++j) f *= j;
  return f;
}

double PMI_getLogOfFactorial(int n) {
  double s = 0.0;
  for (int j = 1; j <= n; ++j) s += std::log(static_cast<double>(j));
  return s;
}

int PMI_isNumberInteger(double x) {
  const double fl = std::floor(x);
  if (x == fl) return 1;
  return std::fabs(x - std::floor(x + 0.5)) < x * 1e-12 ? 1 : 0;
}

}  // namespace pm

// Interval enclosures of the elementary operators: trigonometric and
// hyperbolic functions and their inverses, exponential and logarithms,
// square root and square, powers, sign, absolute value, integer parts,
// modulo and wrap. Monotone functions are evaluated at the ends with the
// platform's mathematics library and rounded outward once per end.
#include <algorithm>
#include <cmath>

#include "global/calc_kernels.h"
#include "global/interval.h"

namespace pm {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kEps = 2.220446049250313e-16;  // 2^-52
constexpr double kInf = kIntervalInfinity;

inline void put(double* lo, double* hi, double l, double h) {
  *lo = l;
  *hi = h;
}

inline void put_rounded(double* lo, double* hi, double l, double h) {
  put(lo, hi, OutwardLow(l), OutwardHigh(h));
}

template <class F>
void monotone_up(double* lo, double* hi, double xlo, double xhi, F f) {
  put_rounded(lo, hi, f(xlo), f(xhi));
}

}  // namespace

void IntervalSin(double* lo, double* hi, double xlo, double xhi) {
  if (xhi - xlo >= kTwoPi) return put(lo, hi, -1.0, 1.0);
  double k = std::trunc(xlo * 0.5 / kPi);
  double m = std::fma(k, 2.0, xlo >= 0 ? 1.5 : -0.5) * kPi;
  if (xlo > m) m += kTwoPi;
  const double l = (xlo <= m && m <= xhi) ? -1.0 : std::min(std::sin(xlo), std::sin(xhi));
  k = std::trunc(xhi * 0.5 / kPi);
  double M = std::fma(k, 2.0, xhi >= 0 ? 0.5 : -1.5) * kPi;
  if (xhi < M) M -= kTwoPi;
  const double h = (xlo <= M && M <= xhi) ? 1.0 : std::max(std::sin(xlo), std::sin(xhi));
  put_rounded(lo, hi, l, h);
}

void IntervalCos(double* lo, double* hi, double xlo, double xhi) {
  if (xhi - xlo >= kTwoPi) return put(lo, hi, -1.0, 1.0);
  double k = std::trunc(xlo * 0.5 / kPi);
  double m = std::fma(k, 2.0, xlo >= 0 ? 1.0 : -1.0) * kPi;
  if (xlo > m) m += kTwoPi;
  const double l = (xlo <= m && m <= xhi) ? -1.0 : std::min(std::cos(xlo), std::cos(xhi));
  k = std::trunc(xhi * 0.5 / kPi);
  double M = 2.0 * k * kPi;
  if (xhi < M) M -= kTwoPi;
  const double h = (xlo <= M && M <= xhi) ? 1.0 : std::max(std::cos(xlo), std::cos(xhi));
  put_rounded(lo, hi, l, h);
}

namespace {

double tan_branch(double v) {
  double b = std::trunc(v / kPi);
  if (v >= 0 && v >= std::fma(b, kPi, kHalfPi)) b += 1;
  if (v < 0 && v < std::fma(b, kPi, -kHalfPi)) b -= 1;
  return b;
}

}  // namespace

void IntervalTan(double* lo, double* hi, double xlo, double xhi) {
  if (xhi - xlo >= kPi || std::fabs(tan_branch(xlo) - tan_branch(xhi)) >= 1e-6)
    return put(lo, hi, -1e30, 1e30);
  put_rounded(lo, hi, std::tan(xlo), std::tan(xhi));
}

void IntervalASin(double* lo, double* hi, double xlo, double xhi) {
  auto f = [](double v) { return v > 1 ? kInf : v < -1 ? -kInf : std::asin(v); };
  monotone_up(lo, hi, xlo, xhi, f);
}

void IntervalACos(double* lo, double* hi, double xlo, double xhi) {
  auto f = [](double v) { return v > 1 ? -kInf : v < -1 ? kInf : std::acos(v); };
  put_rounded(lo, hi, f(xhi), f(xlo));
}

void IntervalATan(double* lo, double* hi, double xlo, double xhi) {
  monotone_up(lo, hi, xlo, xhi, [](double v) { return std::atan(v); });
}

void IntervalATan2(double* lo, double* hi, double xlo, double xhi, double ylo, double yhi) {
  double ql, qh, sl, sh, tl, th;
  IntervalDivide(&ql, &qh, ylo, yhi, xlo, xhi);
  const double al = std::atan(ql), ah = std::atan(qh);
  IntervalSign(&sl, &sh, xlo, xhi);
  IntervalMinus(&sl, &sh, 1.0, 1.0, sl, sh);
  IntervalDivide(&sl, &sh, sl, sh, 2.0, 2.0);
  IntervalSign(&tl, &th, ylo, yhi);
  IntervalMultiply(&sl, &sh, sl, sh, tl, th);
  IntervalMultiply(&sl, &sh, sl, sh, kPi, kPi);
  IntervalPlus(&sl, &sh, al, ah, sl, sh);
  put_rounded(lo, hi, sl, sh);
}

void IntervalSinh(double* lo, double* hi, double xlo, double xhi) {
  monotone_up(lo, hi, xlo, xhi, [](double v) { return std::sinh(v); });
}

void IntervalCosh(double* lo, double* hi, double xlo, double xhi) {
  if (xlo >= 0) return put_rounded(lo, hi, std::cosh(xlo), std::cosh(xhi));
  if (xhi <= 0) return put_rounded(lo, hi, std::cosh(xhi), std::cosh(xlo));
  put_rounded(lo, hi, 1.0, std::max(std::cosh(xlo), std::cosh(xhi)));
}

void IntervalTanh(double* lo, double* hi, double xlo, double xhi) {
  monotone_up(lo, hi, xlo, xhi, [](double v) { return std::tanh(v); });
}

void IntervalASinh(double* lo, double* hi, double xlo, double xhi) {
  monotone_up(lo, hi, xlo, xhi, ASinh);
}

void IntervalACosh(double* lo, double* hi, double xlo, double xhi) {
  const double l = xlo > 1 ? OutwardLow(ACosh(xlo)) : xlo == 1 ? 0.0 : -kInf;
  const double h = xhi > 1 ? ACosh(xhi) : xhi == 1 ? 0.0 : kInf;
  put(lo, hi, l, OutwardHigh(h));
}

void IntervalATanh(double* lo, double* hi, double xlo, double xhi) {
  auto f = [](double v) { return v > 1 ? kInf : v < -1 ? -kInf : ATanh(v); };
  monotone_up(lo, hi, xlo, xhi, f);
}

void IntervalExp(double* lo, double* hi, double xlo, double xhi) {
  monotone_up(lo, hi, xlo, xhi, [](double v) { return std::exp(v); });
}

namespace {

template <class Log>
int log_interval(double* lo, double* hi, double xlo, double xhi, Log f) {
  double h = xhi > kInf ? kInf : xhi > 0 ? f(xhi) : xhi == 0 ? -kInf : kInf;
  double l = xlo > kInf ? kInf : xlo > 0 ? OutwardLow(f(xlo)) : -kInf;
  put(lo, hi, l, OutwardHigh(h));
  return 0;
}

template <class Log>
int xlogx_interval(double* lo, double* hi, double xlo, double xhi, Log f, double min_value) {
  constexpr double kMinPoint = 0.36787944117144233;
  auto g = [&](double v) { return v > 0 ? v * f(v) : 0.0; };
  double l, h;
  if (xlo >= kMinPoint) {
    l = g(xlo);
    h = g(xhi);
  } else if (xhi == 0) {
    l = h = 0.0;
  } else if (xhi < 0) {
    l = h = -kInf;
  } else if (xhi <= kMinPoint) {
    l = g(xhi);
    h = g(xlo);
  } else {
    l = min_value;
    h = std::max(g(xhi), g(xlo));
  }
  put_rounded(lo, hi, l, h);
  return 0;
}

}  // namespace

int IntervalLn(double* lo, double* hi, double xlo, double xhi) {
  return log_interval(lo, hi, xlo, xhi, [](double v) { return std::log(v); });
}

int IntervalLog(double* lo, double* hi, double xlo, double xhi) {
  return log_interval(lo, hi, xlo, xhi, [](double v) { return std::log10(v); });
}

void IntervalLogb(double* lo, double* hi, double xlo, double xhi, double ylo, double yhi) {
  double al, ah, bl, bh;
  IntervalLn(&al, &ah, xlo, xhi);
  IntervalLn(&bl, &bh, ylo, yhi);
  IntervalDivide(&al, &ah, al, ah, bl, bh);
  put_rounded(lo, hi, al, ah);
}

int IntervalLnx(double* lo, double* hi, double xlo, double xhi) {
  return xlogx_interval(lo, hi, xlo, xhi, [](double v) { return std::log(v); },
                        -0.36787944117144233);
}

int IntervalLogx(double* lo, double* hi, double xlo, double xhi) {
  return xlogx_interval(lo, hi, xlo, xhi, [](double v) { return std::log10(v); },
                        -0.15976801130640936);
}

int IntervalSqrt(double* lo, double* hi, double xlo, double xhi) {
  const double l = xlo > 0 ? OutwardLow(std::sqrt(xlo)) : xlo == 0 ? 0.0 : -kInf;
  const double h = xhi > 0 ? std::sqrt(xhi) : xhi == 0 ? 0.0 : kInf;
  put(lo, hi, l, OutwardHigh(h));
  return 0;
}

void IntervalSqr(double* lo, double* hi, double xlo, double xhi) {
  if (xlo >= 0) return put_rounded(lo, hi, xlo * xlo, xhi * xhi);
  if (xhi <= 0) return put_rounded(lo, hi, xhi * xhi, xlo * xlo);
  put_rounded(lo, hi, 0.0, std::max(xlo * xlo, xhi * xhi));
}

double RPowerXN(int which, double a, double e) {
  const double n = std::trunc(e);
  double fl = a, fh = a;
  if (n <= 0) IntervalDivide(&fl, &fh, 1.0, 1.0, a, a);
  double l = 1.0, h = 1.0;
  if (std::fabs(n) < 10000) {
    for (int k = 0; k < static_cast<int>(std::fabs(n)); ++k) IntervalMultiply(&l, &h, l, h, fl, fh);
  } else {
    const double v = std::pow(a, n);
    l = OutwardLow(v);
    h = OutwardHigh(v);
  }
  return which == 1 ? h : l;
}

namespace {

bool is_point(double l, double h) { return l == h; }

// Integer exponent n over a base interval.
void power_integer(double* l, double* h, double xlo, double xhi, double n) {
  if (xlo == 0 && n < 0) {
    *l = RPowerXN(-1, xhi, n);
    *h = kInf;
  } else if (xhi == 0 && n < 0) {
    *l = -kInf;
    *h = RPowerXN(1, xlo, n);
  } else if (n < 0 && xlo < 0 && xhi > 0) {
    *l = -kInf;
    *h = kInf;
  } else {
    *l = OutwardLow(std::min(RPowerXN(-1, xlo, n), RPowerXN(-1, xhi, n)));
    *h = OutwardHigh(std::max(RPowerXN(1, xlo, n), RPowerXN(1, xhi, n)));
  }
}

// Fractional exponent p over a non-negative base; false when done.
void power_fraction(double* l, double* h, double xlo, double xhi, double p) {
  if (xlo == 0 && p < 0) {
    *l = OutwardLow(std::pow(xhi, p));
    *h = kInf;
  } else if (xhi == 0 && p < 0) {
    *l = -kInf;
    *h = OutwardHigh(std::pow(xlo, p));
  } else {
    const double a = std::pow(xlo, p), b = std::pow(xhi, p);
    *l = OutwardLow(std::min(a, b));
    *h = OutwardHigh(std::max(a, b));
  }
}

void power_negative_base(double* l, double* h, double xhi, double p) {
  if (xhi < 0) {
    *l = -kInf;
    *h = 0.0;
  } else if (p < 0) {
    *l = OutwardLow(std::pow(xhi, p));
    *h = kInf;
  } else {
    *l = 0.0;
    *h = OutwardHigh(p > 0 ? std::pow(xhi, p) : 1.0);
  }
}

}  // namespace

int IntervalPower(double* lo, double* hi, double xlo, double xhi, double ylo, double yhi) {
  double l, h;
  if (ylo == 0 && yhi == 0) return put_rounded(lo, hi, 1.0, 1.0), 0;
  if (ylo == 1 && yhi == 1) return put_rounded(lo, hi, xlo, xhi), 0;
  const bool xp = is_point(xlo, xhi), yp = is_point(ylo, yhi);
  if (xp && yp) {
    const double v = std::trunc(ylo) != ylo ? std::pow(xlo, ylo) : RPowerXN(-1, xlo, ylo);
    put_rounded(lo, hi, v, v);
    return 0;
  }
  if (!yp) {
    if (xp) {
      const double x = xlo;
      if (x > kEps) {
        const double a = std::pow(x, ylo), b = std::pow(x, yhi);
        put_rounded(lo, hi, std::min(a, b), std::max(a, b));
      } else if (x >= -kEps) {
        if (ylo < 0)
          put(lo, hi, -kInf, kInf);
        else
          put_rounded(lo, hi, x, x);
      } else {
        // only integer exponents give real values: bound the odd and even powers
        const double kh = std::floor(yhi), kl = std::ceil(ylo);
        double odd_top, even_top, odd_bottom, even_bottom;
        auto even = [](double k) { return std::fmod(k, 2.0) == 0; };
        if (even(kh)) {
          even_top = std::pow(x, kh);
          odd_top = kh - 1 >= ylo ? std::pow(x, kh - 1) : 1e30;
        } else {
          odd_top = std::pow(x, kh);
          even_top = kh - 1 >= ylo ? std::pow(x, kh - 1) : -1e30;
        }
        if (even(kl)) {
          even_bottom = std::pow(x, kl);
          odd_bottom = kl + 1 <= yhi ? std::pow(x, kl + 1) : 1e30;
        } else if (kl + 1 <= yhi) {
          odd_bottom = std::pow(x, kl);
          even_bottom = std::pow(x, kl + 1);
        } else {
          odd_bottom = -1e30;
          even_bottom = kl > 0 ? 0.5 : -0.5;
        }
        put_rounded(lo, hi, std::min(odd_top, odd_bottom), std::max(even_top, even_bottom));
      }
      return 0;
    }
    // both intervals
    if (yhi - ylo < 1 && std::trunc(ylo) == std::trunc(yhi)) {
      if (xlo < 0 && xhi >= 0) {
        xlo = 0;
      } else if (xhi < 0) {
        if (ylo <= 0 && yhi >= 0)
          put(lo, hi, 1.0, 1.0);
        else
          put(lo, hi, -kInf, kInf);
        return 0;
      }
    }
    if (xlo >= kEps) {
      const double c[4] = {std::pow(xlo, ylo), std::pow(xlo, yhi), std::pow(xhi, ylo),
                           std::pow(xhi, yhi)};
      put(lo, hi, *std::min_element(c, c + 4), *std::max_element(c, c + 4));
      return 0;
    }
    if (xhi <= -kEps) {
      const double t = std::max({OutwardLow(std::pow(-xlo, ylo)), OutwardLow(std::pow(-xlo, yhi)),
                                 OutwardLow(std::pow(-xhi, ylo)), OutwardLow(std::pow(-xhi, yhi))});
      put(lo, hi, -t, t);
      return 0;
    }
    if (ylo < 0) return put(lo, hi, -kInf, kInf), 0;
    l = std::min(OutwardLow(-std::pow(-xlo, ylo)), OutwardLow(-std::pow(-xlo, yhi)));
    h = std::max({-l, OutwardHigh(std::pow(xhi, ylo)), OutwardHigh(std::pow(xhi, yhi))});
    if (xlo >= 0 && l < 0) l = 0;
    put(lo, hi, l, h);
    return 0;
  }
  // interval base, point exponent
  const double p = ylo, n = std::trunc(p), f = p - n;
  const bool odd = std::fmod(n, 2.0) != 0;
  if (f == 0) {
    if (odd && xlo == 0 && n < 0) return put(lo, hi, RPowerXN(-1, xhi, n), kInf), 0;
    if (!odd && n > 0) {
      if (xlo < 0 && xhi > 0)
        put(lo, hi, 0.0, std::max(RPowerXN(1, xlo, n), RPowerXN(1, xhi, n)));
      else if (xlo >= 0)
        put(lo, hi, RPowerXN(-1, xlo, n), RPowerXN(1, xhi, n));
      else
        put(lo, hi, RPowerXN(-1, xhi, n), RPowerXN(1, xlo, n));
      return 0;
    }
    power_integer(&l, &h, xlo, xhi, n);
    put(lo, hi, l, h);
    return 0;
  }
  const double fa = std::fabs(f), m = 1.0 / fa;
  if (std::trunc(m) == m) {
    const bool m_even = std::fmod(m, 2.0) == 0;
    if (m_even && xlo < 0) {
      if (n == 0 && xhi < 0) return put(lo, hi, kInf, -kInf), 0;
      if (n == 0) {
        power_fraction(&l, &h, 0.0, xhi, p);
      } else {
        power_negative_base(&l, &h, xhi, p);
      }
      put(lo, hi, l, h);
      return 0;
    }
    if (!m_even && xlo < 0) {
      if (n == 0) {
        put(lo, hi, -std::pow(-xlo, fa), xhi < 0 ? -std::pow(-xhi, fa) : std::pow(xhi, fa));
        return 0;
      }
      power_negative_base(&l, &h, xhi, p);
      put(lo, hi, l, h);
      return 0;
    }
    power_fraction(&l, &h, xlo, xhi, p);
    put(lo, hi, l, h);
    return 0;
  }
  if (xlo >= 0)
    power_fraction(&l, &h, xlo, xhi, p);
  else
    power_negative_base(&l, &h, xhi, p);
  put(lo, hi, l, h);
  return 0;
}

void IntervalSignPower(double* lo, double* hi, double xlo, double xhi, double ylo, double yhi) {
  double al, ah;
  IntervalAbs(&al, &ah, xlo, xhi);
  IntervalPower(&al, &ah, al, ah, ylo - 1, yhi - 1);
  IntervalMultiply(&al, &ah, al, ah, xlo, xhi);
  put_rounded(lo, hi, al, ah);
}

void IntervalSign(double* lo, double* hi, double xlo, double xhi) {
  if (xlo > kEps) return put(lo, hi, 1.0, 1.0);
  if (xhi < -kEps) return put(lo, hi, -1.0, -1.0);
  if (xlo == 0 && xhi == 0) return put(lo, hi, 0.0, 0.0);
  if (xlo != 0) return put(lo, hi, -1.0, (xhi == 0 && xlo < -kEps) ? 0.0 : 1.0);
  put(lo, hi, xhi > kEps ? 0.0 : -1.0, 1.0);
}

void IntervalAbs(double* lo, double* hi, double xlo, double xhi) {
  if (xlo >= 0) return put(lo, hi, xlo, xhi);
  if (xhi <= 0) return put(lo, hi, -xhi, -xlo);
  put(lo, hi, 0.0, std::max(-xlo, xhi));
}

void IntervalFloor(double* lo, double* hi, double xlo, double xhi) {
  if (lo) *lo = std::trunc(xlo);
  if (hi) *hi = std::trunc(xhi);
}

void IntervalInt(double* lo, double* hi, double xlo, double xhi) {
  auto f = [](double v) {
    const double t = std::trunc(v);
    return (v < 0 && t != v) ? t - 1 : t;  // a negative integer stays itself
  };
  if (lo) *lo = f(xlo);
  if (hi) *hi = f(xhi);
}

void IntervalMod(double* lo, double* hi, double xlo, double xhi, double ylo, double yhi) {
  double tl, th;
  IntervalDivide(&tl, &th, xlo, xhi, ylo, yhi);
  IntervalInt(&tl, &th, tl, th);
  IntervalMultiply(&tl, &th, ylo, yhi, tl, th);
  IntervalMinus(&tl, &th, xlo, xhi, tl, th);
  const double m = std::max(std::fabs(ylo), std::fabs(yhi));
  IntervalIntersect(&tl, &th, tl, th, -m, m);
  if (lo) *lo = tl;
  if (hi) *hi = th;
}

void IntervalWrap(double* lo, double* hi, double xlo, double xhi, double ylo, double yhi) {
  double tl, th;
  IntervalMinus(&tl, &th, xlo, xhi, 1.0, 1.0);
  IntervalMod(&tl, &th, tl, th, ylo, yhi);
  IntervalPlus(&tl, &th, tl, th, 1.0, 1.0);
  if (lo) *lo = tl;
  if (hi) *hi = th;
}

}  // namespace pm

namespace pm {

namespace {

template <class Kernel>
void round_corners(double* lo, double* hi, double xlo, double xhi, double ylo, double yhi,
                   Kernel k) {
  double v[4];
  k(&v[0], xlo, ylo);
  k(&v[1], xlo, yhi);
  k(&v[2], xhi, ylo);
  k(&v[3], xhi, yhi);
  *lo = OutwardLow(*std::min_element(v, v + 4));
  *hi = OutwardHigh(*std::max_element(v, v + 4));
}

}  // namespace

void IntervalRound(double* lo, double* hi, double xlo, double xhi, double ylo, double yhi) {
  round_corners(lo, hi, xlo, xhi, ylo, yhi, CalcRound);
}
void IntervalRoundUp(double* lo, double* hi, double xlo, double xhi, double ylo, double yhi) {
  round_corners(lo, hi, xlo, xhi, ylo, yhi, CalcRoundUp);
}
void IntervalRoundDown(double* lo, double* hi, double xlo, double xhi, double ylo, double yhi) {
  round_corners(lo, hi, xlo, xhi, ylo, yhi, CalcRoundDown);
}

void IntervalLogit(double* lo, double* hi, double xlo, double xhi) {
  // increasing on (0, 1); ends outside give the whole line on that side
  const double l = xlo <= 0 ? -kIntervalInfinity : xlo >= 1 ? kIntervalInfinity
                                                           : std::log(xlo) - std::log1p(-xlo);
  const double h = xhi >= 1 ? kIntervalInfinity : xhi <= 0 ? -kIntervalInfinity
                                                          : std::log(xhi) - std::log1p(-xhi);
  *lo = OutwardLow(l);
  *hi = OutwardHigh(h);
}

}  // namespace pm

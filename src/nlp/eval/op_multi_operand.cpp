// Functions of two and three operands (v exp(-u/v), the
// logarithmic mean temperature difference and its reciprocal, the signed
// power, the power utility, x^a/(b - x), ln(a + b e^x), clamping), EXPMODIV
// and POLYNOMIAL with its coefficients on the stack. Over variables every
// one of them is nonlinear in expansion mode; a row that reads
// POLYNOMIAL(x; ...) is never taken for linear.
#include <algorithm>
#include <cmath>

#include "global/interval.h"
#include "nlp/eval/eval_internal.h"
#include "nlp/eval/forms.h"

namespace pm {

namespace {

constexpr double kTiny15 = 2.220446049250313e-15;
constexpr double kTiny16 = 2.220446049250313e-16;

void whole_line(EvalFrame& f, int k) {
  f.lo[k] = -kHuge;
  f.hi[k] = kHuge;
}

// Interval of an increasing function of one operand.
template <class F>
void increasing(EvalFrame& f, int k, F fn) {
  f.lo[k] = OutwardLow(fn(f.lo[k]));
  f.hi[k] = OutwardHigh(fn(f.hi[k]));
}

int two_operands(EvalFrame& f, int code) {
  if (int rc = eval_need(f, 2)) return rc;
  const int k = --f.top, b = k + 1;
  if (f.interval) {
    if (code == EP_SIGNPOWER) {
      IntervalSignPower(&f.lo[k], &f.hi[k], f.lo[k], f.hi[k], f.lo[b], f.hi[b]);
    } else if (code == EP_POWERUTILITY && f.lo[b] == f.hi[b] && f.lo[k] > 0) {
      const double r = f.lo[b];
      increasing(f, k, [r](double u) { return CalcPowerUtility(u, r); });
    } else {
      whole_line(f, k);
    }
  }
  if (f.expansion() && eval_any_form(f, k, 2)) return eval_nonlinear_pair(f, code, k, b);
  if (!f.values) return 0;
  const double u = f.val[k], v = f.val[b];
  double value = 0.0, du = 0.0, dv = 0.0;
  bool domain = false;
  switch (code) {
    case EP_XEXPNAX:
      if (v != 0) {
        const double e = std::exp(-u / v);
        value = v * e;
        du = -e;
        dv = e * (u / v + 1);
      }
      break;
    case EP_LMTD:
    case EP_RLMTD: {
      if (u <= 0 || v <= 0) {
        domain = true;
        break;
      }
      const bool lmtd = code == EP_LMTD;
      value = lmtd ? CalcLMTD(u, v) : CalcRLMTD(u, v);
      if (std::fabs(u - v) <= kTiny15) {
        // the symmetric limit: d(mean)/du = 1/2; d(2/(u+v))/du = -2/(u+v)^2
        du = dv = lmtd ? 0.5 : -2 / ((u + v) * (u + v));
      } else {
        const double r = v / u, l = std::log(r), d = u - v;
        if (lmtd) {
          du = (r - 1 - l) / (l * l);
          dv = (l + 1 / r - 1) / (l * l);
        } else {
          du = (l + 1 - r) / (d * d);
          dv = (1 - l - 1 / r) / (d * d);
        }
      }
      break;
    }
    case EP_SIGNPOWER:
      value = CalcSignPower(u, v);
      if (u > kTiny15) {
        du = v * std::pow(u, v - 1);
        dv = value * std::log(u);
      } else if (u < -kTiny15) {
        du = v * std::pow(-u, v - 1);
        dv = value * std::log(-u);
      }
      break;
    default: {  // EP_POWERUTILITY
      if (u <= 0) {
        value = CalcPowerUtility(kTiny16, v);
        domain = true;
        break;
      }
      value = CalcPowerUtility(u, v);
      if (u > kTiny16) {
        if (std::fabs(v - 1) <= 2.220446049250313e-14) {
          du = 1 / u;
          dv = -0.5 * std::log(u) * std::log(u);
        } else {
          const double p = std::pow(u, 1 - v);
          du = p / u;
          dv = -(p * ((1 - v) * std::log(u) - 1) + 1) / ((1 - v) * (1 - v));
        }
      }
      break;
    }
  }
  f.val[k] = value;
  if (f.tangent()) f.tan[k] = du * f.tan[k] + dv * f.tan[b];
  eval_combine_flags(f, k, b, code);
  if (domain) f.dom[k] += 1;
  return 0;
}

int three_operands(EvalFrame& f, int code) {
  if (int rc = eval_need(f, 3)) return rc;
  f.top -= 2;
  const int k = f.top, a = k + 1, b = k + 2;
  if (f.expansion() && eval_any_form(f, k, 3)) {
    eval_nonlinear(f, code, k, 3);
    return 0;
  }
  if (f.interval) {
    if (code == EP_CENSOR) {
      // nondecreasing in each operand
      const double lo = CalcCensor(f.lo[k], f.lo[a], f.lo[b]);
      const double hi = CalcCensor(f.hi[k], f.hi[a], f.hi[b]);
      f.lo[k] = lo;
      f.hi[k] = hi;
    } else if (code == EP_LOGABEXPX) {
      double l, h;
      IntervalExp(&l, &h, f.lo[k], f.hi[k]);
      IntervalMultiply(&l, &h, l, h, f.lo[b], f.hi[b]);
      IntervalPlus(&l, &h, l, h, f.lo[a], f.hi[a]);
      IntervalLn(&f.lo[k], &f.hi[k], l, h);
    } else {
      whole_line(f, k);
    }
  }
  if (!f.values) return 0;
  const double x = f.val[k], av = f.val[a], bv = f.val[b];
  double value = 0.0, dx = 0.0, da = 0.0, db = 0.0;
  bool domain = false;
  switch (code) {
    case EP_XPOWDIVAB:
      if (x < 0) {
        value = kHuge;
        domain = true;
      } else {
        value = CalcXPOWDIVAB(x, av, bv);
        if (x > 0) {
          dx = std::pow(x, av - 1) * (av * bv + (1 - av) * x) / ((bv - x) * (bv - x));
          da = value * std::log(x);
          db = -value / (bv - x);
        }
      }
      break;
    case EP_LOGABEXPX: {
      const double e = std::exp(x);
      value = CalcLOGABEXPX(x, av, bv);
      dx = 1 / (av / (e * bv) + 1);
      da = 1 / (e * bv + av);
      db = e / (e * bv + av);
      break;
    }
    default:  // EP_CENSOR
      // the value follows whichever operand it equals
      value = CalcCensor(x, av, bv);
      dx = (av < x && x < bv) ? 1.0 : 0.0;
      da = x <= av ? 1.0 : 0.0;
      db = (x > av && x >= bv) ? 1.0 : 0.0;
      break;
  }
  f.val[k] = value;
  if (f.tangent()) f.tan[k] = dx * f.tan[k] + da * f.tan[a] + db * f.tan[b];
  f.str[k] = DecideStrStk(DecideStrStk(f.str[k], f.str[a], code), f.str[b], code);
  f.dom[k] += f.dom[a] + f.dom[b] + (domain ? 1 : 0);
  return 0;
}

int expmodiv(EvalFrame& f) {
  if (int rc = eval_need(f, 1)) return rc;
  const int k = f.top;
  if (f.expansion() && f.lf[k] >= 0) return eval_nonlinear(f, EP_EXPMODIV, k, 1);
  if (f.values) {
    const double x = f.val[k];
    f.val[k] = CalcEXPMODIV(x);
    if (f.tangent())
      f.tan[k] *= std::fabs(x) < kTiny16 ? 0.5 : (std::exp(x) * (x - 1) + 1) / (x * x);
  }
  if (f.interval) increasing(f, k, CalcEXPMODIV);
  return 0;
}

int polynomial(EvalFrame& f) {
  int d = 0;
  if (int rc = eval_operand(f, &d)) return rc;
  if (d < 0 || d >= f.top) return PMERR_INSTRUCT_SYNTAX_ERROR;
  const int p = f.top - d - 1;
  const double* c = &f.val[p + 1];
  if (f.expansion() && eval_any_form(f, p, d + 2)) {
    eval_nonlinear(f, EP_POLYNOMIAL, p, d + 2);
    f.top = p;
    return 0;
  }
  if (f.interval) {
    // Horner's rule in interval arithmetic over the coefficients' enclosures
    double lo = f.lo[p + 1 + d], hi = f.hi[p + 1 + d];
    const double xl = f.lo[p], xh = f.hi[p];
    for (int k = d - 1; k >= 0; --k) {
      IntervalMultiply(&lo, &hi, lo, hi, xl, xh);
      IntervalPlus(&lo, &hi, lo, hi, f.lo[p + 1 + k], f.hi[p + 1 + k]);
    }
    f.lo[p] = lo;
    f.hi[p] = hi;
  }
  if (f.values) {
    const double x = f.val[p];
    double v = c[d], slope = 0.0;
    for (int k = d - 1; k >= 0; --k) {
      slope = std::fma(slope, x, v);
      v = std::fma(v, x, c[k]);
    }
    f.val[p] = v;
    if (f.tangent()) f.tan[p] *= slope;
  }
  f.top = p;
  return 0;
}

}  // namespace

int op_multi_operand(EvalFrame& f, int code) {
  switch (code) {
    case EP_XEXPNAX:
    case EP_LMTD:
    case EP_RLMTD:
    case EP_SIGNPOWER:
    case EP_POWERUTILITY: return two_operands(f, code);
    case EP_XPOWDIVAB:
    case EP_LOGABEXPX:
    case EP_CENSOR: return three_operands(f, code);
    case EP_EXPMODIV: return expmodiv(f);
    case EP_POLYNOMIAL: return polynomial(f);
    default: return PMERR_INTERNAL_ERROR;  // EP_ATAN2R is never evaluated
  }
}

}  // namespace pm

// Further elementary functions: the square, hyperbolic functions and their
// inverses, logarithm to a base, x log x, the integer part and rounding to
// digits, degrees and radians, the error function and the logit.
#include <cmath>

#include "global/erf.h"
#include "global/interval.h"
#include "nlp/eval/eval_internal.h"
#include "nlp/eval/forms.h"

namespace pm {

namespace {

constexpr double kLn10 = 2.302585092994046;
constexpr double kDegree = 57.29577951308232;       // degrees per radian
constexpr double kRadian = 0.017453292519943295;    // radians per degree
constexpr double kTwoOverSqrtPi = 1.1283791670955126;
constexpr double kPole = 1e15;

struct Unary {
  double value;
  double slope;
  bool domain;
};

void interval_lnx(double* lo, double* hi, double xlo, double xhi) { IntervalLnx(lo, hi, xlo, xhi); }
void interval_logx(double* lo, double* hi, double xlo, double xhi) { IntervalLogx(lo, hi, xlo, xhi); }

IntervalFn unary_interval(int code) {
  switch (code) {
    case EP_SQR: return IntervalSqr;
    case EP_SINH: return IntervalSinh;
    case EP_COSH: return IntervalCosh;
    case EP_TANH: return IntervalTanh;
    case EP_ASINH: return IntervalASinh;
    case EP_ACOSH: return IntervalACosh;
    case EP_ATANH: return IntervalATanh;
    case EP_LOGX: return interval_logx;
    case EP_LNX: return interval_lnx;
    case EP_INT: return IntervalInt;
    case EP_ERF: return IntervalErf;
    default: return IntervalLogit;
  }
}

Unary unary_at(int code, double x) {
  switch (code) {
    case EP_SQR: return {x * x, 2 * x, false};
    case EP_SINH: return {std::sinh(x), std::cosh(x), false};
    case EP_COSH: return {std::cosh(x), std::sinh(x), false};
    case EP_TANH: {
      const double c = std::cosh(x);
      return {std::tanh(x), 1 / c / c, false};
    }
    case EP_ASINH: return {ASinh(x), 1 / std::sqrt(x * x + 1), false};
    case EP_ACOSH:
      if (x < 1) return {kHuge, kHuge, true};
      return {ACosh(x), x == 1 ? kHuge : 1 / std::sqrt(x * x - 1), false};
    case EP_ATANH:
      if (x < -1 || x > 1) return {kHuge, kHuge, true};
      return {ATanh(x), std::fabs(x) == 1 ? kHuge : 1 / (1 - x * x), false};
    case EP_LOGX:
    case EP_LNX: {
      if (x < 0) return {kHuge, kHuge, true};
      if (x == 0) return {0.0, kPole, false};
      const double l = std::log(x);
      return code == EP_LNX ? Unary{x * l, l + 1, false} : Unary{x * std::log10(x), (l + 1) / kLn10, false};
    }
    case EP_INT: {
      double v, slope;
      CalcFloor(&x, &v, &slope);
      if (x < 0 && v > x) v -= 1;  // toward minus infinity; a negative integer stays itself
      return {v, slope, false};
    }
    case EP_ERF: return {PMerf(x), kTwoOverSqrtPi * std::exp(-x * x), false};
    default:  // EP_LOGIT
      return {std::log(x) - std::log(1 - x), 1 / x + 1 / (1 - x), false};
  }
}

// Expansion of the square: (c + L)^2 as a quadratic form when it can be.
int expand_square(EvalFrame& f, int k) {
  InstructionRecord& s = *f.store;
  const int was_nonlinear = f.nonlinear_seen;
  NonlCheckS(s, &f.nonlinear_seen, f.lf[k]);
  if (f.quad_on) {
    if (f.qf[k] < 0 && (!was_nonlinear || f.quadratic_seen == 1)) {
      int q;
      if (int rc = LLQMult(s, f.lf[k], f.lf[k], &q, f.val[k], f.val[k])) return rc;
      f.qf[k] = q;
      f.quadratic_seen = 1;
    } else if (f.qf[k] >= 0) {
      eval_drop_quadratics(f, k);
    }
  }
  PMaddNLFncList(s, EP_SQR);
  f.val[k] = 0.0;
  return 0;
}

int unary(EvalFrame& f, int code) {
  if (int rc = eval_need(f, 1)) return rc;
  const int k = f.top;
  if (f.expansion() && f.lf[k] >= 0) {
    if (code == EP_SQR) return expand_square(f, k);
    NonlCheckS(*f.store, &f.nonlinear_seen, f.lf[k]);
    eval_drop_quadratics(f, k);
    if (f.qf[k] >= 0) FreeQF(*f.store, &f.qf[k]);
    PMaddNLFncList(*f.store, code);
    f.val[k] = 0.0;
    return 0;
  }
  if (f.values) {
    const double x = f.val[k];
    if (code == EP_LOGIT && (x <= 0 || x >= 1)) {
      f.dom[k] += 1;  // value and tangent stay as they are
    } else {
      const Unary u = unary_at(code, x);
      f.val[k] = u.value;
      if (f.tangent()) f.tan[k] *= u.slope;
      if (u.domain) f.dom[k] = 1;
    }
  }
  if (f.interval) unary_interval(code)(&f.lo[k], &f.hi[k], f.lo[k], f.hi[k]);
  return 0;
}

// RADIANS and DEGREES: linear in every mode.
int conversion(EvalFrame& f, int code) {
  if (int rc = eval_need(f, 1)) return rc;
  const int k = f.top;
  const double divisor = code == EP_RADIANS ? kDegree : kRadian;
  if (f.expansion()) {
    InstructionRecord& s = *f.store;
    if (f.quad_on && f.qf[k] >= 0 && !(f.nonlinear_seen == 1 && f.quadratic_seen == 0))
      QCMult(s, f.qf[k], 1 / divisor);
    for (int n = f.lf[k]; n >= 0; n = s.next.data[static_cast<std::size_t>(n)])
      s.coef.data[static_cast<std::size_t>(n)] /= divisor;
    f.val[k] /= divisor;
    return 0;
  }
  if (f.values) {
    f.val[k] /= divisor;
    if (f.tangent()) f.tan[k] /= divisor;
  }
  if (f.interval) IntervalDivide(&f.lo[k], &f.hi[k], f.lo[k], f.hi[k], divisor, divisor);
  return 0;
}

int binary(EvalFrame& f, int code) {
  if (int rc = eval_need(f, 2)) return rc;
  const int k = --f.top, b = k + 1;
  if (f.expansion() && eval_any_form(f, k, 2)) return eval_nonlinear(f, code, k, 2);
  if (f.values) {
    const double x = f.val[k], y = f.val[b];
    double v = 0.0, px = 0.0, py = 0.0;
    bool domain = false;
    switch (code) {
      case EP_LOGB:
        if (x <= 0 || y <= 0 || y == 1) {
          domain = true;
        } else {
          const double lb = std::log(y);
          v = std::log(x) / lb;
          px = 1 / (x * lb);
          py = -std::log(x) / (y * lb * lb);
        }
        break;
      default: {  // the rounding family
        if (code == EP_ROUND)
          CalcRound(&v, x, y);
        else if (code == EP_ROUNDUP)
          CalcRoundUp(&v, x, y);
        else
          CalcRoundDown(&v, x, y);
        px = 1.0;
        py = (x - v) * kLn10;
        break;
      }
    }
    if (domain) {
      f.val[k] = kHuge;
      if (f.tangent()) f.tan[k] = kHuge;
      f.dom[k] = 1;
    } else {
      f.val[k] = v;
      if (f.tangent()) f.tan[k] = px * f.tan[k] + py * f.tan[b];
      f.dom[k] += f.dom[b];
    }
    f.str[k] = DecideStrStk(f.str[k], f.str[b], code);
  }
  if (f.interval) {
    double* lo = &f.lo[k];
    double* hi = &f.hi[k];
    const double xl = f.lo[k], xh = f.hi[k], yl = f.lo[b], yh = f.hi[b];
    switch (code) {
      case EP_LOGB: IntervalLogb(lo, hi, xl, xh, yl, yh); break;
      case EP_ROUND: IntervalRound(lo, hi, xl, xh, yl, yh); break;
      case EP_ROUNDUP: IntervalRoundUp(lo, hi, xl, xh, yl, yh); break;
      default: IntervalRoundDown(lo, hi, xl, xh, yl, yh); break;
    }
  }
  return 0;
}

}  // namespace

int op_further(EvalFrame& f, int code) {
  switch (code) {
    case EP_RADIANS:
    case EP_DEGREES: return conversion(f, code);
    case EP_LOGB:
    case EP_TRUNC:
    case EP_ROUND:
    case EP_ROUNDUP:
    case EP_ROUNDDOWN: return binary(f, code);
    case EP_NORMSINV:
    case 1096:
    case 1097: return op_distribution(f, code);
    default: return unary(f, code);
  }
}

}  // namespace pm

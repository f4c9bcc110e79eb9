// Elementary functions of one operand (PERCENT to EXP, LGM, SIGN, FLOOR)
// and the two-operand ATAN2 and MOD. Outside its domain a function leaves
// its replacement value and derivative and raises the entry's domain flag;
// LOG and LN of 0 give -1e30 with the pole derivative and no flag.
#include <cfloat>
#include <cmath>

#include "global/interval.h"
#include "nlp/eval/eval_internal.h"
#include "nlp/eval/forms.h"

namespace pm {

namespace {

constexpr double kPole = 1e15;  // derivative at a pole of SQRT, LOG, LN
constexpr double kLn10 = 2.302585092994046;

// Result of a one-operand function at a point.
struct Unary {
  double value;
  double slope;     // tangent multiplier
  bool domain;      // outside the domain: the flag is set to 1
  IntervalFn interval;
};

void interval_lgm(double* lo, double* hi, double xlo, double xhi) { IntervalLgm(lo, hi, xlo, xhi); }
void interval_sqrt(double* lo, double* hi, double xlo, double xhi) { IntervalSqrt(lo, hi, xlo, xhi); }
void interval_log(double* lo, double* hi, double xlo, double xhi) { IntervalLog(lo, hi, xlo, xhi); }
void interval_ln(double* lo, double* hi, double xlo, double xhi) { IntervalLn(lo, hi, xlo, xhi); }
void interval_percent(double* lo, double* hi, double xlo, double xhi) {
  IntervalDivide(lo, hi, xlo, xhi, 100.0, 100.0);
}

// Value, slope and domain of `code` at x; `status` receives a kernel error
// other than the domain error.
Unary unary_at(int code, double x, int* status) {
  switch (code) {
    case EP_PERCENT: return {x / 100, 0.01, false, interval_percent};
    case EP_NEGATE: return {-x, -1.0, false, IntervalNegate};
    case EP_ABS: return {std::fabs(x), x > 0 ? 1.0 : x < 0 ? -1.0 : 0.0, false, IntervalAbs};
    case EP_SIN: return {std::sin(x), std::cos(x), false, IntervalSin};
    case EP_COS: return {std::cos(x), -std::sin(x), false, IntervalCos};
    case EP_TAN: {
      const double c = std::cos(x);
      return {std::tan(x), 1 / (c * c), false, IntervalTan};
    }
    case EP_ATAN: return {std::atan(x), 1 / (1 + x * x), false, IntervalATan};
    case EP_SQRT: {
      if (x < 0) return {kHuge, kHuge, true, interval_sqrt};
      const double r = std::sqrt(x);
      return {r, r == 0 ? kPole : 1 / (2 * r), false, interval_sqrt};
    }
    case EP_LOG:
    case EP_LN: {
      const IntervalFn iv = code == EP_LOG ? interval_log : interval_ln;
      if (x < 0) return {kHuge, kHuge, true, iv};
      if (x == 0) return {-kHuge, kPole, false, iv};
      return code == EP_LOG ? Unary{std::log10(x), 1 / (x * kLn10), false, iv}
                            : Unary{std::log(x), 1 / x, false, iv};
    }
    case EP_ASIN:
    case EP_ACOS: {
      const double sign = code == EP_ASIN ? 1.0 : -1.0;
      const IntervalFn iv = code == EP_ASIN ? IntervalASin : IntervalACos;
      if (std::fabs(x) > 1) return {kHuge, sign * kHuge, true, iv};
      const double v = code == EP_ASIN ? std::asin(x) : std::acos(x);
      if (std::fabs(x) == 1) return {v, sign * kHuge, false, iv};
      return {v, sign / std::sqrt(1 - x * x), false, iv};
    }
    case EP_EXP: {
      if (x > kExpLimit) return {DBL_MAX, DBL_MAX, true, IntervalExp};
      const double e = std::exp(x);
      return {e, e, false, IntervalExp};
    }
    case EP_SIGN: return {x > 0 ? 1.0 : x < 0 ? -1.0 : 0.0, 1.0, false, IntervalSign};
    case EP_FLOOR: {
      double v, slope;
      CalcFloor(&x, &v, &slope);
      return {v, slope, false, IntervalFloor};
    }
    case EP_LGM: {
      double v = 0.0, d = 0.0;
      const int rc = CalcLogGama(2, x, 1.0, &v, &d);
      if (rc == kKernelDomainError) return {kHuge, kHuge, true, interval_lgm};
      if (rc) *status = rc;
      return {v, d, false, interval_lgm};
    }
    default:  // EP_POSATE
      return {x, 1.0, false, nullptr};
  }
}

// Expansion of a one-operand function.
int expand_unary(EvalFrame& f, int code) {
  InstructionRecord& s = *f.store;
  const int k = f.top;
  const bool keeps_linear = code == EP_PERCENT || code == EP_NEGATE;
  if (f.lf[k] >= 0 && keeps_linear) {
    const double factor = code == EP_PERCENT ? 0.01 : -1.0;
    if (f.quad_on && f.qf[k] >= 0 && !(f.nonlinear_seen == 1 && f.quadratic_seen == 0))
      QCMult(s, f.qf[k], factor);
    for (int n = f.lf[k]; n >= 0; n = s.next.data[static_cast<std::size_t>(n)]) {
      double& c = s.coef.data[static_cast<std::size_t>(n)];
      if (code == EP_PERCENT)
        c /= 100;
      else if (s.mark.data[static_cast<std::size_t>(n)] == 0)
        c = -c;
    }
    f.val[k] = code == EP_PERCENT ? f.val[k] / 100 : -f.val[k];
    return 0;
  }
  if (f.lf[k] >= 0) {
    NonlCheckS(s, &f.nonlinear_seen, f.lf[k]);
    eval_drop_quadratics(f, k);
    if (f.qf[k] >= 0) FreeQF(s, &f.qf[k]);
    PMaddNLFncList(s, code);
    f.val[k] = 0.0;
    return 0;
  }
  if (code == EP_EXP && f.val[k] > kExpLimit) return PMERR_NUMERIC_INSTABILITY;
  int status = 0;
  const Unary u = unary_at(code, f.val[k], &status);
  if (status) return status;
  f.val[k] = u.value;
  if (u.domain) f.dom[k] = 1;
  return 0;
}

int unary(EvalFrame& f, int code) {
  if (int rc = eval_need(f, 1)) return rc;
  if (code == EP_POSATE) return 0;
  if (f.expansion()) return expand_unary(f, code);
  const int k = f.top;
  int status = 0;
  const Unary u = unary_at(code, f.values ? f.val[k] : 0.0, &status);
  if (status) return status;
  eval_unary(f, u.value, u.slope, u.interval);
  if (f.values) {
    if (u.domain) f.dom[k] = code == EP_LGM ? f.dom[k] + 1 : 1;
    if (code == EP_EXP && f.tangent() && !(std::fabs(f.tan[k]) <= DBL_MAX)) f.dom[k] = 1;
  }
  return 0;
}

double mod_tolerance(EvalFrame& f) {
  double tol = 0.0;
  if (PMgetModelDouParameter(f.model, PM_DPARAM_GOP_FLTTOL, &tol) != 0) tol = 0.0;
  return tol;
}

int binary(EvalFrame& f, int code) {
  if (int rc = eval_need(f, 2)) return rc;
  const int k = --f.top, b = k + 1;
  if (f.expansion() && eval_any_form(f, k, 2)) return eval_nonlinear(f, code, k, 2);
  if (f.values) {
    const double x = f.val[k], y = f.val[b];
    double v, pa, pb;
    bool domain = false;
    if (code == EP_ATAN2) {
      if (x == 0 && y == 0) {
        v = pa = pb = kHuge;
        domain = true;
      } else {
        const double r = x * x + y * y;
        v = std::atan2(y, x);
        pa = -y / r;
        pb = x / r;
      }
    } else if (std::fabs(y) < f.store->specials.values[4]) {
      v = pa = pb = kHuge;
      domain = true;
    } else {
      // the tolerance shift only settles the quotient near an integer
      const double tol = mod_tolerance(f);
      const double shifted = x > 0 ? x + tol : x < 0 ? x - tol : x;
      const double q = shifted / y;
      const double n = std::trunc(q) - (q < 0 ? 1.0 : 0.0);
      v = x - y * n;
      pa = 1.0;
      pb = -n;
    }
    f.val[k] = v;
    if (f.tangent()) f.tan[k] = domain ? kHuge : pa * f.tan[k] + pb * f.tan[b];
    if (domain) {
      f.dom[k] = 1;
      f.str[k] = DecideStrStk(f.str[k], f.str[b], code);
    } else {
      eval_combine_flags(f, k, b, code);
    }
  }
  if (f.interval) {
    if (code == EP_ATAN2)
      IntervalATan2(&f.lo[k], &f.hi[k], f.lo[k], f.hi[k], f.lo[b], f.hi[b]);
    else
      IntervalMod(&f.lo[k], &f.hi[k], f.lo[k], f.hi[k], f.lo[b], f.hi[b]);
  }
  return 0;
}

}  // namespace

int op_elementary(EvalFrame& f, int code) {
  if (code == EP_ATAN2 || code == EP_MOD) return binary(f, code);
  return unary(f, code);
}

}  // namespace pm

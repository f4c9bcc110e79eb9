// Arithmetic, comparison and logical operators: + - * / ^, the six
// comparisons with their relative tolerances, AND, OR and NOT. They carry
// the linear and quadratic structure of a row through expansion (sums,
// scaling, products of linear forms, squares); comparisons, AND and OR get
// smooth surrogate derivatives (bell-shaped in the difference of the
// operands, width 0.05) so that gradient methods see through them.
#include <algorithm>
#include <cmath>

#include "global/interval.h"
#include "nlp/eval/eval_internal.h"
#include "nlp/eval/forms.h"

namespace pm {

namespace {

constexpr double kDivisorFloor = 1e-10;  // a smaller divisor magnitude is raised to it
constexpr double kSigma2 = kSurrogateWidth * kSurrogateWidth;

// Decimal exponent of a magnitude (0 at most 5e-15).
double magnitude_exponent(double v) {
  const double a = std::fabs(v);
  return a <= 5e-15 ? 0.0 : std::trunc(std::log10(a));
}
double tolerance(double v) { return 1.1 * std::pow(10.0, magnitude_exponent(v) - 14); }
double half_tolerance(double v) { return 0.5 * std::pow(10.0, magnitude_exponent(v) - 14); }

// -1 when p / q is negative (a zero divisor counts as positive).
double sign_div_zero(double p, double q) {
  return ((p > 0 && q < 0) || (p < 0 && q >= 0)) ? -1.0 : 1.0;
}

double floored_divisor(double b) {
  if (b >= 0 && b < kDivisorFloor) return kDivisorFloor;
  if (b < 0 && b > -kDivisorFloor) return -kDivisorFloor;
  return b;
}

// Value and partials of a two-operand operator other than POWER.
double binary_value(int code, double a, double b, double* pa, double* pb) {
  const double d = a - b;
  const double s = std::fabs(d) + kSurrogateWidth;
  switch (code) {
    case EP_PLUS:
      *pa = 1;
      *pb = 1;
      return a + b;
    case EP_MINUS:
      *pa = 1;
      *pb = -1;
      return a - b;
    case EP_MULTIPLY:
    case EP_AND:
      *pa = b;
      *pb = a;
      return code == EP_AND ? (a > 0 && b > 0 ? 1.0 : 0.0) : a * b;
    case EP_OR:
      *pa = 1;
      *pb = 1;
      return (a > 0 || b > 0) ? 1.0 : 0.0;
    case EP_DIVIDE: {
      const double q = floored_divisor(b);
      *pa = 1 / q;
      *pb = -a / (q * q);
      return a / q;
    }
    default:
      break;
  }
  const double g = -(s / kSigma2) * std::exp(-s * s / (2 * kSigma2));
  const double q = (d / kSigma2) * std::exp(-d * d / (2 * kSigma2));
  switch (code) {
    case EP_EQUAL:
      *pa = -q;
      *pb = q;
      return (b <= a + half_tolerance(a) && a <= b + tolerance(b)) ? 1.0 : 0.0;
    case EP_NOT_EQUAL:
      *pa = q;
      *pb = -q;
      return (b <= a + tolerance(a) && a <= b + tolerance(b)) ? 0.0 : 1.0;
    case EP_LTOREQ:
      *pa = g;
      *pb = -g;
      return a <= b + tolerance(b) ? 1.0 : 0.0;
    case EP_GTOREQ:
      *pa = -g;
      *pb = g;
      return b <= a + half_tolerance(a) ? 1.0 : 0.0;
    case EP_LTHAN:
      *pa = g;
      *pb = -g;
      return b >= a + tolerance(a) ? 1.0 : 0.0;
    default:  // EP_GTHAN
      *pa = -g;
      *pb = g;
      return a >= b + tolerance(b) ? 1.0 : 0.0;
  }
}

void binary_interval(int code, EvalFrame& f, int k, int b) {
  double* lo = &f.lo[k];
  double* hi = &f.hi[k];
  const double xl = f.lo[k], xh = f.hi[k], yl = f.lo[b], yh = f.hi[b];
  switch (code) {
    case EP_PLUS: return IntervalPlus(lo, hi, xl, xh, yl, yh);
    case EP_MINUS: return IntervalMinus(lo, hi, xl, xh, yl, yh);
    case EP_MULTIPLY: return IntervalMultiply(lo, hi, xl, xh, yl, yh);
    case EP_DIVIDE: return IntervalDivide(lo, hi, xl, xh, yl, yh);
    case EP_EQUAL: return IntervalEqual(lo, hi, xl, xh, yl, yh);
    case EP_NOT_EQUAL: return IntervalNotequal(lo, hi, xl, xh, yl, yh);
    case EP_LTOREQ: return IntervalLtoreq(lo, hi, xl, xh, yl, yh);
    case EP_GTOREQ: return IntervalGtoreq(lo, hi, xl, xh, yl, yh);
    case EP_LTHAN: return IntervalLthan(lo, hi, xl, xh, yl, yh);
    case EP_GTHAN: return IntervalGthan(lo, hi, xl, xh, yl, yh);
    case EP_AND:
    case EP_OR: {
      const double los[2] = {xl, yl}, his[2] = {xh, yh};
      return code == EP_AND ? IntervalExtAnd(los, his, 2, lo, hi) : IntervalExtOr(los, his, 2, lo, hi);
    }
    default: return;
  }
}

bool is_constant(const EvalFrame& f, int i) { return f.lf[i] < 0 && f.qf[i] < 0; }
bool plain_zero(const EvalFrame& f, int i) { return is_constant(f, i) && f.val[i] == 0.0; }
bool nonlinear_only(const EvalFrame& f) { return f.nonlinear_seen == 1 && f.quadratic_seen == 0; }

void scale_linear(EvalFrame& f, int head, double c) {
  InstructionRecord& s = *f.store;
  for (int n = head; n >= 0; n = s.next.data[static_cast<std::size_t>(n)])
    if (s.mark.data[static_cast<std::size_t>(n)] == 0) s.coef.data[static_cast<std::size_t>(n)] *= c;
}

void set_plain_zero(EvalFrame& f, int k) {
  f.val[k] = 0.0;
  f.lf[k] = -1;
  f.qf[k] = -1;
  f.dom[k] = 0;
  f.str[k] = 0;
}

// Moves the forms of entry `from` to entry `to`.
void move_forms(EvalFrame& f, int from, int to) {
  if (from == to) return;
  f.lf[to] = f.lf[from];
  f.qf[to] = f.qf[from];
  f.lf[from] = -1;
  f.qf[from] = -1;
}

bool quadratic_left_below(const EvalFrame& f, int k) {
  for (int i = 0; i < k; ++i)
    if (f.qf[i] >= 0) return true;
  return false;
}

bool nonlinear_left_below(const EvalFrame& f, int k) {
  const InstructionRecord& s = *f.store;
  for (int i = 0; i < k; ++i)
    for (int n = f.lf[i]; n >= 0; n = s.next.data[static_cast<std::size_t>(n)])
      if (s.mark.data[static_cast<std::size_t>(n)] > 0) return true;
  return false;
}

int expand_sum(EvalFrame& f, int k, int b, bool minus) {
  InstructionRecord& s = *f.store;
  if (minus) {
    f.val[b] = -f.val[b];
    if (is_constant(f, k) && is_constant(f, b)) {
      f.val[k] += f.val[b];
      eval_combine_flags(f, k, b, EP_MINUS);
      return 0;
    }
    for (int n = f.lf[b]; n >= 0; n = s.next.data[static_cast<std::size_t>(n)])
      s.coef.data[static_cast<std::size_t>(n)] = -s.coef.data[static_cast<std::size_t>(n)];
  }
  if (f.quad_on && !nonlinear_only(f) && (f.qf[k] >= 0 || f.qf[b] >= 0)) {
    if (minus && f.qf[b] >= 0) QCMult(s, f.qf[b], -1.0);
    if (int rc = QuadAdd(s, f.nonlinear_seen, f.quadratic_seen, &f.qf[k], &f.qf[b], f.lf[k],
                         f.lf[b], f.val[k], f.val[b]))
      return rc;
    f.val[k] = f.val[b] = 0.0;
  }
  if (f.lf[k] >= 0 || f.lf[b] >= 0) {
    int merged;
    MergExp(s, f.merge_flag, f.lf[b], f.lf[k], &merged);
    f.lf[k] = merged;
    f.lf[b] = -1;
  }
  if (f.qf[b] >= 0) FreeQF(s, &f.qf[b]);
  f.val[k] += f.val[b];
  eval_combine_flags(f, k, b, minus ? EP_MINUS : EP_PLUS);
  return 0;
}

int expand_multiply(EvalFrame& f, int k, int b) {
  InstructionRecord& s = *f.store;
  if (plain_zero(f, k) || plain_zero(f, b)) {
    for (int i : {k, b}) {
      if (f.qf[i] >= 0) FreeQF(s, &f.qf[i]);
      FreeLF(s, f.lf[i]);
    }
    if (f.quadratic_seen && !quadratic_left_below(f, k)) f.quadratic_seen = f.nonlinear_seen = 0;
    // a nonlinear factor times zero leaves the row linear when nothing below is nonlinear
    if (f.nonlinear_seen && !f.quadratic_seen && !nonlinear_left_below(f, k)) f.nonlinear_seen = 0;
    set_plain_zero(f, k);
    return 0;
  }
  if (f.quad_on && !nonlinear_only(f)) {
    const bool ck = is_constant(f, k), cb = is_constant(f, b);
    if ((ck && f.qf[b] >= 0) || (cb && f.qf[k] >= 0)) {
      const int c = ck ? k : b, e = ck ? b : k;
      const double factor = f.val[c];
      QCMult(s, f.qf[e], factor);
      scale_linear(f, f.lf[e], factor);
      const double v = f.val[e] * factor;
      move_forms(f, e, k);
      f.val[k] = v;
      eval_combine_flags(f, k, b, EP_MULTIPLY);
      return 0;
    }
    if (f.lf[k] >= 0 && f.lf[b] >= 0 && f.qf[k] < 0 && f.qf[b] < 0) {
      int q;
      if (int rc = LLQMult(s, f.lf[k], f.lf[b], &q, f.val[k], f.val[b])) return rc;
      f.quadratic_seen = 1;
      eval_nonlinear_pair(f, EP_MULTIPLY, k, b, true);
      f.qf[k] = q;
      return 0;
    }
    if ((f.qf[k] >= 0 && !cb) || (f.qf[b] >= 0 && !ck)) eval_drop_quadratics(f, std::max(k, b));
  }
  if (f.lf[k] >= 0 && f.lf[b] >= 0) return eval_nonlinear_pair(f, EP_MULTIPLY, k, b);
  if (f.lf[k] >= 0 || f.lf[b] >= 0) {
    const int c = f.lf[k] >= 0 ? b : k, e = f.lf[k] >= 0 ? k : b;
    const double factor = f.val[c], v = f.val[k] * f.val[b];
    if (factor == 0.0) {
      FreeLF(s, f.lf[e]);
      if (f.qf[e] >= 0) FreeQF(s, &f.qf[e]);
      set_plain_zero(f, k);
      return 0;
    }
    scale_linear(f, f.lf[e], factor);
    if (f.qf[e] >= 0) QCMult(s, f.qf[e], factor);
    move_forms(f, e, k);
    f.val[k] = v;
    eval_combine_flags(f, k, b, EP_MULTIPLY);
    return 0;
  }
  f.val[k] *= f.val[b];
  eval_combine_flags(f, k, b, EP_MULTIPLY);
  return 0;
}

int expand_divide(EvalFrame& f, int k, int b) {
  InstructionRecord& s = *f.store;
  if (f.lf[b] >= 0) {
    eval_drop_quadratics(f, std::max(k, b));
    return eval_nonlinear_pair(f, EP_DIVIDE, k, b);
  }
  const double c = f.val[b];
  const bool tiny = std::fabs(c) < s.specials.values[4];
  if (f.quad_on && f.qf[k] >= 0 && f.quadratic_seen) {
    if (tiny) return PMERR_NUMERIC_INSTABILITY;
    QCMult(s, f.qf[k], 1.0 / c);
  }
  if (f.lf[k] >= 0) {
    for (int n = f.lf[k]; n >= 0; n = s.next.data[static_cast<std::size_t>(n)]) {
      if (s.mark.data[static_cast<std::size_t>(n)] >= 1) continue;
      double& v = s.coef.data[static_cast<std::size_t>(n)];
      v = tiny ? kHuge * sign_div_zero(v, c) : v / c;
    }
    f.val[k] = tiny ? kHuge * sign_div_zero(f.val[k], c) : f.val[k] / c;
    return 0;
  }
  if (plain_zero(f, k)) {
    set_plain_zero(f, k);
    return 0;
  }
  f.val[k] /= floored_divisor(c);
  eval_combine_flags(f, k, b, EP_DIVIDE);
  return 0;
}

int expand_power(EvalFrame& f, int k, int b) {
  InstructionRecord& s = *f.store;
  if (is_constant(f, b) && f.val[b] == 1.0) return 0;
  if (is_constant(f, k) && is_constant(f, b)) {
    double v;
    if (CalcPower(1, s.specials, &v, nullptr, nullptr, nullptr, f.val[k], f.val[b], 0, 0)) {
      f.val[k] = kHuge;
      f.dom[k] += 1;
      f.str[k] = DecideStrStk(f.str[k], f.str[b], EP_POWER);
      return 0;
    }
    f.val[k] = v;
    eval_combine_flags(f, k, b, EP_POWER);
    return 0;
  }
  if (is_constant(f, b) && f.val[b] == 2.0 && f.lf[k] >= 0 && f.qf[k] < 0 && !nonlinear_only(f)) {
    int q;
    if (int rc = LLQMult(s, f.lf[k], f.lf[k], &q, f.val[k], f.val[k])) return rc;
    f.quadratic_seen = 1;
    eval_nonlinear_pair(f, EP_POWER, k, b, true);
    f.qf[k] = q;
    return 0;
  }
  if (f.lf[k] >= 0 || f.lf[b] >= 0) {
    eval_drop_quadratics(f, std::max(k, b));
    return eval_nonlinear_pair(f, EP_POWER, k, b);
  }
  return 0;
}

int expand_binary(EvalFrame& f, int code, int k, int b) {
  switch (code) {
    case EP_PLUS: return expand_sum(f, k, b, false);
    case EP_MINUS: return expand_sum(f, k, b, true);
    case EP_MULTIPLY: return expand_multiply(f, k, b);
    case EP_DIVIDE: return expand_divide(f, k, b);
    case EP_POWER: return expand_power(f, k, b);
    default:
      break;
  }
  if (f.lf[k] >= 0 || f.lf[b] >= 0) return eval_nonlinear_pair(f, code, k, b);
  double pa, pb;
  f.val[k] = binary_value(code, f.val[k], f.val[b], &pa, &pb);
  eval_combine_flags(f, k, b, code);
  return 0;
}

int power(EvalFrame& f, int k, int b) {
  if (f.values) {
    double v = 0.0, total = 0.0;
    const bool tangent = f.tangent();
    const int rc = CalcPower(tangent ? 2 : 1, f.store->specials, &v, &total, nullptr, nullptr,
                             f.val[k], f.val[b], tangent ? f.tan[k] : 0.0, tangent ? f.tan[b] : 0.0);
    if (rc == 0) {
      f.val[k] = v;
      if (tangent) f.tan[k] = total;
      eval_combine_flags(f, k, b, EP_POWER);
    } else if (rc == kKernelDomainError) {
      f.val[k] = kHuge;
      if (tangent) f.tan[k] = kHuge;
      f.dom[k] += 1;
      f.str[k] = DecideStrStk(f.str[k], f.str[b], EP_POWER);
    } else {
      return rc;
    }
  }
  if (f.interval)
    if (int rc = IntervalPower(&f.lo[k], &f.hi[k], f.lo[k], f.hi[k], f.lo[b], f.hi[b])) return rc;
  return 0;
}

}  // namespace

int op_arith(EvalFrame& f, int code) {
  if (code == EP_NOT) {
    if (int rc = eval_need(f, 1)) return rc;
    const int k = f.top;
    if (f.expansion()) {
      if (f.lf[k] >= 0) {
        NonlCheckS(*f.store, &f.nonlinear_seen, f.lf[k]);
        eval_drop_quadratics(f, k);
        PMaddNLFncList(*f.store, EP_NOT);
        f.val[k] = 0.0;
        f.dom[k] = 0;
      } else {
        f.val[k] = f.val[k] == 0.0 ? 1.0 : 0.0;
      }
      return 0;
    }
    eval_unary(f, f.val[k] == 0.0 ? 1.0 : 0.0, 0.0, IntervalNot);
    return 0;
  }
  if (int rc = eval_need(f, 2)) return rc;
  const int k = --f.top;
  return arith_at(f, code, k, k + 1);
}

int eval_compare(int code, double a, double b) {
  double pa, pb;
  return binary_value(code, a, b, &pa, &pb) != 0.0 ? 1 : 0;
}

int arith_at(EvalFrame& f, int code, int k, int b) {
  if (f.expansion()) return expand_binary(f, code, k, b);
  if (code == EP_POWER) return power(f, k, b);
  if (f.values) {
    double pa, pb;
    const double x = f.val[k], y = f.val[b];
    f.val[k] = binary_value(code, x, y, &pa, &pb);
    if (code == EP_DIVIDE) f.val[b] = floored_divisor(y);
    if (f.tangent()) f.tan[k] = pa * f.tan[k] + pb * f.tan[b];
    if (code == EP_MULTIPLY && x == 0.0) {
      f.dom[k] = 0;
      f.str[k] = 0;
    } else {
      eval_combine_flags(f, k, b, code);
    }
  }
  if (f.interval) binary_interval(code, f, k, b);
  return 0;
}

}  // namespace pm

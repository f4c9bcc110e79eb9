// MULTINV and MLTNMINV: the inverse of a discrete distribution given on the
// stack (a probability p, k probabilities, k outcomes): the first outcome
// whose cumulative probability reaches p, with the slope of the
// piecewise-linear curve through the outcomes as its derivative by p.
// p = 0 returns the first outcome.
#include "nlp/eval/eval_internal.h"

namespace pm {

int op_multinv(EvalFrame& f, int code) {
  int n = 0;
  if (int rc = eval_operand(f, &n)) return rc;
  if (n < 5 || n % 2 == 0 || n > f.top + 1) return PMERR_INSTRUCT_SYNTAX_ERROR;
  const int first = f.top - n + 1, k = (n - 1) / 2;
  const bool p_first = code == EP_MULTINV;
  const int p_at = p_first ? first : first + 2 * k;
  const int q_at = p_first ? first + 1 : first, v_at = q_at + k;
  if (f.expansion() && eval_any_form(f, first, n)) {
    eval_nonlinear(f, code, first, n);
    f.top = first;
    return 0;
  }
  if (f.values) {
    int dom = 0, str = f.str[first];
    for (int i = first; i <= f.top; ++i) {
      dom += f.dom[i];
      if (i > first) str = DecideStrStk(str, f.str[i], code);
    }
    const double p = f.val[p_at];
    if (p < 0 || p > 1) {
      const double tangent = f.tangent() ? f.tan[p_at] * kHuge : 0.0;
      f.val[first] = kHuge;
      f.dom[first] = f.dom[first] + 1;
      f.str[first] = str;
      if (f.tangent()) f.tan[first] = tangent;
      f.top = first;
      return 0;
    }
    int j = 1;
    double cum = f.val[q_at];
    while (j < k && p > cum) {
      cum += f.val[q_at + j];
      ++j;
    }
    auto v = [&](int i) { return f.val[v_at + i - 1]; };
    auto q = [&](int i) { return f.val[q_at + i - 1]; };
    const double slope = j == 1 ? (v(2) - v(1)) / q(2) : (v(j) - v(j - 1)) / q(j);
    const double value = v(j);
    if (f.tangent()) f.tan[first] = slope * f.tan[p_at];
    f.val[first] = value;
    f.dom[first] = dom;
    f.str[first] = str;
  }
  if (f.interval) {
    f.lo[first] = -kHuge;
    f.hi[first] = kHuge;
  }
  f.top = first;
  return 0;
}

}  // namespace pm

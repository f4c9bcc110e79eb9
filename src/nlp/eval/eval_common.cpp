// Steps every operator family shares: combining the flags of operands, the
// nonlinear treatment of operands in expansion mode, and the result of a
// smooth one-operand function.
#include <algorithm>

#include "nlp/eval/eval_internal.h"
#include "nlp/eval/forms.h"

namespace pm {

int DecideStrStk(int flag_a, int flag_b, int code) {
  if (flag_a == 1 && flag_b == 1) return (code >= EP_EQUAL && code <= EP_GTHAN) ? 0 : -1;
  return (flag_a != 0 || flag_b != 0) ? -1 : 0;
}

void eval_combine_flags(EvalFrame& f, int at, int from, int code) {
  f.dom[at] += f.dom[from];
  f.str[at] = DecideStrStk(f.str[at], f.str[from], code);
}

int eval_nonlinear_pair(EvalFrame& f, int code, int k, int b, bool keep_quadratics) {
  InstructionRecord& s = *f.store;
  if (!keep_quadratics) {
    eval_drop_quadratics(f, std::max(k, b));
    for (int i : {k, b})
      if (f.qf[i] >= 0) FreeQF(s, &f.qf[i]);
  }
  f.nonlinear_seen = 1;
  f.merge_flag = 1;
  PMaddNLFncList(s, code);
  if (f.lf[k] >= 0 || f.lf[b] >= 0) {
    int merged;
    MergExp(s, 1, f.lf[b], f.lf[k], &merged);
    f.lf[k] = merged;
  }
  f.lf[b] = -1;
  eval_combine_flags(f, k, b, code);
  f.val[k] = 0.0;
  return 0;
}

bool eval_any_form(const EvalFrame& f, int at, int k) {
  for (int i = at; i < at + k; ++i)
    if (f.lf[i] >= 0) return true;
  return false;
}

void eval_drop_quadratics(EvalFrame& f, int upto) {
  if (f.quad_on && f.quadratic_seen) FreeQFstk(*f.store, f.qf, upto);
  f.quadratic_seen = 0;
}

int eval_nonlinear(EvalFrame& f, int code, int at, int k, bool keep_quadratics) {
  InstructionRecord& s = *f.store;
  if (!keep_quadratics) {
    eval_drop_quadratics(f, at + k - 1);
    // forms an operand may still hold (quadratic recognition off)
    for (int i = at; i < at + k; ++i)
      if (f.qf[i] >= 0) FreeQF(s, &f.qf[i]);
  }
  f.nonlinear_seen = 1;
  f.merge_flag = 1;
  PMaddNLFncList(s, code);
  if (k == 1) {
    NonlCheckS(s, &f.nonlinear_seen, f.lf[at]);
  } else {
    for (int i = at + k - 1; i > at; --i) {
      if (f.lf[i] >= 0 || f.lf[i - 1] >= 0) {
        int merged;
        MergExp(s, 1, f.lf[i], f.lf[i - 1], &merged);
        f.lf[i - 1] = merged;
      }
      f.lf[i] = -1;
      f.dom[i - 1] += f.dom[i];
      f.str[i - 1] = DecideStrStk(f.str[i - 1], f.str[i], code);
    }
  }
  f.val[at] = 0.0;
  return 0;
}

void eval_unary(EvalFrame& f, double v, double d, IntervalFn iv) {
  const int t = f.top;
  if (f.values) {
    f.val[t] = v;
    if (f.tangent()) f.tan[t] *= d;
  }
  if (f.interval && iv) iv(&f.lo[t], &f.hi[t], f.lo[t], f.hi[t]);
}

}  // namespace pm

// The conditional IF(c, t, f): t when c is not 0, else f. Derivatives see
// the smooth blend c t + (1 - c) f with a bell-shaped surrogate for the
// condition, so that a gradient sees both branch values; in expansion the
// row stays linear only under a constant condition.
#include <algorithm>
#include <cmath>

#include "global/interval.h"
#include "nlp/eval/eval_internal.h"
#include "nlp/eval/forms.h"

namespace pm {

namespace {

constexpr double kSigma2 = kSurrogateWidth * kSurrogateWidth;

double condition_tolerance(EvalFrame& f) {
  double tol = 1e-30;
  if (PMgetModelDouParameter(f.model, PM_DPARAM_GOP_DELTATOL, &tol) != 0) tol = 1e-30;
  return tol;
}

// Expansion with a condition that depends on variables.
int expand_variable_condition(EvalFrame& f, int k, int t, int e) {
  InstructionRecord& s = *f.store;
  f.nonlinear_seen = 1;
  f.merge_flag = 1;
  int merged;
  MergExp(s, 1, f.lf[t], f.lf[k], &merged);
  f.lf[k] = merged;
  f.lf[t] = -1;
  MergExp(s, 1, f.lf[e], f.lf[k], &merged);
  f.lf[k] = merged;
  f.lf[e] = -1;
  eval_drop_quadratics(f, std::max({k, t, e}));
  for (int i : {k, t, e})
    if (f.qf[i] >= 0) FreeQF(s, &f.qf[i]);
  PMaddNLFncList(s, EP_IF);
  f.val[k] = 0.0;
  if (f.dom[t] && f.dom[e]) f.dom[k] += f.dom[t] + f.dom[e];
  if (f.str[k] != 0)
    f.str[k] = -1;
  else if (f.str[t] == 0)
    f.str[k] = f.str[e] != 0 ? -1 : 0;
  else
    f.str[k] = (f.str[t] == 1 && f.str[e] == 1) ? 1 : -1;
  return 0;
}

}  // namespace

int op_if(EvalFrame& f, int) {
  if (int rc = eval_need(f, 3)) return rc;
  f.top -= 2;
  return if_at(f, f.top, f.top + 1, f.top + 2);
}

int if_at(EvalFrame& f, int k, int t, int e) {
  if (f.expansion()) {
    if (f.lf[k] >= 0) return expand_variable_condition(f, k, t, e);
    const int chosen = f.val[k] != 0.0 ? t : e, dropped = chosen == t ? e : t;
    FreeLF(*f.store, f.lf[dropped]);
    f.lf[dropped] = -1;
    if (f.qf[dropped] >= 0) FreeQF(*f.store, &f.qf[dropped]);
    f.lf[k] = f.lf[chosen];
    f.qf[k] = f.qf[chosen];
    f.lf[chosen] = f.qf[chosen] = -1;
    f.dom[k] += f.dom[chosen];
    f.str[k] = f.str[k] != 0 ? -1 : f.str[chosen];
    f.val[k] = f.val[chosen];
    return 0;
  }
  if (f.values) {
    const double c = f.val[k], vt = f.val[t], ve = f.val[e];
    const int chosen = c != 0.0 ? t : e;
    if (f.tangent()) {
      const double q = std::fabs(c - 0.5) + kSurrogateWidth;
      const double w = std::exp(-q * q / (2 * kSigma2));
      const double pc = (vt - ve) * q / kSigma2 * w;
      f.tan[k] = f.tan[e] * (1 - c) + f.tan[k] * pc + c * f.tan[t];
    }
    f.val[k] = f.val[chosen];
    f.dom[k] += f.dom[chosen];
    f.str[k] = f.str[k] != 0 ? -1 : f.str[chosen];
  }
  if (f.interval)
    IntervalIf(&f.lo[k], &f.hi[k], condition_tolerance(f), f.lo[k], f.hi[k], f.lo[t], f.hi[t],
               f.lo[e], f.hi[e]);
  return 0;
}

}  // namespace pm

// WRAP(A, B): an index mapped into the cycle 1 .. B (B + 1 becomes 1). The
// quotient is floored, so that indices below 1 wrap into the cycle as well
// (WRAP(0, 4) = 4).
#include <cmath>

#include "global/interval.h"
#include "nlp/eval/eval_internal.h"

namespace pm {

int op_wrap(EvalFrame& f, int code) {
  if (int rc = eval_need(f, 2)) return rc;
  const int k = --f.top, b = k + 1;
  if (f.expansion() && eval_any_form(f, k, 2)) return eval_nonlinear_pair(f, code, k, b);
  if (f.values) {
    const double a = f.val[k], d = f.val[b];
    eval_combine_flags(f, k, b, code);
    if (std::fabs(d) < f.store->specials.values[4]) {
      f.val[k] = kHuge;
      if (f.tangent()) f.tan[k] = kHuge;
      f.dom[k] += 1;
    } else {
      const double q = std::floor((a - 1) / d);
      f.val[k] = a - d * q;
      if (f.tangent()) f.tan[k] = f.tan[k] - q * f.tan[b];
    }
  }
  if (f.interval) IntervalWrap(&f.lo[k], &f.hi[k], f.lo[k], f.hi[k], f.lo[b], f.hi[b]);
  return 0;
}

}  // namespace pm

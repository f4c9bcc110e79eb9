// Operators that reach outside the code: RAND (a deterministic
// pseudo-random number from its operand), USER (the host's user-function
// callback, differentiated by central differences that fall back to one
// side when the other fails) and the USRCOD marker, which has no effect.
#include <cmath>

#include "global/calc_kernels.h"
#include "model/record/model.h"
#include "nlp/eval/eval_internal.h"
#include "nlp/eval/forms.h"
#include "nlp/nlp_pam.h"

namespace pm {

namespace {

constexpr double kDefaultStep = 5e-7;  // finite-difference step without a parameter block

int rand_op(EvalFrame& f) {
  if (int rc = eval_need(f, 1)) return rc;
  const int k = f.top;
  if (f.expansion() && f.lf[k] >= 0) return eval_nonlinear(f, EP_RAND, k, 1);
  double seed = f.val[k], u = 0.0;
  CalcRand(1, &seed, &u);
  f.val[k] = u;
  if (f.tangent()) f.tan[k] = 0.0;
  if (f.interval) {
    f.lo[k] = -kHuge;
    f.hi[k] = kHuge;
  }
  return 0;
}

double difference_step(const EvalFrame& f) {
  const NLPPam* p = f.model->nlp_pam;
  return p && p->nlp_pstep_finitediff > 0 ? p->nlp_pstep_finitediff : kDefaultStep;
}

int user_op(EvalFrame& f) {
  ModelRecord* model = f.model;
  if (!model->usercalc) return PMERR_USER_FUNCTION_NOT_SET;
  int n = 0;
  if (int rc = eval_operand(f, &n)) return rc;
  if (n < 1 || n > f.top + 1) return PMERR_INSTRUCT_SYNTAX_ERROR;
  const int first = f.top - n + 1;
  auto call = [&](double* value) {
    *value = 0.0;
    return model->usercalc(model, n, &f.val[first], model->usercalc_data, value);
  };
  if (f.expansion() && eval_any_form(f, first, n)) {
    eval_nonlinear(f, EP_USER, first, n);
    f.top = first;
    f.str[first] = 0;
    return 0;
  }
  int dom = 0;
  for (int i = first; i <= f.top; ++i) dom += f.dom[i];
  f.top = first;
  if (f.values) {
    double value;
    const bool failed = call(&value) != 0;
    double tangent = 0.0;
    if (f.tangent()) {
      const double h = difference_step(f);
      for (int i = 0; i < n; ++i) {
        const double t = f.tan[first + i];
        if (t == 0.0) continue;
        double& arg = f.val[first + i];
        const double a = arg;
        double up, down;
        arg = a + h;
        const bool up_failed = call(&up) != 0;
        arg = a - h;
        const bool down_failed = call(&down) != 0;
        arg = a;
        double d;
        if (up_failed && down_failed) {
          d = 0.0;
          dom = 1;
        } else if (down_failed) {
          d = (up - value) / h;
        } else if (up_failed) {
          d = (value - down) / h;
        } else {
          d = 0.5 * (up - down) / h;
        }
        tangent = std::fma(d, t, tangent);
      }
      f.tan[first] = tangent;
    }
    f.val[first] = failed ? kHuge : value;
    f.dom[first] = failed ? 1 : dom;
    f.str[first] = 0;
  }
  if (f.interval) {
    f.lo[first] = -kHuge;
    f.hi[first] = kHuge;
  }
  return 0;
}

}  // namespace

int op_user(EvalFrame& f, int code) {
  if (code == EP_RAND) return rand_op(f);
  if (code == EP_USER) return user_op(f);
  int word;
  return eval_operand(f, &word);  // EP_USRCOD: its operand is skipped
}

}  // namespace pm

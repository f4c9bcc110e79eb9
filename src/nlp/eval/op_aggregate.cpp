// Aggregates over a counted operand list: SUM, AVG, MIN, MAX, NPV, STDEV,
// LOGSUMEXP and LOGSUMAEXP. The count word follows the operator; a count
// below 1 is a syntax error. Long sums are expanded through a dense map
// over the variables so that their cost stays linear in the number of
// terms.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "global/interval.h"
#include "nlp/eval/eval_internal.h"
#include "nlp/eval/forms.h"

namespace pm {

namespace {

constexpr int kDenseSumFrom = 1000;  // sums of this many operands merge through a map

bool nonlinear_only(const EvalFrame& f) { return f.nonlinear_seen == 1 && f.quadratic_seen == 0; }

// Flags of entries from .. to folded into `from`.
void fold_flags(EvalFrame& f, int from, int to, int code) {
  for (int i = from + 1; i <= to; ++i) {
    f.dom[from] += f.dom[i];
    f.str[from] = DecideStrStk(f.str[from], f.str[i], code);
  }
}

int quad_add(EvalFrame& f, int into, int from) {
  if (f.quad_on && (f.qf[into] >= 0 || f.qf[from] >= 0) && !nonlinear_only(f)) {
    if (int rc = QuadAdd(*f.store, f.nonlinear_seen, f.quadratic_seen, &f.qf[into], &f.qf[from],
                         f.lf[into], f.lf[from], f.val[into], f.val[from]))
      return rc;
    f.val[into] = f.val[from] = 0.0;
  }
  if (f.qf[from] >= 0) FreeQF(*f.store, &f.qf[from]);
  return 0;
}

// Pairwise expansion of a sum of the entries first .. top into first.
int expand_sum_pairwise(EvalFrame& f, int first) {
  for (int i = f.top; i > first; --i) {
    if (int rc = quad_add(f, i - 1, i)) return rc;
    if (f.lf[i] >= 0 || f.lf[i - 1] >= 0) {
      int merged;
      MergExp(*f.store, f.merge_flag, f.lf[i], f.lf[i - 1], &merged);
      f.lf[i - 1] = merged;
    }
    f.lf[i] = -1;
    f.val[i - 1] += f.val[i];
    f.dom[i - 1] += f.dom[i];
    f.str[i - 1] = DecideStrStk(f.str[i - 1], f.str[i], EP_SUM);
  }
  return 0;
}

// The same sum through a dense map from variables to nodes.
int expand_sum_dense(EvalFrame& f, int first) {
  InstructionRecord& s = *f.store;
  auto node_var = [&](int n) -> int& { return s.var.data[static_cast<std::size_t>(n)]; };
  auto node_mark = [&](int n) -> int& { return s.mark.data[static_cast<std::size_t>(n)]; };
  auto node_coef = [&](int n) -> double& { return s.coef.data[static_cast<std::size_t>(n)]; };
  auto node_next = [&](int n) -> int& { return s.next.data[static_cast<std::size_t>(n)]; };
  std::vector<int> slot(static_cast<std::size_t>(f.n_vars) + 2, 0);  // node + 1 per variable + 1
  auto record = [&](int head) {
    for (int n = head; n >= 0;) {
      const int after = node_next(n);
      int& at = slot[static_cast<std::size_t>(node_var(n) + 1)];
      if (at == 0) {
        if (f.merge_flag) node_mark(n) = 1;
        at = n + 1;
      } else {
        const int keep = at - 1;
        if (f.merge_flag) {
          node_mark(keep) = 1;
          node_coef(keep) = 1.0;
        } else {
          node_mark(keep) = std::max(node_mark(keep), node_mark(n));
          node_coef(keep) = node_mark(keep) > 0 ? 1.0 : node_coef(keep) + node_coef(n);
        }
        ReturnSpace(s, n);
      }
      n = after;
    }
  };
  record(f.lf[first]);
  for (int i = first + 1; i <= f.top; ++i) {
    if (int rc = quad_add(f, first, i)) return rc;
    record(f.lf[i]);
    f.lf[i] = -1;
    f.val[first] += f.val[i];
  }
  fold_flags(f, first, f.top, EP_SUM);
  int head = -1, tail = -1;
  for (std::size_t v = slot.size(); v-- > 0;) {
    if (!slot[v]) continue;
    const int n = slot[v] - 1;
    if (node_mark(n) > 0 || node_coef(n) != 0.0) {
      if (tail < 0)
        head = n;
      else
        node_next(tail) = n;
      tail = n;
    } else {
      ReturnSpace(s, n);
    }
  }
  if (tail >= 0) node_next(tail) = -1;
  f.lf[first] = head;
  return 0;
}

int sum_or_average(EvalFrame& f, int code, int n, int first) {
  if (f.expansion()) {
    const bool dense = code == EP_SUM && n >= kDenseSumFrom;
    if (int rc = dense ? expand_sum_dense(f, first) : expand_sum_pairwise(f, first)) return rc;
    if (code == EP_AVG) {
      if (f.quad_on && f.qf[first] >= 0 && !nonlinear_only(f)) QCMult(*f.store, f.qf[first], 1.0 / n);
      InstructionRecord& s = *f.store;
      for (int k = f.lf[first]; k >= 0; k = s.next.data[static_cast<std::size_t>(k)])
        s.coef.data[static_cast<std::size_t>(k)] /= n;
      f.val[first] /= n;
    }
    f.top = first;
    return 0;
  }
  if (f.values) {
    double v = 0.0, t = 0.0;
    if (n >= kDenseSumFrom && code == EP_SUM) {
      for (int i = first; i <= f.top; ++i) v += f.val[i];
      if (f.tangent())
        for (int i = first; i <= f.top; ++i) t += f.tan[i];
    } else {
      for (int i = f.top; i >= first; --i) v += f.val[i];
      if (f.tangent())
        for (int i = f.top; i >= first; --i) t += f.tan[i];
    }
    f.val[first] = code == EP_AVG ? v / n : v;
    if (f.tangent()) f.tan[first] = code == EP_AVG ? t / n : t;
    fold_flags(f, first, f.top, code);
  }
  if (f.interval) {
    if (code == EP_AVG)
      IntervalAvg(&f.lo[first], &f.hi[first], n, &f.lo[first], &f.hi[first]);
    else
      IntervalSum(&f.lo[first], &f.hi[first], n, &f.lo[first], &f.hi[first]);
  }
  f.top = first;
  return 0;
}

int extreme(EvalFrame& f, int code, int n, int first) {
  if (f.expansion()) {
    if (n > 1 && eval_any_form(f, first, n)) {
      eval_nonlinear(f, code, first, n);
      f.top = first;
      return 0;
    }
  }
  if (f.values) {
    const bool is_max = code == EP_MAX;
    double best = is_max ? -1e99 : 1e99;
    int chosen = 0;
    for (int i = 0; i < n; ++i) {
      const double v = f.val[first + i];
      if (is_max ? v > best : v < best) {
        best = v;
        chosen = i;
      }
    }
    f.val[first] = best;
    if (f.tangent()) f.tan[first] = f.tan[first + chosen];
    fold_flags(f, first, f.top, code);
  }
  if (f.interval) {
    if (code == EP_MAX)
      IntervalMax(&f.lo[first], &f.hi[first], n, &f.lo[first], &f.hi[first]);
    else
      IntervalMin(&f.lo[first], &f.hi[first], n, &f.lo[first], &f.hi[first]);
  }
  f.top = first;
  return 0;
}

// Net present value: rate at `first`, then cash flows 1 .. n-1.
int npv(EvalFrame& f, int n, int first) {
  const int m = n - 1;
  if (f.expansion()) {
    if (f.lf[first] >= 0) {
      eval_nonlinear(f, EP_NPV, first, n);
      f.top = first;
      return 0;
    }
    InstructionRecord& s = *f.store;
    const double q = 1 + f.val[first];
    double value = 0.0;
    f.val[first] = 0.0;
    for (int i = 1; i <= m; ++i) {
      const int e = first + i;
      const double b = std::pow(q, -i);
      value += b * f.val[e];
      if (f.lf[e] >= 0) {
        for (int k = f.lf[e]; k >= 0; k = s.next.data[static_cast<std::size_t>(k)])
          if (s.mark.data[static_cast<std::size_t>(k)] == 0) s.coef.data[static_cast<std::size_t>(k)] *= b;
        if (f.qf[e] >= 0) QCMult(s, f.qf[e], b);
        f.val[e] = 0.0;
        if (int rc = quad_add(f, first, e)) return rc;
        int merged;
        MergExp(s, f.merge_flag, f.lf[e], f.lf[first], &merged);
        f.lf[first] = merged;
        f.lf[e] = -1;
      }
    }
    f.val[first] += value;
    fold_flags(f, first, f.top, EP_NPV);
    f.top = first;
    return 0;
  }
  if (f.values) {
    const double q = 1 + f.val[first];
    double value = 0.0, slope_rate = 0.0, tangent = 0.0;
    for (int i = 1; i <= m; ++i) {
      const double b = std::pow(q, -i), c = f.val[first + i];
      value += b * c;
      slope_rate += -i * c * b / q;
      if (f.tangent()) tangent += b * f.tan[first + i];
    }
    if (f.tangent()) f.tan[first] = tangent + slope_rate * f.tan[first];
    f.val[first] = value;
    fold_flags(f, first, f.top, EP_NPV);
  }
  if (f.interval) {
    f.lo[first] = -kHuge;
    f.hi[first] = kHuge;
  }
  f.top = first;
  return 0;
}

int stdev(EvalFrame& f, int n, int first) {
  if (f.expansion()) {
    // over variables the deviation is nonlinear
    if (eval_any_form(f, first, n)) {
      eval_nonlinear(f, EP_STDEV, first, n);
      f.top = first;
      return 0;
    }
  }
  if (f.values) {
    double mean = 0.0;
    for (int i = first; i <= f.top; ++i) mean += f.val[i];
    mean /= n;
    double dev = 0.0;
    for (int i = first; i <= f.top; ++i) {
      const double d = f.val[i] - mean;
      dev = std::fma(d, d, dev);
    }
    // one operand has no spread: 0 rather than 0/0
    const double sd = n > 1 ? std::sqrt(dev / (n - 1)) : 0.0;
    if (f.tangent()) {
      double t = 0.0;
      for (int i = first; i <= f.top; ++i) t += f.tan[i] * (f.val[i] - mean);
      f.tan[first] = sd > 0 ? t / ((n - 1) * sd) : 0.0;
    }
    f.val[first] = sd;
    fold_flags(f, first, f.top, EP_STDEV);
  }
  if (f.interval) IntervalStdev(&f.lo[first], &f.hi[first], n, &f.lo[first], &f.hi[first]);
  f.top = first;
  return 0;
}

// LOGSUMEXP over the n entries at `first`, LOGSUMAEXP over n weights at
// `first` and n exponents above them.
int log_sum_exp(EvalFrame& f, int code, int n, int first) {
  const bool weighted = code == EP_LOGSUMAEXP;
  const int count = weighted ? 2 * n : n;
  const int xs = weighted ? first + n : first;
  if (f.expansion() && eval_any_form(f, first, count)) {
    eval_nonlinear(f, code, first, count);
    f.top = first;
    return 0;
  }
  double sum = 0.0, tangent = 0.0;
  for (int k = 0; k < n; ++k) {
    const int xe = xs + k, we = first + k;
    double e = 0.0;
    if (f.values) {
      if (f.val[xe] > kExpLimit) {
        e = DBL_MAX;
        f.dom[xe] = 1;
      } else {
        e = std::exp(f.val[xe]);
      }
    }
    if (f.interval) IntervalExp(&f.lo[xe], &f.hi[xe], f.lo[xe], f.hi[xe]);
    if (!weighted) {
      sum += e;
      if (f.tangent()) tangent += f.tan[xe] * e;
      if (f.values) f.val[xe] = e;
      continue;
    }
    const double a = f.val[we];
    if (f.values) {
      if (a != 0.0 && e != 0.0) {
        f.val[we] = a * e;
        f.dom[we] += f.dom[xe];
        f.str[we] = DecideStrStk(f.str[we], f.str[xe], EP_MULTIPLY);
      } else {
        f.val[we] = 0.0;
        f.dom[we] = 0;
        f.str[we] = 0;
      }
      sum += f.val[we];
      if (f.tangent()) tangent += f.tan[we] * e + f.tan[xe] * a * e;
    }
    if (f.interval) IntervalMultiply(&f.lo[we], &f.hi[we], f.lo[we], f.hi[we], f.lo[xe], f.hi[xe]);
  }
  const int terms = weighted ? first : xs;
  if (f.values) {
    if (terms != first) {
      for (int k = 0; k < n; ++k) {
        f.val[first + k] = f.val[terms + k];
        f.dom[first + k] = f.dom[terms + k];
        f.str[first + k] = f.str[terms + k];
      }
    }
    fold_flags(f, first, first + n - 1, EP_SUM);
    f.val[first] = std::log(sum);
    if (f.tangent()) f.tan[first] = tangent / sum;
  }
  if (f.interval) {
    IntervalSum(&f.lo[terms], &f.hi[terms], n, &f.lo[first], &f.hi[first]);
    IntervalLn(&f.lo[first], &f.hi[first], f.lo[first], f.hi[first]);
  }
  f.top = first;
  return 0;
}

}  // namespace

int eval_sum(EvalFrame& f, int n, int first) { return sum_or_average(f, EP_SUM, n, first); }

int op_aggregate(EvalFrame& f, int code) {
  int n = 0;
  if (int rc = eval_operand(f, &n)) return rc;
  if (n < 1) return PMERR_INSTRUCT_SYNTAX_ERROR;
  const long long need = code == EP_LOGSUMAEXP ? 2LL * n : n;
  if (need > f.top + 1) return PMERR_INSTRUCT_SYNTAX_ERROR;
  const int first = f.top - static_cast<int>(need) + 1;
  switch (code) {
    case EP_SUM:
    case EP_AVG: return sum_or_average(f, code, n, first);
    case EP_MIN:
    case EP_MAX: return extreme(f, code, n, first);
    case EP_NPV: return npv(f, n, first);
    case EP_STDEV: return stdev(f, n, first);
    default: return log_sum_exp(f, code, n, first);
  }
}

}  // namespace pm

// Vector operators built from two-operand operators: VAND, VOR and VMULT
// fold AND, OR and the product from the top of the stack down; SUMPROD sums
// element-wise products of vectors; SUMIF sums the summands whose range
// value equals a criterion; VLOOKUP looks a search value up in a table,
// exactly or by the largest table value not above it. Each inherits the
// value, derivative, form and interval behaviour of its inner operators.
#include <algorithm>

#include "nlp/eval/eval_internal.h"
#include "nlp/eval/forms.h"

namespace pm {

namespace {

constexpr double kNotFound = 1e30;  // VLOOKUP's result without a match

// Moves every part of entry `from` to `to` (forms are taken over).
void move_entry(EvalFrame& f, int from, int to) {
  f.val[to] = f.val[from];
  f.dom[to] = f.dom[from];
  f.str[to] = f.str[from];
  if (f.tangent()) f.tan[to] = f.tan[from];
  if (f.expansion()) {
    f.lf[to] = f.lf[from];
    f.qf[to] = f.qf[from];
    f.lf[from] = f.qf[from] = -1;
  }
  if (f.interval) {
    f.lo[to] = f.lo[from];
    f.hi[to] = f.hi[from];
  }
}

int fold(EvalFrame& f, int code, int n) {
  if (n < 1 || n > f.top + 1) return PMERR_INSTRUCT_SYNTAX_ERROR;
  const int inner = code == EP_VAND ? EP_AND : code == EP_VOR ? EP_OR : EP_MULTIPLY;
  for (int k = 1; k < n; ++k) {
    --f.top;
    if (int rc = arith_at(f, inner, f.top, f.top + 1)) return rc;
  }
  return 0;
}

int sum_product(EvalFrame& f, int m, int v) {
  if (m < 1 || v < 1 || static_cast<long long>(m) * v > f.top + 1) return PMERR_INSTRUCT_SYNTAX_ERROR;
  const int first = f.top - m * v + 1;
  for (int i = 0; i < m; ++i)
    for (int j = 1; j < v; ++j)
      if (int rc = arith_at(f, EP_MULTIPLY, first + i, first + i + j * m)) return rc;
  // the entries of the further vectors are abandoned above the products
  for (int p = first + m; p <= f.top && f.expansion(); ++p) {
    FreeLF(*f.store, f.lf[p]);
    f.lf[p] = -1;
    if (f.qf[p] >= 0) FreeQF(*f.store, &f.qf[p]);
  }
  f.top = first + m - 1;
  return eval_sum(f, m, first);
}

int sum_if(EvalFrame& f, int m) {
  if (m < 1 || 2LL * m > f.top) return PMERR_INSTRUCT_SYNTAX_ERROR;
  InstructionRecord& s = *f.store;
  const int c = f.top - 2 * m;
  const int own = f.expansion() ? f.lf[c] : -1;
  for (int i = 1; i <= m; ++i) {
    // the comparison consumes the criterion's form: compare against a copy
    if (f.expansion())
      if (int rc = CopyLF(s, own, &f.lf[c])) return rc;
    if (int rc = arith_at(f, EP_EQUAL, c + i, c)) return rc;
  }
  if (f.expansion()) {
    FreeLF(s, own);
    f.lf[c] = -1;
  }
  for (int i = 1; i <= m; ++i)
    if (int rc = arith_at(f, EP_MULTIPLY, c + i, c + m + i)) return rc;
  f.top = c + m;
  if (int rc = eval_sum(f, m, c + 1)) return rc;
  move_entry(f, c + 1, c);
  f.top = c;
  return 0;
}

int lookup(EvalFrame& f, int m, int kind) {
  if (kind != 0 && kind != 1) return PMERR_INSTRUCT_SYNTAX_ERROR;
  if (m < 1 || 2LL * m > f.top) return PMERR_INSTRUCT_SYNTAX_ERROR;
  const int s0 = f.top - 2 * m;  // the search value; table at s0+1.., results at s0+m+1..
  if (f.expansion() && eval_any_form(f, s0, 2 * m + 1)) {
    eval_nonlinear(f, EP_VLOOKUP, s0, 2 * m + 1);
    f.top = s0;
    return 0;
  }
  // the not-found entry above the results
  if (int rc = eval_push_slot(f)) return rc;
  const int none = f.top;
  f.val[none] = kNotFound;
  f.dom[none] = f.mode == EvalMode::kValue && !f.interval ? 1 : 0;
  f.str[none] = 0;
  if (f.tangent()) f.tan[none] = 0.0;
  if (f.expansion()) f.lf[none] = f.qf[none] = -1;
  if (f.interval) f.lo[none] = f.hi[none] = kNotFound;
  // values: the selected row; the interval pass keeps the hull of the rows
  // its comparisons cannot rule out
  int chosen = none;
  if (f.values) {
    const double x = f.val[s0];
    if (kind == 0) {
      // the first row whose table value equals the search value
      for (int k = 1; k <= m && chosen == none; ++k)
        if (eval_compare(EP_EQUAL, x, f.val[s0 + k])) chosen = s0 + m + k;
    } else {
      // the row before the first table value above the search value
      chosen = s0 + 2 * m;
      for (int k = 1; k <= m; ++k)
        if (eval_compare(EP_LTHAN, x, f.val[s0 + k])) {
          chosen = k == 1 ? none : s0 + m + k - 1;
          break;
        }
    }
  }
  double lo = 0, hi = 0;
  if (f.interval) {
    lo = f.lo[none];
    hi = f.hi[none];
    for (int k = 1; k <= m; ++k) {
      const double tl = f.lo[s0 + k], th = f.hi[s0 + k];
      const bool possible = kind == 0 ? !(f.hi[s0] < tl || f.lo[s0] > th) : tl <= f.hi[s0];
      if (!possible) continue;
      const int r = s0 + m + k;
      lo = std::min(lo, f.lo[r]);
      hi = std::max(hi, f.hi[r]);
    }
  }
  const int search_dom = f.dom[s0], search_str = f.str[s0];
  if (f.values) {
    move_entry(f, chosen, s0);
    f.dom[s0] += search_dom;
    f.str[s0] = search_str != 0 ? -1 : f.str[s0];
  }
  if (f.interval) {
    f.lo[s0] = lo;
    f.hi[s0] = hi;
  }
  f.top = s0;
  return 0;
}

}  // namespace

int op_vector(EvalFrame& f, int code) {
  int n = 0;
  if (int rc = eval_operand(f, &n)) return rc;
  switch (code) {
    case EP_VAND:
    case EP_VOR:
    case EP_VMULT: return fold(f, code, n);
    case EP_SUMIF: return sum_if(f, n);
    default: {
      int second = 0;
      if (int rc = eval_operand(f, &second)) return rc;
      return code == EP_SUMPROD ? sum_product(f, n, second) : lookup(f, n, second);
    }
  }
}

}  // namespace pm

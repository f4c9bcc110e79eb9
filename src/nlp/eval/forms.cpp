// The form pool and the linear and quadratic form algebra (see forms.h).
// Node arrays are indexed afresh after every GetSpace, which may move them.
#include "nlp/eval/forms.h"

#include <algorithm>

#include "core/api_guard.h"
#include "nlp/store/instr_store.h"

namespace pm {

namespace {

inline double& coef(InstructionRecord& s, int k) { return s.coef.data[static_cast<std::size_t>(k)]; }
inline int& mark(InstructionRecord& s, int k) { return s.mark.data[static_cast<std::size_t>(k)]; }
inline int& var(InstructionRecord& s, int k) { return s.var.data[static_cast<std::size_t>(k)]; }
inline int& next(InstructionRecord& s, int k) { return s.next.data[static_cast<std::size_t>(k)]; }

int resize_pool(InstructionRecord& s, int capacity) {
  return api_guard([&]() -> int {
    const int old = std::max(s.next.capacity, 0);
    const auto n = static_cast<std::size_t>(capacity);
    s.coef.data.resize(n, 0.0);
    s.mark.data.resize(n, 0);
    s.var.data.resize(n, 0);
    s.next.data.resize(n, 0);
    s.coef.capacity = s.mark.capacity = s.var.capacity = s.next.capacity = capacity;
    for (int k = old; k < capacity; ++k) next(s, k) = k + 1 < capacity ? k + 1 : -1;
    return 0;
  });
}

// A new node with the given contents.
int new_node(InstructionRecord& s, int* node, int v, double c, int m) {
  if (int rc = GetSpace(s, node)) return rc;
  var(s, *node) = v;
  coef(s, *node) = c;
  mark(s, *node) = m;
  return 0;
}

// Appends `node` to the list head/tail.
inline void append(InstructionRecord& s, int* head, int* tail, int node) {
  if (*tail < 0)
    *head = node;
  else
    next(s, *tail) = node;
  *tail = node;
}

// Copies the nodes of `head` whose variable is at least `min_var` (strictly
// above with `strict`), coefficients times `factor`, unmarked.
int scaled_prefix(InstructionRecord& s, int head, int min_var, bool strict, double factor,
                  int* out) {
  int h = -1, t = -1;
  for (int k = head; k >= 0; k = next(s, k)) {
    const int v = var(s, k);
    if (strict ? v <= min_var : v < min_var) break;
    const double c = coef(s, k) * factor;
    int node;
    if (int rc = new_node(s, &node, v, c, 0)) {
      if (t >= 0) next(s, t) = -1;
      *out = h;
      return rc;
    }
    append(s, &h, &t, node);
  }
  if (t >= 0) next(s, t) = -1;
  *out = h;
  return 0;
}

// Copy of a linear form followed by the constant node (-1, c) when c != 0
// or when `always`.
int copy_with_constant(InstructionRecord& s, int head, double c, bool always, int* out) {
  if (int rc = CopyLF(s, head, out)) return rc;
  if (c == 0.0 && !always) return 0;
  int node;
  if (int rc = new_node(s, &node, -1, c, 0)) return rc;
  next(s, node) = -1;
  if (*out < 0) {
    *out = node;
  } else {
    int t = *out;
    while (next(s, t) >= 0) t = next(s, t);
    next(s, t) = node;
  }
  return 0;
}

}  // namespace

int InitLF(InstructionRecord& s) {
  const int size = std::max(s.variables.count, 1024);
  s.next.capacity = 0;  // chain every node afresh
  if (int rc = resize_pool(s, size)) return rc;
  s.next.count = 0;
  return 0;
}

int ExpnLFn(InstructionRecord& s) {
  return resize_pool(s, 2 * std::max(s.next.capacity, 1));
}

int GetSpace(InstructionRecord& s, int* node) {
  if (s.freeHead < 0 || s.freeHead >= s.next.capacity) {
    s.freeHead = s.next.capacity;
    if (int rc = ExpnLFn(s)) return rc;
  }
  const int k = s.freeHead;
  s.freeHead = next(s, k);
  next(s, k) = -1;
  s.next.count = std::max(s.next.count, k);
  *node = k;
  return 0;
}

void ReturnSpace(InstructionRecord& s, int node) {
  if (node < 0) return;
  next(s, node) = s.freeHead;
  s.freeHead = node;
}

void FreeLF(InstructionRecord& s, int head) {
  while (head >= 0) {
    const int n = next(s, head);
    ReturnSpace(s, head);
    head = n;
  }
}

void FreeQF(InstructionRecord& s, int* head) {
  for (int k = *head; k >= 0; k = next(s, k)) {
    FreeLF(s, mark(s, k));
    mark(s, k) = -1;
  }
  FreeLF(s, *head);
  *head = -1;
}

void FreeQFstk(InstructionRecord& s, int* heads, int top) {
  for (int k = top; k >= 0; --k)
    if (heads[k] >= 0) FreeQF(s, &heads[k]);
}

int CopyLF(InstructionRecord& s, int head, int* out) {
  int h = -1, t = -1;
  for (int k = head; k >= 0; k = next(s, k)) {
    int node;
    if (int rc = new_node(s, &node, var(s, k), coef(s, k), mark(s, k))) {
      *out = h;
      return rc;
    }
    append(s, &h, &t, node);
  }
  *out = h;
  return 0;
}

void QCMult(InstructionRecord& s, int head, double factor) {
  for (int o = head; o >= 0; o = next(s, o))
    for (int k = mark(s, o); k >= 0; k = next(s, k)) coef(s, k) *= factor;
}

int MergExp(InstructionRecord& s, int flag, int head_b, int head_a, int* result) {
  if (head_a < -1 || head_b < -1) return 1;
  if (!flag && head_a == -1) {
    *result = head_b;
    return 0;
  }
  if (!flag && head_b == -1) {
    *result = head_a;
    return 0;
  }
  int head = -1, tail = -1, a = head_a, b = head_b;
  while (a >= 0 || b >= 0) {
    if (!flag && (a < 0 || b < 0)) {
      // the rest of the other list is linked behind the result as it is
      append(s, &head, &tail, a >= 0 ? a : b);
      *result = head;
      return 0;
    }
    const int va = a >= 0 ? var(s, a) : -2, vb = b >= 0 ? var(s, b) : -2;
    if (va == vb) {
      if (flag) {
        mark(s, b) = 1;
        coef(s, b) = 1.0;
      } else {
        mark(s, b) = std::max(mark(s, a), mark(s, b));
        coef(s, b) = mark(s, b) > 0 ? 1.0 : coef(s, a) + coef(s, b);
      }
      const int an = next(s, a);
      ReturnSpace(s, a);
      a = an;
      if (coef(s, b) == 0.0) {
        const int bn = next(s, b);
        ReturnSpace(s, b);
        b = bn;
      }
      continue;
    }
    int node;
    if (va > vb) {
      node = a;
      a = next(s, a);
    } else {
      node = b;
      b = next(s, b);
    }
    if (flag) mark(s, node) = 1;
    append(s, &head, &tail, node);
  }
  if (tail >= 0) next(s, tail) = -1;
  *result = head;
  return 0;
}

int MergMXN(InstructionRecord& s, int n, int count, int* top, int flag, int* lf, double* values) {
  if (count < 1) return 0;
  if (count == 1) {
    int node;
    if (int rc = new_node(s, &node, n, 0.0, 0)) return rc;
    next(s, node) = -1;
    ++*top;
    values[*top] = 0.0;
    lf[*top] = node;
    count = 2;
  }
  for (int k = 1; k < count; ++k) {
    const int t = *top;
    if (lf[t] != -1 || lf[t - 1] != -1) {
      int merged;
      MergExp(s, flag, lf[t], lf[t - 1], &merged);
      lf[t - 1] = merged;
    }
    lf[t] = -1;
    --*top;
  }
  return 0;
}

int LLQMult(InstructionRecord& s, int head_a, int head_b, int* result, double a, double b) {
  if (head_a < 0 || head_b < 0) return 0;
  int ca = -1, cb = -1;
  int rc = copy_with_constant(s, head_a, a, false, &ca);
  if (!rc) rc = copy_with_constant(s, head_b, b, false, &cb);
  int out_head = -1, out_tail = -1;
  // outer variables: the union of both lists from min(first a, first b) down
  const int start = rc ? -2 : std::min(var(s, ca), var(s, cb));
  int pa = ca, pb = cb;
  while (!rc && (pa >= 0 || pb >= 0)) {
    while (pa >= 0 && var(s, pa) > start) pa = next(s, pa);
    while (pb >= 0 && var(s, pb) > start) pb = next(s, pb);
    if (pa < 0 && pb < 0) break;
    const int va = pa >= 0 ? var(s, pa) : -2, vb = pb >= 0 ? var(s, pb) : -2;
    const int v = std::max(va, vb);
    int inner_a = -1, inner_b = -1;
    if (va == v) rc = scaled_prefix(s, cb, v, false, coef(s, pa), &inner_a);
    if (!rc && vb == v) rc = scaled_prefix(s, ca, v, true, coef(s, pb), &inner_b);
    if (rc) break;
    int inner;
    MergExp(s, 0, inner_b, inner_a, &inner);
    int outer;
    if ((rc = new_node(s, &outer, v, 1.0, inner))) {
      FreeLF(s, inner);
      break;
    }
    next(s, outer) = -1;
    append(s, &out_head, &out_tail, outer);
    if (va == v) pa = next(s, pa);
    if (vb == v) pb = next(s, pb);
  }
  FreeLF(s, ca);
  FreeLF(s, cb);
  *result = out_head;
  return rc;
}

int QQAdd(InstructionRecord& s, int* head_a, int* head_b) {
  int head = -1, tail = -1, a = *head_a, b = *head_b;
  while (a >= 0 || b >= 0) {
    const int va = a >= 0 ? var(s, a) : -2, vb = b >= 0 ? var(s, b) : -2;
    int node;
    if (va == vb) {
      int inner;
      MergExp(s, 0, mark(s, b), mark(s, a), &inner);
      mark(s, a) = inner;
      const int bn = next(s, b);
      ReturnSpace(s, b);
      b = bn;
      node = a;
      a = next(s, a);
    } else if (va > vb) {
      node = a;
      a = next(s, a);
    } else {
      node = b;
      b = next(s, b);
    }
    append(s, &head, &tail, node);
  }
  if (tail >= 0) next(s, tail) = -1;
  *head_a = head;
  *head_b = -1;
  return 0;
}

int QuadAdd(InstructionRecord& s, int nonlinear_seen, int quadratic_seen, int* qf_a, int* qf_b,
            int lf_a, int lf_b, double a, double b) {
  if (nonlinear_seen == 1 && quadratic_seen == 0) return 0;
  if (*qf_a < 0 && *qf_b < 0) return 0;
  auto convert = [&](int* qf, int lf, double c) -> int {
    if (lf < -1) return 1;
    int inner;
    if (int rc = copy_with_constant(s, lf, c, lf < 0, &inner)) return rc;
    int outer;
    if (int rc = new_node(s, &outer, -1, 1.0, inner)) return rc;
    next(s, outer) = -1;
    *qf = outer;
    return 0;
  };
  if (*qf_a < 0) {
    const int rc = convert(qf_a, lf_a, a);
    if (rc == 1) return 0;
    if (rc) return rc;
  }
  if (*qf_b < 0) {
    const int rc = convert(qf_b, lf_b, b);
    if (rc == 1) return 0;
    if (rc) return rc;
  }
  return QQAdd(s, qf_a, qf_b);
}

void NonlCheckS(InstructionRecord& s, int* nonlinear_seen, int head) {
  for (int k = head; k >= 0; k = next(s, k)) mark(s, k) = 1;
  *nonlinear_seen = 1;
}

void PMaddNLFncList(InstructionRecord& s, int code) {
  auto& codes = s.nonlinear_operators;
  for (std::size_t k = 0; k < codes.size(); ++k) {
    if (codes[k] == code) {
      ++s.nonlinear_operator_uses[k];
      ++s.nonlinear_operator_total;
      return;
    }
  }
  // the list grows with the model: about 190 codes exist
  codes.push_back(code);
  s.nonlinear_operator_uses.push_back(1);
  ++s.nonlinear_operator_total;
}

}  // namespace pm

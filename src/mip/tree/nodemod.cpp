// Apply and undo of a node's bound modifications (integer kinds 1 and 2,
// continuous kinds 8 and 9, the GUB choice) and of its fixing list, plus the
// bounds stack and its flush. Each integer change moves the integer bounds,
// the fixed count and the row activity bounds at once; the node LP follows
// at once or, in stack mode, at the next flush.
#include "mip/tree/nodemod.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "mip/cuts/cutpool.h"
#include "mip/data/rowclass.h"
#include "mip/tree/nodemod_rows.h"
#include "model/record/model.h"
#include "pemlo.h"

namespace pm {

float mod_word_float(std::int32_t word) {
  float f;
  std::memcpy(&f, &word, sizeof f);
  return f;
}

std::int32_t mod_float_word(float value) {
  std::int32_t w;
  std::memcpy(&w, &value, sizeof w);
  return w;
}

namespace {

// Global bounds of column j (infinite when the search keeps none).
double global_lb(const ::bnb* s, int j) { return s->col_lb_glob ? s->col_lb_glob[j] : -kInfBound; }
double global_ub(const ::bnb* s, int j) { return s->col_ub_glob ? s->col_ub_glob[j] : kInfBound; }

// Integer position of column j when it takes part in node changes, else -1.
int movable_int(const ::bnb* s, int j) {
  const ::ipdata& ip = s->ipdata;
  const int k = (ip.col2int && j >= 0) ? ip.col2int[j] : -1;
  if (k < 0) return -1;
  if (ip.int_work2 && (ip.int_work2[k] & kIntFixedForSearch)) return -1;
  return k;
}

int clamp_down(int v, double ug) {
  return ug < 2147483645.0 ? std::min(v, static_cast<int>(std::trunc(ug))) : v;
}
int clamp_up(int v, double lg) {
  return lg > -2147483646.0 ? std::max(v, static_cast<int>(std::trunc(lg))) : v;
}

// Removes column j from a stack (the last entry takes its place).
void unstack(int* stack, int* len, int j) {
  for (int i = 0; i < *len; ++i)
    if (stack[i] == j) {
      stack[i] = stack[--*len];
      return;
    }
}

// Sends one integer bound to the stack or, immediately, to the LP.
int send_bound(::bnb* s, int j, int k, int value, bool upper, int stack) {
  int* marks = upper ? s->ub_mark : s->lb_mark;
  int* list = upper ? s->ub_stack : s->lb_stack;
  int* len = upper ? &s->ub_stack_len : &s->lb_stack_len;
  if (stack) {
    if (marks[k] == 0) {
      list[(*len)++] = j;
      marks[k] = 1;
    }
    return kTreeOk;
  }
  if (marks[k] == 1) {
    unstack(list, len, j);
    marks[k] = 0;
  }
  double v;
  if (upper) {
    v = value == INT_MAX ? kInfBound : value;
    return bnb_PMmodifyUpperBounds(s, 1, &j, &v) ? kTreeLpRefused : kTreeOk;
  }
  v = value == INT_MIN ? -kInfBound : value;
  return bnb_PMmodifyLowerBounds(s, 1, &j, &v) ? kTreeLpRefused : kTreeOk;
}

// Sets integer bound `value` at position k (upper or lower), keeping the
// fixed count and the activity bounds in step.
void set_int_bound(::bnb* s, int j, int k, int value, bool upper) {
  ::ipdata& ip = s->ipdata;
  int& lo = ip.int_lb[k];
  int& hi = ip.int_ub[k];
  if (lo == hi) --s->n_fixed_ints;
  if (upper) {
    lpdata_update_row_ubound(&s->lpdata, j, hi, value);
    hi = value;
  } else {
    lpdata_update_row_lbound(&s->lpdata, j, lo, value);
    lo = value;
  }
  if (lo == hi) ++s->n_fixed_ints;
}

// One binary bound change of a fixing cell or a GUB member, as a modification.
node bin_change(int j, bool upper) {
  node m{};
  m.mod_index = j;
  m.mod_kind = upper ? kModIntUpper : kModIntLower;
  m.mod_old = upper ? 1 : 0;
  m.mod_new = upper ? 0 : 1;
  return m;
}

// Row made 'E' by a fixing cell, or restored: only 'L'/'G' rows not probed.
bool cell_row_applies(const ::bnb* s, int r) {
  return std::abs(s->lpdata.row_sign[r]) == 1 && !(s->lpdata.row_status[r] & kRowProbedEquality);
}

// Own modification of a node by kind; infeasible count into *count.
int apply_own(node* m, ::bnb* s, int stack, int update, int* count) {
  int inf = 0, rc = kTreeOk;
  switch (m->mod_kind) {
    case kModIntUpper: rc = upperbound_apply(m, s, stack, update, &inf); *count += inf; break;
    case kModIntLower: rc = lowerbound_apply(m, s, stack, update, &inf); *count += inf; break;
    case kModRhs: rc = rhs_apply(m, s); break;
    case kModGub: rc = gubbound_apply(m, s, stack, update); break;
    case kModRowType: rc = contype_apply(m, s); break;
    case kModContUpper: rc = upperbound_cont_apply(m, s); break;
    case kModContLower: rc = lowerbound_cont_apply(m, s); break;
    case kModCutLe: rc = contype_apply_le(m, s); break;
    case kModCutGe: rc = contype_apply_ge(m, s); break;
    case kModCutEq: rc = contype_apply_eq(m, s); break;
    case kModCoefUp: rc = coe_apply_ge(m, s, update); break;
    case kModCoefDown: rc = coe_apply_le(m, s, update); break;
    default: break;
  }
  return rc;
}

int undo_own(node* m, ::bnb* s, int stack, int update) {
  switch (m->mod_kind) {
    case kModIntUpper: return upperbound_undo(m, s, stack, update);
    case kModIntLower: return lowerbound_undo(m, s, stack, update);
    case kModRhs: return rhs_undo(m, s);
    case kModGub: return gubbound_undo(m, s, stack, update);
    case kModRowType: return contype_undo(m, s);
    case kModContUpper: return upperbound_cont_undo(m, s);
    case kModContLower: return lowerbound_cont_undo(m, s);
    case kModCutLe:
    case kModCutGe:
    case kModCutEq: return contype_undo_gcons(m, s);
    case kModCoefUp: return coe_undo_ge(m, s, update);
    case kModCoefDown: return coe_undo_le(m, s, update);
    default: return kTreeOk;
  }
}

// Undoes the cells of node k's list (only those on column `only` when >= 0).
int undo_cells(std::uint32_t k, ::bnb* s, int stack, int update, int only) {
  NodePool& pool = s->node_pool;
  const int n = s->lpdata.ncols;
  int rc = kTreeOk;
  for (std::int32_t c = pool.nodes[k].bin_head; c >= 0; c = pool.bins[c].next) {
    const int code = pool.bins[c].bin_code;
    const bool upper = code < 0;
    const int index = upper ? ~code : code;
    if (only >= 0 && index != only) continue;
    int r = kTreeOk;
    if (index >= n) {
      if (cell_row_applies(s, index - n)) {
        node row{};
        row.mod_index = index - n;
        r = contype_undo(&row, s);
      }
    } else {
      node m = bin_change(index, upper);
      r = upper ? upperbound_undo(&m, s, stack, update) : lowerbound_undo(&m, s, stack, update);
    }
    if (r != kTreeOk) rc = r;
  }
  return rc;
}

}  // namespace

BoundCallProbe& bound_call_probe() {
  thread_local BoundCallProbe probe;
  return probe;
}

int bnb_PMmodifyLowerBounds(::bnb* s, int count, const int* cols, const double* values) {
  ++bound_call_probe().lower;
  return PMmodifyLowerBounds(s->lp_model, count, cols, values);
}

int bnb_PMmodifyUpperBounds(::bnb* s, int count, const int* cols, const double* values) {
  ++bound_call_probe().upper;
  return PMmodifyUpperBounds(s->lp_model, count, cols, values);
}

int upperbound_apply(node* m, ::bnb* s, int stack, int update, int* infeasible) {
  const int j = m->mod_index;
  const int k = movable_int(s, j);
  const double lg = global_lb(s, j), ug = global_ub(s, j);
  if (k < 0) {
    *infeasible = m->mod_new < lg - 0.1 ? 1 : 0;
    if (!*infeasible && update && ug <= 2147483647.0) {
      m->mod_old = clamp_down(m->mod_old, ug);
      m->mod_new = clamp_down(m->mod_new, ug);
    }
    return kTreeOk;
  }
  const int lo = s->ipdata.int_lb[k], hi = s->ipdata.int_ub[k];
  *infeasible = m->mod_new < lo ? 1 : 0;
  const int o = clamp_down(m->mod_old, ug);
  int v = clamp_down(m->mod_new, ug);
  if (update) {
    m->mod_old = std::min(hi, o);
    v = std::min(v, hi);
    m->mod_new = v;
  }
  set_int_bound(s, j, k, v, true);
  return send_bound(s, j, k, v, true, stack);
}

int lowerbound_apply(node* m, ::bnb* s, int stack, int update, int* infeasible) {
  const int j = m->mod_index;
  const int k = movable_int(s, j);
  const double lg = global_lb(s, j), ug = global_ub(s, j);
  if (k < 0) {
    *infeasible = m->mod_new > ug + 0.1 ? 1 : 0;
    if (!*infeasible && update) {
      m->mod_old = clamp_up(m->mod_old, lg);
      m->mod_new = clamp_up(m->mod_new, lg);
    }
    return kTreeOk;
  }
  const int lo = s->ipdata.int_lb[k], hi = s->ipdata.int_ub[k];
  *infeasible = hi < m->mod_new ? 1 : 0;
  m->mod_old = clamp_up(m->mod_old, lg);
  m->mod_new = clamp_up(m->mod_new, lg);
  int v = m->mod_new;
  if (update) {
    m->mod_old = std::max(m->mod_old, lo);
    v = std::max(m->mod_new, lo);
    m->mod_new = v;
  }
  set_int_bound(s, j, k, v, false);
  return send_bound(s, j, k, v, false, stack);
}

int upperbound_undo(node* m, ::bnb* s, int stack, int update) {
  const int j = m->mod_index;
  const int k = movable_int(s, j);
  if (k < 0) return kTreeOk;
  const double ug = global_ub(s, j);
  const int hi = s->ipdata.int_ub[k];
  const int r = clamp_down(m->mod_old, ug);
  const int v = clamp_down(m->mod_new, ug);
  if (update) m->mod_new = std::min(hi, v);
  set_int_bound(s, j, k, r, true);
  return send_bound(s, j, k, r, true, stack);
}

int lowerbound_undo(node* m, ::bnb* s, int stack, int update) {
  const int j = m->mod_index;
  const int k = movable_int(s, j);
  if (k < 0) return kTreeOk;
  const double lg = global_lb(s, j);
  const int lo = s->ipdata.int_lb[k];
  const int r = clamp_up(m->mod_old, lg);
  const int v = clamp_up(m->mod_new, lg);
  if (update) m->mod_new = std::max(v, lo);
  set_int_bound(s, j, k, r, false);
  return send_bound(s, j, k, r, false, stack);
}

namespace {

// A continuous bound from a float word, limited by the global bound, to the LP.
int cont_bound(node* m, ::bnb* s, std::int32_t word, bool upper) {
  int j = m->mod_index;
  double v = mod_word_float(word);
  if (upper) {
    v = std::min(v, global_ub(s, j));
    if (s->cont_ub_cur) s->cont_ub_cur[j] = v;
    return bnb_PMmodifyUpperBounds(s, 1, &j, &v) ? kTreeLpRefused : kTreeOk;
  }
  v = std::max(v, global_lb(s, j));
  if (s->cont_lb_cur) s->cont_lb_cur[j] = v;
  return bnb_PMmodifyLowerBounds(s, 1, &j, &v) ? kTreeLpRefused : kTreeOk;
}

// Fixes away (apply) or frees (undo) every member of GUB row heap_pos but mod_index.
int gub_members(node* m, ::bnb* s, int stack, int update, bool apply) {
  const int r = m->heap_pos, e = m->mod_index;
  const lpdata& lp = s->lpdata;
  const int x = (lp.row_class && lp.row_class[r] == kClassGubComplement) ? -1
                : lp.row_sign[r] == kRowSignG                            ? -1
                                                                         : 1;
  const lmat* a = lp.arow;
  int rc = kTreeOk;
  for (int p = a->adjlist[r]; p < a->adjlist[r + 1]; ++p) {
    const int c = a->subs[p] < 0 ? ~a->subs[p] : a->subs[p];
    if (c == e) continue;
    const bool upper = x * a->vals[p] > 0;
    node b = bin_change(c, upper);
    int inf = 0, one;
    if (apply)
      one = upper ? upperbound_apply(&b, s, stack, update, &inf)
                  : lowerbound_apply(&b, s, stack, update, &inf);
    else
      one = upper ? upperbound_undo(&b, s, stack, update) : lowerbound_undo(&b, s, stack, update);
    if (one != kTreeOk) rc = one;
  }
  return rc;
}

}  // namespace

int upperbound_cont_apply(node* m, ::bnb* s) { return cont_bound(m, s, m->mod_new, true); }
int upperbound_cont_undo(node* m, ::bnb* s) { return cont_bound(m, s, m->mod_old, true); }
int lowerbound_cont_apply(node* m, ::bnb* s) { return cont_bound(m, s, m->mod_new, false); }
int lowerbound_cont_undo(node* m, ::bnb* s) { return cont_bound(m, s, m->mod_old, false); }

int gubbound_apply(node* m, ::bnb* s, int stack, int update) {
  return gub_members(m, s, stack, update, true);
}
int gubbound_undo(node* m, ::bnb* s, int stack, int update) {
  return gub_members(m, s, stack, update, false);
}

int contype_apply(node* m, ::bnb* s) {
  int i = m->mod_index;
  const int rows = s->lpdata.nrows;
  if (i >= rows) {
    const int cut = i - rows;
    return PMsetCutsActive(s->lp_model, 1, &cut) ? kTreeLpRefused : kTreeOk;
  }
  const char type = m->mod_new == 1 ? 'L' : m->mod_new == -1 ? 'G' : m->mod_new == -2 ? 'N' : 'E';
  return PMmodifyConstraintType(s->lp_model, 1, &i, &type) ? kTreeLpRefused : kTreeOk;
}

int contype_undo(node* m, ::bnb* s) {
  int i = m->mod_index;
  const int rows = s->lpdata.nrows;
  if (i >= rows) {
    const int cut = i - rows;
    return PMunsetCutsActive(s->lp_model, 1, &cut) ? kTreeLpRefused : kTreeOk;
  }
  const int sign = s->lpdata.row_sign[i];
  const char type = (sign == kRowSignE || (s->lpdata.row_status[i] & kRowProbedEquality)) ? 'E'
                    : sign < 0                                                          ? 'G'
                                                                                         : 'L';
  return PMmodifyConstraintType(s->lp_model, 1, &i, &type) ? kTreeLpRefused : kTreeOk;
}

int apply_bin_node_modification(std::int32_t cell, ::bnb* s, int stack, int update, int* count,
                                int* rc) {
  const int code = s->node_pool.bins[cell].bin_code;
  const bool upper = code < 0;
  const int index = upper ? ~code : code;
  const int n = s->lpdata.ncols;
  if (index >= n) {
    if (cell_row_applies(s, index - n)) {
      node row{};
      row.mod_index = index - n;
      row.mod_new = 0;
      if (int r = contype_apply(&row, s)) *rc = r;
    }
    return 0;
  }
  if (global_lb(s, index) == global_ub(s, index)) return 0;
  node m = bin_change(index, upper);
  int inf = 0;
  const int r = upper ? upperbound_apply(&m, s, stack, update, &inf)
                      : lowerbound_apply(&m, s, stack, update, &inf);
  if (r != kTreeOk) *rc = r;
  *count += inf;
  return update && m.mod_old == m.mod_new ? 1 : 0;
}

int apply_bin_modification(std::uint32_t k, ::bnb* s, int stack, int update, int* rc) {
  NodePool& pool = s->node_pool;
  int count = 0;
  std::int32_t prev = -1;
  std::int32_t c = pool.nodes[k].bin_head;
  while (c >= 0) {
    const std::int32_t next = pool.bins[c].next;
    if (apply_bin_node_modification(c, s, stack, update, &count, rc)) {
      if (prev < 0)
        pool.nodes[k].bin_head = next;
      else
        pool.bins[prev].next = next;
      node_free_binNode(&pool, c);
    } else {
      prev = c;
    }
    c = next;
  }
  return count;
}

int undo_bin_modification(std::uint32_t k, ::bnb* s, int stack, int update) {
  return undo_cells(k, s, stack, update, -1);
}

int undo_bin_modification_j(std::uint32_t k, ::bnb* s, int stack, int update, int j) {
  return undo_cells(k, s, stack, update, j);
}

int apply_modification(std::uint32_t k, ::bnb* s, int stack, int update, int with_list, int* rc) {
  *rc = kTreeOk;
  int count = 0;
  if (with_list) count += apply_bin_modification(k, s, stack, update, rc);
  node* m = &s->node_pool.nodes[k];
  if (m->parent == kNoNode) return count;
  if (int r = apply_own(m, s, stack, update, &count)) *rc = r;
  return count;
}

int undo_modification(std::uint32_t k, ::bnb* s, int stack, int update, int with_list) {
  node* m = &s->node_pool.nodes[k];
  int rc = m->parent == kNoNode ? kTreeOk : undo_own(m, s, stack, update);
  if (with_list)
    if (int r = undo_bin_modification(k, s, stack, update)) rc = r;
  return rc;
}

int undo_modification_j(std::uint32_t k, ::bnb* s, int stack, int update, int with_list, int j) {
  node* m = &s->node_pool.nodes[k];
  int rc = kTreeOk;
  if (m->parent != kNoNode && m->mod_index == j) {
    if (m->mod_kind == kModIntUpper) rc = upperbound_undo(m, s, stack, update);
    if (m->mod_kind == kModIntLower) rc = lowerbound_undo(m, s, stack, update);
  }
  if (with_list)
    if (int r = undo_bin_modification_j(k, s, stack, update, j)) rc = r;
  return rc;
}

namespace {

// Flushes one stack: keeps listed integer columns whose value differs from
// the LP's, sends them in one call.
int flush_stack(::bnb* s, double* w, bool upper) {
  int* list = upper ? s->ub_stack : s->lb_stack;
  int* marks = upper ? s->ub_mark : s->lb_mark;
  int& len = upper ? s->ub_stack_len : s->lb_stack_len;
  const int n = s->lpdata.ncols;
  const double* held = upper ? s->lp_model->upper_bounds : s->lp_model->lower_bounds;
  int kept = 0;
  for (int i = 0; i < len; ++i) {
    const int j = list[i];
    const int k = (j >= 0 && j < n && s->ipdata.col2int) ? s->ipdata.col2int[j] : -1;
    if (k < 0) continue;
    const bool marked = marks[k] > 0;
    marks[k] = 0;
    if (!marked) continue;
    double v;
    if (upper) {
      const int hi = s->ipdata.int_ub[k];
      v = std::min(hi > 2147483644 ? kInfBound : static_cast<double>(hi), global_ub(s, j));
    } else {
      const int lo = s->ipdata.int_lb[k];
      v = std::max(lo < -2147483645 ? -kInfBound : static_cast<double>(lo), global_lb(s, j));
    }
    if (held && held[j] == v) continue;
    list[kept] = j;
    w[kept++] = v;
  }
  len = 0;
  if (kept == 0) return kTreeOk;
  const int r = upper ? bnb_PMmodifyUpperBounds(s, kept, list, w)
                      : bnb_PMmodifyLowerBounds(s, kept, list, w);
  return r ? kTreeLpRefused : kTreeOk;
}

}  // namespace

int bnb_update_bounds_stack(::bnb* s, double* w) {
  const int rl = flush_stack(s, w, false);
  const int ru = flush_stack(s, w, true);
  s->lb_stack_len = s->ub_stack_len = 0;
  return rl != kTreeOk ? rl : ru;
}

}  // namespace pm

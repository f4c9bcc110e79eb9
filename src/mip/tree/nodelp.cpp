// Moving the node LP through the tree and the surgery that reshapes it.
// Paths are collected as node numbers in the search's int work array, which
// grows before anything is undone so that a failure changes nothing.
#include "mip/tree/nodelp.h"

#include <algorithm>
#include <climits>

#include "mip/driver/bnb_services_standin.h"
#include "mip/tree/nodemod.h"
#include "model/record/model.h"
#include "pemlo.h"

namespace pm {

namespace {

constexpr int kLpStateNodeRemoved = 3;

// Grows iwork to hold `needed` entries: 0 or 2001.
int reserve_path(::bnb* s, std::int64_t needed) {
  if (needed <= s->iwork_cap) return kTreeOk;
  const std::int64_t cap = s->iwork_cap + std::max<std::int64_t>(1000, 2 * (needed - s->iwork_cap));
  if (cap > INT_MAX || tree_array_resize(&s->iwork, cap) != kTreeOk) return kTreeOutOfMemory;
  s->iwork_cap = static_cast<int>(cap);
  return kTreeOk;
}

// The path length bound: steps of either side to the common ancestor + 1.
std::int64_t path_need(const NodePool& pool, std::uint32_t a, std::uint32_t b) {
  // The common ancestor: collect a's ancestors' depths by walking both up.
  std::uint32_t x = a, y = b;
  int na = 0, nb = 0;
  while (x != y && !(x == kNoNode && y == kNoNode)) {
    const int dx = x == kNoNode ? -1 : pool.nodes[x].depth;
    const int dy = y == kNoNode ? -1 : pool.nodes[y].depth;
    if (y == kNoNode || (x != kNoNode && dx >= dy)) {
      x = pool.nodes[x].parent;
      ++na;
    } else {
      y = pool.nodes[y].parent;
      ++nb;
    }
  }
  return std::max(na, nb) + 1;
}

void log_move(::bnb* s, std::uint32_t cur, std::uint32_t prev, int out) {
  int level = 0;
  if (!s->lp_model || PMgetModelIntParameter(s->lp_model, PM_IPARAM_MIP_PRINTLEVEL, &level) != 0)
    return;
  if (level > 10)
    PMlogmod(s->lp_model, 1, "\nApplied node specific modifications, current:%d, prev:%d, num_infeas:%d",
             static_cast<int>(cur), static_cast<int>(prev), out);
}

void undo_one(::bnb* s, std::uint32_t a) { undo_modification(a, s, 1, 1, 1); }

}  // namespace

int node_constructLP(std::uint32_t prev, std::uint32_t cur, ::bnb* s,
                     std::uint32_t* first_infeasible, int /*tag*/) {
  NodePool& pool = s->node_pool;
  std::uint32_t out = kNoNode;
  if (first_infeasible) *first_infeasible = kNoNode;
  if (prev != cur && prev != kNoNode && cur != kNoNode) {
    if (reserve_path(s, path_need(pool, prev, cur)) != kTreeOk) {
      log_move(s, cur, prev, -1);
      return kTreeOutOfMemory;
    }
    auto depth = [&](std::uint32_t x) { return pool.nodes[x].depth; };
    auto parent = [&](std::uint32_t x) { return pool.nodes[x].parent; };
    int len = 0;
    auto push = [&](std::uint32_t x) { s->iwork[len++] = static_cast<int>(x); };
    std::uint32_t a = prev, b = cur;
    bool apply_only = false, nothing_to_apply = false;
    if (depth(a) < depth(b)) {
      while (b != kNoNode && depth(b) > depth(a)) {
        push(b);
        b = parent(b);
      }
      apply_only = a == b;
    } else if (depth(b) < depth(a)) {
      while (a != kNoNode && depth(a) > depth(b)) {
        undo_one(s, a);
        a = parent(a);
      }
      nothing_to_apply = a == b;
    }
    if (!apply_only && !nothing_to_apply) {
      while (a != b && a != kNoNode && b != kNoNode) {
        // Keep both sides on one depth: after splices or deeper branchings
        // the two parents need not share a depth.
        while (depth(a) > depth(b) && parent(a) != kNoNode) {
          undo_one(s, a);
          a = parent(a);
        }
        while (depth(b) > depth(a) && parent(b) != kNoNode) {
          push(b);
          b = parent(b);
        }
        if (a == b) break;
        while (b != a && parent(b) != kNoNode && depth(parent(b)) == depth(b)) {
          push(b);
          b = parent(b);
        }
        if (b != a) {
          while (a != b && parent(a) != kNoNode && depth(parent(a)) == depth(a)) {
            undo_one(s, a);
            a = parent(a);
          }
        }
        if (a == b) break;
        push(b);
        b = parent(b);
        undo_one(s, a);
        a = parent(a);
      }
    }
    for (int i = len - 1; i >= 0; --i) {
      const std::uint32_t k = static_cast<std::uint32_t>(s->iwork[i]);
      int rc = 0;
      const int crossed = apply_modification(k, s, 1, 1, 1, &rc);
      if (out != kNoNode) continue;
      const node& nd = pool.nodes[k];
      if (crossed) {
        out = k;
      } else if (nd.mod_kind == kModIntUpper || nd.mod_kind == kModIntLower) {
        const int q = s->ipdata.col2int ? s->ipdata.col2int[nd.mod_index] : -1;
        if (q >= 0 && s->ipdata.int_lb[q] > s->ipdata.int_ub[q]) out = k;
      }
    }
  }
  bnb_update_bounds_stack(s, s->dwork);
  if (first_infeasible) *first_infeasible = out;
  log_move(s, cur, prev, first_infeasible ? static_cast<int>(out) : -1);
  return kTreeOk;
}

int insert_node(std::uint32_t cur, ::bnb* s, std::uint32_t* child, int depth_increment,
                int /*keep*/) {
  NodePool& pool = s->node_pool;
  node& p = pool.nodes[cur];
  node& c = pool.nodes[*child];
  if (p.mod_index == c.mod_index && p.mod_kind == c.mod_kind &&
      (p.mod_kind == kModIntUpper || p.mod_kind == kModIntLower)) {
    p.mod_new = c.mod_new;
    const int q = s->ipdata.col2int[p.mod_index];
    node change{};
    change.mod_kind = p.mod_kind;
    change.mod_index = p.mod_index;
    change.mod_new = p.mod_new;
    int inf = 0;
    if (p.mod_kind == kModIntUpper) {
      change.mod_old = q >= 0 ? s->ipdata.int_ub[q] : p.mod_old;
      upperbound_apply(&change, s, 1, 0, &inf);
    } else {
      change.mod_old = q >= 0 ? s->ipdata.int_lb[q] : p.mod_old;
      lowerbound_apply(&change, s, 1, 0, &inf);
    }
    node_free_Node(&pool, *child, 0);
    *child = cur;
    return kTreeOk;
  }
  c.parent = cur;
  c.depth = p.depth + depth_increment;
  c.num_frac = p.num_frac;
  c.bound = p.bound;
  c.estimate = p.estimate;
  c.basis_slot = p.basis_slot;
  p.child1 = *child;
  p.flags |= kNodeChild1;
  p.basis_slot = -1;
  s->lp_node = *child;
  s->prev_lp_node = cur;
  int rc = 0;
  apply_modification(*child, s, 1, 0, 1, &rc);
  return kTreeOk;
}

void node_insert_parent(std::uint32_t p, std::uint32_t q, ::bnb* s, int merge) {
  NodePool& pool = s->node_pool;
  node& pn = pool.nodes[p];
  node& qn = pool.nodes[q];
  const std::uint32_t r = pn.parent;
  qn.parent = r;
  pn.parent = q;
  if (merge > 0 && qn.mod_index == pn.mod_index && qn.mod_kind == pn.mod_kind) {
    if (qn.mod_kind == kModIntUpper) {
      qn.mod_old = std::max(qn.mod_old, pn.mod_old);
      const int u = std::min(qn.mod_new, pn.mod_new);
      qn.mod_new = u;
      pn.mod_old = pn.mod_new = u;
    } else if (qn.mod_kind == kModIntLower) {
      qn.mod_old = std::min(qn.mod_old, pn.mod_old);
      const int u = std::max(qn.mod_new, pn.mod_new);
      qn.mod_new = u;
      pn.mod_old = pn.mod_new = u;
    }
  }
  if (r != kNoNode) {
    node& rn = pool.nodes[r];
    if ((rn.flags & kNodeChild1) && rn.child1 == p)
      rn.child1 = q;
    else if ((rn.flags & kNodeChild2) && rn.child2 == p)
      rn.child2 = q;
  }
  qn.flags |= kNodeChild1;
  qn.child1 = p;
  qn.bound = pn.bound;
}

int node_delete_from_tree(std::uint32_t p, ::bnb* s) {
  NodePool& pool = s->node_pool;
  node& pn = pool.nodes[p];
  const std::uint32_t r = pn.parent;
  if (r == kNoNode) return 0;
  node& rn = pool.nodes[r];
  const bool in1 = (rn.flags & kNodeChild1) && rn.child1 == p;
  const bool in2 = !in1 && (rn.flags & kNodeChild2) && rn.child2 == p;
  if (!in1 && !in2) return 0;
  const bool has1 = pn.flags & kNodeChild1, has2 = pn.flags & kNodeChild2;
  auto set_slot = [&](bool first, std::uint32_t c) {
    if (first) {
      rn.child1 = c;
      rn.flags |= kNodeChild1;
    } else {
      rn.child2 = c;
      rn.flags |= kNodeChild2;
    }
    pool.nodes[c].parent = r;
  };
  if (!has1 && !has2) {
    if (in1) {
      rn.child1 = kNoNode;
      rn.flags &= static_cast<std::uint8_t>(~kNodeChild1);
    } else {
      rn.child2 = kNoNode;
      rn.flags &= static_cast<std::uint8_t>(~kNodeChild2);
    }
  } else if (has1 != has2) {
    set_slot(in1, has1 ? pn.child1 : pn.child2);
  } else {
    if (in1 ? (rn.flags & kNodeChild2) : (rn.flags & kNodeChild1)) return 0;
    set_slot(true, pn.child1);
    set_slot(false, pn.child2);
  }
  pn.child1 = pn.child2 = kNoNode;
  pn.flags &= static_cast<std::uint8_t>(~(kNodeChild1 | kNodeChild2));
  pn.parent = kNoNode;
  return 1;
}

void node_switch_children(std::uint32_t p, std::uint32_t q, ::bnb* s) {
  NodePool& pool = s->node_pool;
  node& pn = pool.nodes[p];
  node& qn = pool.nodes[q];
  qn.child1 = pn.child1;
  qn.child2 = pn.child2;
  const std::uint8_t bits[2] = {kNodeChild1, kNodeChild2};
  std::uint32_t* pc[2] = {&pn.child1, &pn.child2};
  for (int i = 0; i < 2; ++i) {
    if (pn.flags & bits[i]) {
      pool.nodes[*pc[i]].parent = q;
      qn.flags |= bits[i];
      *pc[i] = kNoNode;
      pn.flags &= static_cast<std::uint8_t>(~bits[i]);
    } else {
      qn.flags &= static_cast<std::uint8_t>(~bits[i]);
    }
  }
}

void node_transfer_bin_node(std::uint32_t p, std::uint32_t q, ::bnb* s) {
  NodePool& pool = s->node_pool;
  node& pn = pool.nodes[p];
  if (pn.bin_head < 0) return;
  node& qn = pool.nodes[q];
  if (qn.bin_head < 0) {
    qn.bin_head = pn.bin_head;
  } else {
    std::int32_t c = qn.bin_head;
    while (pool.bins[c].next >= 0) c = pool.bins[c].next;
    pool.bins[c].next = pn.bin_head;
  }
  pn.bin_head = kNoCell;
}

void node_remove(std::uint32_t n, ::bnb* s) {
  NodePool& pool = s->node_pool;
  node& nd = pool.nodes[n];
  bool open = false;
  if (nd.flags & kNodeInHeap) {
    --s->n_open;
    ::heap* h = s->ntrees > 0 ? &s->tree_heaps[s->cur_tree] : &s->main_heap;
    heap_find_and_remove(h, n, &pool);
    open = true;
  } else if (nd.flags & kNodeLocalList) {
    auto take = [&](std::uint32_t* list, int* count) {
      for (int i = 0; i < *count; ++i)
        if (list[i] == n) {
          list[i] = list[--*count];
          return true;
        }
      return false;
    };
    if (!take(s->local_list1, &s->local_count1)) take(s->local_list2, &s->local_count2);
    nd.flags &= static_cast<std::uint8_t>(~kNodeLocalList);
    --s->n_open;
    open = true;
  }
  if (open && nd.basis_slot != -1) bnb_free_basic(s, n);
  if (n == s->lp_node) {
    undo_modification(n, s, 1, 1, 1);
    s->lp_node = pool.nodes[n].parent;
    s->lp_state = kLpStateNodeRemoved;
  }
  node_free_Node(&pool, n, 0);
}

}  // namespace pm

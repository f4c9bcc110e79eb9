// Raising ancestor bounds after a node's bound rose or a node died, with the
// prune report against the cutoff less its relative gap, and the final
// raise of the global or tree bound.
#include "mip/tree/nodebound.h"

#include <algorithm>
#include <cmath>

#include "mip/driver/bnb_services_standin.h"

namespace pm {

namespace {

// Global-bound source codes.
constexpr int kSourceBoundRose = 6;
constexpr int kSourceDeadSibling = 7;
constexpr int kTreeSolved = 3;
constexpr int kTreeSolvedOptimal = 4;

// Smallest of x and the bounds of P's present children.
double child_min(const NodePool& pool, const node& p, double x) {
  if (p.flags & kNodeChild1) x = std::min(x, pool.nodes[p.child1].bound);
  if (p.flags & kNodeChild2) x = std::min(x, pool.nodes[p.child2].bound);
  return x;
}

// The prune level: a bound at or above it cannot beat the cutoff by the
// relative gap. Measured from |C| so that a negative cutoff keeps its gap.
double prune_level(const ::bnb* s) {
  const double c = s->ntrees > 0 ? s->tree_cutoff[s->cur_tree] : s->cutoff_obj;
  return c - s->rel_gap_tol * std::fabs(c);
}

// Walks up from node p with value x; returns 0 when stopped, else 1 after
// the root was passed, with the final value in *x.
int raise_from(::bnb* s, std::uint32_t p, double* x, std::uint32_t* out, bool limit) {
  NodePool& pool = s->node_pool;
  const double level = prune_level(s);
  while (p != kNoNode) {
    node& pn = pool.nodes[p];
    double g = child_min(pool, pn, *x);
    if (g <= pn.bound) return 0;
    if (g >= level) *out = p;
    if (limit) g = std::clamp(g, -1e30, 1e30);
    pn.bound = g;
    *x = g;
    p = pn.parent;
  }
  return 1;
}

// The whole tree's bound is x: raise the global or current tree bound.
int raise_top(::bnb* s, double x, int source) {
  if (s->ntrees == 0) {
    if (x <= s->global_bound) return 0;
    bnb_update_global_bound(s, nullptr, 0, 0, 0, source, x, -1);
    return 1;
  }
  const int t = s->cur_tree;
  if (x <= s->tree_bound[t]) return 0;
  if (s->tree_status && (s->tree_status[t] == kTreeSolved || s->tree_status[t] == kTreeSolvedOptimal))
    x = std::min(x, s->tree_obj[t] * s->lpdata.obj_sign);
  s->tree_bound[t] = x;
  return 1;
}

}  // namespace

int bound_updateLocalBounds(::bnb* s, std::uint32_t k, std::uint32_t* out, double x) {
  *out = kNoNode;
  if (!raise_from(s, s->node_pool.nodes[k].parent, &x, out, true)) return 0;
  return raise_top(s, x, kSourceBoundRose);
}

int bound_dead_updateLocalBounds(::bnb* s, std::uint32_t k, std::uint32_t* out) {
  *out = kNoNode;
  NodePool& pool = s->node_pool;
  auto only_child = [&](const node& p, std::uint32_t q) {
    const bool c1 = (p.flags & kNodeChild1) && p.child1 != q;
    const bool c2 = (p.flags & kNodeChild2) && p.child2 != q;
    return !c1 && !c2;
  };
  std::uint32_t q = k;
  while (pool.nodes[q].parent != kNoNode && only_child(pool.nodes[pool.nodes[q].parent], q))
    q = pool.nodes[q].parent;
  if (q != k) *out = q;
  const std::uint32_t p = pool.nodes[q].parent;
  if (p == kNoNode) return 0;
  node& pn = pool.nodes[p];
  const std::uint32_t sib = ((pn.flags & kNodeChild1) && pn.child1 != q) ? pn.child1 : pn.child2;
  pn.bound = pool.nodes[sib].bound;
  double x = pn.bound;
  if (!raise_from(s, pn.parent, &x, out, false)) return 0;
  return raise_top(s, x, kSourceDeadSibling);
}

}  // namespace pm

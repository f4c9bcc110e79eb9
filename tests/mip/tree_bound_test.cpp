// Bounds up the tree: the documented cases of raising ancestors after a
// bound rose or a node died, the prune report against the cutoff with its
// relative gap (also below zero), and the split-search tree bound.
#include <gtest/gtest.h>

#include <vector>

#include "mip/data/ipdata.h"
#include "mip/tree/nodebound.h"

namespace {

using pm::kNoNode;

struct Tree {
  ::bnb s;
  Tree() { EXPECT_EQ(pm::node_create_NodePool(&s.node_pool, 16, 0, 0, 0, nullptr), 0); }
  ~Tree() { pm::node_destroy_NodePool(&s.node_pool); }
  node& at(std::uint32_t k) { return s.node_pool.nodes[k]; }
  std::uint32_t add(std::uint32_t parent, double bound) {
    std::uint32_t k;
    EXPECT_EQ(pm::node_get_freeNode(&s.node_pool, &k), 0);
    pm::node_initialize(&s.node_pool, k, parent, parent == kNoNode ? 0 : at(parent).depth + 1);
    at(k).bound = bound;
    if (parent != kNoNode) {
      node& p = at(parent);
      if (!(p.flags & pm::kNodeChild1)) {
        p.child1 = k;
        p.flags |= pm::kNodeChild1;
      } else {
        p.child2 = k;
        p.flags |= pm::kNodeChild2;
      }
    }
    return k;
  }
};

TEST(TreeBound, RaisingAfterABoundRose) {
  {  // 10 -> 12 with sibling 15 raises the parent to 12 and continues upward.
    Tree t;
    const auto root = t.add(kNoNode, 10), p = t.add(root, 10), a = t.add(p, 10), b = t.add(p, 15);
    t.add(root, 20);
    t.s.global_bound = 10;
    t.at(a).bound = 12;
    std::uint32_t out = 0;
    EXPECT_EQ(pm::bound_updateLocalBounds(&t.s, a, &out, 12), 1);
    EXPECT_EQ(t.at(p).bound, 12);
    EXPECT_EQ(t.at(root).bound, 12);
    EXPECT_EQ(t.s.global_bound, 12);
    EXPECT_EQ(out, kNoNode);
    (void)b;
  }
  {  // A sibling holding the parent's bound stops the walk at once.
    Tree t;
    const auto root = t.add(kNoNode, 10), a = t.add(root, 10);
    t.add(root, 10);
    std::uint32_t out = 5;
    t.at(a).bound = 30;
    EXPECT_EQ(pm::bound_updateLocalBounds(&t.s, a, &out, 30), 0);
    EXPECT_EQ(t.at(root).bound, 10);
    EXPECT_EQ(out, kNoNode);
  }
}

TEST(TreeBound, PruneReportUsesTheGapOnBothSidesOfZero) {
  struct Case {
    double cutoff, tol, raised;
    bool reported;
  } cases[] = {{100, 0.01, 99, true},      {100, 0.01, 98.9, false},
               {-100, 0.01, -100.5, true}, {-100, 0.01, -101.5, false},
               {0, 0.01, 0, true},         {0, 0.01, -0.001, false}};
  for (const Case& c : cases) {
    Tree t;
    const auto root = t.add(kNoNode, -1000), a = t.add(root, -1000);
    t.s.cutoff_obj = c.cutoff;
    t.s.rel_gap_tol = c.tol;
    std::uint32_t out;
    t.at(a).bound = c.raised;  // the caller stores the new bound first
    pm::bound_updateLocalBounds(&t.s, a, &out, c.raised);
    EXPECT_EQ(out == root, c.reported) << c.cutoff << " " << c.raised;
  }
}

TEST(TreeBound, DeadNodes) {
  {  // A dead leaf whose parent has only it: the chain top is reported and
     // the grandparent takes the bound of the chain's sibling.
    Tree t;
    const auto root = t.add(kNoNode, 1), g = t.add(root, 1), chain = t.add(g, 1);
    const auto sib = t.add(g, 6), leaf = t.add(chain, 1);
    t.add(root, 9);
    std::uint32_t out;
    pm::bound_dead_updateLocalBounds(&t.s, leaf, &out);
    EXPECT_EQ(out, chain);
    EXPECT_EQ(t.at(g).bound, 6);
    EXPECT_EQ(t.at(root).bound, 6);
    (void)sib;
  }
  {  // Parent is the root, sibling 7: the root and the global bound go to 7.
    Tree t;
    const auto root = t.add(kNoNode, 2), a = t.add(root, 2);
    t.add(root, 7);
    t.s.global_bound = 2;
    std::uint32_t out;
    EXPECT_EQ(pm::bound_dead_updateLocalBounds(&t.s, a, &out), 1);
    EXPECT_EQ(t.at(root).bound, 7);
    EXPECT_EQ(t.s.global_bound, 7);
    EXPECT_EQ(out, kNoNode);
  }
  {  // A lone root path: nothing to raise.
    Tree t;
    const auto root = t.add(kNoNode, 2), a = t.add(root, 2);
    std::uint32_t out;
    EXPECT_EQ(pm::bound_dead_updateLocalBounds(&t.s, a, &out), 0);
    EXPECT_EQ(out, root);
  }
}

TEST(TreeBound, SolvedTreeBoundStaysAtItsObjective) {
  Tree t;
  double cutoff[2] = {1e30, 1e30}, bound[2] = {0, 0}, obj[2] = {50, 0};
  int status[2] = {3, 0};
  t.s.ntrees = 2;
  t.s.cur_tree = 0;
  t.s.tree_cutoff = cutoff;
  t.s.tree_bound = bound;
  t.s.tree_status = status;
  t.s.tree_obj = obj;
  t.s.lpdata.obj_sign = 1.0;
  const auto root = t.add(kNoNode, 0), a = t.add(root, 0);
  std::uint32_t out;
  t.at(a).bound = 80;
  EXPECT_EQ(pm::bound_updateLocalBounds(&t.s, a, &out, 80), 1);
  EXPECT_EQ(bound[0], 50);
  EXPECT_EQ(bound[1], 0);
}

}  // namespace

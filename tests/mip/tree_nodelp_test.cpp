// Node LP and tree surgery: the documented surgery cases, and a property test
// over random trees (children, equal-depth chains with merges, splices,
// child swaps, moved fixing lists) with random moves: after every move the
// node LP's bounds are the root's tightened by every change on the target's
// path, recomputed by walking parent links, the first-crossing node is the
// one a replay of the applied path finds, and stack mode sends at most one
// lower- and one upper-bound call per move.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "env_model_fixture.h"
#include "mip/tree/nodelp.h"
#include "mip/tree/nodemod.h"
#include "mip_test_models.h"
#include "tree_search_fixture.h"

namespace {

using pm::kNoNode;
using pm_test::DenseModel;
using pm_test::TreeSearch;

struct Change {
  int col;
  bool upper;
  int value;
};

class TreeNodeLp : public pm_test::EnvModelTest<> {
 protected:
  void SetUp() override {
    pm_test::EnvModelTest<>::SetUp();
    DenseModel d;
    const int n = 10;
    d.vtypes = "BBBBIIIIII";
    for (int j = 0; j < n; ++j) {
      d.cost.push_back(j % 3 + 1);
      d.lb.push_back(0);
      d.ub.push_back(j < 4 ? 1 : 10);
    }
    d.a = {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, -1, 2, 0, 3, 0, -2, 1, 0, 1}};
    d.types = "LG";
    d.rhs = {40, -30};
    ASSERT_EQ(pm_test::load_dense(model_, d), 0);
    ASSERT_EQ(t_.build(model_), 0);
    root_ = take(kNoNode, 0);
    t_.s.lp_node = root_;
  }
  NodePool* pool() { return &t_.s.node_pool; }
  node& at(std::uint32_t k) { return t_.s.node_pool.nodes[k]; }
  std::uint32_t take(std::uint32_t parent, int depth) {
    std::uint32_t k;
    EXPECT_EQ(pm::node_get_freeNode(pool(), &k), 0);
    pm::node_initialize(pool(), k, parent, depth);
    at(k).mod_kind = pm::kModListOnly;
    at(k).heap_pos = -1;
    return k;
  }
  void link(std::uint32_t parent, std::uint32_t c) {
    node& p = at(parent);
    if (!(p.flags & pm::kNodeChild1)) {
      p.child1 = c;
      p.flags |= pm::kNodeChild1;
    } else {
      p.child2 = c;
      p.flags |= pm::kNodeChild2;
    }
  }
  void set_change(std::uint32_t k, const Change& c) {
    at(k).mod_kind = c.upper ? pm::kModIntUpper : pm::kModIntLower;
    at(k).mod_index = c.col;
    at(k).mod_old = c.upper ? (c.col < 4 ? 1 : 10) : 0;
    at(k).mod_new = c.value;
  }
  std::vector<double> lp_bounds(bool upper) {
    std::vector<double> v(t_.n());
    for (int j = 0; j < t_.n(); ++j)
      upper ? PMgetUpperBoundj(model_, j, &v[j]) : PMgetLowerBoundj(model_, j, &v[j]);
    return v;
  }
  TreeSearch t_;
  std::uint32_t root_ = kNoNode;
};

TEST_F(TreeNodeLp, SurgeryCases) {
  ::bnb& s = t_.s;
  // Folding: an upper bound 4 under the LP node's upper bound 6 on one column.
  const std::uint32_t a = take(root_, 1);
  link(root_, a);
  set_change(a, {5, true, 6});
  std::uint32_t out;
  ASSERT_EQ(pm::node_constructLP(root_, a, &s, &out, 0), 0);
  EXPECT_EQ(out, kNoNode);
  s.lp_node = a;
  std::uint32_t c;
  ASSERT_EQ(pm::node_get_freeNode(pool(), &c), 0);
  at(c).mod_kind = pm::kModIntUpper;
  at(c).mod_index = 5;
  at(c).mod_new = 4;
  const int free_before = pool()->free_count;
  ASSERT_EQ(pm::insert_node(a, &s, &c, 1, 0), 0);
  pm::bnb_update_bounds_stack(&s, s.dwork);
  EXPECT_EQ(c, a);
  EXPECT_EQ(at(a).mod_new, 4);
  EXPECT_EQ(pool()->free_count, free_before + 1);
  EXPECT_EQ(lp_bounds(true)[5], 4.0);
  // Merge of two upper bounds 10 -> 6 (inserted) and 8 -> 4 (below).
  const std::uint32_t p = take(a, 2), q = take(a, 2);
  link(a, p);
  at(p).mod_kind = at(q).mod_kind = pm::kModIntUpper;
  at(p).mod_index = at(q).mod_index = 7;
  at(q).mod_old = 10;
  at(q).mod_new = 6;
  at(p).mod_old = 8;
  at(p).mod_new = 4;
  pm::node_insert_parent(p, q, &s, 1);
  EXPECT_EQ(at(q).mod_old, 10);
  EXPECT_EQ(at(q).mod_new, 4);
  EXPECT_EQ(at(p).mod_old, 4);
  EXPECT_EQ(at(p).mod_new, 4);
  EXPECT_EQ(at(a).child1, q);
  EXPECT_EQ(at(q).child1, p);
  EXPECT_EQ(at(p).parent, q);
  // Splicing out a leaf that is its parent's only child.
  EXPECT_EQ(pm::node_delete_from_tree(p, &s), 1);
  EXPECT_FALSE(at(q).flags & pm::kNodeChild1);
  EXPECT_EQ(pm::node_delete_from_tree(root_, &s), 0);
  // Removing the LP node undoes it and leaves its parent as the LP node.
  pm::node_remove(a, &s);
  pm::bnb_update_bounds_stack(&s, s.dwork);
  EXPECT_EQ(s.lp_node, root_);
  EXPECT_EQ(s.lp_state, 3);
  EXPECT_EQ(lp_bounds(true)[5], 10.0);
  // A failed path growth changes nothing and flushes nothing.
  const std::uint32_t d = take(root_, 1);
  link(root_, d);
  set_change(d, {6, true, 3});
  std::free(s.iwork);
  s.iwork = nullptr;
  s.iwork_cap = 0;
  pm::alloc_probe().fail_after = 0;
  EXPECT_EQ(pm::node_constructLP(root_, d, &s, &out, 0), 2001);
  pm::alloc_probe().fail_after = -1;
  EXPECT_EQ(s.ipdata.int_ub[s.ipdata.col2int[6]], 10);
}

TEST_F(TreeNodeLp, RandomTreesAndMoves) {
  ::bnb& s = t_.s;
  std::mt19937 rng(9134);
  const int n = t_.n();
  std::map<std::uint32_t, Change> own;  // nodes with a bound change
  std::set<std::uint32_t> live{root_};
  auto random_change = [&]() {
    const int col = static_cast<int>(rng() % n);
    const bool upper = rng() % 2;
    const int top = col < 4 ? 1 : 10;
    return Change{col, upper, static_cast<int>(rng() % (top + 1))};
  };
  auto add_cells = [&](std::uint32_t k) {
    for (int i = static_cast<int>(rng() % 3); i > 0; --i) {
      std::int32_t cell;
      ASSERT_EQ(pm::node_get_freebinNode(pool(), &cell), 0);
      const int b = static_cast<int>(rng() % 4);
      pool()->bins[cell] = binNode{rng() % 2 ? ~b : b, at(k).bin_head};
      at(k).bin_head = cell;
    }
  };
  auto pick = [&]() {
    auto it = live.begin();
    std::advance(it, rng() % live.size());
    return *it;
  };
  auto is_ancestor = [&](std::uint32_t anc, std::uint32_t x) {
    for (; x != kNoNode; x = at(x).parent)
      if (x == anc) return true;
    return false;
  };
  // Build: the LP stays at the root while the shape changes.
  std::uint32_t last = root_;
  for (int step = 0; step < 600; ++step) {
    const unsigned op = rng() % 10;
    // Half the children grow below the newest node so the tree gets deep.
    const std::uint32_t p = op < 6 && rng() % 2 && live.count(last) ? last : pick();
    if (op < 6) {
      if ((at(p).flags & pm::kNodeChild1) && (at(p).flags & pm::kNodeChild2)) continue;
      const std::uint32_t c = take(p, at(p).depth + 1);
      link(p, c);
      live.insert(c);
      last = c;
      if (rng() % 4) {
        own[c] = random_change();
        set_change(c, own[c]);
      }
      add_cells(c);
    } else if (op == 6 && p != root_) {
      const std::uint32_t q = take(kNoNode, at(p).depth);
      at(q).flags |= pm::kNodeFixing;
      own[q] = rng() % 2 && own.count(p) ? own[p] : random_change();
      own[q].value = static_cast<int>(rng() % (own[q].col < 4 ? 2 : 11));
      set_change(q, own[q]);
      pm::node_insert_parent(p, q, &s, static_cast<int>(rng() % 2));
      live.insert(q);
      // A merge moves the tighter value into q and leaves p's change empty at
      // that value; p keeps it even if q is spliced out later.
      own[q].value = at(q).mod_new;
      if (own.count(p)) own[p].value = at(p).mod_new;
    } else if (op == 7 && p != root_) {
      if (pm::node_delete_from_tree(p, &s) == 1) {
        live.erase(p);
        own.erase(p);
        pm::node_free_Node(pool(), p, 0);
      }
    } else if (op == 8) {
      // Children of p move to a childless node of the same depth outside p's line.
      const std::uint32_t q = pick();
      if (q == p || at(q).depth != at(p).depth || (at(q).flags & (pm::kNodeChild1 | pm::kNodeChild2)) ||
          is_ancestor(q, p) || is_ancestor(p, q))
        continue;
      pm::node_switch_children(p, q, &s);
    } else if (op == 9) {
      const std::uint32_t q = pick();
      if (q != p && q != root_ && p != root_) pm::node_transfer_bin_node(p, q, &s);
    }
  }
  int max_depth = 0;
  for (std::uint32_t k : live) max_depth = std::max(max_depth, at(k).depth);
  ASSERT_GE(live.size(), 200u);
  ASSERT_GE(max_depth, 15);
  // Shadow bounds of node x: the root's, tightened by every change on its path.
  struct Box {
    std::vector<int> lo, hi;
  };
  auto changes_of = [&](std::uint32_t k) {
    std::vector<Change> v;
    for (std::int32_t c = at(k).bin_head; c >= 0; c = pool()->bins[c].next) {
      const int code = pool()->bins[c].bin_code;
      v.push_back(code < 0 ? Change{~code, true, 0} : Change{code, false, 1});
    }
    if (k != root_ && own.count(k)) v.push_back(own[k]);
    return v;
  };
  auto path_of = [&](std::uint32_t x) {
    std::vector<std::uint32_t> path;
    for (; x != kNoNode; x = at(x).parent) path.push_back(x);
    std::reverse(path.begin(), path.end());
    return path;
  };
  auto apply_changes = [&](Box& b, std::uint32_t k, bool* crossed) {
    *crossed = false;
    for (const Change& c : changes_of(k)) {
      int& lo = b.lo[c.col];
      int& hi = b.hi[c.col];
      if (c.upper) {
        *crossed |= c.value < lo;
        hi = std::min(hi, c.value);
      } else {
        *crossed |= c.value > hi;
        lo = std::max(lo, c.value);
      }
    }
    if (!*crossed && own.count(k) && k != root_) *crossed = b.lo[own[k].col] > b.hi[own[k].col];
  };
  Box root_box;
  for (int j = 0; j < n; ++j) {
    root_box.lo.push_back(0);
    root_box.hi.push_back(j < 4 ? 1 : 10);
  }
  auto box_of = [&](std::uint32_t x) {
    Box b = root_box;
    bool crossed;
    for (std::uint32_t k : path_of(x)) apply_changes(b, k, &crossed);
    return b;
  };
  std::vector<std::uint32_t> nodes(live.begin(), live.end());
  std::uint32_t cur = root_;
  for (int move = 0; move < 400; ++move) {
    const std::uint32_t target = move % 17 == 0 ? cur : nodes[rng() % nodes.size()];
    // The expected first crossing: replay the applied part of the path.
    const auto pc = path_of(cur), pt = path_of(target);
    size_t common = 0;
    while (common < pc.size() && common < pt.size() && pc[common] == pt[common]) ++common;
    Box b = root_box;
    bool crossed;
    for (size_t i = 0; i < common; ++i) apply_changes(b, pt[i], &crossed);
    std::uint32_t want_out = kNoNode;
    for (size_t i = common; i < pt.size(); ++i) {
      apply_changes(b, pt[i], &crossed);
      if (crossed && want_out == kNoNode) want_out = pt[i];
    }
    const Box from = box_of(cur), to = box_of(target);
    const pm::BoundCallProbe before = pm::bound_call_probe();
    std::uint32_t out = 0;
    ASSERT_EQ(pm::node_constructLP(cur, target, &s, &out, 0), 0);
    const pm::BoundCallProbe after = pm::bound_call_probe();
    SCOPED_TRACE("move " + std::to_string(move));
    EXPECT_EQ(out, want_out);
    EXPECT_LE(after.lower - before.lower, from.lo == to.lo ? 0u : 1u);
    EXPECT_LE(after.upper - before.upper, from.hi == to.hi ? 0u : 1u);
    const std::vector<double> lb = lp_bounds(false), ub = lp_bounds(true);
    for (int j = 0; j < n; ++j) {
      ASSERT_EQ(lb[j], to.lo[j]) << "column " << j;
      ASSERT_EQ(ub[j], to.hi[j]) << "column " << j;
      const int q = s.ipdata.col2int[j];
      ASSERT_EQ(s.ipdata.int_lb[q], to.lo[j]);
      ASSERT_EQ(s.ipdata.int_ub[q], to.hi[j]);
    }
    cur = target;
    s.lp_node = cur;
  }
}

}  // namespace

// Node pool: first sizes, LIFO reuse of nodes and cells, growth and its log
// line, the empty-pool mend, out-of-memory leaving the pool untouched, and a
// long random take/free run checked against a shadow tree kept by the test.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/alloc.h"
#include "env_model_fixture.h"
#include "mip/tree/nodepool.h"
#include "pemlo.h"

namespace {

using pm::kNoNode;

struct PoolGuard {
  NodePool pool{};
  ~PoolGuard() { pm::node_destroy_NodePool(&pool); }
};

std::uint32_t take(NodePool* p) {
  std::uint32_t k = kNoNode;
  EXPECT_EQ(pm::node_get_freeNode(p, &k), 0);
  return k;
}

TEST(TreePool, FirstSizes) {
  struct Case {
    int n, nbin, want_nodes, want_cells;
  } cases[] = {{0, 10, 0, 0}, {-5, 0, 0, 0}, {50, 3, 50, 100}, {500, 0, 500, 100},
               {50, 4, 50, 50}, {1000, 900, 1000, 1000}};
  for (const Case& c : cases) {
    PoolGuard g;
    ASSERT_EQ(pm::node_create_NodePool(&g.pool, c.n, 0, 2, c.nbin, nullptr), 0);
    EXPECT_EQ(g.pool.capacity, c.want_nodes) << c.n;
    EXPECT_EQ(g.pool.bin_capacity, c.want_cells) << c.n;
    EXPECT_EQ(g.pool.nodes == nullptr, c.want_nodes == 0);
    EXPECT_EQ(g.pool.free_head, kNoNode);
    EXPECT_EQ(g.pool.bin_free_head, -1);
    EXPECT_EQ(g.pool.dir_pref, 2u);
    EXPECT_EQ(pm::node_get_pool_node(&g.pool, kNoNode), nullptr);
  }
}

TEST(TreePool, NodesAndCellsAreReusedLastFreedFirst) {
  PoolGuard g;
  ASSERT_EQ(pm::node_create_NodePool(&g.pool, 8, 0, 0, 10, nullptr), 0);
  NodePool* p = &g.pool;
  const std::uint32_t a = take(p), b = take(p), c = take(p);
  pm::node_initialize(p, a, kNoNode, 0);
  p->nodes[a].bound = -7.5;
  p->nodes[a].basis_slot = 4;
  p->nodes[a].estimate = 2.0f;
  pm::node_initialize(p, b, a, 1);
  EXPECT_EQ(p->nodes[b].parent, a);
  EXPECT_EQ(p->nodes[b].bound, -7.5);
  EXPECT_EQ(p->nodes[b].basis_slot, 4);
  EXPECT_EQ(p->nodes[b].estimate, 2.0f);
  EXPECT_EQ(p->nodes[b].depth, 1);
  // A list of three cells on c.
  std::vector<std::int32_t> cells(3);
  p->nodes[c].bin_head = -1;
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(pm::node_get_freebinNode(p, &cells[i]), 0);
    p->bins[cells[i]].bin_code = i;
    p->bins[cells[i]].next = p->nodes[c].bin_head;
    p->nodes[c].bin_head = cells[i];
  }
  pm::node_free_Node(p, a, 0);
  pm::node_free_Node(p, c, 0);  // frees its cells in list order: cells[2], [1], [0]
  EXPECT_EQ(p->bin_free_count, 3);
  EXPECT_EQ(p->nodes[c].bin_head, -1);
  EXPECT_EQ(take(p), c);
  EXPECT_EQ(take(p), a);
  EXPECT_EQ(p->nodes[a].bin_head, -1);
  EXPECT_EQ(p->nodes[a].search_flags, 0u);
  std::int32_t cell = -1;
  for (int want : {cells[0], cells[1], cells[2]}) {
    ASSERT_EQ(pm::node_get_freebinNode(p, &cell), 0);
    EXPECT_EQ(cell, want);
  }
  EXPECT_EQ(p->count, 3);
  EXPECT_EQ(p->bin_count, 3);
}

class TreePoolLog : public pm_test::EnvModelTest<> {
 protected:
  static void capture(pPMmodel, const char* line, void* user) {
    static_cast<std::vector<std::string>*>(user)->push_back(line);
  }
  std::vector<std::string> lines_;
};

TEST_F(TreePoolLog, GrowthIsLoggedOnlyAboveLevelOne) {
  ASSERT_EQ(PMsetModelLogfunc(model_, capture, &lines_), 0);
  for (int level : {1, 2}) {
    lines_.clear();
    PoolGuard g;
    ASSERT_EQ(pm::node_create_NodePool(&g.pool, 1000, level, 0, 2, model_), 0);
    for (int i = 0; i < 1001; ++i) take(&g.pool);
    EXPECT_EQ(g.pool.capacity, 2000);
    for (int i = 0; i < 101; ++i) {
      std::int32_t cell;
      ASSERT_EQ(pm::node_get_freebinNode(&g.pool, &cell), 0);
    }
    EXPECT_EQ(g.pool.bin_capacity, 200);
    if (level == 1) {
      EXPECT_TRUE(lines_.empty());
    } else {
      ASSERT_EQ(lines_.size(), 2u);
      EXPECT_EQ(lines_[0], "\nIncrease node pool size from =1000 to 2000 \n\n");
      EXPECT_EQ(lines_[1], "\nIncrease bin node pool size from =100 to 200 \n\n");
    }
  }
}

TEST(TreePool, EmptyPoolGrowsToAPositiveSize) {
  PoolGuard g;
  ASSERT_EQ(pm::node_create_NodePool(&g.pool, 0, 0, 0, 0, nullptr), 0);
  const std::uint32_t a = take(&g.pool);
  std::int32_t cell = -1;
  ASSERT_EQ(pm::node_get_freebinNode(&g.pool, &cell), 0);
  EXPECT_EQ(a, 0u);
  EXPECT_EQ(cell, 0);
  EXPECT_GT(g.pool.capacity, 0);
  EXPECT_GT(g.pool.bin_capacity, 0);
}

TEST(TreePool, OutOfMemoryTakesNothing) {
  PoolGuard g;
  ASSERT_EQ(pm::node_create_NodePool(&g.pool, 2, 0, 0, 0, nullptr), 0);
  take(&g.pool);
  take(&g.pool);
  g.pool.nodes[1].depth = 41;
  const NodePool before = g.pool;
  pm::alloc_probe().fail_after = 0;
  std::uint32_t k = 77;
  EXPECT_EQ(pm::node_get_freeNode(&g.pool, &k), 2001);
  pm::alloc_probe().fail_after = -1;
  EXPECT_EQ(k, 77u);
  EXPECT_EQ(g.pool.count, before.count);
  EXPECT_EQ(g.pool.capacity, before.capacity);
  EXPECT_EQ(g.pool.nodes, before.nodes);
  EXPECT_EQ(g.pool.nodes[1].depth, 41);
  // Cells: the same with the first growth failing.
  for (int i = 0; i < 100; ++i) {
    std::int32_t c;
    ASSERT_EQ(pm::node_get_freebinNode(&g.pool, &c), 0);
  }
  pm::alloc_probe().fail_after = 0;
  std::int32_t c = -9;
  EXPECT_EQ(pm::node_get_freebinNode(&g.pool, &c), 2001);
  pm::alloc_probe().fail_after = -1;
  EXPECT_EQ(c, -9);
  EXPECT_EQ(g.pool.bin_count, 100);
  EXPECT_EQ(g.pool.bin_capacity, 100);
}

// Random takes and frees with fixing lists, starting from a tiny pool so the
// arrays move many times; the shadow keeps parent numbers and cell codes.
TEST(TreePool, RandomRunKeepsEveryLinkAcrossGrowth) {
  PoolGuard g;
  NodePool* p = &g.pool;
  ASSERT_EQ(pm::node_create_NodePool(p, 1, 0, 0, 2, nullptr), 0);
  std::mt19937 rng(20261218);
  std::map<std::uint32_t, std::pair<std::uint32_t, std::vector<int>>> live;  // parent, codes
  std::vector<std::uint32_t> order;
  for (int step = 0; step < 20000; ++step) {
    const bool do_take = live.empty() || rng() % 100 < 60;
    if (do_take) {
      const std::uint32_t parent = live.empty() ? kNoNode : order[rng() % order.size()];
      const std::uint32_t k = take(p);
      ASSERT_EQ(live.count(k), 0u);
      pm::node_initialize(p, k, parent, parent == kNoNode ? 0 : p->nodes[parent].depth + 1);
      std::vector<int> codes;
      for (unsigned i = 0, n = rng() % 4; i < n; ++i) {
        std::int32_t cell;
        ASSERT_EQ(pm::node_get_freebinNode(p, &cell), 0);
        const int code = static_cast<int>(rng() % 1000) - 500;
        p->bins[cell].bin_code = code;
        p->bins[cell].next = p->nodes[k].bin_head;
        p->nodes[k].bin_head = cell;
        codes.insert(codes.begin(), code);
      }
      live[k] = {parent, codes};
      order.push_back(k);
    } else {
      const std::size_t at = rng() % order.size();
      const std::uint32_t k = order[at];
      order.erase(order.begin() + static_cast<long>(at));
      live.erase(k);
      pm::node_free_Node(p, k, 0);
    }
    if (step % 997 != 0 && step != 19999) continue;
    // Every live node's parent and cell list as the shadow says.
    std::set<std::int32_t> used_cells;
    for (const auto& [k, rec] : live) {
      ASSERT_LT(static_cast<std::int32_t>(k), p->count);
      EXPECT_EQ(p->nodes[k].parent, rec.first);
      std::vector<int> codes;
      for (std::int32_t c = p->nodes[k].bin_head; c >= 0; c = p->bins[c].next) {
        ASSERT_LT(c, p->bin_count);
        ASSERT_TRUE(used_cells.insert(c).second);
        codes.push_back(p->bins[c].bin_code);
      }
      EXPECT_EQ(codes, rec.second);
    }
    // Free lists: exactly the numbers not in use, no cycles.
    std::set<std::uint32_t> free_nodes;
    for (std::uint32_t k = p->free_head; k != kNoNode; k = p->nodes[k].parent) {
      ASSERT_LT(static_cast<std::int32_t>(k), p->count);
      ASSERT_TRUE(free_nodes.insert(k).second);
      ASSERT_EQ(live.count(k), 0u);
    }
    EXPECT_EQ(static_cast<std::int32_t>(free_nodes.size()), p->free_count);
    EXPECT_EQ(p->free_count + static_cast<std::int32_t>(live.size()), p->count);
    std::set<std::int32_t> free_cells;
    for (std::int32_t c = p->bin_free_head; c >= 0; c = p->bins[c].next) {
      ASSERT_TRUE(free_cells.insert(c).second);
      ASSERT_EQ(used_cells.count(c), 0u);
    }
    EXPECT_EQ(static_cast<std::int32_t>(free_cells.size()), p->bin_free_count);
    EXPECT_EQ(p->bin_free_count + static_cast<std::int32_t>(used_cells.size()), p->bin_count);
  }
  EXPECT_GT(p->capacity, 1000);
}

}  // namespace

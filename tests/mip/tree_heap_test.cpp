// Node heap: the delay-pool cases, benign nodes at extraction, removal
// errors, rebuild under a new comparison, a long random property run against
// a shadow set (heap order, heap_pos and the in-heap flag, extraction in
// comparison order, no allocation but growth), the comparison bound of a
// removal, and the lower-bound values on a hand-made incumbent.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "core/alloc.h"
#include "env_model_fixture.h"
#include "mip/data/ipdata.h"
#include "mip/tree/heap.h"
#include "mip_alloc_count.h"
#include "model/record/model.h"
#include "model/record/results.h"

namespace {

using pm::kNoNode;

long g_compares = 0;
std::int32_t g_lb_value = 0;
int g_lb_calls = 0;

// Total orders: benign last, then bound (or estimate), then node number.
int by_bound(std::uint32_t a, std::uint32_t b, NodePool* p) {
  ++g_compares;
  const node &x = p->nodes[a], &y = p->nodes[b];
  const bool bx = x.flags & pm::kNodeBenign, by = y.flags & pm::kNodeBenign;
  if (bx != by) return by;
  if (x.bound != y.bound) return x.bound < y.bound;
  return a < b;
}
int by_estimate(std::uint32_t a, std::uint32_t b, NodePool* p) {
  ++g_compares;
  const node &x = p->nodes[a], &y = p->nodes[b];
  const bool bx = x.flags & pm::kNodeBenign, by = y.flags & pm::kNodeBenign;
  if (bx != by) return by;
  if (x.estimate != y.estimate) return x.estimate < y.estimate;
  return a > b;
}
std::int32_t test_lb_value(::bnb*) {
  ++g_lb_calls;
  return g_lb_value;
}

struct Fixture {
  NodePool pool{};
  heap h{};
  Fixture(int nodes, int delay, pm::NodeCompare cmp = by_bound) {
    EXPECT_EQ(pm::node_create_NodePool(&pool, nodes, 0, 0, 0, nullptr), 0);
    EXPECT_EQ(pm::heap_initialize(&h, cmp, test_lb_value, delay), 0);
    for (int i = 0; i < nodes; ++i) {
      std::uint32_t k;
      EXPECT_EQ(pm::node_get_freeNode(&pool, &k), 0);
      pm::node_initialize(&pool, k, kNoNode, 0);
      pool.nodes[k].bound = i;
      pool.nodes[k].estimate = static_cast<float>(-i);
    }
  }
  ~Fixture() {
    pm::heap_unload(&h);
    pm::node_destroy_NodePool(&pool);
  }
  std::uint32_t extract() {
    std::uint32_t k = kNoNode;
    EXPECT_EQ(pm::heap_extractBest(&h, &k, &pool), 0);
    return k;
  }
};

TEST(TreeHeap, DelayPoolCases) {
  g_lb_calls = 0;
  {  // Value 5 over threshold 3 parks; extraction refills with t = 8.
    Fixture f(4, 3);
    EXPECT_EQ(f.h.capacity, 32001);
    g_lb_value = 5;
    ASSERT_EQ(pm::heap_insert(&f.h, 2, &f.pool), 0);
    EXPECT_EQ(f.h.count, 0);
    EXPECT_EQ(f.h.pool_count, 1);
    EXPECT_EQ(f.h.pool_capacity, 16000);
    EXPECT_EQ(f.pool.nodes[2].heap_pos, ~0);
    EXPECT_TRUE(f.pool.nodes[2].flags & pm::kNodeInHeap);
    EXPECT_EQ(pm::heap_isEmpty(&f.h), 0);
    EXPECT_EQ(f.extract(), 2u);
    EXPECT_EQ(f.h.delay_threshold, 8);
    EXPECT_EQ(pm::heap_isEmpty(&f.h), 1);
    EXPECT_FALSE(f.pool.nodes[2].flags & pm::kNodeInHeap);
  }
  {  // Smallest pool value 30: t = 33 > 20, everything pours, the test is off.
    Fixture f(4, 3);
    for (auto [k, v] : {std::pair{0u, 40}, {1u, 30}, {2u, 55}}) {
      g_lb_value = v;
      ASSERT_EQ(pm::heap_insert(&f.h, k, &f.pool), 0);
    }
    EXPECT_EQ(f.h.pool[0].node, 1u);  // the smaller value took entry 0
    EXPECT_EQ(f.pool.nodes[0].heap_pos, ~1);
    EXPECT_EQ(f.extract(), 0u);
    EXPECT_EQ(f.h.delay_threshold, 0);
    EXPECT_EQ(f.h.count, 2);
    EXPECT_EQ(f.h.pool_count, 0);
    const int calls = g_lb_calls;
    g_lb_value = 1000;
    ASSERT_EQ(pm::heap_insert(&f.h, 3, &f.pool), 0);
    EXPECT_EQ(g_lb_calls, calls);
    EXPECT_EQ(f.h.count, 3);
    // The driver's reset pours nothing new but restores the threshold.
    ASSERT_EQ(pm::heap_update_delay_pool_LB_val(&f.h, &f.pool), 0);
    EXPECT_EQ(f.h.delay_threshold, 3);
  }
  {  // Partial refill: values 4 and 9 under t = 4 + 3 = 7.
    Fixture f(4, 3);
    for (auto [k, v] : {std::pair{0u, 4}, {1u, 9}, {2u, 6}}) {
      g_lb_value = v;
      ASSERT_EQ(pm::heap_insert(&f.h, k, &f.pool), 0);
    }
    EXPECT_EQ(f.extract(), 0u);
    EXPECT_EQ(f.h.delay_threshold, 7);
    EXPECT_EQ(f.h.count, 1);  // node 2 (value 6) moved, node 1 stays
    ASSERT_EQ(f.h.pool_count, 1);
    EXPECT_EQ(f.h.pool[0].node, 1u);
    EXPECT_EQ(f.pool.nodes[1].heap_pos, ~0);
  }
  {  // No delay: the value function is never asked.
    for (int delay : {0, -2}) {
      Fixture f(3, delay);
      g_lb_calls = 0;
      g_lb_value = 100;
      for (std::uint32_t k = 0; k < 3; ++k) ASSERT_EQ(pm::heap_insert(&f.h, k, &f.pool), 0);
      EXPECT_EQ(g_lb_calls, 0);
      EXPECT_EQ(f.h.count, 3);
      EXPECT_EQ(pm::heap_insert_delay_pool(&f.h, 0, &f.pool, 5), 2001);
    }
  }
}

TEST(TreeHeap, NoIncumbentParksNothing) {
  ::bnb search;
  search.status = 0;
  EXPECT_EQ(pm::bnb_cal_LB_val(&search), 0);
  Fixture f(2, 3);
  f.h.lb_value = pm::bnb_cal_LB_val;
  f.pool.owner = &search;
  ASSERT_EQ(pm::heap_insert(&f.h, 1, &f.pool), 0);
  EXPECT_EQ(f.h.count, 1);
  EXPECT_EQ(f.h.pool_count, 0);
}

TEST(TreeHeap, BenignNodesAndErrors) {
  Fixture f(5, 0);
  std::uint32_t k;
  EXPECT_EQ(pm::heap_extractBest(&f.h, &k, &f.pool), 2002);
  for (std::uint32_t i = 0; i < 3; ++i) ASSERT_EQ(pm::heap_insert(&f.h, i, &f.pool), 0);
  // Entry 0 turns benign after insertion: entry 1 is taken.
  f.pool.nodes[f.h.items[0]].flags |= pm::kNodeBenign;
  const std::uint32_t second = f.h.items[1];
  EXPECT_EQ(f.extract(), second);
  // All benign: the last entry of the array.
  for (int i = 0; i < f.h.count; ++i) f.pool.nodes[f.h.items[i]].flags |= pm::kNodeBenign;
  const std::uint32_t last = f.h.items[f.h.count - 1];
  EXPECT_EQ(f.extract(), last);
  // Errors leave the heap as it was.
  const std::int32_t count = f.h.count;
  EXPECT_EQ(pm::heap_remove(&f.h, count, &f.pool), 2003);
  EXPECT_EQ(pm::heap_remove(&f.h, ~0, &f.pool), 2003);
  const std::uint32_t held = f.h.items[0];
  f.pool.nodes[3].flags |= pm::kNodeInHeap;
  f.pool.nodes[3].heap_pos = 0;
  EXPECT_EQ(pm::heap_find_and_remove(&f.h, 3, &f.pool), 2004);
  f.pool.nodes[3].heap_pos = 9;
  EXPECT_EQ(pm::heap_find_and_remove(&f.h, 3, &f.pool), 2003);
  f.pool.nodes[3].flags = 0;
  EXPECT_EQ(pm::heap_find_and_remove(&f.h, 3, &f.pool), 0);
  EXPECT_EQ(f.h.count, count);
  EXPECT_EQ(f.h.items[0], held);
  // Removing the last position moves nothing.
  f.pool.nodes[held].flags &= static_cast<std::uint8_t>(~pm::kNodeBenign);
  ASSERT_EQ(pm::heap_remove(&f.h, f.h.count - 1, &f.pool), 0);
  EXPECT_EQ(f.h.items[0], held);
  // Rebuild of an empty heap keeps the old comparison.
  Fixture e(1, 0);
  ASSERT_EQ(pm::heap_crossover(&e.h, by_estimate, &e.pool), 0);
  EXPECT_EQ(e.h.compare, &by_bound);
}

TEST(TreeHeap, GrowthAndFailedGrowth) {
  Fixture f(32003, 0);
  for (std::uint32_t k = 0; k < 32001; ++k) ASSERT_EQ(pm::heap_insert2(&f.h, k, &f.pool), 0);
  EXPECT_EQ(f.h.capacity, 32001);
  pm::alloc_probe().fail_after = 0;
  EXPECT_EQ(pm::heap_insert2(&f.h, 32001, &f.pool), 2001);
  pm::alloc_probe().fail_after = -1;
  EXPECT_EQ(f.h.count, 32001);
  EXPECT_FALSE(f.pool.nodes[32001].flags & pm::kNodeInHeap);
  ASSERT_EQ(pm::heap_insert2(&f.h, 32001, &f.pool), 0);
  EXPECT_EQ(f.h.capacity, 2 * 32001 + 1);
  // A failed first pool allocation turns the pool off for good.
  Fixture d(2, 3);
  g_lb_value = 50;
  pm::alloc_probe().fail_after = 0;
  EXPECT_EQ(pm::heap_insert(&d.h, 0, &d.pool), 2001);
  pm::alloc_probe().fail_after = -1;
  EXPECT_EQ(d.h.delay, -1);
  ASSERT_EQ(pm::heap_insert(&d.h, 0, &d.pool), 0);
  EXPECT_EQ(d.h.count, 1);
}

// Checks the whole heap against the shadow sets.
void check_heap(const heap& h, NodePool* p, const std::set<std::uint32_t>& in_items,
                const std::map<std::uint32_t, std::int32_t>& in_pool, int nodes) {
  ASSERT_EQ(h.count, static_cast<int>(in_items.size()));
  ASSERT_EQ(h.pool_count, static_cast<int>(in_pool.size()));
  for (int i = 0; i < h.count; ++i) {
    ASSERT_EQ(in_items.count(h.items[i]), 1u);
    ASSERT_EQ(p->nodes[h.items[i]].heap_pos, i);
    if (i > 0) ASSERT_FALSE(h.compare(h.items[i], h.items[(i - 1) / 2], p)) << i;
  }
  for (int i = 0; i < h.pool_count; ++i) {
    ASSERT_EQ(in_pool.at(h.pool[i].node), h.pool[i].lb_value);
    ASSERT_EQ(p->nodes[h.pool[i].node].heap_pos, ~i);
  }
  for (int k = 0; k < nodes; ++k) {
    const bool held = in_items.count(k) || in_pool.count(k);
    ASSERT_EQ((p->nodes[k].flags & pm::kNodeInHeap) != 0, held) << k;
  }
}

TEST(TreeHeap, RandomOperationsKeepOrderPositionsAndFlags) {
  const int kNodes = 4000;
  Fixture f(kNodes, 3);
  std::mt19937 rng(4711);
  for (int k = 0; k < kNodes; ++k) {
    f.pool.nodes[k].bound = static_cast<double>(rng() % 500);
    f.pool.nodes[k].estimate = static_cast<float>(rng() % 500);
    if (rng() % 10 == 0) f.pool.nodes[k].flags |= pm::kNodeBenign;
  }
  std::set<std::uint32_t> in_items;
  std::map<std::uint32_t, std::int32_t> in_pool;
  auto all_of_benign = [&](const std::set<std::uint32_t>& s, std::uint32_t extra) {
    bool all = (f.pool.nodes[extra].flags & pm::kNodeBenign) != 0;
    for (std::uint32_t n : s) all &= (f.pool.nodes[n].flags & pm::kNodeBenign) != 0;
    return all;
  };
  auto best_of = [&](const std::set<std::uint32_t>& s) {
    std::uint32_t b = *s.begin();
    for (std::uint32_t k : s)
      if (f.h.compare(k, b, &f.pool)) b = k;
    return b;
  };
  for (int step = 0; step < 100000; ++step) {
    const unsigned op = rng() % 100;
    const std::uint32_t k = rng() % kNodes;
    const bool held = f.pool.nodes[k].flags & pm::kNodeInHeap;
    const std::int32_t cap = f.h.capacity, pcap = f.h.pool_capacity;
    const std::uint64_t probe = pm::alloc_probe().calls;
    long stray = 0;  // operator-new calls made inside heap calls
#define HEAP_CALL(expr)                \
  [&] {                                \
    const long before_ = g_news;       \
    const int rc_ = (expr);            \
    stray += g_news - before_;         \
    return rc_;                        \
  }()
    if (op < 45) {
      if (held) continue;
      g_lb_value = static_cast<std::int32_t>(rng() % 12);
      const bool parks = f.h.delay >= 1 && f.h.delay_threshold >= 1 && g_lb_value > f.h.delay_threshold;
      ASSERT_EQ(HEAP_CALL(pm::heap_insert(&f.h, k, &f.pool)), 0);
      if (parks)
        in_pool[k] = g_lb_value;
      else
        in_items.insert(k);
    } else if (op < 75) {
      if (in_items.empty() && in_pool.empty()) continue;
      const bool from_items = !in_items.empty();
      // The best by the comparison; when every waiting node is benign the
      // last array entry is taken instead.
      bool all_benign = true;
      for (std::uint32_t n : in_items) all_benign &= (f.pool.nodes[n].flags & pm::kNodeBenign) != 0;
      const std::uint32_t want = !from_items ? 0
                                 : all_benign ? f.h.items[f.h.count - 1]
                                              : best_of(in_items);
      std::uint32_t got = kNoNode;
      ASSERT_EQ(HEAP_CALL(pm::heap_extractBest(&f.h, &got, &f.pool)), 0);
      if (from_items) {
        ASSERT_EQ(got, want) << step;
        in_items.erase(got);
      } else {
        // Refill: the taken node came from the pool; whatever stays parked
        // lies above the new threshold, whatever moved lies at or below it.
        ASSERT_EQ(in_pool.count(got), 1u);
        const std::int32_t t = f.h.delay_threshold;
        for (auto it = in_pool.begin(); it != in_pool.end();) {
          const bool stays = f.pool.nodes[it->first].heap_pos < 0 &&
                             (f.pool.nodes[it->first].flags & pm::kNodeInHeap);
          if (t > 0) ASSERT_EQ(stays, it->second > t) << it->second << " t=" << t;
          if (!stays && it->first != got) in_items.insert(it->first);
          it = stays ? std::next(it) : in_pool.erase(it);
        }
        in_pool.erase(got);
        if (!all_of_benign(in_items, got)) ASSERT_EQ(got, best_of([&] {
                    auto s = in_items;
                    s.insert(got);
                    return s;
                  }()));
      }
    } else if (op < 85) {
      ASSERT_EQ(HEAP_CALL(pm::heap_find_and_remove(&f.h, k, &f.pool)), 0);
      in_items.erase(k);
      in_pool.erase(k);
    } else if (op < 93) {
      const int n = f.h.count + f.h.pool_count;
      if (n == 0) continue;
      const int r = static_cast<int>(rng() % n);
      const std::int32_t pos = r < f.h.count ? r : ~(r - f.h.count);
      const std::uint32_t victim = pos >= 0 ? f.h.items[pos] : f.h.pool[~pos].node;
      ASSERT_EQ(HEAP_CALL(pm::heap_remove(&f.h, pos, &f.pool)), 0);
      in_items.erase(victim);
      in_pool.erase(victim);
    } else if (op < 95) {
      ASSERT_EQ(HEAP_CALL(pm::heap_crossover(&f.h, f.h.compare == &by_bound ? by_estimate : by_bound, &f.pool)), 0);
    } else if (op < 96) {
      ASSERT_EQ(HEAP_CALL(pm::heap_update_delay_pool_LB_val(&f.h, &f.pool)), 0);
      for (auto [n, v] : in_pool) in_items.insert(n);
      in_pool.clear();
    } else {
      continue;
    }
    // Nothing allocates but growth.
    EXPECT_EQ(stray, 0);
    const int grew = (f.h.capacity != cap) + (f.h.pool_capacity != pcap);
    ASSERT_EQ(pm::alloc_probe().calls - probe, static_cast<std::uint64_t>(grew)) << step;
    if (step % 500 == 0 || step > 99990) check_heap(f.h, &f.pool, in_items, in_pool, kNodes);
    if (HasFatalFailure()) return;
  }
#undef HEAP_CALL
}

TEST(TreeHeap, RemovalComparisonsAreLogarithmic) {
  const int n = 100000;
  Fixture f(n + 1, 0);
  std::mt19937 rng(99);
  for (int k = 0; k <= n; ++k) f.pool.nodes[k].bound = static_cast<double>(rng() % 100000);
  for (int k = 0; k < n; ++k) ASSERT_EQ(pm::heap_insert2(&f.h, k, &f.pool), 0);
  const long limit = 2 * static_cast<long>(std::ceil(std::log2(n))) + 2;
  long worst = 0;
  for (int i = 0; i < 2000; ++i) {
    const std::int32_t pos = static_cast<std::int32_t>(rng() % f.h.count);
    const std::uint32_t victim = f.h.items[pos];
    g_compares = 0;
    ASSERT_EQ(pm::heap_remove(&f.h, pos, &f.pool), 0);
    worst = std::max(worst, g_compares);
    g_compares = 0;
    ASSERT_EQ(pm::heap_find_and_remove(&f.h, f.h.items[f.h.count / 2], &f.pool), 0);
    worst = std::max(worst, g_compares);
    ASSERT_EQ(pm::heap_insert2(&f.h, victim, &f.pool), 0);
  }
  EXPECT_LE(worst, limit);
}

class TreeLbValue : public pm_test::EnvModelTest<> {};

TEST_F(TreeLbValue, DistanceFromTheIncumbentByHand) {
  // Integers at positions 0..3 are columns 0, 2, 3, 5.
  int cols[] = {0, 2, 3, 5};
  int lb[] = {4, 0, -3, 0};
  int ub[] = {9, 1, 5, INT_MAX};
  int tree[] = {1, 0, 2, 1, 0, 2};
  double x[] = {1.0, 0, 0.0, 7.9999999, 0, 2.5};
  double gl[] = {0, 0, 0, 0, 0, 3.0};
  double gu[] = {9, 9, 9, 9, 9, 9};
  ::bnb search;
  search.ipdata.nint = 4;
  search.ipdata.int_list = cols;
  search.ipdata.int_lb = lb;
  search.ipdata.int_ub = ub;
  search.col_lb_glob = gl;
  search.col_ub_glob = gu;
  search.col_tree = tree;
  MIPSolutionRecord sol{};
  sol.primal = x;
  MIPSolutionRecord* saved = model_->mipsol;
  model_->mipsol = &sol;
  search.lp_model = model_;
  search.status = pm::kBnbHasIncumbent;
  // col 0: lo 4 above x 1 -> 3; col 3: hi 5 below x 8 -> trunc(8 - 5 + tol) = 3 (x within
  // tolerance of 8); col 5: x 2.5 but global lb 3, lo 0: nothing.
  EXPECT_EQ(pm::bnb_cal_LB_val(&search), 6);
  search.cur_tree = 0;  // tree 1: columns 0 and 3
  EXPECT_EQ(pm::bnb_cal_LB_val_indep(&search), 6);
  search.cur_tree = 1;  // tree 2: columns 2 and 5
  EXPECT_EQ(pm::bnb_cal_LB_val_indep(&search), 0);
  // A distance beyond 32 bits saturates instead of wrapping.
  lb[0] = 2000000000;
  lb[2] = 2000000000;
  ub[2] = INT_MAX;
  x[3] = 0.0;
  EXPECT_EQ(pm::bnb_cal_LB_val(&search), INT_MAX);
  model_->mipsol = saved;
}

}  // namespace

namespace {

// Replaying one operation sequence gives the same node numbers, heap array,
// delay pool and free lists.
struct Replay {
  std::vector<std::uint32_t> taken, items, pool_nodes;
  std::vector<std::int32_t> heap_pos;
  std::uint32_t free_head = 0;
};

Replay replay(unsigned seed) {
  Replay out;
  NodePool pool{};
  heap h{};
  EXPECT_EQ(pm::node_create_NodePool(&pool, 4, 0, 0, 0, nullptr), 0);
  EXPECT_EQ(pm::heap_initialize(&h, by_bound, test_lb_value, 2), 0);
  std::mt19937 rng(seed);
  std::vector<std::uint32_t> live;
  for (int step = 0; step < 3000; ++step) {
    const unsigned op = rng() % 10;
    if (op < 5 || live.empty()) {
      std::uint32_t k;
      EXPECT_EQ(pm::node_get_freeNode(&pool, &k), 0);
      pm::node_initialize(&pool, k, kNoNode, 0);
      pool.nodes[k].bound = rng() % 50;
      g_lb_value = static_cast<std::int32_t>(rng() % 6);
      EXPECT_EQ(pm::heap_insert(&h, k, &pool), 0);
      live.push_back(k);
      out.taken.push_back(k);
    } else if (op < 8) {
      std::uint32_t k;
      if (pm::heap_extractBest(&h, &k, &pool) == 0) {
        live.erase(std::find(live.begin(), live.end(), k));
        pm::node_free_Node(&pool, k, 0);
      }
    } else {
      const std::size_t i = rng() % live.size();
      const std::uint32_t k = live[i];
      EXPECT_EQ(pm::heap_find_and_remove(&h, k, &pool), 0);
      live.erase(live.begin() + static_cast<long>(i));
      pm::node_free_Node(&pool, k, 0);
    }
  }
  out.items.assign(h.items, h.items + h.count);
  for (int i = 0; i < h.pool_count; ++i) out.pool_nodes.push_back(h.pool[i].node);
  for (int k = 0; k < pool.count; ++k) out.heap_pos.push_back(pool.nodes[k].heap_pos);
  out.free_head = pool.free_head;
  pm::heap_unload(&h);
  pm::node_destroy_NodePool(&pool);
  return out;
}

TEST(TreeHeap, ReplayIsDeterministic) {
  const Replay a = replay(77), b = replay(77);
  EXPECT_EQ(a.taken, b.taken);
  EXPECT_EQ(a.items, b.items);
  EXPECT_EQ(a.pool_nodes, b.pool_nodes);
  EXPECT_EQ(a.heap_pos, b.heap_pos);
  EXPECT_EQ(a.free_head, b.free_head);
  EXPECT_FALSE(a.pool_nodes.empty() && a.items.empty());
}

}  // namespace

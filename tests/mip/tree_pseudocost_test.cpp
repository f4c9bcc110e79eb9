// Pseudo-costs against hand-computed values: the first observation replaces
// the start value, later ones blend; infeasible children without a reference
// change nothing; the cap (0 when the gap is closed, doubled for a shallow
// infeasible first child); strong-branching trials that do not move the
// objective blend with a weight of at least 0.999; a zero distance is 1e-5.
#include <gtest/gtest.h>

#include <vector>

#include "mip/data/ipdata.h"
#include "mip/tree/nodemod.h"
#include "mip/tree/pseudocost.h"

namespace {

using pm::kNoNode;

struct PcSearch {
  ::bnb s;
  std::vector<int> col2int{0, 1}, lb{0, 0}, ub{1, 50}, flags{0, 0}, cnt_up{0, 0}, cnt_dn{0, 0};
  std::vector<float> up{3, 3}, dn{3, 3}, hup{-1, -1, -1, -1}, hdn{-1, -1, -1, -1};
  std::uint32_t parent = 0, child = 0;
  PcSearch() {
    ::ipdata& ip = s.ipdata;
    ip.nint = 2;
    ip.col2int = col2int.data();
    ip.int_lb = lb.data();
    ip.int_ub = ub.data();
    ip.int_work2 = flags.data();
    ip.iobj_a = up.data();
    ip.iobj_b = dn.data();
    ip.pc_hist_up = hup.data();
    ip.pc_hist_dn = hdn.data();
    ip.pc_cnt_up = cnt_up.data();
    ip.pc_cnt_dn = cnt_dn.data();
    s.lpdata.obj_sign = 1.0;
    s.pc_weight = 0.15;
    EXPECT_EQ(pm::node_create_NodePool(&s.node_pool, 4, 0, 0, 1, nullptr), 0);
    pm::node_get_freeNode(&s.node_pool, &parent);
    pm::node_initialize(&s.node_pool, parent, kNoNode, 0);
    s.node_pool.nodes[parent].bound = 10;
    pm::node_get_freeNode(&s.node_pool, &child);
    pm::node_initialize(&s.node_pool, child, parent, 1);
  }
  ~PcSearch() { pm::node_destroy_NodePool(&s.node_pool); }
  node& kid() { return s.node_pool.nodes[child]; }
  void branch(std::int8_t kind, int col, double bound, float weight, int depth = 1) {
    kid().mod_kind = kind;
    kid().mod_index = col;
    kid().bound = bound;
    kid().weight = weight;
    kid().depth = depth;
  }
};

TEST(TreePseudoCost, NodeObservationsFirstReplaceThenBlend) {
  PcSearch t;
  // No reference: o = delta / f = 4 / 0.5 = 8 replaces the start value 3.
  t.branch(pm::kModIntUpper, 0, 14, 0.5f);
  pm::node_update_pseudocosts(t.child, &t.s, 0);
  EXPECT_FLOAT_EQ(t.dn[0], 8.0f);
  EXPECT_FLOAT_EQ(t.hdn[1], 8.0f);
  EXPECT_EQ(t.flags[0], pm::kPcDownSeen);
  EXPECT_FLOAT_EQ(t.up[0], 3.0f);
  // Later: o = 2 / 0.5 = 4 blends: 8 * 0.85 + 4 * 0.15 = 7.4; history shifts.
  t.kid().bound = 12;
  pm::node_update_pseudocosts(t.child, &t.s, 0);
  EXPECT_FLOAT_EQ(t.dn[0], 7.4f);
  EXPECT_FLOAT_EQ(t.hdn[0], 8.0f);
  EXPECT_FLOAT_EQ(t.hdn[1], 4.0f);
  // A later infeasible child, no reference, integer range 1 (<= 20):
  // o = 0, p = 0.1 * |12| + 1 = 2.2, m = 2.
  pm::node_update_pseudocosts(t.child, &t.s, pm::kNodeLpInfeasible);
  EXPECT_FLOAT_EQ(t.dn[0], static_cast<float>((2.2 + 7.4f) * 0.85 * 2));
}

TEST(TreePseudoCost, NodeCasesThatChangeNothing) {
  PcSearch t;
  // First infeasible child with neither incumbent nor user cutoff.
  t.branch(pm::kModIntLower, 1, 14, 1.0f);
  pm::node_update_pseudocosts(t.child, &t.s, pm::kNodeLpInfeasible);
  EXPECT_EQ(t.flags[1], 0);
  EXPECT_FLOAT_EQ(t.up[1], 3.0f);
  // A root, and a column that is not integer.
  pm::node_update_pseudocosts(t.parent, &t.s, 0);
  t.col2int[1] = -1;
  pm::node_update_pseudocosts(t.child, &t.s, 0);
  EXPECT_EQ(t.flags[1], 0);
  EXPECT_FLOAT_EQ(t.up[1], 3.0f);
}

TEST(TreePseudoCost, CapFromTheGap) {
  struct Case {
    double cutoff, global;
    int depth;
    int result;
    float want;
  } cases[] = {
      {5, 5, 1, 0, 0.0f},                          // closed gap: cap 0
      {100, 0, 10, pm::kNodeLpInfeasible, 2e5f},   // cap 1e5 doubled at depth 10
      {100, 0, 11, pm::kNodeLpInfeasible, 1e5f},   // not at depth 11
      {100, 0, 11, 0, 1e5f},                       // o = cap * 90 / (90 * 1)
  };
  for (const Case& c : cases) {
    PcSearch t;
    t.s.status = pm::kBnbHasIncumbent;
    t.s.cutoff_obj = c.cutoff;
    t.s.global_bound = c.global;
    t.branch(pm::kModIntLower, 1, 100, 1.0f, c.depth);
    pm::node_update_pseudocosts(t.child, &t.s, c.result);
    EXPECT_FLOAT_EQ(t.up[1], c.want) << c.cutoff << " depth " << c.depth;
  }
}

TEST(TreePseudoCost, StrongBranchingTrials) {
  PcSearch t;
  // First trial: |12 - 10| / 0.5 = 4 replaces.
  pm::node_update_pseudocosts2(&t.s, 0, 0, 0, 12, 10, 0.5, 0.3);
  EXPECT_FLOAT_EQ(t.up[0], 4.0f);
  EXPECT_EQ(t.cnt_up[0], 1);
  // A trial that does not move the objective: weight 0.999, 4 * 0.001.
  pm::node_update_pseudocosts2(&t.s, 0, 0, 0, 10, 10, 0.5, 0.3);
  EXPECT_NEAR(t.up[0], 0.004f, 1e-7);
  EXPECT_EQ(t.cnt_up[0], 2);
  // Down side, distance 0 counts as 1e-5: 1e-4 / 1e-5 = 10.
  pm::node_update_pseudocosts2(&t.s, 1, 0, 1, 10.0001, 10, 0.0, 0.3);
  EXPECT_NEAR(t.dn[1], 10.0f, 1e-3);
  EXPECT_EQ(t.cnt_dn[1], 1);
  // Negative position: nothing.
  pm::node_update_pseudocosts2(&t.s, -1, 0, 1, 50, 10, 1, 0.3);
  EXPECT_EQ(t.cnt_dn[1], 1);
}

}  // namespace

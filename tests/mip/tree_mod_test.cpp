// Node modifications: the documented single-change cases, and a property test
// of exact undo: nested random runs of bound, GUB, row-type, rhs and
// coefficient changes with fixing lists, in stack and immediate mode, with
// and without update, on random small models and on p0201. After every undo
// level the integer bounds, the fixed count and the activity bounds match
// what they were before that level was applied, and after a flush the node
// LP matches bit for bit.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "env_model_fixture.h"
#include "mip/tree/nodemod.h"
#include "mip/tree/nodemod_rows.h"
#include "mip_data_checks.h"
#include "mip_test_models.h"
#include "model/record/model.h"
#include "tree_search_fixture.h"

namespace {

using pm::kNoNode;
using pm_test::DenseModel;
using pm_test::LpState;
using pm_test::TreeSearch;
using pm_test::WorkState;

// x0 integer [0,10], x1 and x2 binary, x3 continuous [0,20].
DenseModel small_model() {
  DenseModel d;
  d.a = {{1, 1, 1, 1}, {0, 1, 1, 0}, {2, 0, 0, -1}};
  d.types = "LLG";
  d.rhs = {15, 1, -5};
  d.cost = {1, 2, 3, 4};
  d.lb = {0, 0, 0, 0};
  d.ub = {10, 1, 1, 20};
  d.vtypes = "IBBC";
  return d;
}

class TreeMod : public pm_test::EnvModelTest<> {
 protected:
  void SetUp() override {
    pm_test::EnvModelTest<>::SetUp();
    ASSERT_EQ(pm_test::load_dense(model_, small_model()), 0);
    ASSERT_EQ(t_.build(model_), 0);
  }
  // A child of a fresh root carrying one modification.
  std::uint32_t child(std::int8_t kind, int index, std::int32_t old_w, std::int32_t new_w) {
    NodePool* p = &t_.s.node_pool;
    std::uint32_t root, k;
    EXPECT_EQ(pm::node_get_freeNode(p, &root), 0);
    pm::node_initialize(p, root, kNoNode, 0);
    EXPECT_EQ(pm::node_get_freeNode(p, &k), 0);
    pm::node_initialize(p, k, root, 1);
    node& nd = p->nodes[k];
    nd.mod_kind = kind;
    nd.mod_index = index;
    nd.mod_old = old_w;
    nd.mod_new = new_w;
    nd.heap_pos = -1;
    return k;
  }
  int pos(int j) const { return t_.s.ipdata.col2int[j]; }
  double lp_ub(int j) {
    double v;
    EXPECT_EQ(PMgetUpperBoundj(model_, j, &v), 0);
    return v;
  }
  TreeSearch t_;
};

TEST_F(TreeMod, DocumentedBoundCases) {
  ::bnb& s = t_.s;
  int rc;
  // 5 -> 2 on [3, 5]: reported infeasible, and the bound still moves.
  s.ipdata.int_lb[pos(0)] = 3;
  s.ipdata.int_ub[pos(0)] = 5;
  std::uint32_t k = child(pm::kModIntUpper, 0, 5, 2);
  EXPECT_EQ(pm::apply_modification(k, &s, 0, 0, 1, &rc), 1);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(s.ipdata.int_ub[pos(0)], 2);
  EXPECT_EQ(lp_ub(0), 2.0);
  EXPECT_EQ(pm::undo_modification(k, &s, 0, 0, 1), 0);
  EXPECT_EQ(s.ipdata.int_ub[pos(0)], 5);
  // Update: 10 -> 7 under a bound of 6 records 6 / 6 and undo gives 6 back.
  s.ipdata.int_ub[pos(0)] = 6;
  k = child(pm::kModIntUpper, 0, 10, 7);
  EXPECT_EQ(pm::apply_modification(k, &s, 1, 1, 1, &rc), 0);
  EXPECT_EQ(s.node_pool.nodes[k].mod_old, 6);
  EXPECT_EQ(s.node_pool.nodes[k].mod_new, 6);
  EXPECT_EQ(pm::undo_modification(k, &s, 1, 1, 1), 0);
  EXPECT_EQ(s.ipdata.int_ub[pos(0)], 6);
  // A root applies nothing of its own.
  const std::uint32_t root = s.node_pool.nodes[k].parent;
  s.node_pool.nodes[root].mod_kind = pm::kModIntUpper;
  s.node_pool.nodes[root].mod_index = 0;
  s.node_pool.nodes[root].mod_new = 1;
  EXPECT_EQ(pm::apply_modification(root, &s, 0, 0, 1, &rc), 0);
  EXPECT_EQ(s.ipdata.int_ub[pos(0)], 6);
}

TEST_F(TreeMod, StackListsOnceAndFlushSendsOnlyChanges) {
  ::bnb& s = t_.s;
  int rc;
  const std::uint32_t a = child(pm::kModIntUpper, 0, 10, 8);
  const std::uint32_t b = child(pm::kModIntUpper, 0, 8, 7);
  pm::apply_modification(a, &s, 1, 0, 1, &rc);
  pm::apply_modification(b, &s, 1, 0, 1, &rc);
  EXPECT_EQ(s.ub_stack_len, 1);
  EXPECT_EQ(lp_ub(0), 10.0);  // deferred
  // An immediate change of the same column takes it off the stack first.
  const std::uint32_t c = child(pm::kModIntUpper, 0, 7, 6);
  pm::apply_modification(c, &s, 0, 0, 1, &rc);
  EXPECT_EQ(s.ub_stack_len, 0);
  EXPECT_EQ(s.ub_mark[pos(0)], 0);
  EXPECT_EQ(lp_ub(0), 6.0);
  // Lower bounds equal to the LP's: nothing to send, both stacks emptied.
  const std::uint32_t d = child(pm::kModIntLower, 1, 0, 1);
  const std::uint32_t e = child(pm::kModIntUpper, 2, 1, 0);
  pm::apply_modification(d, &s, 1, 0, 1, &rc);
  pm::apply_modification(e, &s, 1, 0, 1, &rc);
  pm::undo_modification(d, &s, 1, 0, 1);
  EXPECT_EQ(pm::bnb_update_bounds_stack(&s, s.dwork), 0);
  EXPECT_EQ(s.lb_stack_len + s.ub_stack_len, 0);
  EXPECT_EQ(s.lb_mark[pos(1)] + s.ub_mark[pos(2)], 0);
  EXPECT_EQ(lp_ub(2), 0.0);
  double v;
  ASSERT_EQ(PMgetLowerBoundj(model_, 1, &v), 0);
  EXPECT_EQ(v, 0.0);
}

TEST_F(TreeMod, FixingCellsAndContinuousBounds) {
  ::bnb& s = t_.s;
  int rc;
  // ~1 on a binary already at 0: redundant with update, kept without.
  s.ipdata.int_ub[pos(1)] = 0;
  for (int update : {0, 1}) {
    const std::uint32_t k = child(pm::kModListOnly, 0, 0, 0);
    std::int32_t cell;
    ASSERT_EQ(pm::node_get_freebinNode(&s.node_pool, &cell), 0);
    s.node_pool.bins[cell] = binNode{~1, -1};
    s.node_pool.nodes[k].bin_head = cell;
    pm::apply_modification(k, &s, 0, update, 1, &rc);
    EXPECT_EQ(s.node_pool.nodes[k].bin_head, update ? -1 : cell) << update;
  }
  // A continuous upper bound 12.5 under a global 10 gives the LP 10.
  t_.gub[3] = 10;
  const std::uint32_t k = child(pm::kModContUpper, 3, pm::mod_float_word(20.0f),
                                pm::mod_float_word(12.5f));
  pm::apply_modification(k, &s, 1, 0, 1, &rc);
  EXPECT_EQ(lp_ub(3), 10.0);
  // The model refusing a change: 2015, the integer layer already moved.
  TreeSearch other;
  int err = 0;
  pPMmodel tiny = PMcreateModel(env_, &err);
  DenseModel d;
  d.cost = {1};
  d.a = {};
  ASSERT_EQ(pm_test::load_dense(tiny, d), 0);
  s.lp_model = tiny;
  const std::uint32_t r = child(pm::kModIntUpper, 2, 1, 0);
  EXPECT_EQ(pm::apply_modification(r, &s, 0, 0, 1, &rc), 0);
  EXPECT_EQ(rc, 2015);
  EXPECT_EQ(s.ipdata.int_ub[pos(2)], 0);
  const std::uint32_t q = child(pm::kModRowType, 2, 0, 0);
  EXPECT_EQ(pm::apply_modification(q, &s, 0, 0, 1, &rc), 0);
  EXPECT_EQ(rc, 2015);
  s.lp_model = model_;
  PMdeleteModel(&tiny);
}

TEST_F(TreeMod, RowRhsAndCoefficientCases) {
  ::bnb& s = t_.s;
  auto lp = [&] { return LpState::take(model_); };
  // Row type: 'L' made 'E', restored from the row sign, or kept 'E' for a probed row.
  node row{};
  row.mod_index = 0;
  row.mod_new = 0;
  EXPECT_EQ(pm::contype_apply(&row, &s), 0);
  EXPECT_EQ(lp().types[0], 'E');
  EXPECT_EQ(pm::contype_undo(&row, &s), 0);
  EXPECT_EQ(lp().types[0], 'L');
  s.lpdata.row_status[0] |= pm::kRowProbedEquality;
  pm::contype_undo(&row, &s);
  EXPECT_EQ(lp().types[0], 'E');
  s.lpdata.row_status[0] &= ~pm::kRowProbedEquality;
  pm::contype_undo(&row, &s);
  // Cut kinds on a model row do nothing.
  row.mod_new = 3;
  const LpState untouched = lp();
  EXPECT_EQ(pm::contype_apply_le(&row, &s), 0);
  EXPECT_TRUE(lp() == untouched);
  // rhs of the 'G' row 2 (root -5): -6 would loosen it, -4 is sent.
  node rhs{};
  rhs.mod_index = 2;
  rhs.heap_pos = -1;
  rhs.mod_new = -6;
  pm::rhs_apply(&rhs, &s);
  EXPECT_EQ(lp().rhs[2], -5.0);
  rhs.mod_new = -4;
  pm::rhs_apply(&rhs, &s);
  EXPECT_EQ(lp().rhs[2], -4.0);
  // Undo with a recorded -7 below the root: the root -5 comes back.
  rhs.mod_old = -7;
  pm::rhs_undo(&rhs, &s);
  EXPECT_EQ(lp().rhs[2], -5.0);
  // Coefficient (row 0, column 0) = 1: raising to 0.5 is a no-op (with
  // update it becomes 1 -> 1); raising to 3 marks the row, undo restores 1.
  node coef{};
  coef.mod_kind = pm::kModCoefUp;
  coef.mod_index = 0;
  coef.heap_pos = 0;
  coef.mod_new = pm::mod_float_word(0.5f);
  pm::coe_apply_ge(&coef, &s, 1);
  EXPECT_EQ(pm::mod_word_float(coef.mod_old), 1.0f);
  EXPECT_EQ(pm::mod_word_float(coef.mod_new), 1.0f);
  EXPECT_TRUE(lp() == untouched);
  coef.mod_new = pm::mod_float_word(3.0f);
  pm::coe_apply_ge(&coef, &s, 1);
  EXPECT_EQ(coef.heap_pos, ~0);
  EXPECT_TRUE(s.lpdata.row_status[0] & pm::kRowCoefChanged);
  EXPECT_EQ(lp().vals[lp().starts[0]], 3.0);
  pm::coe_undo_ge(&coef, &s, 1);
  EXPECT_FALSE(s.lpdata.row_status[0] & pm::kRowCoefChanged);
  EXPECT_TRUE(lp() == untouched);
}

// One random run: a path of nested nodes applied in order, then undone in
// reverse, comparing against the state before each level.
void random_run(TreeSearch& t, std::mt19937& rng, int depth, int stack, int update) {
  ::bnb& s = t.s;
  NodePool* p = &s.node_pool;
  const int n = t.n(), m = t.m();
  const ::ipdata& ip = s.ipdata;
  std::vector<int> binaries, conts;
  for (int j = 0; j < n; ++j) {
    const int k = ip.col2int[j];
    if (k >= 0 && k < ip.nbin) binaries.push_back(j);
    if (k < 0 && t.glb[j] > -1e28 && t.gub[j] < 1e28) conts.push_back(j);
  }
  std::uint32_t parent;
  ASSERT_EQ(pm::node_get_freeNode(p, &parent), 0);
  pm::node_initialize(p, parent, kNoNode, 0);
  std::vector<std::uint32_t> path;
  std::vector<WorkState> before;
  std::vector<LpState> lp_before;
  std::set<int> typed_rows, changed_coefs;
  for (int level = 0; level < depth; ++level) {
    std::uint32_t k;
    ASSERT_EQ(pm::node_get_freeNode(p, &k), 0);
    pm::node_initialize(p, k, parent, level + 1);
    node* nd = &p->nodes[k];
    nd->mod_kind = pm::kModListOnly;
    nd->heap_pos = -1;
    const unsigned pick = rng() % 9;
    const int j = static_cast<int>(rng() % n);
    const int kk = ip.col2int[j];
    auto free_binary = [&](int c) {
      const int q = ip.col2int[c];
      return q >= 0 && ip.int_lb[q] == 0 && ip.int_ub[q] == 1;
    };
    if ((pick == 0 || pick == 1) && kk >= 0) {
      const int lo = ip.int_lb[kk], hi = ip.int_ub[kk];
      const bool upper = pick == 0;
      nd->mod_kind = upper ? pm::kModIntUpper : pm::kModIntLower;
      nd->mod_index = j;
      const int span = hi == INT_MAX || lo == INT_MIN ? 5 : hi - lo + 2;
      nd->mod_old = upper ? hi : lo;
      if (update) nd->mod_old = upper ? (hi > INT_MAX - 3 ? hi : hi + static_cast<int>(rng() % 3))
                                      : (lo < INT_MIN + 3 ? lo : lo - static_cast<int>(rng() % 3));
      const int base = upper ? (hi == INT_MAX ? lo + 5 : hi) : (lo == INT_MIN ? hi - 5 : lo);
      const int step = static_cast<int>(rng() % span);
      nd->mod_new = upper ? base - step : base + step;  // may cross the other bound
    } else if (pick == 2 && !binaries.empty()) {
      // GUB choice over a row of free binaries only.
      const int r = static_cast<int>(rng() % m);
      const lmat* a = s.lpdata.arow;
      bool ok = a->adjlist[r + 1] - a->adjlist[r] >= 2;
      for (int q = a->adjlist[r]; ok && q < a->adjlist[r + 1]; ++q)
        ok = free_binary(a->subs[q] < 0 ? ~a->subs[q] : a->subs[q]);
      if (ok) {
        nd->mod_kind = pm::kModGub;
        const int q = a->adjlist[r] + static_cast<int>(rng() % (a->adjlist[r + 1] - a->adjlist[r]));
        nd->mod_index = a->subs[q] < 0 ? ~a->subs[q] : a->subs[q];
        nd->heap_pos = r;
      }
    } else if ((pick == 3 || pick == 4) && !conts.empty()) {
      const int c = conts[rng() % conts.size()];
      const bool upper = pick == 3;
      double cur;
      if (upper) PMgetUpperBoundj(s.lp_model, c, &cur); else PMgetLowerBoundj(s.lp_model, c, &cur);
      if (static_cast<double>(static_cast<float>(cur)) == cur) {
        nd->mod_kind = upper ? pm::kModContUpper : pm::kModContLower;
        nd->mod_index = c;
        nd->mod_old = pm::mod_float_word(static_cast<float>(cur));
        const float span = static_cast<float>(t.gub[c] - t.glb[c]);
        nd->mod_new = pm::mod_float_word(static_cast<float>(upper ? cur - span / 4 : cur + span / 4));
      }
    } else if (pick == 5 && m > 0) {
      const int r = static_cast<int>(rng() % m);
      if (!typed_rows.count(r)) {
        typed_rows.insert(r);
        nd->mod_kind = pm::kModRowType;
        nd->mod_index = r;
        nd->mod_new = static_cast<int>(rng() % 3) - 1;
      }
    } else if (pick == 6 && m > 0) {
      const int r = static_cast<int>(rng() % m);
      double cur = s.lp_model->rhs[r];
      const int sign = s.lpdata.row_sign[r];
      if (std::abs(sign) == 1 && cur == std::trunc(cur) && std::fabs(cur) < 1e6) {
        nd->mod_kind = pm::kModRhs;
        nd->mod_index = r;
        nd->mod_old = static_cast<int>(cur);
        nd->mod_new = static_cast<int>(cur) - sign * static_cast<int>(rng() % 3);
      }
    } else if (pick == 7) {
      // A coefficient of column j not changed yet on this path.
      const lmat* a = s.lpdata.acol;
      const int len = a->adjlist[j + 1] - a->adjlist[j];
      if (len > 0) {
        const int q = a->adjlist[j] + static_cast<int>(rng() % len);
        const int r = a->subs[q] < 0 ? ~a->subs[q] : a->subs[q];
        const double c = a->vals[q];
        if (static_cast<double>(static_cast<float>(c)) == c && changed_coefs.insert(r * n + j).second) {
          const bool up = rng() % 2;
          nd->mod_kind = up ? pm::kModCoefUp : pm::kModCoefDown;
          nd->mod_index = j;
          nd->heap_pos = r;
          nd->mod_old = pm::mod_float_word(static_cast<float>(c));
          nd->mod_new = pm::mod_float_word(static_cast<float>(up ? c + 1 : c - 1));
        }
      }
    }
    // A fixing list of free binaries (made before anything of this level applies).
    for (int cells = static_cast<int>(rng() % 3); cells > 0 && !binaries.empty(); --cells) {
      const int b = binaries[rng() % binaries.size()];
      if (!free_binary(b) || (nd->mod_kind == pm::kModGub)) continue;
      std::int32_t cell;
      ASSERT_EQ(pm::node_get_freebinNode(p, &cell), 0);
      nd = &p->nodes[k];
      p->bins[cell] = binNode{rng() % 2 ? ~b : b, nd->bin_head};
      nd->bin_head = cell;
    }
    // Cells on one column would undo in list order: keep one per column.
    std::set<int> seen;
    for (std::int32_t c = nd->bin_head, prev = -1; c >= 0;) {
      const int code = p->bins[c].bin_code;
      const std::int32_t next = p->bins[c].next;
      if (!seen.insert(code < 0 ? ~code : code).second) {
        if (prev < 0) nd->bin_head = next; else p->bins[prev].next = next;
        pm::node_free_binNode(p, c);
      } else {
        prev = c;
      }
      c = next;
    }
    ASSERT_EQ(pm::bnb_update_bounds_stack(&s, s.dwork), 0);
    before.push_back(WorkState::take(t));
    lp_before.push_back(LpState::take(s.lp_model));
    int rc = 0;
    pm::apply_modification(k, &s, stack, update, 1, &rc);
    ASSERT_EQ(rc, 0);
    path.push_back(k);
    parent = k;
  }
  for (int level = depth - 1; level >= 0; --level) {
    ASSERT_EQ(pm::undo_modification(path[level], &s, stack, update, 1), 0);
    ASSERT_EQ(pm::bnb_update_bounds_stack(&s, s.dwork), 0);
    const std::string where = "level " + std::to_string(level) + " kind " +
                              std::to_string(p->nodes[path[level]].mod_kind);
    WorkState::take(t).expect_equal(before[level], where);
    ASSERT_TRUE(LpState::take(s.lp_model) == lp_before[level]) << where;
    if (::testing::Test::HasFailure()) return;
  }
  for (auto it = path.rbegin(); it != path.rend(); ++it) pm::node_free_Node(p, *it, 0);
}

DenseModel random_model(std::mt19937& rng) {
  DenseModel d;
  const int n = 4 + static_cast<int>(rng() % 5), m = 2 + static_cast<int>(rng() % 4);
  d.a.assign(m, std::vector<double>(n, 0.0));
  for (auto& row : d.a)
    for (double& v : row)
      if (rng() % 3) v = static_cast<int>(rng() % 7) - 3;
  for (int i = 0; i < m; ++i) {
    d.types += "LGE"[rng() % 3];
    d.rhs.push_back(static_cast<int>(rng() % 9));
  }
  for (int j = 0; j < n; ++j) {
    const unsigned t = rng() % 3;
    d.vtypes += "BIC"[t];
    d.cost.push_back(static_cast<int>(rng() % 5));
    d.lb.push_back(t == 0 ? 0 : -static_cast<int>(rng() % 3));
    d.ub.push_back(t == 0 ? 1 : static_cast<int>(rng() % 6) + 1);
  }
  return d;
}

TEST(TreeModProperty, RandomSmallModelsUndoExactly) {
  pm_test::ScopedEnv env;
  std::mt19937 rng(8128);
  for (int trial = 0; trial < 60; ++trial) {
    int err = 0;
    pPMmodel model = PMcreateModel(env.get(), &err);
    ASSERT_EQ(pm_test::load_dense(model, random_model(rng)), 0);
    {
      TreeSearch t;
      ASSERT_EQ(t.build(model), 0);
      for (int run = 0; run < 4; ++run) {
        SCOPED_TRACE("trial " + std::to_string(trial) + " run " + std::to_string(run));
        random_run(t, rng, 8 + static_cast<int>(rng() % 10), run & 1, (run >> 1) & 1);
        if (::testing::Test::HasFailure()) break;
      }
    }
    PMdeleteModel(&model);
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(TreeModProperty, P0201NodeLpUndoesExactly) {
  if (pm_test::miplib_models().empty()) GTEST_SKIP() << "no shared data";
  pm_test::ScopedEnv env;
  pPMmodel model = pm_test::read_miplib(env.get(), "p0201");
  ASSERT_NE(model, nullptr);
  {
    TreeSearch t;
    ASSERT_EQ(t.build(model), 0);
    std::mt19937 rng(201);
    for (int run = 0; run < 8; ++run) {
      SCOPED_TRACE("run " + std::to_string(run));
      random_run(t, rng, 30, run & 1, (run >> 1) & 1);
      if (::testing::Test::HasFailure()) break;
    }
  }
  PMdeleteModel(&model);
}

}  // namespace

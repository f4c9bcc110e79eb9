// The low-memory LP presolve: reductions checked by solving the input and
// the reduced LP with the dual simplex and mapping the reduced solution back
// through the removal records.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "dense_lp.h"
#include "dual_fixture.h"
#include "simplex/prep/lp_presolve.h"
#include "test_scale.h"

namespace {

using dualtest::kInf;

// An LP in presolve form (min, row types 1 'L', 0 'E', -1 'G').
struct PLp {
  std::vector<double> cost, rhs, lb, ub, val;
  std::vector<int> colbeg, rowind, rtype;
  double objconst = 0.0;
  int m() const { return static_cast<int>(rhs.size()); }
  int n() const { return static_cast<int>(cost.size()); }
  blp view() {
    blp b;
    b.m = m();
    b.n = n();
    b.cost = cost.data();
    b.objconst = objconst;
    b.colbeg = colbeg.data();
    b.rowind = rowind.data();
    b.val = val.data();
    b.rhs = rhs.data();
    b.lb = lb.data();
    b.ub = ub.data();
    b.rtype = rtype.data();
    return b;
  }
};

// Builds a presolve LP from dense rows.
PLp make(const std::vector<std::vector<double>>& a, const std::string& types,
         std::vector<double> rhs, std::vector<double> cost, std::vector<double> lb,
         std::vector<double> ub) {
  PLp p;
  p.cost = std::move(cost);
  p.rhs = std::move(rhs);
  p.lb = std::move(lb);
  p.ub = std::move(ub);
  for (char t : types) p.rtype.push_back(t == 'L' ? 1 : (t == 'G' ? -1 : (t == 'N' ? -2 : 0)));
  p.colbeg.push_back(0);
  for (int j = 0; j < p.n(); ++j) {
    for (int i = 0; i < p.m(); ++i)
      if (a[static_cast<size_t>(i)][static_cast<size_t>(j)] != 0.0) {
        p.rowind.push_back(i);
        p.val.push_back(a[static_cast<size_t>(i)][static_cast<size_t>(j)]);
      }
    p.colbeg.push_back(static_cast<int>(p.rowind.size()));
  }
  return p;
}

// Solves an LP given column-wise with the dense reference solver; false
// unless it has an optimum.
bool solve(int m, int n, const double* cost, const int* colbeg, const int* rowind,
           const double* val, const double* rhs, const int* rtype, const double* lb,
           const double* ub, double* z, std::vector<double>* x) {
  std::vector<std::vector<double>> a(static_cast<size_t>(m), std::vector<double>(static_cast<size_t>(n), 0.0));
  for (int j = 0; j < n; ++j)
    for (int p = colbeg[j]; p < colbeg[j + 1]; ++p) a[static_cast<size_t>(rowind[p])][static_cast<size_t>(j)] += val[p];
  std::vector<char> type;
  for (int i = 0; i < m; ++i) type.push_back(rtype[i] == 1 ? 'L' : (rtype[i] == -1 ? 'G' : 'E'));
  return densetest::solve_dense(a, type, std::vector<double>(rhs, rhs + m),
                                std::vector<double>(cost, cost + n), std::vector<double>(lb, lb + n),
                                std::vector<double>(ub, ub + n), z, x) == densetest::LpResult::kOptimal;
}

struct Reduced {
  blp out;
  rinfo info;
  int rc = 0;
  Reduced() = default;
  Reduced(const Reduced&) = delete;
  ~Reduced() {
    pm::freeblp(&out);
    pm::freerinfo(&info);
  }
};

// Maps a reduced solution back: kept columns through colmap, then the
// removal records from last to first.
std::vector<double> map_back(const PLp& p, const Reduced& r, const std::vector<double>& xr) {
  std::vector<double> x(static_cast<size_t>(p.n()), 0.0);
  for (int j = 0; j < p.n(); ++j)
    if (r.info.colmap[j] >= 0) x[static_cast<size_t>(j)] = xr[static_cast<size_t>(r.info.colmap[j])];
  for (int k = r.info.nrec - 1; k >= 0; --k) {
    const int b = r.info.recbeg[k], e = r.info.recbeg[k + 1];
    double v = r.info.recval[b];
    for (int q = b + 1; q < e; ++q) v += r.info.recval[q] * x[static_cast<size_t>(r.info.recidx[q])];
    x[static_cast<size_t>(r.info.recidx[b])] = v;
  }
  return x;
}

double max_violation(const PLp& p, const std::vector<double>& x) {
  double worst = 0.0;
  std::vector<double> act(static_cast<size_t>(p.m()), 0.0);
  for (int j = 0; j < p.n(); ++j) {
    worst = std::max({worst, p.lb[static_cast<size_t>(j)] - x[static_cast<size_t>(j)], x[static_cast<size_t>(j)] - p.ub[static_cast<size_t>(j)]});
    for (int q = p.colbeg[static_cast<size_t>(j)]; q < p.colbeg[static_cast<size_t>(j) + 1]; ++q)
      act[static_cast<size_t>(p.rowind[static_cast<size_t>(q)])] += p.val[static_cast<size_t>(q)] * x[static_cast<size_t>(j)];
  }
  for (int i = 0; i < p.m(); ++i) {
    const double d = act[static_cast<size_t>(i)] - p.rhs[static_cast<size_t>(i)];
    const int t = p.rtype[static_cast<size_t>(i)];
    const double v = t == 1 ? d : (t == -1 ? -d : (t == 0 ? std::fabs(d) : 0.0));
    worst = std::max(worst, v / (1.0 + std::fabs(p.rhs[static_cast<size_t>(i)])));
  }
  return worst;
}

// Presolves `p`, solves both LPs and checks that the optimum survives and
// the mapped-back point is feasible and optimal for the input.
void check_same_optimum(PLp p, const std::string& label, prepprm prm = prepprm{}) {
  SCOPED_TRACE(label);
  double z = 0.0;
  std::vector<double> x;
  ASSERT_TRUE(solve(p.m(), p.n(), p.cost.data(), p.colbeg.data(), p.rowind.data(), p.val.data(),
                    p.rhs.data(), p.rtype.data(), p.lb.data(), p.ub.data(), &z, &x));
  z += p.objconst;
  Reduced r;
  const blp in = p.view();
  ASSERT_EQ(pm::PMprep(nullptr, &in, &prm, &r.out, &r.info), 0);
  if (r.out.m == 0) return;  // nothing left: the full LP is solved instead
  // Row types of the reduced LP are 'L' or 'E' only.
  for (int i = 0; i < r.out.m; ++i) EXPECT_TRUE(r.out.rtype[i] == 1 || r.out.rtype[i] == 0);
  double zr = 0.0;
  std::vector<double> xr;
  ASSERT_TRUE(solve(r.out.m, r.out.n, r.out.cost, r.out.colbeg, r.out.rowind, r.out.val,
                    r.out.rhs, r.out.rtype, r.out.lb, r.out.ub, &zr, &xr));
  zr += r.out.objconst;
  EXPECT_NEAR(zr, z, 1e-6 * (1.0 + std::fabs(z)));
  const std::vector<double> full = map_back(p, r, xr);
  EXPECT_LT(max_violation(p, full), 1e-6);
  double zfull = p.objconst;
  for (int j = 0; j < p.n(); ++j) zfull += p.cost[static_cast<size_t>(j)] * full[static_cast<size_t>(j)];
  EXPECT_NEAR(zfull, z, 1e-6 * (1.0 + std::fabs(z)));
}

TEST(LpPresolve, HandBuiltReductionsKeepTheOptimum) {
  struct Case {
    const char* name;
    PLp lp;
  };
  const std::vector<Case> cases = {
      {"fixed and empty columns, redundant row",
       make({{1, 1, 0, 1}, {1, 0, 1, 0}, {0.5, 0.5, 0, 0}, {1, 2, 3, 0}}, "LGLL",
            {4, 1, 100, 12}, {-1, -2, 1, 0}, {0, 0, 0, 3}, {10, 10, 10, 3})},
      {"free column substituted out of an equality",
       make({{1, 1, 1, 0}, {1, -1, 0, 2}, {0, 1, 0, 1}, {2, 0, 1, 1}}, "ELLG",
            {5, 3, 4, 1}, {1, 2, -1, 1}, {-kInf, 0, 0, 0}, {kInf, 8, 6, 9})},
      {"tightened bounds relaxed again",
       make({{1, 1, 0}, {0, 1, 1}, {1, 0, 1}}, "LLG", {4, 6, 2}, {-1, -1, 2},
            {0, 0, 0}, {100, 100, 100})},
      {"dual fixing and dominated column",
       make({{1, 2, 1, 1}, {3, 1, 0, 1}, {1, 1, 1, 0}}, "LLG", {10, 12, 2},
            {-3, -2, 4, 0}, {0, 0, 0, 1}, {10, 10, 10, 5})},
      {"equality chain",
       make({{1, -1, 0, 0, 0}, {0, 1, -1, 0, 0}, {0, 0, 1, -1, 0}, {1, 1, 1, 1, 1}}, "EEEL",
            {1, 1, 1, 20}, {-1, 0, 0, 0, -2}, {-kInf, -kInf, -kInf, 0, 0},
            {kInf, kInf, kInf, kInf, 4})},
  };
  for (const Case& c : cases) check_same_optimum(c.lp, c.name);
  // Without substitution and dual reductions the pass loop ends right after
  // the row removals: the column of the redundant second row is then empty
  // and must still come back at its best bound (5, not 0 outside [1, 5]).
  prepprm no_subst;
  no_subst.prepsubst = 0;
  no_subst.prepdual = 0;
  check_same_optimum(make({{1, 1, 0}, {0, 0, 1}}, "LL", {4, 100}, {-1, -2, -1}, {0, 0, 1},
                          {10, 3, 5}),
                     "column emptied by the last row removal", no_subst);
}

// Random feasible, bounded LPs around a known point: every mix of row
// types, free and one-sided columns, fixed columns and empty rows.
TEST(LpPresolve, RandomLpsKeepTheOptimum) {
  std::mt19937 rng(20261217);
  std::uniform_real_distribution<double> u01(0.0, 1.0);
  const int trials = pm_test::scaled(300, 10);
  for (int t = 0; t < trials; ++t) {
    const int m = 2 + static_cast<int>(u01(rng) * 8), n = 2 + static_cast<int>(u01(rng) * 10);
    std::vector<double> x0(static_cast<size_t>(n));
    PLp p;
    p.colbeg.push_back(0);
    std::vector<std::vector<double>> a(static_cast<size_t>(m), std::vector<double>(static_cast<size_t>(n), 0.0));
    for (int j = 0; j < n; ++j) {
      x0[static_cast<size_t>(j)] = std::round(u01(rng) * 10.0) - 2.0;
      const double kind = u01(rng);
      double l = x0[static_cast<size_t>(j)] - std::round(u01(rng) * 4.0), u = x0[static_cast<size_t>(j)] + std::round(u01(rng) * 4.0);
      if (kind < 0.15) l = -kInf, u = kInf;
      else if (kind < 0.3) l = -kInf;
      else if (kind < 0.45) u = kInf;
      else if (kind < 0.5) l = u = x0[static_cast<size_t>(j)];
      p.lb.push_back(l);
      p.ub.push_back(u);
      p.cost.push_back(std::round(u01(rng) * 10.0) - 5.0);
      for (int i = 0; i < m; ++i)
        if (u01(rng) < 0.4) a[static_cast<size_t>(i)][static_cast<size_t>(j)] = std::round(u01(rng) * 8.0) - 4.0;
    }
    std::string types;
    std::vector<double> rhs;
    for (int i = 0; i < m; ++i) {
      double act = 0.0;
      for (int j = 0; j < n; ++j) act += a[static_cast<size_t>(i)][static_cast<size_t>(j)] * x0[static_cast<size_t>(j)];
      const double r = u01(rng);
      if (r < 0.4) {
        types += 'L';
        rhs.push_back(act + std::round(u01(rng) * 3.0));
      } else if (r < 0.7) {
        types += 'G';
        rhs.push_back(act - std::round(u01(rng) * 3.0));
      } else {
        types += 'E';
        rhs.push_back(act);
      }
    }
    // A box row keeps every LP bounded.
    std::vector<double> box(static_cast<size_t>(n), 0.0);
    double boxrhs = 0.0;
    for (int j = 0; j < n; ++j) {
      box[static_cast<size_t>(j)] = p.cost[static_cast<size_t>(j)] < 0 ? 1.0 : -1.0;
      boxrhs += box[static_cast<size_t>(j)] * x0[static_cast<size_t>(j)];
    }
    a.push_back(box);
    types += 'L';
    rhs.push_back(boxrhs + 50.0);
    PLp q = make(a, types, rhs, p.cost, p.lb, p.ub);
    // Skip LPs whose optimum is unbounded through a free direction the box
    // row does not cover (the reference solve must be optimal).
    double z;
    std::vector<double> x;
    if (!solve(q.m(), q.n(), q.cost.data(), q.colbeg.data(), q.rowind.data(), q.val.data(),
               q.rhs.data(), q.rtype.data(), q.lb.data(), q.ub.data(), &z, &x))
      continue;
    check_same_optimum(q, "random LP " + std::to_string(t));
    if (HasFailure()) break;
  }
}

TEST(LpPresolve, InfeasibleAndUnboundedFindings) {
  const prepprm prm;
  // Empty column with positive cost and no lower bound: complement of it.
  {
    PLp p = make({{1, 0}}, "L", {1}, {1, 1}, {0, -kInf}, {1, 5});
    Reduced r;
    const blp in = p.view();
    EXPECT_EQ(pm::PMprep(nullptr, &in, &prm, &r.out, &r.info), ~1);
  }
  // A row that cannot be satisfied: its index + 1.
  {
    PLp p = make({{1, 1}, {1, -1}}, "GL", {5, 0}, {1, 1}, {0, 0}, {1, 1});
    Reduced r;
    const blp in = p.view();
    EXPECT_EQ(pm::PMprep(nullptr, &in, &prm, &r.out, &r.info), 1);
  }
  // Bounds that rows push across each other: a negative result.
  {
    PLp p = make({{1, 1}, {1, 0}}, "EG", {1, 3}, {1, 1}, {0, 0}, {10, 10});
    Reduced r;
    const blp in = p.view();
    const int rc = pm::PMprep(nullptr, &in, &prm, &r.out, &r.info);
    EXPECT_NE(rc, 0);
  }
  // An empty 'E' row with a nonzero right-hand side.
  {
    PLp p = make({{1, 1}, {0, 0}, {1, -1}}, "LEL", {4, 2, 1}, {-1, -1}, {0, 0}, {3, 3});
    Reduced r;
    const blp in = p.view();
    EXPECT_EQ(pm::PMprep(nullptr, &in, &prm, &r.out, &r.info), 2);
  }
}

TEST(LpPresolve, SingleStepsFollowTheirRules) {
  const prepprm prm;
  // A 'G' row reaches the reduced LP as an 'L' row with negated data; a
  // column with bounds [2, 2 + feastol/2] is fixed at the midpoint.
  {
    PLp p = make({{1, 2, 1}, {3, 1, 1}, {1, 1, 1}}, "GLL", {1, 9, 8}, {1, 1, 1},
                 {0, 0, 2}, {5, 5, 2 + prm.feastol / 2});
    const blp in = p.view();
    pm::PrepWork w(in, prm);
    w.builda();
    EXPECT_EQ(w.rtype[0], 1);
    EXPECT_EQ(w.rhs[0], -1.0);
    EXPECT_EQ(w.node[0].val, -1.0);
    ASSERT_EQ(w.ckbound(), 0);
    EXPECT_EQ(w.ccnt[2], -2);
    ASSERT_EQ(w.recidx.size(), 1u);
    EXPECT_EQ(w.recidx[0], 2);
    EXPECT_DOUBLE_EQ(w.recval[0], 2 + prm.feastol / 4);
    EXPECT_DOUBLE_EQ(w.rhs[1], 9 - (2 + prm.feastol / 4));
  }
  // An empty column of cost 0 without a lower bound takes a value inside
  // its bounds, also when its upper bound is negative.
  {
    PLp p = make({{1, 0, 0}}, "L", {1}, {0, 0, 0}, {0, -kInf, -kInf}, {1, -3, kInf});
    const blp in = p.view();
    pm::PrepWork w(in, prm);
    w.builda();
    ASSERT_EQ(w.rcempty(), 0);
    EXPECT_EQ(w.ccnt[1], -1);
    EXPECT_EQ(w.lb[1], -3.0);
    EXPECT_EQ(w.ccnt[2], -1);
    EXPECT_EQ(w.lb[2], 0.0);
  }
  // Row activities with infinite counts.
  {
    PLp p = make({{2, -1, 1}}, "L", {4}, {0, 0, 0}, {1, -kInf, 0}, {3, 2, kInf});
    const blp in = p.view();
    pm::PrepWork w(in, prm);
    w.builda();
    w.comprmax();
    // max: 2*3 + (-1)*(-inf) + 1*inf -> two infinite terms, finite 6 - 4.
    EXPECT_EQ(w.ninfmax[0], 2);
    EXPECT_DOUBLE_EQ(w.maxr[0], 2.0);
    // min: 2*1 + (-1)*2 + 1*0 - 4.
    EXPECT_EQ(w.ninfmin[0], 0);
    EXPECT_DOUBLE_EQ(w.minr[0], -4.0);
  }
}

}  // namespace

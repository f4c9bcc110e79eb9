// Random-basis scenario shared by the fast and slow LU tests: factor, check
// FTRAN/BTRAN against a dense reference LU, apply random column replacements
// and check again, also against a fresh factorization of the final basis.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "lu_test_support.h"

namespace lutest {

struct Scenario {
  int m;
  int extra;          // off-diagonal entries per generated column
  double slack_part;  // share of basis positions holding slacks
  int update_type;    // 1 Forrest-Tomlin, 0 product form
  int updates;
  std::uint64_t seed;
  int engine = 4;  // LU engine number (7 ignores update_type)
};

inline void PrintTo(const Scenario& s, std::ostream* os) {
  *os << "m=" << s.m << " extra=" << s.extra << " type=" << s.update_type;
}

inline std::string scenario_name(const Scenario& s) {
  if (s.engine != 4)
    return "m" + std::to_string(s.m) + "_nz" + std::to_string(s.extra) + "_engine" +
           std::to_string(s.engine) + "_" + std::to_string(s.seed);
  return "m" + std::to_string(s.m) + "_nz" + std::to_string(s.extra) + "_" +
         (s.update_type == 1 ? "ft" : "eta");
}

// Solves with every driver path and compares with the dense reference.
inline void check_solves(Record& rec, const DenseLU& ref, std::mt19937_64& rng, double tol,
                         const char* where) {
  const int m = rec.m();
  std::uniform_int_distribution<int> pick(0, m - 1);
  std::uniform_real_distribution<double> value(-2.0, 2.0);
  for (int trial = 0; trial < 3; ++trial) {
    std::vector<double> b(static_cast<size_t>(m), 0.0);
    if (trial == 2) {
      for (auto& x : b) x = value(rng);
    } else {
      int k = 1 + trial * 2;
      for (int e = 0; e < k; ++e) b[static_cast<size_t>(pick(rng))] = value(rng);
    }
    std::vector<double> x_ref = ref.solve(b);
    std::vector<double> y_ref = ref.solve_transposed(b);
    for (int path = 0; path < 3; ++path) {
      // path 0: packed input, packed result; 1: packed input, dense result;
      // 2: dense input.
      Vec in(m), out(m);
      if (path == 2) {
        in.set_dense(b);
      } else {
        in.set_packed(b);
      }
      rec.glp.nzcolavg = (path == 1) ? 1e9 : 0.0;
      pm::PMI_lu_ftran(&rec.glp, &in.v, &out.v, 0);
      EXPECT_LT(rel_diff(out.to_dense(m), x_ref), tol)
          << where << " ftran path " << path << " trial " << trial;
      Vec in2(m), out2(m);
      if (path == 2) {
        in2.set_dense(b);
      } else {
        in2.set_packed(b);
      }
      rec.glp.avg_btran_nnz = (path == 1) ? 1e9 : 0.0;
      pm::PMI_lu_btran(&rec.glp, &in2.v, &out2.v);
      EXPECT_LT(rel_diff(out2.to_dense(m), y_ref), tol)
          << where << " btran path " << path << " trial " << trial;
    }
  }
  rec.glp.nzcolavg = 0.0;
  rec.glp.avg_btran_nnz = 0.0;
}

inline void run_scenario(const Scenario& s) {
  std::mt19937_64 rng(s.seed);
  const int m = s.m;
  const double tol = 1e-12;
  std::vector<int> dom_row(static_cast<size_t>(m));
  for (int i = 0; i < m; ++i) dom_row[static_cast<size_t>(i)] = i;
  std::shuffle(dom_row.begin(), dom_row.end(), rng);
  // Structurals: m initial columns and one slot per update for entering columns.
  std::vector<Column> structurals;
  for (int p = 0; p < m; ++p)
    structurals.push_back(dominant_column(rng, m, dom_row[static_cast<size_t>(p)], s.extra));
  for (int u = 0; u < s.updates; ++u) structurals.push_back(Column{});
  Record rec(m, structurals, s.engine);
  std::bernoulli_distribution slack(s.slack_part);
  for (int p = 0; p < m; ++p)
    rec.head[static_cast<size_t>(p)] =
        slack(rng) ? rec.glp.n + dom_row[static_cast<size_t>(p)] : p;
  ASSERT_EQ(pm::PMI_lu_create(&rec.glp), 0);
  if (s.engine == 4)
    ASSERT_EQ(pm::PMI_lu_set_ipar(&rec.glp, SLU_IPAR_UPDATE_TYPE, s.update_type), 0);
  ASSERT_EQ(pm::PMI_lu_fact(&rec.glp), 0);
  ASSERT_EQ(pm::PMI_lu_get_rank(&rec.glp), m);
  {
    DenseLU ref(dense_basis(rec), m);
    check_solves(rec, ref, rng, tol, "after factor");
  }
  std::uniform_int_distribution<int> pick(0, m - 1);
  int since_factor = 0;
  for (int u = 0; u < s.updates; ++u) {
    // Engines other than SLU hold a bounded number of updates and ask for
    // a refactorization, as the simplex would do.
    if (s.engine != 4 && pm::PMI_lu_get_wfact(&rec.glp) != 0) {
      ASSERT_EQ(pm::PMI_lu_fact(&rec.glp), 0) << "refactor before update " << u;
      since_factor = 0;
    }
    int p = pick(rng);
    int j = m + u;
    rec.set_column(j, dominant_column(rng, m, dom_row[static_cast<size_t>(p)], s.extra));
    Vec a(m), alpha(m);
    std::vector<double> dense_a(static_cast<size_t>(m), 0.0);
    const Column& c = rec.cols[static_cast<size_t>(j)];
    for (size_t k = 0; k < c.ind.size(); ++k) dense_a[static_cast<size_t>(c.ind[k])] = c.val[k];
    // Alternate the FTRAN path that keeps the update column: packed, dense
    // result, dense input, and the two-column FTRAN (whose second column is
    // checked against the dense reference of the current basis).
    if (u % 4 == 3) {
      a.set_packed(dense_a);
      std::vector<double> b(static_cast<size_t>(m), 0.0);
      b[static_cast<size_t>(pick(rng))] = 1.5;
      b[static_cast<size_t>(pick(rng))] = -0.5;
      Vec b_in(m), b_out(m);
      b_in.set_packed(b);
      pm::PMI_lu_ftran2(&rec.glp, &a.v, &alpha.v, &b_in.v, &b_out.v, 1);
      if (m <= 200) {
        DenseLU ref(dense_basis(rec), m);
        EXPECT_LT(rel_diff(b_out.to_dense(m), ref.solve(b)), tol) << "ftran2 at update " << u;
      }
    } else if (u % 4 == 2) {
      a.set_dense(dense_a);
      pm::PMI_lu_ftran(&rec.glp, &a.v, &alpha.v, 1);
    } else {
      a.set_packed(dense_a);
      rec.glp.nzcolavg = (u % 4 == 1) ? 1e9 : 0.0;
      pm::PMI_lu_ftran(&rec.glp, &a.v, &alpha.v, 1);
    }
    rec.glp.nzcolavg = 0.0;
    std::vector<double> alpha_dense = alpha.to_dense(m);
    rec.glp.pivi = p;
    rec.glp.alpha_piv = alpha_dense[static_cast<size_t>(p)];
    rec.glp.dj_pos = 0;
    if (s.engine == 3) {
      // CLU stores the eta the caller describes: the entering column with its
      // pivot entry cleared and the eta length counted by the caller.
      int b = 1;
      if (alpha.v.nnz < 0) {
        alpha.v.val[p] = 0.0;
        for (int i = 0; i < m; ++i) b += alpha.v.val[i] != 0.0 ? 1 : 0;
      } else {
        for (int t = 0; t < alpha.v.nnz; ++t) {
          if (alpha.v.ind[t] == p) alpha.v.val[t] = 0.0;
          b += alpha.v.ind[t] != p ? 1 : 0;
        }
      }
      rec.glp.alpha_col = &alpha.v;
      rec.glp.eta_nnz = b;
      int status = pm::PMI_lu_update(&rec.glp);
      rec.glp.alpha_col = nullptr;
      rec.head[static_cast<size_t>(p)] = j;
      if (status == 4) {
        // Out of eta space: the simplex refactors the new basis.
        ASSERT_EQ(pm::PMI_lu_fact(&rec.glp), 0) << "refactor at update " << u;
        since_factor = 0;
      } else {
        ASSERT_EQ(status, 0) << "update " << u;
        ++since_factor;
      }
    } else {
      ASSERT_EQ(pm::PMI_lu_update(&rec.glp), 0) << "update " << u;
      rec.head[static_cast<size_t>(p)] = j;
      ++since_factor;
    }
    // Large orders check at the end only (the dense reference is cubic).
    bool midway = m <= 600 && (u + 1) % 50 == 0;
    if (midway || u + 1 == s.updates) {
      DenseLU ref(dense_basis(rec), m);
      check_solves(rec, ref, rng, tol, ("after update " + std::to_string(u + 1)).c_str());
    }
  }
  EXPECT_EQ(pm::PMI_lu_eta_size(&rec.glp), s.engine == 4 ? s.updates : since_factor);
  // A fresh factorization of the final basis solves the same systems.
  Record fresh(m, structurals, s.engine);
  for (int j = m; j < m + s.updates; ++j) fresh.set_column(j, rec.cols[static_cast<size_t>(j)]);
  fresh.head = rec.head;
  fresh.glp.rbas = fresh.head.data();
  ASSERT_EQ(pm::PMI_lu_create(&fresh.glp), 0);
  ASSERT_EQ(pm::PMI_lu_fact(&fresh.glp), 0);
  std::uniform_real_distribution<double> value(-2.0, 2.0);
  std::vector<double> b(static_cast<size_t>(m));
  for (auto& x : b) x = value(rng);
  Vec in1(m), out1(m), in2(m), out2(m);
  in1.set_packed(b);
  in2.set_packed(b);
  pm::PMI_lu_ftran(&rec.glp, &in1.v, &out1.v, 0);
  pm::PMI_lu_ftran(&fresh.glp, &in2.v, &out2.v, 0);
  EXPECT_LT(rel_diff(out1.to_dense(m), out2.to_dense(m)), 1e-11);
  Vec in3(m), out3(m), in4(m), out4(m);
  in3.set_packed(b);
  in4.set_packed(b);
  pm::PMI_lu_btran(&rec.glp, &in3.v, &out3.v);
  pm::PMI_lu_btran(&fresh.glp, &in4.v, &out4.v);
  EXPECT_LT(rel_diff(out3.to_dense(m), out4.to_dense(m)), 1e-11);
}

}  // namespace lutest

// CLU (LU engine 3) through the LU interface and directly: singular bases,
// small exact factorizations, eta-file limits, refactorization advice,
// parameter and information answers and the factor dump.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

#include "lu/clu/clu.h"
#include "lu_test_support.h"
#include "pemlo.h"

namespace {

using lutest::Column;
using lutest::DenseLU;
using lutest::Record;
using lutest::Vec;

// A record over the given structurals with the given head (variables).
struct CluRecord {
  Record rec;
  CluRecord(int m, const std::vector<Column>& structurals, const std::vector<int>& head)
      : rec(m, structurals, 3) {
    rec.head = head;
    rec.glp.rbas = rec.head.data();
  }
};

TEST(CluSingular, ReportsSingularAndNoDependentList) {
  struct Case {
    const char* name;
    std::vector<Column> cols;
  };
  const Case cases[] = {
      {"empty column", {{{0}, {1.0}}, {{}, {}}, {{2}, {1.0}}}},
      {"equal columns", {{{0, 1}, {1.0, 2.0}}, {{0, 1}, {1.0, 2.0}}, {{2}, {3.0}}}},
      {"dependent triple", {{{0, 1, 2}, {1, 2, 3}}, {{0, 1, 2}, {2, 4, 1}}, {{0, 1, 2}, {3, 6, 2}}}},
      {"empty row", {{{0}, {1.0}}, {{0, 1}, {1.0, 1.0}}, {{1}, {2.0}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CluRecord r(3, c.cols, {0, 1, 2});
    r.rec.glp.aijeps = 1e-11;  // cancellation below the drop tolerance empties a column
    ASSERT_EQ(pm::PMI_lu_create(&r.rec.glp), 0);
    EXPECT_EQ(pm::PMI_lu_stat(&r.rec.glp), 5);
    EXPECT_EQ(pm::PMI_lu_fact(&r.rec.glp), 1);
    EXPECT_EQ(pm::PMI_lu_stat(&r.rec.glp), 4);
    int k = -7;
    EXPECT_EQ(pm::PMI_lu_sing_num(&r.rec.glp, &k), 0);
    EXPECT_EQ(k, 0);
    int pos = 0, row = 0;
    EXPECT_EQ(pm::PMI_lu_sing_idx(&r.rec.glp, &pos, &row, 0), PMERR_INFO_NOT_AVAILABLE);
    EXPECT_EQ(pos, -1);
    EXPECT_EQ(row, -1);
    // Replacing the offending columns by slacks makes it factor again.
    r.rec.head = {r.rec.glp.n + 0, r.rec.glp.n + 1, r.rec.glp.n + 2};
    r.rec.glp.rbas = r.rec.head.data();
    EXPECT_EQ(pm::PMI_lu_fact(&r.rec.glp), 0);
    EXPECT_EQ(pm::PMI_lu_stat(&r.rec.glp), 0);
  }
}

// Dense basis matrices factored and solved against the dense reference.
TEST(CluFactor, SmallBasesSolveExactly) {
  struct Case {
    const char* name;
    int m;
    std::vector<std::vector<double>> columns;  // dense columns
  };
  const Case cases[] = {
      {"permuted identity", 3, {{0, 0, 2}, {3, 0, 0}, {0, -1, 0}}},
      {"lower triangular", 3, {{1, 2, 3}, {0, 4, 5}, {0, 0, 6}}},
      {"full 3x3", 3, {{4, 1, 2}, {1, 5, 1}, {2, 1, 3}}},
      {"needs pivoting", 3, {{1e-3, 1, 0}, {1, 1, 1}, {0, 1, 2}}},
      {"full 5x5", 5,
       {{2, 1, 0, 3, 1}, {1, 4, 1, 0, 2}, {0, 1, 5, 1, 0}, {3, 0, 1, 6, 1}, {1, 2, 0, 1, 7}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Column> cols;
    for (const auto& d : c.columns) {
      Column col;
      for (int i = 0; i < c.m; ++i)
        if (d[static_cast<size_t>(i)] != 0.0) {
          col.ind.push_back(i);
          col.val.push_back(d[static_cast<size_t>(i)]);
        }
      cols.push_back(col);
    }
    std::vector<int> head;
    for (int p = 0; p < c.m; ++p) head.push_back(p);
    CluRecord r(c.m, cols, head);
    ASSERT_EQ(pm::PMI_lu_create(&r.rec.glp), 0);
    ASSERT_EQ(pm::PMI_lu_fact(&r.rec.glp), 0);
    DenseLU ref(lutest::dense_basis(r.rec), c.m);
    for (int e = 0; e < c.m; ++e) {
      std::vector<double> b(static_cast<size_t>(c.m), 0.0);
      b[static_cast<size_t>(e)] = 1.0;
      b[static_cast<size_t>((e + 1) % c.m)] += 0.5;
      for (int dense = 0; dense < 2; ++dense) {
        Vec in(c.m), out(c.m), in2(c.m), out2(c.m);
        if (dense) {
          in.set_dense(b);
          in2.set_dense(b);
        } else {
          in.set_packed(b);
          in2.set_packed(b);
        }
        pm::PMI_lu_ftran(&r.rec.glp, &in.v, &out.v, 0);
        EXPECT_LT(lutest::rel_diff(out.to_dense(c.m), ref.solve(b)), 1e-13);
        pm::PMI_lu_btran(&r.rec.glp, &in2.v, &out2.v);
        EXPECT_LT(lutest::rel_diff(out2.to_dense(c.m), ref.solve_transposed(b)), 1e-13);
      }
    }
  }
}

TEST(CluFactor, EmptyBasisAndZeroVector) {
  CluRecord empty(0, {}, {});
  ASSERT_EQ(pm::PMI_lu_create(&empty.rec.glp), 0);
  EXPECT_EQ(pm::PMI_lu_fact(&empty.rec.glp), 0);

  CluRecord r(2, {{{0, 1}, {2.0, 1.0}}, {{1}, {3.0}}}, {0, 1});
  ASSERT_EQ(pm::PMI_lu_create(&r.rec.glp), 0);
  ASSERT_EQ(pm::PMI_lu_fact(&r.rec.glp), 0);
  Vec in(2), out(2);
  out.v.nnz = -1;
  pm::PMI_lu_ftran(&r.rec.glp, &in.v, &out.v, 0);
  EXPECT_EQ(out.v.nnz, 0);
  EXPECT_EQ(out.v.nsparse, 1);
  out.v.nnz = -1;
  pm::PMI_lu_btran(&r.rec.glp, &in.v, &out.v);
  EXPECT_EQ(out.v.nnz, 0);
}

TEST(CluSolve, IdentityFlagHandsInputOver) {
  CluRecord r(2, {{{0, 1}, {2.0, 1.0}}, {{1}, {3.0}}}, {0, 1});
  ASSERT_EQ(pm::PMI_lu_create(&r.rec.glp), 0);
  ASSERT_EQ(pm::PMI_lu_fact(&r.rec.glp), 0);
  r.rec.glp.biden = 1;
  Vec in(2), out(2);
  in.set_packed({0.0, 4.0});
  pm::PMI_lu_ftran(&r.rec.glp, &in.v, &out.v, 0);
  EXPECT_EQ(out.to_dense(2), (std::vector<double>{0.0, 4.0}));
  Vec in2(2), out2(2);
  in2.set_packed({5.0, 0.0});
  pm::PMI_lu_btran(&r.rec.glp, &in2.v, &out2.v);
  EXPECT_EQ(out2.to_dense(2), (std::vector<double>{5.0, 0.0}));
}

// An m x m slack basis with no fill: every eta of b entries takes
// 3b + b/2 + 1 units; fill the LU space to the unit and check the boundary.
TEST(CluUpdate, EtaSpaceBoundaryAndLimits) {
  const int m = 4;
  std::vector<Column> cols(1, Column{{0, 1, 2, 3}, {1.0, 1.0, 1.0, 1.0}});
  CluRecord r(m, cols, {1 + 0, 1 + 1, 1 + 2, 1 + 3});
  ASSERT_EQ(pm::PMI_lu_create(&r.rec.glp), 0);
  ASSERT_EQ(pm::PMI_lu_fact(&r.rec.glp), 0);
  ::clu* c = r.rec.glp.clu;
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->maxeta, 100);  // max(20, refac_freq 100, 4^0.7)
  std::vector<double> dense = {0.0, 0.5, 0.0, 0.25};  // entry 0 is the pivot position
  Vec alpha(m);
  alpha.set_dense(dense);
  r.rec.glp.alpha_col = &alpha.v;
  r.rec.glp.pivi = 0;
  r.rec.glp.alpha_piv = 2.0;
  r.rec.glp.eta_nnz = 3;
  const int units = 3 * 3 + 3 / 2 + 1;
  // Exactly `units` free units after rounding: no room (the space is enlarged).
  c->lusp.bottom += c->lusp.bottom & 1;
  c->lusp.top = c->lusp.bottom + units;
  const int capacity = c->lusp.capacity;
  EXPECT_EQ(pm::PMI_lu_update(&r.rec.glp), 4);
  EXPECT_EQ(c->lusp.capacity, capacity + 100 * 5);  // m < 10 b: h = max(b, 5)
  EXPECT_EQ(pm::PMI_lu_stat(&r.rec.glp), 4);
  ASSERT_EQ(pm::PMI_lu_fact(&r.rec.glp), 0);
  // One unit more: it fits.
  c->lusp.bottom += c->lusp.bottom & 1;
  c->lusp.top = c->lusp.bottom + units + 1;
  EXPECT_EQ(pm::PMI_lu_update(&r.rec.glp), 0);
  EXPECT_EQ(pm::PMI_lu_eta_size(&r.rec.glp), 1);
  // The updated basis: position 0 now holds a column a with B^-1 a = alpha.
  // With B = I and alpha = (2, 0.5, 0, 0.25), a = alpha. FTRAN of a gives e_0.
  Vec in(m), out(m);
  in.set_packed({2.0, 0.5, 0.0, 0.25});
  pm::PMI_lu_ftran(&r.rec.glp, &in.v, &out.v, 0);
  std::vector<double> x = out.to_dense(m);
  EXPECT_NEAR(x[0], 1.0, 1e-15);
  EXPECT_NEAR(x[1], 0.0, 1e-15);
  EXPECT_NEAR(x[3], 0.0, 1e-15);

  // With 31 etas and no room, the update refuses without enlarging.
  ASSERT_EQ(pm::PMI_lu_fact(&r.rec.glp), 0);
  for (int k = 0; k < 31; ++k) ASSERT_EQ(pm::PMI_lu_update(&r.rec.glp), 0);
  c->lusp.top = c->lusp.bottom + 2;
  const int cap31 = c->lusp.capacity;
  EXPECT_EQ(pm::PMI_lu_update(&r.rec.glp), 4);
  EXPECT_EQ(c->lusp.capacity, cap31);

  // A full eta file refuses whatever room is left.
  ASSERT_EQ(pm::PMI_lu_fact(&r.rec.glp), 0);
  pm::PMI_lu_eta_roll(&r.rec.glp, c->maxeta);
  EXPECT_EQ(pm::PMI_lu_eta_size(&r.rec.glp), c->maxeta);
  const int cap_full = c->lusp.capacity;
  EXPECT_EQ(pm::PMI_lu_update(&r.rec.glp), 4);
  EXPECT_EQ(c->lusp.capacity, cap_full);
}

TEST(CluUpdate, WfactAdvice) {
  ::clu object;
  object.m = 10000;
  object.lnnz = 15000;
  object.unnz = 15000;
  object.neta = 100;
  object.etalen = 0;
  EXPECT_EQ(pm::clu_get_wfact(&object, 100, 50), 2);
  object.neta = 99;
  EXPECT_EQ(pm::clu_get_wfact(&object, 100, 50), 0);
  // Past twice refac_min, dense etas propose a refactorization once the eta
  // count reaches m^0.45 (about 63 for m = 10000).
  object.neta = 120;
  object.etalen = 1000000;
  EXPECT_EQ(pm::clu_get_wfact(&object, 500, 50), 10);
  object.etalen = 10;
  EXPECT_EQ(pm::clu_get_wfact(&object, 500, 50), 0);
  object.etalen = 1000000;
  EXPECT_EQ(pm::clu_get_wfact(&object, 500, 60), 0);  // 120 <= 2 * 60
  object.m = 100000000;  // m^0.45 > 120
  object.lnnz = object.unnz = 0;
  EXPECT_EQ(pm::clu_get_wfact(&object, 500, 50), 0);
}

TEST(CluObject, MaxEtaSizing) {
  int status = -1;
  ::clu* a = pm::clu_create(nullptr, 50, 50, 100, 0, 5, &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(a->maxeta, 20);
  pm::clu_delete(&a);
  EXPECT_EQ(a, nullptr);
  ::clu* b = pm::clu_create(nullptr, 10000, 10000, 30000, 0, 5, &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(b->maxeta, static_cast<int>(std::pow(10000.0, 0.7)));
  pm::clu_delete(&b);
}

TEST(CluInterface, ParametersInformationAndRedim) {
  CluRecord r(2, {{{0, 1}, {2.0, 1.0}}, {{1}, {3.0}}}, {0, 1});
  r.rec.glp.mkweps = 0.25;
  ASSERT_EQ(pm::PMI_lu_create(&r.rec.glp), 0);
  EXPECT_EQ(pm::PMI_lu_set_dpar(&r.rec.glp, 1103, 0.5), 0);
  EXPECT_EQ(r.rec.glp.mkweps, 0.5);
  double v = -1.0;
  EXPECT_EQ(pm::PMI_lu_get_dpar(&r.rec.glp, 1103, &v), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(v, -1.0);
  r.rec.glp.aijeps = 1e-11;
  ASSERT_EQ(pm::PMI_lu_fact(&r.rec.glp), 0);
  EXPECT_EQ(r.rec.glp.mkweps, 0.5);
  EXPECT_EQ(r.rec.glp.rcond, 1.0);
  EXPECT_EQ(pm::PMI_lu_get_dpar(&r.rec.glp, 2401, &v), 0);
  EXPECT_EQ(v, 1e-11);
  EXPECT_EQ(pm::PMI_lu_get_dpar(&r.rec.glp, 2400, &v), 0);
  EXPECT_EQ(v, 1e-10);
  int info = -1;
  EXPECT_EQ(pm::PMI_lu_get_iinfo(&r.rec.glp, 21503, &info), 0);
  EXPECT_EQ(info, 1);
  EXPECT_EQ(pm::PMI_lu_get_iinfo(&r.rec.glp, 21500, &info), 0);
  EXPECT_EQ(info, 1);
  EXPECT_EQ(pm::PMI_lu_get_iinfo(&r.rec.glp, 21504, &info), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(pm::PMI_lu_redim(&r.rec.glp, 1), PMERR_NOT_SUPPORTED);
  EXPECT_EQ(pm::PMI_lu_set_ipar(&r.rec.glp, 1000, 7), 0);
  EXPECT_EQ(pm::PMI_lu_profiles(&r.rec.glp), nullptr);
  EXPECT_EQ(pm::PMI_lu_get_rank(&r.rec.glp), 2);
  EXPECT_EQ(pm::PMI_lu_num_lnonz(&r.rec.glp) + pm::PMI_lu_num_unonz(&r.rec.glp), 5);
  pm::PMI_lu_delete(&r.rec.glp);
  EXPECT_EQ(r.rec.glp.clu, nullptr);
}

TEST(CluDump, TwoByTwoLayout) {
  CluRecord r(2, {{{0, 1}, {2.0, 1.0}}, {{1}, {3.0}}}, {0, 1});
  ASSERT_EQ(pm::PMI_lu_create(&r.rec.glp), 0);
  ASSERT_EQ(pm::PMI_lu_fact(&r.rec.glp), 0);
  char path[] = "/tmp/clu_dump_XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  ASSERT_EQ(pm::PMI_lu_dump(&r.rec.glp, path), 0);
  std::ifstream f(path);
  std::map<std::string, int> tags;
  std::string line, first_p;
  while (std::getline(f, line)) {
    tags[line.substr(0, 1)] += 1;
    if (line[0] == 'P' && first_p.empty()) first_p = line;
  }
  std::remove(path);
  EXPECT_EQ(tags["A"], 3);
  EXPECT_EQ(tags["P"], 2);
  EXPECT_EQ(tags["Q"], 2);
  EXPECT_EQ(tags["D"], 2);
  EXPECT_EQ(tags["L"] + tags["U"], 5);  // lnnz + unnz, diagonals included
  char expect[128];
  std::snprintf(expect, sizeof(expect), "%s, %5d, %5d, %32d", "P", 0, 0, r.rec.glp.clu->prow[0]);
  EXPECT_EQ(first_p, expect);
  EXPECT_EQ(pm::PMI_lu_dump(&r.rec.glp, "/nonexistent-dir/x.clu"), -1);
}

}  // namespace

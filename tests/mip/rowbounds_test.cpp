// Row activity bounds: the documented cases, the infeasibility and range
// scans, and a property test that follows long random runs of double and
// integer bound changes and compares every trusted row with a count made
// from the model's own data, while proving that updates allocate nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "core/alloc.h"
#include "env_model_fixture.h"
#include "mip/data/lpdata.h"
#include "model/getters/matrix_views.h"
#include "mip_test_models.h"
#include "pemlo.h"

// Counts every operator new of this test binary (declared for the other
// files of the binary in mip_alloc_count.h; plain counter:
// the updates are called from the test thread only).
std::atomic<long> g_news{0};
void* operator new(std::size_t size) {
  ++g_news;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
// The no-throw form must come from the same allocator as the replaced
// delete (the sanitizer reports a mismatch otherwise).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++g_news;
  return std::malloc(size ? size : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using pm::lpdata;
using pm_test::DenseModel;

class RowBoundsTest : public pm_test::EnvModelTest<> {
 protected:
  void build(const DenseModel& d, int with_rowbounds = 1) {
    ASSERT_EQ(pm_test::load_dense(model_, d), 0);
    ASSERT_EQ(pm::lpdata_allocate(model_, 1, with_rowbounds, &lp_, 0, 0, 0, 0, 0.0, 0), 0);
    lb_ = d.lb.empty() ? std::vector<double>(d.cost.size(), 0.0) : d.lb;
    ub_ = d.ub.empty() ? std::vector<double>(d.cost.size(), PM_INFINITY) : d.ub;
    rhs_ = d.rhs;
    std::vector<double> work(rhs_.size() + 1);
    ASSERT_EQ(pm::lpdata_setup_rowbounds2(&lp_, model_, work.data(), 0, lb_.data(), ub_.data(),
                                          nullptr, nullptr, nullptr),
              1);
  }
  void TearDown() override {
    pm::lpdata_delete(&lp_);
    pm_test::EnvModelTest<>::TearDown();
  }
  lpdata lp_{};
  std::vector<double> lb_, ub_, rhs_;
};

TEST_F(RowBoundsTest, DocumentedRowAndUpperBoundRoundTrip) {
  DenseModel d;
  d.a = {{1, 1}, {1, -1}};
  d.types = "LE";
  d.rhs = {10, 0};
  d.cost = {1, 0};
  d.lb = {0, 0};
  d.ub = {4, PM_INFINITY};
  build(d);
  EXPECT_EQ(lp_.row_nterms[0], 3);
  EXPECT_EQ(lp_.row_nfin_min[0], 3);
  EXPECT_EQ(lp_.row_minres[0], 10.0);
  EXPECT_EQ(lp_.row_nfin_max[0], 1);
  EXPECT_EQ(lp_.row_maxres[0], 6.0);
  // x2: infinite upper bound (1e28) becomes 5, then 1e30 again.
  pm::lpdata_update_row_lp_ubound(&lp_, 1, 1e28, 5.0);
  EXPECT_EQ(lp_.row_nfin_max[0], 2);
  EXPECT_EQ(lp_.row_maxres[0], 1.0);
  EXPECT_EQ(lp_.row_nfin_min[1], 2);  // negative coefficient feeds the minimum
  EXPECT_EQ(lp_.row_minres[1], 5.0);
  pm::lpdata_update_row_lp_ubound(&lp_, 1, 5.0, 1e30);
  EXPECT_EQ(lp_.row_nfin_max[0], 1);
  EXPECT_EQ(lp_.row_maxres[0], 6.0);
  EXPECT_EQ(lp_.row_minres[1], 0.0);
  EXPECT_EQ(lp_.n_stale_rows, 0);
  // 1e9 -> 1: every row of the column stale, values unchanged.
  pm::lpdata_update_row_lp_ubound(&lp_, 0, 4.0, 1e9);
  const double before = lp_.row_maxres[0];
  pm::lpdata_update_row_lp_ubound(&lp_, 0, 1e9, 1.0);
  EXPECT_EQ(lp_.row_maxres[0], before);
  EXPECT_NE(lp_.row_status[0] & pm::kRowStale, 0);
  EXPECT_NE(lp_.row_status[1] & pm::kRowStale, 0);
  EXPECT_EQ(lp_.n_stale_rows, 2);
  ub_[0] = 1.0;
  pm::lpdata_setup_rowbounds_irow(&lp_, rhs_.data(), lb_.data(), ub_.data(), nullptr, nullptr,
                                  nullptr, 0, nullptr);
  EXPECT_EQ(lp_.n_stale_rows, 1);
  EXPECT_EQ(lp_.row_maxres[0], 9.0);
}

TEST_F(RowBoundsTest, IntegerBoundsBetweenInfiniteValuesChangeNothing) {
  DenseModel d;
  d.a = {{2, 1}};
  d.types = "L";
  d.rhs = {10};
  d.cost = {1, 1};
  d.ub = {PM_INFINITY, 3};
  ASSERT_EQ(pm_test::load_dense(model_, d), 0);
  ASSERT_EQ(pm::lpdata_allocate(model_, 0, 1, &lp_, 0, 0, 0, 0, 0.0, 0), 0);
  const int intmap[] = {0, -1};
  int ilb[] = {0}, iub[] = {2147483645};
  lb_ = {0, 0};
  ub_ = {PM_INFINITY, 3};
  std::vector<double> work(2);
  ASSERT_EQ(pm::lpdata_setup_rowbounds2(&lp_, model_, work.data(), 0, lb_.data(), ub_.data(),
                                        intmap, ilb, iub),
            1);
  EXPECT_EQ(lp_.row_nfin_max[0], 1);  // x0's int32 upper bound 2147483645 is infinite
  lpdata snapshot = lp_;
  const double maxres = lp_.row_maxres[0];
  pm::lpdata_update_row_ubound(&lp_, 0, 2147483645, 2147483647);
  pm::lpdata_update_row_ubound(&lp_, 0, 2147483647, 2147483645);
  EXPECT_EQ(lp_.row_maxres[0], maxres);
  EXPECT_EQ(lp_.row_nupdates[0], 0);
  EXPECT_EQ(lp_.obj_nupdates, snapshot.obj_nupdates);
  pm::lpdata_update_row_ubound(&lp_, 0, 2147483645, 2147483644);  // now finite
  EXPECT_EQ(lp_.row_nfin_max[0], 2);
  EXPECT_EQ(lp_.row_maxres[0], maxres - 2.0 * 2147483644.0);
}

TEST_F(RowBoundsTest, TenThousandAndFirstObjectiveUpdateMarksObjectiveStale) {
  DenseModel d;
  d.a = {std::vector<double>(12, 1.0)};
  d.types = "L";
  d.rhs = {100};
  d.cost = std::vector<double>(12, 1.0);
  d.ub = std::vector<double>(12, 1.0);
  build(d);
  for (int k = 0; k < 10000; ++k)
    pm::lpdata_update_row_lp_ubound(&lp_, 0, k % 2 ? 2.0 : 1.0, k % 2 ? 1.0 : 2.0);
  EXPECT_EQ(lp_.obj_status & pm::kRowStale, 0);
  EXPECT_EQ(lp_.obj_maxres, -12.0);
  pm::lpdata_update_row_lp_ubound(&lp_, 0, 1.0, 2.0);
  EXPECT_NE(lp_.obj_status & pm::kRowStale, 0);
  const double frozen = lp_.obj_maxres;
  pm::lpdata_update_row_lp_ubound(&lp_, 0, 2.0, 3.0);
  EXPECT_EQ(lp_.obj_maxres, frozen);
}

TEST_F(RowBoundsTest, HugeProductsAreRoundedAwayInOneFusedStep) {
  DenseModel d;
  d.a = {{3, 1}};
  d.types = "L";
  d.rhs = {0.1};
  d.cost = {1, 1};
  d.lb = {0, 0};
  d.ub = {7e15 + 2, 5};
  build(d);
  const double p = 3.0 * (7e15 + 2);
  const double fused = std::fma(-p, 1.0 + 0x1p-52, 0.1) - 5.0;
  EXPECT_EQ(lp_.row_maxres[0], fused);
  EXPECT_NE(lp_.row_maxres[0], (0.1 - p) - 5.0);
  // Objective: the plain product.
  EXPECT_EQ(lp_.obj_maxres, -(7e15 + 2) - 5.0);
}

TEST_F(RowBoundsTest, InfeasibleAndRedundantRows) {
  struct Case {
    const char* what;
    std::vector<double> row;
    char type;
    double rhs;
    int expect;  // 0 none, 1 infeasible
    int mark;
  };
  const Case cases[] = {
      {"L above rhs", {1, 1}, 'L', 0.5, 1, 0},       // min activity 1 > 0.5
      {"L never violated", {1, 1}, 'L', 10.0, 0, 1},  // max activity 4 < 10
      {"L binding", {1, 1}, 'L', 3.0, 0, 0},
      {"G below rhs", {1, 1}, 'G', 5.0, 1, 0},        // max activity 4 < 5
      {"G never violated", {1, 1}, 'G', 0.5, 0, 1},   // min activity 1 > 0.5
      {"E out of range", {1, 1}, 'E', 5.0, 1, 0},
      {"E inside", {1, 1}, 'E', 2.0, 0, 0},
      {"N", {1, 1}, 'N', 0.0, 0, 1},
  };
  for (const Case& c : cases) {
    int err = 0;
    pPMmodel model = PMcreateModel(env_, &err);
    DenseModel d;
    d.a = {c.row};
    d.types = std::string(1, c.type);
    d.rhs = {c.rhs};
    d.cost = {1, 1};
    d.lb = {0.5, 0.5};
    d.ub = {2, 2};
    ASSERT_EQ(pm_test::load_dense(model, d), 0);
    lpdata lp;
    ASSERT_EQ(pm::lpdata_allocate(model, 0, 1, &lp, 0, 0, 0, 0, 0.0, 0), 0);
    std::vector<double> work(2 * 2 + 1);
    ASSERT_EQ(pm::lpdata_setup_rowbounds(&lp, model, work.data(), 0, nullptr, nullptr, nullptr),
              1);
    int marks[1] = {-1};
    const int r = pm::lpdata_test_infeas_rows(&lp, marks, 1e-6);
    EXPECT_EQ(r, c.expect ? ~0 : 0) << c.what;
    if (!c.expect) EXPECT_EQ(marks[0], c.mark) << c.what;
    pm::lpdata_delete(&lp);
    PMdeleteModel(&model);
  }
}

TEST_F(RowBoundsTest, CoefficientRange) {
  const int starts[] = {0, 2, 3, 5};
  const int lens[] = {2, 1, 2};
  const int rows[] = {0, 1, 0, 0, 1};
  const double vals[] = {2.0, 1.0, -0.5, 8.0, 0.0};
  const double c[] = {1, 1, 1}, b[] = {1, 1};
  ASSERT_EQ(PMloadLPData(model_, 2, 3, 1, 0, c, b, "LL", 5, starts, lens, vals, rows, nullptr,
                         nullptr),
            0);
  // keep the stored zero: build the row copy from the model without filtering
  ASSERT_EQ(pm::lpdata_allocate(model_, 0, 1, &lp_, 0, 0, 0, 0, 0.0, 0), 0);
  pm::lpdata_delete_arow(&lp_);
  lp_.arow = pm::lmat_get_arow_model(model_, 0, 0, 1, 0, 0.0);
  ASSERT_NE(lp_.arow, nullptr);
  double out[2];
  const int intmap[] = {-1, 0, -1};
  pm::lpdata_set_rmax(&lp_, out, intmap);
  EXPECT_EQ(lp_.rmax_val, 16.0);
  EXPECT_EQ(lp_.rmax_row, 0);
  EXPECT_EQ(out[0], 0.5);  // only column 1 is integer
  pm::lpdata_set_rmax(&lp_, out, nullptr);
  EXPECT_EQ(out[0], 8.0);
  EXPECT_EQ(out[1], 1.0);
}

// ---- property test ---------------------------------------------------------

// The activity-bound counts of row i from the model's own column data.
struct RefRow {
  int nterms = 0, nfin_min = 0, nfin_max = 0;
  double minres = 0, maxres = 0, scale = 0;
};

struct PropertyRun {
  pPMmodel model;
  int n = 0, m = 0;
  std::vector<double> c, rhs, lb, ub, vals;
  std::vector<int> starts, lens, rows, intmap;
  std::vector<int> ilb, iub;
  std::string types;
  // Per row (and the objective at m): rounding allowance of the incremental
  // updates since the row was last computed afresh. Each update rounds once
  // in (residual + d); the drift rule lets |d| reach 2e8 times the residual
  // before a row is marked stale, so an update may lose up to about
  // 2e8 * 2^-52 of the residual's size, well above 1e-9 of the terms.
  std::vector<double> budget;

  // Adds the allowance of changing column j's bound from `from` to `to`.
  void allow(int j, double from, bool from_fin, double to, bool to_fin) {
    const double moved = (from_fin ? std::fabs(from) : 0.0) + (to_fin ? std::fabs(to) : 0.0);
    const auto ref = reference();
    for (int q = starts[j]; q < starts[j] + lens[j]; ++q) {
      const int i = rows[q];
      budget[i] += 4.5e-16 * (std::fabs(vals[q]) * moved + ref[i].scale + std::fabs(rhs[i]));
    }
    budget[m] += 4.5e-16 * (std::fabs(c[j]) * moved + ref[m].scale);
  }

  bool load() {
    if (PMgetDimensions(model, &n, &m, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                        nullptr, nullptr, nullptr) != 0)
      return false;
    int nnz = 0;
    PMgetDimensions(model, nullptr, nullptr, nullptr, &nnz, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr, nullptr);
    c.resize(n);
    rhs.resize(m + 1);
    lb.resize(n);
    ub.resize(n);
    vals.resize(nnz + 1);
    rows.resize(nnz + 1);
    starts.resize(n + 1);
    lens.resize(n);
    types.resize(m + 1);
    return PMgetLPData(model, nullptr, nullptr, c.data(), rhs.data(), types.data(), starts.data(),
                       lens.data(), vals.data(), rows.data(), lb.data(), ub.data()) == 0;
  }

  void bound(int j, double* l, bool* lf, double* u, bool* uf) const {
    if (intmap[j] >= 0) {
      *l = ilb[intmap[j]];
      *u = iub[intmap[j]];
      *lf = ilb[intmap[j]] >= -2147483645;
      *uf = iub[intmap[j]] <= 2147483644;
    } else {
      *l = lb[j];
      *u = ub[j];
      *lf = *l > -1e28;
      *uf = *u < 1e28;
    }
  }

  void term(RefRow& r, double a, int j) const {
    double l, u;
    bool lf, uf;
    bound(j, &l, &lf, &u, &uf);
    ++r.nterms;
    if (lf) {
      (a > 0 ? r.nfin_min : r.nfin_max)++;
      (a > 0 ? r.minres : r.maxres) -= a * l;
      r.scale += std::fabs(a * l);
    }
    if (uf) {
      (a > 0 ? r.nfin_max : r.nfin_min)++;
      (a > 0 ? r.maxres : r.minres) -= a * u;
      r.scale += std::fabs(a * u);
    }
  }

  std::vector<RefRow> reference() const {
    std::vector<RefRow> out(m + 1);
    for (int i = 0; i < m; ++i) {
      out[i].minres = out[i].maxres = rhs[i];
      if (types[i] == 'L') out[i].nterms = out[i].nfin_min = 1;
      if (types[i] == 'G') out[i].nterms = out[i].nfin_max = 1;
    }
    for (int j = 0; j < n; ++j) {
      for (int q = starts[j]; q < starts[j] + lens[j]; ++q)
        if (vals[q] != 0.0) term(out[rows[q]], vals[q], j);
      if (std::fabs(c[j]) > 1e-10) term(out[m], c[j], j);
    }
    return out;
  }
};

void expect_matches(const lpdata& lp, const PropertyRun& run, int step) {
  const auto ref = run.reference();
  int stale = 0;
  for (int i = 0; i < run.m; ++i) {
    if (lp.row_status[i] & pm::kRowStale) {
      ++stale;
      continue;
    }
    if (run.types[i] == 'N') continue;
    const RefRow& r = ref[i];
    const double tol = 1e-9 * (1 + r.scale) + run.budget[i];
    ASSERT_EQ(lp.row_nterms[i], r.nterms) << "row " << i << " step " << step;
    ASSERT_EQ(lp.row_nfin_min[i], r.nfin_min) << "row " << i << " step " << step;
    ASSERT_EQ(lp.row_nfin_max[i], r.nfin_max) << "row " << i << " step " << step;
    if (r.nfin_min > 0) ASSERT_NEAR(lp.row_minres[i], r.minres, tol) << "row " << i << " step " << step;
    if (r.nfin_max > 0) ASSERT_NEAR(lp.row_maxres[i], r.maxres, tol) << "row " << i << " step " << step;
  }
  ASSERT_EQ(lp.n_stale_rows, stale) << "step " << step;
  if (!(lp.obj_status & pm::kRowStale)) {
    const RefRow& r = ref[run.m];
    const double tol = 1e-9 * (1 + r.scale) + run.budget[run.m];
    ASSERT_EQ(lp.obj_nterms, r.nterms) << "step " << step;
    ASSERT_EQ(lp.obj_nfin_min, r.nfin_min) << "step " << step;
    ASSERT_EQ(lp.obj_nfin_max, r.nfin_max) << "step " << step;
    ASSERT_NEAR(lp.obj_minres, r.minres, tol) << "step " << step;
    ASSERT_NEAR(lp.obj_maxres, r.maxres, tol) << "step " << step;
  }
}

// Random bound changes on `model` (every third column integer).
void run_property(pPMmodel model, unsigned seed, int steps) {
  PropertyRun run;
  run.model = model;
  ASSERT_TRUE(run.load());
  lpdata lp;
  ASSERT_EQ(pm::lpdata_allocate(model, 0, 1, &lp, 0, 0, 0, 0, 0.0, 0), 0);
  run.intmap.assign(run.n, -1);
  std::mt19937 rng(seed);
  for (int j = 0; j < run.n; j += 3) {
    run.intmap[j] = static_cast<int>(run.ilb.size());
    const double l = run.lb[j], u = run.ub[j];
    run.ilb.push_back(l <= -1e9 ? -2147483647 - 1 : static_cast<int>(std::ceil(l)));
    run.iub.push_back(u >= 1e9 ? 2147483647 : static_cast<int>(std::floor(u)));
  }
  std::vector<double> work(run.m + 1);
  ASSERT_EQ(pm::lpdata_setup_rowbounds2(&lp, model, work.data(), 0, run.lb.data(), run.ub.data(),
                                        run.intmap.data(), run.ilb.data(), run.iub.data()),
            1);
  run.budget.assign(run.m + 1, 0.0);
  expect_matches(lp, run, -1);
  const double real_values[] = {0, 1, -1, 2.5, 1e9, 1e30, -1e30, 1e28, 1e-9, 3e12, 7, -4.25};
  const int int_values[] = {0, 1, -1, 5, 1000000000, 2147483647, -2147483647 - 1, 2147483645,
                            -2147483646, 2147483644, 12};
  std::uniform_int_distribution<int> pick_col(0, run.n - 1);
  for (int step = 0; step < steps; ++step) {
    const int j = pick_col(rng);
    long news_before = 0;
    std::uint64_t calls_before = 0;
    const bool upper = rng() % 2;
    if (run.intmap[j] >= 0) {
      const int p = run.intmap[j];
      int& slot = upper ? run.iub[p] : run.ilb[p];
      int v = int_values[rng() % std::size(int_values)];
      if (rng() % 4 == 0) {
        // A small step from the current bound, kept inside the int32 range.
        const long long step = (rng() % 2 ? 1 : -1) * static_cast<long long>(rng() % 3);
        v = static_cast<int>(std::clamp<long long>(static_cast<long long>(slot) + step,
                                                   INT32_MIN, INT32_MAX));
      }
      const int old = slot;
      if (upper)
        run.allow(j, old, old <= 2147483644, v, v <= 2147483644);
      else
        run.allow(j, old, old >= -2147483645, v, v >= -2147483645);
      slot = v;
      news_before = g_news.load();
      calls_before = pm::alloc_probe().calls;
      if (upper)
        pm::lpdata_update_row_ubound(&lp, j, old, v);
      else
        pm::lpdata_update_row_lbound(&lp, j, old, v);
    } else {
      double& slot = upper ? run.ub[j] : run.lb[j];
      double v = real_values[rng() % std::size(real_values)];
      if (rng() % 4 == 0) v = (upper ? run.lb[j] : run.ub[j]) + (upper ? 1e-9 : -1e-9);  // tiny range
      const double old = slot;
      if (upper)
        run.allow(j, old, old < 1e28, v, v < 1e28);
      else
        run.allow(j, old, old > -1e28, v, v > -1e28);
      slot = v;
      news_before = g_news.load();
      calls_before = pm::alloc_probe().calls;
      if (upper)
        pm::lpdata_update_row_lp_ubound(&lp, j, old, v);
      else
        pm::lpdata_update_row_lp_lbound(&lp, j, old, v);
    }
    ASSERT_EQ(g_news.load(), news_before) << "an update allocated";
    ASSERT_EQ(pm::alloc_probe().calls, calls_before) << "an update allocated";
    if (step % 50 == 0) ASSERT_NO_FATAL_FAILURE(expect_matches(lp, run, step));
    // A reader recomputes stale rows now and then.
    if (step % 200 == 199) {
      for (int i = 0; i < run.m; ++i)
        if (lp.row_status[i] & pm::kRowStale && (run.budget[i] = 0.0) == 0.0)
          pm::lpdata_setup_rowbounds_irow(&lp, run.rhs.data(), run.lb.data(), run.ub.data(),
                                          run.intmap.data(), run.ilb.data(), run.iub.data(), i,
                                          nullptr);
      if (lp.obj_status & pm::kRowStale && (run.budget[run.m] = 0.0) == 0.0)
        pm::lpdata_setup_rowbounds_obj(&lp, run.lb.data(), run.ub.data(), run.intmap.data(),
                                       run.ilb.data(), run.iub.data(), nullptr);
      ASSERT_EQ(lp.n_stale_rows, 0);
    }
  }
  expect_matches(lp, run, steps);
  // Bulk setups keep the stale count true as well.
  pm::lpdata_setup_rowbounds2(&lp, model, work.data(), run.m / 2, run.lb.data(), run.ub.data(),
                              run.intmap.data(), run.ilb.data(), run.iub.data());
  int stale = 0;
  for (int i = 0; i < run.m; ++i) stale += (lp.row_status[i] & pm::kRowStale) != 0;
  EXPECT_EQ(lp.n_stale_rows, stale);
  pm::lpdata_delete(&lp);
}

TEST_F(RowBoundsTest, PropertyRandomModelsFollowRandomBoundChanges) {
  std::mt19937 rng(20261218);
  for (int trial = 0; trial < 6; ++trial) {
    int err = 0;
    pPMmodel model = PMcreateModel(env_, &err);
    DenseModel d;
    const int m = 8 + trial, n = 10 + 2 * trial;
    std::uniform_real_distribution<double> coef(-5, 5);
    const char letters[] = "LGEN";
    for (int i = 0; i < m; ++i) {
      std::vector<double> row(n, 0.0);
      for (int j = 0; j < n; ++j)
        if (rng() % 3 == 0) row[j] = rng() % 5 == 0 ? std::round(coef(rng)) : coef(rng);
      d.a.push_back(row);
      d.types += letters[rng() % 4];
      d.rhs.push_back(coef(rng) * 10);
    }
    for (int j = 0; j < n; ++j) {
      d.cost.push_back(rng() % 4 == 0 ? 0.0 : coef(rng));
      d.lb.push_back(rng() % 5 == 0 ? -PM_INFINITY : -1.0 * (rng() % 3));
      d.ub.push_back(rng() % 5 == 0 ? PM_INFINITY : 1.0 + rng() % 7);
    }
    ASSERT_EQ(pm_test::load_dense(model, d), 0);
    SCOPED_TRACE(trial);
    run_property(model, 100 + trial, 3000);
    PMdeleteModel(&model);
  }
}

TEST_F(RowBoundsTest, PropertyMiplibModelsFollowRandomBoundChanges) {
  if (pm_test::miplib_models().empty()) GTEST_SKIP() << "no MIPLIB 3 data";
  for (const char* name : {"p0033", "bell5", "misc03"}) {
    SCOPED_TRACE(name);
    int err = 0;
    pPMmodel model = PMcreateModel(env_, &err);
    ASSERT_EQ(PMreadMPSFile(model, (pm_test::miplib_dir() + "/" + name + ".mps.gz").c_str(), 0), 0);
    run_property(model, 7, 4000);
    PMdeleteModel(&model);
  }
}

}  // namespace

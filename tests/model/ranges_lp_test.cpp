// Sensitivity ranges on small LPs: hand-computed ranges, and a brute-force
// check on random LPs (perturb inside and just outside the range, re-solve).
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "model_fixture.h"
#include "pemlo.h"

namespace {

constexpr double kInf = PM_INFINITY;

struct Lp {
  int m, n, sense;
  std::vector<double> c, b;
  std::vector<char> senses;
  std::vector<int> starts;
  std::vector<double> values;
  std::vector<int> rows;
  std::vector<double> lower, upper;
  int load(pPMmodel model) const {
    return PMloadLPData(model, m, n, sense, 0.0, c.data(), b.data(), senses.data(),
                        static_cast<int>(values.size()), starts.data(), nullptr, values.data(),
                        rows.data(), lower.data(), upper.data());
  }
};

// min -3x0 - 2x1: x0 + x1 <= 4, x0 + 3x1 <= 9, 0 <= x0 <= 3, x1 >= 0.
// Optimum x = (3, 1): x0 at its upper bound, x1 and the slack of row 1 basic.
Lp hand_lp(int sense) {
  const double s = sense;
  return Lp{2, 2, sense, {-3 * s, -2 * s}, {4, 9}, {'L', 'L'}, {0, 2, 4}, {1, 1, 1, 3},
            {0, 1, 0, 1}, {0, 0}, {3, kInf}};
}

class RangesTest : public ModelTest {
 protected:
  int solve(const Lp& lp) {
    EXPECT_EQ(lp.load(model_), 0);
    int status = 0;
    EXPECT_EQ(PMoptimize(model_, 2, &status), 0);
    return status;
  }
};

void expect_ranges(const std::vector<double>& got, const std::vector<double>& want,
                   const char* what) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) {
    if (want[k] >= kInf)
      EXPECT_GE(got[k], kInf) << what << " " << k;
    else
      EXPECT_NEAR(got[k], want[k], 1e-9) << what << " " << k;
  }
}

TEST_F(RangesTest, HandComputedMinimisation) {
  ASSERT_EQ(solve(hand_lp(1)), 2);
  std::vector<double> dec(2), inc(2);
  ASSERT_EQ(PMgetConstraintRanges(model_, dec.data(), inc.data()), 0);
  expect_ranges(dec, {1, 3}, "rhs decrease");
  expect_ranges(inc, {1, kInf}, "rhs increase");
  ASSERT_EQ(PMgetObjectiveRanges(model_, dec.data(), inc.data()), 0);
  expect_ranges(dec, {kInf, 1}, "cost decrease");
  expect_ranges(inc, {1, 2}, "cost increase");
  ASSERT_EQ(PMgetBoundRanges(model_, dec.data(), inc.data()), 0);
  expect_ranges(dec, {1.5, kInf}, "bound decrease");
  expect_ranges(inc, {1, 1}, "bound increase");
}

TEST_F(RangesTest, HandComputedMaximisation) {
  ASSERT_EQ(solve(hand_lp(-1)), 2);
  std::vector<double> dec(2), inc(2);
  ASSERT_EQ(PMgetObjectiveRanges(model_, dec.data(), inc.data()), 0);
  expect_ranges(dec, {1, 2}, "cost decrease");
  expect_ranges(inc, {kInf, 1}, "cost increase");
  ASSERT_EQ(PMgetConstraintRanges(model_, dec.data(), inc.data()), 0);
  expect_ranges(dec, {1, 3}, "rhs decrease");
  expect_ranges(inc, {1, kInf}, "rhs increase");
}

TEST_F(RangesTest, RefusalsWithoutOptimalBasis) {
  std::vector<double> dec(2, -5), inc(2, -5);
  EXPECT_EQ(PMgetConstraintRanges(nullptr, dec.data(), inc.data()), PMERR_NULL_POINTER);
  ASSERT_EQ(hand_lp(1).load(model_), 0);
  EXPECT_EQ(PMgetConstraintRanges(model_, nullptr, inc.data()), PMERR_NULL_POINTER);
  EXPECT_EQ(PMgetConstraintRanges(model_, dec.data(), inc.data()), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMgetObjectiveRanges(model_, dec.data(), inc.data()), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMgetBoundRanges(model_, dec.data(), inc.data()), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(dec[0], -5);
}

// ---- brute force on random LPs ----

Lp random_lp(std::mt19937& rng) {
  std::uniform_real_distribution<double> coef(0.5, 3.0), cost(-4.0, -0.5), rhs(4.0, 12.0);
  Lp lp{3, 4, 1, {}, {}, {}, {0}, {}, {}, {}, {}};
  for (int j = 0; j < lp.n; ++j) {
    lp.c.push_back(cost(rng));
    for (int i = 0; i < lp.m; ++i) {
      lp.values.push_back(coef(rng));
      lp.rows.push_back(i);
    }
    lp.starts.push_back(static_cast<int>(lp.values.size()));
    lp.lower.push_back(0.0);
    lp.upper.push_back(j % 2 ? 2.0 + coef(rng) : kInf);
  }
  for (int i = 0; i < lp.m; ++i) {
    lp.b.push_back(rhs(rng));
    lp.senses.push_back('L');
  }
  return lp;
}

// Solves a fresh model; returns the objective and the primal values.
bool solve_fresh(pPMenv env, const Lp& lp, double* obj, std::vector<double>* x) {
  int error = 0;
  pPMmodel model = PMcreateModel(env, &error);
  if (!model) return false;
  int status = 0;
  bool ok = lp.load(model) == 0 && PMoptimize(model, 2, &status) == 0 && status == 2;
  if (ok) {
    ok = PMgetInfo(model, PM_DINFO_POBJ, obj) == 0;
    if (x) {
      x->assign(static_cast<size_t>(lp.n), 0.0);
      ok = ok && PMgetPrimalSolution(model, x->data()) == 0;
    }
  }
  PMdeleteModel(&model);
  return ok;
}

TEST_F(RangesTest, BruteForceOnRandomLps) {
  std::mt19937 rng(20261217);
  int checked = 0;
  for (int trial = 0; trial < 6; ++trial) {
    const Lp lp = random_lp(rng);
    int error = 0;
    pPMmodel model = PMcreateModel(env_, &error);
    ASSERT_NE(model, nullptr);
    int status = 0;
    ASSERT_EQ(lp.load(model), 0);
    ASSERT_EQ(PMoptimize(model, 2, &status), 0);
    ASSERT_EQ(status, 2);
    double obj0 = 0;
    ASSERT_EQ(PMgetInfo(model, PM_DINFO_POBJ, &obj0), 0);
    std::vector<double> x0(lp.n), y(lp.m), d(lp.n);
    ASSERT_EQ(PMgetPrimalSolution(model, x0.data()), 0);
    ASSERT_EQ(PMgetDualSolution(model, y.data()), 0);
    ASSERT_EQ(PMgetReducedCosts(model, d.data()), 0);
    std::vector<double> rdec(lp.m), rinc(lp.m), cdec(lp.n), cinc(lp.n);
    ASSERT_EQ(PMgetConstraintRanges(model, rdec.data(), rinc.data()), 0);
    ASSERT_EQ(PMgetObjectiveRanges(model, cdec.data(), cinc.data()), 0);
    PMdeleteModel(&model);

    // Right-hand sides: inside the range the optimum moves with slope y_i;
    // just outside it does not any more.
    for (int i = 0; i < lp.m; ++i) {
      for (int dir = -1; dir <= 1; dir += 2) {
        const double range = dir < 0 ? rdec[i] : rinc[i];
        if (range <= 1e-6 || range >= kInf) continue;
        for (double f : {0.9, 1.2}) {
          Lp p = lp;
          p.b[i] += dir * f * range;
          double obj = 0;
          if (!solve_fresh(env_, p, &obj, nullptr)) continue;
          const double linear = obj0 + y[i] * dir * f * range;
          if (f < 1)
            EXPECT_NEAR(obj, linear, 1e-7) << "trial " << trial << " row " << i << " dir " << dir;
          else
            EXPECT_GT(std::fabs(obj - linear), 1e-9) << "trial " << trial << " row " << i;
          ++checked;
        }
      }
    }
    // Costs: inside the range the optimal point stays; just outside it moves.
    for (int j = 0; j < lp.n; ++j) {
      for (int dir = -1; dir <= 1; dir += 2) {
        const double range = dir < 0 ? cdec[j] : cinc[j];
        if (range <= 1e-6 || range >= kInf) continue;
        for (double f : {0.9, 1.2}) {
          Lp p = lp;
          p.c[j] += dir * f * range;
          double obj = 0;
          std::vector<double> x;
          ASSERT_TRUE(solve_fresh(env_, p, &obj, &x));
          double moved = 0;
          for (int k = 0; k < lp.n; ++k) moved = std::max(moved, std::fabs(x[k] - x0[k]));
          if (f < 1)
            EXPECT_LT(moved, 1e-7) << "trial " << trial << " col " << j << " dir " << dir;
          else
            EXPECT_GT(moved, 1e-7) << "trial " << trial << " col " << j << " dir " << dir;
          ++checked;
        }
      }
    }
  }
  EXPECT_GT(checked, 0);
}

}  // namespace

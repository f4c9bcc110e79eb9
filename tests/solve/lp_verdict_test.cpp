// Verdicts of the simplex on small LPs whose scaled form can hide what the
// model's own units show: rows and columns scaled by 1e+-6, nearly parallel
// rows, mixed magnitudes. Each LP is checked against an outside truth, a
// brute-force walk over every vertex of its bounded box (long double), and
// every reported optimum must pass the optimality check on the model's data;
// an infeasible verdict must come with no vertex that meets the rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "env_model_fixture.h"
#include "lp_kkt_check.h"
#include "pemlo.h"

namespace {

// A dense LP with finite bounds on every column (so it is bounded).
struct SmallLp {
  std::string name;
  int sense = 1;
  std::vector<std::vector<double>> a;  // rows
  std::vector<double> b, c, l, u;
  std::vector<char> types;
  // Objective accuracy expected against the vertex walk (relative).
  double objtol = 1e-6;
};

// Best vertex objective (model sense) of a bounded LP; false when no vertex
// is feasible. Vertices are the solutions of n active constraints (rows
// and bounds, every 'E' row among them).
bool BruteForce(const SmallLp& lp, double* best) {
  const int m = static_cast<int>(lp.b.size()), n = static_cast<int>(lp.c.size());
  const int k = m + 2 * n;
  bool found = false;
  std::vector<int> pick(n);
  // Walk every n-subset of the k constraints.
  std::vector<int> idx(n);
  for (int i = 0; i < n; ++i) idx[i] = i;
  while (true) {
    bool eq_ok = true;
    for (int i = 0; i < m; ++i)
      if (lp.types[i] == 'E' && std::find(idx.begin(), idx.end(), i) == idx.end()) eq_ok = false;
    if (eq_ok) {
      std::vector<std::vector<long double>> s(n, std::vector<long double>(n + 1, 0.0L));
      for (int r = 0; r < n; ++r) {
        const int t = idx[r];
        if (t < m) {
          for (int j = 0; j < n; ++j) s[r][j] = lp.a[t][j];
          s[r][n] = lp.b[t];
        } else {
          const int j = (t - m) / 2;
          s[r][j] = 1.0L;
          s[r][n] = (t - m) % 2 == 0 ? lp.l[j] : lp.u[j];
        }
      }
      bool singular = false;
      for (int col = 0; col < n && !singular; ++col) {
        int p = col;
        for (int r = col + 1; r < n; ++r)
          if (std::fabs(s[r][col]) > std::fabs(s[p][col])) p = r;
        long double rowmax = 0.0L;
        for (int j = 0; j < n; ++j) rowmax = std::max(rowmax, std::fabs(s[p][j]));
        if (std::fabs(s[p][col]) <= 1e-15L * rowmax || rowmax == 0.0L) {
          singular = true;
          break;
        }
        std::swap(s[p], s[col]);
        for (int r = 0; r < n; ++r) {
          if (r == col) continue;
          const long double f = s[r][col] / s[col][col];
          for (int j = col; j <= n; ++j) s[r][j] -= f * s[col][j];
        }
      }
      if (!singular) {
        std::vector<long double> x(n);
        for (int j = 0; j < n; ++j) x[j] = s[j][n] / s[j][j];
        bool feasible = true;
        for (int j = 0; j < n; ++j)
          if (x[j] < lp.l[j] - 1e-9L * (1 + std::fabs(lp.l[j])) ||
              x[j] > lp.u[j] + 1e-9L * (1 + std::fabs(lp.u[j])))
            feasible = false;
        for (int i = 0; i < m && feasible; ++i) {
          long double act = 0.0L, mag = 0.0L;
          for (int j = 0; j < n; ++j) {
            act += lp.a[i][j] * x[j];
            mag += std::fabs(lp.a[i][j] * x[j]);
          }
          const long double tol = 1e-9L * (1 + std::fabs(lp.b[i]) + mag);
          if ((lp.types[i] == 'L' && act > lp.b[i] + tol) || (lp.types[i] == 'G' && act < lp.b[i] - tol) ||
              (lp.types[i] == 'E' && std::fabs(act - lp.b[i]) > tol))
            feasible = false;
        }
        if (feasible) {
          long double obj = 0.0L;
          for (int j = 0; j < n; ++j) obj += lp.c[j] * x[j];
          const double v = static_cast<double>(obj);
          if (!found || lp.sense * v < lp.sense * *best) *best = v;
          found = true;
        }
      }
    }
    // Next subset.
    int i = n - 1;
    while (i >= 0 && idx[i] == k - n + i) --i;
    if (i < 0) break;
    idx[i] += 1;
    for (int j = i + 1; j < n; ++j) idx[j] = idx[j - 1] + 1;
  }
  return found;
}

// Row i multiplied by rs[i], column j's variable by 1/cs[j] (its column by cs[j]).
SmallLp Scaled(SmallLp lp, const std::vector<double>& rs, const std::vector<double>& cs,
               const std::string& suffix) {
  lp.name += suffix;
  // A row scaled down keeps its feasibility tolerance in its own units, so
  // a point within tolerance may stray by feastol / scale in the original
  // ones: the objective is then only as exact as that allows.
  if (*std::min_element(rs.begin(), rs.end()) < 1.0) lp.objtol = 1e-4;
  for (size_t i = 0; i < lp.b.size(); ++i) {
    for (size_t j = 0; j < lp.c.size(); ++j) lp.a[i][j] *= rs[i] * cs[j];
    lp.b[i] *= rs[i];
  }
  for (size_t j = 0; j < lp.c.size(); ++j) {
    lp.c[j] *= cs[j];
    lp.l[j] /= cs[j];
    lp.u[j] /= cs[j];
  }
  return lp;
}

std::vector<SmallLp> Cases() {
  std::vector<SmallLp> out;
  // min -x - y: x + 2y <= 4, 3x + y <= 6; optimum (1.6, 1.2).
  SmallLp two{"TwoRows", 1, {{1, 2}, {3, 1}}, {4, 6}, {-1, -1}, {0, 0}, {10, 10}, {'L', 'L'}, 1e-6};
  out.push_back(two);
  out.push_back(Scaled(two, {1e6, 1e-6}, {1, 1}, "_Rows1e6"));
  out.push_back(Scaled(two, {1e-6, 1e6}, {1e6, 1e-6}, "_RowsCols1e6"));
  // max x + y over two nearly parallel rows: x + y <= 2 and
  // x + (1 + 1e-6) y <= 2 + 4e-7, with x, y <= 1.5.
  SmallLp parallel{"NearlyParallel", -1, {{1, 1}, {1, 1 + 1e-6}}, {2, 2 + 4e-7}, {1, 1}, {0, 0},
                   {1.5, 1.5}, {'L', 'L'}, 1e-6};
  out.push_back(parallel);
  out.push_back(Scaled(parallel, {1e6, 1e-6}, {1e-6, 1e6}, "_Scaled"));
  // min 1e6 x0 + y - 1e-6 z: x0 + y + z >= 1, x0 - 1e-6 y = 0 (E), y + 1e6 z <= 3.
  SmallLp mixed{"MixedMagnitudes", 1, {{1, 1, 1}, {1, -1e-6, 0}, {0, 1, 1e6}}, {1, 0, 3},
                {1e6, 1, -1e-6}, {0, 0, 0}, {5, 5, 5}, {'G', 'E', 'L'}, 1e-6};
  out.push_back(mixed);
  out.push_back(Scaled(mixed, {1e-6, 1e6, 1}, {1, 1e-6, 1e6}, "_Scaled"));
  // Seeded random LPs in four columns, then badly scaled copies.
  std::mt19937 gen(20261218);
  std::uniform_real_distribution<double> coef(-1.0, 1.0);
  std::uniform_int_distribution<int> exps(-6, 6);
  for (int t = 0; t < 6; ++t) {
    SmallLp r;
    r.name = "Seeded" + std::to_string(t);
    r.sense = t % 2 ? -1 : 1;
    const int n = 4, m = 5;
    for (int i = 0; i < m; ++i) {
      std::vector<double> row(n);
      for (double& v : row) v = std::round(coef(gen) * 8.0) / 4.0;
      r.a.push_back(row);
      r.b.push_back(std::round(coef(gen) * 10.0) / 2.0 + 2.0);
      r.types.push_back("LGLEL"[i]);
    }
    for (int j = 0; j < n; ++j) {
      r.c.push_back(std::round(coef(gen) * 12.0) / 3.0);
      r.l.push_back(-3.0);
      r.u.push_back(4.0);
    }
    out.push_back(r);
    std::vector<double> rs(m), cs(n);
    for (double& v : rs) v = std::pow(10.0, exps(gen));
    for (double& v : cs) v = std::pow(10.0, exps(gen));
    out.push_back(Scaled(r, rs, cs, "_Scaled"));
  }
  return out;
}

struct VerdictCase {
  SmallLp lp;
  int method;
};

std::vector<VerdictCase> AllCases() {
  std::vector<VerdictCase> out;
  for (const SmallLp& lp : Cases())
    for (int method : {0, 1, 2}) out.push_back({lp, method});
  return out;
}

using LpVerdict = pm_test::EnvModelTest<testing::TestWithParam<VerdictCase>>;

TEST_P(LpVerdict, VerdictMatchesBruteForceAndOptimaPassTheCheck) {
  const SmallLp& lp = GetParam().lp;
  const int m = static_cast<int>(lp.b.size()), n = static_cast<int>(lp.c.size());
  std::vector<int> starts{0}, rows;
  std::vector<double> values;
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < m; ++i)
      if (lp.a[i][j] != 0.0) rows.push_back(i), values.push_back(lp.a[i][j]);
    starts.push_back(static_cast<int>(values.size()));
  }
  ASSERT_EQ(PMloadLPData(model_, m, n, lp.sense, 0.0, lp.c.data(), lp.b.data(), lp.types.data(),
                         static_cast<int>(values.size()), starts.data(), nullptr, values.data(),
                         rows.data(), lp.l.data(), lp.u.data()),
            0);
  int status = -1;
  ASSERT_EQ(PMoptimize(model_, GetParam().method, &status), 0);
  double truth = 0.0;
  if (!BruteForce(lp, &truth)) {
    EXPECT_EQ(status, 3) << "no vertex meets the rows";
    return;
  }
  ASSERT_EQ(status, 2);
  double objective = 0.0;
  ASSERT_EQ(PMgetObjective(model_, &objective), 0);
  EXPECT_NEAR(objective, truth, lp.objtol * (1.0 + std::fabs(truth)));
  EXPECT_TRUE(pm_test::LpKktHolds(model_, 1e-7, 1e-7));
}

INSTANTIATE_TEST_SUITE_P(Small, LpVerdict, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<VerdictCase>& info) {
                           return info.param.lp.name + "_m" + std::to_string(info.param.method);
                         });

}  // namespace

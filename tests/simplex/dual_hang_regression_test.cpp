// Small LPs on which the dual simplex once looped for ever (phase 1 found no
// leaving row yet kept its candidate list, refactorized and started again).
// Every method must end on them with the right answer; a time and iteration
// limit turns a loop into a failure instead of a hang.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "env_model_fixture.h"
#include "pemlo.h"

namespace {

constexpr double kInf = PM_INFINITY;

struct HangLp {
  const char* name;
  int sense;
  std::vector<double> c, b;
  std::vector<char> types;
  std::vector<int> starts, rows;
  std::vector<double> values, lower, upper;
  std::vector<int> cstat, rstat;  // a starting basis, when not empty
  int status;                     // 2 optimal, 3 infeasible, 4 unbounded
  double objective;               // when optimal
};

// Answers checked with glpsol (the 6x9 LP) or by hand (the rays noted).
const std::vector<HangLp>& Cases() {
  static const std::vector<HangLp> lps = {
      // Unbounded along x8 = x1 = t (row 5 unchanged, rows 0-2 decrease).
      {"six_by_nine",
       1,
       {2, 0, -2, 1, -3, -4, -5, 1, -3},
       {-28, -25, 11, -21, 16, 66},
       {'L', 'L', 'L', 'L', 'L', 'L'},
       {0, 4, 8, 10, 12, 13, 16, 19, 22, 23},
       {2, 3, 4, 5, 0, 1, 2, 5, 0, 5, 4, 5, 5, 2, 4, 5, 2, 3, 5, 2, 4, 5, 5},
       {3, -2, -1, -1, -1, -4, -3, -1, -3, 1, 3, -1, 1, 4, 1, 1, 3, -4, 1, -3, -2, -1, 1},
       {-kInf, 7, 6, 0, 0, 3, 4, -kInf, -kInf},
       {2, kInf, 9, 5, 4, 8, kInf, 5, kInf},
       {},
       {},
       4,
       0.0},
      // min -x0 - x1: x0 - x1 <= 1, 2 x0 + x1 + x2 >= 2, x2 <= 4; ray x0 = x1 = t.
      {"min_less_rows",
       1,
       {-1, -1, 0},
       {1, 2},
       {'L', 'G'},
       {0, 2, 4, 5},
       {0, 1, 0, 1, 1},
       {1, 2, -1, 1, 1},
       {0, 0, 0},
       {kInf, kInf, 4},
       {},
       {},
       4,
       0.0},
      // min x0 + 2 x1 - x2: x0 + 3 x1 <= 4, 2 x1 + x2 >= 1; x2 grows without limit.
      {"small_lp",
       1,
       {1, 2, -1},
       {4, 1},
       {'L', 'G'},
       {0, 1, 3, 4},
       {0, 0, 1, 1},
       {1, 3, 2, 1},
       {0, -1, 0},
       {10, 5, kInf},
       {},
       {},
       4,
       0.0},
      // min -x0 - x1: x0 + x1 <= 4: optimum -4 on a dual infeasible slack basis.
      {"bounded_sum", 1, {-1, -1}, {4}, {'L'}, {0, 1, 2}, {0, 0}, {1, 1}, {0, 0}, {kInf, kInf},
       {}, {}, 2, -4.0},
      // min -x0: x0 - x1 <= 1, started from x1 basic and the slack at its bound.
      {"warm_unbounded", 1, {-1, 0}, {1}, {'L'}, {0, 1, 2}, {0, 0}, {1, -1}, {0, 0},
       {kInf, kInf}, {-1, 0}, {-1}, 4, 0.0},
  };
  return lps;
}

struct Param {
  const HangLp* lp;
  int method;
};

std::vector<Param> AllParams() {
  std::vector<Param> out;
  for (const HangLp& lp : Cases())
    for (int method : {0, 1, 2}) out.push_back({&lp, method});
  return out;
}

using DualHangTest = pm_test::EnvModelTest<::testing::TestWithParam<Param>>;

TEST_P(DualHangTest, EndsWithTheRightAnswer) {
  const HangLp& lp = *GetParam().lp;
  const int m = static_cast<int>(lp.b.size()), n = static_cast<int>(lp.c.size());
  ASSERT_EQ(PMloadLPData(model_, m, n, lp.sense, 0.0, lp.c.data(), lp.b.data(), lp.types.data(),
                         static_cast<int>(lp.values.size()), lp.starts.data(), nullptr,
                         lp.values.data(), lp.rows.data(), lp.lower.data(), lp.upper.data()),
            0);
  if (!lp.cstat.empty()) ASSERT_EQ(PMloadBasis(model_, lp.cstat.data(), lp.rstat.data()), 0);
  ASSERT_EQ(PMsetModelDouParameter(model_, PM_DPARAM_SOLVER_TIMLMT, 20.0), 0);
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_LP_ITRLMT, 10000), 0);
  int status = -7;
  ASSERT_EQ(PMoptimize(model_, GetParam().method, &status), 0);
  if (lp.status == 2) {
    ASSERT_EQ(status, 2);
    double objective = 0.0;
    ASSERT_EQ(PMgetObjective(model_, &objective), 0);
    EXPECT_NEAR(objective, lp.objective, 1e-9 * (1 + std::fabs(lp.objective)));
  } else {
    // "Infeasible or unbounded" (6) is an acceptable answer for either.
    EXPECT_TRUE(status == lp.status || status == 6) << "status " << status;
  }
}

INSTANTIATE_TEST_SUITE_P(Lps, DualHangTest, ::testing::ValuesIn(AllParams()),
                         [](const ::testing::TestParamInfo<Param>& info) {
                           return std::string(info.param.lp->name) + "_method" +
                                  std::to_string(info.param.method);
                         });

}  // namespace

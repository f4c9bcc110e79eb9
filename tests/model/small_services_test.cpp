// Key/value option lookups, the loader placeholder, and the evaluation and
// report of a start point on a small LP.
#include "model/record/small_services.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "model/record/model.h"
#include "model_fixture.h"

namespace {

TEST(KeyValueOptions, FindAndCount) {
  const char* const list[] = {"tol", "1e-6", "mode", "fast", "tol", "2e-6", nullptr, "x"};
  EXPECT_EQ(pm::kvopt_count(list), 3);
  EXPECT_STREQ(pm::kvopt_find("mode", list), "fast");
  EXPECT_STREQ(pm::kvopt_find("tol", list), "1e-6");  // the first pair wins
  EXPECT_EQ(pm::kvopt_find("Mode", list), nullptr);   // exact comparison
  EXPECT_EQ(pm::kvopt_find("x", list), nullptr);      // nothing after the end
  const char* const empty[] = {nullptr};
  EXPECT_EQ(pm::kvopt_count(empty), 0);
  EXPECT_EQ(pm::kvopt_find("tol", empty), nullptr);
  EXPECT_EQ(pm::kvopt_count(nullptr), 0);
  EXPECT_EQ(pm::kvopt_find(nullptr, list), nullptr);
}

TEST(LoaderPlaceholder, AcceptsAnythingAndAnswersZero) {
  EXPECT_EQ(MSK_vararg(), 0);
  EXPECT_EQ(MSK_vararg(1, 2.5, "text", nullptr), 0);
}

struct Captured {
  std::string text;
};

void capture(pPMmodel, const char* line, void* data) { static_cast<Captured*>(data)->text += line; }

struct PointCase {
  const char* name;
  std::vector<double> x;
  double objective;      // x0 + 2 x1 - x2 + 0.5
  double infeasibility;  // largest row violation
  int violated;
  const char* mark;  // "(*)" for a feasible point
};

class StartPoint : public ModelTest, public ::testing::WithParamInterface<PointCase> {};

// The fixture LP: r0: x0 + 3 x1 <= 4, r1: 2 x1 + x2 >= 1.
TEST_P(StartPoint, EvaluatesAndReportsThePoint) {
  const PointCase& c = GetParam();
  SmallLp lp;
  ASSERT_EQ(lp.load(model_), 0);
  Captured log;
  ASSERT_EQ(PMsetModelLogfunc(model_, capture, &log), 0);
  std::vector<double> slacks(2, -99.0);
  double objective = 0, infeasibility = -1, norm = -1;
  int errors = -1, violated = -1;
  ASSERT_EQ(pm::pmi_calc_startpoint_info(model_, c.x.data(), slacks.data(), 1, &objective,
                                         &infeasibility, nullptr, &norm, &errors, &violated),
            0);
  EXPECT_DOUBLE_EQ(objective, c.objective);
  EXPECT_DOUBLE_EQ(slacks[0], 4 - (c.x[0] + 3 * c.x[1]));
  EXPECT_DOUBLE_EQ(slacks[1], 1 - (2 * c.x[1] + c.x[2]));
  EXPECT_DOUBLE_EQ(infeasibility, c.infeasibility);
  EXPECT_EQ(violated, c.violated);
  EXPECT_EQ(errors, 0);
  EXPECT_DOUBLE_EQ(norm, std::sqrt(c.x[0] * c.x[0] + c.x[1] * c.x[1] + c.x[2] * c.x[2]));
  char expected[512];
  std::snprintf(expected, sizeof expected,
                "\nStartpoint info %s:"
                "\nObjvalue                         : %16.8e  (startpoint)"
                "\nInfeasibility of solution        : %16.8e (ninf=%d)",
                c.mark, c.objective, c.infeasibility, c.violated);
  EXPECT_EQ(log.text, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartPoint,
                         ::testing::Values(
                             // r0 slack 4 - 3 = 1, r1 slack 1 - 3 = -2: both hold.
                             PointCase{"Feasible", {0, 1, 1}, 0 + 2 - 1 + 0.5, 0.0, 0, "(*)"},
                             // r0: 6 + 3 = 9 > 4 (violated by 5); r1: 2 + 0 = 2 >= 1.
                             PointCase{"RowZeroViolated", {6, 1, 0}, 6 + 2 + 0.5, 5.0, 1, ""},
                             // r0 holds; r1: 0 + 0 < 1 (violated by 1).
                             PointCase{"RowOneViolated", {0, 0, 0}, 0.5, 1.0, 1, ""}),
                         [](const ::testing::TestParamInfo<PointCase>& info) {
                           return info.param.name;
                         });

// The report alone: without a log relay nothing is logged; an integer
// infeasibility below the largest double adds its line.
TEST_F(ModelTest, StartPointReportLines) {
  EXPECT_EQ(pm::pmi_print_startpoint_info(model_, 0, 1.0, 0.0, 0.25), 0);
  Captured log;
  ASSERT_EQ(PMsetModelLogfunc(model_, capture, &log), 0);
  EXPECT_EQ(pm::pmi_print_startpoint_info(model_, 2, 1.0, 0.5, 0.25), 0);
  EXPECT_NE(log.text.find("\nInteger infeasibility of solution:   2.50000000e-01\n\n"),
            std::string::npos);
  EXPECT_NE(log.text.find("(ninf=2)"), std::string::npos);
  EXPECT_EQ(pm::pmi_calc_startpoint_info(nullptr, nullptr, nullptr, 0, nullptr, nullptr, nullptr,
                                         nullptr, nullptr, nullptr),
            PMERR_NULL_POINTER);
}

}  // namespace

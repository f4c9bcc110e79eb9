// Solution summaries and loaders of results: the LP summary, the MIP
// summary and its loader, the infeasibility measure of a MIP point, and the
// genetic-algorithm loader.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/record/model.h"
#include "model/record/results.h"
#include "model_fixture.h"
#include "pemlo.h"

namespace {

// The two-by-two LP of the fixture with 0 <= x, y <= 10.
int load_lp(pPMmodel model, const char* types = nullptr) { return LoadTwoByTwo(model, 10, types); }

int summary(pPMmodel model, int i[8], double d[4]) {
  return PMgetSolutionInfo(model, &i[0], &i[1], &i[2], &i[3], &i[4], &i[5], &i[6], &i[7], &d[0],
                           &d[1], &d[2], &d[3]);
}

using SolutionInfoTest = ModelTest;

TEST_F(SolutionInfoTest, SummaryOfASolvedLpMatchesTheSingleItems) {
  ASSERT_EQ(load_lp(model_), 0);
  int i[8];
  double d[4];
  EXPECT_EQ(summary(model_, i, d), PMERR_INFO_NOT_AVAILABLE);  // loaded, never solved
  int status = 0;
  ASSERT_EQ(PMoptimize(model_, 2, &status), 0);
  ASSERT_EQ(summary(model_, i, d), 0);
  EXPECT_NEAR(d[0], -2.8, 1e-9);
  EXPECT_NEAR(d[1], -2.8, 1e-9);  // strong duality
  EXPECT_EQ(i[5], 2);             // basic optimal
  EXPECT_GE(i[2], 1);
  const int int_keys[8] = {PM_IINFO_METHOD,        PM_IINFO_ELAPSED_TIME, PM_IINFO_SIM_ITER,
                           PM_IINFO_BAR_ITER,      PM_IINFO_NLP_ITER,     PM_IINFO_PRIMAL_STATUS,
                           PM_IINFO_DUAL_STATUS,   PM_IINFO_BASIC_STATUS};
  for (int k = 0; k < 8; ++k) {
    int v = -99;
    ASSERT_EQ(PMgetInfo(model_, int_keys[k], &v), 0) << int_keys[k];
    EXPECT_EQ(i[k], v) << int_keys[k];
  }
  const int dou_keys[4] = {PM_DINFO_POBJ, PM_DINFO_DOBJ, PM_DINFO_PINFEAS, PM_DINFO_DINFEAS};
  for (int k = 0; k < 4; ++k) {
    double v = -99;
    ASSERT_EQ(PMgetInfo(model_, dou_keys[k], &v), 0) << dou_keys[k];
    EXPECT_EQ(d[k], v) << dou_keys[k];
  }
  // every out-parameter is optional
  EXPECT_EQ(PMgetSolutionInfo(model_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
            0);
}

TEST_F(SolutionInfoTest, StoredMethodAndStatusCases) {
  ASSERT_EQ(load_lp(model_), 0);
  int i[8];
  double d[4];
  EXPECT_EQ(summary(nullptr, i, d), PMERR_NULL_POINTER);
  EXPECT_EQ(summary(model_, i, d), PMERR_INFO_NOT_AVAILABLE);  // no record
  ASSERT_EQ(pm::PMallocateSolution(model_), 0);
  SolutionRecord* s = model_->sol;
  struct Case {
    int stored_method, primal_status;
    int code, method;
  } cases[] = {
      {3, 2, 0, 2},     // stored method + 1: the dual simplex
      {-5, 2, 0, -1},   // negative: reported -1
      {0, 12, PMERR_INFO_NOT_AVAILABLE, 0},
      {0, 14, PMERR_INFO_NOT_AVAILABLE, 0},
      {2, 13, PMERR_INFO_NOT_AVAILABLE, 0},
      {-1, 14, 0, -1},  // loaded by a host: zero counts, statuses 13
  };
  for (const Case& c : cases) {
    s->method = c.stored_method;
    s->primal_status = c.primal_status;
    s->sim_iter = 12.9;
    s->pobj = 5.0;
    for (int& v : i) v = -77;
    EXPECT_EQ(summary(model_, i, d), c.code) << c.stored_method << "/" << c.primal_status;
    if (c.code) continue;
    EXPECT_EQ(i[0], c.method);
    if (c.primal_status == 14) {
      EXPECT_EQ(i[2], 0);
      EXPECT_EQ(i[5], 13);
      EXPECT_EQ(i[6], 13);
      EXPECT_EQ(i[7], 13);
      EXPECT_EQ(d[0], 0.0);
    } else {
      EXPECT_EQ(i[2], 12);  // truncated
      EXPECT_EQ(d[0], 5.0);
    }
  }
}

TEST_F(SolutionInfoTest, LoadedSummaryIsReadBack) {
  ASSERT_EQ(load_lp(model_), 0);
  int method = 2, elapsed = 7, sim = 11, bar = 3, nlp = 4, ps = 5, ds = 6, bs = 1;
  double pobj = -1.5, dobj = -1.75, pinf = 1e-9, dinf = 2e-9;
  ASSERT_EQ(PMloadSolutionInfo(model_, &method, &elapsed, &sim, &bar, &nlp, &ps, &ds, &bs, &pobj,
                               &dobj, &pinf, &dinf),
            0);
  int i[8];
  double d[4];
  ASSERT_EQ(summary(model_, i, d), 0);
  const int expect_i[8] = {2, 7, 11, 3, 4, 5, 6, 1};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(i[k], expect_i[k]) << k;
  EXPECT_EQ(d[0], pobj);
  EXPECT_EQ(d[1], dobj);
  EXPECT_EQ(d[2], pinf);
  EXPECT_EQ(d[3], dinf);
  int reported = -1;
  ASSERT_EQ(PMgetInfo(model_, PM_IINFO_METHOD, &reported), 0);
  EXPECT_EQ(reported, 2);
}

// All 25 MIP items through the loader and back.
struct MipItems {
  int status = 0;
  double obj = 0, bound = 0, sim = 0, bar = 0, nlp = 0;
  int lp = 0, branch = 0, active = 0;
  int further[4] = {};
  int cuts[12] = {};
  int load(pPMmodel m, const double* x) {
    return PMloadMIPSolutionInfo(m, x, &status, &obj, &bound, &sim, &bar, &nlp, &lp, &branch,
                                 &active, &further[0], &further[1], &further[2], &further[3],
                                 &cuts[0], &cuts[1], &cuts[2], &cuts[3], &cuts[4], &cuts[5],
                                 &cuts[6], &cuts[7], &cuts[8], &cuts[9], &cuts[10], &cuts[11]);
  }
  int get(pPMmodel m) {
    return PMgetCurrentMIPSolutionInfo(m, &status, &obj, &bound, &sim, &bar, &nlp, &lp, &branch,
                                       &active, &further[0], &further[1], &further[2],
                                       &further[3], &cuts[0], &cuts[1], &cuts[2], &cuts[3],
                                       &cuts[4], &cuts[5], &cuts[6], &cuts[7], &cuts[8], &cuts[9],
                                       &cuts[10], &cuts[11]);
  }
};

TEST_F(SolutionInfoTest, MipItemsLoadAndReadBack) {
  ASSERT_EQ(load_lp(model_, "II"), 0);
  MipItems in, out;
  EXPECT_EQ(out.get(model_), PMERR_INFO_NOT_AVAILABLE);  // no MIP record
  EXPECT_EQ(in.load(model_, nullptr), PMERR_INFO_NOT_AVAILABLE);
  ASSERT_EQ(pm::PMmipallocateSolution(model_), 0);
  in.status = 1;
  in.obj = -2.0;
  in.bound = -2.8;
  in.sim = 40;
  in.bar = 2;
  in.nlp = 1;
  in.lp = 9;
  in.branch = 4;
  in.active = 3;
  for (int k = 0; k < 4; ++k) in.further[k] = 100 + k;
  for (int k = 0; k < 12; ++k) in.cuts[k] = 10 * (k + 1);
  const double x[2] = {2, 0};
  ASSERT_EQ(in.load(model_, x), 0);
  ASSERT_EQ(out.get(model_), 0);
  EXPECT_EQ(out.status, 1);
  EXPECT_EQ(out.obj, -2.0);
  EXPECT_EQ(out.bound, -2.8);
  EXPECT_EQ(out.sim, 40);
  EXPECT_EQ(out.lp, 9);
  EXPECT_EQ(out.active, 3);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(out.further[k], 100 + k);
  for (int k = 0; k < 12; ++k) EXPECT_EQ(out.cuts[k], 10 * (k + 1)) << k;
  EXPECT_EQ(model_->mipsol->primal[0], 2.0);
  // The cut counts are the ones the information items report.
  const int keys[12] = {PM_IINFO_MIP_CONTRA_CUTS, PM_IINFO_MIP_OBJ_CUT,
                        PM_IINFO_MIP_GUB_COVER_CUTS, PM_IINFO_MIP_LIFT_CUTS,
                        PM_IINFO_MIP_FLOW_COVER_CUTS, PM_IINFO_MIP_GOMORY_CUTS,
                        PM_IINFO_MIP_GCD_CUTS, PM_IINFO_MIP_CLIQUE_CUTS,
                        PM_IINFO_MIP_DISAGG_CUTS, PM_IINFO_MIP_PLAN_LOC_CUTS,
                        PM_IINFO_MIP_LATTICE_CUTS, PM_IINFO_MIP_COEF_REDC_CUTS};
  for (int k = 0; k < 12; ++k) {
    int v = -1;
    ASSERT_EQ(PMgetInfo(model_, keys[k], &v), 0) << keys[k];
    EXPECT_EQ(v, 10 * (k + 1)) << keys[k];
  }
  // A second incumbent reports status feasible; an offered objective
  // overrides both.
  model_->mipsol->MIPstatus = 3;
  model_->mipsol->solution_count = 2;
  ASSERT_EQ(out.get(model_), 0);
  EXPECT_EQ(out.status, 5);
  model_->mipsol->override_flag = 1;
  model_->mipsol->override_status = 8;
  model_->mipsol->offered_objective = -1.25;
  ASSERT_EQ(out.get(model_), 0);
  EXPECT_EQ(out.status, 8);
  EXPECT_EQ(out.obj, -1.25);
}

TEST_F(SolutionInfoTest, InfeasibilityOfAMipPoint) {
  // rows: x + 2y <= 4 (L), 3x + y <= 6 (L); bounds [0, 10]
  ASSERT_EQ(load_lp(model_, "IC"), 0);
  struct Case {
    double x, y;
    double integrality, primal;
  } cases[] = {
      {2.5, 0.0, 0.5, 2.5 * 3 - 6},          // 3x + y = 7.5 > 6
      {-2.7, 0.0, 0.3, 2.7},                 // below the lower bound 0
      {1.0, 1.0, 0.0, 0.0},                  // feasible: never negative
      {3e8, 0.0, 0.0, 9e8 - 6},              // too large for the integrality test
      {1.2, 1.5, 0.2, 0.2},                  // x + 2y = 4.2 > 4, 3x + y = 5.1
      {11.0, -0.5, 0.0, 33 - 0.5 - 6},       // bounds 1 and 0.5, row 26.5
  };
  for (const Case& c : cases) {
    const double point[2] = {c.x, c.y};
    double integrality = -1, primal = -1;
    ASSERT_EQ(PMcalinfeasMIPsolution(model_, &integrality, &primal, const_cast<double*>(point)), 0);
    EXPECT_NEAR(integrality, c.integrality, 1e-12) << c.x << "," << c.y;
    EXPECT_NEAR(primal, c.primal, 1e-6) << c.x << "," << c.y;
  }
  double integrality = -1, primal = -1;
  // without a point: the MIP solution, only when it is a solution
  EXPECT_EQ(PMcalinfeasMIPsolution(model_, &integrality, &primal, nullptr), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(integrality, 0.0);
  EXPECT_EQ(primal, 0.0);
  ASSERT_EQ(pm::PMmipallocateSolution(model_), 0);
  model_->mipsol->MIPstatus = 5;
  model_->mipsol->primal[0] = 1.5;
  model_->mipsol->primal[1] = 0.0;
  ASSERT_EQ(PMcalinfeasMIPsolution(model_, &integrality, &primal, nullptr), 0);
  EXPECT_EQ(integrality, 0.5);
  EXPECT_EQ(primal, 0.0);
  model_->mipsol->MIPstatus = 3;
  EXPECT_EQ(PMcalinfeasMIPsolution(model_, &integrality, &primal, nullptr), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMcalinfeasMIPsolution(model_, nullptr, &primal, nullptr), PMERR_NULL_POINTER);
}

TEST_F(SolutionInfoTest, GeneticAlgorithmSolutionNeedsAPopulation) {
  ASSERT_EQ(load_lp(model_), 0);
  EXPECT_EQ(PMloadGASolution(nullptr, 0), PMERR_NULL_POINTER);
  EXPECT_EQ(PMloadGASolution(model_, 0), PMERR_INFO_NOT_AVAILABLE);
}

}  // namespace

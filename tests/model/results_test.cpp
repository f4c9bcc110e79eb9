// Result records: allocation statuses, growth keeping old values, and the
// solution getters reading a record filled by the test.
#include "model/record/model.h"
#include "model/record/results.h"
#include "model_fixture.h"
#include "simplex/record/splex_pam.h"

namespace {

using pm::PMallocateSolution;

TEST_F(ModelTest, FreshSolutionRecordStatuses) {
  SmallLp lp;
  ASSERT_EQ(lp.load(model_), 0);
  ASSERT_EQ(PMallocateSolution(model_), 0);
  const SolutionRecord* s = model_->sol;
  EXPECT_EQ(s->model_status, 12);
  EXPECT_EQ(s->basis_status, 13);
  EXPECT_EQ(s->ipm_status, 13);
  EXPECT_EQ(s->primal_status, 13);
  EXPECT_EQ(s->msw_pobj, 1e30);
  EXPECT_EQ(s->sim_threads, 1);
  EXPECT_EQ(s->time_found, 1e30);
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_OBJSENSE, -1), 0);
  ASSERT_EQ(PMallocateSolution(model_), 0);
  EXPECT_EQ(model_->sol->msw_pobj, -1e30);
  EXPECT_EQ(pm::PMdeleteSolution(&model_->sol), 0);
  EXPECT_EQ(pm::PMdeleteSolution(&model_->sol), 0);  // second time sees NULL
}

TEST_F(ModelTest, GrowthKeepsOldValues) {
  SmallLp lp;
  ASSERT_EQ(lp.load(model_), 0);
  ASSERT_EQ(PMallocateSolution(model_), 0);
  SolutionRecord* s = model_->sol;
  s->slacks[0] = 1.5;
  s->slacks[1] = 2.5;
  s->dual[0] = -1;
  s->dual[1] = -2;
  for (int j = 0; j < 3; ++j) {
    s->primal[j] = j + 10;
    s->reduced_costs[j] = j + 20;
  }
  // The model gains a row and two columns (as a modification would).
  model_->n_cons = 3;
  model_->n_vars = 5;
  ASSERT_EQ(pm::PMreallocateSolution(model_), 0);
  s = model_->sol;
  EXPECT_GE(s->row_capacity, 3);
  EXPECT_GE(s->col_capacity, 5);
  EXPECT_EQ(s->slacks[0], 1.5);
  EXPECT_EQ(s->slacks[1], 2.5);
  EXPECT_EQ(s->slacks[2], 0.0);
  EXPECT_EQ(s->dual[1], -2.0);
  EXPECT_EQ(s->dual[2], 0.0);
  for (int j = 0; j < 3; ++j) {
    EXPECT_EQ(s->primal[j], j + 10);
    EXPECT_EQ(s->reduced_costs[j], j + 20);
  }
  EXPECT_EQ(s->primal[4], 0.0);
  EXPECT_EQ(s->primal_status, 12);
  model_->n_cons = 2;
  model_->n_vars = 3;
}

TEST_F(ModelTest, OtherRecords) {
  EXPECT_EQ(pm::PMgopallocateSolution(model_), PMERR_OUT_OF_MEMORY);  // no columns
  EXPECT_EQ(model_->gopsol, nullptr);
  BlockInfoRecord* block = nullptr;
  ASSERT_EQ(pm::PMallocateBlockInfo(&block, 2, 3), 0);
  EXPECT_STREQ(block->title, "NO_TITLE");
  EXPECT_EQ(block->block_count, 0);
  EXPECT_EQ(block->structure_type, 1);
  EXPECT_EQ(pm::PMdeleteBlockInfo(&block), 0);
  EXPECT_EQ(block, nullptr);
  SmallLp lp;
  ASSERT_EQ(lp.load(model_), 0);
  ASSERT_EQ(pm::PMmipallocateSolution(model_), 0);
  EXPECT_EQ(model_->mipsol->MIPstatus, 12);
  EXPECT_EQ(model_->mipsol->best_bound, -1e30);
  EXPECT_EQ(model_->mipsol->last_branch_status, -1);
  ASSERT_EQ(pm::PMgopallocateSolution(model_), 0);
  EXPECT_EQ(model_->gopsol->GOPstatus, 12);
  ASSERT_EQ(pm::PMallocateIUSInfo(model_), 0);
  EXPECT_EQ(model_->ius_info->level, 2);
  ASSERT_EQ(pm::PMallocateIISInfo(model_), 0);
}

TEST_F(ModelTest, SolutionGettersBeforeAndAfterASolve) {
  double x[3], y[2], s[2], d[3], obj = 0;
  int cs[3], rs[2], status = 0;
  EXPECT_EQ(PMgetPrimalSolution(model_, x), PMERR_INFO_NOT_AVAILABLE);
  SmallLp lp;
  ASSERT_EQ(lp.load(model_), 0);
  EXPECT_EQ(PMgetPrimalSolution(model_, x), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMgetDualSolution(model_, y), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMgetReducedCosts(model_, d), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMgetSlacks(model_, s), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMgetBasis(model_, cs, rs), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMgetObjective(model_, &obj), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMgetSolutionStatus(model_, &status), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMgetMIPSolutionStatus(model_, &status), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMgetPrimalSolution(nullptr, x), PMERR_NULL_POINTER);
  EXPECT_EQ(PMgetPrimalSolution(model_, nullptr), PMERR_NULL_POINTER);

  // The record a solver would leave: x = (0, 1, 0), optimal.
  ASSERT_EQ(PMallocateSolution(model_), 0);
  SolutionRecord* r = model_->sol;
  EXPECT_EQ(PMgetPrimalSolution(model_, x), PMERR_INFO_NOT_AVAILABLE);  // primal status 13
  const double px[] = {0, 1, 0}, py[] = {0, 1}, ps[] = {1, -1}, pd[] = {1, 0, -2};
  for (int j = 0; j < 3; ++j) {
    r->primal[j] = px[j];
    r->reduced_costs[j] = pd[j];
    r->col_basis_status[j] = j == 1 ? 0 : -1;
  }
  for (int i = 0; i < 2; ++i) {
    r->dual[i] = py[i];
    r->slacks[i] = ps[i];
    r->row_basis_status[i] = i == 0 ? 1 : -1;
  }
  r->pobj = 2.5;
  r->model_status = r->primal_status = r->basis_status = 2;
  EXPECT_EQ(PMgetPrimalSolution(model_, x), 0);
  EXPECT_EQ(std::vector<double>(x, x + 3), std::vector<double>(px, px + 3));
  EXPECT_EQ(PMgetDualSolution(model_, y), 0);
  EXPECT_EQ(std::vector<double>(y, y + 2), std::vector<double>(py, py + 2));
  EXPECT_EQ(PMgetSlacks(model_, s), 0);
  EXPECT_EQ(std::vector<double>(s, s + 2), std::vector<double>(ps, ps + 2));
  EXPECT_EQ(PMgetReducedCosts(model_, d), 0);
  EXPECT_EQ(std::vector<double>(d, d + 3), std::vector<double>(pd, pd + 3));
  EXPECT_EQ(PMgetReducedCostsCone(model_, d), 0);
  EXPECT_EQ(std::vector<double>(d, d + 3), std::vector<double>(3, 0.0));
  EXPECT_EQ(PMgetBasis(model_, cs, rs), 0);
  EXPECT_EQ(std::vector<int>(cs, cs + 3), (std::vector<int>{-1, 0, -1}));
  EXPECT_EQ(std::vector<int>(rs, rs + 2), (std::vector<int>{1, -1}));
  EXPECT_EQ(PMgetObjective(model_, &obj), 0);
  EXPECT_EQ(obj, 2.5);
  EXPECT_EQ(PMgetSolutionStatus(model_, &status), 0);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(PMgetErrorRowIndex(model_, &status), PMERR_INFO_NOT_AVAILABLE);
  double sdp[1];
  EXPECT_EQ(PMgetSDPSolution(model_, sdp, sdp), PMERR_INFO_NOT_AVAILABLE);
  // Infeasible or unbounded: nothing is handed out.
  r->model_status = 6;
  EXPECT_EQ(PMgetPrimalSolution(model_, x), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMgetObjective(model_, &obj), PMERR_INFO_NOT_AVAILABLE);
  r->model_status = 11;
  r->error_row = 1;
  EXPECT_EQ(PMgetErrorRowIndex(model_, &status), 0);
  EXPECT_EQ(status, 1);
}

TEST_F(ModelTest, MipStatusAndSolutionRules) {
  SmallLp lp;
  ASSERT_EQ(lp.load(model_), 0);
  ASSERT_EQ(pm::PMmipallocateSolution(model_), 0);
  MIPSolutionRecord* r = model_->mipsol;
  r->primal[0] = 4;
  r->objective = 7;
  double obj = 0, x[3];
  int status = 0;
  struct Row {
    int mip_status, count, override_flag, override_status, reported;
    bool has_solution;
  };
  const Row rows[] = {
      {3, 0, 0, 0, 3, false}, {8, 0, 0, 0, 8, true},  {12, 2, 0, 0, 5, false},
      {1, 0, 0, 0, 1, true},  {12, 0, 1, 9, 9, false}, {5, 3, 0, 0, 5, true},
  };
  for (const Row& row : rows) {
    r->MIPstatus = row.mip_status;
    r->solution_count = row.count;
    r->override_flag = row.override_flag;
    r->override_status = row.override_status;
    EXPECT_EQ(PMgetMIPSolutionStatus(model_, &status), 0);
    EXPECT_EQ(status, row.reported);
    EXPECT_EQ(PMgetMIPSolution(model_, &obj, x), row.has_solution ? 0 : PMERR_INFO_NOT_AVAILABLE);
    if (row.has_solution) {
      EXPECT_EQ(obj, 7.0);
      EXPECT_EQ(x[0], 4.0);
    }
  }
  double bound = 0;
  EXPECT_EQ(PMgetObjBestBound(model_, &bound), 0);
  EXPECT_EQ(bound, -1e30);
}

}  // namespace

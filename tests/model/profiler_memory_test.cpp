// Profiler tables and the solver-memory helpers.
#include <cstdio>
#include <string>

#include "core/alloc.h"
#include "model/record/model.h"
#include "model/info/profiler.h"
#include "model_fixture.h"
#include "simplex/record/splex_pam.h"

namespace {

void collect(pPMmodel, const char* line, void* data) {
  static_cast<std::string*>(data)->append(line);
}

TEST_F(ModelTest, ProfilerTablesLifecycle) {
  int calls = -1;
  double seconds = -1;
  EXPECT_EQ(PMgetProfilerInfo(model_, 12000, &calls, &seconds), PMERR_INFO_NOT_AVAILABLE);
  ASSERT_EQ(pm::PMIprofNew(model_), 0);
  ProfilerEntry* table = model_->profiler_table;
  EXPECT_EQ(pm::PMIprofNew(model_), PMERR_ALREADY_LOADED);
  EXPECT_EQ(model_->profiler_table, table);
  EXPECT_STREQ(PMgetProfilerContext(model_, 12000), "f_spx_begin");
  EXPECT_STREQ(PMgetProfilerContext(model_, 12048), "sz_context_description_048");
  EXPECT_STREQ(PMgetProfilerContext(model_, 12453), "set_up external task");
  EXPECT_STREQ(model_->counter_table[500].name, "last counter entry");
  EXPECT_EQ(PMgetProfilerContext(model_, 12500), nullptr);
  table[0].calls = 3;
  table[0].seconds = 1.25;
  EXPECT_EQ(PMgetProfilerInfo(model_, 12000, &calls, &seconds), 0);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(seconds, 1.25);
  EXPECT_EQ(PMgetProfilerInfo(model_, 12500, &calls, &seconds), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMgetProfilerInfo(nullptr, 12000, &calls, &seconds), PMERR_NULL_POINTER);

  // A hooked model shares the tables; disposing it leaves them intact.
  int error = 0;
  pPMmodel sub = PMcreateModel(env_, &error);
  ASSERT_EQ(pm::PMIprofHook(sub, model_), 0);
  EXPECT_EQ(sub->profiler_table, table);
  pm::PMIprofDispose(sub);
  EXPECT_EQ(sub->profiler_table, nullptr);
  EXPECT_EQ(model_->profiler_table[0].calls, 3);
  // Accumulation from a worker with its own tables.
  ASSERT_EQ(pm::PMIprofNew(sub), 0);
  sub->profiler_table[101].calls = 2;
  sub->profiler_table[101].seconds = 0.5;
  ASSERT_EQ(pm::PMIprofAccum(model_, sub), 0);
  EXPECT_EQ(table[101].calls, 2);
  EXPECT_EQ(table[101].seconds, 0.5);
  PMdeleteModel(&sub);

  // Display needs a positive profiler level and a log function.
  std::string out;
  ASSERT_EQ(PMsetModelLogfunc(model_, collect, &out), 0);
  pm::PMIprofDisplayMode(model_, 128);
  EXPECT_EQ(out, "");
  model_->splex_pam->profiler_level = 128;
  pm::PMIprofDisplayMode(model_, 128);
  EXPECT_NE(out.find("\n\nProfiler results covering region f_spx_begin-f_spx_end\n"),
            std::string::npos);
  char line[128];
  std::snprintf(line, sizeof line, "PRF| %32s (%03d) %10d %10.3f\n", "f_spx_begin", 0, 3, 1.25);
  EXPECT_NE(out.find(line), std::string::npos);
  EXPECT_EQ(out.find("mip root lp"), std::string::npos);  // outside the simplex range
}

TEST_F(ModelTest, ReleasesAcceptNullAndRepeat) {
  PMfreeSolverMemory(nullptr);
  PMfreeHashMemory(nullptr);
  pm::PMfreeRowMemory(nullptr);
  pm::compressQC(nullptr);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(PMfreeSolverMemory(model_), 0);
    EXPECT_EQ(PMfreeNLPSolverMemory(model_), 0);
    EXPECT_EQ(PMfreeHashMemory(model_), 0);
    EXPECT_EQ(PMfreeSolutionMemory(model_), 0);
    EXPECT_EQ(PMfreeMIPSolutionMemory(model_), 0);
    EXPECT_EQ(PMfreeGOPSolutionMemory(model_), 0);
  }
}

TEST_F(ModelTest, CompressQuadraticTerms) {
  // Rows with term counts 3, 0, 2 at starts 0, 3, 5 (holes at 3, 4).
  ASSERT_EQ(pm::IntCalloc(&model_->qc_term_counts, 12, PM_HERE), 0);
  model_->qc_row_indices = model_->qc_term_counts + 3;
  model_->qc_starts = model_->qc_term_counts + 6;
  model_->qc_fourth = model_->qc_term_counts + 9;
  const int counts[] = {3, 0, 2}, rows[] = {-1, 0, 4}, starts[] = {0, 3, 5};
  for (int q = 0; q < 3; ++q) {
    model_->qc_term_counts[q] = counts[q];
    model_->qc_row_indices[q] = rows[q];
    model_->qc_starts[q] = starts[q];
  }
  ASSERT_EQ(pm::IntCalloc(&model_->qc_term_rows, 7, PM_HERE), 0);
  ASSERT_EQ(pm::IntCalloc(&model_->qc_term_first, 7, PM_HERE), 0);
  ASSERT_EQ(pm::IntCalloc(&model_->qc_term_second, 7, PM_HERE), 0);
  ASSERT_EQ(pm::DoubleCalloc(&model_->qc_term_coefs, 7, PM_HERE), 0);
  for (int t = 0; t < 7; ++t) model_->qc_term_coefs[t] = t;
  model_->qc_row_count = 3;
  model_->qc_term_count = 7;
  model_->qc_compact_flag = 1;
  pm::compressQC(model_);
  EXPECT_EQ(model_->qc_row_count, 2);
  EXPECT_EQ(model_->qc_term_count, 5);
  EXPECT_EQ(model_->qc_starts[0], 0);
  EXPECT_EQ(model_->qc_starts[1], 3);
  EXPECT_EQ(model_->qc_term_counts[1], 2);
  EXPECT_EQ(model_->qc_row_indices[1], 4);
  EXPECT_EQ(model_->qc_term_coefs[3], 5.0);
  EXPECT_EQ(model_->qc_term_coefs[4], 6.0);
  EXPECT_EQ(model_->qc_compact_flag, 0);
}

TEST_F(ModelTest, CopyHessian) {
  int error = 0;
  pPMmodel target = PMcreateModel(env_, &error);
  target->hess_nonzeros = 1;
  ASSERT_EQ(pm::DoubleCalloc(&target->hess_values, 1, PM_HERE), 0);
  EXPECT_EQ(pm::PMcopyHessian(model_, target), 0);  // source without a Hessian
  EXPECT_EQ(target->hess_values, nullptr);
  EXPECT_EQ(target->hess_nonzeros, 0);
  model_->n_cons = 1;
  model_->hess_nonzeros = 2;
  ASSERT_EQ(pm::IntCalloc(&model_->hess_first, 2, PM_HERE), 0);
  ASSERT_EQ(pm::IntCalloc(&model_->hess_second, 2, PM_HERE), 0);
  ASSERT_EQ(pm::DoubleCalloc(&model_->hess_values, 2, PM_HERE), 0);
  model_->hess_values[1] = 4.5;
  model_->hess_second[1] = 3;
  EXPECT_EQ(pm::PMcopyHessian(model_, target), 0);
  EXPECT_EQ(target->hess_nonzeros, 2);
  EXPECT_EQ(target->hess_values[1], 4.5);
  EXPECT_EQ(target->hess_second[1], 3);
  model_->n_cons = 0;
  PMdeleteModel(&target);
}

}  // namespace

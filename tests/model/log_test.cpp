// The log path: model lines with their user data, cut long texts, the
// thread tag, the environment fallbacks and the debug hook.
#include <string>

#include "core/env.h"
#include "core/param/param_blocks.h"
#include "model/record/model.h"
#include "model_fixture.h"

namespace {

struct Captured {
  std::vector<std::string> lines;
  std::vector<void*> data;
  std::vector<int> state_during_call;
};

void capture_model_line(pPMmodel model, const char* line, void* data) {
  auto* c = static_cast<Captured*>(data);
  c->lines.emplace_back(line);
  c->data.push_back(data);
  c->state_during_call.push_back(model->callback_in_progress);
}

void capture_env_line(pPMenv, const char* line, void* data) {
  static_cast<Captured*>(data)->lines.emplace_back(line);
}

TEST_F(ModelTest, ModelLinesReachTheHostExactly) {
  Captured c;
  EXPECT_EQ(PMlogmod(model_, 1, "\nno log function %d", 1), 0);
  ASSERT_EQ(PMsetModelLogfunc(model_, capture_model_line, &c), 0);
  EXPECT_EQ(PMlogmod(model_, 0, "\nflag off"), 0);
  EXPECT_EQ(PMlogmod(model_, 3, "\nvalue %d of %s", 7, "x"), 13);
  ASSERT_EQ(c.lines.size(), 1u);
  EXPECT_EQ(c.lines[0], "\nvalue 7 of x");
  EXPECT_EQ(c.data[0], &c);
  EXPECT_EQ(c.state_during_call[0], 0);  // host models: getters work inside
  // Sub-models that relay refuse data queries while their callbacks run.
  model_->callback_location = -1;
  PMlogmod(model_, 1, "x");
  EXPECT_EQ(c.state_during_call.back(), -1);
  EXPECT_EQ(model_->callback_in_progress, 0);
  model_->callback_location = 0;
  // Texts longer than 511 characters are cut to 511.
  const std::string big(2000, 'a');
  EXPECT_EQ(PMlogmod(model_, 1, "%s", big.c_str()), 511);
  EXPECT_EQ(c.lines.back(), big.substr(0, 511));
  EXPECT_EQ(PMlogmod(model_, 1, nullptr), 0);
  // A NULL function stops the lines; a new one starts them again.
  ASSERT_EQ(PMsetModelLogfunc(model_, nullptr, nullptr), 0);
  const size_t before = c.lines.size();
  EXPECT_EQ(PMlogmod(model_, 1, "gone"), 0);
  EXPECT_EQ(c.lines.size(), before);
  ASSERT_EQ(PMsetModelLogfunc(model_, capture_model_line, &c), 0);
  EXPECT_EQ(PMlogmod(model_, 1, "back"), 4);
  EXPECT_EQ(c.lines.back(), "back");
  EXPECT_EQ(PMsetModelLogfunc(nullptr, capture_model_line, &c), PMERR_NULL_POINTER);
}

TEST_F(ModelTest, ThreadTaggedLines) {
  Captured c;
  ASSERT_EQ(PMsetModelLogfunc(model_, capture_model_line, &c), 0);
  EXPECT_EQ(pm::PMlogmodtid(model_, 1, "\nabc"), 4);
  EXPECT_EQ(pm::PMlogmodtid(model_, 1, "abc"), 3);
  ASSERT_EQ(c.lines.size(), 2u);
  EXPECT_EQ(c.lines[0], "\nThread00:  abc");
  EXPECT_EQ(c.lines[1], " Thread00: abc");
  char buffer[300];
  EXPECT_EQ(pm::PMdsprintf(buffer, 1, "v%d", 5), 2);
  EXPECT_STREQ(buffer, "Thread00:v5");
  EXPECT_EQ(pm::PMdsprintf(buffer, 0, "v%d", 5), 0);
}

// The debug hook cannot be removed once set, so the fallbacks without it
// are checked first, in the same test.
TEST_F(ModelTest, EnvironmentLinesFallBackThenDebugHook) {
  testing::internal::CaptureStdout();
  PMlogenv(nullptr, 1, "one");
  PMlogenv(nullptr, 8, "eight");
  PMlogenv(env_, 1, "env-one");
  PMlogenv(env_, 8, "env-eight");
  EXPECT_EQ(PMsetEnvIntParameter(env_, PM_IPARAM_XSOLVER_LOG_LEVEL, -1), 0);
  PMlogenv(env_, 1, "verbose");
  EXPECT_EQ(PMlogenv(env_, 0, "zero"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "eightenv-eightverbose");
  EXPECT_EQ(PMsetEnvIntParameter(env_, PM_IPARAM_XSOLVER_LOG_LEVEL, 0), 0);

  Captured env_lines;
  ASSERT_EQ(PMsetEnvLogfunc(env_, capture_env_line, &env_lines), 0);
  EXPECT_EQ(PMlogenv(env_, 1, "to env %d", 3), 8);
  EXPECT_EQ(env_lines.lines, std::vector<std::string>{"to env 3"});
  EXPECT_EQ(PMsetEnvLogfunc(nullptr, capture_env_line, nullptr), PMERR_NULL_POINTER);
  ASSERT_EQ(PMsetEnvLogfunc(env_, nullptr, nullptr), 0);

  static Captured hooked;  // the hook outlives this test
  EXPECT_EQ(PMsetDbgLogfunc(nullptr, nullptr), PMERR_NULL_POINTER);
  ASSERT_EQ(PMsetDbgLogfunc(capture_env_line, &hooked), 0);
  EXPECT_EQ(PMsetDbgLogfunc(nullptr, nullptr), PMERR_NULL_POINTER);  // the hook stays
  testing::internal::CaptureStdout();
  PMlogenv(env_, 1, "hook-a");
  PMlogenv(nullptr, 8, "hook-b");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(hooked.lines, (std::vector<std::string>{"hook-a", "hook-b"}));
}

}  // namespace

#ifdef _OPENMP
#include <omp.h>

#include <mutex>

namespace {

std::mutex g_lines_mutex;
void capture_locked(pPMmodel, const char* line, void* data) {
  std::lock_guard<std::mutex> lock(g_lines_mutex);
  static_cast<std::vector<std::string>*>(data)->emplace_back(line);
}

TEST_F(ModelTest, WorkerLinesCarryTheirThreadNumber) {
  std::vector<std::string> lines;
  ASSERT_EQ(PMsetModelLogfunc(model_, capture_locked, &lines), 0);
#pragma omp parallel num_threads(4)
  {
    if (omp_get_thread_num() == 3) pm::PMlogmodtid(model_, 1, "\nabc");
  }
  if (lines.empty()) GTEST_SKIP() << "fewer than four OpenMP threads";
  EXPECT_EQ(lines, std::vector<std::string>{"\nThread03:  abc"});
}

}  // namespace
#endif

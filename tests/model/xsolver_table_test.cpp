// Installing and removing an outside solver's table with a test driver.
#include <cstring>
#include <string>

#include "core/alloc.h"
#include "core/env.h"
#include "model/record/model.h"
#include "model/record/xsolver_table.h"
#include "model_fixture.h"
#include "simplex/record/splex_pam.h"

namespace {

struct Driver {
  int delete_env = 0, delete_model = 0, exit_func = 0;
};
Driver g_driver;

int d_delete_env(void** handle) {
  ++g_driver.delete_env;
  *handle = nullptr;
  return 0;
}
void* d_create(pPMmodel, void*, int* error) {
  *error = 0;
  return nullptr;
}
int d_delete_model(void** xmodel) {
  ++g_driver.delete_model;
  *xmodel = nullptr;
  return 0;
}
int d_any() { return 0; }
int d_exit(pPMenv, void*, PMenvExitFunc, void*) {
  ++g_driver.exit_func;
  return 0;
}
void host_exit(pPMenv, const char*, int, void*) {}

template <typename F>
PMxsFunc slot(F f) {
  return reinterpret_cast<PMxsFunc>(f);
}

int install(pPMenv env, int type, bool with_get_info, bool with_exit, bool with_delete_env) {
  static int handle = 0;
  PMxsFunc any = slot(d_any);
  return PMinstalExternalSolver(
      env, type, &handle, with_delete_env ? slot(d_delete_env) : nullptr, slot(d_create),
      slot(d_delete_model), any, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
      nullptr, nullptr, nullptr, nullptr, nullptr, any, any, any, any,
      with_get_info ? any : nullptr, any, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
      with_exit ? slot(d_exit) : nullptr, nullptr, nullptr, nullptr, nullptr);
}

TEST_F(ModelTest, ExternalSolverTableInstallAndRemove) {
  g_driver = {};
  EXPECT_EQ(install(nullptr, 3, true, false, true), PMERR_NULL_POINTER);
  ASSERT_EQ(install(env_, 3, true, false, true), 0);
  auto* record = pm::env_external_solver(env_);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->type, 3);
  EXPECT_NE(record->getInfo, nullptr);
  EXPECT_EQ(record->reserved, nullptr);
  EXPECT_EQ(reinterpret_cast<void*>(record->deleteModel), reinterpret_cast<void*>(d_delete_model));
  // A missing required slot leaves the earlier record in place.
  EXPECT_EQ(install(env_, 4, false, false, true), PMERR_NULL_POINTER);
  EXPECT_EQ(pm::env_external_solver(env_), record);

  // A second installation drops every outside model first.
  int error = 0;
  pPMmodel other = PMcreateModel(env_, &error);
  int task = 0;
  model_->xsolver_task = &task;
  model_->splex_pam->splex_use_external = 3;
  other->splex_pam->splex_use_external = 3;
  ASSERT_EQ(PMsetEnvExitFunc(env_, host_exit, nullptr), 0);
  ASSERT_EQ(install(env_, 5, true, true, true), 0);
  EXPECT_EQ(g_driver.delete_model, 1);
  EXPECT_EQ(g_driver.delete_env, 1);
  EXPECT_EQ(g_driver.exit_func, 1);
  EXPECT_EQ(model_->xsolver_task, nullptr);
  EXPECT_EQ(model_->splex_pam->splex_use_external, 0);
  EXPECT_EQ(other->splex_pam->splex_use_external, 3);

  // Solver memory release drops the outside model through the table.
  model_->xsolver_task = &task;
  EXPECT_EQ(PMfreeSolverMemory(model_), 0);
  EXPECT_EQ(g_driver.delete_model, 2);
  EXPECT_EQ(model_->xsolver_task, nullptr);

  ASSERT_EQ(PMdeleteExternalSolver(env_), 0);
  EXPECT_EQ(pm::env_external_solver(env_), nullptr);
  EXPECT_EQ(PMdeleteExternalSolver(env_), 0);
  EXPECT_EQ(PMdeleteExternalSolver(nullptr), PMERR_NULL_POINTER);
  // Without a table the task handle stays.
  model_->xsolver_task = &task;
  EXPECT_EQ(PMfreeSolverMemory(model_), 0);
  EXPECT_EQ(model_->xsolver_task, &task);
  model_->xsolver_task = nullptr;
  // A record without deleteEnv is freed without calling anything.
  g_driver = {};
  ASSERT_EQ(install(env_, 6, true, false, false), 0);
  EXPECT_EQ(PMdeleteExternalSolver(env_), 0);
  EXPECT_EQ(g_driver.delete_env, 0);
  PMdeleteModel(&other);
}

}  // namespace

namespace {

TEST_F(ModelTest, ExitFunctionChangeReachesTheDriver) {
  g_driver = {};
  ASSERT_EQ(install(env_, 7, true, true, true), 0);
  EXPECT_EQ(g_driver.exit_func, 0);  // no exit function yet
  env_->exit_function = host_exit;
  pm::xsolver_exit_func_changed(env_);
  EXPECT_EQ(g_driver.exit_func, 1);
  pm::release_external_solver(env_);
  EXPECT_EQ(pm::env_external_solver(env_), nullptr);
  EXPECT_EQ(g_driver.delete_env, 1);
}

TEST_F(ModelTest, FileErrorText) {
  int line = -1;
  char text[PM_MAX_ERRMSG_LENGTH] = "junk";
  EXPECT_EQ(PMgetFileError(nullptr, &line, text), 0);
  EXPECT_EQ(line, 0);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(PMgetFileError(model_, &line, text), 0);
  EXPECT_STREQ(text, "");
  const std::string long_text(3000, 'e');
  ASSERT_EQ(pm::CharCalloc(&model_->read_error_text, long_text.size() + 1, PM_HERE), 0);
  std::memcpy(model_->read_error_text, long_text.c_str(), long_text.size());
  model_->read_error_line = 17;
  EXPECT_EQ(PMgetFileError(model_, &line, text), 0);
  EXPECT_EQ(line, 17);
  EXPECT_EQ(std::strlen(text), static_cast<size_t>(PM_MAX_ERRMSG_LENGTH - 1));
}

}  // namespace

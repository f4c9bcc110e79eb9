// A fresh environment and an empty model per test, over any GoogleTest base
// (plain or parameterized).
#pragma once

#include <gtest/gtest.h>

#include "pemlo.h"

namespace pm_test {

template <class Base = ::testing::Test>
class EnvModelTest : public Base {
 protected:
  void SetUp() override {
    int error = -1;
    env_ = PMcreateEnvProdCodeMask(&error, nullptr, nullptr, nullptr, PM_ENVFLAG_NO_ZEFTA);
    ASSERT_NE(env_, nullptr);
    ASSERT_EQ(error, 0);
    model_ = PMcreateModel(env_, &error);
    ASSERT_NE(model_, nullptr);
    ASSERT_EQ(error, 0);
  }
  void TearDown() override {
    if (model_) EXPECT_EQ(PMdeleteModel(&model_), 0);
    if (env_) PMdeleteEnv(&env_);
  }
  pPMenv env_ = nullptr;
  pPMmodel model_ = nullptr;
};

// An environment for tests that create and delete their own models.
class ScopedEnv {
 public:
  ScopedEnv() { env_ = PMcreateEnv(&error_, nullptr); }
  ~ScopedEnv() {
    if (env_) PMdeleteEnv(&env_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  pPMenv get() const { return env_; }

 private:
  int error_ = 0;
  pPMenv env_ = nullptr;
};

// Number of models the environment holds; -1 when it cannot say.
inline int model_count(pPMenv env) {
  int count = -1;
  return PMgetEnvModelCount(env, &count) == 0 ? count : -1;
}

}  // namespace pm_test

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

}  // namespace pm_test

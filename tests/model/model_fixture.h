// A fresh environment per test, and a small LP to load.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "model/model.h"
#include "pemlo.h"

class ModelTest : public ::testing::Test {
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

// 2 rows x 3 columns:  min  x0 + 2 x1 - x2
//   r0:  x0 + 3 x1        <= 4
//   r1:       2 x1 + x2   >= 1
struct SmallLp {
  int m = 2, n = 3;
  std::vector<double> c{1, 2, -1};
  std::vector<double> b{4, 1};
  std::vector<char> senses{'L', 'G'};
  std::vector<int> starts{0, 1, 3, 4};
  std::vector<double> values{1, 3, 2, 1};
  std::vector<int> rows{0, 0, 1, 1};
  std::vector<double> lower{0, -1, 0};
  std::vector<double> upper{10, 5, PM_INFINITY};
  int load(pPMmodel model) const {
    return PMloadLPData(model, m, n, 1, 0.5, c.data(), b.data(), senses.data(),
                        static_cast<int>(values.size()), starts.data(), nullptr, values.data(),
                        rows.data(), lower.data(), upper.data());
  }
};

// Small LPs for the solve tests: an environment and model per test, a log
// capture, and an LP given densely (rows of coefficients) that is loaded
// column-wise.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pemlo.h"

namespace solve_test {

struct DenseLp {
  const char* name;
  int sense;                              // 1 minimize, -1 maximize
  std::vector<std::vector<double>> a;     // m rows of n coefficients
  std::vector<char> types;                // 'L', 'G', 'E'
  std::vector<double> b;
  std::vector<double> c;
  std::vector<double> lower;
  std::vector<double> upper;
  int expected_status;                    // model status after the solve
  double expected_objective;              // when the status is 2
  double constant = 0.0;

  int rows() const { return static_cast<int>(b.size()); }
  int cols() const { return static_cast<int>(c.size()); }

  int load(pPMmodel model) const {
    std::vector<int> starts{0};
    std::vector<int> row_index;
    std::vector<double> values;
    for (int j = 0; j < cols(); ++j) {
      for (int i = 0; i < rows(); ++i) {
        if (a[i][j] != 0.0) {
          row_index.push_back(i);
          values.push_back(a[i][j]);
        }
      }
      starts.push_back(static_cast<int>(values.size()));
    }
    return PMloadLPData(model, rows(), cols(), sense, constant, c.data(), b.data(), types.data(),
                        static_cast<int>(values.size()), starts.data(), nullptr, values.data(),
                        row_index.data(), lower.data(), upper.data());
  }
};

class SolveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    int error = -1;
    env_ = PMcreateEnvProdCodeMask(&error, nullptr, nullptr, nullptr, PM_ENVFLAG_NO_ZEFTA);
    ASSERT_NE(env_, nullptr);
    ASSERT_EQ(error, 0);
    model_ = NewModel();
  }
  void TearDown() override {
    for (pPMmodel& m : extra_) PMdeleteModel(&m);
    if (model_) PMdeleteModel(&model_);
    if (env_) PMdeleteEnv(&env_);
  }
  pPMmodel NewModel() {
    int error = -1;
    pPMmodel m = PMcreateModel(env_, &error);
    EXPECT_EQ(error, 0);
    return m;
  }
  pPMmodel Extra() {
    extra_.push_back(NewModel());
    return extra_.back();
  }
  // Captures the model's log lines into log_.
  void CaptureLog(pPMmodel model) {
    PMsetModelLogfunc(
        model,
        [](pPMmodel, const char* line, void* data) {
          *static_cast<std::string*>(data) += line;
        },
        &log_);
  }

  pPMenv env_ = nullptr;
  pPMmodel model_ = nullptr;
  std::vector<pPMmodel> extra_;
  std::string log_;
};

}  // namespace solve_test

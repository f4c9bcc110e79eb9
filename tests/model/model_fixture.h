// A fresh environment per test, and a small LP to load.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "env_model_fixture.h"
#include "model/record/model.h"
#include "pemlo.h"

using ModelTest = pm_test::EnvModelTest<>;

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

// min -x - y  s.t.  x + 2y <= 4,  3x + y <= 6,  0 <= x, y <= upper: for an
// upper of at least 1.6 the optimum is x = 1.6, y = 1.2, objective -2.8 (the
// two rows are tight). Column types as given (NULL: all continuous).
inline int LoadTwoByTwo(pPMmodel model, double upper, const char* types = nullptr) {
  const double c[2] = {-1, -1}, b[2] = {4, 6}, l[2] = {0, 0}, u[2] = {upper, upper};
  const int starts[3] = {0, 2, 4}, rows[4] = {0, 1, 0, 1};
  const double values[4] = {1, 3, 2, 1};
  const char senses[2] = {'L', 'L'};
  int rc = PMloadLPData(model, 2, 2, 1, 0.0, c, b, senses, 4, starts, nullptr, values, rows, l, u);
  if (rc == 0 && types) rc = PMloadVarType(model, types);
  return rc;
}

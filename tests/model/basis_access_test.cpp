// FTRAN and BTRAN with the final basis agree with a dense solve of the basis
// matrix built from the model's data and the reported basis statuses.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model_fixture.h"
#include "pemlo.h"

namespace {

// min -x0 - 2x1 + 0.5x2, mixed row senses, scaled coefficients, one column
// with only an upper bound (kept mirrored by the simplex).
struct TranLp {
  int m = 3, n = 3;
  std::vector<double> c{-1, -2, 0.5};
  std::vector<double> b{40, 2, 30};
  std::vector<char> senses{'L', 'G', 'L'};
  std::vector<int> starts{0, 3, 6, 8};
  std::vector<double> values{1, 100, 1, 2, 50, 3, 0.01, 1};
  std::vector<int> rows{0, 1, 2, 0, 1, 2, 1, 2};
  std::vector<double> lower{0, 0, -PM_INFINITY};
  std::vector<double> upper{PM_INFINITY, 12, 3};
  int load(pPMmodel model) const {
    return PMloadLPData(model, m, n, 1, 0.0, c.data(), b.data(), senses.data(),
                        static_cast<int>(values.size()), starts.data(), nullptr, values.data(),
                        rows.data(), lower.data(), upper.data());
  }
  // Dense basis matrix: position p holds column j (A_j) or the slack of row
  // i (e_i, as slack = b - a x).
  std::vector<std::vector<double>> basis(const std::vector<int>& cstat,
                                         const std::vector<int>& rstat) const {
    std::vector<std::vector<double>> B(m, std::vector<double>(m, 0.0));
    for (int j = 0; j < n; ++j)
      if (cstat[j] >= 0)
        for (int k = starts[j]; k < starts[j + 1]; ++k) B[rows[k]][cstat[j]] = values[k];
    for (int i = 0; i < m; ++i)
      if (rstat[i] >= 0) B[i][rstat[i]] = 1.0;
    return B;
  }
};

std::vector<double> matvec(const std::vector<std::vector<double>>& A, const std::vector<double>& x,
                           bool transposed) {
  const size_t m = A.size();
  std::vector<double> y(m, 0.0);
  for (size_t i = 0; i < m; ++i)
    for (size_t j = 0; j < m; ++j) y[i] += (transposed ? A[j][i] : A[i][j]) * x[j];
  return y;
}

class BasisAccessTest : public ModelTest {
 protected:
  void solve() {
    ASSERT_EQ(lp_.load(model_), 0);
    int status = 0;
    ASSERT_EQ(PMoptimize(model_, 2, &status), 0);
    ASSERT_EQ(status, 2);
    cstat_.assign(lp_.n, 0);
    rstat_.assign(lp_.m, 0);
    ASSERT_EQ(PMgetBasis(model_, cstat_.data(), rstat_.data()), 0);
  }
  TranLp lp_;
  std::vector<int> cstat_, rstat_;
};

TEST_F(BasisAccessTest, SolvesAgreeWithDenseBasisMatrix) {
  solve();
  const auto B = lp_.basis(cstat_, rstat_);
  const int m = lp_.m;
  for (int transposed = 0; transposed < 2; ++transposed) {
    for (int unit = 0; unit < m; ++unit) {
      int k = 2;
      std::vector<int> in_index{unit, (unit + 1) % m};
      std::vector<double> in_value{1.5, -0.25};
      int out_count = -1;
      std::vector<int> out_index(m, -1);
      std::vector<double> out_value(m, 0.0);
      const int rc = transposed ? PMdoBTRAN(model_, &k, in_index.data(), in_value.data(),
                                            &out_count, out_index.data(), out_value.data())
                                : PMdoFTRAN(model_, &k, in_index.data(), in_value.data(),
                                            &out_count, out_index.data(), out_value.data());
      ASSERT_EQ(rc, 0);
      std::vector<double> w(m, 0.0);
      ASSERT_GE(out_count, 0);
      ASSERT_LE(out_count, m);
      for (int t = 0; t < out_count; ++t) w[out_index[t]] += out_value[t];
      // B w = v (FTRAN) or B' w = v (BTRAN).
      const auto v = matvec(B, w, transposed != 0);
      std::vector<double> expect(m, 0.0);
      expect[in_index[0]] += in_value[0];
      expect[in_index[1]] += in_value[1];
      for (int i = 0; i < m; ++i)
        EXPECT_NEAR(v[i], expect[i], 1e-9) << (transposed ? "BTRAN" : "FTRAN") << " row " << i;
    }
  }
}

TEST_F(BasisAccessTest, RejectsBadCountsAndIndices) {
  solve();
  const int m = lp_.m;
  std::vector<int> out_index(m, -7);
  std::vector<double> out_value(m, 0.0);
  int out_count = -1;
  struct Case {
    int k;
    std::vector<int> index;
  } cases[] = {{-1, {0}}, {m + 1, {0, 1, 2, 0}}, {1, {m}}, {2, {0, -1}}};
  for (auto& c : cases) {
    std::vector<double> values(c.index.size(), 1.0);
    int k = c.k;
    EXPECT_EQ(PMdoFTRAN(model_, &k, c.index.data(), values.data(), &out_count, out_index.data(),
                        out_value.data()),
              PMERR_INDEX_OUT_OF_RANGE);
    EXPECT_EQ(PMdoBTRAN(model_, &k, c.index.data(), values.data(), &out_count, out_index.data(),
                        out_value.data()),
              PMERR_INDEX_OUT_OF_RANGE);
  }
  for (int i = 0; i < m; ++i) EXPECT_EQ(out_index[i], -7);
  // k = 0: a zero result.
  int k = 0;
  ASSERT_EQ(PMdoFTRAN(model_, &k, nullptr, nullptr, &out_count, out_index.data(), out_value.data()),
            0);
  for (int t = 0; t < out_count; ++t) EXPECT_EQ(out_value[t], 0.0);
}

TEST_F(BasisAccessTest, RefusesWithoutBasis) {
  int k = 0, out_count = 0, index = 0;
  double value = 0.0;
  EXPECT_EQ(PMdoFTRAN(nullptr, &k, &index, &value, &out_count, &index, &value), PMERR_NULL_POINTER);
  ASSERT_EQ(lp_.load(model_), 0);
  EXPECT_EQ(PMdoFTRAN(model_, &k, &index, &value, &out_count, &index, &value),
            PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMdoBTRAN(model_, &k, &index, &value, &out_count, &index, &value),
            PMERR_INFO_NOT_AVAILABLE);
}

}  // namespace

// Discrete distribution functions against Boost.Math and direct sums, the
// CDF tables and their readers, and the interpolating variants.
#include <gtest/gtest.h>

#include <boost/math/distributions.hpp>
#include <boost/math/special_functions/beta.hpp>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "pemlo.h"
#include "stats/distributions.h"

namespace {

namespace bm = boost::math;

struct Law {
  std::string name;
  std::function<int(int, double*)> pdf, cdf;
  std::function<int(double, int*)> inv;
  std::function<double(int)> ref_pdf, ref_cdf;
  std::vector<int> points;
};

// Reference of the laws Boost does not have.
double beta_binomial_pdf(int k, int n, double a, double b) {
  if (k < 0 || k > n) return 0.0;
  const long double lc = std::lgamma(n + 1.0L) - std::lgamma(k + 1.0L) - std::lgamma(n - k + 1.0L);
  return static_cast<double>(std::exp(lc + std::log(static_cast<long double>(bm::beta(k + a, n - k + b))) -
                                      std::log(static_cast<long double>(bm::beta(a, b)))));
}
double logarithmic_pdf(int k, double theta) {
  if (k < 1) return 0.0;
  return static_cast<double>(-std::pow(static_cast<long double>(theta), k) /
                             (k * std::log1p(static_cast<long double>(-theta))));
}
template <typename Pdf>
double sum_to(int k, Pdf pdf) {
  long double s = 0;
  for (int j = 0; j <= k; ++j) s += pdf(j);
  return static_cast<double>(s);
}

std::vector<Law> laws() {
  using namespace pm;
  std::vector<Law> v;
  auto boost_law = [&](std::string name, auto d, auto pdf, auto cdf, auto inv, std::vector<int> pts) {
    auto inside = [d](int k) {
      const auto range = bm::support(d);
      return k >= static_cast<double>(range.first) && k <= static_cast<double>(range.second);
    };
    v.push_back(Law{std::move(name), pdf, cdf, inv,
                    [d, inside](int k) { return inside(k) ? bm::pdf(d, k) : 0.0; },
                    [d, inside](int k) {
                      return inside(k) ? bm::cdf(d, k) : (k < static_cast<double>(bm::support(d).first) ? 0.0 : 1.0);
                    },
                    std::move(pts)});
  };
  boost_law("binomial(40,0.3)", bm::binomial(40, 0.3),
            [](int k, double* r) { return PMcalcPdfBinomial(k, 40, r, 0.3); },
            [](int k, double* r) { return PMcalcCdfBinomial(k, 40, r, 0.3); },
            [](double p, int* r) { return PMcalcCdfInverseBinomial(40, r, p, 0.3); },
            std::vector<int>{0, 3, 12, 20, 35, 39});
  boost_law("binomial(5000,0.02)", bm::binomial(5000, 0.02),
            [](int k, double* r) { return PMcalcPdfBinomial(k, 5000, r, 0.02); },
            [](int k, double* r) { return PMcalcCdfBinomial(k, 5000, r, 0.02); },
            [](double p, int* r) { return PMcalcCdfInverseBinomial(5000, r, p, 0.02); },
            std::vector<int>{60, 90, 100, 130, 160});
  boost_law("hypergeometric(N=60,K=25,n=18)", bm::hypergeometric(25, 18, 60),
            [](int k, double* r) { return PMcalcPdfHyperGeometric(k, 60, 25, 18, r); },
            [](int k, double* r) { return PMcalcCdfHyperGeometric(k, 60, 25, 18, r); },
            [](double p, int* r) { return PMcalcCdfInverseHyperGeometric(60, 25, 18, r, p); },
            std::vector<int>{1, 4, 7, 10, 15});
  boost_law("negative binomial(3.5,0.4)", bm::negative_binomial(3.5, 0.4),
            [](int k, double* r) { return PMcalcPdfNegativeBinomial(k, r, 3.5, 0.4); },
            [](int k, double* r) { return PMcalcCdfNegativeBinomial(k, r, 3.5, 0.4); },
            [](double p, int* r) { return PMcalcCdfInverseNegativeBinomial(r, p, 3.5, 0.4); },
            std::vector<int>{0, 2, 5, 9, 30});
  boost_law("negative binomial(20,0.9)", bm::negative_binomial(20, 0.9),
            [](int k, double* r) { return PMcalcPdfNegativeBinomial(k, r, 20, 0.9); },
            [](int k, double* r) { return PMcalcCdfNegativeBinomial(k, r, 20, 0.9); },
            [](double p, int* r) { return PMcalcCdfInverseNegativeBinomial(r, p, 20, 0.9); },
            std::vector<int>{0, 1, 2, 6, 15});
  // Boost's geometric counts failures before the first success, as here.
  boost_law("geometric(0.15)", bm::geometric(0.15),
            [](int k, double* r) { return PMcalcPdfGeometric(k, r, 0.15); },
            [](int k, double* r) { return PMcalcCdfGeometric(k, r, 0.15); },
            [](double p, int* r) { return PMcalcCdfInverseGeometric(r, p, 0.15); },
            std::vector<int>{0, 1, 5, 20, 80});
  boost_law("poisson(3.7)", bm::poisson(3.7),
            [](int k, double* r) { return PMcalcPdfPoisson(k, r, 3.7); },
            [](int k, double* r) { return PMcalcCdfPoisson(k, r, 3.7); },
            [](double p, int* r) { return PMcalcCdfInversePoisson(r, p, 3.7); },
            std::vector<int>{0, 1, 3, 4, 9, 15});
  boost_law("poisson(250)", bm::poisson(250),
            [](int k, double* r) { return PMcalcPdfPoisson(k, r, 250); },
            [](int k, double* r) { return PMcalcCdfPoisson(k, r, 250); },
            [](double p, int* r) { return PMcalcCdfInversePoisson(r, p, 250); },
            std::vector<int>{180, 230, 250, 262, 300});
  v.push_back(Law{"logarithmic(0.7)", [](int k, double* r) { return PMcalcPdfLogarithmic(k, r, 0.7); },
                  [](int k, double* r) { return PMcalcCdfLogarithmic(k, r, 0.7); },
                  [](double p, int* r) { return PMcalcCdfInverseLogarithmic(r, p, 0.7); },
                  [](int k) { return logarithmic_pdf(k, 0.7); },
                  [](int k) { return sum_to(k, [](int j) { return logarithmic_pdf(j, 0.7); }); },
                  {1, 2, 5, 12}});
  v.push_back(Law{"beta-binomial(30,2.5,4)",
                  [](int k, double* r) { return PMcalcPdfBetaBinomial(k, 30, r, 2.5, 4); },
                  [](int k, double* r) { return PMcalcCdfBetaBinomial(k, 30, r, 2.5, 4); },
                  [](double p, int* r) { return PMcalcCdfInverseBetaBinomial(30, r, p, 2.5, 4); },
                  [](int k) { return beta_binomial_pdf(k, 30, 2.5, 4); },
                  [](int k) { return sum_to(k, [](int j) { return beta_binomial_pdf(j, 30, 2.5, 4); }); },
                  {0, 4, 10, 22, 29}});
  return v;
}

TEST(DistDiscrete, ProbabilityCdfAndInverseAgreeWithReference) {
  const double probabilities[] = {1e-6, 0.01, 0.2, 0.5, 0.55, 0.8, 0.99, 0.999999};
  for (const Law& law : laws()) {
    for (int k : law.points) {
      double pdf = -1, cdf = -1;
      ASSERT_EQ(law.pdf(k, &pdf), 0) << law.name << " k=" << k;
      ASSERT_EQ(law.cdf(k, &cdf), 0) << law.name << " k=" << k;
      const double want_pdf = law.ref_pdf(k), want_cdf = law.ref_cdf(k);
      // Table-built laws are normalized to within 1e-13 in total.
      EXPECT_NEAR(pdf, want_pdf, 1e-9 * want_pdf + 2e-13) << law.name << " pdf k=" << k;
      EXPECT_NEAR(cdf, want_cdf, 1e-9 * want_cdf + 2e-13) << law.name << " cdf k=" << k;
    }
    for (double p : probabilities) {
      int k = -7;
      ASSERT_EQ(law.inv(p, &k), 0) << law.name << " p=" << p;
      // The smallest k with F(k) >= p (with the tables' 1e-13 slack).
      EXPECT_GE(law.ref_cdf(k), p - 2e-13) << law.name << " p=" << p << " k=" << k;
      EXPECT_LT(law.ref_cdf(k - 1), p + 2e-13) << law.name << " p=" << p << " k=" << k;
    }
  }
}

TEST(DistDiscrete, BinomialEdges) {
  double s = 0, r = -1;
  for (int k = 0; k <= 10; ++k) {
    ASSERT_EQ(pm::PMcalcPdfBinomial(k, 10, &r, 0.5), 0);
    s += r;
  }
  EXPECT_NEAR(s, 1.0, 1e-13);
  EXPECT_EQ(pm::PMcalcPdfBinomial(11, 10, &r, 0.5), 0);
  EXPECT_EQ(r, 0.0);
  EXPECT_EQ(pm::PMcalcCdfBinomial(11, 10, &r, 0.5), 0);
  EXPECT_EQ(r, 1.0);
  EXPECT_EQ(pm::PMcalcPdfBinomial(-1, 10, &r, 0.5), 0);
  EXPECT_EQ(r, 0.0);
  EXPECT_EQ(pm::PMcalcCdfBinomial(-1, 10, &r, 0.5), 0);
  EXPECT_EQ(r, 0.0);
  // Degenerate success probabilities.
  EXPECT_EQ(pm::PMcalcPdfBinomial(0, 7, &r, 0.0), 0);
  EXPECT_EQ(r, 1.0);
  EXPECT_EQ(pm::PMcalcPdfBinomial(3, 7, &r, 0.0), 0);
  EXPECT_EQ(r, 0.0);
  EXPECT_EQ(pm::PMcalcPdfBinomial(7, 7, &r, 1.0), 0);
  EXPECT_EQ(r, 1.0);
  EXPECT_EQ(pm::PMcalcPdfBinomial(6, 7, &r, 1.0), 0);
  EXPECT_EQ(r, 0.0);
  EXPECT_EQ(pm::PMcalcPdfBinomial(1, 7, &r, 1.5), PMERR_DIST_INVALID_PARAMS);
  // A wide law: the table ends below n and p = 1 reports the truncation.
  int k = 0;
  EXPECT_EQ(pm::PMcalcCdfInverseBinomial(10000, &k, 1.0, 0.5), PMERR_DIST_TRUNCATED);
  EXPECT_LT(k, 10000);
  EXPECT_GT(k, 5000);
  EXPECT_EQ(pm::PMcalcCdfInverseBinomial(10000, &k, 0.5, 0.5), 0);
  EXPECT_EQ(k, 5000);
  // A law spread over more than the scratch table's 20000 cells.
  EXPECT_EQ(pm::PMcalcPdfBinomial(500000000, 1000000000, &r, 0.5), PMERR_ARRAY_OUT_OF_BOUNDS);
  EXPECT_EQ(pm::PMcalcCdfInverseBinomial(10, &k, -0.1, 0.5), PMERR_DIST_INVALID_PROBABILITY);
}

TEST(DistDiscrete, TableReaders) {
  // A hand-made table of values 2..4 with F = 0.2, 0.7, 0.99.
  double table[10] = {703, 10, 2, 4, 5, 0.2, 0.7, 0.99, -1, -1};
  double r = -1;
  int k = -1;
  EXPECT_EQ(pm::PMI_calcDiscretePdf(2, table, &r), 0);
  EXPECT_EQ(r, 0.2);
  EXPECT_EQ(pm::PMI_calcDiscretePdf(3, table, &r), 0);
  EXPECT_NEAR(r, 0.5, 1e-15);
  EXPECT_EQ(pm::PMI_calcDiscretePdf(1, table, &r), PMERR_DIST_TRUNCATED);
  EXPECT_EQ(r, 0.0);
  EXPECT_EQ(pm::PMI_calcDiscreteCdf(1, table, &r), PMERR_DIST_TRUNCATED);
  EXPECT_EQ(r, 0.0);
  EXPECT_EQ(pm::PMI_calcDiscreteCdf(9, table, &r), PMERR_DIST_TRUNCATED);
  EXPECT_EQ(r, 1.0);
  struct { double p; int want; } inverse[] = {{0, 2}, {0.1, 2}, {0.2, 2}, {0.21, 3}, {0.7, 3},
                                              {0.71, 4}, {0.995, 4}, {1, 4}};
  for (const auto& c : inverse) {
    EXPECT_EQ(pm::PMI_calcDiscreteCdfInverse(table, &k, c.p), 0);
    EXPECT_EQ(k, c.want) << c.p;
  }
  table[pm::kCdfHighest] = 7;  // 7 + 5 - 2 cells do not fit a capacity of 10
  r = -1;
  EXPECT_EQ(pm::PMI_calcDiscreteCdf(3, table, &r), PMERR_ARRAY_OUT_OF_BOUNDS);
  EXPECT_EQ(pm::PMI_calcDiscretePdf(3, table, &r), PMERR_ARRAY_OUT_OF_BOUNDS);
  EXPECT_EQ(pm::PMI_calcDiscreteCdfInverse(table, &k, 0.5), PMERR_ARRAY_OUT_OF_BOUNDS);
  EXPECT_EQ(r, -1);
}

TEST(DistDiscrete, TableBuilders) {
  std::vector<double> table(200, 0.0);
  table[pm::kCdfCapacity] = 200;
  ASSERT_EQ(pm::PMgetCdfTableBinomial(30, table.data(), 0.4), 0);
  EXPECT_EQ(table[pm::kCdfId], 701);
  EXPECT_EQ(table[pm::kCdfFirst], 7);
  EXPECT_EQ(table[pm::kCdfParams], 30);
  const int lo = static_cast<int>(table[pm::kCdfLowest]), hi = static_cast<int>(table[pm::kCdfHighest]);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 30);
  for (int k = lo; k <= hi; ++k)
    EXPECT_NEAR(table[7 + k - lo], bm::cdf(bm::binomial(30, 0.4), k), 2e-13) << k;

  ASSERT_EQ(pm::PMgetCdfTableHyperGeometric(10, 3, 8, table.data()), 0);
  EXPECT_EQ(table[pm::kCdfLowest], 1);
  EXPECT_EQ(table[pm::kCdfHighest], 3);
  EXPECT_EQ(table[pm::kCdfFirst], 8);
  EXPECT_NEAR(table[8 + 2], 1.0, 1e-13);

  // Too small for the law: 2350 and the head marked as failed.
  std::vector<double> tiny(12, 0.0);
  tiny[pm::kCdfCapacity] = 12;
  EXPECT_EQ(pm::PMgetCdfTableBinomial(100, tiny.data(), 0.5), PMERR_ARRAY_OUT_OF_BOUNDS);
  EXPECT_EQ(tiny[pm::kCdfId], 0.0);
  EXPECT_EQ(tiny[pm::kCdfParams], 0.0);
}

TEST(DistDiscrete, HypergeometricSupport) {
  double r = -1;
  int k = -1;
  EXPECT_EQ(pm::PMcalcPdfHyperGeometric(0, 10, 3, 8, &r), 0);
  EXPECT_EQ(r, 0.0);
  EXPECT_EQ(pm::PMcalcCdfHyperGeometric(0, 10, 3, 8, &r), 0);
  EXPECT_EQ(r, 0.0);
  EXPECT_EQ(pm::PMcalcCdfHyperGeometric(4, 10, 3, 8, &r), 0);
  EXPECT_EQ(r, 1.0);
  EXPECT_EQ(pm::PMcalcCdfInverseHyperGeometric(10, 3, 8, &k, 1.0), 0);
  EXPECT_EQ(k, 3);
  EXPECT_EQ(pm::PMcalcPdfHyperGeometric(1, 10, 3, 8, &r), 0);
  EXPECT_NEAR(r, bm::pdf(bm::hypergeometric(3, 8, 10), 1), 1e-13);
  EXPECT_EQ(pm::PMcalcPdfHyperGeometric(1, 10, -3, 8, &r), PMERR_DIST_INVALID_PARAMS);
}

TEST(DistDiscrete, PoissonWalkAndPointMass) {
  double r = -1;
  int k = -1;
  // lambda = 0 is the point mass at 0.
  EXPECT_EQ(pm::PMcalcPdfPoisson(0, &r, 0.0), 0);
  EXPECT_EQ(r, 1.0);
  EXPECT_EQ(pm::PMcalcPdfPoisson(2, &r, 0.0), 0);
  EXPECT_EQ(r, 0.0);
  EXPECT_EQ(pm::PMcalcCdfPoisson(0, &r, 0.0), 0);
  EXPECT_EQ(r, 1.0);
  EXPECT_EQ(pm::PMcalcCdfPoisson(-1, &r, 0.0), 0);
  EXPECT_EQ(r, 0.0);
  EXPECT_EQ(pm::PMcalcCdfInversePoisson(&k, 0.7, 0.0), 0);
  EXPECT_EQ(k, 0);
  EXPECT_EQ(pm::PMcalcCdfInversePoisson(&k, 0.5, 0.005), PMERR_DIST_INVALID_PARAMS);
  EXPECT_EQ(pm::PMcalcPdfPoisson(1, &r, -1), PMERR_DIST_INVALID_PARAMS);
  EXPECT_EQ(pm::PMcalcCdfInversePoisson(&k, 0.55, 10), 0);
  EXPECT_EQ(k, 10);
  // The walk's ends for lambda = 50: values from 7 up, 110 the first below 1e-13.
  EXPECT_EQ(pm::PMcalcCdfInversePoisson(&k, 0.0, 50), 0);
  EXPECT_EQ(k, 7);
  EXPECT_EQ(pm::PMcalcCdfInversePoisson(&k, 1.0, 50), 0);
  EXPECT_EQ(k, 110);
  EXPECT_EQ(pm::PMcalcLimitingXPoisson(2, &k, 50), 0);
  EXPECT_EQ(k, 7);
}

TEST(DistDiscrete, GeometricLogarithmicNegativeBinomialBetaBinomialEdges) {
  int k = -1;
  double r = 0;
  struct { double p; int want; } geometric[] = {{0.6, 1}, {0.5, 0}, {0.75, 1}, {-0.2, 0}};
  for (const auto& c : geometric) {
    EXPECT_EQ(pm::PMcalcCdfInverseGeometric(&k, c.p, 0.5), 0);
    EXPECT_EQ(k, c.want) << c.p;
  }
  EXPECT_EQ(pm::PMcalcCdfInverseGeometric(&k, 1.0, 0.5), 0);
  EXPECT_EQ(k, 43);  // first k with 0.5^(k+1) <= 1e-13
  EXPECT_EQ(pm::PMcalcCdfInverseGeometric(&k, 1.2, 0.5), PMERR_DIST_INVALID_PROBABILITY);

  EXPECT_EQ(pm::PMcalcCdfInverseLogarithmic(&k, 0.5, 0.5), 0);
  EXPECT_EQ(k, 1);
  EXPECT_EQ(pm::PMcalcCdfInverseLogarithmic(&k, 0.5, 0.99995), PMERR_DIST_INVALID_PARAMS);
  EXPECT_EQ(pm::PMcalcLimitingXLogarithmic(&k, 0.99995), PMERR_DIST_INVALID_PARAMS);
  EXPECT_EQ(pm::PMcalcCdfLogarithmic(1, &r, 0.99995), 0);  // F(1) is below 0.9
  EXPECT_EQ(pm::PMcalcCdfLogarithmic(100000, &r, 0.99995), PMERR_DIST_INVALID_PARAMS);
  ASSERT_EQ(pm::PMcalcLimitingXLogarithmic(&k, 0.7), 0);
  EXPECT_LT(logarithmic_pdf(k, 0.7), 1e-15);
  EXPECT_GE(logarithmic_pdf(k - 1, 0.7), 1e-15);

  EXPECT_EQ(pm::PMcalcCdfInverseNegativeBinomial(&k, 0.5, 0.05, 0.5), PMERR_DIST_INVALID_PARAMS);
  EXPECT_EQ(pm::PMcalcCdfInverseNegativeBinomial(&k, 0.5, 3, 0.99995), PMERR_DIST_INVALID_PARAMS);
  ASSERT_EQ(pm::PMcalcLimitingXNegativeBinomial(1, &k, 3.5, 0.4), 0);
  const bm::negative_binomial nb(3.5, 0.4);
  EXPECT_LT(bm::pdf(nb, k), 1e-13);
  EXPECT_GE(bm::pdf(nb, k - 1), 1e-13 * (1 - 1e-9));

  EXPECT_EQ(pm::PMcalcCdfInverseBetaBinomial(30, &k, 1.5, 2, 3), PMERR_DIST_INVALID_X);
  EXPECT_EQ(pm::PMcalcCdfInverseBetaBinomial(30, &k, 1.0, 2, 3), 0);
  EXPECT_EQ(k, 30);
}

TEST(DistDiscrete, InterpolatingVariants) {
  double r = -1, at2 = 0, at3 = 0;
  pm::PMcalcPdfBinomial(2, 10, &at2, 0.3);
  pm::PMcalcPdfBinomial(3, 10, &at3, 0.3);
  ASSERT_EQ(pm::PMcalcPdfBinomialLI(&r, 2.5, 10, 0.3), 0);
  EXPECT_NEAR(r, (at2 + at3) / 2, 1e-15);
  // Splitting n too: weight 0.25 on n = 11.
  double n11 = 0;
  pm::PMcalcPdfBinomial(2, 11, &n11, 0.3);
  ASSERT_EQ(pm::PMcalcPdfBinomialLI(&r, 2.0, 10.25, 0.3), 0);
  EXPECT_NEAR(r, 0.75 * at2 + 0.25 * n11, 1e-15);
  ASSERT_EQ(pm::PMcalcCdfPoissonLI(&r, 3.25, 2.0), 0);
  double c3 = 0, c4 = 0;
  pm::PMcalcCdfPoisson(3, &c3, 2.0);
  pm::PMcalcCdfPoisson(4, &c4, 2.0);
  EXPECT_NEAR(r, 0.75 * c3 + 0.25 * c4, 1e-15);
  int k10 = 0, k11 = 0;
  pm::PMcalcCdfInverseBinomial(10, &k10, 0.9, 0.5);
  pm::PMcalcCdfInverseBinomial(11, &k11, 0.9, 0.5);
  ASSERT_EQ(pm::PMcalcCdfInverseBinomialLI(&r, 0.9, 10.5, 0.5), 0);
  EXPECT_NEAR(r, (k10 + k11) / 2.0, 1e-15);
  ASSERT_EQ(pm::PMcalcPdfHyperGeometricLI(&r, 1, 10, 3, 8), 0);
  EXPECT_NEAR(r, bm::pdf(bm::hypergeometric(3, 8, 10), 1), 1e-13);
  EXPECT_EQ(pm::PMcalcPdfGeometricLI(&r, 1.5, 2.0), PMERR_DIST_INVALID_PARAMS);
  ASSERT_EQ(pm::PMcalcCdfBetaBinomialLI(&r, 4.5, 30, 2.5, 4), 0);
  EXPECT_NEAR(r, (beta_binomial_pdf(0, 30, 2.5, 4) * 0 + sum_to(4, [](int j) { return beta_binomial_pdf(j, 30, 2.5, 4); }) +
                  sum_to(5, [](int j) { return beta_binomial_pdf(j, 30, 2.5, 4); })) / 2,
              1e-12);
}

}  // namespace

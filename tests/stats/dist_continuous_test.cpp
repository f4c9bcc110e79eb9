// Continuous distribution functions against Boost.Math (an independent
// implementation used only here), plus the truncation and point-mass rules.
#include <gtest/gtest.h>

#include <boost/math/distributions.hpp>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "pemlo.h"
#include "stats/distributions.h"

namespace {

namespace bm = boost::math;

using Fn = std::function<int(double*, double)>;
using Ref = std::function<double(double)>;

struct Law {
  std::string name;
  Fn pdf, cdf, inv;
  Ref ref_pdf, ref_cdf, ref_inv;
  std::vector<double> points;
  double tol;      // relative tolerance of density and distribution function
  double inv_tol;  // relative tolerance of the inverse
  double pmax = 0.999999;
  double inv_offset = 0;  // location subtracted before the relative comparison  // probabilities outside [1 - pmax, pmax] lie beyond the truncation
};

template <typename D>
Law make(std::string name, D d, Fn pdf, Fn cdf, Fn inv, std::vector<double> points, double tol,
         double inv_tol) {
  return Law{std::move(name), std::move(pdf), std::move(cdf), std::move(inv),
             [d](double x) { return bm::pdf(d, x); }, [d](double x) { return bm::cdf(d, x); },
             [d](double p) { return bm::quantile(d, p); }, std::move(points), tol, inv_tol};
}

std::vector<Law> laws() {
  using namespace pm;
  std::vector<Law> v;
  // Normal: erf-based distribution function, quantile without refinement
  // (about 1.2e-9 relative).
  v.push_back(make("normal(1,2)", bm::normal(1, 2),
                   [](double* r, double x) { return PMcalcPdfNormal(r, x, 1, 2); },
                   [](double* r, double x) { return PMcalcCdfNormal(r, x, 1, 2); },
                   [](double* r, double p) { return PMcalcCdfInverseNormal(r, p, 1, 2); },
                   {-7, -3, 0, 1, 2.5, 6, 9}, 1e-9, 1.5e-9));
  v.back().ref_inv = [](double p) { return 1 + 2 * bm::quantile(bm::normal(0, 1), p); };
  v.back().inv_offset = 1;  // the quantile's accuracy is relative in z = (x - 1) / 2
  v.push_back(make("lognormal(0.5,0.8)", bm::lognormal(0.5, 0.8),
                   [](double* r, double x) { return PMcalcPdfLogNormal(r, x, 0.5, 0.8); },
                   [](double* r, double x) { return PMcalcCdfLogNormal(r, x, 0.5, 0.8); },
                   [](double* r, double p) { return PMcalcCdfInverseLogNormal(r, p, 0.5, 0.8); },
                   {0.1, 0.5, 1, 1.6, 4, 20}, 1e-9, 1.5e-9 * 3));
  v.push_back(make("cauchy(-1,3)", bm::cauchy(-1, 3),
                   [](double* r, double x) { return PMcalcPdfCauchy(r, x, -1, 3); },
                   [](double* r, double x) { return PMcalcCdfCauchy(r, x, -1, 3); },
                   [](double* r, double p) { return PMcalcCdfInverseCauchy(r, p, -1, 3); },
                   {-1000, -5, -1, 0, 2, 300}, 1e-12, 1e-12));
  v.push_back(make("gumbel(2,1.5)", bm::extreme_value(2, 1.5),
                   [](double* r, double x) { return PMcalcPdfGumbel(r, x, 2, 1.5); },
                   [](double* r, double x) { return PMcalcCdfGumbel(r, x, 2, 1.5); },
                   [](double* r, double p) { return PMcalcCdfInverseGumbel(r, p, 2, 1.5); },
                   {-2, 0, 2, 3, 8, 30}, 1e-12, 1e-12));
  v.push_back(make("laplace(1,0.5)", bm::laplace(1, 0.5),
                   [](double* r, double x) { return PMcalcPdfLaplace(r, x, 1, 0.5); },
                   [](double* r, double x) { return PMcalcCdfLaplace(r, x, 1, 0.5); },
                   [](double* r, double p) { return PMcalcCdfInverseLaplace(r, p, 1, 0.5); },
                   {-5, 0, 1, 1.2, 4, 10}, 1e-12, 1e-12));
  v.push_back(make("logistic(0,2)", bm::logistic(0, 2),
                   [](double* r, double x) { return PMcalcPdfLogistic(r, x, 0, 2); },
                   [](double* r, double x) { return PMcalcCdfLogistic(r, x, 0, 2); },
                   [](double* r, double p) { return PMcalcCdfInverseLogistic(r, p, 0, 2); },
                   {-30, -4, 0, 1, 7, 40}, 1e-12, 1e-12));
  v.push_back(make("beta(2.5,3.7)", bm::beta_distribution<>(2.5, 3.7),
                   [](double* r, double x) { return PMcalcPdfBeta(r, x, 2.5, 3.7); },
                   [](double* r, double x) { return PMcalcCdfBeta(r, x, 2.5, 3.7); },
                   [](double* r, double p) { return PMcalcCdfInverseBeta(r, p, 2.5, 3.7); },
                   {0.001, 0.1, 0.4, 0.5, 0.8, 0.99}, 1e-9, 1e-9));
  v.push_back(make("beta(0.5,0.5)", bm::beta_distribution<>(0.5, 0.5),
                   [](double* r, double x) { return PMcalcPdfBeta(r, x, 0.5, 0.5); },
                   [](double* r, double x) { return PMcalcCdfBeta(r, x, 0.5, 0.5); },
                   [](double* r, double p) { return PMcalcCdfInverseBeta(r, p, 0.5, 0.5); },
                   {1e-6, 0.2, 0.5, 0.93}, 1e-9, 1e-9));
  v.push_back(make("gamma(s=2,k=3)", bm::gamma_distribution<>(3, 2),
                   [](double* r, double x) { return PMcalcPdfGamma(r, x, 2, 3); },
                   [](double* r, double x) { return PMcalcCdfGamma(r, x, 2, 3); },
                   [](double* r, double p) { return PMcalcCdfInverseGamma(r, p, 2, 3); },
                   {0.05, 1, 4, 6, 15, 40}, 1e-9, 1e-9));
  v.push_back(make("gamma(s=0.5,k=0.3)", bm::gamma_distribution<>(0.3, 0.5),
                   [](double* r, double x) { return PMcalcPdfGamma(r, x, 0.5, 0.3); },
                   [](double* r, double x) { return PMcalcCdfGamma(r, x, 0.5, 0.3); },
                   [](double* r, double p) { return PMcalcCdfInverseGamma(r, p, 0.5, 0.3); },
                   {1e-4, 0.01, 0.2, 1, 5}, 1e-9, 1e-9));
  // A scale this large puts the whole law beyond 9999999; its density never
  // exceeds about 1e-9, so the limiting density 1e-13 truncates it above
  // the 0.9999 quantile.
  v.push_back(make("gamma(s=3e8,k=2.5)", bm::gamma_distribution<>(2.5, 3e8),
                   [](double* r, double x) { return PMcalcPdfGamma(r, x, 3e8, 2.5); },
                   [](double* r, double x) { return PMcalcCdfGamma(r, x, 3e8, 2.5); },
                   [](double* r, double p) { return PMcalcCdfInverseGamma(r, p, 3e8, 2.5); },
                   {1e7, 3e8, 1e9, 4e9}, 1e-9, 1e-9));
  v.back().pmax = 0.99;
  v.push_back(make("chi-square(7)", bm::chi_squared(7),
                   [](double* r, double x) { return PMcalcPdfChiSquare(r, x, 7); },
                   [](double* r, double x) { return PMcalcCdfChiSquare(r, x, 7); },
                   [](double* r, double p) { return PMcalcCdfInverseChiSquare(r, p, 7); },
                   {0.5, 3, 7, 12, 30}, 1e-9, 1e-9));
  v.push_back(make("exponential(0.25)", bm::exponential(0.25),
                   [](double* r, double x) { return PMcalcPdfExponential(r, x, 0.25); },
                   [](double* r, double x) { return PMcalcCdfExponential(r, x, 0.25); },
                   [](double* r, double p) { return PMcalcCdfInverseExponential(r, p, 0.25); },
                   {0.01, 1, 4, 20, 60}, 1e-9, 1e-9));
  v.push_back(make("F(5,8)", bm::fisher_f(5, 8),
                   [](double* r, double x) { return PMcalcPdfFDist(r, x, 5, 8); },
                   [](double* r, double x) { return PMcalcCdfFDist(r, x, 5, 8); },
                   [](double* r, double p) { return PMcalcCdfInverseFDist(r, p, 5, 8); },
                   {0.05, 0.5, 1, 3, 10, 40}, 1e-9, 1e-9));
  v.push_back(make("F(1,3)", bm::fisher_f(1, 3),
                   [](double* r, double x) { return PMcalcPdfFDist(r, x, 1, 3); },
                   [](double* r, double x) { return PMcalcCdfFDist(r, x, 1, 3); },
                   [](double* r, double p) { return PMcalcCdfInverseFDist(r, p, 1, 3); },
                   {1e-3, 0.2, 1, 8, 100}, 1e-9, 1e-9));
  v.push_back(make("student t(4.5)", bm::students_t(4.5),
                   [](double* r, double x) { return PMcalcPdfStudentsT(r, x, 4.5); },
                   [](double* r, double x) { return PMcalcCdfStudentsT(r, x, 4.5); },
                   [](double* r, double p) { return PMcalcCdfInverseStudentsT(r, p, 4.5); },
                   {-40, -3, -0.5, 0, 0.2, 2, 25}, 1e-9, 1e-9));
  v.push_back(make("student t(0.6) heavy tail", bm::students_t(0.6),
                   [](double* r, double x) { return PMcalcPdfStudentsT(r, x, 0.6); },
                   [](double* r, double x) { return PMcalcCdfStudentsT(r, x, 0.6); },
                   [](double* r, double p) { return PMcalcCdfInverseStudentsT(r, p, 0.6); },
                   {-1e4, -2, 0.3, 50, 1e5}, 1e-9, 1e-9));
  v.back().pmax = 0.9999;  // the density falls to 1e-13 near 4.7e7
  v.push_back(make("pareto(2,3)", bm::pareto(2, 3),
                   [](double* r, double x) { return PMcalcPdfPareto(r, x, 2, 3); },
                   [](double* r, double x) { return PMcalcCdfPareto(r, x, 2, 3); },
                   [](double* r, double p) { return PMcalcCdfInversePareto(r, p, 2, 3); },
                   {2, 2.5, 4, 30, 100}, 1e-12, 1e-12));
  v.push_back(make("weibull(s=2,k=1.5)", bm::weibull(1.5, 2),
                   [](double* r, double x) { return PMcalcPdfWeibull(r, x, 2, 1.5); },
                   [](double* r, double x) { return PMcalcCdfWeibull(r, x, 2, 1.5); },
                   [](double* r, double p) { return PMcalcCdfInverseWeibull(r, p, 2, 1.5); },
                   {0.01, 0.5, 2, 5, 9}, 1e-12, 1e-12));
  v.push_back(make("triangular(1,5,2)", bm::triangular(1, 2, 5),
                   [](double* r, double x) { return PMcalcPdfTriangular(r, x, 1, 5, 2); },
                   [](double* r, double x) { return PMcalcCdfTriangular(r, x, 1, 5, 2); },
                   [](double* r, double p) { return PMcalcCdfInverseTriangular(r, p, 1, 5, 2); },
                   {1.1, 1.9, 2, 3, 4.99}, 1e-13, 1e-13));
  v.push_back(make("uniform(-2,3)", bm::uniform(-2, 3),
                   [](double* r, double x) { return PMcalcPdfUniform(r, x, -2, 3); },
                   [](double* r, double x) { return PMcalcCdfUniform(r, x, -2, 3); },
                   [](double* r, double p) { return PMcalcCdfInverseUniform(r, p, -2, 3); },
                   {-1.9, 0, 2.5}, 1e-14, 1e-14));
  return v;
}

bool close(double got, double want, double rel) {
  return std::fabs(got - want) <= rel * std::fabs(want) + 1e-300;
}

TEST(DistContinuous, DensityCdfAndInverseAgreeWithBoost) {
  const double probabilities[] = {1e-9, 1e-4, 0.01, 0.2, 0.5, 0.77, 0.99, 0.999999};
  // An inverse passes when it is relatively close to the reference quantile
  // or, for the root searches, when the reference distribution function at
  // the answer meets p within the search's stopping rule (|F - p| at most
  // 1e-17 (1 + |x|)) plus the 1e-10 relative accuracy of the log-gamma
  // series under the special functions.
  for (const Law& law : laws()) {
    for (double x : law.points) {
      double pdf = -1, cdf = -1;
      ASSERT_EQ(law.pdf(&pdf, x), 0) << law.name << " x=" << x;
      ASSERT_EQ(law.cdf(&cdf, x), 0) << law.name << " x=" << x;
      EXPECT_PRED3(close, pdf, law.ref_pdf(x), law.tol) << law.name << " pdf x=" << x;
      EXPECT_PRED3(close, cdf, law.ref_cdf(x), law.tol) << law.name << " cdf x=" << x;
    }
    for (double p : probabilities) {
      if (p > law.pmax || p < 1 - law.pmax) continue;
      double x = -1;
      ASSERT_EQ(law.inv(&x, p), 0) << law.name << " p=" << p;
      const double want = law.ref_inv(p);
      const bool near =
          std::fabs(x - want) <= law.inv_tol * std::fabs(want - law.inv_offset) + 1e-17;
      const double residual = std::fabs(law.ref_cdf(x) - p);
      const bool meets = residual <= 1e-10 * std::min(p, 1 - p) + 1.1e-17 * (1 + std::fabs(x));
      EXPECT_TRUE(near || meets) << law.name << " p=" << p << " got " << x << " want " << want
                                 << " residual " << residual;
    }
  }
}

TEST(DistContinuous, NormalTruncationAndPointMass) {
  double r = -1;
  EXPECT_EQ(pm::PMcalcPdfNormal(&r, 3, 3, 0), 0);
  EXPECT_EQ(r, 1e30);
  EXPECT_EQ(pm::PMcalcPdfNormal(&r, 3.1, 3, 0), 0);
  EXPECT_EQ(r, 0.0);
  EXPECT_EQ(pm::PMcalcCdfNormal(&r, std::nextafter(3.0, 0.0), 3, 0), 0);
  EXPECT_EQ(r, 0.0);
  EXPECT_EQ(pm::PMcalcCdfNormal(&r, 3, 3, 0), 0);
  EXPECT_EQ(r, 1.0);
  EXPECT_EQ(pm::PMcalcCdfInverseNormal(&r, 0.3, 3, 0), 0);
  EXPECT_EQ(r, 3.0);
  r = -5;
  EXPECT_EQ(pm::PMcalcPdfNormal(&r, 0, 0, -1), PMERR_DIST_INVALID_SD);
  EXPECT_EQ(pm::PMcalcCdfInverseNormal(&r, 1.5, 0, 1), PMERR_DIST_INVALID_PROBABILITY);
  EXPECT_EQ(r, -5);
  EXPECT_EQ(pm::PMcalcPdfNormal(&r, 10 + 2 * 8.2, 10, 2), 0);
  EXPECT_EQ(r, 0.0);
  EXPECT_EQ(pm::PMcalcCdfNormal(&r, 10 + 2 * 8.2, 10, 2), 0);
  EXPECT_EQ(r, 1.0);
  EXPECT_EQ(pm::PMcalcCdfInverseNormal(&r, 1.0, 10, 2), 0);
  EXPECT_EQ(r, 10 + 2 * 8.199980227013494);
}

TEST(DistContinuous, LocationScaleEndsAndDerivatives) {
  double r = 0;
  EXPECT_EQ(pm::PMcalcCdfInverseCauchy(&r, 0, 1, 2), 0);
  EXPECT_DOUBLE_EQ(r, 1 - 17841241.161529936 * 2);
  EXPECT_EQ(pm::PMcalcCdfInverseGumbel(&r, 1, 1, 2), 0);
  EXPECT_DOUBLE_EQ(r, 1 + 34.35820154965546 * 2);
  EXPECT_EQ(pm::PMcalcCdfInverseGumbel(&r, 0, 1, 2), 0);
  EXPECT_DOUBLE_EQ(r, 1 - 3.643261368614092 * 2);
  EXPECT_EQ(pm::PMcalcPdfCauchy(&r, 0, 0, -1), PMERR_DIST_SCALE_OUT_OF_RANGE);

  r = 42;
  EXPECT_EQ(pm::PMcalcFirstPdfDerivativeLaplace(&r, 1, 1, 2), PMERR_DIST_NO_DERIVATIVE);
  EXPECT_EQ(r, 42);
  EXPECT_EQ(pm::PMcalcPdfLogNormal(&r, 0, 0, 1), 0);
  EXPECT_EQ(r, 0.0);
  EXPECT_EQ(pm::PMcalcCdfLogNormal(&r, -1, 0, 1), 0);
  EXPECT_EQ(r, 0.0);
  EXPECT_EQ(pm::PMcalcPdfLogNormal(&r, 1, 0, 0), PMERR_DIST_INVALID_SD);
  EXPECT_EQ(pm::PMcalcFirstPdfDerivativeLogNormal(&r, 0, 0, 1), PMERR_DIST_INVALID_X);

  // Derivatives against central differences of the densities.
  struct D { const char* name; std::function<int(double*, double)> pdf, der; double x; };
  const D cases[] = {
      {"cauchy", [](double* o, double x) { return pm::PMcalcPdfCauchy(o, x, 1, 2); },
       [](double* o, double x) { return pm::PMcalcFirstPdfDerivativeCauchy(o, x, 1, 2); }, 2.5},
      {"gumbel", [](double* o, double x) { return pm::PMcalcPdfGumbel(o, x, 1, 2); },
       [](double* o, double x) { return pm::PMcalcFirstPdfDerivativeGumbel(o, x, 1, 2); }, 0.3},
      {"laplace", [](double* o, double x) { return pm::PMcalcPdfLaplace(o, x, 1, 2); },
       [](double* o, double x) { return pm::PMcalcFirstPdfDerivativeLaplace(o, x, 1, 2); }, -0.7},
      {"logistic", [](double* o, double x) { return pm::PMcalcPdfLogistic(o, x, 1, 2); },
       [](double* o, double x) { return pm::PMcalcFirstPdfDerivativeLogistic(o, x, 1, 2); }, 3},
      {"lognormal", [](double* o, double x) { return pm::PMcalcPdfLogNormal(o, x, 0.2, 0.7); },
       [](double* o, double x) { return pm::PMcalcFirstPdfDerivativeLogNormal(o, x, 0.2, 0.7); }, 1.7},
      {"weibull", [](double* o, double x) { return pm::PMcalcPdfWeibull(o, x, 2, 2.5); },
       [](double* o, double x) { return pm::PMcalcFirstPdfDerivativeWeibull(o, x, 2, 2.5); }, 1.1},
      {"triangular", [](double* o, double x) { return pm::PMcalcPdfTriangular(o, x, 0, 4, 1); },
       [](double* o, double x) { return pm::PMcalcFirstPdfDerivativeTriangular(o, x, 0, 4, 1); }, 2},
  };
  for (const D& c : cases) {
    double up = 0, down = 0, der = 0;
    const double h = 1e-5;
    ASSERT_EQ(c.pdf(&up, c.x + h), 0);
    ASSERT_EQ(c.pdf(&down, c.x - h), 0);
    ASSERT_EQ(c.der(&der, c.x), 0) << c.name;
    EXPECT_NEAR(der, (up - down) / (2 * h), 1e-7) << c.name;
  }
}

TEST(DistContinuous, GammaFamilyEdges) {
  double r = -1;
  // Integral and nearly integral shapes take the factorial path.
  double a = 0, b = 0;
  pm::PMcalcPdfGamma(&a, 1, 1, 3);
  pm::PMcalcPdfGamma(&b, 1, 1, 2.9999999999999);
  EXPECT_NEAR(a, 0.5 * std::exp(-1.0), 1e-15);
  EXPECT_EQ(a, b);
  // Far right tail: above the upper limiting point the distribution function reads 1.
  double upper = 0;
  ASSERT_EQ(pm::PMcalcLimitingXGamma(&upper, 1, 3, 1), 0);
  double f = 0;
  pm::PMI_calcPdfGammaForLimit(&f, upper, 1, 3);
  EXPECT_NEAR(f, 1e-13, 1.1e-17 * (1 + upper));
  EXPECT_EQ(pm::PMcalcCdfGamma(&r, upper * 1.01, 1, 3), 0);
  EXPECT_EQ(r, 1.0);
  EXPECT_EQ(pm::PMcalcCdfInverseGamma(&r, 0, 1, 0.5), 0);
  EXPECT_EQ(r, 0.0);
  EXPECT_EQ(pm::PMcalcLimitingXGamma(&r, 1, 0.5, 2), PMERR_DIST_NO_PDF_LIMIT);
  EXPECT_EQ(pm::PMcalcCdfGamma(&r, 1e15 + 1e7, 1, 1e15), 0);
  EXPECT_NEAR(r, bm::cdf(bm::normal(0, 1), 1e7 / std::sqrt(1e15)), 1e-12);
  EXPECT_EQ(pm::PMcalcPdfExponential(&r, 0, 2), 0);
  EXPECT_EQ(r, 0.0);
  EXPECT_EQ(pm::PMcalcPdfExponential(&r, -1, 2), 0);
  EXPECT_EQ(r, 0.0);
  EXPECT_EQ(pm::PMcalcPdfGamma(&r, 1, 0, 1), PMERR_DIST_SCALE_OUT_OF_RANGE);
  EXPECT_EQ(pm::PMcalcPdfGamma(&r, 1, 1, 0), PMERR_DIST_SHAPE_OUT_OF_RANGE);
  EXPECT_EQ(pm::PMcalcPdfChiSquare(&r, 1, 0), PMERR_DIST_INVALID_PARAMS);

  // F: above the upper point reads 1; inverse with d1 = 2 at p = 0 is 0.
  ASSERT_EQ(pm::PMcalcLimitingXFDist(1, &upper, 5, 8), 0);
  EXPECT_EQ(pm::PMcalcCdfFDist(&r, upper * 2, 5, 8), 0);
  EXPECT_EQ(r, 1.0);
  EXPECT_EQ(pm::PMcalcCdfInverseFDist(&r, 0, 2, 8), 0);
  EXPECT_EQ(r, 0.0);
  EXPECT_EQ(pm::PMcalcLimitingXFDist(2, &r, 2, 8), PMERR_DIST_NO_PDF_LIMIT);

  // Student t: closed-form limiting points where the density is 1e-13.
  double lo = 0, hi = 0;
  ASSERT_EQ(pm::PMcalcLimitingXStudentsT(&lo, &hi, 3), 0);
  EXPECT_EQ(lo, -hi);
  EXPECT_NEAR(bm::pdf(bm::students_t(3), hi), 1e-13, 1e-19);
  EXPECT_EQ(pm::PMcalcCdfInverseStudentsT(&r, 1, 3), 0);
  EXPECT_EQ(r, hi);
  EXPECT_EQ(pm::PMcalcCdfInverseStudentsT(&r, 0.5, 3), 0);
  EXPECT_NEAR(r, 0.0, 1e-10);  // ln B from the log-gamma series biases F(0) by ~1e-11
}

TEST(DistContinuous, HeavyTailQuantilesBeyondTheOldSearchRange) {
  // The 1 - 1.5e-5 quantile of t(0.6) lies beyond 9999999 and inside the
  // limiting points (about +-4.7e7). The search stops once |F - p| is at
  // most 1e-17 (1 + |x|), checked here with the reference F.
  const bm::students_t t06(0.6);
  ASSERT_GT(bm::quantile(t06, 1 - 1.5e-5), 1e7);
  for (double p : {1 - 1.5e-5, 1.5e-5}) {
    double r = 0;
    ASSERT_EQ(pm::PMcalcCdfInverseStudentsT(&r, p, 0.6), 0);
    EXPECT_GT(std::fabs(r), 1e7);
    EXPECT_NEAR(bm::cdf(t06, r), p, 1.1e-17 * (1 + std::fabs(r)) + 1e-10 * 1.5e-5) << p;
  }
  // Weibull with a scale of 1e6: the density reaches 1e-13 near 1.6e7.
  double upper = 0;
  ASSERT_EQ(pm::PMcalcLimitingXWeibull(&upper, 1e6, 1), 0);
  EXPECT_GT(upper, 9999999.0);
  EXPECT_NEAR(bm::pdf(bm::weibull(1, 1e6), upper), 1e-13, 1.1e-17 * (1 + upper));
}

TEST(DistContinuous, ParetoWeibullTriangularUniformEdges) {
  double upper = 0, r = 0;
  ASSERT_EQ(pm::PMcalcLimitingXPareto(&upper, 1, 2), 0);
  EXPECT_NEAR(upper, std::exp((std::log(2.0) + 29.933606208922594) / 3), 1e-9);
  EXPECT_EQ(pm::PMcalcPdfPareto(&r, upper * 1.5, 1, 2), PMERR_DIST_TRUNCATED);
  EXPECT_EQ(r, 0.0);
  EXPECT_EQ(pm::PMcalcCdfInversePareto(&r, 1, 1, 2), 0);
  EXPECT_EQ(r, upper);
  EXPECT_EQ(pm::PMcalcPdfPareto(&r, 2, 0, 2), PMERR_DIST_SCALE_OUT_OF_RANGE);
  EXPECT_EQ(pm::PMcalcPdfPareto(&r, 2, 1, 0), PMERR_DIST_SHAPE_OUT_OF_RANGE);

  for (auto fn : {pm::PMcalcPdfWeibull, pm::PMcalcCdfWeibull, pm::PMcalcFirstPdfDerivativeWeibull}) {
    r = 7;
    EXPECT_EQ(fn(&r, -1, 2, 1.5), 0);
    EXPECT_EQ(r, 0.0);
  }

  EXPECT_EQ(pm::PMcalcPdfTriangular(&r, 1.001, 1, 3, 1), 0);
  EXPECT_NEAR(r, 2 * (3 - 1.001) / (2.0 * 2.0), 1e-15);
  r = 5;
  EXPECT_EQ(pm::PMcalcFirstPdfDerivativeTriangular(&r, 1, 1, 3, 1), PMERR_DIST_NO_DERIVATIVE);
  EXPECT_EQ(r, 0.0);
  EXPECT_EQ(pm::PMcalcPdfTriangular(&r, 1, 3, 1, 2), PMERR_DIST_INVALID_PARAMS);

  EXPECT_EQ(pm::PMcalcPdfUniform(&r, 3, 3, 3), 0);
  EXPECT_EQ(r, 1e30);
  EXPECT_EQ(pm::PMcalcPdfUniform(&r, 3.0000001, 3, 3), 0);
  EXPECT_EQ(r, 0.0);
  EXPECT_EQ(pm::PMcalcCdfUniform(&r, 3, 3, 3), 0);
  EXPECT_EQ(r, 1.0);

  EXPECT_EQ(pm::PMcalcPdfBeta(&r, 0, 0.5, 0.5), 0);
  EXPECT_EQ(r, 1e30);
  EXPECT_EQ(pm::PMcalcPdfBeta(&r, 0, 2, 3), 0);
  EXPECT_EQ(r, 0.0);
}

TEST(DistContinuous, StableLaw) {
  double r = 0, want = 0;
  // Special indices.
  EXPECT_EQ(pm::PMcalcCdfStableParetian(&r, 2.5, 1.000001), 0);
  pm::PMcalcCdfCauchy(&want, 2.5, 0, 1);
  EXPECT_EQ(r, want);
  EXPECT_EQ(pm::PMcalcCdfStableParetian(&r, 1.3, 1.999995), 0);
  EXPECT_NEAR(r, bm::cdf(bm::normal(0, std::sqrt(2.0)), 1.3), 1e-9);
  EXPECT_EQ(pm::PMcalcPdfStableParetian(&r, 1, 0.01), PMERR_DIST_INVALID_PARAMS);
  EXPECT_EQ(pm::PMcalcPdfStableParetian(&r, 1, 2.1), PMERR_DIST_INVALID_PARAMS);
  EXPECT_EQ(pm::PMcalcCdfInverseStableParetian(&r, 0.5, 1.5), 0);
  EXPECT_EQ(r, 0.0);
  EXPECT_EQ(pm::PMcalcCdfInverseStableParetian(&r, 1.5, 1.5), PMERR_DIST_INVALID_X);
  // p = 1 and p = 0: the first decade point where F reads exactly 1 (0).
  ASSERT_EQ(pm::PMcalcCdfInverseStableParetian(&r, 1.0, 1.5), 0);
  pm::PMcalcCdfStableParetian(&want, r, 1.5);
  EXPECT_EQ(want, 1.0);
  ASSERT_EQ(pm::PMcalcCdfInverseStableParetian(&want, 0.0, 1.5), 0);
  EXPECT_EQ(want, -r);

  // General indices: the integral reproduces the normal and Cauchy laws
  // close to alpha = 2 and 1, the density at 0 is Gamma(1 + 1/alpha)/pi,
  // and the density is the slope of the distribution function.
  EXPECT_EQ(pm::PMcalcCdfStableParetian(&r, 1.0, 1.98), 0);
  EXPECT_NEAR(r, bm::cdf(bm::normal(0, std::sqrt(2.0)), 1.0), 5e-3);
  EXPECT_EQ(pm::PMcalcCdfStableParetian(&r, 1.0, 1.03), 0);
  EXPECT_NEAR(r, 0.75, 1e-2);
  for (double alpha : {0.5, 0.8, 1.5, 1.9}) {
    double f0 = 0;
    pm::PMcalcPdfStableParetian(&f0, 0, alpha);
    EXPECT_NEAR(f0, std::tgamma(1 + 1 / alpha) / M_PI, 1e-10) << alpha;
    for (double x : {-3.0, 0.7, 2.0}) {
      double up = 0, down = 0, pdf = 0;
      const double h = 1e-4;
      pm::PMcalcCdfStableParetian(&up, x + h, alpha);
      pm::PMcalcCdfStableParetian(&down, x - h, alpha);
      ASSERT_EQ(pm::PMcalcPdfStableParetian(&pdf, x, alpha), 0);
      EXPECT_NEAR(pdf, (up - down) / (2 * h), 2e-4 * pdf + 1e-6) << alpha << " " << x;
      double cdf = 0, back = 0;
      pm::PMcalcCdfStableParetian(&cdf, x, alpha);
      ASSERT_EQ(pm::PMcalcCdfInverseStableParetian(&back, cdf, alpha), 0);
      EXPECT_NEAR(back, x, 1e-6) << alpha << " " << x;
      // Symmetry.
      double mirror = 0;
      pm::PMcalcCdfStableParetian(&mirror, -x, alpha);
      EXPECT_NEAR(cdf + mirror, 1.0, 1e-12);
    }
  }
}

TEST(DistContinuous, CheckContDistrib) {
  const double two[] = {0, 1}, three[] = {0, 2, 1}, bad_q[] = {5, 1.5}, alpha[] = {0.02};
  EXPECT_EQ(pm::PMI_checkContDistrib(703, two, 2), PMERR_BAD_DISTRIBUTION_TYPE);
  EXPECT_EQ(pm::PMI_checkContDistrib(811, three, 3), PMERR_DIST_BAD_PARAM_COUNT);
  EXPECT_EQ(pm::PMI_checkContDistrib(701, bad_q, 2), PMERR_DIST_INVALID_PARAMS);
  EXPECT_EQ(pm::PMI_checkContDistrib(820, alpha, 1), PMERR_DIST_INVALID_PARAMS);
  EXPECT_EQ(pm::PMI_checkContDistrib(811, two, 2), 0);
  EXPECT_EQ(pm::PMI_checkContDistrib(815, three, 3), 0);
  EXPECT_EQ(pm::PMI_checkContDistrib(813, nullptr, 0), 0);
  EXPECT_EQ(pm::PMI_checkContDistrib(711, nullptr, 7), 0);
}

}  // namespace

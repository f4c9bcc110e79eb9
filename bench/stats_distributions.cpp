// Distribution functions against Boost.Math: for each family, sampling by
// inversion (the inverse at N uniform draws, fixed seed), then the density
// and the distribution function at the N points drawn, in one run. Prints
// the seconds of each and the ratio (ours / Boost; below 1 is faster).
// Usage: bench_stats_distributions [N]   (default 1000000; the stable law,
// which Boost lacks and which integrates numerically at every call, runs
// N / 10000 points without a peer).
#include <boost/math/distributions.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "pemlo.h"
#include "stats/distributions.h"

namespace {

namespace bm = boost::math;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Timing {
  double inverse = 0, pdf = 0, cdf = 0, checksum = 0;
  int failures = 0;
};

// Times inverse, density and distribution function over the draws u.
template <typename Inv, typename Pdf, typename Cdf>
Timing run(const std::vector<double>& u, Inv inv, Pdf pdf, Cdf cdf) {
  Timing t;
  std::vector<double> x(u.size());
  auto start = Clock::now();
  for (size_t i = 0; i < u.size(); ++i) t.failures += inv(u[i], &x[i]) != 0;
  t.inverse = seconds_since(start);
  double sum = 0;
  start = Clock::now();
  for (double v : x) {
    double r = 0;
    t.failures += pdf(v, &r) != 0;
    sum += r;
  }
  t.pdf = seconds_since(start);
  start = Clock::now();
  for (double v : x) {
    double r = 0;
    t.failures += cdf(v, &r) != 0;
    sum += r;
  }
  t.cdf = seconds_since(start);
  t.checksum = sum;
  return t;
}

// Boost's side: the same three passes; quantile at 0 or 1 is avoided by
// the draws lying in (0, 1).
template <typename D>
Timing run_boost(const std::vector<double>& u, const D& d) {
  return run(
      u, [&](double p, double* x) { *x = bm::quantile(d, p); return 0; },
      [&](double x, double* r) { *r = bm::pdf(d, x); return 0; },
      [&](double x, double* r) { *r = bm::cdf(d, x); return 0; });
}

void print(const char* name, const Timing& ours, const Timing* peer) {
  if (peer) {
    std::printf("%-26s inv %8.3f s (%6.2fx)  pdf %8.3f s (%6.2fx)  cdf %8.3f s (%6.2fx)%s\n", name,
                ours.inverse, ours.inverse / peer->inverse, ours.pdf, ours.pdf / peer->pdf, ours.cdf,
                ours.cdf / peer->cdf, ours.failures ? "  (some calls failed)" : "");
  } else {
    std::printf("%-26s inv %8.3f s           pdf %8.3f s           cdf %8.3f s  (no peer)%s\n", name,
                ours.inverse, ours.pdf, ours.cdf, ours.failures ? "  (some calls failed)" : "");
  }
  std::fflush(stdout);
}

// Continuous family: ours through function pointers of the library.
template <typename D>
void continuous(const char* name, const std::vector<double>& u, const D& d,
                std::function<int(double*, double)> inv, std::function<int(double*, double)> pdf,
                std::function<int(double*, double)> cdf) {
  const Timing ours = run(
      u, [&](double p, double* x) { return inv(x, p); }, [&](double x, double* r) { return pdf(r, x); },
      [&](double x, double* r) { return cdf(r, x); });
  const Timing peer = run_boost(u, d);
  print(name, ours, &peer);
}

// Discrete family: integer inverse and integer points.
template <typename D>
void discrete(const char* name, const std::vector<double>& u, const D* d,
              std::function<int(int*, double)> inv, std::function<int(int, double*)> pdf,
              std::function<int(int, double*)> cdf) {
  const Timing ours = run(
      u,
      [&](double p, double* x) {
        int k = 0;
        const int code = inv(&k, p);
        *x = k;
        return code == PMERR_DIST_TRUNCATED ? 0 : code;
      },
      [&](double x, double* r) { return pdf(static_cast<int>(x), r); },
      [&](double x, double* r) { return cdf(static_cast<int>(x), r); });
  if (d) {
    const Timing peer = run_boost(u, *d);
    print(name, ours, &peer);
  } else {
    print(name, ours, nullptr);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const long n = argc > 1 ? std::atol(argv[1]) : 1000000;
  std::mt19937_64 rng(20261217);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  std::vector<double> u(static_cast<size_t>(n));
  for (double& v : u) {
    do v = uniform(rng);
    while (v == 0.0);
  }
  std::printf("%ld points per family; ratio = ours / Boost.Math\n", n);
  using namespace pm;
  continuous("normal(1,2)", u, bm::normal(1, 2),
             [](double* r, double p) { return PMcalcCdfInverseNormal(r, p, 1, 2); },
             [](double* r, double x) { return PMcalcPdfNormal(r, x, 1, 2); },
             [](double* r, double x) { return PMcalcCdfNormal(r, x, 1, 2); });
  continuous("lognormal(0.5,0.8)", u, bm::lognormal(0.5, 0.8),
             [](double* r, double p) { return PMcalcCdfInverseLogNormal(r, p, 0.5, 0.8); },
             [](double* r, double x) { return PMcalcPdfLogNormal(r, x, 0.5, 0.8); },
             [](double* r, double x) { return PMcalcCdfLogNormal(r, x, 0.5, 0.8); });
  continuous("cauchy(0,1)", u, bm::cauchy(0, 1),
             [](double* r, double p) { return PMcalcCdfInverseCauchy(r, p, 0, 1); },
             [](double* r, double x) { return PMcalcPdfCauchy(r, x, 0, 1); },
             [](double* r, double x) { return PMcalcCdfCauchy(r, x, 0, 1); });
  continuous("gumbel(2,1.5)", u, bm::extreme_value(2, 1.5),
             [](double* r, double p) { return PMcalcCdfInverseGumbel(r, p, 2, 1.5); },
             [](double* r, double x) { return PMcalcPdfGumbel(r, x, 2, 1.5); },
             [](double* r, double x) { return PMcalcCdfGumbel(r, x, 2, 1.5); });
  continuous("laplace(1,0.5)", u, bm::laplace(1, 0.5),
             [](double* r, double p) { return PMcalcCdfInverseLaplace(r, p, 1, 0.5); },
             [](double* r, double x) { return PMcalcPdfLaplace(r, x, 1, 0.5); },
             [](double* r, double x) { return PMcalcCdfLaplace(r, x, 1, 0.5); });
  continuous("logistic(0,2)", u, bm::logistic(0, 2),
             [](double* r, double p) { return PMcalcCdfInverseLogistic(r, p, 0, 2); },
             [](double* r, double x) { return PMcalcPdfLogistic(r, x, 0, 2); },
             [](double* r, double x) { return PMcalcCdfLogistic(r, x, 0, 2); });
  continuous("beta(2.5,3.7)", u, bm::beta_distribution<>(2.5, 3.7),
             [](double* r, double p) { return PMcalcCdfInverseBeta(r, p, 2.5, 3.7); },
             [](double* r, double x) { return PMcalcPdfBeta(r, x, 2.5, 3.7); },
             [](double* r, double x) { return PMcalcCdfBeta(r, x, 2.5, 3.7); });
  continuous("gamma(s=2,k=3.5)", u, bm::gamma_distribution<>(3.5, 2),
             [](double* r, double p) { return PMcalcCdfInverseGamma(r, p, 2, 3.5); },
             [](double* r, double x) { return PMcalcPdfGamma(r, x, 2, 3.5); },
             [](double* r, double x) { return PMcalcCdfGamma(r, x, 2, 3.5); });
  continuous("chi-square(7)", u, bm::chi_squared(7),
             [](double* r, double p) { return PMcalcCdfInverseChiSquare(r, p, 7); },
             [](double* r, double x) { return PMcalcPdfChiSquare(r, x, 7); },
             [](double* r, double x) { return PMcalcCdfChiSquare(r, x, 7); });
  continuous("exponential(0.25)", u, bm::exponential(0.25),
             [](double* r, double p) { return PMcalcCdfInverseExponential(r, p, 0.25); },
             [](double* r, double x) { return PMcalcPdfExponential(r, x, 0.25); },
             [](double* r, double x) { return PMcalcCdfExponential(r, x, 0.25); });
  continuous("F(5,8)", u, bm::fisher_f(5, 8),
             [](double* r, double p) { return PMcalcCdfInverseFDist(r, p, 5, 8); },
             [](double* r, double x) { return PMcalcPdfFDist(r, x, 5, 8); },
             [](double* r, double x) { return PMcalcCdfFDist(r, x, 5, 8); });
  continuous("student t(4.5)", u, bm::students_t(4.5),
             [](double* r, double p) { return PMcalcCdfInverseStudentsT(r, p, 4.5); },
             [](double* r, double x) { return PMcalcPdfStudentsT(r, x, 4.5); },
             [](double* r, double x) { return PMcalcCdfStudentsT(r, x, 4.5); });
  continuous("pareto(2,3)", u, bm::pareto(2, 3),
             [](double* r, double p) { return PMcalcCdfInversePareto(r, p, 2, 3); },
             [](double* r, double x) { return PMcalcPdfPareto(r, x, 2, 3); },
             [](double* r, double x) { return PMcalcCdfPareto(r, x, 2, 3); });
  continuous("weibull(s=2,k=1.5)", u, bm::weibull(1.5, 2),
             [](double* r, double p) { return PMcalcCdfInverseWeibull(r, p, 2, 1.5); },
             [](double* r, double x) { return PMcalcPdfWeibull(r, x, 2, 1.5); },
             [](double* r, double x) { return PMcalcCdfWeibull(r, x, 2, 1.5); });
  continuous("triangular(1,5,2)", u, bm::triangular(1, 2, 5),
             [](double* r, double p) { return PMcalcCdfInverseTriangular(r, p, 1, 5, 2); },
             [](double* r, double x) { return PMcalcPdfTriangular(r, x, 1, 5, 2); },
             [](double* r, double x) { return PMcalcCdfTriangular(r, x, 1, 5, 2); });
  continuous("uniform(-2,3)", u, bm::uniform(-2, 3),
             [](double* r, double p) { return PMcalcCdfInverseUniform(r, p, -2, 3); },
             [](double* r, double x) { return PMcalcPdfUniform(r, x, -2, 3); },
             [](double* r, double x) { return PMcalcCdfUniform(r, x, -2, 3); });

  // Boost's discrete quantiles rounded up to the integer, as ours are.
  using Up = bm::policies::policy<bm::policies::discrete_quantile<bm::policies::integer_round_up>>;
  const bm::binomial_distribution<double, Up> binomial(40, 0.3);
  discrete("binomial(40,0.3)", u, &binomial,
           [](int* k, double p) { return PMcalcCdfInverseBinomial(40, k, p, 0.3); },
           [](int k, double* r) { return PMcalcPdfBinomial(k, 40, r, 0.3); },
           [](int k, double* r) { return PMcalcCdfBinomial(k, 40, r, 0.3); });
  const bm::hypergeometric_distribution<double, Up> hyper(25, 18, 60);
  discrete("hypergeometric(60,25,18)", u, &hyper,
           [](int* k, double p) { return PMcalcCdfInverseHyperGeometric(60, 25, 18, k, p); },
           [](int k, double* r) { return PMcalcPdfHyperGeometric(k, 60, 25, 18, r); },
           [](int k, double* r) { return PMcalcCdfHyperGeometric(k, 60, 25, 18, r); });
  const bm::negative_binomial_distribution<double, Up> negbin(3.5, 0.4);
  discrete("negative binomial(3.5,0.4)", u, &negbin,
           [](int* k, double p) { return PMcalcCdfInverseNegativeBinomial(k, p, 3.5, 0.4); },
           [](int k, double* r) { return PMcalcPdfNegativeBinomial(k, r, 3.5, 0.4); },
           [](int k, double* r) { return PMcalcCdfNegativeBinomial(k, r, 3.5, 0.4); });
  const bm::geometric_distribution<double, Up> geometric(0.15);
  discrete("geometric(0.15)", u, &geometric,
           [](int* k, double p) { return PMcalcCdfInverseGeometric(k, p, 0.15); },
           [](int k, double* r) { return PMcalcPdfGeometric(k, r, 0.15); },
           [](int k, double* r) { return PMcalcCdfGeometric(k, r, 0.15); });
  const bm::poisson_distribution<double, Up> poisson(3.7);
  discrete("poisson(3.7)", u, &poisson,
           [](int* k, double p) { return PMcalcCdfInversePoisson(k, p, 3.7); },
           [](int k, double* r) { return PMcalcPdfPoisson(k, r, 3.7); },
           [](int k, double* r) { return PMcalcCdfPoisson(k, r, 3.7); });
  discrete<bm::poisson_distribution<double, Up>>(
      "logarithmic(0.7)", u, nullptr, [](int* k, double p) { return PMcalcCdfInverseLogarithmic(k, p, 0.7); },
      [](int k, double* r) { return PMcalcPdfLogarithmic(k, r, 0.7); },
      [](int k, double* r) { return PMcalcCdfLogarithmic(k, r, 0.7); });
  discrete<bm::poisson_distribution<double, Up>>(
      "beta-binomial(30,2.5,4)", u, nullptr,
      [](int* k, double p) { return PMcalcCdfInverseBetaBinomial(30, k, p, 2.5, 4); },
      [](int k, double* r) { return PMcalcPdfBetaBinomial(k, 30, r, 2.5, 4); },
      [](int k, double* r) { return PMcalcCdfBetaBinomial(k, 30, r, 2.5, 4); });

  const std::vector<double> few(u.begin(), u.begin() + std::max<long>(n / 10000, 1));
  std::printf("stable law: %zu points\n", few.size());
  const Timing stable = run(
      few, [](double p, double* x) { return PMcalcCdfInverseStableParetian(x, p, 1.5); },
      [](double x, double* r) { return PMcalcPdfStableParetian(r, x, 1.5); },
      [](double x, double* r) { return PMcalcCdfStableParetian(r, x, 1.5); });
  print("stable(1.5)", stable, nullptr);
  return 0;
}

// Ordinary least-squares regression with an optional intercept, its
// residuals and summary statistics, on LAPACK dgglse.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "core/api_guard.h"
#include "pemlo.h"
#include "stats/dense.h"
#include "stats/distributions.h"
#include "stats/lapack_calls.h"

namespace pm {

namespace {

// Value of the p-value slot when the F test has no degrees of freedom left.
constexpr double kNotSet = 1e30;

int regress(int n_obs, int n_vars, const double* y, const double* x, double* b, double* b0,
            double* residuals, double* stats) {
  if (n_obs < 0 || n_vars < 0) return PMERR_ERROR_IN_INPUT;
  const int c = b0 ? n_vars + 1 : n_vars;
  const int lwork = std::min(n_obs, c) + 64 * std::max(n_obs, c);
  const size_t rows = static_cast<size_t>(n_obs);
  std::vector<double> design(rows * static_cast<size_t>(c)), ycopy(rows),
      solution(static_cast<size_t>(std::max(c, 0))), work(static_cast<size_t>(std::max(lwork, 0)));
  for (int j = 0; j < n_vars; ++j)
    for (int i = 0; i < n_obs; ++i)
      design[static_cast<size_t>(j) * rows + i] = x[static_cast<size_t>(i) * n_vars + j];
  if (b0) std::fill(design.begin() + static_cast<long>(static_cast<size_t>(n_vars) * rows), design.end(), 1.0);
  if (n_obs > 0) std::copy(y, y + n_obs, ycopy.begin());

  const int info = lapack::dgglse(n_obs, c, 0, design.data(), n_obs, nullptr, c, ycopy.data(), nullptr,
                                  solution.data(), work.data(), lwork);
  if (info < 0) return PMERR_ERROR_IN_INPUT;
  if (info > 0) return kErrSingularMatrix;
  // Collinear regressors: dgglse leaves the triangular factor of the design
  // on and above the diagonal; a diagonal element that vanished relative to
  // the largest one means the columns are linearly dependent and the
  // "solution" would be rounding noise.
  double largest = 0.0;
  for (int j = 0; j < c; ++j) largest = std::max(largest, std::fabs(design[static_cast<size_t>(j) * rows + j]));
  const double tolerance = 10.0 * std::max(n_obs, c) * DBL_EPSILON * largest;
  for (int j = 0; j < c; ++j)
    if (!(std::fabs(design[static_cast<size_t>(j) * rows + j]) > tolerance)) return kErrSingularMatrix;

  std::copy(solution.begin(), solution.begin() + n_vars, b);
  if (b0) *b0 = solution[static_cast<size_t>(n_vars)];
  if (!residuals && !stats) return 0;
  std::vector<double> own;
  double* r = residuals;
  if (!r) {
    own.resize(rows);
    r = own.data();
  }
  for (int i = 0; i < n_obs; ++i) {
    double v = y[i];
    for (int j = 0; j < n_vars; ++j) v = std::fma(-x[static_cast<size_t>(i) * n_vars + j], b[j], v);
    if (b0) v -= *b0;
    r[i] = v;
  }
  if (!stats) return 0;
  double mean = 0.0;
  for (int i = 0; i < n_obs; ++i) mean += y[i];
  mean /= n_obs;
  double sst = 0.0, sse = 0.0;
  for (int i = 0; i < n_obs; ++i) {
    sst = std::fma(y[i] - mean, y[i] - mean, sst);
    sse = std::fma(r[i], r[i], sse);
  }
  const double dfe = static_cast<double>(n_obs) - n_vars - 1.0;
  stats[0] = 1.0 - sse / sst;
  stats[1] = ((sst - sse) / n_vars) / (sse / dfe);
  stats[2] = kNotSet;
  if (dfe > 0.0 && n_vars > 0) {
    double f = 0.0;
    if (PMcalcCdfFDist(&f, stats[1], n_vars, dfe) == 0) stats[2] = 1.0 - f;
  }
  stats[3] = sse / dfe;
  return 0;
}

}  // namespace

}  // namespace pm

extern "C" PM_API int PMregress(int nObs, int nVars, const double* padY, const double* padX,
                                double* padB, double* pdB0, double* padR, double* padS) {
  return pm::api_guard([&] { return pm::regress(nObs, nVars, padY, padX, padB, pdB0, padR, padS); });
}

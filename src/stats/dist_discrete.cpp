// Discrete distributions evaluated without tables: negative binomial,
// geometric, Poisson, logarithmic and beta-binomial.
#include <algorithm>
#include <cmath>
#include <climits>

#include "pemlo.h"
#include "stats/dist_common.h"
#include "stats/dist_kernels.h"
#include "stats/distributions.h"

namespace pm {

using namespace dist;

namespace {

constexpr double kWalkCutoff = 1e-13;

// ceil / floor of a non-negative real as an int, capped below INT_MAX.
int ceil_int(double v) { return static_cast<int>(std::min(std::ceil(v), double{INT_MAX - 1})); }
int floor_int(double v) { return static_cast<int>(std::min(std::floor(v), double{INT_MAX - 1})); }

int clear_notice(int code) { return code == PMERR_DIST_TRUNCATED ? 0 : code; }

}  // namespace

// ---- negative binomial ----------------------------------------------------------

namespace {

bool bad_negative_binomial(double r, double q) { return r <= 0.0 || q <= 0.0 || q >= 1.0; }

double negative_binomial_probability(int k, double r, double q) {
  if (k < 0) return 0.0;
  double lg_rk = 0.0, lg_r = 0.0;
  PMI_calcLogGama(&lg_rk, r + k);
  PMI_calcLogGama(&lg_r, r);
  return std::exp(k * std::log1p(-q) + r * std::log(q) + lg_rk - lg_r - PMI_getLogOfFactorial(k));
}

struct NegativeBinomialRange {
  double mean;
  int upper_end;  // ceil((1 + f) mean)
};

NegativeBinomialRange negative_binomial_range(double r, double q) {
  const double mean = (1.0 - q) * r / q;
  const double f = (q <= 0.99 && r >= 8.0) ? 1e3 : 1e5;
  return {mean, ceil_int((1.0 + f) * mean)};
}

}  // namespace

int PMcalcPdfNegativeBinomial(int k, double* result, double r, double q) {
  if (bad_negative_binomial(r, q)) return PMERR_DIST_INVALID_PARAMS;
  *result = negative_binomial_probability(k, r, q);
  return 0;
}

int PMcalcCdfNegativeBinomial(int k, double* result, double r, double q) {
  if (bad_negative_binomial(r, q)) return PMERR_DIST_INVALID_PARAMS;
  if (k < 0) {
    *result = 0.0;
    return 0;
  }
  return clear_notice(PMI_calcRegIncompleteBetaFunction(result, q, r, k + 1.0));
}

int PMcalcLimitingXNegativeBinomial(int side, int* result, double r, double q) {
  if (bad_negative_binomial(r, q)) return PMERR_DIST_INVALID_PARAMS;
  const NegativeBinomialRange range = negative_binomial_range(r, q);
  auto p = [&](int k) { return negative_binomial_probability(k, r, q); };
  if (side == 1) {
    int lo = ceil_int(range.mean), hi = std::max(range.upper_end, lo);
    while (hi > lo + 1) {
      const int mid = lo + (hi - lo) / 2;
      const double pm = p(mid);
      if (pm < kWalkCutoff && p(mid - 1) >= kWalkCutoff) {
        *result = mid;
        return 0;
      }
      if (pm >= kWalkCutoff)
        lo = mid;
      else
        hi = mid - 1;
    }
    *result = hi;
    return 0;
  }
  int lo = 0, hi = ceil_int(range.mean);
  while (hi > lo + 1) {
    const int mid = lo + (hi - lo) / 2;
    const double before = p(mid - 1);
    if (before < kWalkCutoff && p(mid) >= kWalkCutoff) {
      *result = mid;
      return 0;
    }
    if (before >= kWalkCutoff)
      hi = mid - 1;
    else
      lo = mid;
  }
  *result = lo;
  return 0;
}

int PMcalcCdfInverseNegativeBinomial(int* result, double p, double r, double q) {
  if (r < 0.1 || q <= 0.0 || q > 0.9999) return PMERR_DIST_INVALID_PARAMS;
  if (bad_probability(p)) return PMERR_DIST_INVALID_PROBABILITY;
  if (p == 0.0) return PMcalcLimitingXNegativeBinomial(2, result, r, q);
  if (p == 1.0) return PMcalcLimitingXNegativeBinomial(1, result, r, q);
  const NegativeBinomialRange range = negative_binomial_range(r, q);
  auto F = [&](int k, double* value) {
    return clear_notice(PMcalcCdfNegativeBinomial(k, value, r, q));
  };
  int lo = 0, hi = ceil_int(range.mean);
  double flo = 0.0, fhi = 0.0, fmid = 0.0;
  int code = 0;
  if (p > 0.5) {
    lo = std::max(floor_int(range.mean) - 1, 0);
    hi = std::max(range.upper_end, lo);
    if ((code = F(lo, &flo)) != 0) return code;
    if (flo >= p) {
      lo = 0;
      hi = floor_int(range.mean);
    }
  }
  if ((code = F(lo, &flo)) != 0) return code;
  if (flo >= p) {
    *result = lo;
    return 0;
  }
  if ((code = F(hi, &fhi)) != 0) return code;
  if (fhi <= p) {
    *result = hi;
    return 0;
  }
  while (hi > lo + 1) {
    const int mid = lo + (hi - lo) / 2;
    double fbefore = 0.0;
    if ((code = F(mid - 1, &fbefore)) != 0) return code;
    if ((code = F(mid, &fmid)) != 0) return code;
    if (fbefore < p && p <= fmid) {
      *result = mid;
      return 0;
    }
    if (p <= fbefore)
      hi = mid - 1;
    else
      lo = mid;
  }
  *result = hi;
  return 0;
}

// ---- geometric ---------------------------------------------------------------

int PMcalcPdfGeometric(int k, double* result, double q) {
  if (q <= 0.0 || q > 1.0) return PMERR_DIST_INVALID_PARAMS;
  *result = k < 0 ? 0.0 : q * std::pow(1.0 - q, k);
  return 0;
}

int PMcalcCdfGeometric(int k, double* result, double q) {
  if (q <= 0.0 || q > 1.0) return PMERR_DIST_INVALID_PARAMS;
  *result = k < 0 ? 0.0 : 1.0 - std::pow(1.0 - q, k + 1.0);
  return 0;
}

// At p = 1 (q < 1) no finite k has F(k) = 1: the inverse then answers the
// first k whose upper tail (1 - q)^(k+1) is at most 1e-13, as the other
// discrete laws truncate their tails at 1e-13.
int PMcalcCdfInverseGeometric(int* result, double p, double q) {
  if (q <= 0.0 || q > 1.0) return PMERR_DIST_INVALID_PARAMS;
  if (p > 1.0 || std::isnan(p)) return PMERR_DIST_INVALID_PROBABILITY;
  if (p < q || q == 1.0) {
    *result = 0;
    return 0;
  }
  const double tail = p == 1.0 ? std::log(kWalkCutoff) : std::log1p(-p);
  *result = std::max(ceil_int(tail / std::log1p(-q)) - 1, 0);
  return 0;
}

// ---- Poisson -----------------------------------------------------------------

namespace {

// The normalized walk from the mode: values above 1e-13 (relative to the
// start value) from L (included) to U (excluded).
struct PoissonWalk {
  double lambda = 0.0;
  int mode = 0, low = 0, high = 0;
  double start = 1.0;

  void compute(double lam) {
    lambda = lam;
    mode = floor_int(lam);
    start = 1.0;
    for (int pass = 0; pass < 50; ++pass) {
      double sum = start, v = start;
      int j = mode;
      while (j > 0 && v >= kWalkCutoff) {
        v *= j / lambda;
        --j;
        sum += v;
      }
      low = j;
      v = start;
      j = mode;
      for (;;) {
        v *= lambda / (j + 1.0);
        ++j;
        if (v < kWalkCutoff || j == INT_MAX - 1) break;
        sum += v;
      }
      high = j;
      if (sum >= 0.9999999999998 && sum <= 1.0000000000002) return;
      start /= sum;
    }
  }

  double probability(int k) const {
    if (k < low || k > high) return 0.0;
    double v = start;
    for (int j = mode; j > k; --j) v *= j / lambda;
    for (int j = mode; j < k; ++j) v *= lambda / (j + 1.0);
    return v;
  }

  double cdf(int k) const {
    if (k < low) return 0.0;
    if (k > high) return 1.0;
    double sum = mode <= k ? start : 0.0, v = start;
    for (int j = mode; j > low; --j) {
      v *= j / lambda;
      if (j - 1 <= k) sum += v;
    }
    v = start;
    for (int j = mode; j < k; ++j) {
      v *= lambda / (j + 1.0);
      sum += v;
    }
    return std::min(sum, 1.0);
  }
};

}  // namespace

// lambda = 0 is the point mass at 0.
int PMcalcPdfPoisson(int k, double* result, double lambda) {
  if (lambda < 0.0) return PMERR_DIST_INVALID_PARAMS;
  if (lambda == 0.0 || k < 0) {
    *result = (lambda == 0.0 && k == 0) ? 1.0 : 0.0;
    return 0;
  }
  PoissonWalk w;
  w.compute(lambda);
  *result = w.probability(k);
  return 0;
}

int PMcalcCdfPoisson(int k, double* result, double lambda) {
  if (lambda < 0.0) return PMERR_DIST_INVALID_PARAMS;
  if (lambda == 0.0 || k < 0) {
    *result = k < 0 ? 0.0 : 1.0;
    return 0;
  }
  PoissonWalk w;
  w.compute(lambda);
  *result = w.cdf(k);
  return 0;
}

int PMcalcLimitingXPoisson(int side, int* result, double lambda) {
  if (lambda < 0.0) return PMERR_DIST_INVALID_PARAMS;
  if (lambda == 0.0) {
    *result = 0;
    return 0;
  }
  PoissonWalk w;
  w.compute(lambda);
  *result = side == 1 ? w.high : w.low;
  return 0;
}

int PMcalcCdfInversePoisson(int* result, double p, double lambda) {
  if (lambda != 0.0 && !(lambda >= 0.01)) return PMERR_DIST_INVALID_PARAMS;
  if (bad_probability(p)) return PMERR_DIST_INVALID_PROBABILITY;
  if (lambda == 0.0) {
    *result = 0;
    return 0;
  }
  PoissonWalk w;
  w.compute(lambda);
  if (p == 0.0) {
    *result = w.low;
    return 0;
  }
  if (p == 1.0) {
    *result = w.high;
    return 0;
  }
  int lo = w.low, hi = ceil_int(lambda);
  if (p > 0.5) {
    if (w.cdf(floor_int(lambda)) >= p) {
      hi = floor_int(lambda);
    } else {
      lo = floor_int(lambda);
      hi = w.high;
      if (p > w.cdf(w.high)) {
        *result = w.high;
        return 0;
      }
    }
  }
  const double flo = w.cdf(lo);
  if (lo == w.low && p < flo) {
    *result = lo;
    return 0;
  }
  if (lo == hi || flo == p) {
    *result = lo;
    return 0;
  }
  if (w.cdf(hi) == p) {
    *result = hi;
    return 0;
  }
  while (hi > lo + 1) {
    const int mid = lo + (hi - lo) / 2;
    const double fbefore = w.cdf(mid - 1);
    if (fbefore < p && p <= w.cdf(mid)) {
      *result = mid;
      return 0;
    }
    if (p <= fbefore)
      hi = mid - 1;
    else
      lo = mid;
  }
  *result = hi;
  return 0;
}

// ---- logarithmic ---------------------------------------------------------------

namespace {

double logarithmic_probability(int k, double theta) {
  if (k <= 0) return 0.0;
  return -std::pow(theta, k) / (k * std::log1p(-theta));
}

// Partial sum of theta^j / j for j = 1 .. k; stops once the terms no longer
// change the sum.
double logarithmic_partial_sum(int k, double theta) {
  double sum = 0.0;
  const double lt = std::log(theta);
  for (int j = 1; j <= k; ++j) {
    const double term = std::exp(j * lt - std::log(static_cast<double>(j)));
    sum += term;
    if (term < 1e-17 * sum) break;
  }
  return sum;
}

}  // namespace

int PMcalcPdfLogarithmic(int k, double* result, double theta) {
  if (theta <= 0.0 || theta >= 1.0) return PMERR_DIST_INVALID_PARAMS;
  *result = logarithmic_probability(k, theta);
  return 0;
}

int PMcalcLimitingXLogarithmic(int* result, double theta) {
  if (theta <= 0.0 || theta > 0.9999) return PMERR_DIST_INVALID_PARAMS;
  constexpr double kCut = 1e-15;
  const double mean = -theta / ((1.0 - theta) * std::log1p(-theta));
  int lo = ceil_int(mean), hi = std::max(ceil_int(201.0 * mean), lo);
  while (hi > lo + 1) {
    const int mid = lo + (hi - lo) / 2;
    const double pm = logarithmic_probability(mid, theta);
    if (pm < kCut && logarithmic_probability(mid - 1, theta) >= kCut) {
      *result = mid;
      return 0;
    }
    if (pm >= kCut)
      lo = mid;
    else
      hi = mid - 1;
  }
  *result = hi;
  return 0;
}

int PMcalcCdfLogarithmic(int k, double* result, double theta) {
  if (theta <= 0.0 || theta >= 1.0) return PMERR_DIST_INVALID_PARAMS;
  if (k < 1) {
    *result = 0.0;
    return 0;
  }
  double F = -logarithmic_partial_sum(k, theta) / std::log1p(-theta);
  if (F > 0.9) {
    int upper = 0;
    const int code = PMcalcLimitingXLogarithmic(&upper, theta);
    if (code != 0) return code;
    if (k > upper) F = 1.0;
  }
  *result = F;
  return 0;
}

int PMcalcCdfInverseLogarithmic(int* result, double p, double theta) {
  if (theta <= 0.0 || theta > 0.9999) return PMERR_DIST_INVALID_PARAMS;
  if (bad_probability(p)) return PMERR_DIST_INVALID_PROBABILITY;
  if (p == 0.0) {
    *result = 0;
    return 0;
  }
  int upper = 0;
  int code = PMcalcLimitingXLogarithmic(&upper, theta);
  if (code != 0) return code;
  if (p >= 0.9999999999999) {
    *result = upper;
    return 0;
  }
  auto F = [&](int k, double* v) { return PMcalcCdfLogarithmic(k, v, theta); };
  double f1 = 0.0;
  if ((code = F(1, &f1)) != 0) return code;
  if (p <= f1) {
    *result = 1;
    return 0;
  }
  int lo = 1, hi = std::max(upper, 1);
  while (hi > lo + 1) {
    const int mid = lo + (hi - lo) / 2;
    double fbefore = 0.0, fmid = 0.0;
    if ((code = F(mid - 1, &fbefore)) != 0) return code;
    if ((code = F(mid, &fmid)) != 0) return code;
    if (fbefore < p && p <= fmid) {
      *result = mid;
      return 0;
    }
    if (p <= fbefore)
      hi = mid - 1;
    else
      lo = mid;
  }
  *result = hi;
  return 0;
}

// ---- beta-binomial -----------------------------------------------------------

namespace {

bool bad_beta_binomial(int n, double a, double b) { return n < 0 || a <= 0.0 || b <= 0.0; }

// The walk from u = floor(n a / (a + b) + 0.999999) with the value 1: the
// indices where the walks stopped (first value below 1e-13, or one beyond
// the support), the total, the value at k and the sum of values up to k.
struct BetaBinomialWalk {
  int start = 0, down_stop = -1, up_stop = 0;
  double total = 0.0, at_k = 0.0, up_to_k = 0.0, below_start = 0.0;

  void compute(int n, double a, double b, int k) {
    const double dn = n;
    start = std::clamp(floor_int(dn * a / (a + b) + 0.999999), 0, n);
    double v = 1.0;
    total = v;
    at_k = start == k ? v : 0.0;
    up_to_k = start <= k ? v : 0.0;
    below_start = 0.0;
    int j = start;
    down_stop = -1;
    while (j > 0) {
      const double next = v * (j / (dn - j + 1.0)) * ((dn + b - j) / (a + j - 1.0));
      if (next < kWalkCutoff) {
        down_stop = j - 1;
        break;
      }
      v = next;
      --j;
      total += v;
      below_start += v;
      if (j == k) at_k = v;
      if (j <= k) up_to_k += v;
    }
    v = 1.0;
    j = start;
    up_stop = n + 1;
    while (j < n) {
      const double next = v * ((dn - j) / (j + 1.0)) * ((a + j) / (dn + b - j - 1.0));
      if (next < kWalkCutoff) {
        up_stop = j + 1;
        break;
      }
      v = next;
      ++j;
      total += v;
      if (j == k) at_k = v;
      if (j <= k) up_to_k += v;
    }
  }
};

}  // namespace

int PMcalcPdfBetaBinomial(int k, int n, double* result, double a, double b) {
  if (bad_beta_binomial(n, a, b)) return PMERR_DIST_INVALID_PARAMS;
  if (k < 0 || k > n) {
    *result = 0.0;
    return 0;
  }
  BetaBinomialWalk w;
  w.compute(n, a, b, k);
  *result = (k <= w.down_stop || k >= w.up_stop) ? 0.0 : w.at_k / w.total;
  return 0;
}

int PMcalcCdfBetaBinomial(int k, int n, double* result, double a, double b) {
  if (bad_beta_binomial(n, a, b)) return PMERR_DIST_INVALID_PARAMS;
  if (k < 0 || k >= n) {
    *result = k < 0 ? 0.0 : 1.0;
    return 0;
  }
  BetaBinomialWalk w;
  w.compute(n, a, b, k);
  if (k <= w.down_stop)
    *result = 0.0;
  else if (k >= w.up_stop)
    *result = 1.0;
  else
    *result = std::min(w.up_to_k / w.total, 1.0);
  return 0;
}

int PMcalcCdfInverseBetaBinomial(int n, int* result, double p, double a, double b) {
  if (bad_beta_binomial(n, a, b)) return PMERR_DIST_INVALID_PARAMS;
  if (bad_probability(p)) return PMERR_DIST_INVALID_X;
  if (p == 0.0) {
    *result = 0;
    return 0;
  }
  if (std::fabs(p - 1.0) <= kWalkCutoff) {
    *result = n;
    return 0;
  }
  BetaBinomialWalk w;
  w.compute(n, a, b, -1);
  const double target = p - kWalkCutoff;
  // F(k) from the walked values; F(start - 1) = below_start / total.
  const double dn = n;
  if (w.below_start / w.total > p) {
    // Walk down from start - 1 while F(k - 1) still reaches the target.
    double cumulative = w.below_start;  // sum of values at j <= k, k = start - 1
    double v = 1.0;
    int k = w.start;
    // value at start - 1
    v = v * (k / (dn - k + 1.0)) * ((dn + b - k) / (a + k - 1.0));
    k = w.start - 1;
    while (k > 0 && k - 1 > w.down_stop) {
      const double below = cumulative - v;  // sum up to k - 1
      if (below / w.total < target) break;
      cumulative = below;
      v = v * (k / (dn - k + 1.0)) * ((dn + b - k) / (a + k - 1.0));
      --k;
    }
    *result = std::max(k, 0);
    return 0;
  }
  double cumulative = w.below_start + 1.0, v = 1.0;
  int k = w.start;
  while (k < n && cumulative / w.total < target) {
    if (k + 1 >= w.up_stop) {
      k = w.up_stop;
      break;
    }
    v = v * ((dn - k) / (k + 1.0)) * ((a + k) / (dn + b - k - 1.0));
    ++k;
    cumulative += v;
  }
  *result = std::min(k, n);
  return 0;
}

}  // namespace pm

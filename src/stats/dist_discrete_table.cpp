// CDF tables: their readers, the binomial and hypergeometric builders, and
// the binomial and hypergeometric point functions that read a scratch table.
#include <algorithm>
#include <cmath>
#include <climits>
#include <new>
#include <vector>

#include "pemlo.h"
#include "stats/dist_common.h"
#include "stats/distributions.h"

namespace pm {

using namespace dist;

namespace {

constexpr double kWalkCutoff = 1e-13;
constexpr double kSumLow = 0.9999999999999;
constexpr double kSumHigh = 1.0000000000001;
constexpr int kMaxNormalizationPasses = 20;

struct TableHead {
  int capacity, lowest, highest, first;
};

// Reads the head; false when the table cannot hold what it claims.
bool read_head(const double* table, TableHead* h) {
  if (!table) return false;
  const double cap = table[kCdfCapacity], lo = table[kCdfLowest], hi = table[kCdfHighest],
               first = table[kCdfFirst];
  if (!(cap >= 1.0 && cap <= INT_MAX && first >= 0.0 && first < cap && lo <= hi &&
        lo >= INT_MIN / 2 && hi <= INT_MAX / 2))
    return false;
  h->capacity = static_cast<int>(cap);
  h->lowest = static_cast<int>(lo);
  h->highest = static_cast<int>(hi);
  h->first = static_cast<int>(first);
  return static_cast<long long>(h->highest) + h->first - h->lowest < h->capacity;
}

// The scratch table of the single-value functions: one heap block per
// thread, reused across calls (never shared between threads).
double* scratch_table() {
  thread_local std::vector<double> cells;
  try {
    if (cells.size() != static_cast<size_t>(kScratchCdfCells)) cells.assign(kScratchCdfCells, 0.0);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  cells[kCdfCapacity] = kScratchCdfCells;
  return cells.data();
}

// Builds a table from the mode by the ratios of neighbouring probabilities.
// down(j) = p(j-1)/p(j), up(j) = p(j+1)/p(j).
template <typename Down, typename Up>
int build_table(double* table, int first, int mode, int support_low, int support_high,
                Down&& down, Up&& up) {
  const int cap = static_cast<int>(table[kCdfCapacity]);
  if (cap < first + 2) return PMERR_ARRAY_OUT_OF_BOUNDS;
  double start = 1.0;
  for (int pass = 0;; ++pass) {
    // Walk down, writing from the last cell downward.
    int idx = cap - 1, j = mode;
    double v = start;
    table[idx] = v;
    while (j > support_low && v > kWalkCutoff) {
      if (idx - 1 <= first) return PMERR_ARRAY_OUT_OF_BOUNDS;
      v *= down(j);
      --j;
      table[--idx] = v;
    }
    const int low = j;
    const int count = cap - idx;
    // Move the block to the first cumulative cell; the cells it leaves
    // behind become -1 (only the touched cells are written).
    std::copy(table + idx, table + cap, table + first);
    std::fill(table + std::max(first + count, idx), table + cap, -1.0);
    // Walk up behind the block.
    int pos = first + (mode - low);
    j = mode;
    v = start;
    while (j < support_high && v > kWalkCutoff) {
      if (pos + 1 >= cap - 1) return PMERR_ARRAY_OUT_OF_BOUNDS;
      v *= up(j);
      ++j;
      table[++pos] = v;
    }
    const int high = j;
    double sum = 0.0;
    for (int c = first; c <= pos; ++c) sum += table[c];
    const bool in_band = sum >= kSumLow && sum <= kSumHigh;
    if (in_band || pass + 1 >= kMaxNormalizationPasses) {
      double running = 0.0;
      for (int c = first; c <= pos; ++c) {
        running += in_band ? table[c] : table[c] / sum;
        table[c] = running;
      }
      table[kCdfLowest] = low;
      table[kCdfHighest] = high;
      table[kCdfFirst] = first;
      return 0;
    }
    start /= sum;
    std::fill(table + first, table + pos + 1, -1.0);
  }
}

int fail_build(double* table, int nparams) {
  table[kCdfId] = 0.0;
  for (int i = 0; i < nparams; ++i) table[kCdfParams + i] = 0.0;
  return PMERR_ARRAY_OUT_OF_BOUNDS;
}

bool bad_binomial(int n, double q) { return n < 0 || !(q >= 0.0 && q <= 1.0); }

// Any parameter negative, or more successes or draws than the population.
bool bad_hypergeometric(int N, int K, int n) { return N < 0 || K < 0 || n < 0 || K > N || n > N; }

int clear_notice(int code) { return code == PMERR_DIST_TRUNCATED ? 0 : code; }

}  // namespace

// ---- readers ------------------------------------------------------------------

int PMI_calcDiscreteCdf(int k, const double* table, double* result) {
  TableHead h;
  if (!read_head(table, &h)) return PMERR_ARRAY_OUT_OF_BOUNDS;
  if (k < h.lowest) {
    *result = 0.0;
    return PMERR_DIST_TRUNCATED;
  }
  if (k > h.highest) {
    *result = 1.0;
    return PMERR_DIST_TRUNCATED;
  }
  *result = table[h.first + k - h.lowest];
  return 0;
}

int PMI_calcDiscretePdf(int k, const double* table, double* result) {
  TableHead h;
  if (!read_head(table, &h)) return PMERR_ARRAY_OUT_OF_BOUNDS;
  if (k < h.lowest || k > h.highest) {
    *result = 0.0;
    return PMERR_DIST_TRUNCATED;
  }
  const int c = h.first + k - h.lowest;
  *result = k == h.lowest ? table[c] : table[c] - table[c - 1];
  return 0;
}

int PMI_calcDiscreteCdfInverse(const double* table, int* result, double p) {
  TableHead h;
  if (!read_head(table, &h)) return PMERR_ARRAY_OUT_OF_BOUNDS;
  const double* F = table + h.first;  // F[i] = F(lowest + i)
  const int top = h.highest - h.lowest;
  if (p == 1.0) {
    *result = h.highest;
  } else if (p == 0.0 || p <= F[0]) {
    *result = h.lowest;
  } else if (p > F[top]) {
    *result = h.highest;
  } else {
    // F[lo] < p <= F[hi]
    int lo = 0, hi = top;
    while (hi - lo > 1) {
      const int mid = lo + (hi - lo) / 2;
      if (F[mid] < p)
        lo = mid;
      else
        hi = mid;
    }
    *result = h.lowest + hi;
  }
  return 0;
}

// ---- builders -------------------------------------------------------------------

int PMgetCdfTableBinomial(int n, double* table, double q) {
  if (!table) return PMERR_NULL_POINTER;
  table[kCdfId] = kDistBinomial;
  table[kCdfFirst] = 7;
  table[kCdfParams] = n;
  table[kCdfParams + 1] = q;
  if (bad_binomial(n, q)) return fail_build(table, 2);
  const int mode = static_cast<int>(std::ceil(static_cast<double>(n) * q));
  const double odds_down = (1.0 - q) / q, odds_up = q / (1.0 - q);
  const double nn = n;
  auto down = [&](int j) { return odds_down * j / (nn - j + 1.0); };
  auto up = [&](int j) { return ((nn - j) / (j + 1.0)) * odds_up; };
  const int code = build_table(table, 7, mode, 0, n, down, up);
  return code == 0 ? 0 : fail_build(table, 2);
}

int PMgetCdfTableHyperGeometric(int N, int K, int n, double* table) {
  if (!table) return PMERR_NULL_POINTER;
  table[kCdfId] = kDistHyperGeometric;
  table[kCdfFirst] = 8;
  table[kCdfParams] = N;
  table[kCdfParams + 1] = K;
  table[kCdfParams + 2] = n;
  if (bad_hypergeometric(N, K, n)) return fail_build(table, 3);
  const int low = std::max(0, K + n - N), high = std::min(K, n);
  const long long raw_mode = (static_cast<long long>(n) + 1) * (K + 1) / (static_cast<long long>(N) + 2);
  const int mode = static_cast<int>(std::clamp<long long>(raw_mode, low, high));
  const double dN = N, dK = K, dn = n;
  auto down = [&](int j) { return j * (dN - dK - dn + j) / ((dK - j + 1.0) * (dn - j + 1.0)); };
  auto up = [&](int j) { return (dK - j) * (dn - j) / ((j + 1.0) * (dN - dK - dn + j + 1.0)); };
  const int code = build_table(table, 8, mode, low, high, down, up);
  return code == 0 ? 0 : fail_build(table, 3);
}

// ---- binomial ------------------------------------------------------------------

int PMcalcPdfBinomial(int k, int n, double* result, double q) {
  if (bad_binomial(n, q)) return PMERR_DIST_INVALID_PARAMS;
  if (k < 0 || k > n) {
    *result = 0.0;
    return 0;
  }
  double* table = scratch_table();
  if (!table) return PMERR_OUT_OF_MEMORY;
  const int code = PMgetCdfTableBinomial(n, table, q);
  if (code != 0) return code;
  return clear_notice(PMI_calcDiscretePdf(k, table, result));
}

int PMcalcCdfBinomial(int k, int n, double* result, double q) {
  if (bad_binomial(n, q)) return PMERR_DIST_INVALID_PARAMS;
  if (k < 0 || k >= n) {
    *result = k < 0 ? 0.0 : 1.0;
    return 0;
  }
  double* table = scratch_table();
  if (!table) return PMERR_OUT_OF_MEMORY;
  const int code = PMgetCdfTableBinomial(n, table, q);
  if (code != 0) return code;
  return clear_notice(PMI_calcDiscreteCdf(k, table, result));
}

int PMcalcCdfInverseBinomial(int n, int* result, double p, double q) {
  if (bad_binomial(n, q)) return PMERR_DIST_INVALID_PARAMS;
  if (bad_probability(p)) return PMERR_DIST_INVALID_PROBABILITY;
  double* table = scratch_table();
  if (!table) return PMERR_OUT_OF_MEMORY;
  int code = PMgetCdfTableBinomial(n, table, q);
  if (code != 0) return code;
  code = PMI_calcDiscreteCdfInverse(table, result, p);
  if (code != 0) return code;
  if ((p == 1.0 && *result < n) || (p == 0.0 && *result > 0)) return PMERR_DIST_TRUNCATED;
  return 0;
}

// ---- hypergeometric ------------------------------------------------------------

int PMcalcPdfHyperGeometric(int k, int N, int K, int n, double* result) {
  if (bad_hypergeometric(N, K, n)) return PMERR_DIST_INVALID_PARAMS;
  if (k < std::max(0, K + n - N) || k > std::min(K, n)) {
    *result = 0.0;
    return 0;
  }
  double* table = scratch_table();
  if (!table) return PMERR_OUT_OF_MEMORY;
  const int code = PMgetCdfTableHyperGeometric(N, K, n, table);
  if (code != 0) return code;
  return clear_notice(PMI_calcDiscretePdf(k, table, result));
}

int PMcalcCdfHyperGeometric(int k, int N, int K, int n, double* result) {
  if (bad_hypergeometric(N, K, n)) return PMERR_DIST_INVALID_PARAMS;
  if (k < std::max(0, K + n - N)) {
    *result = 0.0;
    return 0;
  }
  if (k > std::min(K, n)) {
    *result = 1.0;
    return 0;
  }
  double* table = scratch_table();
  if (!table) return PMERR_OUT_OF_MEMORY;
  const int code = PMgetCdfTableHyperGeometric(N, K, n, table);
  if (code != 0) return code;
  return clear_notice(PMI_calcDiscreteCdf(k, table, result));
}

int PMcalcCdfInverseHyperGeometric(int N, int K, int n, int* result, double p) {
  if (bad_hypergeometric(N, K, n)) return PMERR_DIST_INVALID_PARAMS;
  if (bad_probability(p)) return PMERR_DIST_INVALID_PROBABILITY;
  if (p == 1.0) {
    *result = std::min(K, n);
    return 0;
  }
  double* table = scratch_table();
  if (!table) return PMERR_OUT_OF_MEMORY;
  const int code = PMgetCdfTableHyperGeometric(N, K, n, table);
  if (code != 0) return code;
  return clear_notice(PMI_calcDiscreteCdfInverse(table, result, p));
}

}  // namespace pm

// Histograms: binning with automatic bin counts and the bar-chart output.
#include "stats/histogram.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "core/api_guard.h"
#include "core/sort/sort.h"
#include "stoch/stoc_services_standin.h"

namespace pm {
namespace {

constexpr double kEdge = 1e-13;
constexpr double kUpperSnap = 3.162277660168379e-7;  // sqrt(1e-13)
constexpr int kMaxAutoBins = 100;
constexpr int kBarColumns = 600;

bool is_integral(double v) {
  const double frac = std::fabs(v - std::trunc(v));
  return frac <= 1e-8 || 1.0 - frac <= 1e-8;
}

int clamp_bins(double k) {
  if (!(k >= 1.0)) return 1;
  return k > kMaxAutoBins ? kMaxAutoBins : static_cast<int>(k);
}

// The distinct-value rule over the sorted values.
int distinct_value_bins(const std::vector<double>& sorted, double spread_tol, int distinct,
                        double gap, double width, int* bins) {
  double k0 = std::floor(width / gap + 0.9999999999999778);
  if (k0 < 1.0) k0 = 1.0;
  std::vector<double> values;
  values.reserve(static_cast<std::size_t>(distinct));
  values.push_back(sorted[0]);
  for (std::size_t i = 1; i < sorted.size(); ++i)
    if (sorted[i] - sorted[i - 1] > spread_tol) values.push_back(sorted[i]);
  if (static_cast<int>(values.size()) != distinct) return PMERR_INTERNAL_ERROR;
  std::vector<double> pos(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) pos[i] = (values[i] - values[0]) / width;
  pos.back() = 1.0;
  double k = k0;
  if (k0 - distinct > 1.0) {
    auto separates = [&](double m) {
      if (distinct == 1) return true;
      double previous = std::floor(m * pos[0]);
      for (std::size_t i = 1; i < pos.size(); ++i) {
        const double cell = std::floor(m * pos[i]);
        if (cell <= previous) return false;
        previous = cell;
      }
      return true;
    };
    double first_separating = 0.0;
    double narrow = 0.0;
    for (double m = distinct; m <= k0 - 1.0; m += 1.0) {
      if (!separates(m)) continue;
      if (first_separating == 0.0) first_separating = m;
      if (width / m < 2.0 * gap) {
        narrow = m;
        break;
      }
    }
    k = narrow > 0.0 ? narrow : (first_separating > 0.0 ? first_separating : 1.0);
  }
  *bins = clamp_bins(k);
  return PMERR_OK;
}

std::string bar_line(int bin, double v, double scale, const double* bin_min, const double* bin_max,
                     bool with_bounds) {
  char prefix[128];
  if (with_bounds && v > 0.0)
    std::snprintf(prefix, sizeof prefix, "%06d [%13g,%13g] : ", bin, bin_min ? bin_min[bin] : 0.0,
                  bin_max[bin]);
  else if (with_bounds)
    std::snprintf(prefix, sizeof prefix, "%06d [%13s,%13s] : ", bin, "-", "-");
  else
    std::snprintf(prefix, sizeof prefix, "%06d [%13s,%13s] ", bin, "NA", "NA");
  std::string text = prefix;
  const double stars = std::floor(v / scale);
  if (stars <= 0.0) {
    if (v > 0.0) text += '.';
    return text;
  }
  for (double i = 0; i < stars; i += 1.0) {
    if (static_cast<int>(text.size()) >= kBarColumns) {
      text += "++";
      break;
    }
    text += '*';
  }
  return text;
}

double bar_scale(int bins, const std::vector<double>& values) {
  double top = 0.0;
  for (int k = 0; k < bins; ++k) {
    const double v = values[static_cast<std::size_t>(k)];
    if (v > 0.0) top = std::max(top, std::floor(v) + 1.0);
  }
  return top <= 50.0 ? 1.0 : top / 50.0;
}

}  // namespace

int pmi_whist(int n, const void* data, int element_width, int largest_key, const double* weights,
              int* bins, int* counts, double* frequencies, double* bin_min, double* bin_max,
              double* bin_low, double* bin_high, double lo, double hi) {
  if (!data || !bins) return PMERR_NULL_POINTER;
  if (n < 1) return PMERR_ERROR_IN_INPUT;
  // 1. Sorted values and their weights.
  std::vector<double> raw(static_cast<std::size_t>(n));
  if (element_width == 4) {
    const int* keys = static_cast<const int*>(data);
    for (int i = 0; i < n; ++i) raw[static_cast<std::size_t>(i)] = keys[i];
  } else {
    const double* values = static_cast<const double*>(data);
    std::copy(values, values + n, raw.begin());
  }
  std::vector<int> order(static_cast<std::size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  if (element_width == 4 && largest_key != kWhistNoKey) {
    if (int rc = XSP_bucketindex(largest_key, n, static_cast<const int*>(data), order.data())) return rc;
  } else {
    XSP_nqindex(order.data(), n, PMI_CompAscend_D, raw.data());
  }
  std::vector<double> sorted(static_cast<std::size_t>(n));
  std::vector<double> sorted_weights;
  if (weights) sorted_weights.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const auto from = static_cast<std::size_t>(order[static_cast<std::size_t>(i)]);
    sorted[static_cast<std::size_t>(i)] = raw[from];
    if (weights) sorted_weights[static_cast<std::size_t>(i)] = weights[from];
  }
  // 2. Summary.
  const double vmin = sorted.front();
  const double vmax = sorted.back();
  const double spread_tol = (vmax - vmin) * 1e-8;
  bool integral = true;
  int distinct = 1;
  double gap = 1e30;
  for (int i = 0; i < n; ++i) {
    const double v = sorted[static_cast<std::size_t>(i)];
    if (!is_integral(v)) integral = false;
    if (i > 0) {
      const double d = v - sorted[static_cast<std::size_t>(i - 1)];
      if (d > spread_tol) {
        ++distinct;
        gap = std::min(gap, d);
      }
    }
  }
  // 3. Range.
  if (lo == hi) {
    lo = vmin - kEdge;
    hi = vmax + kEdge;
  } else if (lo > hi || vmax - hi > kEdge || vmin - lo < -kEdge) {
    return PMERR_ERROR_IN_INPUT;
  }
  const double width = hi - lo;
  // 4.-6. Bin count and width.
  int k = *bins;
  double h = 0.0;
  if (k > 0) {
    h = width / k;
  } else if (k < 0) {
    const double m = k == -1 ? 2.0 : -static_cast<double>(k);
    double count = std::trunc(std::ceil(width) / m);
    k = count > kMaxAutoBins ? kMaxAutoBins : static_cast<int>(count);
    h = k > 0 ? width / k : width;
  } else {
    const bool few_values = distinct <= 14 && std::floor(width / gap + 0.999999) < 30.0;
    if (few_values && n <= 4999) {
      if (int rc = distinct_value_bins(sorted, spread_tol, distinct, gap, width, &k)) return rc;
      h = width / k;
    } else {
      k = clamp_bins(std::floor(1.5 * std::cbrt(static_cast<double>(n)) + 0.5));
      h = width / k;
      if (integral && !few_values) {
        h = std::trunc(width / k) + 1.0;
        while (k > 1 && lo + (k - 1) * h > vmax) --k;
        hi = lo + k * h;
      }
    }
  }
  // 7. Fill.
  for (int b = 0; b < k; ++b) {
    if (frequencies) frequencies[b] = 0.0;
    if (bin_min) bin_min[b] = 1e30;
    if (bin_max) bin_max[b] = -1e30;
  }
  std::vector<int> tally(static_cast<std::size_t>(k > 0 ? k : 0), 0);
  for (int i = 0; i < n; ++i) {
    const double x = sorted[static_cast<std::size_t>(i)];
    double cell = std::floor(k * (x - lo) / (hi - lo));
    if (std::fabs(x - hi) < kUpperSnap && cell == k) cell = k - 1;
    if (!(cell >= 0 && cell < k)) return PMERR_INTERNAL_ERROR;
    const int b = static_cast<int>(cell);
    ++tally[static_cast<std::size_t>(b)];
    if (frequencies && weights) frequencies[b] += sorted_weights[static_cast<std::size_t>(i)];
    if (bin_min && x < bin_min[b]) bin_min[b] = x;
    if (bin_max && x > bin_max[b]) bin_max[b] = x;
  }
  // 8. Counts, frequencies without weights, and the bounds.
  for (int b = 0; b < k; ++b) {
    const int count = tally[static_cast<std::size_t>(b)];
    if (counts) counts[b] = count;
    if (frequencies && !weights) frequencies[b] = static_cast<double>(count) / n;
  }
  for (int b = 0; b < k; ++b) {
    const double low = lo + b * h;
    if (bin_low) bin_low[b] = low;
    if (bin_high) bin_high[b] = low + h;
  }
  *bins = k;
  return PMERR_OK;
}

void histogram_print(const HistogramSink& sink, int n, int bins, const int* counts,
                     const double* frequencies, const double* bin_min, const double* bin_max) {
  char line[128];
  sink("\nHistogram of scenario objectives\n\n");
  if (bin_max)
    std::snprintf(line, sizeof line, "%6s [%13s,%13s]\n", "Bin", "Low", "High");
  else
    std::snprintf(line, sizeof line, "%6s\n", "Bin");
  sink(line);
  std::vector<double> values(static_cast<std::size_t>(bins > 0 ? bins : 0));
  for (int k = 0; k < bins; ++k)
    values[static_cast<std::size_t>(k)] = frequencies ? n * frequencies[k] : counts[k];
  const double scale = bar_scale(bins, values);
  for (int k = 0; k < bins; ++k) {
    const double v = values[static_cast<std::size_t>(k)];
    std::string text = bar_line(k, v, scale, bin_min, bin_max, bin_max != nullptr);
    char tail[64];
    std::snprintf(tail, sizeof tail, " (%g)\n", v / n);
    sink((text + tail).c_str());
  }
  sink("\n");
}

void histogram_display(const HistogramSink& sink, const char* title, const int* bins,
                       const int* counts, const double* bin_min, const double* bin_max,
                       double geometric_mean) {
  if (!bins) return;
  std::string head = title ? title : "";
  char number[64];
  std::snprintf(number, sizeof number, " (geomean:%g)\n", geometric_mean);
  sink((head + number).c_str());
  if (*bins <= 0 || !counts) return;
  std::vector<double> values(static_cast<std::size_t>(*bins));
  for (int k = 0; k < *bins; ++k) values[static_cast<std::size_t>(k)] = counts[k];
  const double scale = bar_scale(*bins, values);
  for (int k = 0; k < *bins; ++k) {
    const double v = values[static_cast<std::size_t>(k)];
    std::string text = bar_line(k, v, scale, bin_min, bin_max, bin_max != nullptr);
    std::snprintf(number, sizeof number, " (%g)", v);
    sink((text + number).c_str());
    sink("\n");
  }
}

void pmi_whist_disp(ModelRecord* model, const char* title, const int* bins, const int* counts,
                    const double* bin_min, const double* bin_max, double geometric_mean) {
  try {
    histogram_display([&](const char* text) { PMlogmod(model, 1, "%s", text); }, title, bins,
                      counts, bin_min, bin_max, geometric_mean);
  } catch (...) {
    // Out of memory: the display is skipped.
  }
}

}  // namespace pm

extern "C" PM_API int PMgetHistogram(pPMmodel pModel, int nSampSize, const double* padVals,
                                     const double* padWeights, double dHistLow, double dHistHigh,
                                     int* pnBins, int* panBinCounts, double* padBinFreqs,
                                     double* padBinMin, double* padBinMax,
                                     double* padBinLowerBounds, double* padBinUpperBounds) {
  if (!padVals || !pnBins) return PMERR_NULL_POINTER;
  if (nSampSize < 1) return PMERR_ERROR_IN_INPUT;
  return pm::api_guard([&]() -> int {
    std::vector<double> shares;
    if (padWeights) {
      double total = 0.0;
      for (int i = 0; i < nSampSize; ++i) {
        if (padWeights[i] < 0.0) return PMERR_ERROR_IN_INPUT;
        total += padWeights[i];
      }
      // Weights that sum to 0 give no shares.
      if (!(total > 0.0)) return PMERR_ERROR_IN_INPUT;
      shares.assign(padWeights, padWeights + nSampSize);
      for (double& w : shares) w /= total;
    }
    const double* weights = padWeights ? shares.data() : nullptr;
    if (*pnBins == 0) {
      return pm::pmi_whist(nSampSize, padVals, 8, pm::kWhistNoKey, weights, pnBins, nullptr,
                           nullptr, nullptr, nullptr, nullptr, nullptr, dHistLow, dHistHigh);
    }
    int rc = pm::pmi_whist(nSampSize, padVals, 8, pm::kWhistNoKey, weights, pnBins, panBinCounts,
                           padBinFreqs, padBinMin, padBinMax, padBinLowerBounds, padBinUpperBounds,
                           dHistLow, dHistHigh);
    if (rc != 0) return rc;
    pm::StocLogTarget target{};
    if (pModel && panBinCounts && pm::stoc_histogram_log_target(pModel, &target)) {
      pm::histogram_print(
          [&](const char* line) { target.function(target.spdata, line, target.user_data); },
          nSampSize, *pnBins, panBinCounts, padBinFreqs, padBinMin, padBinMax);
    }
    return PMERR_OK;
  });
}

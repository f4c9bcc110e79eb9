// Histograms: the binning core shared by PMgetHistogram and the column and
// row statistics of models, and the bar-chart printers.
#pragma once

#include <climits>
#include <functional>

#include "pemlo.h"

struct ModelRecord;

namespace pm {

// "No largest key": the data are doubles.
inline constexpr int kWhistNoKey = INT_MIN;

// Bins n values (doubles with element width 8, or 32-bit ints with element
// width 4 and their largest key) with optional weights (already shares of
// their total). *bins on entry: 0 choose, m > 0 use m, -m bins about m wide;
// the count used is written back. Each output array may be NULL and must
// hold the final count of entries. lo == hi takes the data's own range.
// 0, 2001, 2015 or 2025.
int pmi_whist(int n, const void* data, int element_width, int largest_key, const double* weights,
              int* bins, int* counts, double* frequencies, double* bin_min, double* bin_max,
              double* bin_low, double* bin_high, double lo, double hi);

// Receives each printed line (one call per line, with its line ends).
using HistogramSink = std::function<void(const char* line)>;

// The bar lines of PMgetHistogram: title, header, one line per bin (value
// n * frequency when frequencies are given, else the count) and a final
// empty line.
void histogram_print(const HistogramSink& sink, int n, int bins, const int* counts,
                     const double* frequencies, const double* bin_min, const double* bin_max);

// The bar lines of the model statistics; sends each piece to `sink`.
void histogram_display(const HistogramSink& sink, const char* title, const int* bins,
                       const int* counts, const double* bin_min, const double* bin_max,
                       double geometric_mean);

// Prints a histogram of counts through the model log (flag 1).
void pmi_whist_disp(ModelRecord* model, const char* title, const int* bins, const int* counts,
                    const double* bin_min, const double* bin_max, double geometric_mean);

}  // namespace pm

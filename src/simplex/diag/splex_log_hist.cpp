// Histograms of the simplex log: one over a per-column vector and one over a
// per-row vector (nonzero counts of the columns and rows of the LP, or the
// pivot activity), binned by the shared histogram core and drawn through the
// model's log.
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "model/record/model.h"
#include "model/info/stats.h"
#include "simplex/diag/splex_log.h"
#include "stats/histogram.h"

namespace pm {

namespace {

// Geometric mean of the positive entries (0 when there is none).
double geometric_mean(const double* values, int count) {
  double sum = 0.0;
  int used = 0;
  for (int i = 0; i < count; ++i) {
    if (values[i] > 0.0) {
      sum += std::log(values[i]);
      ++used;
    }
  }
  return used > 0 ? std::exp(sum / used) : 0.0;
}

struct Histogram {
  int bins = 0;
  std::vector<int> counts;
  std::vector<double> low, high;
  double mean = 0.0;
};

// Bins `values` (count entries) with the bin setting `setting` (0 choose,
// k > 0 that many, -k about k wide) over [lo, hi] (lo == hi: the data's own
// range). An empty vector gives no bins.
int build(const double* values, int count, int setting, double lo, double hi, Histogram* h) {
  h->bins = 0;
  if (!values || count <= 0) return 0;
  int bins = setting;
  if (int rc = pmi_whist(count, values, 8, kWhistNoKey, nullptr, &bins, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, lo, hi))
    return rc;
  if (bins <= 0) return 0;
  const std::size_t b = static_cast<std::size_t>(bins);
  h->counts.assign(b, 0);
  h->low.assign(b, 0.0);
  h->high.assign(b, 0.0);
  if (int rc = pmi_whist(count, values, 8, kWhistNoKey, nullptr, &bins, h->counts.data(), nullptr,
                         h->low.data(), h->high.data(), nullptr, nullptr, lo, hi))
    return rc;
  h->bins = bins;
  h->mean = geometric_mean(values, count);
  return 0;
}

}  // namespace

int pmi_glp_whist(ModelRecord* model, void* record, const double* columns,
                  const char* column_title, int column_bins, const double* rows,
                  const char* row_title, int row_bins, double low, double high, int print,
                  int bins_per_line) {
  (void)bins_per_line;
  if (!model) return 0;
  // The caller's record is scratch: it is cleared and not read back.
  if (record) std::memset(record, 0, kWhistRecordBytes);
  try {
    Histogram by_column, by_row;
    if (build(columns, model->n_vars, column_bins, low, high, &by_column) != 0) return 0;
    if (build(rows, model->n_cons, row_bins, low, high, &by_row) != 0) return 0;
    if (!print) return 0;
    PMlogmod(model, print, "%s\n", "");
    if (by_column.bins > 0)
      pmi_whist_disp(model, column_title, &by_column.bins, by_column.counts.data(),
                     by_column.low.data(), by_column.high.data(), by_column.mean);
    if (by_row.bins > 0)
      pmi_whist_disp(model, row_title, &by_row.bins, by_row.counts.data(), by_row.low.data(),
                     by_row.high.data(), by_row.mean);
  } catch (const std::bad_alloc&) {
    // A diagnostic: without memory nothing is shown.
  }
  return 0;
}

}  // namespace pm

namespace pm {

void pmi_spx_nonzero_hist(GLP* glp) {
  if (!glp || !glp->model || !glp->dwork2 || !glp->col) return;
  ModelRecord* model = glp->model;
  const int n = model->n_vars, m = model->n_cons;
  if (n > glp->n || m > glp->m) return;
  // The counts borrow dwork2: columns first, then the rows.
  double* columns = glp->dwork2;
  double* rows = glp->dwork2 + n;
  pmi_memset_dzero(glp->dwork2, n + m);
  for (int j = 0; j < n; ++j) {
    const spcol& c = glp->col[j];
    for (int k = 0; k < c.len; ++k) {
      const int i = c.ind[k];
      if (i < 0 || i >= m) continue;  // the objective row is not a model row
      columns[j] += 1.0;
      rows[i] += 1.0;
    }
  }
  pmi_glp_whist(model, glp->whistrec, columns, "Col Nonzero Hist.", 0, rows, "Row Nonzero Hist.", 0,
                0.0, 0.0, PMI_max_printlevel(model), 4);
  pmi_memset_dzero(glp->dwork2, n + m);
}

}  // namespace pm

// Nonzero counts of the model's rows and columns, their order by ascending
// count and each one's rank in that order (PMgetNnzData).
#include <algorithm>

#include "core/alloc.h"
#include "core/api_guard.h"
#include "core/sort/sort.h"
#include "model/record/model.h"
#include "model/info/stats.h"
#include "pemlo.h"

namespace pm {

namespace {

enum {
  kColumnOrder = 12957,
  kRowOrder = 12958,
  kColumnRank = 12959,
  kRowRank = 12960,
  kColumnCount = 12961,
  kRowCount = 12962,
};

// The row counts are current for the model's dimensions.
bool row_counts_available(const ModelRecord* model) {
  return model->row_nonzero_counts && model->column_positions_nvars == model->n_vars &&
         model->column_positions_ncons == model->n_cons;
}

// Order arrays sized for the current dimensions (the rank halves start m and
// n entries in).
bool orders_available(const ModelRecord* model) {
  const ModelStatsRecord* s = model->stats;
  return s->row_order && s->col_order && s->row_ranks == s->row_order + model->n_cons &&
         s->col_ranks == s->col_order + model->n_vars;
}

// Stable ranking of rows and columns by nonzero count, keyed by the largest
// count + 1.
int compute_orders(ModelRecord* model) {
  ModelStatsRecord* s = model->stats;
  const int n = model->n_vars;
  const int m = model->n_cons;
  if (n > 0 && !model->column_lengths) return PMERR_INFO_NOT_AVAILABLE;
  if (int rc = setup_Acolpos(model)) return rc;
  if (m > 0 && !row_counts_available(model)) return PMERR_INFO_NOT_AVAILABLE;
  int* row_order = nullptr;
  int* col_order = nullptr;
  if (IntCalloc(&row_order, 2 * static_cast<alloc_count>(m) + 1, PM_HERE) ||
      IntCalloc(&col_order, 2 * static_cast<alloc_count>(n) + 1, PM_HERE)) {
    pm_free(&row_order);
    pm_free(&col_order);
    return PMERR_OUT_OF_MEMORY;
  }
  int rc = 0;
  if (m > 0) {
    const int largest = *std::max_element(model->row_nonzero_counts, model->row_nonzero_counts + m);
    rc = XSP_getRank_II(model->row_nonzero_counts, m, row_order, row_order + m, largest + 1);
  }
  if (!rc && n > 0) {
    const int largest = *std::max_element(model->column_lengths, model->column_lengths + n);
    rc = XSP_getRank_II(model->column_lengths, n, col_order, col_order + n, largest + 1);
  }
  if (rc) {
    pm_free(&row_order);
    pm_free(&col_order);
    return rc;
  }
  pm_free(&s->row_order);
  pm_free(&s->col_order);
  s->row_order = row_order;
  s->col_order = col_order;
  s->row_ranks = row_order + m;
  s->col_ranks = col_order + n;
  return 0;
}

int get_nnz_data(ModelRecord* model, int key, int* values) {
  if (!model->stats) return PMERR_INFO_NOT_AVAILABLE;
  const ModelStatsRecord* s = model->stats;
  const int n = model->n_vars;
  const int m = model->n_cons;
  const int* source = nullptr;
  int count = 0;
  switch (key) {
    case kColumnOrder:
    case kRowOrder:
      if (!orders_available(model))
        if (int rc = compute_orders(model)) return rc;
      source = key == kColumnOrder ? s->col_order : s->row_order;
      count = key == kColumnOrder ? n : m;
      break;
    case kColumnRank:
    case kRowRank:
      if (!orders_available(model)) return PMERR_INFO_NOT_AVAILABLE;
      source = key == kColumnRank ? s->col_ranks : s->row_ranks;
      count = key == kColumnRank ? n : m;
      break;
    case kColumnCount:
      if (n > 0 && !model->column_lengths) return PMERR_INFO_NOT_AVAILABLE;
      source = model->column_lengths;
      count = n;
      break;
    case kRowCount:
      if (m > 0 && !row_counts_available(model)) return PMERR_INFO_NOT_AVAILABLE;
      source = model->row_nonzero_counts;
      count = m;
      break;
    default:
      return 0;
  }
  if (count > 0) std::copy(source, source + count, values);
  return 0;
}

}  // namespace

}  // namespace pm

extern "C" PM_API int PMgetNnzData(pPMmodel pModel, int nKey, int* panValues) {
  if (!pModel || !panValues) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::get_nnz_data(pModel, nKey, panValues); });
}

// Loading of quadratic terms: the objective's and the rows' terms, stored
// row by row (objective first, then rows in increasing order), inside a row
// grouped by first column in order of first occurrence, duplicates of one
// column pair merged into their first occurrence with the average
// coefficient.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/alloc.h"
#include "core/api_guard.h"
#include "mip/driver/bandb_pam.h"
#include "model/record/model.h"
#include "model/info/stats.h"
#include "model/record/structure.h"
#include "nlp/nlp_pam.h"

namespace pm {
namespace {

// Bit of PM_IPARAM_NLP_LINEARZ that sends quadratic terms through the
// linearization.
constexpr int kLinearizeQuadraticBit = 4;

void set_nlp_convex(ModelRecord* model, int value) {
  if (model->bandb_pam) model->bandb_pam->nlp_convex = value;
}

// Removes the quadratic data with its bookkeeping.
void drop_quadratic(ModelRecord* model) {
  freeQCmem(model);
  free_quadratic_bookkeeping(model);
  model->qc_row_count = model->qc_term_count = 0;
  model->qc_row_capacity = model->qc_term_capacity = 0;
  model->qc_compact_flag = model->qc_fourth_mark = 0;
}

// Shrinks the four term arrays to `count` entries.
int shrink_terms(ModelRecord* model, int count) {
  const alloc_count k = count > 0 ? static_cast<alloc_count>(count) : 1;
  if (IntRealloc(&model->qc_term_rows, k, PM_HERE) ||
      IntRealloc(&model->qc_term_first, k, PM_HERE) ||
      IntRealloc(&model->qc_term_second, k, PM_HERE) ||
      DoubleRealloc(&model->qc_term_coefs, k, PM_HERE))
    return PMERR_OUT_OF_MEMORY;
  return 0;
}

// Reorders the terms of one quadratic row into groups by first column (the
// groups in order of first occurrence, terms in stored order inside a
// group) and merges repeated pairs into their first occurrence with the
// average coefficient. `bucket` and `count_of` are n-sized scratch arrays
// (all -1 and 0 on entry and on return). True when a pair was merged.
bool group_and_merge(ModelRecord* model, int start, int count, std::vector<int>& bucket,
                     std::vector<int>& seen_at, std::vector<int>& order, std::vector<int>& merged,
                     std::vector<double>& sums) {
  int* first = model->qc_term_first + start;
  int* second = model->qc_term_second + start;
  double* coef = model->qc_term_coefs + start;
  // Buckets by first column, in order of first occurrence.
  std::vector<int> heads;
  for (int k = 0; k < count; ++k) {
    if (bucket[first[k]] < 0) {
      bucket[first[k]] = static_cast<int>(heads.size());
      heads.push_back(first[k]);
    }
  }
  order.clear();
  for (int col : heads) {
    for (int k = 0; k < count; ++k)
      if (first[k] == col) order.push_back(k);
    bucket[col] = -1;
  }
  std::vector<int> new_first(count), new_second(count);
  std::vector<double> new_coef(count);
  for (int q = 0; q < count; ++q) {
    new_first[q] = first[order[q]];
    new_second[q] = second[order[q]];
    new_coef[q] = coef[order[q]];
  }
  // Merge inside each group: the first occurrence of a second column
  // collects the sum and the number of its occurrences.
  bool any = false;
  int q = 0;
  while (q < count) {
    int end = q;
    while (end < count && new_first[end] == new_first[q]) ++end;
    for (int p = q; p < end; ++p) {
      const int col = new_second[p];
      if (seen_at[col] < 0) {
        seen_at[col] = p;
        sums[p] = new_coef[p];
        merged[p] = 1;
      } else {
        const int head = seen_at[col];
        sums[head] += new_coef[p];
        merged[head] += 1;
        new_coef[p] = 0.0;
        any = true;
      }
    }
    for (int p = q; p < end; ++p) {
      if (seen_at[new_second[p]] == p) {
        if (merged[p] > 1) new_coef[p] = sums[p] / merged[p];
        seen_at[new_second[p]] = -1;
      }
    }
    q = end;
  }
  std::copy(new_first.begin(), new_first.end(), first);
  std::copy(new_second.begin(), new_second.end(), second);
  std::copy(new_coef.begin(), new_coef.end(), coef);
  return any;
}

// Keeps only the terms with a nonzero coefficient; updates starts, counts
// and the term count, then shrinks the term arrays.
int compact_terms(ModelRecord* model) {
  int write = 0;
  for (int r = 0; r < model->qc_row_count; ++r) {
    const int start = model->qc_starts[r];
    const int count = model->qc_term_counts[r];
    model->qc_starts[r] = write;
    int kept = 0;
    for (int p = start; p < start + count; ++p) {
      if (model->qc_term_coefs[p] == 0.0) continue;
      model->qc_term_rows[write] = model->qc_term_rows[p];
      model->qc_term_first[write] = model->qc_term_first[p];
      model->qc_term_second[write] = model->qc_term_second[p];
      model->qc_term_coefs[write] = model->qc_term_coefs[p];
      ++write;
      ++kept;
    }
    model->qc_term_counts[r] = kept;
  }
  model->qc_term_count = write;
  return shrink_terms(model, write);
}

}  // namespace

void free_quadratic_bookkeeping(ModelRecord* model) {
  pm_free(&model->qc_row_map);
  pm_free(&model->qc_col_counts);
  model->qc_row_map_length = model->qc_var_count = model->qc_eval_cursor = 0;
}

int PMloadQCData2(ModelRecord* model, int count, const int* rows, const int* first,
                  const int* second, const double* coefs) {
  if (count == 0) return 0;
  if (!model) return PMERR_NULL_POINTER;
  if (model->cone_member_count != 0) return PMERR_ALREADY_LOADED;
  if (!rows || !first || !second || !coefs) return PMERR_NULL_POINTER;
  if (count < 0) return PMERR_BAD_TOTAL_NONZEROS;
  model->qc_convex_mark = 0;
  model->qc_conic_count = 0;
  if (model->qc_row_count > 0 || model->qc_term_count > 0 || model->qc_term_counts) {
    drop_quadratic(model);
    PMfreeNLPSolverMemory(model);
  }
  model->qc_eval_cursor = 0;
  set_nlp_convex(model, 1);

  const int m = model->n_cons;
  const int n = model->n_vars;
  // First pass: check, count per row (slot r + 1; slot 0 the objective).
  std::vector<int> row_terms(static_cast<std::size_t>(m) + 1, 0);
  for (int k = 0; k < count; ++k) {
    if (rows[k] + 1 < 0 || rows[k] + 1 > m) return PMERR_ROW_INDEX_OUT_OF_RANGE;
    if (first[k] < 0 || first[k] >= n) return PMERR_COLUMN_INDEX_OUT_OF_RANGE;
    if (second[k] < 0 || second[k] >= n) return PMERR_COLUMN_INDEX_OUT_OF_RANGE;
    if (coefs[k] == 0.0) continue;
    if (rows[k] >= 0 && model->row_senses && model->row_senses[rows[k]] == 'E')
      set_nlp_convex(model, 0);
    ++row_terms[rows[k] + 1];
  }
  // Slots in increasing row order, the objective first.
  std::vector<int> slot_of(static_cast<std::size_t>(m) + 1, -1);
  int row_count = 0;
  int total = 0;
  for (int r = 0; r <= m; ++r) {
    if (row_terms[r] == 0) continue;
    slot_of[r] = row_count++;
    total += row_terms[r];
  }
  if (row_count == 0) return 0;

  const int map_length = std::max(model->row_capacity, m) + 1;
  if (IntCalloc(&model->qc_term_counts, 4 * static_cast<alloc_count>(row_count), PM_HERE) ||
      IntCalloc(&model->qc_row_map, static_cast<alloc_count>(map_length), PM_HERE) ||
      IntCalloc(&model->qc_term_rows, static_cast<alloc_count>(total), PM_HERE) ||
      IntCalloc(&model->qc_term_first, static_cast<alloc_count>(total), PM_HERE) ||
      IntCalloc(&model->qc_term_second, static_cast<alloc_count>(total), PM_HERE) ||
      DoubleCalloc(&model->qc_term_coefs, static_cast<alloc_count>(total), PM_HERE) ||
      IntCalloc(&model->qc_col_counts, static_cast<alloc_count>(std::max(n, 1)), PM_HERE) ||
      DoubleCalloc(&model->qc_scratch, 2 * static_cast<alloc_count>(std::max(n, 1)), PM_HERE)) {
    drop_quadratic(model);
    return PMERR_OUT_OF_MEMORY;
  }
  model->qc_row_indices = model->qc_term_counts + row_count;
  model->qc_starts = model->qc_term_counts + 2 * row_count;
  model->qc_fourth = model->qc_term_counts + 3 * row_count;
  model->qc_row_map_length = map_length;
  model->qc_row_count = row_count;
  model->qc_term_count = total;
  int start = 0;
  for (int r = 0; r <= m; ++r) {
    const int s = slot_of[r];
    if (s < 0) continue;
    model->qc_term_counts[s] = row_terms[r];
    model->qc_row_indices[s] = r - 1;
    model->qc_starts[s] = start;
    model->qc_row_map[r] = s + 1;
    start += row_terms[r];
  }

  // Second pass: store in input order at each row's next free position.
  std::vector<int> next(static_cast<std::size_t>(row_count));
  for (int s = 0; s < row_count; ++s) next[s] = model->qc_starts[s];
  for (int k = 0; k < count; ++k) {
    if (coefs[k] == 0.0) continue;
    const int p = next[slot_of[rows[k] + 1]]++;
    model->qc_term_rows[p] = rows[k];
    model->qc_term_first[p] = std::min(first[k], second[k]);
    model->qc_term_second[p] = std::max(first[k], second[k]);
    model->qc_term_coefs[p] = coefs[k];
  }

  // Group and merge per row.
  int largest = 0;
  for (int s = 0; s < row_count; ++s) largest = std::max(largest, model->qc_term_counts[s]);
  std::vector<int> bucket(static_cast<std::size_t>(n), -1),
      seen_at(static_cast<std::size_t>(n), -1);
  std::vector<int> order, merged(static_cast<std::size_t>(largest));
  std::vector<double> sums(static_cast<std::size_t>(largest));
  order.reserve(static_cast<std::size_t>(largest));
  bool any_merged = false;
  for (int s = 0; s < row_count; ++s) {
    if (group_and_merge(model, model->qc_starts[s], model->qc_term_counts[s], bucket, seen_at,
                        order, merged, sums))
      any_merged = true;
  }
  if (any_merged) {
    if (int rc = compact_terms(model)) return rc;
  }

  model->qc_row_capacity = model->qc_row_count;
  model->qc_term_capacity = model->qc_term_count;
  int marked = 0;
  for (int p = 0; p < model->qc_term_count; ++p) {
    for (int col : {model->qc_term_first[p], model->qc_term_second[p]}) {
      if (model->qc_col_counts[col]++ == 0) ++marked;
    }
  }
  model->qc_var_count = marked;
  model->nlp_var_count = marked;

  pmi_data_change_reset(model);
  stats_mark_changed(model);
  return PMI_LoadQCPStats(model);
}

}  // namespace pm

extern "C" PM_API int PMloadQCData(pPMmodel pModel, int nQCnnz, const int* paiQCrows,
                                   const int* paiQCcols1, const int* paiQCcols2,
                                   const double* padQCcoef) {
  if (nQCnnz == 0) return 0;
  if (!pModel || !paiQCrows || !paiQCcols1 || !paiQCcols2 || !padQCcoef) return PMERR_NULL_POINTER;
  return pm::api_guard([&] {
    if (pModel->nlp_pam && (pModel->nlp_pam->nlp_linearz & pm::kLinearizeQuadraticBit))
      return pm::PMlinearizedQCData(pModel, nQCnnz, paiQCrows, paiQCcols1, paiQCcols2, padQCcoef);
    return pm::PMloadQCData2(pModel, nQCnnz, paiQCrows, paiQCcols1, paiQCcols2, padQCcoef);
  });
}

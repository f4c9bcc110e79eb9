// Adding and deleting the quadratic terms of rows of a loaded model. Terms
// are held in blocks, one per row (the objective's first, then ascending
// rows); inside a new block they are grouped by first column in order of
// first appearance and repeated pairs are merged into their first
// occurrence with the mean coefficient.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/alloc.h"
#include "core/api_guard.h"
#include "mip/driver/bandb_pam.h"
#include "model/modify/modify_common.h"
#include "model/record/results.h"
#include "model/info/stats.h"
#include "model/record/structure.h"

namespace pm {
namespace {

struct Term {
  int first;
  int second;
  double coef;
};

struct Block {
  int row;
  int fourth;
  std::vector<Term> terms;
};

// Groups the terms of one new block by first column (groups in order of
// first appearance, input order inside a group) and merges repeated pairs
// into their first occurrence with the mean coefficient.
std::vector<Term> group_and_merge(const std::vector<Term>& input) {
  std::vector<int> heads;
  std::vector<std::vector<Term>> groups;
  for (const Term& t : input) {
    auto it = std::find(heads.begin(), heads.end(), t.first);
    if (it == heads.end()) {
      heads.push_back(t.first);
      groups.push_back({t});
    } else {
      groups[static_cast<size_t>(it - heads.begin())].push_back(t);
    }
  }
  std::vector<Term> out;
  for (const auto& group : groups) {
    std::vector<Term> merged;
    std::vector<int> copies;
    for (const Term& t : group) {
      auto it = std::find_if(merged.begin(), merged.end(),
                             [&](const Term& m) { return m.second == t.second; });
      if (it == merged.end()) {
        merged.push_back(t);
        copies.push_back(1);
      } else {
        it->coef += t.coef;
        ++copies[static_cast<size_t>(it - merged.begin())];
      }
    }
    for (size_t k = 0; k < merged.size(); ++k) {
      merged[k].coef /= copies[k];
      if (merged[k].coef != 0.0) out.push_back(merged[k]);
    }
  }
  return out;
}

// The block stores of a model, built aside and swapped in whole.
struct QuadraticStore {
  int* block_area = nullptr;  // four arrays of `block_capacity` entries
  int* term_rows = nullptr;
  int* term_first = nullptr;
  int* term_second = nullptr;
  double* term_coefs = nullptr;
  ~QuadraticStore() {
    pm_free(&block_area);
    pm_free(&term_rows);
    pm_free(&term_first);
    pm_free(&term_second);
    pm_free(&term_coefs);
  }
};

// Counts the distinct columns of all blocks into the per-column counts.
void recount_columns(ModelRecord* model) {
  if (!model->qc_col_counts) return;
  std::fill(model->qc_col_counts, model->qc_col_counts + std::max(model->n_vars, 1), 0);
  int distinct = 0;
  for (int b = 0; b < model->qc_row_count; ++b)
    for (int p = model->qc_starts[b]; p < model->qc_starts[b] + model->qc_term_counts[b]; ++p)
      for (int col : {model->qc_term_first[p], model->qc_term_second[p]})
        if (model->qc_col_counts[col]++ == 0) ++distinct;
  model->qc_var_count = distinct;
  model->nlp_var_count = distinct;
}

int block_of_row(const ModelRecord* model, int row) {
  for (int b = 0; b < model->qc_row_count; ++b)
    if (model->qc_row_indices[b] == row && model->qc_term_counts[b] > 0) return b;
  return -1;
}

int add_qc_terms(ModelRecord* model, int count, const int* rows, const int* firsts,
                 const int* seconds, const double* coefs) {
  if (model->qc_term_count <= 0) return PMloadQCData(model, count, rows, firsts, seconds, coefs);
  post_nlp_solver_memory(model);
  if (model->qc_compact_flag) compressQC(model);
  const int m = model->n_cons;
  const int n = model->n_vars;
  for (int k = 0; k < count; ++k) {
    if (rows[k] < -1 || rows[k] >= m) return PMERR_ROW_INDEX_OUT_OF_RANGE;
    if (block_of_row(model, rows[k]) >= 0) return 2062;
    if (firsts[k] < 0 || firsts[k] >= n || seconds[k] < 0 || seconds[k] >= n)
      return PMERR_COLUMN_INDEX_OUT_OF_RANGE;
  }
  // New terms by row slot (slot 0 the objective), in input order.
  std::vector<std::vector<Term>> by_slot(static_cast<size_t>(m) + 1);
  int kept = 0;
  for (int k = 0; k < count; ++k) {
    if (coefs[k] == 0.0) continue;
    if (rows[k] >= 0 && model->row_senses && model->row_senses[rows[k]] == 'E' && model->bandb_pam)
      model->bandb_pam->nlp_convex = 0;
    by_slot[static_cast<size_t>(rows[k]) + 1].push_back(
        {std::min(firsts[k], seconds[k]), std::max(firsts[k], seconds[k]), coefs[k]});
    ++kept;
  }
  if (kept == 0) return 0;
  // Old and new blocks together in ascending row order.
  std::vector<Block> blocks;
  for (int b = 0; b < model->qc_row_count; ++b) {
    if (model->qc_term_counts[b] <= 0) continue;
    Block block{model->qc_row_indices[b], model->qc_fourth[b], {}};
    for (int p = model->qc_starts[b]; p < model->qc_starts[b] + model->qc_term_counts[b]; ++p)
      block.terms.push_back({model->qc_term_first[p], model->qc_term_second[p], model->qc_term_coefs[p]});
    blocks.push_back(std::move(block));
  }
  for (int slot = 0; slot <= m; ++slot) {
    if (by_slot[static_cast<size_t>(slot)].empty()) continue;
    std::vector<Term> terms = group_and_merge(by_slot[static_cast<size_t>(slot)]);
    if (!terms.empty()) blocks.push_back({slot - 1, 0, std::move(terms)});
  }
  std::stable_sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) { return a.row < b.row; });
  long long total = 0;
  for (const Block& block : blocks) total += static_cast<long long>(block.terms.size());
  const long long block_count = static_cast<long long>(blocks.size());
  const long long block_capacity =
      block_count > model->qc_row_capacity ? block_count + 100 : model->qc_row_capacity;
  const long long term_capacity = total > model->qc_term_capacity ? total + 1000 : model->qc_term_capacity;
  const long long map_length = static_cast<long long>(std::max(model->row_capacity, m)) + 1;
  const long long columns = std::max({model->col_capacity, n, 1});
  if (4 * block_capacity >= 0x7fffffff || term_capacity >= 0x7fffffff) return PMERR_OUT_OF_MEMORY;
  QuadraticStore store;
  if (IntCalloc(&store.block_area, static_cast<alloc_count>(4 * block_capacity), PM_HERE) ||
      IntCalloc(&store.term_rows, static_cast<alloc_count>(term_capacity), PM_HERE) ||
      IntCalloc(&store.term_first, static_cast<alloc_count>(term_capacity), PM_HERE) ||
      IntCalloc(&store.term_second, static_cast<alloc_count>(term_capacity), PM_HERE) ||
      DoubleCalloc(&store.term_coefs, static_cast<alloc_count>(term_capacity), PM_HERE))
    return PMERR_OUT_OF_MEMORY;
  if (!model->qc_row_map || model->qc_row_map_length < map_length) {
    if (resize_ints(&model->qc_row_map, map_length)) return PMERR_OUT_OF_MEMORY;
    model->qc_row_map_length = static_cast<int>(map_length);
  }
  if (!model->qc_col_counts && IntCalloc(&model->qc_col_counts, static_cast<alloc_count>(columns), PM_HERE))
    return PMERR_OUT_OF_MEMORY;
  if (!model->qc_scratch && DoubleCalloc(&model->qc_scratch, static_cast<alloc_count>(2 * columns), PM_HERE))
    return PMERR_OUT_OF_MEMORY;
  // Nothing can fail from here on.
  int* counts = store.block_area;
  int* block_rows = counts + block_capacity;
  int* starts = counts + 2 * block_capacity;
  int* fourth = counts + 3 * block_capacity;
  std::fill(model->qc_row_map, model->qc_row_map + model->qc_row_map_length, 0);
  int position = 0;
  for (size_t b = 0; b < blocks.size(); ++b) {
    const Block& block = blocks[b];
    counts[b] = static_cast<int>(block.terms.size());
    block_rows[b] = block.row;
    starts[b] = position;
    fourth[b] = block.fourth;
    model->qc_row_map[block.row + 1] = static_cast<int>(b) + 1;
    for (const Term& t : block.terms) {
      store.term_rows[position] = block.row;
      store.term_first[position] = t.first;
      store.term_second[position] = t.second;
      store.term_coefs[position] = t.coef;
      ++position;
    }
  }
  std::swap(model->qc_term_counts, store.block_area);
  std::swap(model->qc_term_rows, store.term_rows);
  std::swap(model->qc_term_first, store.term_first);
  std::swap(model->qc_term_second, store.term_second);
  std::swap(model->qc_term_coefs, store.term_coefs);
  model->qc_row_indices = block_rows;
  model->qc_starts = starts;
  model->qc_fourth = fourth;
  model->qc_row_count = static_cast<int>(block_count);
  model->qc_row_capacity = static_cast<int>(block_capacity);
  model->qc_term_count = position;
  model->qc_term_capacity = static_cast<int>(term_capacity);
  model->qc_compact_flag = 0;
  model->qc_eval_cursor = 0;
  model->qc_convex_mark = 0;
  model->qc_conic_count = 0;
  recount_columns(model);
  int rc = 0;
  post_status_mark(model);
  if (model->sol) rc = PMreallocateSolution(model);
  post_mip_and_binary_copy(model, 1);
  post_jacobian(model);
  PMfreeSolverMemory(model);
  stats_mark_changed(model);
  return rc;
}

int delete_qc_terms(ModelRecord* model, int count, const int* rows) {
  if (model->qc_term_count <= 0 || !model->qc_term_counts) return PMERR_INFO_NOT_AVAILABLE;
  bool changed = false;
  for (int k = 0; k < count; ++k) {
    if (rows[k] < -1 || rows[k] >= model->n_cons) continue;
    const int b = block_of_row(model, rows[k]);
    if (b < 0) continue;
    model->qc_term_count -= model->qc_term_counts[b];
    model->qc_term_counts[b] = 0;
    if (model->qc_row_map && rows[k] + 1 < model->qc_row_map_length) model->qc_row_map[rows[k] + 1] = 0;
    model->qc_compact_flag = 1;
    changed = true;
  }
  if (changed) {
    recount_columns(model);
    model->qc_eval_cursor = 0;
    model->qc_convex_mark = 0;
    model->qc_conic_count = 0;
    post_status_mark(model);
    PMfreeRowMemory(model);
    post_nlp_solver_memory(model);
    post_jacobian(model);
    post_mip_and_binary_copy(model, 1);
    post_presolve_data(model);
    // A work record built for the quadratic model cannot follow the change.
    PMfreeSolverMemory(model);
  }
  stats_mark_changed(model);
  return PMI_LoadQCPStats(model);
}

}  // namespace
}  // namespace pm

extern "C" PM_API int PMaddQCterms(pPMmodel pModel, int nQCnonzeros, const int* paiQCconndx,
                                   const int* paiQCvarndx1, const int* paiQCvarndx2,
                                   const double* padQCcoef) {
  if (nQCnonzeros == 0) return 0;
  if (!pModel || !paiQCconndx || !paiQCvarndx1 || !paiQCvarndx2 || !padQCcoef)
    return PMERR_NULL_POINTER;
  if (pModel->nlp_nonzeros > 0 || pModel->nlp_obj_count > 0 || pModel->cone_member_count > 0)
    return PMERR_ALREADY_LOADED;
  if (nQCnonzeros < 0) return PMERR_BAD_INPUT_VALUES;
  return pm::api_guard([&] {
    return pm::add_qc_terms(pModel, nQCnonzeros, paiQCconndx, paiQCvarndx1, paiQCvarndx2, padQCcoef);
  });
}

extern "C" PM_API int PMdeleteQCterms(pPMmodel pModel, int nCons, const int* paiCons) {
  if (!pModel) return PMERR_NULL_POINTER;
  if (nCons > 0 && !paiCons) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::delete_qc_terms(pModel, std::max(nCons, 0), paiCons); });
}

// Loading of block structures: a block number for every row and column,
// or stages given as consecutive ranges of rows and columns.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/alloc.h"
#include "core/api_guard.h"
#include "model/record/model.h"
#include "model/record/results.h"

namespace pm {
namespace {

constexpr int kLastStructureType = 6;

int load_blocks(ModelRecord* model, int count, const int* row_blocks, const int* col_blocks,
                int type) {
  if (count < 1 || type < 0 || type > kLastStructureType) return PMERR_ERROR_IN_INPUT;
  const int m = std::max(model->n_cons, 0);
  const int n = std::max(model->n_vars, 0);
  PMdeleteBlockInfo(&model->block_info);
  if (int rc = PMallocateBlockInfo(&model->block_info, m, n)) return rc;
  BlockInfoRecord* b = model->block_info;
  b->block_count = count;
  b->structure_type = type;
  for (int j = 0; j < n; ++j) {
    if (col_blocks[j] < 0 || col_blocks[j] >= count) return PMERR_INDEX_OUT_OF_RANGE;
    b->col_blocks[j] = col_blocks[j];
  }
  for (int i = 0; i < m; ++i) {
    if (row_blocks[i] < 0 || row_blocks[i] >= count) return PMERR_INDEX_OUT_OF_RANGE;
    b->row_blocks[i] = row_blocks[i];
  }
  const alloc_count blocks = static_cast<alloc_count>(count);
  // The record comes with its block arrays and their copies.
  if ((n && !b->col_blocks_copy &&
       IntMalloc(&b->col_blocks_copy, static_cast<alloc_count>(n), PM_HERE)) ||
      (m && !b->row_blocks_copy &&
       IntMalloc(&b->row_blocks_copy, static_cast<alloc_count>(m), PM_HERE)) ||
      IntCalloc(&b->rows_per_block, blocks, PM_HERE) ||
      IntCalloc(&b->cols_per_block, blocks, PM_HERE) ||
      IntCalloc(&b->per_block[0], blocks, PM_HERE) ||
      IntCalloc(&b->per_block[1], blocks, PM_HERE) ||
      IntCalloc(&b->per_block[2], blocks, PM_HERE) ||
      PMIIntPtrCalloc(&b->per_block_lists[0], blocks, PM_HERE) ||
      PMIIntPtrCalloc(&b->per_block_lists[1], blocks, PM_HERE))
    return PMERR_OUT_OF_MEMORY;
  if (n) std::memcpy(b->col_blocks_copy, b->col_blocks, sizeof(int) * n);
  if (m) std::memcpy(b->row_blocks_copy, b->row_blocks, sizeof(int) * m);
  // per_block: columns, rows (then fill counters), nonzeros of each block.
  for (int j = 0; j < n; ++j) {
    const int k = b->col_blocks[j];
    ++b->cols_per_block[k];
    ++b->per_block[0][k];
    int length = 0;
    if (model->column_lengths) {
      length = model->column_lengths[j];
    } else if (model->column_starts) {
      length = model->column_starts[j + 1] - model->column_starts[j];
    }
    b->per_block[2][k] += length;
  }
  for (int i = 0; i < m; ++i) ++b->rows_per_block[b->row_blocks[i]];
  for (int k = 0; k < count; ++k) {
    if ((b->cols_per_block[k] &&
         IntMalloc(&b->per_block_lists[0][k], static_cast<alloc_count>(b->cols_per_block[k]),
                   PM_HERE)) ||
        (b->rows_per_block[k] &&
         IntMalloc(&b->per_block_lists[1][k], static_cast<alloc_count>(b->rows_per_block[k]),
                   PM_HERE)))
      return PMERR_OUT_OF_MEMORY;
  }
  std::vector<int> fill(static_cast<std::size_t>(count), 0);
  for (int j = 0; j < n; ++j) {
    const int k = b->col_blocks[j];
    b->per_block_lists[0][k][fill[k]++] = j;
  }
  for (int i = 0; i < m; ++i) {
    const int k = b->row_blocks[i];
    b->per_block_lists[1][k][b->per_block[1][k]++] = i;
  }
  return 0;
}

// Stage k holds the rows (columns) from start k up to the next start; the
// last stage runs to the end.
int stage_numbers(int count, const int* starts, int size, int* stage) {
  for (int k = 0; k < count; ++k) {
    const int from = std::max(starts[k], 0);
    const int to = k + 1 < count ? std::min(starts[k + 1], size) : size;
    for (int p = from; p < to; ++p) stage[p] = k;
  }
  return 0;
}

int load_temporal(ModelRecord* model, int count, const int* row_starts, const int* col_starts,
                  int type) {
  const int m = std::max(model->n_cons, 0);
  const int n = std::max(model->n_vars, 0);
  // Rows and columns before the first start keep -1 and are refused.
  std::vector<int> stage(static_cast<std::size_t>(m) + n, -1);
  stage_numbers(count, row_starts, m, stage.data());
  stage_numbers(count, col_starts, n, stage.data() + m);
  if (int rc = PMloadBlockStructure(model, count, stage.data(), stage.data() + m, type)) return rc;
  BlockInfoRecord* b = model->block_info;
  const alloc_count size = static_cast<alloc_count>(count) + 1;
  if (IntCalloc(&b->order_a, size, PM_HERE) || IntCalloc(&b->order_b, size, PM_HERE))
    return PMERR_OUT_OF_MEMORY;
  std::memcpy(b->order_a, row_starts, sizeof(int) * count);
  std::memcpy(b->order_b, col_starts, sizeof(int) * count);
  return 0;
}

}  // namespace
}  // namespace pm

extern "C" PM_API int PMloadBlockStructure(pPMmodel pModel, int nBlock, const int* panRblock,
                                           const int* panCblock, int nType) {
  if (!pModel) return PMERR_NULL_POINTER;
  int rc = PMERR_NULL_POINTER;
  if (panRblock && panCblock)
    rc =
        pm::api_guard([&] { return pm::load_blocks(pModel, nBlock, panRblock, panCblock, nType); });
  if (rc) {
    pm::PMlogmodtid(pModel, 1, "\nFailed to load block stage structure (error: %d)...", rc);
    pm::PMdeleteBlockInfo(&pModel->block_info);
    return rc;
  }
  pm::PMlogmodtid(pModel, 1, "\nLoaded block stage structure...");
  return 0;
}

extern "C" PM_API int PMloadTemporalBlockStructure(pPMmodel pModel, int nStages,
                                                   const int* panRstage, const int* panCstage,
                                                   int nType) {
  if (!pModel) return PMERR_NULL_POINTER;
  int rc = PMERR_NULL_POINTER;
  if (panRstage && panCstage) {
    rc = nStages < 0 ? PMERR_ERROR_IN_INPUT : 0;
    if (!rc) {
      rc = pm::api_guard(
          [&] { return pm::load_temporal(pModel, nStages, panRstage, panCstage, nType); });
    }
  }
  if (rc) pm::PMdeleteBlockInfo(&pModel->block_info);
  return rc;
}

// PMfindBlockStructure: a block structure of the model's matrix, found as
// independent blocks (connected components of the row-column graph), as a
// block-angular form (blocks of columns tied by linking rows) or as a
// dual-angular form (blocks of rows tied by linking columns), and loaded as
// the model's block record. Block 0 holds the linking rows or columns; the
// blocks found are 1..B-1. The error state is the call's own.
#include <cmath>
#include <vector>

#include "core/api_guard.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "solve/blocks.h"
#include "solve/optimize.h"

namespace pm {
namespace {

// Pushes onto a growable stack; it doubles when nine slots are left.
void pushStack(int value, std::vector<int>* stack) {
  if (stack->size() + 9 >= stack->capacity()) stack->reserve(stack->capacity() * 2);
  stack->push_back(value);
}

// The model's matrix, column-wise and compact, with its row-wise copy.
struct Matrix {
  int m = 0, n = 0;
  std::vector<int> colbeg, rowind;   // n + 1 starts, row indices
  std::vector<int> rowbeg, colind;   // m + 1 starts, column indices
};

int read_matrix(ModelRecord* model, Matrix* a) {
  a->m = model->n_cons;
  a->n = model->n_vars;
  a->colbeg.assign(static_cast<size_t>(a->n) + 1, 0);
  for (int j = 0; j < a->n; ++j) {
    const int beg = model->column_starts[j];
    const int len =
        model->column_lengths ? model->column_lengths[j] : model->column_starts[j + 1] - beg;
    for (int k = beg; k < beg + len; ++k) a->rowind.push_back(model->row_indices[k]);
    a->colbeg[j + 1] = static_cast<int>(a->rowind.size());
  }
  const int nnz = a->colbeg[a->n];
  a->rowbeg.assign(static_cast<size_t>(a->m) + 1, 0);
  a->colind.assign(static_cast<size_t>(nnz) + 1, 0);
  std::vector<double> ones(static_cast<size_t>(nnz) + 1, 1.0), rowval(static_cast<size_t>(nnz) + 1);
  std::vector<int> lengths(static_cast<size_t>(a->n) + 1);
  for (int j = 0; j < a->n; ++j) lengths[j] = a->colbeg[j + 1] - a->colbeg[j];
  return makeAt(a->m, a->n, nnz, a->colbeg.data(), lengths.data(), a->rowind.data(), ones.data(),
                a->rowbeg.data(), a->colind.data(), rowval.data());
}

// Cells are rows (dual-angular) or columns (block-angular).
Hypergraph build_hypergraph(const Matrix& a, bool rows_are_cells) {
  Hypergraph g;
  if (rows_are_cells) {
    g.cells = a.m;
    g.nets = a.n;
    g.cell_beg = a.rowbeg;
    g.cell_nets.assign(a.colind.begin(), a.colind.begin() + a.rowbeg[a.m]);
    g.net_beg = a.colbeg;
    g.net_cells = a.rowind;
  } else {
    g.cells = a.n;
    g.nets = a.m;
    g.cell_beg = a.colbeg;
    g.cell_nets = a.rowind;
    g.net_beg = a.rowbeg;
    g.net_cells.assign(a.colind.begin(), a.colind.begin() + a.rowbeg[a.m]);
  }
  return g;
}

// Block numbers of the nets: 1 + the first block holding all their cells
// (block 1 for an empty net), 0 when they span several.
void net_blocks(const Hypergraph& g, const std::vector<int>& part, int* cell_block,
                int* net_block) {
  for (int v = 0; v < g.cells; ++v) cell_block[v] = part[v] + 1;
  for (int e = 0; e < g.nets; ++e) {
    int block = -1;
    bool single = true;
    for (int p = g.net_beg[e]; p < g.net_beg[e + 1]; ++p) {
      const int b = part[g.net_cells[p]];
      if (block < 0) block = b;
      else if (b != block) single = false;
    }
    net_block[e] = !single ? 0 : (block < 0 ? 1 : block + 1);
  }
}

struct FinderRun {
  ModelRecord* model;
  int level;
  std::vector<int> row_block, col_block;
  int B = 0;
};

int total_decomposition(FinderRun* run, const Matrix& a) {
  int K = 0;
  if (int rc = PMIspanForest(a.m, a.n, a.rowind.data(), a.colbeg.data(), a.colind.data(),
                             a.rowbeg.data(), run->row_block.data(), run->col_block.data(), &K))
    return rc;
  PMlogmod(run->model, run->level, "\nModel is decomposable into %d independent subproblems", K);
  // Empty rows and columns (-1) join block 0 with the linking part.
  if (K >= 2) {
    for (int& b : run->row_block) ++b;
    for (int& b : run->col_block) ++b;
    run->B = K + 1;
  } else {
    for (int& b : run->row_block) b = 0;
    for (int& b : run->col_block) b = 0;
    run->B = K == 1 ? 1 : 0;
  }
  return 0;
}

int angular(FinderRun* run, const Matrix& a, int K, bool dual_angular, int type, pPMrg rg) {
  PMlogmod(run->model, run->level,
           dual_angular ? "\nDecomposition is dual angular type ..."
                        : "\nDecomposition is block angular type ...");
  PMlogmod(run->model, run->level, "\nDecomposing model into %d blocks ...", K);
  const Hypergraph g = build_hypergraph(a, dual_angular);
  if (run->level > 2) {
    int cell_degree = 0, net_size = 0;
    for (int v = 0; v < g.cells; ++v) cell_degree = std::max(cell_degree, g.cell_beg[v + 1] - g.cell_beg[v]);
    for (int e = 0; e < g.nets; ++e) net_size = std::max(net_size, g.net_beg[e + 1] - g.net_beg[e]);
    PMlogmod(run->model, run->level, "\nHypergraph max. cell density is %d ...", cell_degree);
    PMlogmod(run->model, run->level, "\nHypergraph max. edge density is %d ...", net_size);
    PMlogmod(run->model, run->level, "\nConstructing the hypergraph ...");
  }
  std::vector<int> part;
  if (int rc = partition_hypergraph(g, K, rg, &part)) return rc;
  if (dual_angular) net_blocks(g, part, run->row_block.data(), run->col_block.data());
  else net_blocks(g, part, run->col_block.data(), run->row_block.data());
  if (type == kBlockDualAngularShifted) {
    for (int& b : run->row_block) b = b > 0 ? b - 1 : b;
    for (int& b : run->col_block) b = b > 0 ? b - 1 : b;
  }
  run->B = K >= 2 ? K + 1 : K;
  return 0;
}

int find_blocks(ModelRecord* model, int N, int type, int level, pPMrg rg) {
  if (model->status == kStatusUnloaded) return PMERR_NOT_LOADED;
  if (type > kBlockDualAngularShifted || type < 0) return PMERR_INVALID_DECOMPOSITION_TYPE;
  if (N < 2 && type != kBlockTotal) return PMERR_ERROR_IN_INPUT;
  if (model->submodel_mark) return PMERR_BLOCK_OF_BLOCK;
  PMdeleteBlockInfo(&model->block_info);
  if (int rc = PMallocateBlockInfo(&model->block_info, model->n_cons, model->n_vars)) return rc;

  Matrix a;
  if (int rc = read_matrix(model, &a)) return rc;
  FinderRun run{model, level, std::vector<int>(a.m, 0), std::vector<int>(a.n, 0), 0};
  int rc = 0;
  switch (type) {
    case kBlockNone:
      PMlogmod(model, level, "\nDecomposition completed...\n");
      return 0;
    case kBlockNotAvailable:
      return PMERR_INFO_NOT_AVAILABLE;
    case kBlockTotal:
      PMlogmod(model, level, "\nTrying total decomposition...");
      rc = total_decomposition(&run, a);
      break;
    case kBlockChoose: {
      PMlogmod(model, level, "\nChoosing the best form of decomposition...");
      int K = 0;
      rc = PMIspanForest(a.m, a.n, a.rowind.data(), a.colbeg.data(), a.colind.data(),
                         a.rowbeg.data(), run.row_block.data(), run.col_block.data(), &K);
      if (rc) break;
      if (K >= 2) {
        rc = total_decomposition(&run, a);
        break;
      }
      const int smaller = std::min(a.m, a.n);
      const int log_size = smaller > 0 ? static_cast<int>(std::floor(std::log(smaller))) : 0;
      const int blocks = log_size < 6 ? 2 : log_size - 3;
      rc = angular(&run, a, blocks, a.m <= a.n, type, rg);
      break;
    }
    case kBlockDualAngular:
    case kBlockDualAngularShifted:
      rc = angular(&run, a, N, true, type, rg);
      break;
    case kBlockAngular:
      rc = angular(&run, a, N, false, type, rg);
      break;
  }
  if (rc) return rc;
  if ((rc = PMloadBlockStructure(model, run.B, run.row_block.data(), run.col_block.data(), type)))
    return rc;
  const BlockInfoRecord* b = model->block_info;
  for (int k = 0; k < run.B; ++k)
    PMlogmod(model, level, "\nBlock %d has %d rows, %d columns", k, b->rows_per_block[k],
             b->cols_per_block[k]);
  PMlogmod(model, level, "\nDecomposed model has %d rows, %d columns in total", a.m, a.n);
  PMlogmod(model, level, "\nDecomposition completed...\n");
  return 0;
}

}  // namespace

int PMIspanForest(int m, int n, const int* rowind, const int* colbeg, const int* colind,
                  const int* rowbeg, int* row_block, int* col_block, int* count) {
  for (int i = 0; i < m; ++i) row_block[i] = -1;
  for (int j = 0; j < n; ++j) col_block[j] = -1;
  std::vector<int> columns, rows;
  columns.reserve(5000);
  rows.reserve(2500);
  int w = -1;
  for (int start = 0; start < n; ++start) {
    if (col_block[start] >= 0 || colbeg[start + 1] == colbeg[start]) continue;
    ++w;
    col_block[start] = w;
    pushStack(start, &columns);
    while (!columns.empty() || !rows.empty()) {
      if (!columns.empty()) {
        const int j = columns.back();
        columns.pop_back();
        for (int k = colbeg[j]; k < colbeg[j + 1]; ++k) {
          const int i = rowind[k];
          if (row_block[i] < 0) {
            row_block[i] = w;
            pushStack(i, &rows);
          }
        }
      } else {
        const int i = rows.back();
        rows.pop_back();
        for (int k = rowbeg[i]; k < rowbeg[i + 1]; ++k) {
          const int j = colind[k];
          if (col_block[j] < 0) {
            col_block[j] = w;
            pushStack(j, &columns);
          }
        }
      }
    }
  }
  *count = w + 1;
  return 0;
}

int PMI_findBlockStructureOld(ModelRecord* model, int nblock, int type) {
  if (!model) return PMERR_NULL_POINTER;
  int level = 0;
  PMgetModelIntParameter(model, PM_IPARAM_LP_PRINTLEVEL, &level);
  pPMrg rg = PMcreateRG(model->env, PM_RG_DEFAULT);
  if (rg) PMsetRGSeed(rg, 10001);
  int rc = find_blocks(model, nblock, type, level, rg);
  PMdisposeRG(&rg);
  if (rc) PMlogmod(model, level, "\nDecomposition failed. Error code: %d\n", rc);
  return rc;
}

}  // namespace pm

extern "C" PM_API int PMfindBlockStructure(pPMmodel pModel, int nBlock, int nType) {
  if (!pModel) return PMERR_NULL_POINTER;
  return pm::api_guard([&] {
    int finder = 0;
    if (int rc = PMgetModelIntParameter(pModel, PM_IPARAM_FIND_BLOCK, &finder)) return rc;
    if (finder == 1) return pm::PMI_findBlockGP(pModel, &nBlock);
    return pm::PMI_findBlockStructureOld(pModel, nBlock, nType);
  });
}

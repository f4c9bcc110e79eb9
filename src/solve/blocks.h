// Block structure of a model's matrix: the finder (connected components and
// K-way hypergraph partitions), the block files, the independent-block
// decomposition with its block models, and the ellipsoid radii the
// multistart sampler draws in.
#pragma once

#include <vector>

#include "pemlo.h"

struct ModelRecord;

namespace pm {

// Structure types (argument of the finder and stored in the record).
constexpr int kBlockChoose = 0;
constexpr int kBlockNone = 1;
constexpr int kBlockTotal = 2;
constexpr int kBlockDualAngular = 3;
constexpr int kBlockAngular = 4;
constexpr int kBlockNotAvailable = 5;
constexpr int kBlockDualAngularShifted = 6;

// Entry of a block model's index maps that has no parent position.
constexpr int kNoParentPosition = 2147483646;

// ---- finder (block_finder.cpp, block_partition.cpp) ----

// Finds a structure of the requested type with N blocks and loads it into
// the model: 0 or the codes 2010, 2031, 2040, 2025, 2046, 2009, 2001, 2015.
int PMI_findBlockStructureOld(ModelRecord* model, int nblock, int type);
// Graph-partitioning finder (branch-and-price); 2029 until it is built.
int PMI_findBlockGP(ModelRecord* model, int* nblock);
// Connected components of the row-column graph: component numbers from 0
// in discovery order, -1 for empty rows and columns; 0 or 2001.
int PMIspanForest(int m, int n, const int* rowind, const int* colbeg, const int* colind,
                  const int* rowbeg, int* row_block, int* col_block, int* count);

// A hypergraph whose cells are split into K balanced blocks with few cut
// nets. Cell v lies on nets cell_nets[cell_beg[v] .. cell_beg[v+1]-1]; net e
// holds cells net_cells[net_beg[e] .. net_beg[e+1]-1].
struct Hypergraph {
  int cells = 0;                 // number of cells (weight 1 each)
  int nets = 0;                  // number of nets (weight 1 each)
  std::vector<int> cell_beg;     // cells + 1 starts into cell_nets
  std::vector<int> cell_nets;    // nets of each cell
  std::vector<int> net_beg;      // nets + 1 starts into net_cells
  std::vector<int> net_cells;    // cells of each net
};

// Fiduccia-Mattheyses K-way partition with gain buckets from a balanced
// random start drawn from rg; part receives the block (0..K-1) of every
// cell. 0, 2015 (fewer cells than blocks), 2012 (inconsistent graph).
int partition_hypergraph(const Hypergraph& graph, int K, pPMrg rg, std::vector<int>* part);

// ---- files (block_files.cpp) ----

int PMI_ReadBlockStructure(ModelRecord* model, const char* file_name);
int PMI_WriteBlockStructure(ModelRecord* model, const char* file_name);

// ---- decomposition (decomp.cpp, block_model.cpp) ----

// Solves an independent-block model block by block, then re-solves an LP
// from the assembled basis.
int solve_lp_decompose(ModelRecord* model, int method);
// Fills the empty model `sub` with block `block` of `model` (linear data,
// bounds, types, names); its block record maps its columns and rows to the
// parent's. 0, 2001 or 2031.
int PMIgetSubmodel(ModelRecord* model, ModelRecord* sub, int block);
// Nonlinear block models (instruction lists); 2029 until they are built.
int PMIgetSubNLPmodel2(ModelRecord* model, ModelRecord* sub, int block);
// Copies every parameter block of `from` into `to`: 0 or 2001.
int XSP_memCopyPam(ModelRecord* to, const ModelRecord* from);
// What the decomposition keeps of one solved block.
struct BlockResult {
  bool stored = false;           // the block was solved and copied
  int primal_status = 0;         // the block's primal status
  double bar_iter = 0.0;         // its barrier, simplex and NLP iterations
  double sim_iter = 0.0;
  double nlp_iter = 0.0;
  std::vector<double> primal;    // its primal values, in its own column order
};

// Solves block `block` in a model of its own and copies its results into
// the model's records and results[block]; the block's error code.
int pmi_block_solve(ModelRecord* model, BlockResult* results, int block, int block_count,
                    int print_level, int method);
// Copies a solved block model's statuses, values and basis into its parent
// through the block's index maps; 0 (also for an unsolved block, with a
// warning) or an information error.
int pmi_block_copy_sol(ModelRecord* model, int block, int print_level, ModelRecord* block_model,
                       BlockResult* results);

// ---- ellipsoid (ellipsoid.cpp) ----

// Product of the n radii (1 when n < 1).
double PMIellipsoidVolume(const double* radii, int n);
// Semi-axes of the largest-volume axis-aligned ellipsoid the multistart
// sampler uses inside the box [lower, upper] clipped to +-M; 0 or 2001.
int PMImaxVolumeEllipsoidRadius(const double* lower, const double* upper, int n, double* radii,
                                double big_bound, double tolerance);

}  // namespace pm

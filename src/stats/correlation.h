// Correlation of samplers' points (Pearson, Kendall's tau-b, Spearman),
// the square matrices the correlation induction works on, the induction of
// a target correlation (Iman-Conover rank reordering) and the repair of
// matrices that are not positive semidefinite.
//
// Square matrices are lmat records of dimension k in one of three storage
// kinds: sparse (the lower triangle by columns, row j first in column j),
// full dense (-1, both triangles) or packed (-2, entry (i, j), i >= j, at
// i(i+1)/2 + j).
#pragma once

#include <cstdint>

#include "pemlo.h"

struct EnvRecord;
struct SamplerRecord;
struct SparseFactor;
struct lmat;

namespace pm {

// Smallest magnitude of an off-diagonal value kept in sparse storage.
inline constexpr double kCorrKeep = 2.220446049250313e-16;

// Entry (i, j) of a square matrix of any storage kind, read as a full
// symmetric matrix (absent sparse entries are 0).
double corr_matrix_entry(const lmat* matrix, int i, int j);

// Pearson correlation matrix of the samplers' points (flag 0) or induced
// points (flag 1) into an already made matrix of dimension count.
int PMI_calcCorrMatrixPearson(SamplerRecord* const* samplers, int count, int flag, lmat* matrix);
// Makes a count x count matrix (storage 0: sparse with capacity
// 2(count+50); > 0: sparse with that capacity; -1 full; -2 packed) into
// *out and fills it through PMI_calcCorrMatrixPearson. *out is the
// caller's, also on failure.
int PMI_loadSampleCorr2Mat(SamplerRecord* const* samplers, int count, int flag, lmat** out,
                           int storage);
// Makes a dim x dim matrix from nnz triplets (sparse: sorted by column).
int PMI_loadTargetCorr2Mat(int dim, const double* values, const int* rows, const int* cols,
                           int nnz, lmat** out, int storage);

// Kendall's tau-b of two columns of n values; the pair counts are 64-bit.
// NaN when either column has no untied pair.
double kendall_tau_b(int n, const double* x, const double* y);

// Norms of |q - p| over all entries of two count x count matrices.
void corr_diff_norms(const lmat* p, const lmat* q, int count, double* colsum, double* rootsum,
                     double* maxabs);

// The induction for a Pearson target given as triplets.
int PMI_sampInducelCorrPearson(SamplerRecord* const* samplers, int count, int nnz,
                               const int* first, const int* second, const double* values);

// Nearby correlation matrix by alternating projections, factored into
// `factor`; the repaired matrix goes to *out (full dense) when out is given.
int PMI_solve_ncm_altp(EnvRecord* env, SparseFactor* factor, const lmat* matrix, lmat** out);
// Nearby correlation matrix by a minimum-norm nonlinear program.
int PMI_solve_mininorm_psd(EnvRecord* env, SparseFactor* factor, const lmat* matrix, lmat** out);

}  // namespace pm

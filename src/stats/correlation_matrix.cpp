// Sample correlation matrices (Pearson, Kendall's tau-b, Spearman), the
// matrices of the correlation induction and the comparison of a stochastic
// model's target correlation with its sample correlations.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/api_guard.h"
#include "core/env.h"
#include "core/containers/lmat.h"
#include "core/sort/sort.h"
#include "stats/correlation.h"
#include "stats/distributions.h"
#include "stats/sampler.h"
#include "stoch/stoc_services_standin.h"

namespace pm {
namespace {

using Columns = std::vector<std::vector<double>>;

// The common checks of a sampler set and the copy of the chosen points
// into one column per sampler.
int load_columns(SamplerRecord* const* samplers, int count, int flag, Columns* columns, int* n) {
  int smallest = std::numeric_limits<int>::max();
  int largest = 0;
  for (int i = 0; i < count; ++i) {
    if (!samplers[i]) return PMERR_NULL_POINTER;
    smallest = std::min(smallest, samplers[i]->point_count);
    largest = std::max(largest, samplers[i]->point_count);
  }
  if (smallest <= 0) return PMERR_SAMPLE_NOT_GENERATED;
  if (smallest != largest) return PMERR_BAD_SAMPLE_SIZE;
  for (int i = 0; i < count; ++i)
    if (samplers[i]->type == kDistDiscreteValues && !samplers[i]->has_value_table)
      return PMERR_NO_DISCRETE_PDF;
  columns->assign(static_cast<std::size_t>(count), std::vector<double>(static_cast<std::size_t>(smallest)));
  std::vector<double*> rows(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) rows[static_cast<std::size_t>(i)] = (*columns)[static_cast<std::size_t>(i)].data();
  *n = smallest;
  return PMI_copySamplePoints2Array(samplers, count, smallest, flag, rows.data());
}

// Mean and standard deviation (divisor n - 1) of a column.
void mean_sd(const std::vector<double>& x, double* mean, double* sd) {
  const auto n = static_cast<double>(x.size());
  double sum = 0.0;
  for (double v : x) sum += v;
  *mean = sum / n;
  double ss = 0.0;
  for (double v : x) ss += (v - *mean) * (v - *mean);
  *sd = std::sqrt(ss / (n - 1.0));
}

void standardize(std::vector<double>& x, double mean, double sd) {
  const double scale = std::sqrt(static_cast<double>(x.size()) - 1.0) * sd;
  for (double& v : x) v = (v - mean) / scale;
}

double dot(const std::vector<double>& a, const std::vector<double>& b) {
  double s = 0.0;
  for (std::size_t p = 0; p < a.size(); ++p) s += a[p] * b[p];
  return s;
}

// Fills a square matrix column by column: the diagonal 1.0, then the
// entries below it. Sparse storage keeps only magnitudes above 2^-52 (and
// no NaN) and grows as needed.
class MatrixFiller {
 public:
  explicit MatrixFiller(lmat* m) : m_(m) {}
  int begin_column(int j) {
    column_ = j;
    if (m_->maxnnz >= 0) m_->adjlist[j] = used_;
    return put(j, j, 1.0);
  }
  int put(int i, int j, double r) {
    const int k = m_->nvec;
    if (m_->maxnnz == kLmatDenseFull) {
      m_->vals[static_cast<std::size_t>(i) * k + j] = r;
      m_->vals[static_cast<std::size_t>(j) * k + i] = r;
      return PMERR_OK;
    }
    if (m_->maxnnz == kLmatDenseUpper) {
      m_->vals[static_cast<std::size_t>(i) * (i + 1) / 2 + j] = r;
      return PMERR_OK;
    }
    if (i != j && !(std::fabs(r) > kCorrKeep)) return PMERR_OK;
    if (used_ >= m_->maxnnz) {
      const int grown = m_->maxnnz < 16 ? 32 : 2 * m_->maxnnz;
      m_->adjlist[m_->nvec] = used_;
      if (!lmat_resize_nnz(m_, grown)) return PMERR_OUT_OF_MEMORY;
    }
    m_->subs[used_] = i;
    m_->vals[used_] = r;
    ++used_;
    return PMERR_OK;
  }
  void finish() {
    if (m_->maxnnz >= 0) m_->adjlist[m_->nvec] = used_;
  }

 private:
  lmat* m_;
  int column_ = 0;
  int used_ = 0;
};

lmat* make_square(int k, int storage, int sparse_capacity) {
  if (storage == kLmatDenseFull || storage == kLmatDenseUpper) return lmat_make(k, k, storage);
  return lmat_make(k, k, sparse_capacity);
}

// Triplets of the sparse lower triangle in column order.
void write_triplets(const lmat* m, int* nnz, int* rows, int* cols, double* values) {
  int t = 0;
  for (int j = 0; j < m->nvec; ++j) {
    for (int p = m->adjlist[j]; p < m->adjlist[j + 1]; ++p, ++t) {
      if (rows) rows[t] = m->subs[p];
      if (cols) cols[t] = j;
      if (values) values[t] = m->vals[p];
    }
  }
  if (nnz) *nnz = t;
}

int rank_based(const Columns& columns, int type, lmat* m) {
  const int k = static_cast<int>(columns.size());
  const int n = static_cast<int>(columns[0].size());
  Columns ranks;
  std::vector<double> means(static_cast<std::size_t>(k)), sds(static_cast<std::size_t>(k));
  if (type == PM_CORR_SPEARMAN) {
    // Mid-ranks of every column once (the result is that of ranking per pair).
    ranks.assign(static_cast<std::size_t>(k), std::vector<double>(static_cast<std::size_t>(n)));
    for (int c = 0; c < k; ++c) {
      const auto cc = static_cast<std::size_t>(c);
      if (int rc = XSP_getRank_DD(columns[cc].data(), n, ranks[cc].data())) return rc;
      mean_sd(ranks[cc], &means[cc], &sds[cc]);
      if (sds[cc] > 1e-8) standardize(ranks[cc], means[cc], sds[cc]);
    }
  }
  MatrixFiller filler(m);
  for (int j = 0; j < k; ++j) {
    if (int rc = filler.begin_column(j)) return rc;
    for (int i = j + 1; i < k; ++i) {
      const auto ci = static_cast<std::size_t>(i), cj = static_cast<std::size_t>(j);
      double r = 0.0;
      if (type == PM_CORR_KENDALL)
        r = kendall_tau_b(n, columns[cj].data(), columns[ci].data());
      else
        r = (sds[ci] <= 1e-8 || sds[cj] <= 1e-8) ? 0.0 : dot(ranks[cj], ranks[ci]);
      if (int rc = filler.put(i, j, r)) return rc;
    }
  }
  filler.finish();
  return PMERR_OK;
}

}  // namespace

double corr_matrix_entry(const lmat* m, int i, int j) {
  const int k = m->nvec;
  if (m->maxnnz == kLmatDenseFull) return m->vals[static_cast<std::size_t>(i) * k + j];
  const int row = std::max(i, j), col = std::min(i, j);
  if (m->maxnnz == kLmatDenseUpper) return m->vals[static_cast<std::size_t>(row) * (row + 1) / 2 + col];
  for (int p = m->adjlist[col]; p < m->adjlist[col + 1]; ++p)
    if (m->subs[p] == row) return m->vals[p];
  return 0.0;
}

double kendall_tau_b(int n, const double* x, const double* y) {
  std::int64_t s = 0, untied_x = 0, untied_y = 0;
  for (int a = 0; a < n; ++a) {
    for (int b = a + 1; b < n; ++b) {
      const double dx = x[a] - x[b];
      const double dy = y[a] - y[b];
      const double p = dx * dy;
      if (p != 0.0) {
        s += p > 0.0 ? 1 : -1;
        ++untied_x;
        ++untied_y;
      } else {
        if (dx != 0.0) ++untied_x;
        if (dy != 0.0) ++untied_y;
      }
    }
  }
  return static_cast<double>(s) /
         (std::sqrt(static_cast<double>(untied_x)) * std::sqrt(static_cast<double>(untied_y)));
}

int PMI_calcCorrMatrixPearson(SamplerRecord* const* samplers, int count, int flag, lmat* matrix) {
  if (!samplers || !matrix) return PMERR_NULL_POINTER;
  if (count < 1) return PMERR_BAD_SAMPLE_SIZE;
  Columns columns;
  int n = 0;
  if (int rc = load_columns(samplers, count, flag, &columns, &n)) return rc;
  for (auto& column : columns) {
    double mean = 0.0, sd = 0.0;
    mean_sd(column, &mean, &sd);
    if (sd <= 1e-8) sd = 1.0;
    standardize(column, mean, sd);
  }
  MatrixFiller filler(matrix);
  for (int j = 0; j < count; ++j) {
    if (int rc = filler.begin_column(j)) return rc;
    for (int i = j + 1; i < count; ++i)
      if (int rc = filler.put(i, j, dot(columns[static_cast<std::size_t>(j)], columns[static_cast<std::size_t>(i)])))
        return rc;
  }
  filler.finish();
  return PMERR_OK;
}

int PMI_loadSampleCorr2Mat(SamplerRecord* const* samplers, int count, int flag, lmat** out,
                           int storage) {
  const int capacity = storage > 0 ? storage : 2 * (count + 50);
  *out = make_square(count, storage, capacity);
  if (!*out) return PMERR_OUT_OF_MEMORY;
  return PMI_calcCorrMatrixPearson(samplers, count, flag, *out);
}

int PMI_loadTargetCorr2Mat(int dim, const double* values, const int* rows, const int* cols,
                           int nnz, lmat** out, int storage) {
  const int entries = nnz > 0 ? nnz : 0;
  *out = make_square(dim, storage, entries);
  if (!*out) return PMERR_OUT_OF_MEMORY;
  lmat* m = *out;
  auto valid = [&](int t) { return rows[t] >= 0 && rows[t] < dim && cols[t] >= 0 && cols[t] < dim; };
  if (m->maxnnz == kLmatDenseFull || m->maxnnz == kLmatDenseUpper) {
    for (int t = 0; t < entries; ++t) {
      if (!valid(t)) continue;
      const int r = std::max(rows[t], cols[t]), c = std::min(rows[t], cols[t]);
      if (m->maxnnz == kLmatDenseUpper) {
        m->vals[static_cast<std::size_t>(r) * (r + 1) / 2 + c] = values[t];
      } else {
        m->vals[static_cast<std::size_t>(rows[t]) * dim + cols[t]] = values[t];
        m->vals[static_cast<std::size_t>(cols[t]) * dim + rows[t]] = values[t];
      }
    }
    return PMERR_OK;
  }
  int t = 0;
  int used = 0;
  bool stopped = false;
  for (int g = 0; g < dim; ++g) {
    m->adjlist[g] = used;
    while (!stopped && t < entries && cols[t] <= g) {
      if (cols[t] < g || !valid(t)) {
        stopped = true;  // out of order: this triplet and the rest are not stored
        break;
      }
      m->subs[used] = rows[t];
      m->vals[used] = values[t];
      ++used;
      ++t;
    }
  }
  m->adjlist[dim] = used;
  return PMERR_OK;
}

void corr_diff_norms(const lmat* p, const lmat* q, int count, double* colsum, double* rootsum,
                     double* maxabs) {
  double largest_column = 0.0, total = 0.0, largest = 0.0;
  for (int j = 0; j < count; ++j) {
    double column = 0.0;
    for (int i = 0; i < count; ++i) {
      const double d = std::fabs(corr_matrix_entry(q, i, j) - corr_matrix_entry(p, i, j));
      column += d;
      largest = std::max(largest, d);
    }
    total += column;
    largest_column = std::max(largest_column, column);
  }
  if (colsum) *colsum = largest_column;
  if (rootsum) *rootsum = std::sqrt(total);
  if (maxabs) *maxabs = largest;
}

}  // namespace pm

extern "C" PM_API int PMsampGetCorrelationMatrix(pPMsample* paSample, int nDim, int iFlag,
                                                 int nCorrType, int* pnNZ, int* paiArows,
                                                 int* paiAcols, double* padAcoef) {
  if (!paSample) return PMERR_NULL_POINTER;
  if (nDim < 1 || (iFlag != 0 && iFlag != 1)) return PMERR_PARAMETER_OUT_OF_RANGE;
  return pm::api_guard([&]() -> int {
    lmat* m = pm::lmat_make(nDim, nDim, 2 * (nDim + 50));
    if (!m) return PMERR_OUT_OF_MEMORY;
    int rc = PMERR_OK;
    if (nCorrType == PM_CORR_PEARSON) {
      rc = pm::PMI_calcCorrMatrixPearson(paSample, nDim, iFlag, m);
    } else if (nCorrType == PM_CORR_KENDALL || nCorrType == PM_CORR_SPEARMAN) {
      pm::Columns columns;
      int n = 0;
      rc = pm::load_columns(paSample, nDim, iFlag, &columns, &n);
      if (rc == 0) rc = pm::rank_based(columns, nCorrType, m);
    } else {
      rc = PMERR_PARAMETER_OUT_OF_RANGE;
    }
    if (rc == 0) pm::write_triplets(m, pnNZ, paiArows, paiAcols, padAcoef);
    pm::lmat_destroy(&m);
    return rc;
  });
}

extern "C" PM_API int PMsampGetCorrDiff(pPMmodel pModel, pPMsample* paSample, int nDim,
                                        int nDiffType, double* pdNorm1, double* pdNorm2,
                                        double* pdVecNorm) {
  if (!pModel) return PMERR_NULL_POINTER;
  return pm::api_guard([&]() -> int {
    std::vector<SamplerRecord*> own;
    SamplerRecord* const* samplers = paSample;
    int count = nDim;
    if (!paSample) {
      if (int rc = pm::stoc_num_spars(pModel, &count)) return rc;
      // At least one sampler is needed to compare anything.
      if (count < 1) return PMERR_INFO_NOT_AVAILABLE;
      own.resize(static_cast<std::size_t>(count));
      for (int k = 0; k < count; ++k) {
        int code = 0;
        own[static_cast<std::size_t>(k)] = pm::PMgetStocParSample(pModel, k, -99, -99, &code);
        if (code != 0) return code;
      }
      samplers = own.data();
    }
    int storage = -1;
    if (count >= 1 && samplers[0] && samplers[0]->env)
      PMgetEnvIntParameter(samplers[0]->env, PM_IPARAM_SAMP_NCM_DSTORAGE, &storage);
    pm::StocCorrelation target{};
    if (!pm::stoc_correlation_target(pModel, &target)) return PMERR_INFO_NOT_AVAILABLE;
    lmat* s0 = nullptr;
    lmat* s1 = nullptr;
    lmat* t = nullptr;
    int rc = pm::PMI_loadSampleCorr2Mat(samplers, count, 0, &s0, storage);
    if (rc == 0) rc = pm::PMI_loadSampleCorr2Mat(samplers, count, 1, &s1, storage);
    if (rc == 0)
      rc = pm::PMI_loadTargetCorr2Mat(count, target.values, target.rows, target.cols, target.nnz,
                                      &t, storage);
    if (rc == 0) {
      const lmat* p = nDiffType == 13307 ? s1 : s0;
      const lmat* q = nDiffType == 13308 ? s1 : t;
      if (nDiffType < 13306 || nDiffType > 13308)
        rc = PMERR_ERROR_IN_INPUT;
      else
        pm::corr_diff_norms(p, q, count, pdNorm1, pdNorm2, pdVecNorm);
    }
    pm::lmat_destroy(&s0);
    pm::lmat_destroy(&s1);
    pm::lmat_destroy(&t);
    return rc;
  });
}

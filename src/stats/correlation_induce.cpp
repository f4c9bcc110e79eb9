// Correlation induction by rank reordering (Iman and Conover) and the
// repair of correlation matrices that are not positive semidefinite.
//
// The points of each sampler are mixed linearly, z = L_T L_C^-1 x, with
// L_C and L_T the lower-triangular factors of the sample correlation C and
// the target T; each sampler's own values are then given to the points in
// the rank order of its mixed scores. The induced points are a permutation
// of the generated points.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "core/api_guard.h"
#include "core/env.h"
#include "core/containers/lmat.h"
#include "core/sort/sort.h"
#include "sparse/sparse_factor.h"
#include "stats/correlation.h"
#include "stats/dense.h"
#include "stats/distributions.h"
#include "stats/sampler.h"

namespace pm {
namespace {

struct InduceSettings {
  int method = 5;
  int storage = -1;
  double delta = 1e-6;
  int scale = 0;
  int iterlim = 100;
  double opttol = 1e-7;
};

int read_settings(EnvRecord* env, InduceSettings* s) {
  if (!env) return PMERR_OK;  // a sampler outside any environment: the defaults
  int rc = PMgetEnvIntParameter(env, PM_IPARAM_SAMP_NCM_METHOD, &s->method);
  if (rc == 0) rc = PMgetEnvIntParameter(env, PM_IPARAM_SAMP_NCM_DSTORAGE, &s->storage);
  if (rc == 0) rc = PMgetEnvDouParameter(env, PM_DPARAM_SAMP_CDSINC, &s->delta);
  if (rc == 0) rc = PMgetEnvIntParameter(env, PM_IPARAM_SAMP_SCALE, &s->scale);
  if (rc == 0) rc = PMgetEnvIntParameter(env, PM_IPARAM_SAMP_NCM_ITERLIM, &s->iterlim);
  if (rc == 0) rc = PMgetEnvDouParameter(env, PM_DPARAM_SAMP_NCM_OPTTOL, &s->opttol);
  return rc;
}

// Owns the matrices and factors of one induction.
struct Workspace {
  lmat* c = nullptr;
  lmat* t = nullptr;
  SparseFactor fc;
  SparseFactor ft;
  ~Workspace() {
    lmat_destroy(&c);
    lmat_destroy(&t);
    SparseFactor_Delete(&fc);
    SparseFactor_Delete(&ft);
  }
};

// A full dense copy of a square matrix of any storage kind.
lmat* dense_copy(const lmat* m) {
  const int k = m->nvec;
  lmat* d = lmat_make(k, k, kLmatDenseFull);
  if (!d) return nullptr;
  for (int i = 0; i < k; ++i)
    for (int j = 0; j < k; ++j) d->vals[static_cast<std::size_t>(i) * k + j] = corr_matrix_entry(m, i, j);
  return d;
}

// Cholesky factorization of a matrix of any storage kind. Sparse matrices
// are factored densely (their sparse LDL' factorization is not part of this
// build); status 2 positive definite, 1 otherwise.
int factor_matrix(const lmat* m, SparseFactor* f, int* status) {
  *status = 1;
  if (m->maxnnz == kLmatDenseFull || m->maxnnz == kLmatDenseUpper)
    return cla_FactorizeCholesky(m, f, status);
  lmat* d = dense_copy(m);
  if (!d) return PMERR_OUT_OF_MEMORY;
  int rc = cla_FactorizeCholesky(d, f, status);
  lmat_destroy(&d);
  return rc;
}

// Factors the matrix, repairing it first when it is not positive
// (semi)definite, as the method mask selects.
int factor_or_repair(EnvRecord* env, const InduceSettings& s, const lmat* m, SparseFactor* f) {
  int status = 1;
  if (int rc = factor_matrix(m, f, &status)) return rc;
  if (status == 2 || status == 4) return PMERR_OK;
  if (s.method & PM_NCM_ALTP) {
    int rc = PMI_solve_ncm_altp(env, f, m, nullptr);
    if (rc == 0) return PMERR_OK;
    if (rc != PMERR_NOT_CONVEX) return rc;
  }
  if (s.method & PM_NCM_L2NORM_NLP) return PMI_solve_mininorm_psd(env, f, m, nullptr);
  return PMERR_NOT_CONVEX;
}

// Value of point p of a sampler as the mixing reads it.
double mixing_value(const SamplerRecord* s, int p) {
  return samp_point_value(s, s->points[static_cast<std::size_t>(p)]);
}

int reorder_by_rank(SamplerRecord* s, int n, std::vector<double>& scores) {
  std::vector<int> rank(static_cast<std::size_t>(n));
  if (int rc = XSP_getRank_DI(scores.data(), n, nullptr, rank.data())) return rc;
  if (s->type == kDistDiscreteValues && s->has_value_table) {
    // Table indices ordered by their table values: the induced points stay
    // table indices.
    std::vector<int> index(static_cast<std::size_t>(n));
    std::vector<double> keys(static_cast<std::size_t>(n));
    for (int p = 0; p < n; ++p) {
      index[static_cast<std::size_t>(p)] = static_cast<int>(s->points[static_cast<std::size_t>(p)]);
      keys[static_cast<std::size_t>(p)] = mixing_value(s, p);
    }
    if (n > 1) XSP_qsort_ID(index.data(), keys.data(), 0, n - 1);
    for (int p = 0; p < n; ++p)
      s->ci_points[static_cast<std::size_t>(p)] = index[static_cast<std::size_t>(rank[static_cast<std::size_t>(p)])];
    return PMERR_OK;
  }
  std::vector<double> sorted(s->points.begin(), s->points.begin() + n);
  std::sort(sorted.begin(), sorted.end());
  for (int p = 0; p < n; ++p)
    s->ci_points[static_cast<std::size_t>(p)] = sorted[static_cast<std::size_t>(rank[static_cast<std::size_t>(p)])];
  return PMERR_OK;
}

struct Triplet {
  int row, col;
  double value;
};

int induce_pearson(SamplerRecord* const* samplers, int count, int nnz, const int* first,
                   const int* second, const double* values) {
  for (int i = 0; i < count; ++i)
    if (!samplers[i]) return PMERR_NULL_POINTER;
  // Target indices must name samplers of the set.
  for (int t = 0; t < nnz; ++t)
    if (first[t] < 0 || first[t] >= count || second[t] < 0 || second[t] >= count)
      return PMERR_INDEX_OUT_OF_RANGE;
  int smallest = samplers[0]->point_count, largest = smallest;
  for (int i = 1; i < count; ++i) {
    smallest = std::min(smallest, samplers[i]->point_count);
    largest = std::max(largest, samplers[i]->point_count);
  }
  if (smallest <= 0) return PMERR_SAMPLE_NOT_GENERATED;
  if (smallest != largest) return PMERR_ERROR_IN_INPUT;
  const int n = smallest;
  if (n < count) return PMERR_SAMPLE_TOO_SMALL;
  for (int i = 0; i < count; ++i) {
    if (!samplers[i]->has_points || static_cast<int>(samplers[i]->points.size()) < n)
      return PMERR_SAMPLE_NOT_GENERATED;
    if (samplers[i]->type == kDistDiscreteValues && !samplers[i]->has_value_table)
      return PMERR_NO_DISCRETE_PDF;
  }
  EnvRecord* env = samplers[0]->env;
  InduceSettings settings;
  if (int rc = read_settings(env, &settings)) return rc;
  const int storage = settings.storage == -1 ? kLmatDenseFull : 0;

  for (int i = 0; i < count; ++i) {
    samplers[i]->ci_points.resize(static_cast<std::size_t>(n));
    samplers[i]->has_ci_points = true;
  }
  std::vector<Triplet> target(static_cast<std::size_t>(nnz));
  for (int t = 0; t < nnz; ++t) {
    Triplet& e = target[static_cast<std::size_t>(t)];
    e.row = std::max(first[t], second[t]);
    e.col = std::min(first[t], second[t]);
    e.value = values[t] + (e.row == e.col ? settings.delta : 0.0);
  }
  std::sort(target.begin(), target.end(), [](const Triplet& a, const Triplet& b) {
    return a.col != b.col ? a.col < b.col : a.row < b.row;
  });
  std::vector<int> rows(static_cast<std::size_t>(nnz)), cols(static_cast<std::size_t>(nnz));
  std::vector<double> vals(static_cast<std::size_t>(nnz));
  for (int t = 0; t < nnz; ++t) {
    rows[static_cast<std::size_t>(t)] = target[static_cast<std::size_t>(t)].row;
    cols[static_cast<std::size_t>(t)] = target[static_cast<std::size_t>(t)].col;
    vals[static_cast<std::size_t>(t)] = target[static_cast<std::size_t>(t)].value;
  }

  Workspace w;
  SparseFactor_Initialize(&w.fc);
  SparseFactor_Initialize(&w.ft);
  if (int rc = PMI_loadSampleCorr2Mat(samplers, count, 0, &w.c, storage)) return rc;
  if (int rc = PMI_loadTargetCorr2Mat(count, vals.data(), rows.data(), cols.data(), nnz, &w.t, storage))
    return rc;
  if (int rc = factor_or_repair(env, settings, w.c, &w.fc)) return rc;
  if (int rc = factor_or_repair(env, settings, w.t, &w.ft)) return rc;

  // Linear mixing, point by point.
  std::vector<double> x(static_cast<std::size_t>(count)), y(x.size()), z(x.size());
  for (int p = 0; p < n; ++p) {
    for (int j = 0; j < count; ++j) {
      x[static_cast<std::size_t>(j)] = mixing_value(samplers[j], p);
      if (settings.scale) x[static_cast<std::size_t>(j)] /= 1.0 + samplers[j]->point_scale;
    }
    if (int rc = PMI_samp_fsolve(&w.fc, x.data(), y.data())) return rc;
    if (int rc = PMI_samp_fmultv(&w.ft, y.data(), z.data())) return rc;
    for (int j = 0; j < count; ++j) {
      SamplerRecord* s = samplers[j];
      double v = z[static_cast<std::size_t>(j)];
      if (settings.scale) v *= 1.0 + s->point_scale;
      s->ci_points[static_cast<std::size_t>(p)] = v;
      s->ci_point_scale = std::max(s->ci_point_scale, std::fabs(v));
    }
  }
  // Rank reordering.
  for (int j = 0; j < count; ++j) {
    std::vector<double> scores(samplers[j]->ci_points.begin(), samplers[j]->ci_points.begin() + n);
    if (int rc = reorder_by_rank(samplers[j], n, scores)) return rc;
  }
  return PMERR_OK;
}

// The generated points of each sampler, kept while a Kendall or Spearman
// induction works on normal scores; written back on every exit.
struct SavedPoints {
  std::vector<SamplerRecord*> samplers;
  std::vector<std::vector<double>> points;
  bool restore = true;
  ~SavedPoints() {
    if (!restore) return;
    for (std::size_t i = 0; i < samplers.size(); ++i)
      std::copy(points[i].begin(), points[i].end(), samplers[i]->points.begin());
  }
};

int induce_rank_based(SamplerRecord* const* samplers, int count, int type, int nnz,
                      const int* first, const int* second, const double* values) {
  for (int i = 0; i < count; ++i) {
    if (!samplers[i]) return PMERR_NULL_POINTER;
    // Normal scores would replace the table indices that the Pearson step
    // reads as indices into the value table.
    if (samplers[i]->type == kDistDiscreteValues) return PMERR_NOT_SUPPORTED;
  }
  int code = 0;
  SamplerRecord* normal = PMsampCreate(samplers[0]->env, kDistNormal, &code);
  if (!normal) return code ? code : PMERR_OUT_OF_MEMORY;
  struct DeleteOnExit {
    SamplerRecord** s;
    ~DeleteOnExit() { PMsampDelete(s); }
  } delete_normal{&normal};
  PMsampSetDistrParam(normal, 0, 0.0);
  PMsampSetDistrParam(normal, 1, 1.0);

  SavedPoints saved;
  for (int i = 0; i < count; ++i) {
    SamplerRecord* s = samplers[i];
    int n = 0;
    double* points = nullptr;
    if (int rc = PMI_sampGetPointsPtr(s, &n, &points)) return rc;
    saved.samplers.push_back(s);
    saved.points.emplace_back(points, points + n);
    for (int p = 0; p < n; ++p) {
      double u = 0.0;
      if (int rc = PMsampEvalDistr(s, 2, &u, points[p])) return rc;
      double z = 0.0;
      int rc = PMsampEvalDistr(normal, 3, &z, std::min(u, 1.0));
      if (rc != 0 && rc != PMERR_DIST_TRUNCATED) return rc;
      points[p] = z;
    }
  }
  if (!values && nnz > 0) return PMERR_NULL_POINTER;
  std::vector<double> converted;
  if (nnz > 0) {
    converted.resize(static_cast<std::size_t>(nnz));
    for (int t = 0; t < nnz; ++t)
      converted[static_cast<std::size_t>(t)] = type == PM_CORR_KENDALL
                                                   ? std::sin(values[t] * 1.5707963267948966)
                                                   : 2.0 * std::sin(values[t] * 0.5235987755982988);
  }
  if (int rc = PMI_sampInducelCorrPearson(samplers, count, nnz, first, second,
                                          nnz > 0 ? converted.data() : nullptr))
    return rc;
  // Back from normal scores: the induced scores are a permutation of each
  // sampler's scores, and the scores are a non-decreasing function of the
  // values, so the k-th smallest induced score takes the k-th smallest
  // original value. The generated points get their saved values back.
  for (std::size_t i = 0; i < saved.samplers.size(); ++i) {
    SamplerRecord* s = saved.samplers[i];
    const std::vector<double>& original = saved.points[i];
    const int n = static_cast<int>(original.size());
    std::vector<double> sorted(original);
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
      const double va = s->ci_points[static_cast<std::size_t>(a)];
      const double vb = s->ci_points[static_cast<std::size_t>(b)];
      return va != vb ? va < vb : a < b;
    });
    std::vector<double> induced(static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r)
      induced[static_cast<std::size_t>(order[static_cast<std::size_t>(r)])] = sorted[static_cast<std::size_t>(r)];
    std::copy(induced.begin(), induced.end(), s->ci_points.begin());
  }
  return PMERR_OK;
}

}  // namespace

int PMI_sampInducelCorrPearson(SamplerRecord* const* samplers, int count, int nnz,
                               const int* first, const int* second, const double* values) {
  if (!samplers || !first || !second || !values) return PMERR_NULL_POINTER;
  if (count < 1) return PMERR_ERROR_IN_INPUT;
  return induce_pearson(samplers, count, nnz < 0 ? 0 : nnz, first, second, values);
}

int PMI_solve_ncm_altp(EnvRecord* env, SparseFactor* factor, const lmat* matrix, lmat** out) {
  InduceSettings s;
  if (int rc = read_settings(env, &s)) return rc;
  const int k = matrix->nvec;
  const auto kk = static_cast<std::size_t>(k) * static_cast<std::size_t>(k);
  lmat* y = lmat_make(k, k, kLmatDenseFull);
  if (!y) return PMERR_OUT_OF_MEMORY;
  std::vector<double> correction(kk, 0.0), r(kk), v(kk), lambda(static_cast<std::size_t>(k));
  for (int i = 0; i < k; ++i)
    for (int j = 0; j < k; ++j) y->vals[static_cast<std::size_t>(i) * k + j] = corr_matrix_entry(matrix, i, j);
  int rc = PMERR_OK;
  for (int t = 1; s.iterlim >= 1; ++t) {
    for (std::size_t e = 0; e < kk; ++e) r[e] = y->vals[e] - correction[e];
    int info = 0;
    rc = cla_EigenVD(k, 'U', r.data(), lambda.data(), v.data(), &info, 0.0);
    if (rc == 0 && info != 0) rc = PMERR_NUMERIC_INSTABILITY;
    if (rc != 0) break;
    // Projection onto the positive semidefinite matrices.
    for (int i = 0; i < k; ++i) {
      for (int j = 0; j < k; ++j) {
        double sum = 0.0;
        for (int e = 0; e < k; ++e) {
          const double l = std::max(lambda[static_cast<std::size_t>(e)], 0.0);
          sum += l * v[static_cast<std::size_t>(e) * k + i] * v[static_cast<std::size_t>(e) * k + j];
        }
        y->vals[static_cast<std::size_t>(i) * k + j] = sum;
      }
    }
    for (std::size_t e = 0; e < kk; ++e) correction[e] = y->vals[e] - r[e];
    for (int i = 0; i < k; ++i) y->vals[static_cast<std::size_t>(i) * k + i] = 1.0 + s.delta;
    rc = cla_EigenVD(k, 'U', y->vals, lambda.data(), v.data(), &info, 0.0);
    if (rc == 0 && info != 0) rc = PMERR_NUMERIC_INSTABILITY;
    if (rc != 0) break;
    const double lambda_min = lambda[0];
    if (lambda_min >= 0.0 || s.opttol > -lambda_min) break;
    if (t + 1 > s.iterlim) break;
  }
  if (rc == 0) {
    for (int i = 0; i < k; ++i) y->vals[static_cast<std::size_t>(i) * k + i] += s.delta;
    int status = 1;
    rc = cla_FactorizeCholesky(y, factor, &status);
    if (rc == 0 && status != 2 && status != 4) rc = PMERR_NOT_CONVEX;
  }
  if (rc == 0 && out) {
    *out = y;
  } else {
    lmat_destroy(&y);
  }
  return rc;
}

int PMI_solve_mininorm_psd(EnvRecord* env, SparseFactor* factor, const lmat* matrix, lmat** out) {
  // The minimum-norm program needs the nonlinear solver, which is not part
  // of this build.
  return PMERR_NOT_SUPPORTED;
}

}  // namespace pm

extern "C" PM_API int PMsampInduceCorrelation(pPMsample* paSample, int nDim, int nCorrType,
                                              int nNZ, const int* paiArows, const int* paiAcols,
                                              const double* padAcoef) {
  if (!paSample) return PMERR_NULL_POINTER;
  return pm::api_guard([&]() -> int {
    if (nCorrType == PM_CORR_PEARSON)
      return pm::PMI_sampInducelCorrPearson(paSample, nDim, nNZ, paiArows, paiAcols, padAcoef);
    if (nCorrType != PM_CORR_KENDALL && nCorrType != PM_CORR_SPEARMAN)
      return PMERR_BAD_CORRELATION_TYPE;
    if (nDim < 1) return PMERR_ERROR_IN_INPUT;
    return pm::induce_rank_based(paSample, nDim, nCorrType, nNZ, paiArows, paiAcols, padAcoef);
  });
}

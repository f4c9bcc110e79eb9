// Sample generation (Monte Carlo, antithetic, Latin hypercube), loading and
// reading points, evaluation of a sampler's distribution, sample statistics
// and information items.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/api_guard.h"
#include "core/rng/rng.h"
#include "sparse/sparse_factor.h"
#include "stats/dense.h"
#include "stats/distributions.h"
#include "stats/sampler.h"

namespace pm {
namespace {

bool is_composite(const SamplerRecord* s) { return s->arg_count > 0; }

// Evaluation of the discrete parametric ids (701, 704-708, 819) at an
// integer argument (kinds 1, 2) or a probability (kind 3).
int eval_discrete(const SamplerRecord* s, int kind, double* result, double x) {
  const double* p = s->params;
  if (kind == 1 || kind == 2) {
    const int k = static_cast<int>(x);  // toward zero
    const bool pdf = kind == 1;
    switch (s->type) {
      case 701: return pdf ? PMcalcPdfBinomial(k, static_cast<int>(p[0]), result, p[1])
                           : PMcalcCdfBinomial(k, static_cast<int>(p[0]), result, p[1]);
      case 704: return pdf ? PMcalcPdfNegativeBinomial(k, result, p[0], p[1])
                           : PMcalcCdfNegativeBinomial(k, result, p[0], p[1]);
      case 705: return pdf ? PMcalcPdfGeometric(k, result, p[0]) : PMcalcCdfGeometric(k, result, p[0]);
      case 706: return pdf ? PMcalcPdfPoisson(k, result, p[0]) : PMcalcCdfPoisson(k, result, p[0]);
      case 707: return pdf ? PMcalcPdfLogarithmic(k, result, p[0]) : PMcalcCdfLogarithmic(k, result, p[0]);
      case 708: {
        const int N = static_cast<int>(p[0]), K = static_cast<int>(p[1]), n = static_cast<int>(p[2]);
        return pdf ? PMcalcPdfHyperGeometric(k, N, K, n, result)
                   : PMcalcCdfHyperGeometric(k, N, K, n, result);
      }
      default:  // 819
        return pdf ? PMcalcPdfBetaBinomial(k, static_cast<int>(p[0]), result, p[1], p[2])
                   : PMcalcCdfBetaBinomial(k, static_cast<int>(p[0]), result, p[1], p[2]);
    }
  }
  if (kind != 3) return PMERR_NOT_SUPPORTED;
  int k = 0;
  int rc = 0;
  switch (s->type) {
    case 701: rc = PMcalcCdfInverseBinomial(static_cast<int>(p[0]), &k, x, p[1]); break;
    case 704: rc = PMcalcCdfInverseNegativeBinomial(&k, x, p[0], p[1]); break;
    case 705: rc = PMcalcCdfInverseGeometric(&k, x, p[0]); break;
    case 706: rc = PMcalcCdfInversePoisson(&k, x, p[0]); break;
    case 707: rc = PMcalcCdfInverseLogarithmic(&k, x, p[0]); break;
    case 708:
      rc = PMcalcCdfInverseHyperGeometric(static_cast<int>(p[0]), static_cast<int>(p[1]),
                                          static_cast<int>(p[2]), &k, x);
      break;
    default: rc = PMcalcCdfInverseBetaBinomial(static_cast<int>(p[0]), &k, x, p[1], p[2]); break;
  }
  *result = static_cast<double>(k);
  return rc;
}

// The interpolating forms of the discrete parametric ids.
int eval_discrete_li(const SamplerRecord* s, int kind, double* result, double x) {
  const double* p = s->params;
  if (kind == 1 || kind == 2) {
    const bool pdf = kind == 1;
    switch (s->type) {
      case 701: return pdf ? PMcalcPdfBinomialLI(result, x, p[0], p[1]) : PMcalcCdfBinomialLI(result, x, p[0], p[1]);
      case 704: return pdf ? PMcalcPdfNegativeBinomialLI(result, x, p[0], p[1])
                           : PMcalcCdfNegativeBinomialLI(result, x, p[0], p[1]);
      case 705: return pdf ? PMcalcPdfGeometricLI(result, x, p[0]) : PMcalcCdfGeometricLI(result, x, p[0]);
      case 706: return pdf ? PMcalcPdfPoissonLI(result, x, p[0]) : PMcalcCdfPoissonLI(result, x, p[0]);
      case 707: return pdf ? PMcalcPdfLogarithmicLI(result, x, p[0]) : PMcalcCdfLogarithmicLI(result, x, p[0]);
      case 708: return pdf ? PMcalcPdfHyperGeometricLI(result, x, p[0], p[1], p[2])
                           : PMcalcCdfHyperGeometricLI(result, x, p[0], p[1], p[2]);
      default: return pdf ? PMcalcPdfBetaBinomialLI(result, x, p[0], p[1], p[2])
                          : PMcalcCdfBetaBinomialLI(result, x, p[0], p[1], p[2]);
    }
  }
  if (kind != 3) return PMERR_NOT_SUPPORTED;
  switch (s->type) {
    case 701: return PMcalcCdfInverseBinomialLI(result, x, p[0], p[1]);
    case 708: return PMcalcCdfInverseHyperGeometricLI(result, x, p[0], p[1], p[2]);
    case 819: return PMcalcCdfInverseBetaBinomialLI(result, x, p[0], p[1], p[2]);
    default: return eval_discrete(s, kind, result, x);
  }
}

int eval_table(const SamplerRecord* s, int kind, double* result, double x) {
  if (s->cdf_table.empty()) return PMERR_NO_DISCRETE_PDF;
  const double* table = s->cdf_table.data();
  if (kind == 1) return PMI_calcDiscretePdf(static_cast<int>(x), table, result);
  if (kind == 2) return PMI_calcDiscreteCdf(static_cast<int>(x), table, result);
  if (kind != 3) return PMERR_NOT_SUPPORTED;
  int k = 0;
  int rc = PMI_calcDiscreteCdfInverse(table, &k, x);
  *result = static_cast<double>(k);
  return rc;
}

int eval_stable(double alpha, int kind, double* result, double x) {
  switch (kind) {
    case 1: return PMcalcPdfStableParetian(result, x, alpha);
    case 2: return PMcalcCdfStableParetian(result, x, alpha);
    case 3: return PMcalcCdfInverseStableParetian(result, x, alpha);
    default: return PMERR_NOT_SUPPORTED;
  }
}

using Cont2 = int (*)(double*, double, double, double);
using Cont1 = int (*)(double*, double, double);
using Cont3 = int (*)(double*, double, double, double, double);

struct TwoParam {
  int type;
  Cont2 pdf, cdf, inv, dpdf;
};
const TwoParam kTwoParam[] = {
    {801, PMcalcPdfBeta, PMcalcCdfBeta, PMcalcCdfInverseBeta, nullptr},
    {802, PMcalcPdfCauchy, PMcalcCdfCauchy, PMcalcCdfInverseCauchy, PMcalcFirstPdfDerivativeCauchy},
    {805, PMcalcPdfFDist, PMcalcCdfFDist, PMcalcCdfInverseFDist, nullptr},
    {806, PMcalcPdfGamma, PMcalcCdfGamma, PMcalcCdfInverseGamma, nullptr},
    {807, PMcalcPdfGumbel, PMcalcCdfGumbel, PMcalcCdfInverseGumbel, PMcalcFirstPdfDerivativeGumbel},
    {808, PMcalcPdfLaplace, PMcalcCdfLaplace, PMcalcCdfInverseLaplace, PMcalcFirstPdfDerivativeLaplace},
    {809, PMcalcPdfLogNormal, PMcalcCdfLogNormal, PMcalcCdfInverseLogNormal,
     PMcalcFirstPdfDerivativeLogNormal},
    {810, PMcalcPdfLogistic, PMcalcCdfLogistic, PMcalcCdfInverseLogistic,
     PMcalcFirstPdfDerivativeLogistic},
    {811, PMcalcPdfNormal, PMcalcCdfNormal, PMcalcCdfInverseNormal, nullptr},
    {812, PMcalcPdfPareto, PMcalcCdfPareto, PMcalcCdfInversePareto, nullptr},
    {816, PMcalcPdfUniform, PMcalcCdfUniform, PMcalcCdfInverseUniform, nullptr},
    {817, PMcalcPdfWeibull, PMcalcCdfWeibull, PMcalcCdfInverseWeibull, PMcalcFirstPdfDerivativeWeibull},
};

struct OneParam {
  int type;
  Cont1 pdf, cdf, inv;
};
const OneParam kOneParam[] = {
    {803, PMcalcPdfChiSquare, PMcalcCdfChiSquare, PMcalcCdfInverseChiSquare},
    {804, PMcalcPdfExponential, PMcalcCdfExponential, PMcalcCdfInverseExponential},
    {814, PMcalcPdfStudentsT, PMcalcCdfStudentsT, PMcalcCdfInverseStudentsT},
};

int eval_continuous(const SamplerRecord* s, int kind, double* result, double x) {
  const double* p = s->params;
  for (const TwoParam& d : kTwoParam) {
    if (d.type != s->type) continue;
    Cont2 f = kind == 1 ? d.pdf : kind == 2 ? d.cdf : kind == 3 ? d.inv : kind == 4 ? d.dpdf : nullptr;
    return f ? f(result, x, p[0], p[1]) : PMERR_NOT_SUPPORTED;
  }
  for (const OneParam& d : kOneParam) {
    if (d.type != s->type) continue;
    Cont1 f = kind == 1 ? d.pdf : kind == 2 ? d.cdf : kind == 3 ? d.inv : nullptr;
    return f ? f(result, x, p[0]) : PMERR_NOT_SUPPORTED;
  }
  if (s->type == 815) {
    Cont3 f = kind == 1 ? PMcalcPdfTriangular
              : kind == 2 ? PMcalcCdfTriangular
              : kind == 3 ? PMcalcCdfInverseTriangular
              : kind == 4 ? PMcalcFirstPdfDerivativeTriangular
                          : nullptr;
    return f ? f(result, x, p[0], p[1], p[2]) : PMERR_NOT_SUPPORTED;
  }
  if (s->type == 820) return eval_stable(p[0], kind, result, x);
  return PMERR_NOT_SUPPORTED;
}

bool is_discrete_parametric(int type) {
  return type == 701 || (type >= 704 && type <= 708) || type == 819;
}

// Shared body of the plain and the interpolating evaluation.
int eval_distr(SamplerRecord* s, int kind, double* result, double x, bool interpolate) {
  *result = 0.0;
  const int type = s->type;
  if (type == kDistUserDefined) {
    if (!s->user_function) return PMERR_USER_FUNCTION_NOT_SET;
    if (is_composite(s)) return PMERR_SAMPLE_BAD_CALL;
    return s->user_function(s, kind, &x, 1, result, s->user_data);
  }
  if (type == kDistDiscreteValues || type == kDistDiscreteTable) return eval_table(s, kind, result, x);
  if (type == kDistWilcoxon) return PMERR_NOT_SUPPORTED;
  if (type == kDistStableParetian) {
    if (!interpolate) return PMERR_NOT_SUPPORTED;
    if (!pmi_is_pdfparams_set(s->params, 1)) return PMERR_SAMPLE_PARAM_NOT_SET;
    return eval_stable(s->params[0], kind, result, x);
  }
  if (type < 701 || type > 820) return PMERR_NOT_SUPPORTED;
  const int required = samp_required_params(type);
  if (required == 0) return PMERR_NOT_SUPPORTED;  // an id between without a case
  if (!pmi_is_pdfparams_set(s->params, required)) return PMERR_SAMPLE_PARAM_NOT_SET;
  if (is_discrete_parametric(type))
    return interpolate ? eval_discrete_li(s, kind, result, x) : eval_discrete(s, kind, result, x);
  return eval_continuous(s, kind, result, x);
}

void raise_scale(SamplerRecord* s, double point) {
  const double v = std::fabs(samp_point_value(s, point));
  if (v > s->point_scale) s->point_scale = v;
}

int generate_composite(SamplerRecord* s, int method, int count) {
  if (!s->user_function) return PMERR_SAMPLE_NO_USER_FUNC;
  if (s->arg_count < 1) return PMERR_INTERNAL_ERROR;
  for (int a = 0; a < s->arg_count; ++a) {
    SamplerRecord* arg = s->args[static_cast<std::size_t>(a)];
    PMsampSetRG(arg, s->rg);
    if (int rc = PMsampGenerate(arg, method, count)) return rc;
  }
  std::vector<double> values(static_cast<std::size_t>(s->arg_count));
  for (int m = 0; m < count; ++m) {
    for (int a = 0; a < s->arg_count; ++a)
      values[static_cast<std::size_t>(a)] = s->args[static_cast<std::size_t>(a)]->points[static_cast<std::size_t>(m)];
    double* target = &s->points[static_cast<std::size_t>(m)];
    if (int rc = s->user_function(s, 0, values.data(), s->arg_count, target, s->user_data)) return rc;
  }
  return PMERR_OK;
}

int generate(SamplerRecord* s, int method, int count) {
  if (!s->rg) return PMERR_RG_NOT_SET;
  if (PMgetInitSeed(s->rg) < 1) return PMERR_RG_SEED_NOT_SET;
  if (count > 0) {
    s->points.resize(static_cast<std::size_t>(count));
    s->has_points = true;
  }
  s->last_method = method;
  s->point_count = count;
  s->cache_flags = 0;
  if (is_composite(s)) return generate_composite(s, method, count);
  if (count <= 0) return PMERR_OK;

  RGRecord* rg = s->rg;
  double* points = s->points.data();
  auto set_point = [&](int i, double v) {
    int rc = eval_distr(s, 3, &points[i], v, false);
    if (rc == 0) raise_scale(s, points[i]);
    return rc;
  };
  if (method == PM_MONTECARLO) {
    for (int i = 0; i < count; ++i)
      if (int rc = set_point(i, PMgetDoubleRV(rg))) return rc;
    return PMERR_OK;
  }
  if (method == PM_ANTITHETIC) {
    for (int i = 0; i < count; i += 2) {
      const double u = PMgetDoubleRV(rg);
      if (int rc = set_point(i, u)) return rc;
      if (i + 1 < count)
        if (int rc = set_point(i + 1, 1.0 - u)) return rc;
    }
    return PMERR_OK;
  }
  std::vector<int> perm(static_cast<std::size_t>(count));
  pm_randperm(rg, count, perm.data());
  const double n = count;
  if (method == PM_LATINSQUARE + PM_ANTITHETIC) {
    for (int i = 0; i < count; i += 2) {
      const double u = PMgetDoubleRV(rg);
      if (int rc = set_point(i, (perm[static_cast<std::size_t>(i)] - 1 + u) / n)) return rc;
      if (i + 1 < count)
        if (int rc = set_point(i + 1, (perm[static_cast<std::size_t>(i + 1)] - 1 + (1.0 - u)) / n)) return rc;
    }
    return PMERR_OK;
  }
  for (int i = 0; i < count; ++i) {
    const double u = PMgetDoubleRV(rg);
    if (int rc = set_point(i, (perm[static_cast<std::size_t>(i)] - 1 + u) / n)) return rc;
  }
  return PMERR_OK;
}

void ensure_mean_sd(SamplerRecord* s) {
  if (s->cache_flags & kSampCachedMeanSd) return;
  const int n = s->point_count;
  const double* x = s->points.data();
  s->mean = pmi_avr8(n, x);
  s->sd = pmi_std8(n, x);
  s->cache_flags |= kSampCachedMeanSd;
}

int distribution_median(SamplerRecord* s, double* out) {
  if (s->type == kDistDiscreteTable) return PMERR_INFO_NOT_AVAILABLE;
  if (s->type == kDistDiscreteValues) {
    if (!s->has_value_table || s->value_table.empty()) return PMERR_INFO_NOT_AVAILABLE;
    s->distribution_median = pmi_median(static_cast<int>(s->value_table.size()), s->value_table.data(), 1);
    *out = s->distribution_median;
    return PMERR_OK;
  }
  double median = 0.0;
  int rc = eval_distr(s, 3, &median, 0.5, false);
  s->distribution_median = median;
  *out = median;
  return rc;
}

int get_points_ptr(SamplerRecord* s, bool induced, int* count, double** points) {
  if (points) {
    const bool has = induced ? s->has_ci_points : s->has_points;
    if (!has) return PMERR_INFO_NOT_AVAILABLE;
    if (count) *count = s->point_count;
    *points = induced ? s->ci_points.data() : s->points.data();
    return PMERR_OK;
  }
  if (count) *count = s->point_count;
  return PMERR_OK;
}

int get_points(SamplerRecord* s, bool induced, int* count, double* out) {
  const bool has = induced ? s->has_ci_points : s->has_points;
  if (!has || (!induced && s->point_count <= 0)) return PMERR_INFO_NOT_AVAILABLE;
  if (count) *count = s->point_count;
  if (out) {
    const std::vector<double>& src = induced ? s->ci_points : s->points;
    // The induced array keeps its length from the induction: copy no more
    // than it holds.
    const int n = std::min(s->point_count, static_cast<int>(src.size()));
    std::copy(src.begin(), src.begin() + n, out);
  }
  return PMERR_OK;
}

}  // namespace

// ---- statistics -------------------------------------------------------------
double pmi_avr8(int n, const double* x) {
  double sum = 0.0;
  for (int i = 0; i < n; ++i) sum += x[i];
  return sum / n;
}

double pmi_std8(int n, const double* x) {
  if (n < 2) return 0.0;
  const double m = pmi_avr8(n, x);
  double ss = 0.0;
  for (int i = 0; i < n; ++i) ss += (x[i] - m) * (x[i] - m);
  return std::sqrt(ss / (n - 1));
}

double pmi_skewness(int n, const double* x, double mean, double sd) {
  double s3 = 0.0;
  for (int i = 0; i < n; ++i) {
    const double d = x[i] - mean;
    s3 += d * d * d;
  }
  return (s3 / n) / (sd * sd * sd);
}

double pmi_kurtosis(int n, const double* x, double mean, double sd) {
  double s4 = 0.0;
  for (int i = 0; i < n; ++i) {
    const double d = x[i] - mean;
    s4 += d * d * d * d;
  }
  return (s4 / n) / (sd * sd * sd * sd) - 3.0;
}

int PMI_CompareDoubles(const void* a, const void* b) {
  const double x = *static_cast<const double*>(a);
  const double y = *static_cast<const double*>(b);
  return x > y ? 1 : (x < y ? -1 : 0);
}

double pmi_median(int n, const double* x, int sort) {
  if (n < 1) return kSampUnset;
  std::vector<double> copy;
  try {
    copy.assign(x, x + n);
  } catch (...) {
    return kSampUnset;
  }
  if (sort) std::qsort(copy.data(), copy.size(), sizeof(double), PMI_CompareDoubles);
  const auto mid = static_cast<std::size_t>(n / 2);
  return (n % 2) ? copy[mid] : 0.5 * (copy[mid - 1] + copy[mid]);
}

// ---- internal services ------------------------------------------------------
int PMI_sampGetPointsPtr(SamplerRecord* sampler, int* count, double** points) {
  if (!sampler) return PMERR_NULL_POINTER;
  return get_points_ptr(sampler, false, count, points);
}

int PMI_sampGetCIPointsPtr(SamplerRecord* sampler, int* count, double** points) {
  if (!sampler) return PMERR_NULL_POINTER;
  return get_points_ptr(sampler, true, count, points);
}

int PMI_copySamplePoints2Array(SamplerRecord* const* samplers, int sampler_count,
                               int point_count, int induced, double** rows) {
  for (int i = 0; i < sampler_count; ++i) {
    const SamplerRecord* s = samplers[i];
    const bool has = induced ? s->has_ci_points : s->has_points;
    const std::vector<double>& src = induced ? s->ci_points : s->points;
    if (!has || static_cast<int>(src.size()) < point_count)
      return induced ? PMERR_CORRELATION_NOT_INDUCED : PMERR_SAMPLE_NOT_GENERATED;
    for (int p = 0; p < point_count; ++p)
      rows[i][p] = samp_point_value(s, src[static_cast<std::size_t>(p)]);
  }
  return PMERR_OK;
}

int PMI_samp_fsolve(SparseFactor* factor, const double* input, double* output) {
  if (factor->kind < 0) return cla_FactorFSolve(factor, 'U', 'T', output, input);
  return PMERR_NOT_SUPPORTED;  // sparse LDL' factors are not part of this build
}

int PMI_samp_fmultv(SparseFactor* factor, const double* input, double* output) {
  if (factor->kind < 0) return cla_FactorTimesVector(factor, 'U', 'T', input, output);
  return PMERR_NOT_SUPPORTED;
}

}  // namespace pm

// ---- exported functions -----------------------------------------------------

extern "C" PM_API int PMsampGenerate(pPMsample pSample, int nMethod, int nSampSize) {
  if (!pSample) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::generate(pSample, nMethod, nSampSize); });
}

extern "C" PM_API int PMsampLoadPoints(pPMsample pSample, int nSampSize, const double* padXval) {
  if (!pSample || (!padXval && nSampSize > 0)) return PMERR_NULL_POINTER;
  return pm::api_guard([&]() -> int {
    if (nSampSize > 0) {
      pSample->points.resize(static_cast<std::size_t>(nSampSize));
      pSample->has_points = true;
    }
    pSample->last_method = -1;
    pSample->point_count = nSampSize;
    pSample->cache_flags = 0;
    if (pSample->arg_count > 0) return PMERR_NOT_SUPPORTED;
    if (nSampSize > 0) std::copy(padXval, padXval + nSampSize, pSample->points.begin());
    return PMERR_OK;
  });
}

extern "C" PM_API int PMsampGetPoints(pPMsample pSample, int* pnSampSize, double* padXval) {
  if (!pSample) return PMERR_NULL_POINTER;
  return pm::get_points(pSample, false, pnSampSize, padXval);
}

extern "C" PM_API int PMsampGetCIPoints(pPMsample pSample, int* pnSampSize, double* padXval) {
  if (!pSample) return PMERR_NULL_POINTER;
  return pm::get_points(pSample, true, pnSampSize, padXval);
}

extern "C" PM_API int PMsampGetPointsPtr(pPMsample pSample, int* pnSampSize, double** pdXval) {
  return pm::PMI_sampGetPointsPtr(pSample, pnSampSize, pdXval);
}

extern "C" PM_API int PMsampGetCIPointsPtr(pPMsample pSample, int* pnSampSize, double** pdXval) {
  return pm::PMI_sampGetCIPointsPtr(pSample, pnSampSize, pdXval);
}

extern "C" PM_API int PMsampEvalDistr(pPMsample pSample, int nFuncType, double* pdResult,
                                      double dXval) {
  if (!pSample || !pdResult) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::eval_distr(pSample, nFuncType, pdResult, dXval, false); });
}

extern "C" PM_API int PMsampEvalDistrLI(pPMsample pSample, int nFuncType, double* pdResult,
                                        double dXval) {
  if (!pSample || !pdResult) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::eval_distr(pSample, nFuncType, pdResult, dXval, true); });
}

extern "C" PM_API int PMsampGetInfo(pPMsample pSample, int nQuery, void* pResult) {
  if (!pSample || !pResult) return PMERR_NULL_POINTER;
  auto* as_int = static_cast<int*>(pResult);
  auto* as_double = static_cast<double*>(pResult);
  switch (nQuery) {
    case PM_IINFO_DIST_TYPE: *as_int = pSample->type; return PMERR_OK;
    case PM_IINFO_SAMP_SIZE: *as_int = pSample->point_count; return PMERR_OK;
    case PM_IINFO_DIST_NARG: *as_int = pSample->params_set; return PMERR_OK;
    case PM_IINFO_SAMP_VARCONTROL_METHOD: *as_int = pSample->last_method; return PMERR_OK;
    case PM_DINFO_DIST_MEDIAN:
      return pm::api_guard([&] { return pm::distribution_median(pSample, as_double); });
    case PM_DINFO_SAMP_MEAN:
    case PM_DINFO_SAMP_STD:
    case PM_DINFO_SAMP_SKEWNESS:
    case PM_DINFO_SAMP_KURTOSIS:
    case PM_DINFO_SAMP_MEDIAN:
      break;
    default:
      return PMERR_INFO_NOT_AVAILABLE;
  }
  if (!pSample->has_points || pSample->point_count <= 0) return PMERR_INFO_NOT_AVAILABLE;
  const int n = pSample->point_count;
  const double* x = pSample->points.data();
  pm::ensure_mean_sd(pSample);
  switch (nQuery) {
    case PM_DINFO_SAMP_MEAN: *as_double = pSample->mean; break;
    case PM_DINFO_SAMP_STD: *as_double = pSample->sd; break;
    case PM_DINFO_SAMP_SKEWNESS:
      if (!(pSample->cache_flags & kSampCachedSkewness)) {
        pSample->skewness = pm::pmi_skewness(n, x, pSample->mean, pSample->sd);
        pSample->cache_flags |= kSampCachedSkewness;
      }
      *as_double = pSample->skewness;
      break;
    case PM_DINFO_SAMP_KURTOSIS:
      if (!(pSample->cache_flags & kSampCachedKurtosis)) {
        pSample->kurtosis = pm::pmi_kurtosis(n, x, pSample->mean, pSample->sd);
        pSample->cache_flags |= kSampCachedKurtosis;
      }
      *as_double = pSample->kurtosis;
      break;
    default:
      if (!(pSample->cache_flags & kSampCachedMedian)) {
        pSample->sample_median = pm::pmi_median(n, x, 1);
        pSample->cache_flags |= kSampCachedMedian;
      }
      *as_double = pSample->sample_median;
      break;
  }
  return PMERR_OK;
}

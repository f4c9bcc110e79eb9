// Sampler records: creation and deletion in an environment, distribution
// parameters, user distributions, argument samplers, probability tables,
// the random generator, the test hook and the debug dump.
#include "stats/sampler.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>
#include <system_error>

#include "core/api_guard.h"
#include "core/env.h"
#include "core/rng/rng.h"
#include "stats/distributions.h"

namespace pm {
namespace {

// Runs `change` on the environment's sampler list under its mutex when the
// environment uses one.
template <typename Change>
void with_list_lock(EnvRecord* env, Change&& change) {
  std::unique_lock<std::mutex> lock;
  if (env->mutex_flag && env->mutex) {
    try {
      lock = std::unique_lock<std::mutex>(*env->mutex);
    } catch (const std::system_error&) {
      // A lock that cannot be taken: the change is made without it.
    }
  }
  change();
}

bool is_table_type(int type) { return type >= 701 && type <= 708; }

}  // namespace

int pmi_is_pdfparams_set(const double* params, int k) {
  for (int i = 0; i < k; ++i)
    if (params[i] == kSampUnset) return 0;
  return 1;
}

int samp_required_params(int type) {
  switch (type) {
    case 701: case 704: return 2;
    case 705: case 706: case 707: return 1;
    case 708: return 3;
    case 801: case 802: case 805: case 806: case 807: case 808: case 809: case 810:
    case 811: case 812: case 816: case 817: return 2;
    case 803: case 804: case 813: case 814: case 820: return 1;
    case 815: case 819: return 3;
    default: return 0;
  }
}

int pmi_delete_env_samplers(EnvRecord* env) {
  if (!env) return PMERR_NULL_POINTER;
  while (env->sampler_list) {
    SamplerRecord* head = env->sampler_list->sampler;
    if (int rc = PMsampDelete(&head)) return rc;
  }
  return PMERR_OK;
}

double samp_point_value(const SamplerRecord* sampler, double point) {
  if (sampler->type == kDistDiscreteValues && sampler->has_value_table) {
    auto k = static_cast<long long>(point);
    if (k >= 0 && k < static_cast<long long>(sampler->value_table.size()))
      return sampler->value_table[static_cast<std::size_t>(k)];
  }
  return point;
}

void PMI_dump_samp(SamplerRecord* const* samplers, int count, const char* title) {
  if (!samplers) return;
  if (title) std::printf("%s\n", title);
  auto dump = [&](bool induced) {
    std::printf(induced ? "xc[]:\n" : "x[]:\n");
    const int rows = (count > 0 && samplers[0]) ? samplers[0]->point_count : 0;
    for (int i = 0; i < rows; ++i) {
      bool last_has = false;
      for (int j = 0; j < count; ++j) {
        const SamplerRecord* s = samplers[j];
        const bool has = s && (induced ? s->has_ci_points : s->has_points);
        last_has = has;
        if (!has) continue;
        const std::vector<double>& pts = induced ? s->ci_points : s->points;
        if (i < static_cast<int>(pts.size()))
          std::printf("%15.6f ", samp_point_value(s, pts[static_cast<std::size_t>(i)]));
      }
      if (count >= 2 && last_has) std::printf("\n");
    }
  };
  dump(false);
  dump(true);
  std::printf("\n");
  std::fflush(stdout);
}

}  // namespace pm


extern "C" PM_API pPMsample PMsampCreate(pPMenv pEnv, int nDistType, int* pnErrorCode) {
  auto result = pm::api_guard_value<SamplerRecord*>(pnErrorCode, nullptr, [&] {
    auto sampler = std::make_unique<SamplerRecord>();
    sampler->type = nDistType;
    sampler->env = pEnv;
    if (pEnv) {
      auto node = std::make_unique<SamplerListNode>();
      node->sampler = sampler.get();
      node->next = nullptr;
      SamplerListNode* raw = node.release();
      pm::with_list_lock(pEnv, [&] {
        SamplerListNode** tail = &pEnv->sampler_list;
        while (*tail) tail = &(*tail)->next;
        *tail = raw;
      });
    }
    if (pnErrorCode) *pnErrorCode = PMERR_OK;
    return sampler.release();
  });
  return result;
}

extern "C" PM_API int PMsampDelete(pPMsample* ppSample) {
  if (!ppSample || !*ppSample) return PMERR_OK;
  SamplerRecord* sampler = *ppSample;
  SamplerListNode* unlinked = nullptr;
  if (EnvRecord* env = sampler->env) {
    pm::with_list_lock(env, [&] {
      for (SamplerListNode** link = &env->sampler_list; *link; link = &(*link)->next) {
        if ((*link)->sampler == sampler) {
          unlinked = *link;
          *link = unlinked->next;
          break;
        }
      }
    });
    if (!unlinked) return PMERR_INTERNAL_ERROR;
  }
  if (sampler->owner_rg && sampler->owner_rg->sampler == sampler) sampler->owner_rg->sampler = nullptr;
  std::unique_ptr<SamplerRecord> owner(sampler);
  std::unique_ptr<SamplerListNode> node(unlinked);
  *ppSample = nullptr;
  return PMERR_OK;
}

extern "C" PM_API int PMsampSetDistrParam(pPMsample pSample, int iParam, double dValue) {
  if (!pSample) return PMERR_NULL_POINTER;
  if (iParam < 0 || iParam >= pSample->param_limit) return PMERR_INDEX_OUT_OF_RANGE;
  pSample->params[iParam] = dValue;
  if (pSample->params_set < iParam + 1) pSample->params_set = iParam + 1;
  return PMERR_OK;
}

extern "C" PM_API int PMsampGetDistrParam(pPMsample pSample, int iParam, double* pdValue) {
  if (!pSample || !pdValue) return PMERR_NULL_POINTER;
  if (iParam < 0 || iParam >= pSample->param_limit) return PMERR_INDEX_OUT_OF_RANGE;
  *pdValue = pSample->params[iParam];
  return PMERR_OK;
}

extern "C" PM_API int PMsampSetUserDistr(pPMsample pSample, PMsampUserFunc pfUserFunc,
                                         void* pUserData) {
  if (!pSample || !pfUserFunc) return PMERR_NULL_POINTER;
  pSample->user_function = pfUserFunc;
  pSample->user_data = pUserData;
  return PMERR_OK;
}

extern "C" PM_API int PMsampEvalUserDistr(pPMsample pSample, int nKind, const double* padArgs,
                                          int nArgs, double* pdResult) {
  if (!pSample || !pdResult) return PMERR_NULL_POINTER;
  *pdResult = 0.0;
  if (!pSample->user_function) return PMERR_USER_FUNCTION_NOT_SET;
  return pSample->user_function(pSample, nKind, padArgs, nArgs, pdResult, pSample->user_data);
}

extern "C" PM_API int PMsampAddUserFuncArg(pPMsample pSample, pPMsample pArgSample) {
  if (!pSample || !pArgSample) return PMERR_NULL_POINTER;
  return pm::api_guard([&]() -> int {
    if (pSample->arg_count == pSample->arg_capacity) {
      pSample->args.reserve(static_cast<std::size_t>(pSample->arg_capacity) + 10);
      pSample->arg_capacity += 10;
    }
    for (int i = 0; i < pSample->arg_count; ++i)
      if (pSample->args[static_cast<std::size_t>(i)] == pArgSample) return PMERR_SAMPLE_ALREADY_SOURCE;
    pSample->args.push_back(pArgSample);
    ++pSample->arg_count;
    return PMERR_OK;
  });
}

extern "C" PM_API int PMsampLoadDiscretePdfTable(pPMsample pSample, int nLen,
                                                 const double* padProbs, const double* padVals) {
  if (!pSample) return PMERR_NULL_POINTER;
  const int n = nLen <= 0 ? pSample->default_table_size : nLen;
  if (!pm::is_table_type(pSample->type)) return PMERR_BAD_DISTRIBUTION_TYPE;
  return pm::api_guard([&]() -> int {
    const auto size = static_cast<std::size_t>(n);
    // Size every array before anything changes, so a failure keeps the old ones.
    std::vector<double> probs(size, 0.0);
    std::vector<double> values;
    if (padVals) values.assign(size, 0.0);
    std::vector<double> cdf(size + 5, 0.0);
    cdf[pm::kCdfId] = pSample->type;
    cdf[pm::kCdfCapacity] = n + 5;
    cdf[pm::kCdfLowest] = 0;
    cdf[pm::kCdfHighest] = n - 1;
    cdf[pm::kCdfFirst] = 5;
    double total = 0.0;
    if (padProbs) {
      for (int i = 0; i < n; ++i) {
        probs[static_cast<std::size_t>(i)] = padProbs[i];
        total += padProbs[i];
        cdf[static_cast<std::size_t>(5 + i)] = total;
      }
      if (padVals)
        for (int i = 0; i < n; ++i) values[static_cast<std::size_t>(i)] = padVals[i];
    }
    pSample->table_size = n;
    pSample->prob_table.swap(probs);
    pSample->has_prob_table = true;
    if (padVals) {
      pSample->value_table.swap(values);
      pSample->has_value_table = true;
    }
    pSample->cdf_table.swap(cdf);
    pSample->cdf_table_length = n + 5;
    if (!padProbs) return PMERR_OK;
    return std::fabs(total - 1.0) > 0.001 ? PMERR_BAD_STOC_CDF : PMERR_OK;
  });
}

extern "C" PM_API int PMsampGetDiscretePdfTable(pPMsample pSample, int* pnLen, double* padProbs,
                                                double* padVals) {
  if (!pSample) return PMERR_NULL_POINTER;
  if (!pm::is_table_type(pSample->type)) return PMERR_BAD_DISTRIBUTION_TYPE;
  if (pnLen) *pnLen = pSample->table_size;
  if (padVals) {
    // A value table left from a table of another size is not this table's.
    if (!pSample->has_value_table ||
        pSample->value_table.size() != static_cast<std::size_t>(pSample->table_size))
      return PMERR_INFO_NOT_AVAILABLE;
    for (int i = 0; i < pSample->table_size; ++i)
      padVals[i] = pSample->value_table[static_cast<std::size_t>(i)];
  }
  if (padProbs) {
    if (!pSample->has_prob_table) return PMERR_INFO_NOT_AVAILABLE;
    for (int i = 0; i < pSample->table_size; ++i)
      padProbs[i] = pSample->prob_table[static_cast<std::size_t>(i)];
  }
  return PMERR_OK;
}

extern "C" PM_API int PMsampSetRG(pPMsample pSample, pPMrg pRG) {
  if (!pSample || !pRG) return PMERR_NULL_POINTER;
  pSample->rg = pRG;
  return PMERR_OK;
}

extern "C" PM_API int PMsampDoTest(const char* szName, int argc, char** argv) {
  if (!szName) return PMERR_NULL_POINTER;
  // The Gray-code demonstration ("bin2gray") belongs to the MIP driver and is
  // not part of this build; every name does nothing.
  return PMERR_OK;
}

// Parameter get and set by id on environments and models.
//
// An id lives in one of three tiers: a field of a fixed parameter block or
// of the model record (the switches below, rules in param_fixed.inc), a
// stochastic parameter (ids 6600 to 6649, the SPPam functions), or only a
// row of the generic parameter table.
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/api_guard.h"
#include "core/env.h"
#include "core/param/param_blocks.h"
#include "core/param/param_table.h"
#include "mip/driver/bandb_pam.h"
#include "model/record/model.h"
#include "model/param/param_fixed.h"
#include "simplex/entry/interrupt.h"
#include "simplex/record/splex_pam.h"
#include "stoch/sp_pam.h"

namespace pm {
namespace {

// Version numbers reported by the read-only ids 990 to 999.
constexpr int kVersionMajor = 16;
constexpr int kVersionMinor = 0;
constexpr int kVersionBuild = 7099;
constexpr int kVersionRevision = 68;
constexpr int kVersionNumber = 1600;

enum Id : int {
  kObjsense = 1022,
  kAllowCntrlBreak = 1026,
  kIntSolverTimlmt = 1252,
  kSolverCutoffval = 1253,
  kSolverRestart = 1255,
  kSolverUseCutoffval = 1258,
  kSolverPreElimFill = 1259,
  kDouSolverTimlmt = 1260,
  kSolverPertFeastol = 1262,
  kIisPrintLevel = 1555,
  kIntNlpItrlmt = 2513,
  kNlpFeaschk = 2527,
  kNlpMaxsup = 2529,
  kIntLpItrlmt = 4030,
  kSplexDpricing = 4037,
  kLpInfinity = 4071,
  kIntMipTimlim = 5300,
  kIntMipAopttimlim = 5301,
  kIntMipLsoltimlim = 5302,
  kIntMipCuttimlim = 5316,
  kMipCutoffobj = 5322,
  kMipUseCutoffobj = 5323,
  kMipLbigm = 5338,
  kMipDelta = 5339,
  kMipItrlim = 5342,
  kMipSwitchfacIter = 5345,
  kDouMipTimlim = 5370,
  kDouMipAopttimlim = 5371,
  kDouMipLsoltimlim = 5372,
  kDouMipCuttimlim = 5373,
  kMipFpTimlim = 5378,
  kMipSwitchfacTime = 5383,
  kMipItrlimSim = 5384,
  kMipItrlimNlp = 5385,
  kMipItrlimIpm = 5386,
  kMipParaInitNode = 5407,
  kIntGopBranchLimit = 6418,
  kDouGopTimlim = 6426,
  kGopQuadmd = 6428,
  kGopMultilinear = 6439,
};

bool is_int_id(const FixedParam& p) { return p.name[3] == 'I'; }

// Integer time limits: any negative value is stored and read as -1.
bool is_int_time_limit(int id) {
  return id == kIntSolverTimlmt || id == kIntMipTimlim || id == kIntMipAopttimlim ||
         id == kIntMipLsoltimlim || id == kIntMipCuttimlim;
}

bool in(ParamAccept a, double v, double lo, double hi) {
  switch (a) {
    case ParamAccept::kCC:
      return lo <= v && v <= hi;
    case ParamAccept::kCO:
      return lo <= v && v < hi;
    case ParamAccept::kOC:
      return lo < v && v <= hi;
    case ParamAccept::kOO:
      return lo < v && v < hi;
    case ParamAccept::kAny:
      return true;
    case ParamAccept::kM1OrGe1:
      return v == -1.0 || v >= 1.0;
    case ParamAccept::kM1Or1:
      return v == -1.0 || v == 1.0;
    case ParamAccept::kNegOrOO:
      return v < 0.0 || (lo < v && v < hi);
    case ParamAccept::kSense:
      return v == 1.0 || v == -1.0;
    case ParamAccept::kReadOnly:
    case ParamAccept::kUnsupported:
      return false;
  }
  return false;
}

bool accepted(const FixedParam& p, double v, bool on_env) {
  if (std::isnan(v)) return false;
  if (on_env) {
    switch (p.id) {
      case kSolverRestart:
        return 0 <= v && v <= 1;
      case kSolverPertFeastol:
        return v >= 0;
      case kIisPrintLevel:
        return 0 <= v && v <= 10;
      case kNlpFeaschk:
        return 0 <= v && v <= 2;
      case kSplexDpricing:
        return -1 <= v && v <= 4;
      case kMipLbigm:
      case kMipDelta:
        return 0 < v && v < 1e30;
      case kGopQuadmd:
      case kGopMultilinear:
        return 0 <= v && v <= 1;
      default:
        break;
    }
  }
  return in(p.accept, v, p.lo, p.hi);
}

// The value a write stores for an accepted value.
double stored_value(const FixedParam& p, double v) {
  switch (p.id) {
    case kIntSolverTimlmt:
    case kIntMipTimlim:
    case kIntMipAopttimlim:
    case kIntMipLsoltimlim:
    case kIntMipCuttimlim:
    case kDouSolverTimlmt:
    case kDouMipTimlim:
    case kDouMipAopttimlim:
    case kDouMipLsoltimlim:
    case kDouMipCuttimlim:
    case kDouGopTimlim:
      return v < 0 ? -1.0 : v;
    case kMipItrlim:
    case kMipSwitchfacIter:
    case kMipFpTimlim:
    case kMipSwitchfacTime:
    case kMipItrlimSim:
    case kMipItrlimNlp:
    case kMipItrlimIpm:
    case kMipParaInitNode:
      return (v >= -1.0 && v < 0.0) ? -1.0 : v;
    case kSolverPreElimFill:
      return v < 0 ? 0.0 : v;
    case kNlpMaxsup:
    case kIntLpItrlmt:
      return v == 2147483647.0 ? -1.0 : v;
    default:
      return v;
  }
}

int saturate(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return INT_MAX;
  if (v <= -2147483648.0) return INT_MIN;
  return static_cast<int>(v);
}

struct Target {
  EnvRecord* env;      // set for environment calls
  ModelRecord* model;  // set for model calls
};

void* field_of(const Target& t, const FixedParam& p) {
  return t.model ? fixed_field_model(t.model, p) : fixed_field_env(t.env, p);
}

void write_field(void* field, FieldKind kind, double v) {
  if (kind == FieldKind::kDouble)
    *static_cast<double*>(field) = v;
  else
    *static_cast<int*>(field) = static_cast<int>(v);
}

int switch_set(const Target& t, int id, const void* value) {
  if (!value) return PMERR_NULL_POINTER;
  const FixedParam* p = find_fixed_param(id);
  const bool on_env = t.model == nullptr;
  if (!p) return PMERR_CANNOT_SET_PARAMETER;
  if (p->accept == ParamAccept::kUnsupported) return PMERR_NOT_SUPPORTED;
  if (p->accept == ParamAccept::kReadOnly) return PMERR_CANNOT_SET_PARAMETER;
  if ((on_env && p->record == ParamRecord::kModel) || (!on_env && p->record == ParamRecord::kEnv))
    return PMERR_CANNOT_SET_PARAMETER;
  const double v = is_int_id(*p) ? static_cast<double>(*static_cast<const int*>(value))
                                 : *static_cast<const double*>(value);
  if (!accepted(*p, v, on_env))
    return p->accept == ParamAccept::kSense ? PMERR_INVALID_OBJSENSE : PMERR_PARAMETER_OUT_OF_RANGE;
  void* field = field_of(t, *p);
  if (!field) return PMERR_INTERNAL_ERROR;

  if (id == kObjsense && t.model && t.model->pars.objsense != static_cast<int>(v))
    PMfreeSolverMemory(t.model);
  write_field(field, p->field_kind, stored_value(*p, v));

  // Side effects of the write.
  if (id == kSolverCutoffval) {
    SplexPam* splex = t.model ? t.model->splex_pam : t.env->splex_pam;
    splex->solver_usecutoffval = 1;
  } else if (id == kMipCutoffobj) {
    BandBPam* bandb = t.model ? t.model->bandb_pam : t.env->bandb_pam;
    bandb->mip_usecutoffobj = 1;
  } else if (id == kAllowCntrlBreak && static_cast<int>(v) == 1) {
    // A fresh start for interruption: forget an earlier Ctrl-C. The handler
    // itself is armed by each solve that allows it.
    PMresetctrlc();
  }
  if (t.model && t.model->presolved_model)
    switch_set(Target{nullptr, t.model->presolved_model}, id, value);
  return 0;
}

int switch_get(const Target& t, int id, void* out) {
  if (!out) return PMERR_NULL_POINTER;
  const FixedParam* p = find_fixed_param(id);
  const bool on_env = t.model == nullptr;
  if (!p) return PMERR_INFO_NOT_AVAILABLE;
  if (p->accept == ParamAccept::kUnsupported) return PMERR_NOT_SUPPORTED;
  if ((on_env && p->record == ParamRecord::kModel) || (!on_env && p->record == ParamRecord::kEnv))
    return PMERR_INFO_NOT_AVAILABLE;
  switch (id) {
    case 990:
      *static_cast<int*>(out) = kVersionMajor;
      return 0;
    case 991:
      *static_cast<int*>(out) = kVersionMinor;
      return 0;
    case 992:
      *static_cast<int*>(out) = kVersionBuild;
      return 0;
    case 993:
      *static_cast<int*>(out) = kVersionRevision;
      return 0;
    case 999:
      *static_cast<int*>(out) = kVersionNumber;
      return 0;
    default:
      break;
  }
  if (id == kMipCutoffobj) {
    const BandBPam* bandb = t.model ? t.model->bandb_pam : t.env->bandb_pam;
    if (!bandb) return PMERR_INTERNAL_ERROR;
    if (bandb->mip_usecutoffobj == 0) return PMERR_INFO_NOT_AVAILABLE;
  }
  const void* field = field_of(t, *p);
  if (!field) return PMERR_INTERNAL_ERROR;
  if (is_int_id(*p)) {
    int v;
    if (p->field_kind == FieldKind::kDouble)
      v = param_int_view_read(id, *static_cast<const double*>(field));
    else
      v = *static_cast<const int*>(field);
    if (id == kNlpMaxsup && v < 0) v = INT_MAX;
    *static_cast<int*>(out) = v;
  } else {
    double v = *static_cast<const double*>(field);
    if ((id == kDouMipTimlim || id == kDouMipAopttimlim || id == kDouMipLsoltimlim ||
         id == kDouMipCuttimlim) &&
        v < 0)
      v = -1.0;
    *static_cast<double*>(out) = v;
  }
  return 0;
}

int env_model_table(const Target& t, PamItem** table, int* count) {
  if (t.model) {
    *table = t.model->pam_items;
    *count = t.model->num_pam_items;
  } else {
    *table = t.env->AllPamItems;
    *count = t.env->num_pam_items;
  }
  return 0;
}

int set_int(const Target& t, int id, int value) {
  if (int_par_ok(id)) return switch_set(t, id, &value);
  if (int_sp_par_ok(id)) {
    SPPam* sp = t.model ? t.model->sp_pam : t.env->sp_pam;
    return PMI_setStocParameter(sp, id, &value);
  }
  PamItem* table;
  int count;
  env_model_table(t, &table, &count);
  return PMI_SetIntPar(table, count, id, value);
}

int set_dou(const Target& t, int id, double value) {
  if (dou_par_ok(id)) return switch_set(t, id, &value);
  if (dou_sp_par_ok(id)) {
    SPPam* sp = t.model ? t.model->sp_pam : t.env->sp_pam;
    return PMI_setStocParameter(sp, id, &value);
  }
  PamItem* table;
  int count;
  env_model_table(t, &table, &count);
  return PMI_SetDouPar(table, count, id, value);
}

int get_int(const Target& t, int id, int* value) {
  if (int_par_ok(id)) return switch_get(t, id, value);
  if (int_sp_par_ok(id)) {
    const SPPam* sp = t.model ? t.model->sp_pam : t.env->sp_pam;
    return PMI_getStocParameter(sp, id, value);
  }
  PamItem* table;
  int count;
  env_model_table(t, &table, &count);
  return PMI_GetIntPar(table, count, id, value);
}

int get_dou(const Target& t, int id, double* value) {
  if (dou_par_ok(id)) return switch_get(t, id, value);
  if (dou_sp_par_ok(id)) {
    const SPPam* sp = t.model ? t.model->sp_pam : t.env->sp_pam;
    return PMI_getStocParameter(sp, id, value);
  }
  PamItem* table;
  int count;
  env_model_table(t, &table, &count);
  return PMI_GetDouPar(table, count, id, value);
}

}  // namespace

int param_int_view_read(int id, double field) {
  int v = saturate(field);
  if (is_int_time_limit(id) && field < 0) return -1;
  if ((id == kIntLpItrlmt || id == kIntNlpItrlmt || id == kIntGopBranchLimit) && v < 0)
    return INT_MAX;
  return v;
}

// Consistency check of the model's parameter paths: sets two ids through the
// typed calls, writes their fields directly and reads both back. Prints the
// failing step's code; returns the code of the last read.
int PMI_TestParFormat3(ModelRecord* model, unsigned int class_flags) {
  if (class_flags & PM_PARCLASS_ENV) return 0;
  if (!model || !model->splex_pam || !model->bandb_pam) return PMERR_NULL_POINTER;
  auto check = [](int rc, int step) {
    if (rc != 0) std::printf("\nError: %d (line:%d)\n", rc, step);
    return rc;
  };
  const Target t{nullptr, model};
  int i = 0;
  double d = 0;
  check(set_int(t, PM_IPARAM_SOLVER_CONCURRENT_OPTMODE, 1), 1);
  check(get_int(t, PM_IPARAM_SOLVER_CONCURRENT_OPTMODE, &i), 2);
  check(set_dou(t, PM_DPARAM_MIP_ADDCUTPER, 0.5), 3);
  check(get_dou(t, PM_DPARAM_MIP_ADDCUTPER, &d), 4);
  model->splex_pam->solver_concurrent_optmode = 2;
  model->bandb_pam->mip_addcutper = 0.9;
  check(get_int(t, PM_IPARAM_SOLVER_CONCURRENT_OPTMODE, &i), 5);
  return check(get_dou(t, PM_DPARAM_MIP_ADDCUTPER, &d), 6);
}

}  // namespace pm

using pm::Target;

// --- typed calls -------------------------------------------------------------

extern "C" PM_API int PMsetModelIntParameter(pPMmodel pModel, int nParameter, int nValue) {
  if (!pModel) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::set_int(Target{nullptr, pModel}, nParameter, nValue); });
}

extern "C" PM_API int PMsetModelDouParameter(pPMmodel pModel, int nParameter, double dValue) {
  if (!pModel) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::set_dou(Target{nullptr, pModel}, nParameter, dValue); });
}

extern "C" PM_API int PMgetModelIntParameter(pPMmodel pModel, int nParameter, int* pnValue) {
  if (!pModel || !pnValue) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::get_int(Target{nullptr, pModel}, nParameter, pnValue); });
}

extern "C" PM_API int PMgetModelDouParameter(pPMmodel pModel, int nParameter, double* pdValue) {
  if (!pModel || !pdValue) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::get_dou(Target{nullptr, pModel}, nParameter, pdValue); });
}

extern "C" PM_API int PMsetEnvIntParameter(pPMenv pEnv, int nParameter, int nValue) {
  if (!pEnv) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::set_int(Target{pEnv, nullptr}, nParameter, nValue); });
}

extern "C" PM_API int PMsetEnvDouParameter(pPMenv pEnv, int nParameter, double dValue) {
  if (!pEnv) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::set_dou(Target{pEnv, nullptr}, nParameter, dValue); });
}

extern "C" PM_API int PMgetEnvIntParameter(pPMenv pEnv, int nParameter, int* pnValue) {
  if (!pEnv || !pnValue) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::get_int(Target{pEnv, nullptr}, nParameter, pnValue); });
}

extern "C" PM_API int PMgetEnvDouParameter(pPMenv pEnv, int nParameter, double* pdValue) {
  if (!pEnv || !pdValue) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::get_dou(Target{pEnv, nullptr}, nParameter, pdValue); });
}

// --- untyped switches --------------------------------------------------------

extern "C" PM_API int PMsetModelParameter(pPMmodel pModel, int nParameter, void* pvValue) {
  if (!pModel || !pvValue) return PMERR_NULL_POINTER;
  return pm::api_guard([&] {
    return pm::switch_set(Target{nullptr, pModel}, nParameter, pvValue);
  });
}

extern "C" PM_API int PMgetModelParameter(pPMmodel pModel, int nParameter, void* pvValue) {
  if (!pModel || !pvValue) return PMERR_NULL_POINTER;
  return pm::api_guard([&] {
    return pm::switch_get(Target{nullptr, pModel}, nParameter, pvValue);
  });
}

extern "C" PM_API int PMsetEnvParameter(pPMenv pEnv, int nParameter, void* pvValue) {
  if (!pEnv || !pvValue) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::switch_set(Target{pEnv, nullptr}, nParameter, pvValue); });
}

extern "C" PM_API int PMgetEnvParameter(pPMenv pEnv, int nParameter, void* pvValue) {
  if (!pEnv || !pvValue) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::switch_get(Target{pEnv, nullptr}, nParameter, pvValue); });
}

// --- ranges ------------------------------------------------------------------

extern "C" PM_API int PMgetIntParameterRange(pPMmodel pModel, int nParameter, int* pnMin,
                                             int* pnMax) {
  if (pnMin) *pnMin = 0;
  if (pnMax) *pnMax = 0;
  if (!pModel) return PMERR_NULL_POINTER;
  const pm::FixedParam* p = pm::find_fixed_param(nParameter);
  if (!pm::int_par_ok(nParameter) || p->rep_generic)
    return pm::PMI_GetIntParRange(pModel->pam_items, pModel->num_pam_items, nParameter, pnMin,
                                  pnMax);
  if (pnMin) *pnMin = pm::saturate(p->rep_lo);
  if (pnMax) *pnMax = pm::saturate(p->rep_hi);
  return 0;
}

extern "C" PM_API int PMgetDouParameterRange(pPMmodel pModel, int nParameter, double* pdMin,
                                             double* pdMax) {
  if (!pModel) return PMERR_NULL_POINTER;
  const pm::FixedParam* p = pm::find_fixed_param(nParameter);
  if (!pm::dou_par_ok(nParameter) || p->rep_generic)
    return pm::PMI_GetDouParRange(pModel->pam_items, pModel->num_pam_items, nParameter, pdMin,
                                  pdMax);
  if (pdMin) *pdMin = p->rep_lo;
  if (pdMax) *pdMax = p->rep_hi;
  return 0;
}

// --- stochastic parameters ---------------------------------------------------

extern "C" PM_API int PMsetModelStocParameter(pPMmodel pModel, int nParameter, void* pvValue) {
  if (!pModel || !pvValue) return PMERR_NULL_POINTER;
  // The model's SPData copies join here once stochastic data exist.
  return pm::PMI_setStocParameter(pModel->sp_pam, nParameter, pvValue);
}

extern "C" PM_API int PMgetModelStocParameter(pPMmodel pModel, int nParameter, void* pvValue) {
  if (!pModel || !pvValue) return PMERR_NULL_POINTER;
  return pm::PMI_getStocParameter(pModel->sp_pam, nParameter, pvValue);
}

extern "C" PM_API int PMsetEnvStocParameter(pPMenv pEnv, int nParameter, void* pvValue) {
  if (!pEnv || !pvValue) return PMERR_NULL_POINTER;
  return pm::PMI_setStocParameter(pEnv->sp_pam, nParameter, pvValue);
}

extern "C" PM_API int PMgetEnvStocParameter(pPMenv pEnv, int nParameter, void* pvValue) {
  if (!pEnv || !pvValue) return PMERR_NULL_POINTER;
  return pm::PMI_getStocParameter(pEnv->sp_pam, nParameter, pvValue);
}

extern "C" PM_API int PMsetModelStocDouParameter(pPMmodel pModel, int nParameter, double dValue) {
  if (!pModel) return PMERR_NULL_POINTER;
  if (!pm::dou_sp_par_ok(nParameter)) return PMERR_PARAMETER_OUT_OF_RANGE;
  return PMsetModelStocParameter(pModel, nParameter, &dValue);
}

extern "C" PM_API int PMsetModelStocIntParameter(pPMmodel pModel, int nParameter, int nValue) {
  if (!pModel) return PMERR_NULL_POINTER;
  if (!pm::int_sp_par_ok(nParameter)) return PMERR_PARAMETER_OUT_OF_RANGE;
  return PMsetModelStocParameter(pModel, nParameter, &nValue);
}

extern "C" PM_API int PMgetModelStocDouParameter(pPMmodel pModel, int nParameter, double* pdValue) {
  if (!pModel) return PMERR_NULL_POINTER;
  if (!pm::dou_sp_par_ok(nParameter)) return PMERR_PARAMETER_OUT_OF_RANGE;
  return PMgetModelStocParameter(pModel, nParameter, pdValue);
}

extern "C" PM_API int PMgetModelStocIntParameter(pPMmodel pModel, int nParameter, int* pnValue) {
  if (!pModel) return PMERR_NULL_POINTER;
  if (!pm::int_sp_par_ok(nParameter)) return PMERR_PARAMETER_OUT_OF_RANGE;
  return PMgetModelStocParameter(pModel, nParameter, pnValue);
}

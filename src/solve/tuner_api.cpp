// Tuner configuration: the exported functions that build, show, change and
// clear the tuner held in the environment, and the marking of the
// parameters that take part.
#include <strings.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/api_guard.h"
#include "core/env.h"
#include "core/param/param_table.h"
#include "solve/tuner.h"
#include "solve/tuner_internal.h"

namespace pm {

TunerRecord* tuner_of(EnvRecord* env) {
  if (!env->tuner) env->tuner = new TunerRecord();
  return env->tuner;
}

PamItem* env_param_row(EnvRecord* env, int id) {
  const int count = gss_count_items(env->AllPamItems);
  for (int k = 0; k < count; ++k)
    if (env->AllPamItems[k].xxx_id == id) return &env->AllPamItems[k];
  return nullptr;
}

PamItem* env_param_row_by_name(EnvRecord* env, const std::string& name) {
  const int count = gss_count_items(env->AllPamItems);
  for (int k = 0; k < count; ++k)
    if (strcasecmp(env->AllPamItems[k].xxx_szid, name.c_str()) == 0) return &env->AllPamItems[k];
  return nullptr;
}

void tuner_log(EnvRecord* env, int level, const char* format, ...) {
  TunerRecord* t = env->tuner;
  if (!t || t->print_level < level) return;
  char line[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (env->log_function)
    env->log_function(env, line, env->log_user_data);
  else
    std::fputs(line, stdout);
}

int tuner_mark_params(EnvRecord* env, int* newly_marked) {
  TunerRecord* t = tuner_of(env);
  int fresh = 0;
  int status = 0;
  auto mark = [&](PamItem* row, unsigned int first_mark) {
    row->xxx_class |= PM_PARCLASS_TUNPAR;
    if (!(row->xxx_class & kTunerMarkedOnce)) {
      row->xxx_class |= first_mark;
      ++fresh;
    }
  };
  // static values are checked before anything is marked
  int group_number = 0;
  for (const auto& [key, group] : t->zstatic) {
    ++group_number;
    (void)group_number;
    char* end = nullptr;
    const long g = std::strtol(key.c_str(), &end, 10);
    if (*end || g < 1 || g > static_cast<long>(t->zstatic.size())) return PMERR_INDEX_OUT_OF_RANGE;
    for (const auto& [name, text] : group) {
      PamItem* row = env_param_row_by_name(env, name);
      if (!row) return PMERR_INVALID_PARAMETER_ID;
      const double v = row->xxx_type == PM_INT_PARAMETER_TYPE
                           ? static_cast<double>(std::strtol(text.c_str(), nullptr, 10))
                           : std::strtod(text.c_str(), nullptr);
      if (v < row->xxx_min || v > row->xxx_max) return PMERR_PARAMETER_OUT_OF_RANGE;
    }
  }
  for (const std::string& name : t->zdynamic) {
    PamItem* row = env_param_row_by_name(env, name);
    if (!row) {
      tuner_log(env, 1, "\n%32s not found", name.c_str());
      status = PMERR_INVALID_PARAMETER_ID;
      continue;
    }
    status = 0;
    mark(row, kTunerMarkedOnce);
  }
  for (const auto& [key, group] : t->zstatic)
    for (const auto& [name, text] : group) mark(env_param_row_by_name(env, name), kTunerMarkedOnce | kTunerStatic);
  if (newly_marked) *newly_marked = fresh;
  return status;
}

}  // namespace pm

using pm::tuner_of;

namespace {

bool is_key(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

// The text field that a text option sets, or NULL.
std::string* text_field(TunerRecord* t, const char* key) {
  if (is_key(key, "xdll")) return &t->xdll;
  if (is_key(key, "wparbase")) return &t->wparbase;
  if (is_key(key, "tracelog")) return &t->tracelog;
  if (is_key(key, "outputlog")) return &t->outputlog;
  return nullptr;
}

char number_text(double value, char* buffer, std::size_t size) {
  std::snprintf(buffer, size, "%g", value);
  return buffer[0];
}

}  // namespace

extern "C" PM_API int PMresetTuner(pPMenv pEnv) {
  if (!pEnv) return PMERR_NULL_POINTER;
  PMclearTuner(pEnv);
  return pm::api_guard([&]() -> int {
    tuner_of(pEnv);
    return 0;
  });
}

extern "C" PM_API int PMclearTuner(pPMenv pEnv) {
  if (!pEnv) return PMERR_NULL_POINTER;
  delete pEnv->tuner;
  pEnv->tuner = nullptr;
  return 0;
}

extern "C" PM_API int PMprintTuner(pPMenv pEnv) {
  if (!pEnv) return PMERR_NULL_POINTER;
  return pm::api_guard([&]() -> int {
    TunerRecord* t = tuner_of(pEnv);
    int fresh = 0;
    const int rc = pm::tuner_mark_params(pEnv, &fresh);
    if (t->print_level < 1) t->print_level = 1;
    pm::tuner_log(pEnv, 1, "\n\nDisplaying tuner configuration");
    pm::tuner_log(pEnv, 1, "\n\nTuner instances:");
    for (const TunerInstance& i : t->instances) pm::tuner_log(pEnv, 1, "\n%s", i.name.c_str());
    pm::tuner_log(pEnv, 1, "\n");
    return rc;
  });
}

extern "C" PM_API int PMaddTunerInstance(pPMenv pEnv, const char* szFile) {
  if (!pEnv || !szFile) return PMERR_NULL_POINTER;
  return pm::api_guard([&]() -> int {
    tuner_of(pEnv)->instances.push_back({szFile, nullptr});
    return 0;
  });
}

extern "C" PM_API int PMaddTunerModelInstance(pPMenv pEnv, const char* szKey, pPMmodel pModel) {
  if (!pEnv || !szKey || !pModel) return PMERR_NULL_POINTER;
  return pm::api_guard([&]() -> int {
    tuner_of(pEnv)->instances.push_back({szKey, pModel});
    return 0;
  });
}

extern "C" PM_API int PMaddTunerZDynamic(pPMenv pEnv, int iParam) {
  if (!pEnv) return PMERR_NULL_POINTER;
  return pm::api_guard([&]() -> int {
    const PamItem* row = pm::env_param_row(pEnv, iParam);
    if (!row || !row->xxx_szid) return PMERR_INVALID_PARAMETER_ID;
    tuner_of(pEnv)->zdynamic.emplace_back(row->xxx_szid);
    return 0;
  });
}

extern "C" PM_API int PMaddTunerZStatic(pPMenv pEnv, int jGroupId, int iParam, double dValue) {
  if (!pEnv) return PMERR_NULL_POINTER;
  return pm::api_guard([&]() -> int {
    const PamItem* row = pm::env_param_row(pEnv, iParam);
    if (!row || !row->xxx_szid) return PMERR_INVALID_PARAMETER_ID;
    char key[32], value[64];
    std::snprintf(key, sizeof key, "%d", jGroupId);
    number_text(dValue, value, sizeof value);
    auto& group = tuner_of(pEnv)->zstatic[key];
    if (!group.emplace(row->xxx_szid, value).second) return PMERR_STRING_ALREADY_LOADED;
    return 0;
  });
}

extern "C" PM_API int PMaddTunerOption(pPMenv pEnv, const char* szKey, double dValue) {
  if (!pEnv || !szKey) return PMERR_NULL_POINTER;
  return pm::api_guard([&]() -> int {
    char value[64];
    number_text(dValue, value, sizeof value);
    return tuner_of(pEnv)->options.emplace(szKey, value).second ? 0 : PMERR_STRING_ALREADY_LOADED;
  });
}

extern "C" PM_API int PMaddTunerStrOption(pPMenv pEnv, const char* szKey, const char* szValue) {
  if (!pEnv || !szKey || !szValue) return PMERR_NULL_POINTER;
  return pm::api_guard([&]() -> int {
    return tuner_of(pEnv)->options.emplace(szKey, szValue).second ? 0 : PMERR_STRING_ALREADY_LOADED;
  });
}

extern "C" PM_API int PMsetTunerStrOption(pPMenv pEnv, const char* szKey, const char* szValue) {
  if (!pEnv || !szKey || !szValue) return PMERR_NULL_POINTER;
  return pm::api_guard([&]() -> int {
    TunerRecord* t = tuner_of(pEnv);
    t->options[szKey] = szValue;
    std::string* field = text_field(t, szKey);
    if (!field) return PMERR_INVALID_PARAMETER_ID;
    // the text fields hold at most 254 characters: a longer text is refused
    if (std::strlen(szValue) > 254) return PMERR_STRING_OPERATION;
    *field = szValue;
    return 0;
  });
}

extern "C" PM_API int PMgetTunerStrOption(pPMenv pEnv, const char* szKey, char* szValue) {
  if (!pEnv || !szKey || !szValue) return PMERR_NULL_POINTER;
  TunerRecord* t = pEnv->tuner;
  TunerRecord empty;
  std::string* field = text_field(t ? t : &empty, szKey);
  if (!field) return PMERR_INVALID_PARAMETER_ID;
  std::snprintf(szValue, 255, "%s", field->c_str());
  return 0;
}

extern "C" PM_API int PMsetTunerOption(pPMenv pEnv, const char* szKey, double dValue) {
  if (!pEnv || !szKey) return PMERR_NULL_POINTER;
  return pm::api_guard([&]() -> int {
    TunerRecord* t = tuner_of(pEnv);
    const int v = static_cast<int>(dValue);
    if (is_key(szKey, "ntrials")) t->ntrials = v;
    else if (is_key(szKey, "seed")) t->seed = v;
    else if (is_key(szKey, "max_parsets")) t->max_parsets = v;
    else if (is_key(szKey, "criterion")) t->criterion = v;
    else if (is_key(szKey, "nthreads")) t->nthreads = v;
    else if (is_key(szKey, "time_limit")) t->time_limit = dValue;
    else return PMERR_INVALID_PARAMETER_ID;
    return 0;
  });
}

extern "C" PM_API int PMgetTunerOption(pPMenv pEnv, const char* szKey, double* pdValue) {
  if (!pEnv || !szKey || !pdValue) return PMERR_NULL_POINTER;
  TunerRecord empty;
  const TunerRecord* t = pEnv->tuner ? pEnv->tuner : &empty;
  if (is_key(szKey, "ntrials")) *pdValue = t->ntrials;
  else if (is_key(szKey, "seed")) *pdValue = t->seed;
  else if (is_key(szKey, "max_parsets")) *pdValue = t->max_parsets;
  else if (is_key(szKey, "criterion")) *pdValue = t->criterion;
  else if (is_key(szKey, "nthreads")) *pdValue = t->nthreads;
  else if (is_key(szKey, "time_limit")) *pdValue = t->time_limit;
  else return PMERR_INVALID_PARAMETER_ID;
  return 0;
}

extern "C" PM_API int PMgetTunerSpace(pPMenv pEnv, int* paiParams, int* pnParams) {
  if (!pEnv || (!paiParams && !pnParams)) return PMERR_NULL_POINTER;
  const int count = pm::gss_count_items(pEnv->AllPamItems);
  int n = 0;
  for (int k = 0; k < count; ++k) {
    if (!(pEnv->AllPamItems[k].xxx_class & PM_PARCLASS_TUNPAR)) continue;
    if (paiParams) paiParams[n] = pEnv->AllPamItems[k].xxx_id;
    ++n;
  }
  if (pnParams) *pnParams = n;
  return 0;
}

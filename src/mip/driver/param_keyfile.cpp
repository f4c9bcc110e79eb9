// Readers of parameter key files (PMloadModelParameter, PMloadEnvParameter).
#include "mip/driver/param_keyfile.h"

#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/api_guard.h"
#include "core/env.h"
#include "core/param/param_table.h"
#include "model/record/model.h"
#include "pemlo.h"

namespace pm {
namespace {

constexpr const char* kDefaultKeyFile = "pemlo.par";

// Finds the first line "key = value" and returns the text after '=' in
// `rest`; 1 found, -1 absent, -2 no file.
template <typename Parse>
int scan_key(const char* path, const char* key, Parse parse) {
  if (!key) return -1;
  std::FILE* f = std::fopen(path ? path : kDefaultKeyFile, "r");
  if (!f) return -2;
  const std::size_t key_length = std::strlen(key);
  char line[256];
  int result = -1;
  while (result < 0 && std::fgets(line, sizeof line, f)) {
    const char* p = line;
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
    if (std::strncmp(p, key, key_length) != 0) continue;
    p += key_length;
    while (*p == ' ' || *p == '\t') ++p;
    if (*p != '=') continue;
    ++p;
    if (parse(p)) result = 1;
  }
  std::fclose(f);
  return result;
}

void model_log(ModelRecord* model, const char* format, ...) {
  if (!model || !model->host_log_function) return;
  char line[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  model->host_log_function(model, line, model->log_user_data);
}

}  // namespace

int load_int_keystring(const char* path, int* value, const char* key) {
  return scan_key(path, key, [value](const char* text) {
    int v;
    if (std::sscanf(text, "%d", &v) != 1) return false;
    if (value) *value = v;
    return true;
  });
}

int load_double_keystring(const char* path, double* value, const char* key) {
  return scan_key(path, key, [value](const char* text) {
    double v;
    if (std::sscanf(text, "%le", &v) != 1) return false;
    if (value) *value = v;
    return true;
  });
}

}  // namespace pm

namespace {

bool typed_row(const PamItem& row) {
  return row.xxx_type == PM_INT_PARAMETER_TYPE || row.xxx_type == PM_DOUBLE_PARAMETER_TYPE;
}

}  // namespace

extern "C" PM_API int PMsetParModel(pPMmodel pModel, pPMmodel pRefModel) {
  if (!pModel || !pRefModel) return PMERR_NULL_POINTER;
  pModel->ref_model = pRefModel;
  return PMERR_OK;
}

extern "C" PM_API int PMloadModelParameter(pPMmodel pModel, const char* szFile, int nRows,
                                           const PamItem* paRows) {
  if (!pModel || !szFile) return PMERR_NULL_POINTER;
  return pm::api_guard([&] {
    pm::model_log(pModel, "\nReading model parameters from %s", szFile);
    if (nRows < 1) return 0;
    if (!paRows || !typed_row(paRows[0])) return static_cast<int>(PMERR_INDEX_OUT_OF_RANGE);
    int rc = 0, counted = 0;
    for (int k = 0; k < nRows; ++k) {
      const PamItem& row = paRows[k];
      if (!typed_row(row)) return static_cast<int>(PMERR_INDEX_OUT_OF_RANGE);
      if (!row.xxx_szid) continue;
      const bool integer = row.xxx_type == PM_INT_PARAMETER_TYPE;
      int iv = 0;
      double dv = 0;
      const int found = integer ? pm::load_int_keystring(szFile, &iv, row.xxx_szid)
                                : pm::load_double_keystring(szFile, &dv, row.xxx_szid);
      if (found == -2) return static_cast<int>(PMERR_CANNOT_OPEN_FILE);
      if (found != 1) continue;
      rc = integer ? PMsetModelIntParameter(pModel, row.xxx_id, iv)
                   : PMsetModelDouParameter(pModel, row.xxx_id, dv);
      if (rc != 0) {
        if (rc != PMERR_CANNOT_SET_PARAMETER && pModel->host_log_function) {
          if (integer)
            pm::model_log(pModel, "\n*** Warning: Model failed to set %s to %d\n", row.xxx_szid,
                          iv);
          else
            pm::model_log(pModel, "\n*** Warning: Model failed to set %s to %g\n", row.xxx_szid,
                          dv);
          char message[PM_MAX_ERRMSG_LENGTH];
          PMgetErrorMessage(pModel->env, rc, message);
          pm::model_log(pModel, "%s", message);
        }
        continue;
      }
      if (!row.xxx_name) continue;
      if (integer) {
        int now = 0, ref = 0;
        PMgetModelIntParameter(pModel, row.xxx_id, &now);
        if (pModel->ref_model && PMgetModelIntParameter(pModel->ref_model, row.xxx_id, &ref) == 0 &&
            ref == now)
          continue;
        pm::model_log(pModel, "\n%s: %d", row.xxx_name, now);
      } else {
        double now = 0, ref = 0;
        PMgetModelDouParameter(pModel, row.xxx_id, &now);
        if (pModel->ref_model && PMgetModelDouParameter(pModel->ref_model, row.xxx_id, &ref) == 0 &&
            std::fabs(ref - now) <= 2.220446049250313e-16)
          continue;
        pm::model_log(pModel, "\n%s: %2.1e", row.xxx_name, now);
      }
      ++counted;
    }
    if (counted) pm::model_log(pModel, "\n\n");
    return rc;
  });
}

extern "C" PM_API int PMloadEnvParameter(pPMenv pEnv, const char* szFile, int nRows,
                                         const PamItem* paRows) {
  if (!pEnv || !szFile) return PMERR_NULL_POINTER;
  return pm::api_guard([&] {
    PMlogenv(pEnv, 1, "\nReading environment parameters from %s\n", szFile);
    if (nRows < 1) return 0;
    if (!paRows || !typed_row(paRows[0])) return static_cast<int>(PMERR_INDEX_OUT_OF_RANGE);
    int rc = 0, counted = 0;
    for (int k = 0; k < nRows; ++k) {
      const PamItem& row = paRows[k];
      if (!typed_row(row)) return static_cast<int>(PMERR_INDEX_OUT_OF_RANGE);
      if (!row.xxx_szid) continue;
      const bool integer = row.xxx_type == PM_INT_PARAMETER_TYPE;
      int iv = 0;
      double dv = 0;
      const int found = integer ? pm::load_int_keystring(szFile, &iv, row.xxx_szid)
                                : pm::load_double_keystring(szFile, &dv, row.xxx_szid);
      if (found == -2) return static_cast<int>(PMERR_CANNOT_OPEN_FILE);
      if (found != 1) continue;
      rc = integer ? PMsetEnvIntParameter(pEnv, row.xxx_id, iv)
                   : PMsetEnvDouParameter(pEnv, row.xxx_id, dv);
      if (rc != 0) {
        if (integer)
          PMlogenv(pEnv, 1, "*** Warning: Env failed to set %s to %d\n", row.xxx_szid, iv);
        else
          PMlogenv(pEnv, 1, "*** Warning: Env failed to set %s to %g\n", row.xxx_szid, dv);
        char message[PM_MAX_ERRMSG_LENGTH];
        PMgetErrorMessage(pEnv, rc, message);
        PMlogenv(pEnv, 1, "%s", message);
      }
      if (!row.xxx_name) continue;
      ++counted;
      if (row.xxx_id == PM_DPARAM_MIP_CUTOFFOBJ) continue;  // counted, not shown
      if (rc != 0) {
        PMlogenv(pEnv, 1, "\n%s: error=%u", row.xxx_name, static_cast<unsigned>(rc));
      } else if (integer) {
        int now = 0;
        PMgetEnvIntParameter(pEnv, row.xxx_id, &now);
        PMlogenv(pEnv, 1, "\n%s: %d", row.xxx_name, now);
      } else {
        double now = 0;
        PMgetEnvDouParameter(pEnv, row.xxx_id, &now);
        PMlogenv(pEnv, 1, "\n%s: %2.1e", row.xxx_name, now);
      }
    }
    if (counted) PMlogenv(pEnv, 1, "\n\n");
    return rc;
  });
}

// Outside library selection: PMsetXSolverLibrary and its companions.
#include "core/xlib.h"

#include <cstdio>
#include <cstring>

#include "core/api_guard.h"
#include "core/env.h"
#include "core/param/param_blocks.h"
#include "ext/standins/xlib_loaders_standin.h"
#include "pemlo.h"

namespace pm {

int xlib_field_of_type(int type) {
  switch (type) {
    case 1: case 9: return XLIB_MOSEK;
    case 2: case 4: return XLIB_GUROBI;
    case 5: case 6: case 7: case 12: case 13: case 19: return XLIB_OSI;
    case 8: return XLIB_CLP;
    case 10: return XLIB_CONOPT;
    case 14: case 16: return XLIB_HIGHS;
    case 15: return XLIB_IPOPT;
    case 17: case 18: return XLIB_COPT;
    case 20: return XLIB_NLOPT;
    case 94: return XLIB_MYUSER;
    case 95: return XLIB_ZEFTA;
    case 96: return XLIB_MUMPS;
    case 97: return XLIB_MUPARSER;
    case 98: return XLIB_LUA;
    case 99: return XLIB_PEMLOAPI;
    default: return -1;
  }
}

bool platform_default_name(int type, char* out, std::size_t size) {
  out[0] = '\0';
  if (type == 98 || type == 7 || type == 12 || xlib_field_of_type(type) < 0) return false;
  xlib_standin_default_name(type, out, size);
  return std::strlen(out) >= 3;
}

void set_default_xlib_names(EnvRecord* env, char platform) {
  if (!env || !env->common_pam) return;
  const char* expr = nullptr;
  const char* myuser = nullptr;
  const char* zefta = nullptr;
  const char* lua = nullptr;
  switch (platform) {
    case 'W':
      expr = "libpemloexpr.dll"; myuser = "myuser.dll"; zefta = "libzefta32.dll"; lua = "lua51.dll";
      break;
    case 'B':
      expr = "libpemloexpr.dll"; myuser = "myuser.dll"; zefta = "libzefta64.dll"; lua = "lua51.dll";
      break;
    case 'D': case 'G':
      expr = "libpemloexpr.so"; myuser = "myuser.so"; zefta = "libzefta64.so"; lua = "liblua.so";
      break;
    case 'H': case 'J':
      expr = "libpemloexpr.dylib"; myuser = "myuser.dylib"; zefta = "libzefta64.dylib";
      lua = "liblua.dylib";
      break;
    default:
      return;
  }
  CommonPam* c = env->common_pam;
  std::snprintf(c->xlib[XLIB_MUPARSER], PM_XLIB_NAME_SIZE, "%s", expr);
  std::snprintf(c->xlib[XLIB_MYUSER], PM_XLIB_NAME_SIZE, "%s", myuser);
  std::snprintf(c->xlib[XLIB_ZEFTA], PM_XLIB_NAME_SIZE, "%s", zefta);
  std::snprintf(c->xlib[XLIB_LUA], PM_XLIB_NAME_SIZE, "%s", lua);
}

namespace {

int version_from_name(const char* name) {
  if (std::strstr(name, "14")) return 14;
  if (std::strstr(name, "13")) return 13;
  if (std::strstr(name, "12")) return 12;
  if (std::strstr(name, "11")) return 11;
  if (std::strstr(name, "10")) return 10;
  if (std::strchr(name, '9')) return 9;
  return 15;
}

int set_xsolver_library(EnvRecord* env, int type, const char* name) {
  const int base = PMI_getenv_base_printlevel(env);
  std::fflush(stdout);
  const bool has_name = name && name[0] != '\0' && name[0] != ' ';
  const int field = xlib_field_of_type(type);
  if (type < 1 || type > 99 || field < 0) return PMERR_XSOLVER_UNKNOWN;
  char* target = env->common_pam->xlib[field];
  if (type == 98) {
    if (has_name)
      std::snprintf(target, PM_XLIB_NAME_SIZE, "%s", name);
    else
      target[0] = '\0';
    return 0;
  }
  char fallback[PM_XLIB_NAME_SIZE];
  if (type == 7 || type == 12)
    std::snprintf(fallback, sizeof fallback, "%s", "cbc");
  else
    xlib_standin_default_name(type, fallback, sizeof fallback);
  // At most 254 characters, always terminated.
  std::snprintf(target, PM_XLIB_NAME_SIZE, "%s", has_name ? name : fallback);
  const int level = base > 0 ? 1 : 0;
  if (type == 20) {
    PMlogenv(env, level, "\nError %d: Failed to set external library #%d 'xdll=%s'\n",
             static_cast<int>(PMERR_XSOLVER_UNKNOWN), type, target);
    return PMERR_XSOLVER_UNKNOWN;
  }
  const int version = (type == 99) ? version_from_name(target) : 0;
  const int rc = xlib_standin_load(env, type, version);
  if (rc == 0) {
    PMlogenv(env, level, "\nSet external library #%d 'xdll=%s'\n", type, target);
  } else if (!((type == 1 || type == 9) && rc == PMERR_XSOLVER_NO_FILENAME)) {
    PMlogenv(env, level, "\nError %d: Failed to set external library #%d 'xdll=%s'\n", rc, type,
             target);
  }
  return rc;
}

}  // namespace
}  // namespace pm

extern "C" PM_API int PMsetXSolverLibrary(pPMenv pEnv, int nType, const char* szLibrary) {
  if (!pEnv || !pEnv->common_pam) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::set_xsolver_library(pEnv, nType, szLibrary); });
}

extern "C" PM_API int PMgetXSolverLibrary(pPMenv pEnv, int nType, char* szLibrary) {
  if (!pEnv || !szLibrary) return PMERR_NULL_POINTER;
  switch (nType) {
    case 2: case 4: case 10: case 14: case 16:
      return pm::xlib_standin_loaded_name(pEnv, nType, szLibrary, PM_XLIB_NAME_SIZE)
                 ? PMERR_OK
                 : PMERR_INFO_NOT_AVAILABLE;
    default:
      return PMERR_NOT_SUPPORTED;
  }
}

extern "C" PM_API int PMgetPlatformSpecificDllName(int nType, char* szLibrary) {
  if (!szLibrary) return PMERR_NULL_POINTER;
  return pm::platform_default_name(nType, szLibrary, PM_XLIB_NAME_SIZE) ? PMERR_OK
                                                                        : PMERR_INFO_NOT_AVAILABLE;
}

extern "C" PM_API int PMgetXSolverVersion(pPMenv pEnv, int nType, int* pnMajor, int* pnMinor,
                                          int* pnTechnical) {
  (void)pEnv; (void)nType; (void)pnMajor; (void)pnMinor; (void)pnTechnical;
  return PMERR_OK;  // no Gurobi binding in this build: nothing to report
}

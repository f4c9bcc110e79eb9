// Stand-in loaders of the outside libraries (see the header).
#include "ext/standins/xlib_loaders_standin.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "core/env.h"
#include "core/param/param_blocks.h"
#include "core/xlib.h"
#include "pemlo.h"

namespace pm {

void xlib_standin_default_name(int type, char* out, std::size_t size) {
  const char* name = "";
  char mosek[64];
  switch (type) {
    case 1: case 9:
      std::snprintf(mosek, sizeof mosek, "libmosek%s.so.%d.%d", "64", 11, 0);
      name = mosek;
      break;
    case 2: case 4: name = "libgurobi.so"; break;
    case 5: case 6: name = "libpemloosi.so"; break;
    case 13: case 19: name = "libpemloosi.so"; break;
    case 8: name = "libClp.so"; break;
    case 10: name = "libconopt464.so"; break;
    case 14: case 16: name = "libpemlohighs.so"; break;
    case 15: name = "libipopt.so"; break;
    case 17: case 18: name = "libcopt.so"; break;
    case 20: name = "libnlopt.so"; break;
    case 94: name = "myuser.so"; break;
    case 95: name = "libzefta64.so"; break;
    case 96: name = "libdmumps.so"; break;
    case 97: name = "libpemloexpr.so"; break;
    case 99: name = "libpemlo64.so"; break;
    default: break;
  }
  std::snprintf(out, size, "%s", name);
}

int xlib_standin_load(EnvRecord* env, int type, int /*version*/) {
  if (!env || !env->common_pam) return PMERR_NULL_POINTER;
  if (type == 96) return PMERR_NOT_SUPPORTED;
  const int field = xlib_field_of_type(type);
  if (field < 0) return PMERR_XSOLVER_UNKNOWN;
  const char* name = env->common_pam->xlib[field];
  char bridge[PM_XLIB_NAME_SIZE];
  if (type == 7 || type == 12) {
    // The field names the solver behind the OSI bridge; the bridge itself
    // has its default file name.
    static const char* const kSolvers[] = {"cbc", "clp", "cplex", "xpress"};
    bool known = false;
    for (const char* solver : kSolvers) known = known || strcasecmp(name, solver) == 0;
    if (!known) return PMERR_NOT_SUPPORTED;
    xlib_standin_default_name(6, bridge, sizeof bridge);
    name = bridge;
  }
  if (name[0] == '\0') return PMERR_XSOLVER_NO_FILENAME;
  void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (!handle) return PMERR_XSOLVER_LOAD;
  dlclose(handle);
  return PMERR_XSOLVER_NOT_INSTALLED;
}

bool xlib_standin_loaded_name(EnvRecord* /*env*/, int /*type*/, char* out, std::size_t size) {
  if (out && size) out[0] = '\0';
  return false;
}

int PMloadLibraryZefta(EnvRecord* env) {
  if (!env) return PMERR_NULL_POINTER;
  return xlib_standin_load(env, 95, 0);
}

void PMunloadLibraryZefta(EnvRecord* env) {
  if (env) env->zefta_env = nullptr;
}

void xlib_standin_unload_all(EnvRecord* env) {
  if (!env) return;
  env->gurobi_lib = nullptr;
  env->mosek_lib = nullptr;
  env->conopt_lib = nullptr;
  env->muparser_lib = nullptr;
  env->osi_lib = nullptr;
  env->pemloapi_lib = nullptr;
  env->highs_lib = nullptr;
  env->myuser_lib = nullptr;
  env->copt_lib = nullptr;
  env->clp_lib = nullptr;
  env->nlopt_lib = nullptr;
}

}  // namespace pm

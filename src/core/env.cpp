// The environment record: construction, destruction, the universe of live
// environments with its exit handler, and the fatal and warning hooks.
#include "core/env.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/alloc.h"
#include "core/api_guard.h"
#include "core/block_alloc.h"
#include "core/containers/hash.h"
#include "core/messages.h"
#include "core/param/param_blocks.h"
#include "core/param/param_catalogue.h"
#include "core/param/param_table.h"
#include "core/containers/vector.h"
#include "core/xlib.h"
#include "model/record/xsolver_table.h"
#include "stats/sampler.h"
#include "ext/lua_state.h"
#include "ext/standins/xlib_loaders_standin.h"
#include "global/gop_pam.h"
#include "iis/iis_pam.h"
#include "mip/driver/bandb_pam.h"
#include "model/record/model.h"
#include "model/param/param_fixed.h"
#include "nlp/nlp_pam.h"
#include "simplex/record/splex_pam.h"
#include "stoch/sp_pam.h"

namespace pm {
namespace {

// Process-wide state: the universe of live environments and its count.
std::mutex g_universe_mutex;  // the "delenv_universe" section
std::mutex g_zefta_mutex;     // the "load_zefta" section
vector* g_universe = nullptr;
std::atomic<int> g_active_count{0};

constexpr int kNoZeftaFlag = 0x80000;

// Stores the source path and line of the failure a hook reports.
void remember_position(EnvRecord* env, const char* path, int line) {
  if (!env) return;
  env->fail_path = path;
  env->fail_line = line;
}

const char* base_name(const char* path) {
  if (const char* b = std::strrchr(path, '\\')) return b + 1;
  if (const char* s = std::strrchr(path, '/')) return s + 1;
  return path;
}

int report(EnvRecord* env, const char* position_format, const char* format, va_list args) {
  char message[512];
  std::vsnprintf(message, sizeof message, format ? format : "", args);
  int rc = PMlogenv(env, 1, "\n%s", message);
  if (env && env->fail_path)
    rc = PMlogenv(env, 1, position_format, base_name(env->fail_path), env->fail_line);
  if (env && env->error_callback) rc = env->error_callback(env->error_callback_data);
  return rc;
}

// Adds the environment to the universe, creating the universe (and
// registering the exit handler) on first use. 0 or PMERR_OUT_OF_MEMORY.
int universe_add(EnvRecord* env) {
  std::lock_guard<std::mutex> lock(g_universe_mutex);
  if (!g_universe) {
    vector* v = vector_create();
    if (!v) return PMERR_OUT_OF_MEMORY;
    if (!vector_init(v, nullptr)) {
      vector_free(&v);
      return PMERR_OUT_OF_MEMORY;
    }
    static bool registered = false;
    if (!registered) {
      std::atexit(pmi_exit);
      registered = true;
    }
    g_universe = v;
  }
  if (vector_add(g_universe, env) != 0) return PMERR_OUT_OF_MEMORY;
  pmi_updatenv_activeCount(1);
  return 0;
}

void write_ccom_info(EnvRecord* env) {
  pmi_get_ccom_info_string_ts(env->ccom_info, PM_CCOM_INFO_SIZE);
  pmi_print_ccom_info_verbose_buf(env->ccom_info_verbose, PM_CCOM_INFO_SIZE);
}

// Builds the environment's parameter table from the catalogue.
int build_parameter_table(EnvRecord* env) {
  parlist_prepare();
  env->catalogue_size = parlist_count();
  env->param_count = env->catalogue_size;
  env->param_name_length = parlist_name_length();
  if (gss_copy_items(parlist, &env->AllPamItems) != 0) return PMERR_OUT_OF_MEMORY;
  env->num_pam_items = gss_count_items(env->AllPamItems);
  if (env->AllPamItems[0].xxx_pos != PM_PARCLASS_ENV) {
    std::printf("Assertion failed. File: %s, Line: %d\n", "clib/base/env", __LINE__);
    return PMERR_INTERNAL_ERROR;
  }
  PMI_SetParEnvRef(env);
  if (gss_build_name_index(env->AllPamItems, env->num_pam_items, &env->param_name_index) != 0)
    return PMERR_OUT_OF_MEMORY;
  if (env->catalogue_size != env->param_count || env->param_count != env->num_pam_items) {
    std::printf("Assertion failed. File: %s, Line: %d\n", "clib/base/env", __LINE__);
    return PMERR_INTERNAL_ERROR;
  }
  return 0;
}

int delete_env(EnvRecord** penv);

// Destroys a partly built environment and reports `code`.
EnvRecord* fail(EnvRecord* env, int* error, int code) {
  if (error) *error = code;
  delete_env(&env);
  return nullptr;
}

}  // namespace

EnvRecord* create_env(int* error, int flags) {
  int dummy = 0;
  if (!error) error = &dummy;
  *error = 0;
  EnvRecord* env = nullptr;
  if (block_calloc(&env) != 0) {
    *error = PMERR_OUT_OF_MEMORY;
    return nullptr;
  }
  env->opterr = 1;
  env->optind = 1;
  env->optreset = 0;
  env->model_list = nullptr;
  env->mutex_flag = 0;
  env->infinity = 1e30;

  env->mutex = new (std::nothrow) std::mutex();
  if (!env->mutex) return fail(env, error, PMERR_OUT_OF_MEMORY);
  env->mutex_flag = 1;

  // A message-file path longer than any the system can open means there is
  // no message file to read: the built-in texts are used.
  char path[4096];
  const bool have_path = message_file_path(path, sizeof path);
  if (int rc = PMsetErrorMessages(&env->errmsg_capacity, &env->errmsg_used,
                                  &env->errmsg_offsets, &env->errmsg_text,
                                  have_path ? path : nullptr))
    return fail(env, error, rc);

  if (int rc = PMloadSolverPam(nullptr, &env->solver_pam)) return fail(env, error, rc);
  if (int rc = PMloadSplexPam(env, &env->splex_pam)) return fail(env, error, rc);
  if (int rc = PMinitBandBPam(&env->bandb_pam)) return fail(env, error, rc);
  if (int rc = PMloadNLPPam(env, &env->nlp_pam)) return fail(env, error, rc);
  if (int rc = PMinitGOPPam(&env->gop_pam)) return fail(env, error, rc);
  if (int rc = PMinitIISPam(&env->iis_pam)) return fail(env, error, rc);
  if (int rc = PMinitCommonPam(&env->common_pam)) return fail(env, error, rc);
  if (int rc = PMinitSPPam(&env->sp_pam)) return fail(env, error, rc);

  char platform = '?';
  GetProdArch(&platform);
  set_default_xlib_names(env, platform);

  const int print_level = std::max({env->splex_pam->lp_printlevel, env->nlp_pam->nlp_printlevel,
                                    env->bandb_pam->mip_printlevel});
  const int saved_quiet = env->quiet_loading;
  if (print_level <= 3) env->quiet_loading = 1;
  PMsetXSolverLibrary(env, 9, nullptr);  // a missing MOSEK is not an error
  env->quiet_loading = saved_quiet;

  if (int rc = PMloadIPMPam(env, env->splex_pam)) return fail(env, error, rc);
  if (int rc = build_parameter_table(env)) return fail(env, error, rc);
  write_ccom_info(env);

  if (int rc = lua_env_open(env)) return fail(env, error, rc);

  if (!(flags & kNoZeftaFlag)) {
    std::lock_guard<std::mutex> lock(g_zefta_mutex);
    PMloadLibraryZefta(env);
  }
  ::PMclearTuner(env);
  pmclopt_new_dict(env, env->lua_state);

  if (int rc = universe_add(env)) return fail(env, error, rc);
  *error = 0;
  return env;
}

namespace {

int delete_env(EnvRecord** penv) {
  if (!penv || !*penv) return PMERR_NULL_POINTER;
  EnvRecord* env = *penv;

  // Models first: release their solver memory, then delete them one by one.
  // Releasing one model's memory may delete another listed model (a
  // presolved copy), so the walk works on a snapshot and skips the gone.
  std::vector<ModelRecord*> models;
  for (ModelListNode* node = env->model_list; node; node = node->next)
    models.push_back(node->model);
  for (ModelRecord* m : models) {
    bool listed = false;
    for (ModelListNode* node = env->model_list; node && !listed; node = node->next)
      listed = node->model == m;
    if (listed) PMfreeSolverMemory(m);
  }
  while (env->model_list) {
    pPMmodel model = env->model_list->model;
    if (int rc = PMdeleteModel(&model)) return rc;
  }
  pmi_delete_env_samplers(env);

  release_external_solver(env);
  lua_env_close(env);
  ::PMclearTuner(env);
  if (env->mutex_flag) {
    delete env->mutex;
    env->mutex = nullptr;
    env->mutex_flag = 0;
  }
  xlib_standin_unload_all(env);
  if (env->zefta_env) PMunloadLibraryZefta(env);

  PMfreeErrorMessages(&env->errmsg_offsets, &env->errmsg_text);
  block_free(&env->splex_pam);
  block_free(&env->bandb_pam);
  block_free(&env->nlp_pam);
  block_free(&env->gop_pam);
  block_free(&env->iis_pam);
  block_free(&env->solver_pam);
  block_free(&env->common_pam);
  block_free(&env->sp_pam);
  gss_free_items(&env->AllPamItems);
  pm_free(&env->param_name_index);
  pm_free(&env->host_handles);

  pmi_delenv_universe(env);
  block_free(penv);
  return 0;
}

}  // namespace

void pmi_updatenv_activeCount(int delta) { g_active_count.fetch_add(delta); }

int pmi_getenv_activeCount() {
  std::lock_guard<std::mutex> lock(g_universe_mutex);
  const int count = g_active_count.load();
  const int length = g_universe ? vector_len(g_universe) : 0;
  return count == length ? count : -1;
}

void pmi_delenv_universe(EnvRecord* env) {
  bool found = false;
  {
    std::lock_guard<std::mutex> lock(g_universe_mutex);
    if (g_universe) {
      for (int i = 0; i < vector_len(g_universe); ++i) {
        if (vector_get(g_universe, i) == env) {
          vector_delete(g_universe, i);
          pmi_updatenv_activeCount(-1);
          found = true;
          break;
        }
      }
    }
  }
  if (!found)
    PMlogenv(nullptr, 1, "Warning: %s instance 0x%p was not found in active env list",
             "environment", static_cast<void*>(env));
}

void pmi_exit() {
  std::fflush(stdout);
  for (;;) {
    EnvRecord* env = nullptr;
    {
      std::lock_guard<std::mutex> lock(g_universe_mutex);
      if (!g_universe || vector_len(g_universe) == 0) break;
      env = static_cast<EnvRecord*>(vector_get(g_universe, 0));
    }
    if (delete_env(&env) != 0) {
      // An environment that cannot be deleted (a model refused) leaves the
      // universe so that the handler ends.
      std::lock_guard<std::mutex> lock(g_universe_mutex);
      for (int i = 0; i < vector_len(g_universe); ++i)
        if (vector_get(g_universe, i) == env) {
          vector_delete(g_universe, i);
          pmi_updatenv_activeCount(-1);
          break;
        }
    }
  }
  {
    std::lock_guard<std::mutex> lock(g_universe_mutex);
    vector_free(&g_universe);
  }
  PMunloadLibraryZefta(nullptr);
  std::fflush(stdout);
}

pmi_hook pmi_env_exitfun(EnvRecord* env, const char* path, int line) {
  remember_position(env, path, line);
  return pmi_exit_onerror;
}

pmi_hook pmi_env_warnfun(EnvRecord* env, const char* path, int line) {
  remember_position(env, path, line);
  return pmi_warn;
}

int pmi_exit_onerror(EnvRecord* env, const char* format, ...) {
  va_list args;
  va_start(args, format);
  report(env, "\nError detected in file %s at line %d\n", format, args);
  va_end(args);
  return PMERR_INTERNAL_ERROR;
}

int pmi_warn(EnvRecord* env, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int rc = report(env, "\nWarning: unexpected value detected in file %s at line %d\n",
                        format, args);
  va_end(args);
  return rc;
}

int pmi_xassert(EnvRecord* env, const char* condition, const char* path, int line) {
  return pmi_env_exitfun(env, path, line)(env, "\nAssertion failed: %s", condition);
}

int pmi_wassert(EnvRecord* env, const char* condition, const char* path, int line) {
  return pmi_env_warnfun(env, path, line)(env, "\nAssertion failed: %s", condition);
}

void pmi_set_error_callback(EnvRecord* env, PMerrorCallback callback, void* user_data) {
  if (!env) return;
  env->error_callback = callback;
  env->error_callback_data = callback ? user_data : nullptr;
}

int pmi_load_luadyn(EnvRecord* env) {
  if (!env) return PMERR_NULL_POINTER;
  return env->common_pam->xlib[XLIB_LUA][0] == '\0' ? PMERR_XSOLVER_NO_FILENAME
                                                    : PMERR_XSOLVER_LOAD;
}

int PMcopyEnv(const EnvRecord* source, EnvRecord* destination) {
  if (!source || !destination) return PMERR_NULL_POINTER;
  destination->infinity = source->infinity;
  return 0;
}

int PMI_getenv_base_printlevel(const EnvRecord* env) {
  if (!env || !env->splex_pam || !env->bandb_pam || !env->nlp_pam) return 0;
  return std::max({0, env->splex_pam->lp_printlevel, env->bandb_pam->mip_printlevel,
                   env->nlp_pam->nlp_printlevel});
}

// --- compiler information --------------------------------------------------

namespace {
const char* build_arch() {
#if defined(__aarch64__)
  return "aarch64";
#elif defined(__x86_64__)
  return "x86_64";
#else
  return "unknown";
#endif
}
}  // namespace

void pmi_get_ccom_info_string_ts(char* buffer, int size) {
  if (!buffer || size <= 0) return;
#if defined(__clang__)
  const char* compiler = "Clang";
  const char* version = __clang_version__;
#elif defined(__GNUC__)
  const char* compiler = "GCC";
  char version[32];
  std::snprintf(version, sizeof version, "%d.%d.%d", __GNUC__, __GNUC_MINOR__,
                __GNUC_PATCHLEVEL__);
#else
  const char* compiler = "unknown";
  const char* version = "unknown";
#endif
  std::snprintf(buffer, static_cast<std::size_t>(size), "%s %s on %s (%s)", compiler, version,
                "Linux", build_arch());
}

void pmi_print_ccom_info_verbose_buf(char* buffer, int size) {
  if (!buffer || size <= 0) return;
  char text[PM_CCOM_INFO_SIZE];
  pmi_get_ccom_info_string_ts(text, sizeof text);
  char compiler[32], version[32], os[32], arch[32];
  if (std::sscanf(text, "%31s %31s on %31s (%31[^)])", compiler, version, os, arch) != 4) {
    std::snprintf(buffer, static_cast<std::size_t>(size), "%s\n", text);
    return;
  }
  std::snprintf(buffer, static_cast<std::size_t>(size),
                "Compiler          : %s\nVersion           : %s\nOS                : %s\n"
                "Arch              : %s\nSupports AVX2     : %s\nBuilt with AVX2   : %s\n",
                compiler, version, os, arch, has_avx2() ? "Yes" : "No",
                built_with_avx2() ? "Yes" : "No");
}

void pmi_print_ccom_info_verbose() {
  char text[PM_CCOM_INFO_SIZE];
  pmi_print_ccom_info_verbose_buf(text, sizeof text);
  std::printf("\n%s", text);
  std::fflush(stdout);
}

int has_avx2() { return 0; }
int built_with_avx2() { return 0; }

}  // namespace pm

// --- exported functions ----------------------------------------------------

extern "C" PM_API pPMenv PMcreateEnvProdCodeMask(int* pnErrorcode, const char* szText,
                                                 const char* szCode, int* pnCode, int nFlags) {
  (void)szText; (void)szCode; (void)pnCode;
  return pm::api_guard_value<pPMenv>(pnErrorcode, nullptr,
                                     [&] { return pm::create_env(pnErrorcode, nFlags); });
}

extern "C" PM_API pPMenv PMcreateEnvProdCode(int* pnErrorcode, const char* szText,
                                             const char* szCode, int* pnCode) {
  return PMcreateEnvProdCodeMask(pnErrorcode, szText, szCode, pnCode, 0);
}

extern "C" PM_API pPMenv PMcreateEnv(int* pnErrorcode, const char* szText) {
  return PMcreateEnvProdCode(pnErrorcode, szText, nullptr, nullptr);
}

extern "C" PM_API int PMdeleteEnv(pPMenv* pEnv) {
  if (!pEnv || !*pEnv) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::delete_env(pEnv); });
}

extern "C" PM_API int PMsetEnvExitFunc(pPMenv pEnv, PMenvExitFunc pfExit, void* pUserData) {
  if (!pEnv) return PMERR_NULL_POINTER;
  pEnv->exit_function = pfExit;
  pEnv->exit_user_data = pUserData;
  pm::xsolver_exit_func_changed(pEnv);
  return PMERR_OK;
}

extern "C" PM_API pPMmodel PMgetEnvLogModel(pPMenv pEnv) {
  if (!pEnv) return nullptr;
  std::lock_guard<std::mutex> lock(*pEnv->mutex);
  for (ModelListNode* node = pEnv->model_list; node; node = node->next)
    if (node->model && node->model->host_log_function) return node->model;
  return nullptr;
}

extern "C" PM_API void* PMgetZeftaEnv(pPMenv pEnv) { return pEnv ? pEnv->zefta_env : nullptr; }

extern "C" PM_API char* PMgetCComInfo(pPMenv pEnv, char* szBuffer, int nVerbose) {
  if (!pEnv || !szBuffer) return nullptr;
  const char* text = nVerbose ? pEnv->ccom_info_verbose : pEnv->ccom_info;
  std::snprintf(szBuffer, PM_CCOM_INFO_SIZE, "%s", text);
  return szBuffer;
}

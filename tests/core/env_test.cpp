// Environment lifecycle, the universe and its exit handler, the fatal and
// warning hooks, outside-library selection and the environment's Lua state.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <thread>
#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "core/env.h"
#include "core/param/param_blocks.h"
#include "ext/lua_state.h"
#include "model/record/model.h"
#include "pemlo.h"
#include "simplex/record/splex_pam.h"

namespace {

pPMenv make_env(int flags = 0) {
  int rc = -1;
  pPMenv env = PMcreateEnvProdCodeMask(&rc, nullptr, nullptr, nullptr, flags);
  EXPECT_EQ(rc, 0);
  return env;
}

// Collects the environment's log lines.
struct LogSink {
  std::vector<std::string> lines;
  static void callback(pPMenv, const char* line, void* user) {
    static_cast<LogSink*>(user)->lines.emplace_back(line);
  }
  void attach(pPMenv env) {
    env->log_function = callback;
    env->log_user_data = this;
  }
};

TEST(Env, CreateAndDelete) {
  int rc = -1;
  pPMenv env = PMcreateEnv(&rc, "ignored");
  ASSERT_EQ(rc, 0);
  ASSERT_NE(env, nullptr);
  EXPECT_EQ(env->infinity, 1e30);
  EXPECT_EQ(env->optind, 1);
  EXPECT_EQ(env->opterr, 1);
  EXPECT_EQ(env->mutex_flag, 1);
  EXPECT_NE(env->lua_state, nullptr);
  // Without any outside barrier solver the built-in tolerances hold.
  EXPECT_EQ(env->splex_pam->ipm_co_tol_infeas, 1e-10);
  EXPECT_EQ(env->splex_pam->ipm_tol_mu_red, 1e-16);
  EXPECT_EQ(env->splex_pam->ipm_max_iterations, 1000);
  EXPECT_EQ(env->splex_pam->ipm_off_col_trh, 40);
  EXPECT_EQ(PMdeleteEnv(&env), 0);
  EXPECT_EQ(env, nullptr);
  EXPECT_EQ(PMdeleteEnv(&env), PMERR_NULL_POINTER);
  EXPECT_EQ(PMdeleteEnv(nullptr), PMERR_NULL_POINTER);
}

TEST(Env, TechnicalAnalysisFlag) {
  pPMenv env = make_env(PM_ENVFLAG_NO_ZEFTA);
  EXPECT_EQ(PMgetZeftaEnv(env), nullptr);
  PMdeleteEnv(&env);
  EXPECT_EQ(PMgetZeftaEnv(nullptr), nullptr);
}

TEST(Env, DeleteTakesTheModelsAlong) {
  pPMenv env = make_env();
  int rc = -1;
  pPMmodel a = PMcreateModel(env, &rc);
  pPMmodel b = PMcreateModel(env, &rc);
  pPMmodel c = PMcreateModel(env, &rc);
  ASSERT_EQ(rc, 0);
  // List order is creation order; deleting B leaves A, C.
  ASSERT_EQ(PMdeleteModel(&b), 0);
  EXPECT_EQ(b, nullptr);
  ASSERT_NE(env->model_list, nullptr);
  EXPECT_EQ(env->model_list->model, a);
  EXPECT_EQ(env->model_list->next->model, c);
  EXPECT_EQ(env->model_list->next->next, nullptr);
  EXPECT_EQ(PMdeleteModel(&b), 0);  // NULL model
  EXPECT_EQ(PMdeleteEnv(&env), 0);
  EXPECT_EQ(env, nullptr);
  EXPECT_EQ(PMcreateModel(nullptr, &rc), nullptr);
  EXPECT_EQ(rc, PMERR_NULL_POINTER);
}

TEST(Env, ModelNotInListIsRefused) {
  pPMenv env = make_env();
  int rc = -1;
  pPMmodel m = PMcreateModel(env, &rc);
  ModelListNode* saved = env->model_list;
  env->model_list = nullptr;  // the model is not listed any more
  EXPECT_EQ(PMdeleteModel(&m), PMERR_INTERNAL_ERROR);
  EXPECT_NE(m, nullptr);
  env->model_list = saved;
  EXPECT_EQ(PMdeleteModel(&m), 0);
  PMdeleteEnv(&env);
}

TEST(Env, ThreadsCreateAndDeleteTogether) {
  std::atomic<bool> mismatch{false};
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int k = 0; k < 40; ++k) {
        int rc = -1;
        pPMenv env = PMcreateEnv(&rc, nullptr);
        if (rc != 0 || !env) {
          ++failures;
          continue;
        }
        pPMmodel m = PMcreateModel(env, &rc);
        if (rc != 0) ++failures;
        (void)m;
        if (pm::pmi_getenv_activeCount() < 0) mismatch = true;
        if (PMdeleteEnv(&env) != 0) ++failures;
        if (pm::pmi_getenv_activeCount() < 0) mismatch = true;
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_FALSE(mismatch.load());
  EXPECT_EQ(pm::pmi_getenv_activeCount(), 0);
}

TEST(Env, ModelsOfOneEnvironmentFromManyThreads) {
  pPMenv env = make_env();
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int k = 0; k < 50; ++k) {
        int rc = -1;
        pPMmodel m = PMcreateModel(env, &rc);
        if (rc != 0 || PMdeleteModel(&m) != 0) ++failures;
      }
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(env->model_list, nullptr);
  PMdeleteEnv(&env);
}

// Runs in a child process (see ExitHandlerDeletesLiveEnvironments).
void check_after_exit_handler() {
  // Registered before the first environment, so it runs after the handler.
  _exit(pm::pmi_getenv_activeCount() == 0 ? 42 : 3);
}

TEST(EnvExitChild, LeaveThreeEnvironments) {
  if (!std::getenv("PEMLO_EXIT_HANDLER_CHILD")) GTEST_SKIP() << "runs only in the child";
  std::atexit(check_after_exit_handler);
  for (int i = 0; i < 3; ++i) make_env();
  ASSERT_EQ(pm::pmi_getenv_activeCount(), 3);
}

TEST(Env, ExitHandlerDeletesLiveEnvironments) {
  const pid_t pid = fork();
  ASSERT_NE(pid, -1);
  if (pid == 0) {
    setenv("PEMLO_EXIT_HANDLER_CHILD", "1", 1);
    const char* argv[] = {"/proc/self/exe", "--gtest_filter=EnvExitChild.*", nullptr};
    int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 1);
    execv("/proc/self/exe", const_cast<char* const*>(argv));
    _exit(99);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 42);
}

void exit_func(pPMenv, const char*, int, void*) {}
void model_log(pPMmodel, const char*, void*) {}

TEST(Env, SmallGetters) {
  pPMenv env = make_env();
  int dummy = 0;
  EXPECT_EQ(PMsetEnvExitFunc(env, exit_func, &dummy), 0);
  EXPECT_EQ(env->exit_function, exit_func);
  EXPECT_EQ(env->exit_user_data, &dummy);
  EXPECT_EQ(PMsetEnvExitFunc(nullptr, exit_func, &dummy), PMERR_NULL_POINTER);
  int rc = -1;
  pPMmodel a = PMcreateModel(env, &rc);
  pPMmodel b = PMcreateModel(env, &rc);
  EXPECT_EQ(PMgetEnvLogModel(env), nullptr);
  b->host_log_function = model_log;
  EXPECT_EQ(PMgetEnvLogModel(env), b);
  a->host_log_function = model_log;
  EXPECT_EQ(PMgetEnvLogModel(env), a);  // the first in list order
  EXPECT_EQ(pm::pmi_load_luadyn(env), PMERR_XSOLVER_LOAD);  // liblua.so named, nothing loaded
  PMdeleteEnv(&env);
}

TEST(Env, CompilerInformation) {
  pPMenv env = make_env();
  char buffer[PM_CCOM_INFO_SIZE];
  ASSERT_EQ(PMgetCComInfo(env, buffer, 0), buffer);
  EXPECT_TRUE(
      std::regex_match(std::string(buffer), std::regex(R"(\S+ \S+ on Linux \((aarch64|x86_64)\))")))
      << buffer;
  ASSERT_EQ(PMgetCComInfo(env, buffer, 1), buffer);
  const std::string verbose = buffer;
  EXPECT_EQ(std::count(verbose.begin(), verbose.end(), '\n'), 6);
  EXPECT_NE(verbose.find("Compiler          : "), std::string::npos);
  EXPECT_NE(verbose.find("Built with AVX2   : No\n"), std::string::npos);
  EXPECT_EQ(PMgetCComInfo(nullptr, buffer, 0), nullptr);
  PMdeleteEnv(&env);
}

int g_callbacks = 0;
int count_callback(void* data) {
  ++*static_cast<int*>(data);
  return 7;
}

TEST(Env, FatalHookReturnsInsteadOfExiting) {
  pPMenv env = make_env();
  LogSink sink;
  sink.attach(env);
  pm::pmi_set_error_callback(env, count_callback, &g_callbacks);
  const int rc = pm::pmi_env_exitfun(env, "C:/src/dir\\clib\\base\\env.c", 123)(env, "bad %d", 5);
  EXPECT_EQ(rc, PMERR_INTERNAL_ERROR);
  EXPECT_EQ(g_callbacks, 1);
  ASSERT_EQ(sink.lines.size(), 2u);
  EXPECT_EQ(sink.lines[0], "\nbad 5");
  EXPECT_EQ(sink.lines[1], "\nError detected in file env.c at line 123\n");
  // The environment is still usable.
  int level = 0;
  EXPECT_EQ(PMgetEnvIntParameter(env, PM_IPARAM_LP_PRINTLEVEL, &level), 0);

  sink.lines.clear();
  EXPECT_EQ(pm::pmi_env_warnfun(env, "plainname", 9)(env, "w"), 7);  // callback's result
  ASSERT_EQ(sink.lines.size(), 2u);
  EXPECT_EQ(sink.lines[1], "\nWarning: unexpected value detected in file plainname at line 9\n");
  EXPECT_EQ(pm::pmi_exit_onerror(env, "direct"), PMERR_INTERNAL_ERROR);
  PMdeleteEnv(&env);
}

TEST(Env, OutsideLibrarySelection) {
  pPMenv env = make_env();
  LogSink sink;
  sink.attach(env);
  const CommonPam* c = env->common_pam;
  EXPECT_STREQ(c->xlib[XLIB_MUPARSER], "libpemloexpr.so");
  EXPECT_STREQ(c->xlib[XLIB_MYUSER], "myuser.so");
  EXPECT_STREQ(c->xlib[XLIB_ZEFTA], "libzefta64.so");
  EXPECT_STREQ(c->xlib[XLIB_LUA], "liblua.so");

  for (int type : {0, 3, 11, 21, 93, 100, -1})
    EXPECT_EQ(PMsetXSolverLibrary(env, type, nullptr), 2091) << type;
  EXPECT_EQ(PMsetXSolverLibrary(env, 20, "mynlopt.so"), 2091);
  EXPECT_STREQ(c->xlib[XLIB_NLOPT], "mynlopt.so");

  sink.lines.clear();
  EXPECT_EQ(PMsetXSolverLibrary(env, 98, "/opt/lua/liblua5.1.so"), 0);
  EXPECT_STREQ(c->xlib[XLIB_LUA], "/opt/lua/liblua5.1.so");
  EXPECT_TRUE(sink.lines.empty());
  EXPECT_EQ(PMsetXSolverLibrary(env, 98, nullptr), 0);
  EXPECT_STREQ(c->xlib[XLIB_LUA], "");

  char name[PM_XLIB_NAME_SIZE];
  ASSERT_EQ(PMgetPlatformSpecificDllName(9, name), 0);
  EXPECT_STREQ(name, "libmosek64.so.11.0");
  EXPECT_EQ(PMsetXSolverLibrary(env, 9, " leading blank"), PMERR_XSOLVER_LOAD);
  EXPECT_STREQ(c->xlib[XLIB_MOSEK], "libmosek64.so.11.0");
  ASSERT_FALSE(sink.lines.empty());
  EXPECT_EQ(sink.lines.back(),
            "\nError 2080: Failed to set external library #9 'xdll=libmosek64.so.11.0'\n");
  EXPECT_EQ(PMsetXSolverLibrary(env, 15, "/nonexistent/libipopt.so"), PMERR_XSOLVER_LOAD);
  EXPECT_STREQ(c->xlib[XLIB_IPOPT], "/nonexistent/libipopt.so");  // stays recorded
  EXPECT_EQ(PMsetXSolverLibrary(env, 96, nullptr), PMERR_NOT_SUPPORTED);
  EXPECT_EQ(PMsetXSolverLibrary(env, 7, nullptr), PMERR_XSOLVER_LOAD);
  EXPECT_STREQ(c->xlib[XLIB_OSI], "cbc");
  EXPECT_EQ(PMsetXSolverLibrary(env, 12, "nosuchsolver"), PMERR_NOT_SUPPORTED);
  EXPECT_EQ(PMsetXSolverLibrary(nullptr, 9, nullptr), PMERR_NULL_POINTER);

  ASSERT_EQ(PMgetPlatformSpecificDllName(10, name), 0);
  EXPECT_STREQ(name, "libconopt464.so");
  EXPECT_EQ(PMgetPlatformSpecificDllName(7, name), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMgetPlatformSpecificDllName(98, name), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMgetPlatformSpecificDllName(3, name), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMgetXSolverLibrary(env, 9, name), PMERR_NOT_SUPPORTED);
  EXPECT_EQ(PMgetXSolverLibrary(env, 2, name), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMgetXSolverLibrary(env, 2, nullptr), PMERR_NULL_POINTER);
  // Nothing else depends on the missing libraries.
  int rc = -1;
  pPMmodel m = PMcreateModel(env, &rc);
  EXPECT_EQ(rc, 0);
  PMdeleteModel(&m);
  PMdeleteEnv(&env);
}

std::string run_lua(lua_State* L, const char* chunk) {
  if (luaL_dostring(L, chunk) != 0) return std::string("error: ") + lua_tostring(L, -1);
  std::string out = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
  lua_settop(L, 0);
  return out;
}

TEST(EnvLua, StandardAndBitLibraries) {
  pPMenv env = make_env();
  lua_State* L = env->lua_state;
  EXPECT_EQ(run_lua(L, "return tostring(bit.band(12, 10))"), "8");
  EXPECT_EQ(run_lua(L, "return string.format('%d', math.floor(2.5))"), "2");
  PMdeleteEnv(&env);
}

TEST(EnvLua, HomeReachesThePathsAsData) {
  // A value with quotes and newlines is text, never code.
  const char* hostile = "/opt/pemlo\"]]; injected = 1 --\n'); injected = 2 --";
  setenv("PEMLOAPI_HOME", hostile, 1);
  pPMenv env = make_env();
  unsetenv("PEMLOAPI_HOME");
  lua_State* L = env->lua_state;
  EXPECT_EQ(run_lua(L, "return tostring(injected)"), "nil");
  const std::string path = run_lua(L, "return package.path");
  EXPECT_NE(path.find(std::string(";") + hostile + "/lua/?.lua"), std::string::npos);
  EXPECT_NE(path.find(std::string(hostile) + "/lua/?/init.lua"), std::string::npos);
  EXPECT_EQ(path.find("../../appl/lua"), std::string::npos);
  EXPECT_EQ(path.find(";./?.lua;;"), std::string::npos);
  EXPECT_NE(run_lua(L, "return package.cpath").find(std::string(hostile) + "/lua/?.so"),
            std::string::npos);
  PMdeleteEnv(&env);

  // A relative home adds nothing.
  pPMenv plain = make_env();
  const std::string before = run_lua(plain->lua_state, "return package.path");
  PMdeleteEnv(&plain);
  setenv("PEMLOAPI_HOME", "relative/dir", 1);
  pPMenv rel = make_env();
  unsetenv("PEMLOAPI_HOME");
  EXPECT_EQ(run_lua(rel->lua_state, "return package.path"), before);
  PMdeleteEnv(&rel);
}

TEST(EnvLua, OptionDictionary) {
  pPMenv env = make_env();
  EXPECT_EQ(pm::pmclopt_getkv_d(env, "never"), -1e30);
  EXPECT_EQ(pm::pmclopt_setkv_d(env, "x", 2.5), 0);
  EXPECT_EQ(pm::pmclopt_getkv_d(env, "x"), 2.5);
  EXPECT_STREQ(pm::pmclopt_getkv_sz(env, "x"), "2.5");
  EXPECT_EQ(pm::pmclopt_setkv_sz(env, "name", "model.mps"), 0);
  EXPECT_STREQ(pm::pmclopt_getkv_sz(env, "name"), "model.mps");
  EXPECT_EQ(pm::pmclopt_getkv_sz(env, "none"), nullptr);
  EXPECT_EQ(pm::pmclopt_new_dict(env, env->lua_state), PMERR_INTERNAL_ERROR);  // exists
  EXPECT_EQ(pm::pmclopt_new_dict(env, nullptr), PMERR_NULL_POINTER);
  EXPECT_EQ(pm::pmclopt_getkv_d(nullptr, "x"), -1e30);
  PMdeleteEnv(&env);
}

}  // namespace

// Environment log lines (PMlogenv): the environment's log function, else
// standard output when the environment asks for it or the level is 8.
#include <cstdarg>
#include <cstdio>

#include "core/env.h"
#include "core/param_blocks.h"

namespace pm {
namespace {

int vlogenv(EnvRecord* env, int level, const char* format, va_list args) {
  if (!format || level == 0) return 0;
  char line[512];
  const int n = std::vsnprintf(line, sizeof line, format, args);
  if (env) {
    if (env->log_function) {
      env->log_function(env, line, env->log_user_data);
    } else if ((env->solver_pam && env->solver_pam->xsolver_log_level < 0) || level == 8) {
      std::fputs(line, stdout);
      std::fflush(stdout);
    }
  } else if (level == 8) {
    std::fputs(line, stdout);
    std::fflush(stdout);
  }
  return n < 0 ? 0 : n;
}

}  // namespace
}  // namespace pm

extern "C" PM_API int PMlogenv(pPMenv pEnv, int nLevel, const char* szFormat, ...) {
  va_list args;
  va_start(args, szFormat);
  const int n = pm::vlogenv(pEnv, nLevel, szFormat, args);
  va_end(args);
  return n;
}

// The log path: model lines to the host's model log function, environment
// lines to the environment's log function, the debug hook or standard
// output, and the thread-tagged debug printers. Each call formats one line
// into a fixed buffer and hands it on at once; nothing is allocated.
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#ifdef _OPENMP
#include <omp.h>
#endif

#include "core/env.h"
#include "core/param/param_blocks.h"
#include "model/record/model.h"

namespace pm {
namespace {

constexpr int kLineSize = 512;
constexpr int kDebugSize = 256;

// The process-wide debug hook; set once by PMsetDbgLogfunc, never cleared.
std::atomic<PMdbgLogFunc> g_dbg_caller{nullptr};
std::atomic<void*> g_dbg_data{nullptr};

int thread_number() {
#ifdef _OPENMP
  return omp_get_thread_num();
#else
  return 0;
#endif
}

// Length of the formatted text as delivered (cut to the buffer).
int delivered_length(int formatted, int size) {
  if (formatted < 0) return 0;
  return formatted < size ? formatted : size - 1;
}

int vlogmod(ModelRecord* model, int flag, bool tagged, const char* format, va_list args) {
  if (!format || !flag || !model || !model->log_relay) return 0;
  char text[kLineSize];
  const int n = delivered_length(std::vsnprintf(text, sizeof text, format, args), kLineSize);
  if (!tagged) {
    model->log_relay(model, text, model->log_user_data);
    return n;
  }
  char lead = ' ';
  if (text[0] == '\n') {
    text[0] = ' ';
    lead = '\n';
  }
  char line[kLineSize];
  std::snprintf(line, sizeof line, "%cThread%02d: %s", lead, thread_number(), text);
  model->log_relay(model, line, model->log_user_data);
  return n;
}

void write_stdout(const char* line) {
  std::fputs(line, stdout);
  std::fflush(stdout);
}

int vlogenv(EnvRecord* env, int level, const char* format, va_list args) {
  if (!format || level == 0) return 0;
  char line[kLineSize];
  const int n = delivered_length(std::vsnprintf(line, sizeof line, format, args), kLineSize);
  PMdbgLogFunc hook = g_dbg_caller.load();
  if (env) {
    if (env->log_function) {
      env->log_function(env, line, env->log_user_data);
    } else if (hook) {
      hook(env, line, g_dbg_data.load());
    } else if ((env->solver_pam && env->solver_pam->xsolver_log_level < 0) || level == 8) {
      write_stdout(line);
    }
  } else if (hook) {
    hook(nullptr, line, g_dbg_data.load());
  } else if (level == 8) {
    write_stdout(line);
  }
  return n;
}

}  // namespace

void internal_LOG(pPMmodel model, const char* line, void* user_data) {
  if (!model) return;
  model->callback_in_progress = model->callback_location;
  if (line && model->host_log_function) model->host_log_function(model, line, user_data);
  model->callback_in_progress = 0;
}

int PMlogmodtid(ModelRecord* model, int flag, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = vlogmod(model, flag, true, format, args);
  va_end(args);
  return n;
}

// Writes "Thread%02d:%s" into `buffer` (which the caller sizes for 256 + 12
// characters); the length of the text, 0 when flag is 0 or buffer NULL.
int PMdsprintf(char* buffer, int flag, const char* format, ...) {
  if (!buffer || !flag || !format) return 0;
  char text[kDebugSize];
  va_list args;
  va_start(args, format);
  const int n = delivered_length(std::vsnprintf(text, 255, format, args), 255);
  va_end(args);
  std::snprintf(buffer, kDebugSize + 12, "Thread%02d:%s", thread_number(), text);
  return n;
}

int PMdprintf(int flag, const char* format, ...) {
  if (!flag || !format) return 0;
  char text[kDebugSize];
  va_list args;
  va_start(args, format);
  const int n = delivered_length(std::vsnprintf(text, 255, format, args), 255);
  va_end(args);
  std::fputs(text, stdout);
  if (flag & 4) {
    std::fputs(" <Enter>", stdout);
    std::fflush(stdout);
    (void)std::getchar();
  } else {
    std::fflush(stdout);
  }
  return n;
}

int PMdfprintf(std::FILE* stream, int flag, const char* format, ...) {
  if (!stream || !flag || !format) return 0;
  char text[kDebugSize];
  va_list args;
  va_start(args, format);
  const int n = delivered_length(std::vsnprintf(text, 255, format, args), 255);
  va_end(args);
  std::fprintf(stream, "\nThread%02d:%s", thread_number(), text);
  std::fflush(stream);
  return n;
}

}  // namespace pm

extern "C" PM_API int PMsetModelLogfunc(pPMmodel pModel, PMmodelLogFunc pLogfunc,
                                        void* pUserData) {
  if (!pModel) return PMERR_NULL_POINTER;
  pModel->log_relay = pLogfunc ? pm::internal_LOG : nullptr;
  pModel->host_log_function = pLogfunc;
  pModel->log_user_data = pUserData;
  return 0;
}

extern "C" PM_API int PMsetEnvLogfunc(pPMenv pEnv, PMenvLogFunc pLogfunc, void* pUserData) {
  if (!pEnv) return PMERR_NULL_POINTER;
  pEnv->log_function = pLogfunc;
  pEnv->log_user_data = pUserData;
  return 0;
}

extern "C" PM_API int PMsetDbgLogfunc(PMdbgLogFunc pLogfunc, void* pUserData) {
  if (!pLogfunc) return PMERR_NULL_POINTER;
  pm::g_dbg_data.store(pUserData);
  pm::g_dbg_caller.store(pLogfunc);
  return 0;
}

extern "C" PM_API int PMlogmod(pPMmodel pModel, int nFlag, const char* szFormat, ...) {
  va_list args;
  va_start(args, szFormat);
  const int n = pm::vlogmod(pModel, nFlag, false, szFormat, args);
  va_end(args);
  return n;
}

extern "C" PM_API int PMlogenv(pPMenv pEnv, int nLevel, const char* szFormat, ...) {
  va_list args;
  va_start(args, szFormat);
  const int n = pm::vlogenv(pEnv, nLevel, szFormat, args);
  va_end(args);
  return n;
}

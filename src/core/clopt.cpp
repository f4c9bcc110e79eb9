// Command-line options: the option scanner of driver programs (state in the
// environment, so that environments scan independently) and the exported
// forms of the per-environment option dictionary.
//
// The scanner follows the classic single-letter convention: an option string
// of letters in which a colon after a letter marks an option that takes an
// argument; the argument is the rest of the same word ("-bx") or, when the
// letter ends its word, the next word ("-b x"). Options end at the first
// operand, at a lone "-" (not consumed) and at "--" (consumed).
#include <cstdio>
#include <cstring>

#include "core/env.h"
#include "ext/lua_state.h"
#include "pemlo.h"

namespace pm {
namespace {

void scan_error(const EnvRecord* env, int argument, int position, const char* format, int letter) {
  if (!env->opterr) return;
  std::fprintf(stderr, "Error in argument %d, char %d: ", argument, position + 1);
  std::fprintf(stderr, format, letter);
}

void leave_group(EnvRecord* env) {
  env->opt_in_group = 0;
  env->opt_next_char = 0;
  env->optind += 1;
}

int get_clopt(EnvRecord* env, int argc, char* const* argv, const char* options) {
  if (env->optreset) {
    env->optreset = 0;
    env->opt_in_group = 0;
    env->opt_next_char = 0;
  }
  const int i = env->optind;
  if (i >= argc || i < 0 || !argv || !argv[i]) return -1;
  char* word = argv[i];
  if (!env->opt_in_group) {
    if (word[0] != '-') return -1;
    if (word[1] == '\0') return -1;
    if (word[1] == '-' && word[2] == '\0') {
      env->optind += 1;
      return -1;
    }
    env->opt_in_group = 1;
    env->opt_next_char = 1;
  }
  const int p = env->opt_next_char;
  const int c = static_cast<unsigned char>(word[p]);
  const bool more = word[p + 1] != '\0';
  const char* option_entry = (c != ':' && options) ? std::strchr(options, c) : nullptr;

  if (c == ':' || !option_entry || c == '\0') {
    if (c != ':' && more) {
      env->opt_next_char += 1;
    } else {
      leave_group(env);
    }
    scan_error(env, i, p, c == ':' ? ": in flags\n" : "option not found %c\n", c);
    env->optopt = c;
    return '?';
  }
  if (option_entry[1] != ':') {
    if (more)
      env->opt_next_char += 1;
    else
      leave_group(env);
    return c;
  }
  // The option takes an argument: the rest of this word, else the next word.
  leave_group(env);
  if (more) {
    env->optarg = word + p + 1;
    return c;
  }
  if (env->optind < argc && argv[env->optind]) {
    env->optarg = argv[env->optind];
    env->optind += 1;
    return c;
  }
  scan_error(env, i, p, "no argument for option %c\n", c);
  env->optopt = c;
  return '?';
}

}  // namespace
}  // namespace pm

extern "C" PM_API int PMgetCLOpt(pPMenv pEnv, int nArgc, char* const* pszArgv, const char* szOptions) {
  if (!pEnv) return PMERR_NULL_POINTER;
  return pm::get_clopt(pEnv, nArgc, pszArgv, szOptions);
}

extern "C" PM_API int PMgetCLOptArg(pPMenv pEnv, char** pszOptArg) {
  if (!pEnv || !pszOptArg) return PMERR_NULL_POINTER;
  *pszOptArg = pEnv->optarg;
  return 0;
}

extern "C" PM_API int PMgetCLOptInd(pPMenv pEnv, int* pnOptInd) {
  if (!pEnv || !pnOptInd) return PMERR_NULL_POINTER;
  *pnOptInd = pEnv->optind;
  return 0;
}

extern "C" PM_API int PMsetCLOptKVd(pPMenv pEnv, const char* szKey, double dValue) {
  if (!pEnv || !szKey) return PMERR_NULL_POINTER;
  return pm::pmclopt_setkv_d(pEnv, szKey, dValue);
}

extern "C" PM_API double PMgetCLOptKVd(pPMenv pEnv, const char* szKey) {
  if (!pEnv || !szKey) return -1e30;
  return pm::pmclopt_getkv_d(pEnv, szKey);
}

extern "C" PM_API int PMsetCLOptKVsz(pPMenv pEnv, const char* szKey, const char* szValue) {
  if (!pEnv || !szKey || !szValue) return PMERR_NULL_POINTER;
  return pm::pmclopt_setkv_sz(pEnv, szKey, szValue);
}

extern "C" PM_API const char* PMgetCLOptKVsz(pPMenv pEnv, const char* szKey) {
  if (!pEnv || !szKey) return nullptr;
  return pm::pmclopt_getkv_sz(pEnv, szKey);
}

// Exit states, refactorization reasons and the trace lines of the simplex.
//
// `xstat` of a work record holds the exit state of its run, `wfact` the
// pending refactorization request (WFACT_* in glp.h). Every state change and
// every request goes through pmi_set_xstat / pmi_raise_wfact so that the
// trace line is logged (at trace level `prtfg`) and the request is counted.
#pragma once

#include <cstdarg>

#include "simplex/record/glp.h"

enum {
  XSTAT_CONT = 1,
  XSTAT_OPT = 2,
  XSTAT_INF = 3,
  XSTAT_INFORUNB = 4,
  XSTAT_UNB = 5,
  XSTAT_ITERLIM = 6,
  XSTAT_SWITCH = 7,
  XSTAT_TIMELIM = 8,
  XSTAT_CUTOFF = 10
};

namespace pm {

// Names by value: 14 reasons and one empty entry; exit states 0..10.
extern const char* const kWfactNames[15];
const char* xstat_name(int state);

// Formats one line (at most 511 characters) and hands it to the log
// function of the record's model; nothing when `level` is 0, or the record
// has no model or the model no log function.
void pmi_spx_log(const GLP* glp, int level, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void pmi_spx_vlog(const GLP* glp, int level, const char* format, std::va_list args);

// Logs the trace prefix "\n%c%6d %8.0f : " followed by the formatted text.
void pmi_spx_trace(const GLP* glp, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Raises refactorization reason `reason`: wfact line when prtfg > 0, then
// wfact := reason and wfactcnt[reason] += 1. `file`/`line` name the caller.
void pmi_raise_wfact(GLP* glp, int reason, const char* file, int line);
// Changes the exit state: xstat line (state before the change) when
// prtfg > 0, then xstat := state.
void pmi_set_xstat(GLP* glp, int state, const char* file, int line);
// As pmi_set_xstat, but nothing at all when xstat already is `state`.
void pmi_set_xstat_unless(GLP* glp, int state, const char* file, int line);

}  // namespace pm

// Short source name for the trace lines ("dual_row.cpp" rather than a path).
#define PM_SPX_HERE pm_spx_basename(__FILE__), __LINE__
constexpr const char* pm_spx_basename(const char* path) {
  const char* base = path;
  for (const char* p = path; *p; ++p)
    if (*p == '/') base = p + 1;
  return base;
}

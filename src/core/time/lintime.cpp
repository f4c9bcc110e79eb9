// Time helpers.
#include "core/time/lintime.h"

#include <sys/time.h>

#include <cstdint>
#include <ctime>

#include "pemlo.h"

namespace pm {
namespace {
constexpr double kClockTicksPerSecond = 1000000.0;  // clock() ticks on our platforms
}

lt_time lt_get_realtime() {
  timeval now{};
  ::gettimeofday(&now, nullptr);
  return lt_time{static_cast<std::int32_t>(now.tv_sec),
                 static_cast<std::int32_t>(now.tv_usec / 1000)};
}

lt_time lt_get_cputime() { return lt_get_realtime(); }

lt_time lt_get_cputime2() {
  const double t = static_cast<double>(std::clock()) / kClockTicksPerSecond;
  const auto sec = static_cast<std::int32_t>(t);
  return lt_time{sec, static_cast<std::int32_t>((t - sec) * 1000.0)};
}

lt_time lt_diff_time(const lt_time* a, const lt_time* b) {
  lt_time d{a->sec - b->sec, a->ms - b->ms};
  if (d.ms < 0) {
    d.sec -= 1;
    d.ms += 1000;
  }
  return d;
}

lt_time lt_add_time(const lt_time* a, const lt_time* b) {
  lt_time s{a->sec + b->sec, a->ms + b->ms};
  if (s.ms > 999) {
    s.sec += 1;
    s.ms -= 1000;
  }
  return s;
}

std::int32_t lt_get_sec(lt_time t) { return t.sec; }
// Saturates at the int range (spans beyond about 248 days).
std::int32_t lt_get_hsec(lt_time t) {
  const std::int64_t h = static_cast<std::int64_t>(t.sec) * 100 + t.ms / 10;
  if (h > INT32_MAX) return INT32_MAX;
  if (h < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(h);
}
double lt_get_dsec(lt_time t) { return t.sec + t.ms / 1000.0; }

lt_time lt_max_time(lt_time a, lt_time b) {
  if (a.sec != b.sec) return a.sec > b.sec ? a : b;
  return a.ms >= b.ms ? a : b;
}

lt_time lt_set_time(lt_time* target, const lt_time* source) {
  *target = *source;
  return *target;
}

double lt_tic_cputime() { return static_cast<double>(std::clock()) / kClockTicksPerSecond; }

}  // namespace pm

extern "C" PM_API double PMgetTic(void) { return pm::lt_tic_cputime(); }

// Time helpers around `lt_time`: whole seconds and milliseconds in one 64-bit
// value (seconds in the low 32 bits, milliseconds 0..999 in the high 32 bits).
#pragma once

#include <cstdint>

namespace pm {

struct lt_time {
  std::int32_t sec;  // whole seconds
  std::int32_t ms;   // milliseconds, 0..999 when normalised
};
static_assert(sizeof(lt_time) == 8, "lt_time is one 64-bit word");

lt_time lt_get_realtime();   // wall clock
lt_time lt_get_cputime();    // wall clock as well (kept for its callers)
lt_time lt_get_cputime2();   // processor time
lt_time lt_diff_time(const lt_time* a, const lt_time* b);  // a - b
lt_time lt_add_time(const lt_time* a, const lt_time* b);   // a + b
std::int32_t lt_get_sec(lt_time t);
std::int32_t lt_get_hsec(lt_time t);  // hundredths of a second
double lt_get_dsec(lt_time t);
lt_time lt_max_time(lt_time a, lt_time b);
lt_time lt_set_time(lt_time* target, const lt_time* source);
double lt_tic_cputime();  // processor seconds

}  // namespace pm

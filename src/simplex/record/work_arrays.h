// Work arrays that a simplex method creates on its first run and keeps in the
// work record: allocated zero-filled once (at least one entry), left alone
// when they already exist. 0, or 2001 with the pointer NULL.
#pragma once

#include "core/alloc.h"

namespace pm {

inline int ensure_work_array(double** target, int count) {
  if (*target) return 0;
  return DoubleCalloc(target, static_cast<alloc_count>(count > 0 ? count : 1), PM_HERE);
}

inline int ensure_work_array(int** target, int count) {
  if (*target) return 0;
  return IntCalloc(target, static_cast<alloc_count>(count > 0 ? count : 1), PM_HERE);
}

}  // namespace pm

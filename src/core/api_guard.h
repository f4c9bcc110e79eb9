// Keeps C++ exceptions from crossing the C boundary of the library.
#pragma once

#include <new>
#include <utility>

#include "pemlo.h"

namespace pm {

// Runs `body` (which returns an error code) and converts escaping exceptions:
// std::bad_alloc becomes PMERR_OUT_OF_MEMORY, anything else PMERR_INTERNAL_ERROR.
template <typename Body>
int api_guard(Body&& body) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (const std::bad_alloc&) {
    return PMERR_OUT_OF_MEMORY;
  } catch (...) {
    return PMERR_INTERNAL_ERROR;
  }
}

// Same for functions that return a value and report the code through an
// out-parameter (the constructors): `body` returns the value; on an escape the
// code is stored in *error (when given) and `failed` is returned.
template <typename T, typename Body>
T api_guard_value(int* error, T failed, Body&& body) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (const std::bad_alloc&) {
    if (error) *error = PMERR_OUT_OF_MEMORY;
  } catch (...) {
    if (error) *error = PMERR_INTERNAL_ERROR;
  }
  return failed;
}

}  // namespace pm

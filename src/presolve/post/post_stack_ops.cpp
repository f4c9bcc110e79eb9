// The postsolve stack's storage: allocation, reservation of room for one
// record on either stack, resizing and release. Records themselves are
// written by the presolve passes and read back by the postsolve.
#include <algorithm>
#include <cstring>

#include "core/alloc.h"
#include "model/prep/post_stack.h"

namespace pm {

namespace {

// Moves `used` entries of *array into a fresh block of `capacity` entries;
// the old block stays untouched when memory runs out.
template <typename T, typename Alloc>
bool regrow(T** array, long long used, long long capacity, Alloc alloc) {
  if (capacity <= 0 || used < 0 || used > capacity) return false;
  T* fresh = nullptr;
  if (alloc(&fresh, static_cast<alloc_count>(capacity), PM_HERE) != 0 || !fresh) return false;
  if (used > 0 && *array) std::memcpy(fresh, *array, sizeof(T) * static_cast<size_t>(used));
  pm_free(array);
  *array = fresh;
  return true;
}

// Room for k more entries on a stack of `cap` entries with `top` in use.
template <typename T, typename Alloc>
T* reserve(T** array, long long* cap, long long* top, long long k, Alloc alloc) {
  if (k < 0 || *top < 0) return nullptr;
  if (*top + k >= *cap || !*array) {
    const long long grown = k + (3 * std::max(*cap, 0LL) + 2) / 2;
    if (!regrow(array, *top, std::max(grown, *top + k + 1), alloc)) return nullptr;
    *cap = std::max(grown, *top + k + 1);
  }
  T* room = *array + *top;
  *top += k;
  return room;
}

}  // namespace

int allocate_poststack(post_stack* stack, long long n) {
  if (!stack || n <= 0) return 0;
  pm_free(&stack->istack);
  pm_free(&stack->rstack);
  if (IntMalloc(&stack->istack, static_cast<alloc_count>(n), PM_HERE) != 0 ||
      DoubleMalloc(&stack->rstack, static_cast<alloc_count>(n), PM_HERE) != 0) {
    deallocate_poststack(stack);
    return 0;
  }
  stack->icap = stack->rcap = n;
  stack->itop = stack->rtop = 0;
  return 1;
}

int* get_post_stack_ispace(post_stack* stack, long long k) {
  if (!stack) return nullptr;
  return reserve(&stack->istack, &stack->icap, &stack->itop, k, IntMalloc);
}

double* get_post_stack_rspace(post_stack* stack, long long k) {
  if (!stack) return nullptr;
  return reserve(&stack->rstack, &stack->rcap, &stack->rtop, k, DoubleMalloc);
}

int reallocate_post_istack(post_stack* stack, long long capacity) {
  if (!stack || !regrow(&stack->istack, stack->itop, capacity, IntMalloc)) return 0;
  stack->icap = capacity;
  return 1;
}

int reallocate_post_rstack(post_stack* stack, long long capacity) {
  if (!stack || !regrow(&stack->rstack, stack->rtop, capacity, DoubleMalloc)) return 0;
  stack->rcap = capacity;
  return 1;
}

void deallocate_poststack(post_stack* stack) {
  if (!stack) return;
  pm_free(&stack->istack);
  pm_free(&stack->rstack);
  *stack = post_stack{};
}

}  // namespace pm

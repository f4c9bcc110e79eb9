// Growable array of untyped pointers (see vector.h).
#include "core/containers/vector.h"

#include <climits>
#include <cstdlib>

namespace pm {
namespace {

constexpr int kInitialCapacity = 4;

// Resizes the element array to `slots` slots, clearing new slots; on failure
// the old array and capacity stay and false is returned.
bool resize_elements(vector* v, int slots) {
  void* block = std::realloc(static_cast<void*>(v->elements),
                             static_cast<std::size_t>(slots) * sizeof(void*));
  if (!block) return false;
  v->elements = static_cast<void**>(block);
  for (int j = v->capacity; j < slots; ++j) v->elements[j] = nullptr;
  v->capacity = slots;
  return true;
}

}  // namespace

vector* vector_create() {
  return static_cast<vector*>(std::calloc(1, sizeof(vector)));
}

void** vector_init(vector* v, vector_move_fn move_callback) {
  if (!v) return nullptr;
  v->move_callback = move_callback;
  v->count = 0;
  v->elements = static_cast<void**>(
      std::calloc(kInitialCapacity, sizeof(void*)));
  v->capacity = v->elements ? kInitialCapacity : 0;
  return v->elements;
}

int vector_len(const vector* v) { return v ? v->count : 0; }

int vector_add(vector* v, void* element) {
  if (!v) return -1;
  if (v->count >= v->capacity) {
    // A vector left without an array (failed init, or cleared) starts again
    // at the initial capacity.
    if (v->capacity > INT_MAX / 2) return -1;
    const int slots = v->capacity > 0 ? 2 * v->capacity : kInitialCapacity;
    if (!resize_elements(v, slots)) return -1;
  }
  v->elements[v->count++] = element;
  return 0;
}

void vector_set(vector* v, int index, void* element) {
  if (!v || index < 0 || index >= v->count) return;
  v->elements[index] = element;
}

void* vector_get(const vector* v, int index) {
  if (!v || index < 0 || index >= v->count) return nullptr;
  return v->elements[index];
}

void vector_delete(vector* v, int index) {
  if (!v || index < 0 || index >= v->count) return;
  const int n = v->count;
  v->elements[index] = nullptr;
  for (int j = index; j < n - 1; ++j) {
    v->elements[j] = v->elements[j + 1];
    if (v->move_callback) v->move_callback(v->elements[j], j);
    v->elements[j + 1] = nullptr;
  }
  v->count = n - 1;
  if (v->count > 0 && v->count == v->capacity / 4) {
    resize_elements(v, v->capacity / 2);  // on failure the larger array stays
  }
}

void vector_clear(vector* v) {
  if (!v) return;
  std::free(static_cast<void*>(v->elements));
  v->elements = nullptr;
  v->capacity = 0;
  v->count = 0;
}

void vector_free(vector** v) {
  if (!v || !*v) return;
  vector_clear(*v);
  std::free(static_cast<void*>(*v));
  *v = nullptr;
}

}  // namespace pm

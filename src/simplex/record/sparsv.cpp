// Allocation of the simplex's sparse work vectors.
#include <new>

#include "core/alloc.h"
#include "simplex/record/glp.h"

namespace pm {

sparsv* newsparsv(int capacity, bool with_values) {
  sparsv* vector = nullptr;
  char* raw = nullptr;
  if (CharCalloc(&raw, sizeof(sparsv), PM_HERE) != 0) return nullptr;
  vector = new (raw) sparsv();
  if (capacity > 0) {
    if (IntCalloc(&vector->ind, static_cast<alloc_count>(capacity), PM_HERE) != 0 ||
        (with_values &&
         DoubleCalloc(&vector->val, static_cast<alloc_count>(capacity), PM_HERE) != 0)) {
      freesparsv(&vector);
      return nullptr;
    }
  }
  return vector;
}

void freesparsv(sparsv** vector) {
  if (!vector || !*vector) return;
  pm_free(&(*vector)->ind);
  pm_free(&(*vector)->val);
  char* raw = reinterpret_cast<char*>(*vector);
  pm_free(&raw);
  *vector = nullptr;
}

}  // namespace pm

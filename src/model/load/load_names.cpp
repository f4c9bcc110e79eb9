// Loading of a model's names: title, objective and vector-set names, and the
// packed row, column and cone names (each name NUL-terminated, one after
// another, with the start offset of every name).
#include <cstring>

#include "core/alloc.h"
#include "core/api_guard.h"
#include "model/record/model.h"

namespace pm {
namespace {

int store_string(char** target, const char* text) {
  if (!text) return 0;
  char* copy = nullptr;
  const std::size_t length = std::strlen(text);
  if (CharMalloc(&copy, length + 1, PM_HERE)) return PMERR_OUT_OF_MEMORY;
  std::memcpy(copy, text, length + 1);
  pm_free(target);
  *target = copy;
  return 0;
}

bool list_complete(const char* const* names, int count) {
  if (!names) return true;
  for (int k = 0; k < count; ++k)
    if (!names[k]) return false;
  return true;
}

// One kind of names. The buffer gets max(needed, *stored_size) + extra
// bytes and the offsets `offset_count` zero-filled ints; *stored_size
// becomes max(needed, *stored_size) (needed alone when `keep_size` is
// false). On failure the kind is left without names.
int store_names(const char* const* names, int count, int offset_count, int extra,
                bool keep_size, char** text, int** offsets, int* stored_size) {
  pm_free(text);
  pm_free(offsets);
  long long needed = 0;
  for (int k = 0; k < count; ++k) needed += static_cast<long long>(std::strlen(names[k])) + 1;
  long long size = needed;
  if (keep_size && *stored_size > size) size = *stored_size;
  if (size + extra > 0x7fffffff) return PMERR_OUT_OF_MEMORY;
  *stored_size = 0;
  if (CharCalloc(text, static_cast<alloc_count>(size + extra), PM_HERE) ||
      IntCalloc(offsets, static_cast<alloc_count>(offset_count), PM_HERE)) {
    pm_free(text);
    pm_free(offsets);
    return PMERR_OUT_OF_MEMORY;
  }
  *stored_size = static_cast<int>(size);
  int position = 0;
  for (int k = 0; k < count; ++k) {
    const std::size_t length = std::strlen(names[k]);
    (*offsets)[k] = position;
    std::memcpy(*text + position, names[k], length + 1);
    position += static_cast<int>(length) + 1;
  }
  return 0;
}

int load_name_data(ModelRecord* model, const char* title, const char* objective_name,
                   const char* rhs_name, const char* range_name, const char* bound_name,
                   const char* const* row_names, const char* const* col_names,
                   const char* const* cone_names) {
  // A missing entry in a given list is refused before anything changes.
  if (!list_complete(row_names, model->n_cons) || !list_complete(col_names, model->n_vars) ||
      !list_complete(cone_names, model->n_cones))
    return PMERR_NULL_POINTER;
  if (int rc = store_string(&model->title, title)) return rc;
  if (int rc = store_string(&model->objective_name, objective_name)) return rc;
  if (int rc = store_string(&model->rhs_name, rhs_name)) return rc;
  if (int rc = store_string(&model->range_name, range_name)) return rc;
  if (int rc = store_string(&model->bound_name, bound_name)) return rc;
  // A name table built from the names replaced is stale: the next look-up
  // rebuilds it; pointer arrays into a replaced buffer are dropped.
  if (row_names && model->n_cons > 0) {
    PMfreeconHashMemory(model);
    pm_free(&model->row_name_pointers);
    if (int rc = store_names(row_names, model->n_cons, model->n_cons + 1, 1, true,
                             &model->row_name_text, &model->row_name_offsets,
                             &model->row_name_length))
      return rc;
  }
  if (col_names) {
    PMfreevarHashMemory(model);
    pm_free(&model->col_name_pointers);
    if (int rc = store_names(col_names, model->n_vars, model->n_vars, 0, true,
                             &model->col_name_text, &model->col_name_offsets,
                             &model->col_name_length))
      return rc;
  }
  if (cone_names && model->n_cones > 0) {
    PMfreeconeHashMemory(model);
    pm_free(&model->cone_name_pointers);
    if (int rc = store_names(cone_names, model->n_cones, model->n_cones + 1, 1, false,
                             &model->cone_name_text, &model->cone_name_offsets,
                             &model->cone_name_length))
      return rc;
  }
  return 0;
}

}  // namespace
}  // namespace pm

extern "C" PM_API int PMloadNameData(pPMmodel pModel, const char* pszTitle,
                                     const char* pszObjName, const char* pszRhsName,
                                     const char* pszRngName, const char* pszBndName,
                                     char** paszConNames, char** paszVarNames,
                                     char** paszConeNames) {
  if (!pModel) return PMERR_NULL_POINTER;
  return pm::api_guard([&] {
    return pm::load_name_data(pModel, pszTitle, pszObjName, pszRhsName, pszRngName, pszBndName,
                              paszConNames, paszVarNames, paszConeNames);
  });
}

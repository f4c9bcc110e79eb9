// Handles that a host-language binding keeps with library objects.
//
// The library stores these opaque pointers for the binding and hands them
// back; it never reads or frees what they point to. Environments, models,
// samplers and random generators each carry a table of 100 slots created on
// the first store; a model also has a record of twelve fixed slots. Working
// copies made for an owner model use the owner's tables, so handles the host
// stored on its model are visible from callbacks that receive a copy.
#include <array>
#include <atomic>

#include "core/alloc.h"
#include "core/api_guard.h"
#include "core/env.h"
#include "core/rng/rng.h"
#include "model/record/model.h"
#include "pemlo.h"
#include "stats/sampler.h"

namespace {

constexpr int kHandleSlots = 100;

// Slots used when a call names no object (a binding's debugging aid).
std::array<std::atomic<void*>, kHandleSlots> g_debug_handles{};

bool valid_index(int index) { return index >= 0 && index < kHandleSlots; }

ModelRecord* handle_owner(ModelRecord* model) {
  return model->owner_model ? model->owner_model : model;
}

// The slot array of an object, created when `create` is set. NULL with
// *error set when there is none (2009) or it cannot be made (2001).
void** handle_table(void* object, int type, bool create, int* error) {
  *error = 0;
  switch (type) {
    case 0: {
      auto* env = static_cast<EnvRecord*>(object);
      if (!env->host_handles && create) {
        void** table = nullptr;
        if (pm::CharPtrCalloc(reinterpret_cast<char***>(&table), kHandleSlots, PM_HERE)) {
          *error = PMERR_OUT_OF_MEMORY;
          return nullptr;
        }
        env->host_handles = table;
      }
      if (!env->host_handles) *error = PMERR_INFO_NOT_AVAILABLE;
      return static_cast<void**>(env->host_handles);
    }
    case 1: {
      ModelRecord* model = handle_owner(static_cast<ModelRecord*>(object));
      if (!model->host_handle_table && create &&
          pm::CharPtrCalloc(reinterpret_cast<char***>(&model->host_handle_table), kHandleSlots,
                            PM_HERE)) {
        *error = PMERR_OUT_OF_MEMORY;
        return nullptr;
      }
      if (!model->host_handle_table) *error = PMERR_INFO_NOT_AVAILABLE;
      return model->host_handle_table;
    }
    case 2:
    case 3: {
      std::vector<void*>& slots = type == 2 ? static_cast<SamplerRecord*>(object)->host_handles
                                            : static_cast<RGRecord*>(object)->host_handles;
      if (slots.empty() && create) slots.assign(kHandleSlots, nullptr);
      if (slots.empty()) {
        *error = PMERR_INFO_NOT_AVAILABLE;
        return nullptr;
      }
      return slots.data();
    }
    default:
      *error = PMERR_INFO_NOT_AVAILABLE;
      return nullptr;
  }
}

}  // namespace

PM_API int PMsetJavaHandle(void* object, int type, int index, void** handle) {
  return pm::api_guard([&]() -> int {
    if (!object) {
      if (valid_index(index) && handle) g_debug_handles[index].store(*handle);
      return PMERR_NULL_POINTER;
    }
    if (!handle) return 0;
    if (!valid_index(index)) return PMERR_INDEX_OUT_OF_RANGE;
    if (type < 0 || type > 3) return PMERR_INFO_NOT_AVAILABLE;
    int error = 0;
    void** table = handle_table(object, type, true, &error);
    if (!table) return error;
    table[index] = *handle;
    return 0;
  });
}

PM_API int PMgetJavaHandle(void* object, int type, int index, void** handle) {
  return pm::api_guard([&]() -> int {
    if (!object) {
      if (valid_index(index) && handle) *handle = g_debug_handles[index].load();
      return PMERR_NULL_POINTER;
    }
    if (!handle) return 0;
    if (!valid_index(index)) return PMERR_INDEX_OUT_OF_RANGE;
    int error = 0;
    void** table = handle_table(object, type, false, &error);
    if (!table) return error;
    // An environment's slot is answered even when empty; the others are not.
    if (type != 0 && !table[index]) return PMERR_INFO_NOT_AVAILABLE;
    *handle = table[index];
    return 0;
  });
}

PM_API int PMsetModelJavaHandles(pPMmodel pModel, void** h1, void** h2, void** h3, void** h4,
                                 void** h5, void** h6, void** h7, void** h8, void** h9,
                                 void** h10, void** h11, void** h12) {
  return pm::api_guard([&]() -> int {
    if (!pModel) return PMERR_NULL_POINTER;
    ModelRecord* model = handle_owner(pModel);
    if (!model->host_handle_record && pm::PMallocateJavaHandle(model))
      return PMERR_OUT_OF_MEMORY;
    void** const given[12] = {h1, h2, h3, h4, h5, h6, h7, h8, h9, h10, h11, h12};
    for (int k = 0; k < 12; ++k)
      if (given[k]) model->host_handle_record->slots[k] = *given[k];
    return 0;
  });
}

PM_API int PMgetModelJavaHandles(pPMmodel pModel, void** h1, void** h2, void** h3, void** h4,
                                 void** h5, void** h6, void** h7, void** h8, void** h9,
                                 void** h10, void** h11, void** h12) {
  return pm::api_guard([&]() -> int {
    if (!pModel) return PMERR_NULL_POINTER;
    const ModelRecord* model = handle_owner(pModel);
    if (!model->host_handle_record) return PMERR_INFO_NOT_AVAILABLE;
    void** const wanted[12] = {h1, h2, h3, h4, h5, h6, h7, h8, h9, h10, h11, h12};
    for (int k = 0; k < 12; ++k)
      if (wanted[k]) *wanted[k] = model->host_handle_record->slots[k];
    return 0;
  });
}

PM_API void* PMgetObjHandle(void* object, int kind, int selector) {
  if (!object) return nullptr;
  if (kind == 0) {
    return selector == -11 ? static_cast<EnvRecord*>(object)->log_user_data : nullptr;
  }
  if (kind != 1) return nullptr;
  const ModelRecord* model = handle_owner(static_cast<ModelRecord*>(object));
  switch (selector) {
    case -1: return reinterpret_cast<void*>(model->host_log_function);
    case -2: return reinterpret_cast<void*>(model->mip_callback);
    case -3: return reinterpret_cast<void*>(model->cbfunc);
    case -11: return model->log_user_data;
    case -12: return model->mip_callback_data;
    case -13: return model->cbdata;
    case -30: return model->presolved_model;
    default: return nullptr;
  }
}

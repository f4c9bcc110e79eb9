// String data of an instruction-list model: texts loaded in one call or one
// at a time and then built, each valued by its rank among the distinct
// texts (ascending byte order, from 1; equal texts share a value), so that
// the interpreter compares strings as numbers.
#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>

#include "core/api_guard.h"
#include "model/record/model.h"
#include "nlp/store/instr_store.h"

namespace pm {

namespace {

constexpr int kStringsNone = 0;     // no strings
constexpr int kStringsAdding = -1;  // texts added one at a time, not built yet
constexpr int kStringsBuilt = 1;    // values and ranks computed

int string_state(const ModelRecord* model) {
  const InstructionRecord* s = model->instructions;
  return s && s->strings ? s->strings->state : kStringsNone;
}

bool has_rows_or_columns(const ModelRecord* model) { return model->n_cons > 0 || model->n_vars > 0; }

// The model's string list, created (with the store) when missing.
int string_list(ModelRecord* model, StringData** out) {
  if (!model->instructions)
    if (int rc = PMallocateInstruction(model)) return rc;
  InstructionRecord& s = *model->instructions;
  if (!s.strings) s.strings = std::make_unique<StringData>();
  *out = s.strings.get();
  return 0;
}

int check_text(const ModelRecord* model, const char* text) {
  const std::size_t n = std::strlen(text);
  return n >= 1 && n <= static_cast<std::size_t>(model->pars.string_lenlmt) ? 0 : PMERR_STRING_TOO_LONG;
}

// Values and ranks from the texts.
void build_values(StringData& d) {
  const std::size_t n = d.texts.size();
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return std::strcmp(d.texts[static_cast<std::size_t>(a)].c_str(), d.texts[static_cast<std::size_t>(b)].c_str()) < 0;
  });
  d.values.assign(n, 0.0);
  d.ranks.assign(n, 0);
  d.entries = order;
  double value = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const int at = order[k];
    if (k == 0 || d.texts[static_cast<std::size_t>(at)] != d.texts[static_cast<std::size_t>(order[k - 1])]) value += 1;
    d.values[static_cast<std::size_t>(at)] = value;
    d.ranks[static_cast<std::size_t>(at)] = static_cast<int>(k);
  }
  d.state = kStringsBuilt;
}

}  // namespace

int instr_build_strings_if_adding(ModelRecord* model) {
  if (string_state(model) != kStringsAdding) return 0;
  return api_guard([&]() -> int {
    build_values(*model->instructions->strings);
    return 0;
  });
}

}  // namespace pm

extern "C" PM_API int PMloadStringData(pPMmodel model, int n, char** texts) {
  return pm::api_guard([&]() -> int {
    if (!model || (!texts && n > 0)) return PMERR_NULL_POINTER;
    if (pm::has_rows_or_columns(model)) return PMERR_ALREADY_LOADED;
    if (pm::string_state(model) != pm::kStringsNone) return PMERR_STRING_ALREADY_LOADED;
    for (int k = 0; k < n; ++k) {
      if (!texts[k]) return PMERR_NULL_POINTER;
      if (int rc = pm::check_text(model, texts[k])) return rc;
    }
    StringData* d = nullptr;
    if (int rc = pm::string_list(model, &d)) return rc;
    *d = StringData{};
    for (int k = 0; k < n; ++k) d->texts.emplace_back(texts[k]);
    pm::build_values(*d);
    return 0;
  });
}

extern "C" PM_API int PMloadString(pPMmodel model, char* text) {
  return pm::api_guard([&]() -> int {
    if (!model || !text) return PMERR_NULL_POINTER;
    if (pm::has_rows_or_columns(model)) return PMERR_ALREADY_LOADED;
    if (pm::string_state(model) == pm::kStringsBuilt) return PMERR_STRING_ALREADY_LOADED;
    if (int rc = pm::check_text(model, text)) return rc;
    StringData* d = nullptr;
    if (int rc = pm::string_list(model, &d)) return rc;
    d->texts.emplace_back(text);
    d->state = pm::kStringsAdding;
    return 0;
  });
}

extern "C" PM_API int PMbuildStringData(pPMmodel model) {
  return pm::api_guard([&]() -> int {
    if (!model) return PMERR_NULL_POINTER;
    if (pm::has_rows_or_columns(model)) return PMERR_ALREADY_LOADED;
    if (pm::string_state(model) == pm::kStringsBuilt) return PMERR_STRING_ALREADY_LOADED;
    if (pm::string_state(model) != pm::kStringsAdding) return 0;
    pm::build_values(*model->instructions->strings);
    return 0;
  });
}

extern "C" PM_API int PMgetStringValue(pPMmodel model, int index, double* value) {
  return pm::api_guard([&]() -> int {
    if (!model || !value) return PMERR_NULL_POINTER;
    if (pm::string_state(model) != pm::kStringsBuilt) return PMERR_STRING_NOT_LOADED;
    const StringData& d = *model->instructions->strings;
    if (index < 0 || index >= static_cast<int>(d.values.size())) return PMERR_INFO_NOT_AVAILABLE;
    *value = d.values[static_cast<std::size_t>(index)];
    return 0;
  });
}

extern "C" PM_API int PMdeleteStringData(pPMmodel model) {
  return pm::api_guard([&]() -> int {
    if (!model) return PMERR_NULL_POINTER;
    if (pm::string_state(model) != pm::kStringsBuilt) return PMERR_STRING_NOT_LOADED;
    // the texts go; values and ranks stay for the code that pushes strings
    model->instructions->strings->texts.clear();
    model->instructions->strings->entries.clear();
    return 0;
  });
}

extern "C" PM_API int PMdeleteString(pPMmodel model) {
  return pm::api_guard([&]() -> int {
    if (!model) return PMERR_NULL_POINTER;
    if (pm::string_state(model) != pm::kStringsBuilt) return PMERR_STRING_NOT_LOADED;
    *model->instructions->strings = StringData{};
    return 0;
  });
}

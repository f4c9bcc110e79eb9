// Small pieces shared by the writers that print a loaded model as text.
#pragma once

#include <cstdio>
#include <memory>

#include "model/record/model.h"

namespace pm {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Entries in use of column j (the column-wise matrix may hold free room
// after them).
inline int column_length(const ModelRecord* m, int j) {
  return m->column_lengths ? m->column_lengths[j] : m->column_starts[j + 1] - m->column_starts[j];
}

// Name k of a name table when names are used and the name is not empty,
// else NULL.
inline const char* used_name(bool use_names, const char* text, const int* offsets, int k) {
  if (!use_names || !text || !offsets) return nullptr;
  const char* s = text + offsets[k];
  return *s ? s : nullptr;
}

}  // namespace pm

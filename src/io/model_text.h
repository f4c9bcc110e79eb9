// Small pieces shared by the writers that print a loaded model as text.
#pragma once

#include <cstdio>
#include <memory>
#include <vector>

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

// Row-wise index of a model's column-wise matrix: the entries of row i are
// slots row_starts[i] .. row_starts[i+1]-1, in ascending column order, each
// with its column and its position in the column-wise arrays.
struct TextRowIndex {
  std::vector<int> row_starts;      // rows + 1
  std::vector<int> entry_column;    // column of each slot
  std::vector<int> entry_position;  // position of each slot in values/row_indices

  void build(const ModelRecord* m) {
    const std::size_t rows = static_cast<std::size_t>(m->n_cons);
    row_starts.assign(rows + 1, 0);
    for (int j = 0; j < m->n_vars; ++j) {
      const int start = m->column_starts[j];
      for (int p = start; p < start + column_length(m, j); ++p)
        ++row_starts[static_cast<std::size_t>(m->row_indices[p]) + 1];
    }
    for (std::size_t i = 0; i < rows; ++i) row_starts[i + 1] += row_starts[i];
    entry_column.assign(static_cast<std::size_t>(row_starts[rows]), 0);
    entry_position.assign(entry_column.size(), 0);
    std::vector<int> next(row_starts.begin(), row_starts.end() - 1);
    for (int j = 0; j < m->n_vars; ++j) {
      const int start = m->column_starts[j];
      for (int p = start; p < start + column_length(m, j); ++p) {
        const std::size_t slot =
            static_cast<std::size_t>(next[static_cast<std::size_t>(m->row_indices[p])]++);
        entry_column[slot] = j;
        entry_position[slot] = p;
      }
    }
  }
};

}  // namespace pm

// MPS writer helpers: number formatting, generated names, path extensions.
#pragma once

#include <cstddef>

#include "pemlo.h"

namespace pm {

// Formats x into at most `width` characters (0 or less: 22) with "%.*G"
// (x = 0 or |x| >= 0.002) or "%.*E" (0 < |x| < 0.002), lowering the
// precision until it fits; always in the C locale. `buffer` must hold at
// least width + 1 bytes (64 suffice for any width up to 60). Returns the
// buffer, or NULL when no form fits (also for widths 1 to 5).
char* free_fmt(int width, char* buffer, double x);

// The type letter of a generated column name: 'C' or 'S' as stored, else
// 'B' when the bounds are exactly 0 and 1 and 'I' otherwise; 'C' without
// column types.
char pmi_vtype(const ModelRecord* model, int column);

// Copies `path` into `target` with its extension (from the last '.' of the
// file name, folders not counted) replaced by `extension` ('.' kept when the
// extension has none; appended when the file name has no '.'). NULL
// arguments leave the target unchanged. `target` must hold strlen(path) +
// strlen(extension) + 2 bytes.
void pmi_strcpy_newext(char* target, const char* path, const char* extension);

}  // namespace pm

// The static parameter catalogue `parlist` (rows from param_catalogue.inc).
#pragma once

#include "core/param/param_table.h"

namespace pm {

// The catalogue: PM_PARAM_COUNT rows followed by a terminating row (id 0,
// NULL macro name). Sorted by id and marked with PM_PARCLASS_ENV in its first
// row once per process by parlist_prepare().
extern PamItem parlist[];
constexpr int kParlistRows = 462;

// Orders two rows by ascending id.
int parlist_cmp(const PamItem* a, const PamItem* b);

// Sorts the catalogue by id and sets the class mark of its first row; runs
// its work once per process however many threads call it.
void parlist_prepare();

// Number of catalogue rows before the terminator, and the sum of their macro
// name lengths (at least 12 per name).
int parlist_count();
int parlist_name_length();

}  // namespace pm

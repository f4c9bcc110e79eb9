// Parameter key files: lines "NAME = value" read for the rows of a
// parameter table and set on a model or an environment.
#pragma once

namespace pm {

// Scans the file (NULL: "pemlo.par" in the current folder) for the key:
// 1 and the value stored when found, -1 when absent, -2 when the file
// cannot be opened.
int load_int_keystring(const char* path, int* value, const char* key);
int load_double_keystring(const char* path, double* value, const char* key);

}  // namespace pm

// Path splitting and macro expansion of file names, and small model counts
// shared by the readers and the simplex methods.
#pragma once

#include <cstddef>

struct GLP;
struct ModelRecord;

namespace pm {

// Splits `path` at its last separator ('\\' or '/'): the file name into
// `file`, the directory into `dir` and its last component (lowered) into
// `lastdir`; `lastdir` and `dir` may be NULL. Without a separator the path is
// appended to `file` and both directory parts become ".".
void break_path_name(const char* path, char* lastdir, char* file, char* dir);
// As above into a directory (lowered) and a file name; false for NULL input.
bool break_full_path_name(const char* path, char* dir, char* file);
// Expands a leading "$NAME" up to the first separator from the environment
// into `out`; the length of the expanded text, or 0 (out = path).
int PMparseMacroName(const char* path, char* out);
// Lowers 'A'..'Z' in place; the address of the terminating zero (NULL for NULL).
char* lowercase(char* text);
// Number of empty columns of the model: no linear nonzero, an objective
// coefficient below 1e-16 in magnitude and no nonlinear entry; 0 while the
// model is inside a callback that forbids data queries (negative marker) or
// has no columns.
int count_empty_lpcols(const ModelRecord* model);
// Number of integer columns of the branch-and-bound search that owns the
// record's model; 0 while none does.
int pmi_numint(const GLP* glp);

}  // namespace pm

#include "pemlo.h"  // PMbreakPathName, PMbreakFullPathName

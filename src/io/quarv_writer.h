// Quarv writer: a loaded model as a model in the Quarv modelling language.
// Linear and quadratic models are written here; models given as
// instruction lists go to the expression-tree writer.
#pragma once

#include <cstdio>
#include <vector>

#include "pemlo.h"

namespace pm {

// Longest path the Quarv writers open: a 255-byte buffer with its NUL. A
// longer path is refused with 2002 (cutting it would write another file).
inline constexpr int kQuarvMaxPathLength = 254;
// Longest name copy, its NUL included.
inline constexpr int kQuarvMaxNameLength = 256;

// Replaces every blank, tab, line feed, carriage return, '+', '-', '<',
// '>', '=', '!', '.' and ']' of `name` by '_' in place (NULL: nothing).
void quarvfyname(char* name);

// The written name of column j: with `use_names` and a non-empty stored
// name, its first name_length - 1 characters (name_length at most
// kQuarvMaxNameLength) cleaned by quarvfyname; else "C%07d" with the index.
// `buffer` holds kQuarvMaxNameLength bytes at least; returns it.
const char* quarv_column_name(const ModelRecord* model, int j, bool use_names, int name_length,
                              char* buffer);

// Copies at most name_length - 1 characters (name_length clamped to 1 ..
// kQuarvMaxNameLength) of `source` into `buffer` and cleans them with
// quarvfyname; returns the buffer.
const char* quarv_clean_copy(const char* source, int name_length, char* buffer);
// Longest used name of a kind plus 1, at most kQuarvMaxNameLength (1
// without names).
int quarv_longest_name(bool use_names, const char* text, const int* offsets, int count);
// The first non-empty quadratic block of every row (slot 0 the objective,
// slot r + 1 row r), -1 for none.
std::vector<int> quarv_first_blocks(const ModelRecord* m);
// False when the record lacks an array that a loaded model has (treated as
// not loaded rather than read).
bool quarv_has_model_data(const ModelRecord* m);

// Writes quadratic block `block` of the model as
//    +0.500000*(
//    +q*a*b          one line per entry in stored order, q doubled when the
//                    two written names differ; an empty line after every
//                    fifth entry
//   )                two blanks before, one after, no line feed
// with `separator` in place of '*' between the factors. Column names as
// quarv_column_name gives them. Returns 0.
int PMappendQMatrix(const ModelRecord* model, int block, int use_names, std::FILE* file,
                    int name_length, char separator);

// The linear writer: objective, rows with their quadratic blocks, bounds
// and integer marks. 0 or an error code (2009 model not loaded or busy,
// 2002 file not created, 2007 objective sense, 2004 row sense).
int pmi_writelp_qrvfile(ModelRecord* model, const char* path);

// The expression-tree writer for models given as instruction lists: 0 or an
// error code.
int xtr_write_qrvfile(ModelRecord* model, const char* path);

}  // namespace pm

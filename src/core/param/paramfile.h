// Parameter files: the text layout written by PMwriteModelParameter and
// PMwriteEnvParameter, the strict reader behind PMreadModelParameter and
// PMreadEnvParameter, and the look-ups of parameters by id, name and keyword.
//
// Read syntax: one setting per line, "NAME = value" with optional blanks,
// NAME the macro name exactly as in the catalogue; blank lines and lines
// whose first non-blank character is "!" are ignored. The first line that
// names a parameter wins. A file is refused as a whole (nothing applied)
// when a line is not a setting, names an unknown parameter (2074), holds an
// unreadable value (2025) or a value the setter refuses (its code).
#pragma once

#include <string>

#include "pemlo.h"

struct PamItem;

namespace pm {

// Where and why a parameter file was refused.
struct ParamFileError {
  int code = 0;      // 0 when the file was applied
  int line = 0;      // 1-based line number; 0 when no line is at fault
  std::string text;  // the offending line
};

// Reads and applies a parameter file to a model or an environment; on
// failure nothing is changed and `error` (when given) tells the line.
int read_model_param_file(ModelRecord* model, const char* path, ParamFileError* error);
int read_env_param_file(EnvRecord* env, const char* path, ParamFileError* error);

// Catalogue look-ups (the catalogue is sorted by id).
const PamItem* param_row_by_id(int id);
const PamItem* param_row_by_name(const char* name, bool ignore_case);
// The catalogue row of a name or of an old name of the rename list (both
// compared ignoring case); NULL when neither gives a row.
const PamItem* param_row_by_any_name(const char* name);

// Value text of a double parameter: "%g" when that reads back exactly, else
// the shortest "%.<p>g" that does (locale-independent).
std::string param_double_text(double value);

// 1 when a parameter-file name is a number (see PMwriteModelParameter).
int param_name_is_number(const char* name);
// "<name without its extension>.param.csv".
std::string param_csv_name(const char* name);

}  // namespace pm

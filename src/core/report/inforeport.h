// Formatted information reports: one header text of column labels and one
// value text per call, from a list of report rows (information items and
// model parameters, each with its own printf-style format).
//
// A row's format holds exactly one conversion of the item's kind: d, i or u
// for integer items, e, f or g for doubles, s for texts, with flags, a width
// and a precision (no '*', no length modifier, no %n); "%%" stands for a
// percent sign. Any other format is refused with 2025 before anything is
// printed. The formats are never handed to printf as they come: the literal
// text around the conversion is copied and only the rebuilt conversion is
// formatted.
#pragma once

#include <string>
#include <vector>

#include "pemlo.h"

// One report row; the built-in tables and the rows of a format file share
// this layout. A row whose key is empty ends a table.
struct InfoFmtRow {
  int id;               // information item id or parameter id
  char key[61];         // macro name of the item; its kind comes from its text
  char label[256];      // column title
  char format[13];      // printf-style format with the column separator
  char sql_format[14];  // text items when PM_IPARAM_FMT_ISSQL is 1 (" ? ": none)
};

namespace pm {

constexpr int kInfoFmtRowLimit = 177;  // rows of a format file, terminator included

enum class InfoKind { kNone, kDoubleInfo, kIntInfo, kTextInfo, kDoubleParam, kIntParam };
// Kind of a key: contains "DINFO", "IINFO", "SINFO", "DPARAM", "IPARAM" (tested in
// that order), else kNone.
InfoKind info_kind_of(const char* key);

// A parsed format: literal text, the one conversion, literal text.
struct InfoFormat {
  std::string prefix;
  std::string flags;
  int width = -1;
  int precision = -1;
  char conversion = 0;
  std::string suffix;
};
// 0 and `out` filled, or PMERR_ERROR_IN_INPUT.
int parse_info_format(const char* format, InfoKind kind, InfoFormat* out);
// Prints with a parsed format (at most 255 characters).
std::string format_int(const InfoFormat& f, int value);
std::string format_double(const InfoFormat& f, double value);
// Texts: when the conversion stands inside single quotes, each quote of the
// text is doubled (after the precision has cut it).
std::string format_text(const InfoFormat& f, const char* text);
// The label in the column's width: the conversion printed as %s without
// flags other than '-'.
std::string format_label(const InfoFormat& f, const char* label);

// Where item values come from. Each function returns 0 or an error code.
struct InfoSource {
  int (*lookup)(const char* key, int* id);  // key name -> information item id
  int (*get_int)(ModelRecord* model, int id, int* value);
  int (*get_double)(ModelRecord* model, int id, double* value);
  int (*get_text)(ModelRecord* model, int id, char* buffer);  // 256 bytes
};
// The library's information items, read through PMgetInfo.
const InfoSource& default_info_source();

// The report engine over a table ended by an empty key: 2025 for a format
// that does not fit its item (nothing printed), else the code of the last
// value look-up.
int info_report(ModelRecord* model, const InfoFmtRow* table, const InfoSource& source, std::string* values,
                std::string* header);
int PMI_get_info_byfmt(ModelRecord* model, const InfoFmtRow* table, char* values, char* header);
// Table 10: the parameters of the fixed list as "%g, " / "%d, " values and
// "%s, " macro names, the final ", " removed.
int param_report(ModelRecord* model, std::string* names, std::string* values);
int PMI_get_param_byfmt(ModelRecord* model, char* names, char* values);

// Reads a format file into rows (terminating row included): 0, 2002 when it
// cannot be opened, 2015 for a line with more than three tokens, 2025 for a
// token longer than its field.
int read_info_format_file(const char* path, std::vector<InfoFmtRow>* rows);

// The built-in table of a table number (0 to 9, 11 to 16), NULL for others;
// rows are filled on first use.
const InfoFmtRow* info_builtin_table(int table);
// Ids of the parameters that table 10 reports.
const std::vector<int>& info_param_list();

// PMgetFormattedInfo with a chosen value source; outputs are cut to
// PM_MAX_FORMATTED_INFO_LENGTH - 1 characters.
int get_formatted_info(ModelRecord* model, const char* format_file, char* header, char* values, int table,
                       const InfoSource& source);

}  // namespace pm

// The row store of the algebraic text readers: the LP-format reader, the
// hand-written Pemlo reader and the grammar-driven Pemlo reader collect a
// model row by row (the objective first) with its columns, bounds and type
// letters, then turn it into column-wise form (PMtransposeModel) and load
// it into the model through the ordinary loaders, so that a failed read
// leaves the model as empty as it found it.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "pemlo.h"

struct ModelRecord;

namespace pm {

inline constexpr double kTextInfinity = 1e30;

// Bound kinds of pmi_putBoundByIndex.
enum TextBoundKind : int {
  kBoundLower = 0,
  kBoundUpper = 1,
  kBoundSymmetric = 3,  // upper to the value, lower to its negative
  kBoundFixed = 4,
};

// Column-wise form of a row store, as PMloadLPData takes it.
struct TextColumnForm {
  std::vector<double> cost;    // one per column
  std::vector<int> starts;     // columns + 1
  std::vector<int> rows;       // row index of each entry, ascending within a column
  std::vector<double> values;  // value of each entry
};

struct TextReaderRecord {
  // columns
  std::unordered_map<std::string, int> name_index;  // column name -> column index
  std::vector<std::string> col_names;              // column names in index order
  std::vector<double> lower;                       // lower bound per column (default 0)
  std::vector<double> upper;                       // upper bound per column (default 1e30)
  std::vector<char> types;                         // 'C', 'B' or 'I' per column
  // rows, held row-wise: row 0 the objective, row r >= 1 constraint r - 1
  std::vector<int> row_starts{0};                  // row r holds entries row_starts[r] .. [r+1]-1
  std::vector<int> entry_cols;                     // column of each stored entry
  std::vector<double> entry_values;                // coefficient of each stored entry
  std::vector<double> rhs;                         // right-hand side per constraint
  std::vector<char> senses;                        // 'L', 'G' or 'E' per constraint
  std::vector<std::string> row_names;              // name per constraint ("" none)
  int objective_sense = 1;                         // 1 minimize, -1 maximize
  double objective_constant = 0.0;                 // constant of the objective
  bool objective_stored = false;                   // row 0 is in the store
  std::string title;                               // model title ("" none)
  bool has_title = false;                          // a title was read
  // the row being read
  std::vector<std::pair<int, double>> terms;       // (column, coefficient) in reading order
  std::vector<int> merge_position;                 // per column: position in `terms` + 1, 0 none

  int rows() const { return static_cast<int>(row_starts.size()) - 1; }
  int columns() const { return static_cast<int>(col_names.size()); }
};

// Index of column `name`; a new column (index = columns so far, default
// bounds and type) when it is unknown and `add` is set; -1 when unknown and
// not added.
int pmi_findColumn(TextReaderRecord* reader, std::string_view name, bool add);
// Appends a term to the row being read; -1 for a negative column.
int pmi_insertTermByIndex(TextReaderRecord* reader, int column, double value);
// Stores the row terms as the objective (row 0) with sense 1 or -1.
int pmi_putObjective(TextReaderRecord* reader, int sense);
// Stores the row terms as the next constraint ('L', 'G' or 'E').
int pmi_putConstraint(TextReaderRecord* reader, char sense, std::string_view name, double rhs);
// Sets a bound of a column (kind: TextBoundKind): 0, 2015 for another kind,
// 2014 for a column that does not exist.
int pmi_putBoundByIndex(TextReaderRecord* reader, int column, int kind, double value);
// Sets a column's type letter: 0 or 2014.
int pmi_changeVarTypeByIndex(TextReaderRecord* reader, int column, char letter);
// The constraint name repeated first among the non-empty names, or NULL.
const std::string* pmi_repeatedRowName(const TextReaderRecord& reader);
// Turns the row store into column-wise form (the objective into costs):
// within a column the row indexes ascend. 0, or 2003 for a repeated
// non-empty row name.
int PMtransposeModel(const TextReaderRecord& reader, TextColumnForm* out);
// Reading state of the terms of one row, carried across the lines of a
// row that spans several lines.
struct TermState {
  double coefficient = 1.0;  // pending sign and number of the next term
  bool number = false;       // a number is pending (no name after it yet)
  bool after_name = false;   // the last token was a name
  char sense = 0;            // constraints: the sense read, the right-hand side due
  double rhs = 0.0;          // constraints: the right-hand side once read
  std::string row_name;      // constraints: the name given on one of its lines
};

// Name characters of one text kind.
struct TextNameRules {
  const char* start;        // non-letters that may start a name
  const char* terminators;  // characters that end a name
};

// Outcome of pmi_parseTerms for one token line.
enum class TermOutcome { kLineDone, kRowComplete, kError };

// Parses the terms of a compacted token line into the row being read. In
// the objective every term is kept and a number without a name is the
// objective constant; in a constraint zero terms are dropped, a sense and
// a plain number end the row (kRowComplete: the rest of the line is not
// read). kError for a token out of place or a token over the length limit.
TermOutcome pmi_parseTerms(TextReaderRecord* reader, const char* tokens, bool objective,
                           const TextNameRules& rules, TermState* state);
// Ends the objective: a pending number becomes part of the constant; false
// when a name or sense is still incomplete.
bool pmi_endObjective(TextReaderRecord* reader, TermState* state);
// Reads a name up to a terminator into `name`: false when none stands at
// the cursor or it is longer than the token limit.
bool pmi_readName(const char** cursor, const TextNameRules& rules, std::string* name);

// Loads the read model into an empty model: LP data, names (title given or
// `default_title`), type letters. 0 or the loaders' code; on failure the
// model is emptied again.
int pmi_loadTextModel(ModelRecord* model, const TextReaderRecord& reader,
                      const std::string& default_title);

}  // namespace pm

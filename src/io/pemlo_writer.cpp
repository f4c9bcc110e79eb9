// Pemlo text writer: a loaded model's objective, rows, bounds and integer
// marks as Pemlo text, and the explicit dual of a linear model the same way.
//
// Layout of a written file:
//   MINIMIZE (or MAXIMIZE)
//      +2 x                 one line per column, zero costs included
//      +0 y
//      +1.5                 the objective constant, when not 0
//
//   SUBJECT TO
//   c1)   +1 x             the first term on the row's own line
//      +1 y
//      < +4                 sense and right-hand side (a blank before the LF)
//
//   END
//   SLB          x +1       bounds, names right-aligned in 8
//   SUB   x +3
//   FREE        y
//   INT         b
//   GIN         k
// A row whose sense is not E, G or L is written commented out ('!' before
// every line of it, its header included), so the file still reads back.
//
// Numbers are the shortest fixed-point texts that read back as the same
// double (no exponent: the grammar-driven reader takes none). A column name
// that does not start with a letter or a name character the readers accept
// at a name's start (117FHR would read as the coefficient 117 and the name
// FHR) is written with a leading '_'; a name that becomes equal to an
// earlier one of its kind through the replaced characters gets "_<index>".
#include "io/pemlo_writer.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/api_guard.h"
#include "io/mps_writer.h"
#include "io/model_text.h"
#include "model/record/model.h"

namespace pm {

namespace {

constexpr double kInf = 1e30;
// Longest path the writer opens: a 255-byte buffer with its NUL.
constexpr std::size_t kMaxPathLength = 254;

bool is_bad_name_char(char c) {
  switch (c) {
    case ' ':
    case '\t':
    case '\n':
    case '\r':
    case '+':
    case '-':
    case '<':
    case '>':
    case '=':
    case '!':
    case ')':
      return true;
    default:
      return false;
  }
}

}  // namespace

int pmi_strncpy_rmbad(char* destination, const char* source, int length) {
  if (!destination || !source || length <= 0) return 0;
  std::strncpy(destination, source, static_cast<std::size_t>(length));
  int n = 0;
  for (; n < length && destination[n]; ++n)
    if (is_bad_name_char(destination[n])) destination[n] = '_';
  return n;
}

char* pemlo_number(char* buffer, double x) {
  // std::to_chars never consults the locale; its fixed form without a
  // precision is the shortest fixed text that reads back as x.
  char* const last = buffer + kPemloNumberSize - 1;
  char* begin = buffer + 1;
  const std::to_chars_result r = std::to_chars(begin, last, x, std::chars_format::fixed);
  if (r.ec != std::errc()) {
    std::snprintf(buffer, kPemloNumberSize, "%+.17g", x);  // not reached for doubles
    return buffer;
  }
  char* end = r.ptr;
  if (*begin != '-') {
    --begin;
    *begin = '+';
  }
  *end = '\0';
  if (begin != buffer) std::memmove(buffer, begin, static_cast<std::size_t>(end - begin) + 1);
  return buffer;
}

bool pemlo_name_start_ok(const char* name) {
  const char c = name[0];
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  if (c == '\0' || !std::strchr("\"#$%&(,.;?@_'`{}~", c)) return false;
  // a period before a digit, sign or period would start a number
  return !(c == '.' && name[1] && std::strchr("0123456789+-.", name[1]));
}

namespace {

// Two names that differ only in replaced characters (GP+++ 0R and GP--- 0R)
// would read back as one: a name already written gets "_<index>" (and a
// counter, should that be taken too).
void make_unique(std::string* name, int index, std::unordered_set<std::string>* taken) {
  if (taken->insert(*name).second) return;
  const std::string base = *name + "_" + std::to_string(index);
  *name = base;
  for (int k = 1; !taken->insert(*name).second; ++k) *name = base + "_" + std::to_string(k);
}

class PemloWriter {
 public:
  PemloWriter(ModelRecord* model, std::FILE* out) : model_(model), out_(out) {}
  int write();

 private:
  const char* num(double x) { return pemlo_number(number_, x); }
  const char* row_name(int i) {
    return used_name(use_names_, model_->row_name_text, model_->row_name_offsets, i);
  }
  const char* col_name(int j) {
    return used_name(use_names_, model_->col_name_text, model_->col_name_offsets, j);
  }

  ModelRecord* model_;
  std::FILE* out_;
  bool use_names_ = true;
  char number_[kPemloNumberSize];
};

int PemloWriter::write() {
  ModelRecord* const m = model_;
  use_names_ = m->pars.use_namedata != 0;
  const int n = m->n_vars;
  const int rows = m->n_cons;
  const std::size_t nn = static_cast<std::size_t>(n);
  const std::size_t mm = static_cast<std::size_t>(rows);

  // Row-wise index: per row its entries as (column, position), columns
  // ascending. The longest used names are measured on the way.
  std::vector<int> row_starts(mm + 1, 0);
  std::size_t longest_col = 0;
  std::size_t longest_row = 0;
  for (int j = 0; j < n; ++j) {
    const int start = m->column_starts[j];
    const int length = column_length(m, j);
    for (int p = start; p < start + length; ++p) ++row_starts[static_cast<std::size_t>(m->row_indices[p]) + 1];
    if (const char* s = col_name(j)) longest_col = std::max(longest_col, std::strlen(s));
  }
  for (int i = 0; i < rows; ++i)
    if (const char* s = row_name(i)) longest_row = std::max(longest_row, std::strlen(s));
  for (std::size_t i = 0; i < mm; ++i) row_starts[i + 1] += row_starts[i];
  std::vector<int> entry_column(static_cast<std::size_t>(row_starts[mm]));
  std::vector<int> entry_position(entry_column.size());
  {
    std::vector<int> next(row_starts.begin(), row_starts.end() - 1);
    for (int j = 0; j < n; ++j) {
      const int start = m->column_starts[j];
      const int length = column_length(m, j);
      for (int p = start; p < start + length; ++p) {
        const std::size_t slot = static_cast<std::size_t>(next[static_cast<std::size_t>(m->row_indices[p])]++);
        entry_column[slot] = j;
        entry_position[slot] = p;
      }
    }
  }

  // Column names as written: the used name with its bad characters
  // replaced, else the type letter and the index.
  std::vector<std::string> columns(nn);
  std::vector<char> name_buffer(std::max(longest_col, longest_row) + 1);
  const int name_length = static_cast<int>(name_buffer.size());
  std::unordered_set<std::string> taken;
  for (int j = 0; j < n; ++j) {
    std::string& out = columns[static_cast<std::size_t>(j)];
    if (const char* s = col_name(j)) {
      const int k = pmi_strncpy_rmbad(name_buffer.data(), s, name_length);
      out.assign(name_buffer.data(), static_cast<std::size_t>(k));
      // a name that would not read back as one name gets a leading '_'
      if (!pemlo_name_start_ok(out.c_str())) out.insert(out.begin(), '_');
    } else {
      char generated[32];
      std::snprintf(generated, sizeof generated, "%c%07d", pmi_vtype(m, j), j);
      out = generated;
    }
    make_unique(&out, j, &taken);
  }
  // Row names likewise (a row header reads any word before its ')').
  std::vector<std::string> row_text(mm);
  taken.clear();
  for (int i = 0; i < rows; ++i) {
    std::string& out = row_text[static_cast<std::size_t>(i)];
    if (const char* s = row_name(i)) {
      const int k = pmi_strncpy_rmbad(name_buffer.data(), s, name_length);
      out.assign(name_buffer.data(), static_cast<std::size_t>(k));
    } else {
      char generated[32];
      std::snprintf(generated, sizeof generated, "R%07d", i);
      out = generated;
    }
    make_unique(&out, i, &taken);
  }

  // Objective.
  const int sense = m->pars.objsense;
  if (sense == 1)
    std::fputs("MINIMIZE\n", out_);
  else if (sense == -1)
    std::fputs("MAXIMIZE\n", out_);
  else
    return PMERR_INVALID_OBJSENSE;
  for (int j = 0; j < n; ++j)
    std::fprintf(out_, "   %s %s\n", num(m->objective[j]), columns[static_cast<std::size_t>(j)].c_str());
  if (m->objective_constant != 0.0)
    std::fprintf(out_, "   %s\n", num(m->objective_constant));

  // Constraints.
  std::fputs("\nSUBJECT TO\n", out_);
  for (int i = 0; i < rows; ++i) {
    const char letter = m->row_senses[i];
    const char sense_char = letter == 'E' ? '=' : letter == 'G' ? '>' : letter == 'L' ? '<' : '~';
    const char* prefix = sense_char == '~' ? "!" : "";
    std::fprintf(out_, "%s%s)", prefix, row_text[static_cast<std::size_t>(i)].c_str());
    const std::size_t ii = static_cast<std::size_t>(i);
    for (int p = row_starts[ii]; p < row_starts[ii + 1]; ++p) {
      const std::size_t e = static_cast<std::size_t>(p);
      std::fprintf(out_, "%s   %s %s\n", prefix, num(m->values[entry_position[e]]),
                   columns[static_cast<std::size_t>(entry_column[e])].c_str());
    }
    std::fprintf(out_, "%s   %c %s \n", prefix, sense_char, num(m->rhs[i]));
  }
  std::fputs("\nEND\n", out_);

  // Bounds.
  for (int j = 0; j < n; ++j) {
    const char* name = columns[static_cast<std::size_t>(j)].c_str();
    const double lower = m->lower_bounds[j];
    const double upper = m->upper_bounds[j];
    if (lower > -kInf) {
      if (lower != 0.0) std::fprintf(out_, "SLB   %8s %s\n", name, num(lower));
      if (upper < kInf) std::fprintf(out_, "SUB   %s %s\n", name, num(upper));
    } else if (upper < kInf) {
      std::fprintf(out_, "SLB   %8s %s\n", name, num(-kInf));
      std::fprintf(out_, "SUB   %s %s\n", name, num(upper));
    } else {
      std::fprintf(out_, "FREE %8s\n", name);
    }
  }

  // Integer marks.
  if (m->column_types) {
    for (int j = 0; j < n; ++j) {
      const char t = m->column_types[j];
      if (t != 'I' && t != 'B') continue;
      const bool binary =
          t == 'B' || (m->lower_bounds[j] == 0.0 && m->upper_bounds[j] == 1.0);
      std::fprintf(out_, binary ? "INT  %8s\n" : "GIN  %8s\n",
                   columns[static_cast<std::size_t>(j)].c_str());
    }
  }
  return 0;
}

// The arrays the writer reads are present for every loaded model; a record
// that lacks one is treated as not loaded rather than read.
bool has_linear_data(const ModelRecord* m) {
  if (m->n_vars < 0 || m->n_cons < 0) return false;
  if (m->n_vars > 0 && (!m->column_starts || !m->objective || !m->lower_bounds ||
                        !m->upper_bounds))
    return false;
  if (m->n_cons > 0 && (!m->rhs || !m->row_senses)) return false;
  return true;
}

int write_pemlo(ModelRecord* model, const char* path) {
  if (model->status == 13 || !has_linear_data(model)) return PMERR_NOT_LOADED;
  if (model->callback_in_progress < 0) return PMERR_INFO_NOT_AVAILABLE;
  // A path that does not fit the name buffer is refused whole: cutting it
  // would write to another file.
  if (std::strlen(path) > kMaxPathLength) return PMERR_CANNOT_OPEN_FILE;
  FilePtr out(std::fopen(path, "w"));
  if (!out) return PMERR_CANNOT_OPEN_FILE;
  PemloWriter writer(model, out.get());
  int rc = writer.write();
  // A stream that failed to write everything is not a written file.
  const bool write_error = std::ferror(out.get()) != 0;
  const bool close_error = std::fclose(out.release()) != 0;
  if (rc == 0 && (write_error || close_error)) rc = PMERR_CANNOT_OPEN_FILE;
  return rc;
}

int write_dual_pemlo(ModelRecord* model, ModelRecord* dual, const char* path, int sense) {
  if (int rc = PMgetDualModel(model, dual)) return rc;
  if (sense != 1 && sense != -1) return PMERR_INVALID_OBJSENSE;
  if (sense == 1) {
    // The dual with negated costs and the opposite sense: the same problem,
    // its objective value negated.
    for (int j = 0; j < dual->n_vars; ++j)
      if (dual->objective[j] != 0.0) dual->objective[j] = -dual->objective[j];
    if (int rc = PMsetModelIntParameter(dual, PM_IPARAM_OBJSENSE, dual->pars.objsense == -1 ? 1 : -1))
      return rc;
  }
  return PMwritePEMLOFile(dual, path);
}

}  // namespace
}  // namespace pm

extern "C" PM_API int PMwritePEMLOFile(pPMmodel pModel, const char* pszFilename) {
  if (!pModel || !pszFilename) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::write_pemlo(pModel, pszFilename); });
}

extern "C" PM_API int PMwriteDualPEMLOFile(pPMmodel pModel, const char* pszFilename, int nSense) {
  if (!pModel) return PMERR_NULL_POINTER;
  if (pModel->status == 13 || pModel->callback_in_progress < 0) return PMERR_INFO_NOT_AVAILABLE;
  int rc = 0;
  pPMmodel dual = PMcreateModel(pModel->env, &rc);
  if (!dual) return rc ? rc : PMERR_OUT_OF_MEMORY;
  rc = pm::api_guard([&] { return pm::write_dual_pemlo(pModel, dual, pszFilename, nSense); });
  PMdeleteModel(&dual);
  return rc;
}

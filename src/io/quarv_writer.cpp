// Quarv writer: a loaded linear or quadratic model as Quarv modelling-
// language text. Layout of a written file:
//   model:
//   [OBJ] min=                 "max=" for a maximized model
//      +2.000000 * x           one line per column with a non-zero cost
//   +1.500000                  the objective constant, when not 0
//      +0.500000*(             the objective's quadratic block, if any
//      +2.000000*x*x
//     ) ;
//   [c1]                       "[R0000003]" for a row without a name
//      +1.000000 * x           the row's terms in column order
//      +1.000000 * y
//      > 1.000000;             '<' 'L', '>' 'G', '=' 'E'
//   @BND  (0.000000,       x,4.000000);
//   @FREE (       y);
//   @BIN (       b);           binary: type 'B', or 'I' with bounds 0 and 1
//   @GIN (       k);
//
//   end
// Numbers are printed in the C locale whatever the host's locale is.
#include "io/quarv_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/api_guard.h"
#include "io/c_locale.h"
#include "io/model_text.h"
#include "model/record/model.h"

namespace pm {

namespace {

constexpr double kInf = 1e30;
constexpr double kBigBound = 1e20;  // written in place of larger bounds
constexpr int kInstructionCodeWords = 11057;

}  // namespace

// Copies at most name_length - 1 characters of `source` and cleans them.
const char* quarv_clean_copy(const char* source, int name_length, char* buffer) {
  const int length = std::clamp(name_length, 1, kQuarvMaxNameLength);
  std::strncpy(buffer, source, static_cast<std::size_t>(length - 1));
  buffer[length - 1] = '\0';
  quarvfyname(buffer);
  return buffer;
}

// Longest stored name of a kind (0 without names).
int quarv_longest_name(bool use_names, const char* text, const int* offsets, int count) {
  std::size_t longest = 0;
  for (int k = 0; k < count; ++k)
    if (const char* s = used_name(use_names, text, offsets, k))
      longest = std::max(longest, std::strlen(s));
  return static_cast<int>(std::min<std::size_t>(longest + 1, kQuarvMaxNameLength));
}

// The first quadratic block of every row (slot 0 the objective, slot r + 1
// row r), -1 for none; blocks without entries do not count.
std::vector<int> quarv_first_blocks(const ModelRecord* m) {
  std::vector<int> first(static_cast<std::size_t>(m->n_cons) + 1, -1);
  if (!m->qc_term_counts || !m->qc_row_indices || !m->qc_starts) return first;
  for (int b = 0; b < m->qc_row_count; ++b) {
    const int r = m->qc_row_indices[b];
    if (r < -1 || r >= m->n_cons || m->qc_term_counts[b] <= 0) continue;
    int& slot = first[static_cast<std::size_t>(r) + 1];
    if (slot < 0) slot = b;
  }
  return first;
}

// The arrays the writer reads are present for every loaded model; a record
// that lacks one is treated as not loaded rather than read.
bool quarv_has_model_data(const ModelRecord* m) {
  if (m->n_vars < 0 || m->n_cons < 0) return false;
  if (m->n_vars > 0 && (!m->column_starts || !m->objective || !m->lower_bounds ||
                        !m->upper_bounds || !m->row_indices || !m->values))
    return false;
  if (m->n_cons > 0 && (!m->rhs || !m->row_senses)) return false;
  if (m->qc_row_count > 0 && (!m->qc_term_first || !m->qc_term_second || !m->qc_term_coefs))
    return false;
  return true;
}

namespace {

class QuarvWriter {
 public:
  QuarvWriter(ModelRecord* model, std::FILE* out) : model_(model), out_(out) {}
  int write();

 private:
  const char* column(int j) const { return columns_[static_cast<std::size_t>(j)].c_str(); }

  ModelRecord* model_;
  std::FILE* out_;
  std::vector<std::string> columns_;  // written column names
  TextRowIndex index_;                // row-wise index of the matrix
};

int QuarvWriter::write() {
  ModelRecord* const m = model_;
  const int n = m->n_vars;
  const bool col_names = m->col_name_text && m->col_name_offsets;
  const bool row_names = m->row_name_text && m->row_name_offsets;
  const int col_name_length =
      quarv_longest_name(col_names, m->col_name_text, m->col_name_offsets, n);
  const int row_name_length =
      quarv_longest_name(row_names, m->row_name_text, m->row_name_offsets, m->n_cons);

  index_.build(m);
  char buffer[kQuarvMaxNameLength];
  columns_.resize(static_cast<std::size_t>(n));
  for (int j = 0; j < n; ++j)
    columns_[static_cast<std::size_t>(j)] =
        quarv_column_name(m, j, col_names, col_name_length, buffer);
  const std::vector<int> blocks = quarv_first_blocks(m);

  std::fputs("model:\n", out_);
  const int sense = m->pars.objsense;
  if (sense == 1)
    std::fputs("[OBJ] min=\n", out_);
  else if (sense == -1)
    std::fputs("[OBJ] max=\n", out_);
  else
    return PMERR_INVALID_OBJSENSE;
  for (int j = 0; j < n; ++j)
    if (m->objective[j] != 0.0) std::fprintf(out_, "   %+f * %s\n", m->objective[j], column(j));
  if (m->objective_constant != 0.0) std::fprintf(out_, "%+f\n", m->objective_constant);
  if (blocks[0] >= 0) PMappendQMatrix(m, blocks[0], col_names, out_, col_name_length, '*');
  std::fputs(";\n", out_);

  for (int i = 0; i < m->n_cons; ++i) {
    const char letter = m->row_senses[i];
    const char sense_char = letter == 'L' ? '<' : letter == 'G' ? '>' : letter == 'E' ? '=' : 0;
    if (!sense_char) return PMERR_INVALID_CONSTRAINT_TYPE;
    if (const char* s = used_name(row_names, m->row_name_text, m->row_name_offsets, i))
      std::fprintf(out_, "[%s]\n", quarv_clean_copy(s, row_name_length, buffer));
    else
      std::fprintf(out_, "[R%07d]\n", i);
    const std::size_t ii = static_cast<std::size_t>(i);
    for (int p = index_.row_starts[ii]; p < index_.row_starts[ii + 1]; ++p) {
      const std::size_t e = static_cast<std::size_t>(p);
      std::fprintf(out_, "   %+f * %s\n", m->values[index_.entry_position[e]],
                   column(index_.entry_column[e]));
    }
    const int block = blocks[ii + 1];
    if (block >= 0)
      PMappendQMatrix(m, block, col_names, out_, col_name_length, '*');
    else if (index_.row_starts[ii] == index_.row_starts[ii + 1])
      std::fputs("   0", out_);
    std::fprintf(out_, "   %c %f;\n", sense_char, m->rhs[i]);
  }

  for (int j = 0; j < n; ++j) {
    const double lower = m->lower_bounds[j];
    const double upper = m->upper_bounds[j];
    if (lower <= -kInf && upper >= kInf)
      std::fprintf(out_, "@FREE (%8s);\n", column(j));
    else if (lower != 0.0 || upper != kInf)
      std::fprintf(out_, "@BND  (%f,%8s,%f);\n", std::max(lower, -kBigBound), column(j),
                   std::min(upper, kBigBound));
  }
  if (m->column_types) {
    for (int j = 0; j < n; ++j) {
      const char t = m->column_types[j];
      if (t != 'I' && t != 'B') continue;
      const bool binary = t == 'B' || (m->lower_bounds[j] == 0.0 && m->upper_bounds[j] == 1.0);
      std::fprintf(out_, binary ? "@BIN (%8s);\n" : "@GIN (%8s);\n", column(j));
    }
  }
  std::fputs("\nend\n", out_);
  return 0;
}

}  // namespace

void quarvfyname(char* name) {
  if (!name) return;
  for (char* c = name; *c; ++c) {
    switch (*c) {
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
      case '.':
      case ']':
        *c = '_';
        break;
      default:
        break;
    }
  }
}

const char* quarv_column_name(const ModelRecord* model, int j, bool use_names, int name_length,
                              char* buffer) {
  if (const char* s = used_name(use_names, model->col_name_text, model->col_name_offsets, j))
    return quarv_clean_copy(s, name_length, buffer);
  std::snprintf(buffer, kQuarvMaxNameLength, "C%07d", j);
  return buffer;
}

int PMappendQMatrix(const ModelRecord* model, int block, int use_names, std::FILE* file,
                    int name_length, char separator) {
  std::fprintf(file, "   %+f%c%s\n", 0.5, separator, "(");
  char first[kQuarvMaxNameLength];
  char second[kQuarvMaxNameLength];
  const int start = model->qc_starts[block];
  const int count = model->qc_term_counts[block];
  for (int k = 0; k < count; ++k) {
    const int p = start + k;
    quarv_column_name(model, model->qc_term_first[p], use_names != 0, name_length, first);
    quarv_column_name(model, model->qc_term_second[p], use_names != 0, name_length, second);
    const double value =
        std::strcmp(first, second) != 0 ? 2.0 * model->qc_term_coefs[p] : model->qc_term_coefs[p];
    std::fprintf(file, "   %+f%c%s%c%s\n", value, separator, first, separator, second);
    if ((k + 1) % 5 == 0) std::fputc('\n', file);
  }
  std::fprintf(file, "  %s ", ")");
  return 0;
}

int pmi_writelp_qrvfile(ModelRecord* model, const char* path) {
  if (model->status == 13 || model->callback_in_progress < 0 || !quarv_has_model_data(model))
    return PMERR_INFO_NOT_AVAILABLE;
  // A path that does not fit the name buffer is refused whole: cutting it
  // would write to another file.
  if (std::strlen(path) > static_cast<std::size_t>(kQuarvMaxPathLength))
    return PMERR_CANNOT_OPEN_FILE;
  FilePtr out(std::fopen(path, "w"));
  if (!out) return PMERR_CANNOT_OPEN_FILE;
  int rc = 0;
  {
    CLocaleScope c_locale;
    QuarvWriter writer(model, out.get());
    rc = writer.write();
  }
  // A stream that failed to write everything is not a written file.
  const bool write_error = std::ferror(out.get()) != 0;
  const bool close_error = std::fclose(out.release()) != 0;
  if (rc == 0 && (write_error || close_error)) rc = PMERR_CANNOT_OPEN_FILE;
  return rc;
}

}  // namespace pm

extern "C" PM_API int PMwriteQUARVFile(pPMmodel pModel, const char* pszFilename) {
  if (!pModel || !pszFilename) return PMERR_NULL_POINTER;
  return pm::api_guard([&] {
    // Models that hold instruction-list code are written as expression trees.
    int code_words = 0;
    if (PMgetInfo(pModel, pm::kInstructionCodeWords, &code_words) != 0) code_words = 0;
    const int rc = code_words != 0 ? pm::xtr_write_qrvfile(pModel, pszFilename)
                                   : pm::pmi_writelp_qrvfile(pModel, pszFilename);
    if (rc == 0) PMlogmod(pModel, 1, "\nQUARV file written successfully: %s", pszFilename);
    return rc;
  });
}

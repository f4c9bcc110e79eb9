// MPX writer: the linear and quadratic part of a loaded model as MPX text.
// Layout of a written file (options 1):
//   min                        "max" for a maximized model
//   obj:    2.000000 x   +3.000000 y      terms with non-zero costs; a line
//                                          feed after the 4th term, then
//                                          after every 5th
//   +1.500000                  the objective constant, when not 0
//      +0.500000 (  ...  )     the objective's quadratic block, if any
//   ;
//   s.t.
//   c1:    1.000000 x   +1.000000 y   >= 1.000000;
//   R0000001:   0   <= 4.000000;      a row without terms
//   BOUNDS
//   0.000000 <=        x <= 1.000000;
//   -Inf <=        y <= Inf;
//   GENERAL
//          k;
//   BINARY
//          x;
//
//   End
// Option bit 0x4 leaves out the labels and the inserted line feeds; an even
// non-zero option writes '*' between a coefficient and its name. Names and
// the quadratic blocks are those of the Quarv writer; numbers are printed
// in the C locale.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/api_guard.h"
#include "io/c_locale.h"
#include "io/model_text.h"
#include "io/quarv_writer.h"
#include "model/record/model.h"

namespace pm {
namespace {

constexpr double kInf = 1e30;
constexpr double kBigBound = 1e20;  // written in place of larger bounds
constexpr int kMpxBlankSeparator = 0x1;
constexpr int kMpxNoLabels = 0x4;

class MpxWriter {
 public:
  MpxWriter(ModelRecord* model, std::FILE* out, int options)
      : model_(model), out_(out), options_(options == 0 ? kMpxBlankSeparator : options) {}
  int write();

 private:
  const char* column(int j) const { return columns_[static_cast<std::size_t>(j)].c_str(); }
  // One term: the first of a row without a forced sign; line feeds after
  // the 4th term and then after every 5th, unless labels are left out.
  void term(int k, double value, int j) {
    if (k == 0)
      std::fprintf(out_, "    %f%c%s", value, separator_, column(j));
    else
      std::fprintf(out_, "   %+f%c%s", value, separator_, column(j));
    const int written = k + 1;
    if (!(options_ & kMpxNoLabels) && written >= 4 && (written - 4) % 5 == 0) std::fputc('\n', out_);
  }

  ModelRecord* model_;
  std::FILE* out_;
  int options_;
  char separator_ = ' ';
  std::vector<std::string> columns_;
  TextRowIndex index_;
};

int MpxWriter::write() {
  ModelRecord* const m = model_;
  const int n = m->n_vars;
  separator_ = (options_ & kMpxBlankSeparator) ? ' ' : '*';
  const bool labels = !(options_ & kMpxNoLabels);
  const bool use_names = m->pars.use_namedata != 0;
  const bool col_names = use_names && m->col_name_text && m->col_name_offsets;
  const bool row_names = use_names && m->row_name_text && m->row_name_offsets;
  const int col_name_length = quarv_longest_name(col_names, m->col_name_text, m->col_name_offsets, n);
  const int row_name_length =
      quarv_longest_name(row_names, m->row_name_text, m->row_name_offsets, m->n_cons);

  index_.build(m);
  char buffer[kQuarvMaxNameLength];
  columns_.resize(static_cast<std::size_t>(n));
  for (int j = 0; j < n; ++j)
    columns_[static_cast<std::size_t>(j)] = quarv_column_name(m, j, col_names, col_name_length, buffer);
  const std::vector<int> blocks = quarv_first_blocks(m);

  const int sense = m->pars.objsense;
  if (sense == 1)
    std::fputs("min\n", out_);
  else if (sense == -1)
    std::fputs("max\n", out_);
  else
    return PMERR_INVALID_OBJSENSE;
  if (labels)
    std::fprintf(out_, "%s:", m->objective_name && *m->objective_name ? m->objective_name : "obj");
  int k = 0;
  for (int j = 0; j < n; ++j)
    if (m->objective[j] != 0.0) term(k++, m->objective[j], j);
  if (m->objective_constant != 0.0) std::fprintf(out_, "%+f\n", m->objective_constant);
  if (blocks[0] >= 0) PMappendQMatrix(m, blocks[0], col_names, out_, col_name_length, separator_);
  std::fputs(";\ns.t.\n", out_);

  for (int i = 0; i < m->n_cons; ++i) {
    const char letter = m->row_senses[i];
    const char sense_char = letter == 'L' ? '<' : letter == 'G' ? '>' : letter == 'E' ? ' ' : 0;
    if (!sense_char) return PMERR_INVALID_CONSTRAINT_TYPE;
    if (labels) {
      if (const char* s = used_name(row_names, m->row_name_text, m->row_name_offsets, i))
        std::fprintf(out_, "%s:", quarv_clean_copy(s, row_name_length, buffer));
      else
        std::fprintf(out_, "R%07d:", i);
    }
    const std::size_t ii = static_cast<std::size_t>(i);
    k = 0;
    for (int p = index_.row_starts[ii]; p < index_.row_starts[ii + 1]; ++p) {
      const std::size_t e = static_cast<std::size_t>(p);
      term(k++, m->values[index_.entry_position[e]], index_.entry_column[e]);
    }
    const int block = blocks[ii + 1];
    if (block >= 0)
      PMappendQMatrix(m, block, col_names, out_, col_name_length, separator_);
    else if (k == 0)
      std::fputs("   0", out_);
    std::fprintf(out_, "   %c= %f;\n", sense_char, m->rhs[i]);
  }

  std::fputs("BOUNDS\n", out_);
  for (int j = 0; j < n; ++j) {
    const double lower = m->lower_bounds[j];
    const double upper = m->upper_bounds[j];
    if (lower <= -kInf && upper >= kInf)
      std::fprintf(out_, "-Inf <= %8s <= Inf;\n", column(j));
    else if (lower != 0.0 || upper != kInf)
      std::fprintf(out_, "%f <= %8s <= %f;\n", std::max(lower, -kBigBound), column(j),
                   std::min(upper, kBigBound));
  }
  if (m->column_types) {
    std::vector<int> general, binary;
    for (int j = 0; j < n; ++j) {
      const char t = m->column_types[j];
      if (t == 'B' || (t == 'I' && m->lower_bounds[j] == 0.0 && m->upper_bounds[j] == 1.0))
        binary.push_back(j);
      else if (t == 'I')
        general.push_back(j);
    }
    if (!general.empty()) {
      std::fputs("GENERAL\n", out_);
      for (int j : general) std::fprintf(out_, "%8s;\n", column(j));
    }
    if (!binary.empty()) {
      std::fputs("BINARY\n", out_);
      for (int j : binary) std::fprintf(out_, "%8s;\n", column(j));
    }
  }
  std::fputs("\nEnd\n", out_);
  return 0;
}

int write_mpx(ModelRecord* model, const char* path, int options) {
  if (model->status == 13 || model->callback_in_progress < 0 || !quarv_has_model_data(model))
    return PMERR_INFO_NOT_AVAILABLE;
  if (!path) return 0;
  FilePtr out(std::fopen(path, "w"));
  if (!out) return PMERR_CANNOT_OPEN_FILE;
  int rc = 0;
  {
    CLocaleScope c_locale;
    MpxWriter writer(model, out.get(), options);
    rc = writer.write();
  }
  // A stream that failed to write everything is not a written file.
  const bool write_error = std::ferror(out.get()) != 0;
  const bool close_error = std::fclose(out.release()) != 0;
  if (rc == 0 && (write_error || close_error)) rc = PMERR_CANNOT_OPEN_FILE;
  return rc;
}

}  // namespace
}  // namespace pm

extern "C" PM_API int PMwriteMPXFile(pPMmodel pModel, const char* pszFilename, int nOptions) {
  if (!pModel) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::write_mpx(pModel, pszFilename, nOptions); });
}

// Basis files: status-word text, basis-matrix coordinates, basis MPS model.
#include "io/basis_files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/api_guard.h"
#include "io/c_locale.h"
#include "io/mps_writer.h"
#include "lu/lu_interface.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "simplex/record/splex_pam.h"

namespace pm {
namespace {

const char* stored_name(const char* text, const int* offsets, int k) {
  if (!text || !offsets) return nullptr;
  const char* s = text + offsets[k];
  return *s ? s : nullptr;
}

const char* status_word(int status) {
  switch (status) {
    case -1: return "PM_BASTYPE_ATLO";
    case -2: return "PM_BASTYPE_ATUP";
    case -3: return "PM_BASTYPE_FNUL";
    case -4: return "PM_BASTYPE_SBAS";
    default: return status >= 0 ? "PM_BASTYPE_BAS " : "PM_BASTYPE_SBAS";
  }
}

// The checks the text and matrix writers share: 0 or the code.
int common_checks(const ModelRecord* model) {
  const SolutionRecord* sol = model->sol;
  if (!sol || !sol->col_basis_status || !sol->row_basis_status) return PMERR_INFO_NOT_AVAILABLE;
  if (model->qc_term_count > 0 || model->cone_member_count > 0 || model->nlp_nonzeros > 0)
    return PMERR_INTERNAL_ERROR;
  return 0;
}

// Closes a written file: 0, or 2002 when a write or the close failed.
int close_written(std::FILE* out) {
  const bool failed = std::ferror(out) != 0;
  return std::fclose(out) != 0 || failed ? PMERR_CANNOT_OPEN_FILE : 0;
}

int write_text(ModelRecord* model, const char* path) {
  if (int rc = common_checks(model)) return rc;
  const int n = model->n_vars;
  const int m = model->n_cons;
  std::vector<std::string> col_names(static_cast<std::size_t>(n));
  std::vector<std::string> row_names(static_cast<std::size_t>(m));
  std::size_t width = 8;
  char buf[32];
  for (int j = 0; j < n; ++j) {
    const char* s = stored_name(model->col_name_text, model->col_name_offsets, j);
    if (!s) {
      std::snprintf(buf, sizeof buf, "  C%-7d", j + 1);
      s = buf;
    }
    else
      width = std::max(width, std::strlen(s));  // the width counts stored names
    col_names[static_cast<std::size_t>(j)] = s;
  }
  for (int i = 0; i < m; ++i) {
    const char* s = stored_name(model->row_name_text, model->row_name_offsets, i);
    if (!s) {
      std::snprintf(buf, sizeof buf, "R%-7d", i + 2);
      s = buf;
    }
    else
      width = std::max(width, std::strlen(s));
    row_names[static_cast<std::size_t>(i)] = s;
  }
  const int u = static_cast<int>(width) + 5;
  std::FILE* out = std::fopen(path, "w");
  if (!out) return PMERR_CANNOT_OPEN_FILE;
  for (int j = 0; j < n; ++j)
    std::fprintf(out, "  %-*s    %22s\n", u, col_names[static_cast<std::size_t>(j)].c_str(),
                 status_word(model->sol->col_basis_status[j]));
  for (int i = 0; i < m; ++i)
    std::fprintf(out, "  %-*s    %22s\n", u, row_names[static_cast<std::size_t>(i)].c_str(),
                 status_word(model->sol->row_basis_status[i]));
  return close_written(out);
}

int write_matrix(ModelRecord* model, const char* path) {
  if (int rc = common_checks(model)) return rc;
  const int n = model->n_vars;
  const int m = model->n_cons;
  const int* cs = model->sol->col_basis_status;
  const int* rs = model->sol->row_basis_status;
  auto length = [&](int j) {
    return model->column_lengths ? model->column_lengths[j]
                                 : model->column_starts[j + 1] - model->column_starts[j];
  };
  long long entries = 0;
  for (int j = 0; j < n; ++j)
    if (cs[j] >= 0) entries += length(j);
  for (int i = 0; i < m; ++i)
    if (rs[i] >= 0) ++entries;
  std::FILE* out = std::fopen(path, "w");
  if (!out) return PMERR_CANNOT_OPEN_FILE;
  CLocaleScope c_locale;
  std::fprintf(out, "%12d %12d %12lld\n", m, m, entries);
  int basis_column = 0;
  for (int j = 0; j < n; ++j) {
    if (cs[j] < 0) continue;
    ++basis_column;
    const int start = model->column_starts[j];
    for (int p = start; p < start + length(j); ++p)
      std::fprintf(out, "%12d %12d %26.16e\n", model->row_indices[p] + 1, basis_column,
                   model->values[p]);
  }
  for (int i = 0; i < m; ++i) {
    if (rs[i] < 0) continue;
    ++basis_column;
    std::fprintf(out, "%12d %12d %26.16e\n", i + 1, basis_column,
                 model->row_senses[i] == 'L' ? 1.0 : -1.0);
  }
  const int rc = close_written(out);
  if (rc) return rc;
  return basis_column == m ? 0 : PMERR_BASIS_INVALID;
}

// LU factors of the basis beside a basis MPS file (print-flag bit 0x2000000):
// the path with the engine's extension. A model without a work record is
// solved first when its status says optimal. 0 or 2009.
int dump_basis_factors(ModelRecord* model, const char* path) {
  const int core = model->splex_pam->lu_core == 0 ? 4 : model->splex_pam->lu_core;
  const char* ext = core == 4 ? ".slu" : core == 3 ? ".clu" : ".xlu";
  std::vector<char> name(std::strlen(path) + std::strlen(ext) + 2);
  pmi_strcpy_newext(name.data(), path, ext);
  if (!model->glp) {
    int status = 0;
    if (PMgetInfo(model, PM_IINFO_MODEL_STATUS, &status) != 0 || status != 2)
      return PMERR_INFO_NOT_AVAILABLE;
    PMlogmod(model, 1, "\nDBG| Warning: glp structure not available. Constructing optimal basis..\n");
    const int ids[3] = {PM_IPARAM_LP_PRELEVEL, PM_IPARAM_DECOMPOSITION_TYPE, PM_IPARAM_NUM_THREADS};
    const int temporary[3] = {0, 1, 1};
    int saved[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
      PMgetModelIntParameter(model, ids[k], &saved[k]);
      PMsetModelIntParameter(model, ids[k], temporary[k]);
    }
    int solve_status = 0;
    PMoptimize(model, 0, &solve_status);
    for (int k = 0; k < 3; ++k) PMsetModelIntParameter(model, ids[k], saved[k]);
    if (!model->glp) return 0;
  }
  PMI_lu_dump(model->glp, name.data());
  return 0;
}

int write_basis_mps(ModelRecord* model, const char* path) {
  std::FILE* out = std::fopen(path, "w");
  if (!out) return PMERR_CANNOT_OPEN_FILE;
  CLocaleScope c_locale;
  const int n = model->n_vars;
  const int m = model->n_cons;
  int rc = 0;
  char row_buf[32];
  char col_buf[32];
  char num_a[64];
  char num_b[64];
  auto row_name = [&](int i) -> const char* {
    const char* s = stored_name(model->row_name_text, model->row_name_offsets, i);
    if (s) return s;
    std::snprintf(row_buf, sizeof row_buf, "R%07d", i);
    return row_buf;
  };
  auto num = [](char* buffer, double x) -> const char* {
    if (free_fmt(12, buffer, x)) return buffer;
    std::snprintf(buffer, 64, "%.4E", x);
    return buffer;
  };
  // Names left-aligned and the title from column 15, as the fixed-form
  // reader takes them.
  std::fprintf(out, "NAME          %-8s\n", model->title ? model->title : "NO_TITLE");
  std::fputs("ROWS\n", out);
  const char* objective = model->objective_name ? model->objective_name : "OBJ";
  std::fprintf(out, " N  %-8s\n", objective);
  for (int i = 0; i < m && rc == 0; ++i) {
    const char t = model->row_senses[i];
    if (t != 'E' && t != 'G' && t != 'L' && t != 'R')
      rc = PMERR_INCONSISTENT_MODEL;
    else
      std::fprintf(out, " E  %-8s\n", row_name(i));
  }
  const SolutionRecord* sol = model->sol;
  if (rc == 0 && (!sol || sol->basis_status == 13 || !sol->col_basis_status ||
                  !sol->row_basis_status))
    rc = PMERR_INCONSISTENT_MODEL;
  if (rc == 0) {
    std::fputs("COLUMNS\n", out);
    std::vector<std::string> basic_names;
    for (int j = 0; j < n; ++j) {
      if (sol->col_basis_status[j] < 0) continue;
      const char* s = stored_name(model->col_name_text, model->col_name_offsets, j);
      if (!s) {
        std::snprintf(col_buf, sizeof col_buf, "%c%07d", pmi_vtype(model, j), j);
        s = col_buf;
      }
      const std::string name = s;
      basic_names.push_back(name);
      const int start = model->column_starts[j];
      const int length = model->column_lengths ? model->column_lengths[j]
                                               : model->column_starts[j + 1] - start;
      const double c = model->objective[j];
      if (c != 0.0)
        std::fprintf(out, "    %-8s  %-8s  %12s\n", name.c_str(), objective, num(num_a, c));
      else if (length == 0)
        std::fprintf(out, "    %-8s\n", name.c_str());
      int p = start;
      for (; p + 1 < start + length; p += 2) {
        std::fprintf(out, "    %-8s  %-8s  %12s", name.c_str(), row_name(model->row_indices[p]),
                     num(num_a, model->values[p]));
        std::fprintf(out, "   %-8s  %12s\n", row_name(model->row_indices[p + 1]),
                     num(num_b, model->values[p + 1]));
      }
      if (p < start + length)
        std::fprintf(out, "    %-8s  %-8s  %12s\n", name.c_str(), row_name(model->row_indices[p]),
                     num(num_a, model->values[p]));
    }
    for (int i = 0; i < m; ++i) {
      if (sol->row_basis_status[i] < 0) continue;
      std::snprintf(col_buf, sizeof col_buf, "A%07d", i);
      basic_names.emplace_back(col_buf);
      std::fprintf(out, "    %-8s  %-8s  %12s\n", col_buf, row_name(i), num(num_a, 1.0));
    }
    std::fputs("RHS\n", out);
    std::fputs("BOUNDS\n", out);
    for (const std::string& name : basic_names) std::fprintf(out, " FR BND1      %s\n", name.c_str());
    std::fputs("ENDATA\n", out);
  }
  if (rc == 0 && model->splex_pam && (model->splex_pam->lp_prtfg & 0x2000000))
    rc = dump_basis_factors(model, path);
  const int closed = close_written(out);
  return rc ? rc : closed;
}

}  // namespace

int PMIwriteBasTxtFile(pPMmodel model, const char* path) {
  if (!model || !path) return PMERR_NULL_POINTER;
  return api_guard([&] { return write_text(model, path); });
}

int PMIwriteBasMtxFile(pPMmodel model, const char* path) {
  if (!model || !path) return PMERR_NULL_POINTER;
  return api_guard([&] { return write_matrix(model, path); });
}

int PMIwriteBasMPSFile(pPMmodel model, const char* path) {
  if (!model || !path) return PMERR_NULL_POINTER;
  return api_guard([&] { return write_basis_mps(model, path); });
}

}  // namespace pm

// The writers of an IIS or IUS found by `PMfindIIS` or `PMfindIUS`: a
// linear IIS and every IUS as a model in the library's own algebraic text
// format, annotated with comments that say which rows and bounds belong to
// the set; an integer, quadratic or conic IIS as an MPS file of the model
// with everything outside the set masked for the write.
//
// Values are written with as many significant digits (up to 17) as they need
// to read back as the same double, so that the set read back is the set
// found (six decimals would round small coefficients to 0).
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/api_guard.h"
#include "model/record/model.h"
#include "model/record/results.h"

namespace pm {

namespace {

constexpr double kInf = 1e30;
constexpr size_t kPathMax = 255;

// A row-wise copy of the constraint matrix.
struct RowCopy {
  std::vector<int> start;  // m + 1
  std::vector<int> col;    // column of each nonzero
  std::vector<int> pos;    // its position in the column-wise arrays
};

RowCopy build_rows(const ModelRecord* model) {
  const int m = model->n_cons, n = model->n_vars;
  RowCopy rc;
  rc.start.assign(static_cast<size_t>(m) + 1, 0);
  auto span_end = [&](int j) {
    return model->column_lengths ? model->column_starts[j] + model->column_lengths[j] : model->column_starts[j + 1];
  };
  for (int j = 0; j < n; ++j)
    for (int k = model->column_starts[j]; k < span_end(j); ++k) ++rc.start[static_cast<size_t>(model->row_indices[k]) + 1];
  for (int i = 0; i < m; ++i) rc.start[static_cast<size_t>(i) + 1] += rc.start[static_cast<size_t>(i)];
  rc.col.assign(static_cast<size_t>(rc.start[static_cast<size_t>(m)]), 0);
  rc.pos.assign(rc.col.size(), 0);
  std::vector<int> cursor(rc.start.begin(), rc.start.end() - 1);
  for (int j = 0; j < n; ++j)
    for (int k = model->column_starts[j]; k < span_end(j); ++k) {
      const int p = cursor[static_cast<size_t>(model->row_indices[k])]++;
      rc.col[static_cast<size_t>(p)] = j;
      rc.pos[static_cast<size_t>(p)] = k;
    }
  return rc;
}

const char* raw_row_name(const ModelRecord* m, int i) {
  return m->row_name_text && m->row_name_offsets ? m->row_name_text + m->row_name_offsets[i] : nullptr;
}
const char* raw_col_name(const ModelRecord* m, int j) {
  return m->col_name_text && m->col_name_offsets ? m->col_name_text + m->col_name_offsets[j] : nullptr;
}

// Replaces the characters the text form cannot hold and prefixes a name that
// begins with a digit.
void xis_patch_name(std::string& name, char prefix) {
  for (char& c : name)
    if (c == '#' || c == '+' || c == '-' || c == '.' || c == '[' || c == ']' || c == ' ') c = '_';
  if (!name.empty() && std::isdigit(static_cast<unsigned char>(name[0]))) name.insert(name.begin(), prefix);
}

// Name of a row or column as written; `patch` applies the text-form rules.
std::string row_label(const ModelRecord* m, int i, bool patch) {
  const char* raw = raw_row_name(m, i);
  if (!raw || !*raw) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "R%07d", i);
    return buf;
  }
  std::string s(raw);
  if (patch) {
    xis_patch_name(s, 'R');
  } else {
    std::replace(s.begin(), s.end(), ' ', '_');
  }
  return s;
}

std::string col_label(const ModelRecord* m, int j, bool patch) {
  const char* raw = raw_col_name(m, j);
  if (!raw || !*raw) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "C%07d", j);
    return buf;
  }
  std::string s(raw);
  if (patch) xis_patch_name(s, 'C');
  return s;
}

char relation(char t) { return t == 'L' ? '<' : t == 'G' ? '>' : '='; }

// The shortest of 15 to 17 significant digits that reads back as the same
// double; `sign` puts a '+' before a nonnegative value.
struct Exact {
  char text[40];
  Exact(double v, bool sign = false) {
    for (int digits = 15; digits <= 17; ++digits) {
      std::snprintf(text, sizeof text, sign ? "%+.*g" : "%.*g", digits, v);
      if (std::strtod(text, nullptr) == v) break;
    }
  }
};

// One row in the text form; 2004 for a row that is not E, G or L.
int pmi_write_row_rur(ModelRecord* model, std::FILE* f, int i, const RowCopy& rows,
                      const std::vector<int>* col_mark) {
  const char t = model->row_senses[i];
  if (t != 'E' && t != 'G' && t != 'L') return PMERR_INVALID_CONSTRAINT_TYPE;
  if (raw_row_name(model, i) && *raw_row_name(model, i)) std::fprintf(f, "%s)", row_label(model, i, true).c_str());
  else std::fprintf(f, "R%07d)\n", i);
  for (int p = rows.start[static_cast<size_t>(i)]; p < rows.start[static_cast<size_t>(i) + 1]; ++p) {
    const int j = rows.col[static_cast<size_t>(p)];
    if (col_mark && (*col_mark)[static_cast<size_t>(j)] == 0) continue;
    std::fprintf(f, "   %s %s\n", Exact(model->values[rows.pos[static_cast<size_t>(p)]], true).text,
                 col_label(model, j, true).c_str());
  }
  std::fprintf(f, "   %c %s\n", relation(t), Exact(model->rhs[i]).text);
  return 0;
}

// A bound value without trailing zeros (the decimal point stays).
std::string trimmed(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.16f", v);
  std::string s(buf);
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
  }
  // Values beyond sixteen decimals keep their digits.
  char exact[64];
  std::snprintf(exact, sizeof exact, "%.17g", v);
  if (std::strtod(s.c_str(), nullptr) != v) return exact;
  return s;
}

void fail_line(ModelRecord* model, int code) { PMlogmod(model, 1, "\nFailed to write IIS, error code: %d", code); }

int write_iis_text(ModelRecord* model, const char* path) {
  const IISInfoRecord* r = model->iis_info;
  const int m = model->n_cons, n = model->n_vars;
  if (r->num_iis_rows == 0 && r->num_iis_bounds == 0 && r->count3 == 0) {
    fail_line(model, PMERR_INFO_NOT_AVAILABLE);
    return PMERR_INFO_NOT_AVAILABLE;
  }
  int sense = 1;
  PMgetModelIntParameter(model, PM_IPARAM_OBJSENSE, &sense);
  if (sense != 1 && sense != -1) return PMERR_INVALID_OBJSENSE;
  int level = 0, method = 0, norm = 0, sfilter = 0;
  PMgetModelIntParameter(model, PM_IPARAM_IIS_ANALYZE_LEVEL, &level);
  PMgetModelIntParameter(model, PM_IPARAM_IIS_METHOD, &method);
  PMgetModelIntParameter(model, PM_IPARAM_IIS_INFEAS_NORM, &norm);
  PMgetModelIntParameter(model, PM_IPARAM_IIS_USE_SFILTER, &sfilter);
  if (r->num_iis_rows == 0 && (r->level & 1)) {
    fail_line(model, PMERR_INTERNAL_ERROR);
    return PMERR_INTERNAL_ERROR;
  }
  std::FILE* f = std::fopen(path, "w");
  if (!f) {
    fail_line(model, PMERR_CANNOT_OPEN_FILE);
    return PMERR_CANNOT_OPEN_FILE;
  }
  const RowCopy rows = build_rows(model);
  // Marks: 4 integrality in the IIS, 2 a bound in the IIS, 1 in an IIS row.
  std::vector<int> mark(static_cast<size_t>(n), 0);
  for (int k = 0; k < r->num_iis_rows; ++k) {
    const int i = r->rows[k];
    for (int p = rows.start[static_cast<size_t>(i)]; p < rows.start[static_cast<size_t>(i) + 1]; ++p) mark[static_cast<size_t>(rows.col[static_cast<size_t>(p)])] = 1;
  }
  for (int k = 0; k < r->count3; ++k) mark[static_cast<size_t>(r->cols3[k])] = 4;
  for (int k = 0; k < r->num_iis_bounds; ++k) mark[static_cast<size_t>(r->cols[k])] = 2;
  const std::string dashes(66, '-');
  char version[64] = {}, build[PM_MAX_ERRMSG_LENGTH * 2] = {};
  PMgetVersionInfo(version, build);
  std::string build_text;
  for (const char* c = build; *c; ++c) {
    if (*c == '\n') build_text += "\n!  ";
    else build_text += *c;
  }
  std::fprintf(f, "\n\n");
  std::fprintf(f, "! %s\n", dashes.c_str());
  std::fprintf(f, "! %s\n", " IIS Report by");
  std::fprintf(f, "! %s v. %s (Built %s)\n", " PEMLO API", version, build_text.c_str());
  std::fprintf(f, "! %s\n", dashes.c_str());
  std::fprintf(f, "\n");
  std::fprintf(f, "! Filter algorithm     : %d\n", method);
  std::fprintf(f, "! Infeasibility norm   : %d\n", norm);
  std::fprintf(f, "! Analysis level       : %d\n", level);
  std::fprintf(f, "! Sensitivity filter   : %d\n", sfilter);
  std::fprintf(f, "\n\n");
  std::fprintf(f, "! Necessary rows       : %d\n", r->num_iis_rows);
  std::fprintf(f, "! Necessary cols       : %d\n", r->num_iis_bounds);
  std::fprintf(f, "! Sufficient rows      : %d\n", r->num_suf_rows);
  std::fprintf(f, "! Sufficient cols      : %d\n", r->num_suf_bounds);
  std::fprintf(f, "\n\n");
  std::fprintf(f, sense == 1 ? "MINIMIZE  DUMMY\n" : "MAXIMIZE  DUMMY\n");
  std::fprintf(f, "\nSUBJECT TO\n");
  int rc = 0;
  if (r->num_iis_rows > 0) {
    for (int k = 0; k < r->num_iis_rows && !rc; ++k) {
      if (k == 0 && r->num_suf_rows > 0) std::fprintf(f, "! %s", "The sufficient rows in the IIS:\n");
      if (k == r->num_suf_rows) std::fprintf(f, "! %s", "The necessary rows in the IIS:\n");
      rc = pmi_write_row_rur(model, f, r->rows[k], rows, nullptr);
    }
  } else {
    for (int i = 0; i < m && !rc; ++i) rc = pmi_write_row_rur(model, f, i, rows, nullptr);
  }
  if (rc) {
    std::fclose(f);
    fail_line(model, rc);
    return rc;
  }
  std::fprintf(f, "\nEND\n");
  const double* lo = model->lower_bounds;
  const double* up = model->upper_bounds;
  if (level & (2 | 8)) {
    if (!(level & 16)) {
      for (int k = 0; k < r->num_iis_bounds; ++k) {
        if (k == 0 && r->num_suf_bounds > 0) std::fprintf(f, "! %s", "The sufficient variable bounds in the IIS:\n");
        if (k == r->num_suf_bounds) std::fprintf(f, "! %s", "The necessary variable bounds in the IIS:\n");
        const int j = r->cols[k];
        const std::string name = col_label(model, j, true);
        if (r->cols2[k] < 0) std::fprintf(f, "SLB  %8s %s\n", name.c_str(), Exact(lo[j]).text);
        else if (r->cols2[k] > 0) std::fprintf(f, "SUB  %8s %s\n", name.c_str(), Exact(up[j]).text);
        else std::fprintf(f, "!!!  %8s %s\n", name.c_str(), Exact(up[j]).text);
      }
    }
    std::fprintf(f, "\n\n! %s",
                 "Variables whose lower or upper bounds are part of\n! the IIS should have the opposite bounds set to "
                 "infinity.\n\n");
    if (!(level & 16)) {
      for (int k = 0; k < r->num_iis_bounds; ++k) {
        const int j = r->cols[k];
        const std::string name = col_label(model, j, true);
        if (r->cols2[k] < 0) std::fprintf(f, "SUB  %8s %s\n", name.c_str(), Exact(kInf).text);
        else if (r->cols2[k] > 0) std::fprintf(f, "SLB  %8s %s\n", name.c_str(), Exact(-kInf).text);
        else std::fprintf(f, "!!!  %8s %s\n", name.c_str(), Exact(up[j]).text);
      }
    }
    std::fprintf(f, "\n\n! %s",
                 "Variables whose lower and upper bounds are not \n! part of the IIS could be set as free "
                 "variables.\n\n");
    for (int j = 0; j < n; ++j)
      if (mark[static_cast<size_t>(j)] == 0)
        std::fprintf(f, r->num_iis_rows > 0 ? "!FREE %8s\n" : "FREE %8s\n", col_label(model, j, true).c_str());
  } else {
    std::fprintf(f, "\n\n! %s",
                 "Variable bounds were not included in the analysis,\n! hence they remain unchanged. Skipping "
                 "variables dropped with non-IIS rows..\n\n");
    for (int j = 0; j < n; ++j) {
      if (mark[static_cast<size_t>(j)] == 0) continue;
      const std::string name = col_label(model, j, true);
      if (lo[j] <= -kInf && up[j] >= kInf) {
        std::fprintf(f, "FREE %8s\n", name.c_str());
        continue;
      }
      if (lo[j] <= -kInf) std::fprintf(f, "SLB   %8s %s\n", name.c_str(), trimmed(-kInf).c_str());
      else if (lo[j] != 0.0) std::fprintf(f, "SLB   %8s %s\n", name.c_str(), trimmed(lo[j]).c_str());
      if (up[j] < kInf) std::fprintf(f, "SUB   %s %s\n", name.c_str(), trimmed(up[j]).c_str());
    }
  }
  if (model->column_types) {
    for (int j = 0; j < n; ++j) {
      const char t = model->column_types[j];
      if (t != 'I' && t != 'B') continue;
      const char* prefix = (mark[static_cast<size_t>(j)] == 2 || mark[static_cast<size_t>(j)] == 4) ? "" : "!";
      const bool binary = t == 'B' || (lo[j] == 0.0 && up[j] == 1.0);
      std::fprintf(f, binary ? "%sINT  %8s\n" : "%sGIN  %8s\n", prefix, col_label(model, j, true).c_str());
    }
  }
  PMlogmod(model, 1, "\nExported IIS in PEMLO format %s ", path);
  if (std::fclose(f) != 0) return PMERR_CANNOT_OPEN_FILE;
  return 0;
}

// The path with the given extension in place of the text after its last
// "." (appended without one); 2002 when it would not fit the name buffer.
int with_extension(const char* path, const char* ext, std::string* out) {
  std::string p(path);
  const size_t slash = p.find_last_of('/');
  const size_t dot = p.find_last_of('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) p.erase(dot);
  p += ext;
  if (p.size() > kPathMax) return PMERR_CANNOT_OPEN_FILE;
  *out = p;
  return 0;
}

int write_iis_mps(ModelRecord* model, const char* path) {
  const IISInfoRecord* r = model->iis_info;
  const int m = model->n_cons, n = model->n_vars;
  std::string target;
  if (int rc = with_extension(path, ".mps", &target)) {
    fail_line(model, rc);
    return rc;
  }
  int level = 0;
  PMgetModelIntParameter(model, PM_IPARAM_IIS_ANALYZE_LEVEL, &level);
  // Mask the model for the write; every array is put back after it.
  std::vector<char> senses(model->row_senses, model->row_senses + m);
  std::vector<double> lo(model->lower_bounds, model->lower_bounds + n), up(model->upper_bounds, model->upper_bounds + n);
  std::vector<char> types;
  if (model->column_types) types.assign(model->column_types, model->column_types + n);
  if (r->num_iis_rows > 0) {
    std::vector<char> keep(static_cast<size_t>(m), 0);
    for (int k = 0; k < r->num_iis_rows; ++k) keep[static_cast<size_t>(r->rows[k])] = 1;
    for (int i = 0; i < m; ++i)
      if (!keep[static_cast<size_t>(i)]) model->row_senses[i] = 'N';
  }
  if ((level & 16) && model->column_types) {
    std::vector<char> keep(static_cast<size_t>(n), 0);
    for (int k = 0; k < r->count3; ++k) keep[static_cast<size_t>(r->cols3[k])] = 1;
    for (int j = 0; j < n; ++j)
      if (!keep[static_cast<size_t>(j)]) model->column_types[j] = 'C';
  } else if (r->num_iis_bounds > 0) {
    std::vector<char> keep(static_cast<size_t>(n), 0);
    for (int k = 0; k < r->num_iis_bounds; ++k) keep[static_cast<size_t>(r->cols[k])] = 1;
    for (int j = 0; j < n; ++j)
      if (!keep[static_cast<size_t>(j)]) model->lower_bounds[j] = -kInf, model->upper_bounds[j] = kInf;
  }
  const int rc = PMwriteMPSFile(model, target.c_str(), 0);
  if (rc == 0) PMlogmod(model, 1, "\nExported IIS in MPS format %s ", target.c_str());
  std::copy(senses.begin(), senses.end(), model->row_senses);
  std::copy(lo.begin(), lo.end(), model->lower_bounds);
  std::copy(up.begin(), up.end(), model->upper_bounds);
  if (!types.empty()) std::copy(types.begin(), types.end(), model->column_types);
  if (rc) fail_line(model, rc);
  return rc;
}

int write_iis(ModelRecord* model, const char* path) {
  if (!model || !path) {
    if (model) fail_line(model, PMERR_NULL_POINTER);
    return PMERR_NULL_POINTER;
  }
  const IISInfoRecord* r = model->iis_info;
  if (!r) {
    fail_line(model, PMERR_INFO_NOT_AVAILABLE);
    return PMERR_INFO_NOT_AVAILABLE;
  }
  if (r->is_nlp || model->instruct_loaded) {
    // The instruction-list writer is not in the library.
    fail_line(model, PMERR_NOT_SUPPORTED);
    return PMERR_NOT_SUPPORTED;
  }
  if (r->is_lp) return write_iis_text(model, path);
  return write_iis_mps(model, path);
}

int write_ius(ModelRecord* model, const char* path) {
  if (!model || !path) return PMERR_NULL_POINTER;
  const IUSInfoRecord* r = model->ius_info;
  if (!r) return PMERR_INFO_NOT_AVAILABLE;
  int sense = 1;
  PMgetModelIntParameter(model, PM_IPARAM_OBJSENSE, &sense);
  const int m = model->n_cons, n = model->n_vars;
  std::FILE* f = std::fopen(path, "w");
  if (!f) return PMERR_CANNOT_OPEN_FILE;
  if (sense != 1 && sense != -1) {
    std::fclose(f);
    return PMERR_INVALID_OBJSENSE;
  }
  const RowCopy rows = build_rows(model);
  std::vector<int> mark(static_cast<size_t>(n), 0);
  for (int k = 0; k < r->num_ius_cols; ++k) mark[static_cast<size_t>(r->cols[k])] = k < r->num_suf_cols ? 1 : 2;
  auto comment = [&](int j) {
    return mark[static_cast<size_t>(j)] == 1 ? "  ! sufficient column." : "  ! necessary column.";
  };
  std::fprintf(f, sense == 1 ? "MINIMIZE\n" : "MAXIMIZE\n");
  for (int j = 0; j < n; ++j)
    if (mark[static_cast<size_t>(j)])
      std::fprintf(f, "   %s %s %s\n", Exact(model->objective[j], true).text, col_label(model, j, false).c_str(), comment(j));
  std::fprintf(f, "\nSUBJECT TO\n");
  for (int i = 0; i < m; ++i) {
    const char t = model->row_senses[i];
    if (t != 'E' && t != 'G' && t != 'L') {
      std::fclose(f);
      return PMERR_INVALID_CONSTRAINT_TYPE;
    }
    if (raw_row_name(model, i) && *raw_row_name(model, i)) std::fprintf(f, "%s)", row_label(model, i, false).c_str());
    else std::fprintf(f, "R%07d)\n", i);
    for (int p = rows.start[static_cast<size_t>(i)]; p < rows.start[static_cast<size_t>(i) + 1]; ++p) {
      const int j = rows.col[static_cast<size_t>(p)];
      if (!mark[static_cast<size_t>(j)]) continue;
      std::fprintf(f, "   %s %s %s\n", Exact(model->values[rows.pos[static_cast<size_t>(p)]], true).text,
                   col_label(model, j, false).c_str(), comment(j));
    }
    std::fprintf(f, "   %c %s\n", relation(t), Exact(model->rhs[i]).text);
  }
  std::fprintf(f, "\nEND\n");
  const double* lo = model->lower_bounds;
  const double* up = model->upper_bounds;
  for (int j = 0; j < n; ++j) {
    if (!mark[static_cast<size_t>(j)]) continue;
    const std::string name = col_label(model, j, false);
    if (lo[j] <= -kInf && up[j] >= kInf) {
      std::fprintf(f, "FREE %8s\n", name.c_str());
      continue;
    }
    if (lo[j] <= -kInf) std::fprintf(f, "SLB  %8s %s\n", name.c_str(), Exact(-kInf).text);
    else if (lo[j] != 0.0) std::fprintf(f, "SLB  %8s %s\n", name.c_str(), Exact(lo[j]).text);
    if (up[j] <= kInf && up[j] < kInf) std::fprintf(f, "SUB  %8s %s\n", name.c_str(), Exact(up[j]).text);
  }
  if (std::fclose(f) != 0) return PMERR_CANNOT_OPEN_FILE;
  return 0;
}

}  // namespace

}  // namespace pm

extern "C" PM_API int PMwriteIIS(pPMmodel pModel, const char* pszFilename) {
  return pm::api_guard([&] { return pm::write_iis(pModel, pszFilename); });
}

extern "C" PM_API int PMwriteIUS(pPMmodel pModel, const char* pszFilename) {
  return pm::api_guard([&] { return pm::write_ius(pModel, pszFilename); });
}

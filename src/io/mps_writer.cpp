// MPS writer: a loaded model as a fixed or free MPS file.
//
// The writer and the reader agree on every file the writer makes:
// - names in the fixed form are written left-aligned in their 8 columns, so
//   that the fixed-form reader, which keeps a name with all its columns,
//   reads back exactly the name it wrote; the fixed-form title starts at
//   column 15, where the reader takes it;
// - quadratic blocks follow COLUMNS (a quadratic section may not be
//   followed by indicators or cones), then RHS, BOUNDS, INDICATORS and the
//   cone sections (the last two are read in the free form only).
#include "io/mps_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/api_guard.h"
#include "io/c_locale.h"
#include "model/record/model.h"
#include "model/pool/objpool.h"

namespace pm {

char* free_fmt(int width, char* buffer, double x) {
  if (width <= 0) width = 22;
  if (width < 6 || width > 60) return nullptr;
  const double a = std::fabs(x);
  const bool e_form = a > 0.0 && a < 0.002;
  const int last = e_form ? 5 : 6;
  for (int precision = e_form ? width - 1 : width; precision >= last; --precision) {
    const int n = std::snprintf(buffer, 64, e_form ? "%.*E" : "%.*G", precision, x);
    if (n > 0 && n <= width) return buffer;
  }
  return nullptr;
}

namespace {

// A number in at most `width` characters: free_fmt, else the shortest
// exponent form that fits (a three-digit exponent with many digits).
const char* number_text(int width, char* buffer, double x) {
  if (free_fmt(width, buffer, x)) return buffer;
  for (int precision = width; precision >= 0; --precision) {
    const int n = std::snprintf(buffer, 64, "%.*E", precision, x);
    if (n > 0 && n <= width) return buffer;
  }
  std::snprintf(buffer, 64, "%.0E", x);
  return buffer;
}

}  // namespace

char pmi_vtype(const ModelRecord* model, int column) {
  if (!model->column_types) return 'C';
  const char t = model->column_types[column];
  if (t == 'C' || t == 'S') return t;
  return model->lower_bounds[column] == 0.0 && model->upper_bounds[column] == 1.0 ? 'B' : 'I';
}

void pmi_strcpy_newext(char* target, const char* path, const char* extension) {
  if (!target || !path || !extension) return;
  std::strcpy(target, path);
  // Only the file name's own extension is replaced: a '.' in a folder name
  // ("run.1/model", "../model") is part of the folder.
  char* slash = std::strrchr(target, '/');
  char* dot = std::strrchr(slash ? slash + 1 : target, '.');
  if (dot) {
    if (std::strchr(extension, '.'))
      std::strcpy(dot, extension);
    else
      std::strcpy(dot + 1, extension);
  } else {
    if (!std::strchr(extension, '.')) std::strcat(target, ".");
    std::strcat(target, extension);
  }
}

namespace {

class MpsWriter {
 public:
  MpsWriter(ModelRecord* model, std::FILE* out, bool fixed)
      : model_(model), out_(out), fixed_(fixed), width_(fixed ? 12 : 22) {}
  int write();

 private:
  const char* row_name(int i) {
    if (use_names_ && model_->row_name_text && model_->row_name_offsets) {
      const char* s = model_->row_name_text + model_->row_name_offsets[i];
      if (*s) return s;
    }
    std::snprintf(row_buf_, sizeof row_buf_, "R%07d", i);
    return row_buf_;
  }
  const char* col_name(int j) {
    if (use_names_ && model_->col_name_text && model_->col_name_offsets) {
      const char* s = model_->col_name_text + model_->col_name_offsets[j];
      if (*s) return s;
    }
    std::snprintf(col_buf_, sizeof col_buf_, "%c%07d", pmi_vtype(model_, j), j);
    return col_buf_;
  }
  const char* num(double x) { return number_text(width_, num_buf_, x); }
  const char* num2(double x) { return number_text(width_, num_buf2_, x); }
  // A data line with a name pair and a number: "    name  name  number".
  void entry(const char* first, const char* second, double value) {
    if (fixed_)
      std::fprintf(out_, "    %-8s  %-8s  %12s\n", first, second, num(value));
    else
      std::fprintf(out_, "    %s  %s  %s\n", first, second, num(value));
  }
  void write_columns(const std::vector<int>& order, const std::vector<int>& set_of);
  void write_bounds(const std::vector<int>& order);
  int write_quadratic();
  int write_indicators();
  int write_cones();
  char column_type(int j) const { return model_->column_types ? model_->column_types[j] : 'C'; }

  // Auxiliary 'N' rows of the objective pool: objectives 1 .. count-1.
  void collect_pool();
  void pool_row(const char* name, int rank, double weight, double abs_tol, double rel_tol,
                int sense) {
    std::fprintf(out_, " N  %s %6d %12e %12e %12e %3d\n", name, rank, weight, abs_tol, rel_tol,
                 sense);
  }

  ModelRecord* model_;
  std::FILE* out_;
  const ObjPoolRecord* pool_ = nullptr;  // with more than one objective
  std::vector<std::string> pool_names_;  // of objectives 1 .. count-1
  std::vector<std::vector<double>> pool_coefs_;
  bool fixed_;
  int width_;
  bool use_names_ = true;
  double obj_sign_ = 1.0;
  std::string objective_name_;
  char row_buf_[32];
  char col_buf_[32];
  char num_buf_[64];
  char num_buf2_[64];
};

void MpsWriter::write_columns(const std::vector<int>& order, const std::vector<int>& set_of) {
  std::fputs("COLUMNS\n", out_);
  int int_block = 0;
  bool int_open = false;
  int open_set = -1;
  for (int j : order) {
    const char t = column_type(j);
    if (t == 'I' && !int_open) {
      std::fprintf(out_, "    INT%04dB  'MARKER'                 'INTORG'\n", int_block);
      int_open = true;
    } else if (t != 'I' && int_open) {
      std::fprintf(out_, "    INT%04dE  'MARKER'                 'INTEND'\n", int_block);
      int_open = false;
      ++int_block;
    }
    if (!set_of.empty()) {
      const int s = set_of[static_cast<std::size_t>(j)];
      if (s != open_set) {
        if (open_set >= 0)
          std::fprintf(out_, "    SET%04d   'MARKER'                 'SOSEND'\n", open_set + 1);
        open_set = -1;
        if (s >= 0) {
          const int type = model_->set_types[s];
          const char* prefix = type == 1 ? " S1" : type == 2 ? " S2" : "   ";
          std::fprintf(out_, "%s SET%04d   'MARKER'                 'SOSORG'\n", prefix, s + 1);
          open_set = s;
        }
      }
    }
    char name[512];
    std::snprintf(name, sizeof name, "%s", col_name(j));
    const int start = model_->column_starts[j];
    const int length = model_->column_lengths ? model_->column_lengths[j]
                                              : model_->column_starts[j + 1] - start;
    const double c = model_->objective[j] * obj_sign_;
    if (c != 0.0 || length == 0) entry(name, objective_name_.c_str(), c);
    int p = start;
    if (fixed_) {
      for (; p + 1 < start + length; p += 2) {
        std::fprintf(out_, "    %-8s  %-8s  %12s", name, row_name(model_->row_indices[p]),
                     num(model_->values[p]));
        std::fprintf(out_, "   %-8s  %12s\n", row_name(model_->row_indices[p + 1]),
                     num2(model_->values[p + 1]));
      }
    }
    for (; p < start + length; ++p) entry(name, row_name(model_->row_indices[p]), model_->values[p]);
    for (std::size_t k = 0; k < pool_coefs_.size(); ++k) {
      const double v = pool_coefs_[k].empty() ? 0.0 : pool_coefs_[k][static_cast<std::size_t>(j)];
      if (std::fabs(v) > kObjPoolEps) entry(name, pool_names_[k].c_str(), v);
    }
  }
  if (int_open) std::fprintf(out_, "    INT%04dE  'MARKER'                 'INTEND'\n", int_block);
  if (open_set >= 0)
    std::fprintf(out_, "    SET%04d   'MARKER'                 'SOSEND'\n", open_set + 1);
}

void MpsWriter::write_bounds(const std::vector<int>& order) {
  std::fputs("BOUNDS\n", out_);
  const char* set = model_->bound_name ? model_->bound_name : "BND1";
  auto bound = [&](const char* type, const char* name, const double* value) {
    if (fixed_) {
      if (value)
        std::fprintf(out_, " %s %-8s  %-8s  %12s\n", type, set, name, num(*value));
      else
        std::fprintf(out_, " %s %-8s  %-8s\n", type, set, name);
    } else {
      if (value)
        std::fprintf(out_, " %s %s  %s  %s\n", type, set, name, num(*value));
      else
        std::fprintf(out_, " %s %s  %s\n", type, set, name);
    }
  };
  for (int j : order) {
    char name[512];
    std::snprintf(name, sizeof name, "%s", col_name(j));
    const double lo = model_->lower_bounds[j];
    const double up = model_->upper_bounds[j];
    const int sc_slot = model_->semicont_positions && !model_->semicont_loading
                            ? model_->semicont_positions[j]
                            : 0;
    if (sc_slot) {
      // A semicontinuous column: its upper bound, then its lower level.
      bound("SC", name, &up);
      const double level = model_->semicont_lower_levels[sc_slot - 1];
      if (level != 0.0) bound("LO", name, &level);
      continue;
    }
    if (lo == up) {
      bound("FX", name, &lo);
      continue;
    }
    if (column_type(j) == 'B') {
      bound("BV", name, nullptr);
      continue;
    }
    if (lo <= -1e29) {
      if (up >= 1e29) {
        bound("FR", name, nullptr);
      } else {
        bound("MI", name, nullptr);
        bound("UP", name, &up);
      }
      continue;
    }
    if (lo != 0.0 || (column_type(j) != 'C' && up >= 1e29)) bound("LO", name, &lo);
    if (up < 1e29) bound("UP", name, &up);
  }
}

// The quadratic terms by row, the objective's first: one QSECTION block per
// row, the objective's negated with the linear objective.
int MpsWriter::write_quadratic() {
  const int count = model_->qc_term_count;
  if (count <= 0) return 0;
  const std::size_t k = static_cast<std::size_t>(count);
  std::vector<int> rows(k), first(k), second(k);
  std::vector<double> values(k);
  if (int rc = PMgetQCData(model_, rows.data(), first.data(), second.data(), values.data()))
    return rc;
  std::vector<std::size_t> order(k);
  for (std::size_t t = 0; t < k; ++t) order[t] = t;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return rows[a] < rows[b]; });
  int current = -2;
  for (std::size_t t : order) {
    if (rows[t] != current) {
      current = rows[t];
      std::fprintf(out_, "QSECTION      %s\n",
                   current < 0 ? objective_name_.c_str() : row_name(current));
    }
    char a[512];
    std::snprintf(a, sizeof a, "%s", col_name(first[t]));
    const double v = current < 0 ? values[t] * obj_sign_ : values[t];
    entry(a, col_name(second[t]), v);
  }
  return 0;
}

int MpsWriter::write_indicators() {
  if (model_->ind_count <= 0 || !model_->ind_rows) return 0;
  std::fputs("INDICATORS\n", out_);
  for (int k = 0; k < model_->ind_count; ++k) {
    char row[512];
    std::snprintf(row, sizeof row, "%s", row_name(model_->ind_rows[k]));
    if (fixed_)
      std::fprintf(out_, " IF %-8s  %-8s  %12d\n", row, col_name(model_->ind_columns[k]),
                   model_->ind_values[k]);
    else
      std::fprintf(out_, " IF %s  %s  %d\n", row, col_name(model_->ind_columns[k]),
                   model_->ind_values[k]);
  }
  return 0;
}

int MpsWriter::write_cones() {
  for (int c = 0; c < model_->n_cones; ++c) {
    char type = 'Q';
    double parameter = 0.0;
    int length = 0;
    if (int rc = PMgetConeDatai(model_, c, &type, &parameter, &length, nullptr)) return rc;
    std::vector<int> members(static_cast<std::size_t>(length) + 1);
    if (int rc = PMgetConeDatai(model_, c, &type, &parameter, &length, members.data())) return rc;
    char name[512] = "";
    if (use_names_ && model_->cone_name_text && model_->cone_name_offsets)
      std::snprintf(name, sizeof name, "%s", model_->cone_name_text + model_->cone_name_offsets[c]);
    if (!name[0]) std::snprintf(name, sizeof name, "CONE%04d", c);
    const char* word = type == 'R' ? "RQUAD" : type == 'E' ? "PEXP" : type == 'P' ? "PPOW" : "QUAD";
    std::fprintf(out_, fixed_ ? "CSECTION      %8s   %12s  %s\n" : "CSECTION      %8s   %s  %s\n",
                 name, num(type == 'P' ? parameter : 0.0), word);
    for (int p = 0; p < length; ++p)
      std::fprintf(out_, "    %s \n", col_name(members[static_cast<std::size_t>(p)]));
  }
  return 0;
}

// The pool's further objectives become 'N' rows "OBJ%d" (or the
// objective's own name) with the objective's coefficients as given by its
// owner and its own sense, so that the reader rebuilds the same entries.
// The model itself is not changed.
void MpsWriter::collect_pool() {
  const ObjPoolRecord* op = pmi_get_objpool_t(model_);
  if (!op || op->count <= 1) return;
  pool_ = op;
  const int model_sense = model_->pars.objsense == -1 ? -1 : 1;
  for (int k = 1; k < op->count; ++k) {
    const ObjPoolEntry& e = op->entries[static_cast<std::size_t>(k)];
    char generated[32];
    std::snprintf(generated, sizeof generated, "OBJ%d", k);
    pool_names_.emplace_back(std::strlen(e.name) > 1 ? e.name : generated);
    std::vector<double> c(e.coefficients);
    for (double& v : c) v *= e.sense * model_sense;
    pool_coefs_.push_back(std::move(c));
  }
}

int MpsWriter::write() {
  int style = 2;
  PMgetModelIntParameter(model_, PM_IPARAM_MPS_OBJ_WRITESTYLE, &style);
  int use_names = 1;
  PMgetModelIntParameter(model_, PM_IPARAM_USE_NAMEDATA, &use_names);
  use_names_ = use_names != 0;
  const int n = model_->n_vars;
  const int m = model_->n_cons;
  const bool maximize = model_->pars.objsense == -1;
  if (maximize && style == 2) obj_sign_ = -1.0;
  objective_name_ = model_->objective_name ? model_->objective_name : "OBJ     ";

  // Column order: the members of each set follow one another.
  std::vector<int> order;
  std::vector<int> set_of;
  order.reserve(static_cast<std::size_t>(n));
  if (model_->set_count > 0 && model_->set_types && model_->set_members) {
    set_of.assign(static_cast<std::size_t>(n), -1);
    bool usable = true;
    for (int s = 0; s < model_->set_count && usable; ++s) {
      if (model_->set_types[s] == 4) usable = false;
      const int start = model_->set_starts[s];
      const int length = model_->set_lengths ? model_->set_lengths[s]
                                             : model_->set_starts[s + 1] - start;
      for (int p = start; p < start + length && usable; ++p) {
        const int j = model_->set_members[p];
        if (set_of[static_cast<std::size_t>(j)] >= 0) usable = false;
        set_of[static_cast<std::size_t>(j)] = s;
      }
    }
    if (usable) {
      std::vector<char> done(static_cast<std::size_t>(n), 0);
      for (int j = 0; j < n; ++j) {
        if (done[static_cast<std::size_t>(j)]) continue;
        const int s = set_of[static_cast<std::size_t>(j)];
        if (s < 0) {
          order.push_back(j);
          done[static_cast<std::size_t>(j)] = 1;
          continue;
        }
        const int start = model_->set_starts[s];
        const int length = model_->set_lengths ? model_->set_lengths[s]
                                               : model_->set_starts[s + 1] - start;
        for (int p = start; p < start + length; ++p) {
          const int k = model_->set_members[p];
          order.push_back(k);
          done[static_cast<std::size_t>(k)] = 1;
        }
      }
    } else {
      set_of.clear();
    }
  }
  if (order.empty())
    for (int j = 0; j < n; ++j) order.push_back(j);

  const char* title = model_->title ? model_->title : "NO_TITLE";
  if (fixed_)
    std::fprintf(out_, "NAME          %-8s\n", title);
  else
    std::fprintf(out_, "NAME           %s\n", title);
  if (maximize) {
    static const char stars[] = "*****************************************************\n";
    std::fputs(stars, out_);
    std::fputs("* REMARK: Generated by PMwriteMPSFile() routine for \n", out_);
    std::fputs("* a maximization type problem.\n", out_);
    std::fputs("*\n", out_);
    if (style == 2) {
      std::fputs("* The objective coefficients have flipped signs. \n", out_);
      std::fputs("* Interpret the objective value from the solution of\n", out_);
      std::fputs("* this model accordingly.\n", out_);
      std::fputs(stars, out_);
    } else if (style == 0) {
      std::fputs("* If your MPS parser can process the OBJSENSE card,\n", out_);
      std::fputs("* then uncomment the following two lines by deleting\n", out_);
      std::fputs("* the '*' characters in front of them, otherwise the\n", out_);
      std::fputs("* model will be treated as a minimization model.\n", out_);
      std::fputs(stars, out_);
      std::fputs("*OBJSENSE     \n", out_);
      std::fputs("*    MAX      \n", out_);
    } else {
      std::fputs("* If your MPS parser can't process the OBJSENSE card,\n", out_);
      std::fputs("* then comment out the following two lines by adding\n", out_);
      std::fputs("* a '*' character in front of them. This will, however,\n", out_);
      std::fputs("* cause the model to be treated as a minimization model.\n", out_);
      std::fputs(stars, out_);
      std::fputs("OBJSENSE\n", out_);
      std::fputs("    MAX\n", out_);
    }
  }

  // Pool rows ride on the free form only: the fixed form's fields cannot
  // carry them back to the reader.
  if (!fixed_) collect_pool();
  std::fputs("ROWS\n", out_);
  if (pool_) {
    const ObjPoolEntry& first = pool_->entries[0];
    pool_row(objective_name_.c_str(), first.rank, first.weight, first.abs_tol, first.rel_tol, 1);
  } else {
    std::fprintf(out_, " N  %s\n", objective_name_.c_str());
  }
  for (int i = 0; i < m; ++i) {
    const char t = model_->row_senses[i];
    if (t != 'E' && t != 'G' && t != 'L' && t != 'N' && t != 'R') return PMERR_INVALID_CONSTRAINT_TYPE;
    std::fprintf(out_, " %c  %s\n", t == 'R' ? 'L' : t, row_name(i));
  }
  for (std::size_t k = 0; pool_ && k < pool_names_.size(); ++k) {
    const ObjPoolEntry& e = pool_->entries[k + 1];
    pool_row(pool_names_[k].c_str(), e.rank, e.weight, e.abs_tol, e.rel_tol, e.sense);
  }

  write_columns(order, set_of);
  // Quadratic blocks follow COLUMNS, where the reader takes them before the
  // RHS, BOUNDS, indicator and cone sections.
  if (int rc = write_quadratic()) return rc;

  std::fputs("RHS\n", out_);
  const char* rhs_set = model_->rhs_name ? model_->rhs_name : "RHS1";
  auto rhs_line = [&](const char* set, const char* row, double v) {
    if (fixed_)
      std::fprintf(out_, "    %-8s  %-8s  %12s\n", set, row, num(v));
    else
      std::fprintf(out_, "    %s  %s  %s\n", set, row, num(v));
  };
  if (model_->objective_constant != 0.0)
    rhs_line(rhs_set, objective_name_.c_str(), -model_->objective_constant * obj_sign_);
  for (int i = 0; i < m; ++i)
    if (model_->rhs[i] != 0.0) rhs_line(rhs_set, row_name(i), model_->rhs[i]);

  write_bounds(order);
  if (int rc = write_indicators()) return rc;
  if (int rc = write_cones()) return rc;
  std::fputs("ENDATA\n", out_);
  return 0;
}

int write_mps(ModelRecord* model, const char* path, int format) {
  if (model->status != 14 || !model->column_starts) return PMERR_INFO_NOT_AVAILABLE;
  std::FILE* out = std::fopen(path, "w");
  if (!out) return PMERR_CANNOT_OPEN_FILE;
  int rc = 0;
  {
    CLocaleScope c_locale;
    MpsWriter writer(model, out, (format & 1) != 0);
    rc = writer.write();
  }
  const bool write_error = std::ferror(out) != 0;
  if (std::fclose(out) != 0 || write_error) {
    if (rc == 0) rc = PMERR_CANNOT_OPEN_FILE;
  }
  return rc;
}

}  // namespace
}  // namespace pm

extern "C" PM_API int PMwriteMPSFile(pPMmodel pModel, const char* pszFilename, int nFormat) {
  if (!pModel || !pszFilename) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::write_mps(pModel, pszFilename, nFormat); });
}

extern "C" PM_API int PMwriteDualMPSFile(pPMmodel pModel, const char* pszFilename, int nFormat,
                                         int nSense) {
  if (!pModel) return PMERR_NULL_POINTER;
  if (pModel->status != 14) return PMERR_INFO_NOT_AVAILABLE;
  int rc = 0;
  pPMmodel dual = PMcreateModel(pModel->env, &rc);
  if (!dual) return rc ? rc : PMERR_OUT_OF_MEMORY;
  rc = pm::api_guard([&] {
    if (int code = PMgetDualModel(pModel, dual)) return code;
    if (nSense != 1 && nSense != -1) return static_cast<int>(PMERR_INVALID_OBJSENSE);
    if (nSense == 1)
      for (int j = 0; j < dual->n_vars; ++j) dual->objective[j] = -dual->objective[j];
    return PMwriteMPSFile(dual, pszFilename, nFormat != 0 ? 1 : 0);
  });
  PMdeleteModel(&dual);
  return rc;
}

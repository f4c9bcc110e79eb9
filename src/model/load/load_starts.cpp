// Start points: whole and partial points for the continuous solvers,
// integer candidates for the MIP solver, and the start-point file reader.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/alloc.h"
#include "presolve/driver/presolve_lp_path.h"
#include "core/api_guard.h"
#include "model/record/model.h"
#include "nlp/store/instr_load.h"
#include "model/record/structure.h"
#include "simplex/record/splex_pam.h"

namespace pm {
namespace {

// Longest path the start-point reader accepts.
constexpr std::size_t kPathBufferSize = 255;
// Characters read per line of a start-point file (buffer with terminator).
constexpr int kLineBufferSize = 255;

alloc_count column_capacity(const ModelRecord* model) {
  return static_cast<alloc_count>(std::max({model->n_vars, model->col_capacity, 1}));
}

int store_full_point(ModelRecord* model, double** target, const double* values) {
  if (!*target && DoubleCalloc(target, column_capacity(model), PM_HERE)) return PMERR_OUT_OF_MEMORY;
  if (model->n_vars > 0) std::memcpy(*target, values, sizeof(double) * model->n_vars);
  return 0;
}

void drop_partial(ModelRecord* model) {
  pm_free(&model->partial_start_index);
  pm_free(&model->partial_start_values);
  model->partial_start_count = 0;
}

void drop_partial_mip(ModelRecord* model) {
  pm_free(&model->partial_mip_start_index);
  pm_free(&model->partial_mip_start_values);
  model->partial_mip_start_count = 0;
}

// Copies `count` pairs; 2012 for a column out of range.
template <typename T>
int store_partial(ModelRecord* model, int count, const int* columns, const T* values,
                  int** index_out, T** values_out) {
  for (int k = 0; k < count; ++k) {
    if (columns[k] < 0 || columns[k] >= model->n_vars) return PMERR_INDEX_OUT_OF_RANGE;
    (*index_out)[k] = columns[k];
    (*values_out)[k] = values[k];
  }
  return 0;
}

int load_partial(ModelRecord* model, int count, const int* columns, const double* values) {
  drop_partial(model);
  if (count == 0) return 0;
  if (count < 0) return PMERR_ERROR_IN_INPUT;
  if (!columns || !values) return PMERR_NULL_POINTER;
  if (IntCalloc(&model->partial_start_index, static_cast<alloc_count>(count), PM_HERE) ||
      DoubleCalloc(&model->partial_start_values, static_cast<alloc_count>(count), PM_HERE))
    return PMERR_OUT_OF_MEMORY;
  model->partial_start_count = count;
  return store_partial(model, count, columns, values, &model->partial_start_index,
                       &model->partial_start_values);
}

int load_partial_mip(ModelRecord* model, int count, const int* columns, const int* values) {
  drop_partial_mip(model);
  if (count == 0) return 0;
  if (count < 0) return PMERR_ERROR_IN_INPUT;
  if (!columns || !values) return PMERR_NULL_POINTER;
  if (IntCalloc(&model->partial_mip_start_index, static_cast<alloc_count>(count), PM_HERE) ||
      IntCalloc(&model->partial_mip_start_values, static_cast<alloc_count>(count), PM_HERE))
    return PMERR_OUT_OF_MEMORY;
  model->partial_mip_start_count = count;
  return store_partial(model, count, columns, values, &model->partial_mip_start_index,
                       &model->partial_mip_start_values);
}

// The standard decimal conversion of a field: its longest numeric prefix,
// 0 when there is none; independent of the locale.
double field_value(const char* text) {
  const char* p = text;
  if (*p == '+') ++p;
  double value = 0.0;
  const char* end = p + std::strlen(p);
  if (std::from_chars(p, end, value).ec != std::errc()) return 0.0;
  return value;
}

// The status named by a basis word, or 1 for an unknown word.
int basis_word_status(const char* word) {
  static const struct {
    const char* name;
    int status;
  } kWords[] = {{"PM_BASTYPE_BAS", PM_BASTYPE_BAS},
                {"PM_BASTYPE_ATLO", PM_BASTYPE_ATLO},
                {"PM_BASTYPE_ATUP", PM_BASTYPE_ATUP},
                {"PM_BASTYPE_FNUL", PM_BASTYPE_FNUL},
                {"PM_BASTYPE_SBAS", PM_BASTYPE_SBAS}};
  for (const auto& w : kWords)
    if (std::strcmp(word, w.name) == 0) return w.status;
  return 1;
}

// Statuses of columns and rows without a basis word: columns nonbasic at
// a finite bound (free columns at 0), rows basic.
void default_statuses(const ModelRecord* model, std::vector<int>& status) {
  const int n = model->n_vars;
  for (int j = 0; j < n; ++j) {
    const double lower = model->lower_bounds ? model->lower_bounds[j] : 0.0;
    const double upper = model->upper_bounds ? model->upper_bounds[j] : 1e30;
    status[j] = lower > -1e30 ? PM_BASTYPE_ATLO : upper < 1e30 ? PM_BASTYPE_ATUP : PM_BASTYPE_FNUL;
  }
  std::fill(status.begin() + n, status.end(), PM_BASTYPE_BAS);
}

struct StartFileReader {
  ModelRecord* model;
  std::FILE* in;
  std::vector<int> status;  // n column statuses, then m row statuses
  bool have_basis = false;

  int read() {
    const int n = model->n_vars;
    const int m = model->n_cons;
    const bool named = model->col_name_text != nullptr;
    char line[kLineBufferSize];
    char name[kLineBufferSize], value[kLineBufferSize], third[kLineBufferSize],
        word[kLineBufferSize];
    int line_number = 0;
    int stored = 0;     // column values stored (repeats counted)
    int row_lines = 0;  // row lines taken by position
    while (std::fgets(line, kLineBufferSize, in)) {
      ++line_number;
      const char* p = line;
      while (*p == ' ') ++p;
      if (*p == '*' || *p == '!') continue;
      word[0] = '\0';
      const int fields = std::sscanf(p, " %254s %254s %254s %254s ", name, value, third, word);
      if (fields < 2) continue;
      const bool column_line = stored < n;
      int index = -1;
      if (named) {
        const int rc = column_line ? PMgetVariableIndex(model, name, &index)
                                   : PMgetConstraintIndex(model, name, &index);
        if (rc) {
          PMlogmodtid(model, 1, "\nSkipping unknown token %s", name);
          continue;
        }
      } else {
        index = column_line ? stored : row_lines++;
      }
      if (column_line) {
        if (index >= 0 && index < n) model->primal_start[index] = field_value(value);
        ++stored;
      }
      if (fields < 4) continue;
      int code = basis_word_status(word);
      if (code == 1) {
        PMlogmodtid(model, 1,
                    column_line ? "\nUnknown column basis status %s at line %d"
                                : "\nUnknown row basis status %s at line %d",
                    word, line_number);
        code = PM_BASTYPE_ATLO;
      }
      if (!have_basis) {
        status.assign(static_cast<std::size_t>(n) + m, 0);
        default_statuses(model, status);
        have_basis = true;
      }
      if (column_line) {
        if (index < 0 || index >= n) {
          PMlogmodtid(model, 1, "\nVariable index %d out of range %s at line %d", index, word,
                      line_number);
          continue;
        }
        status[index] = code;
      } else {
        if (index < 0 || index >= m) {
          PMlogmodtid(model, 1, "\nConstraint index %d out of range %s at line %d in .sol", index,
                      word, line_number);
          continue;
        }
        status[static_cast<std::size_t>(n) + index] = code;
      }
    }
    return 0;
  }
};

int read_start_point(ModelRecord* model, const char* path) {
  PMlogmodtid(model, 1, "\nReading initial solution from file %s", path);
  std::FILE* in = std::fopen(path, "r");
  if (!in) {
    PMlogmodtid(model, 1, "\nFailed to open %s", path);
    return PMERR_CANNOT_OPEN_FILE;
  }
  if (model->primal_start) {
    if (model->n_vars > 0) std::fill(model->primal_start, model->primal_start + model->n_vars, 0.0);
  } else if (DoubleCalloc(&model->primal_start, column_capacity(model), PM_HERE)) {
    std::fclose(in);
    return PMERR_OUT_OF_MEMORY;
  }
  StartFileReader reader{model, in, {}, false};
  int rc = 0;
  try {
    rc = reader.read();
  } catch (...) {
    std::fclose(in);
    throw;
  }
  PMfreevarHashMemory(model);
  if (!rc && reader.have_basis) {
    rc = PMloadBasis(model, reader.status.data(), reader.status.data() + model->n_vars);
    if (rc) PMlogmodtid(model, 1, "\nFailed loading the given basis in file.");
  }
  std::fclose(in);
  return rc;
}

int load_primal_start_point(ModelRecord* model, int count, const int* columns,
                            const double* values) {
  const int n = model->n_vars;
  if (count > n || count < 0) return PMERR_ERROR_IN_INPUT;
  const ColumnTypeCounts counts = column_type_counts(model);
  const char* loader;
  int rc;
  if (counts.binary + counts.integer == 0) {
    if (columns) {
      loader = "PMloadVarStartPointPartial";
      rc = PMloadVarStartPointPartial(model, count, columns, values);
    } else {
      loader = "PMloadVarStartPoint";
      rc = PMloadVarStartPoint(model, values);
    }
  } else if (columns && count != n) {
    loader = "PMloadMIPVarStartPointPartial";
    std::vector<int> truncated(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
      const double v = std::trunc(values[k]);
      truncated[k] = v >= INT_MAX ? INT_MAX : v <= INT_MIN ? INT_MIN : static_cast<int>(v);
    }
    rc = PMloadMIPVarStartPointPartial(model, count, columns, count ? truncated.data() : nullptr);
  } else {
    loader = "PMloadMIPVarStartPoint";
    rc = PMloadMIPVarStartPoint(model, values);
    (void)PMloadVarStartPoint(model, values);
  }
  if (!rc && model->splex_pam && model->splex_pam->lp_printlevel != 0)
    PMlogmodtid(model, 1, "\nLoaded primal starting point through '%s'", loader);
  return rc;
}

}  // namespace

ColumnTypeCounts column_type_counts(const ModelRecord* model) {
  ColumnTypeCounts counts{0, 0, 0};
  for (int j = 0; j < model->n_vars; ++j) {
    const char type = model->column_types ? model->column_types[j] : 'C';
    if (type == 'B') {
      ++counts.binary;
    } else if (type == 'I') {
      ++counts.integer;
    } else {
      ++counts.continuous;
    }
  }
  return counts;
}

}  // namespace pm

extern "C" PM_API int PMloadVarStartPoint(pPMmodel pModel, const double* padPrimal) {
  if (!pModel) return PMERR_NULL_POINTER;
  if (!padPrimal) {
    pm::pm_free(&pModel->primal_start);
    return 0;
  }
  return pm::api_guard([&] {
    if (int rc = pm::store_full_point(pModel, &pModel->primal_start, padPrimal)) return rc;
    pm::instr_note_start_point(pModel, padPrimal);
    // A kept general presolve takes the point over into its reduced model;
    // any other presolve state no longer matches the point.
    if (pModel->postsolve_stack || pModel->presolved_model) {
      if (pm::map_start_to_presolved(pModel, padPrimal) != 0) pm::PMfreePresolvMemory(pModel);
    }
    return 0;
  });
}

extern "C" PM_API int PMgetVarStartPoint(pPMmodel pModel, double* padPrimal) {
  if (!pModel) return PMERR_NULL_POINTER;
  if (!pModel->primal_start) return PMERR_INFO_NOT_AVAILABLE;
  if (!padPrimal) return PMERR_NULL_POINTER;
  if (pModel->n_vars > 0)
    std::memcpy(padPrimal, pModel->primal_start, sizeof(double) * pModel->n_vars);
  return 0;
}

extern "C" PM_API int PMloadVarStartPointPartial(pPMmodel pModel, int nCols, const int* paiCols,
                                                 const double* padPrimal) {
  if (!pModel) return PMERR_NULL_POINTER;
  const int rc = pm::api_guard([&] { return pm::load_partial(pModel, nCols, paiCols, padPrimal); });
  if (rc) pm::drop_partial(pModel);
  return rc;
}

extern "C" PM_API int PMgetVarStartPointPartial(pPMmodel pModel, int* pnCols, int* paiCols,
                                                double* padPrimal) {
  if (!pModel) return PMERR_NULL_POINTER;
  const int count = pModel->partial_start_count;
  if (count == 0) return PMERR_INFO_NOT_AVAILABLE;
  if (pnCols) *pnCols = count;
  if (paiCols) std::memcpy(paiCols, pModel->partial_start_index, sizeof(int) * count);
  if (padPrimal) std::memcpy(padPrimal, pModel->partial_start_values, sizeof(double) * count);
  return 0;
}

extern "C" PM_API int PMloadMIPVarStartPoint(pPMmodel pModel, const double* padPrimal) {
  if (!pModel) return PMERR_NULL_POINTER;
  if (!padPrimal) {
    pm::pm_free(&pModel->mip_start);
    return 0;
  }
  return pm::api_guard([&] { return pm::store_full_point(pModel, &pModel->mip_start, padPrimal); });
}

extern "C" PM_API int PMgetMIPVarStartPoint(pPMmodel pModel, double* padPrimal) {
  if (!pModel) return PMERR_NULL_POINTER;
  if (!pModel->mip_start) return PMERR_INFO_NOT_AVAILABLE;
  if (!padPrimal) return PMERR_NULL_POINTER;
  if (pModel->n_vars > 0)
    std::memcpy(padPrimal, pModel->mip_start, sizeof(double) * pModel->n_vars);
  return 0;
}

extern "C" PM_API int PMloadMIPVarStartPointPartial(pPMmodel pModel, int nCols, const int* paiCols,
                                                    const int* paiPrimal) {
  if (!pModel) return PMERR_NULL_POINTER;
  const int rc =
      pm::api_guard([&] { return pm::load_partial_mip(pModel, nCols, paiCols, paiPrimal); });
  if (rc) pm::drop_partial_mip(pModel);
  return rc;
}

extern "C" PM_API int PMgetMIPVarStartPointPartial(pPMmodel pModel, int* pnCols, int* paiCols,
                                                   int* paiPrimal) {
  if (!pModel) return PMERR_NULL_POINTER;
  const int count = pModel->partial_mip_start_count;
  if (count == 0) return PMERR_INFO_NOT_AVAILABLE;
  if (pnCols) *pnCols = count;
  if (paiCols) std::memcpy(paiCols, pModel->partial_mip_start_index, sizeof(int) * count);
  if (paiPrimal) std::memcpy(paiPrimal, pModel->partial_mip_start_values, sizeof(int) * count);
  return 0;
}

extern "C" PM_API int PMreadVarStartPoint(pPMmodel pModel, const char* pszFname) {
  if (!pszFname || !pModel) return PMERR_NULL_POINTER;
  if (std::strlen(pszFname) >= pm::kPathBufferSize) return PMERR_CANNOT_OPEN_FILE;
  return pm::api_guard([&] { return pm::read_start_point(pModel, pszFname); });
}

extern "C" PM_API int PMloadPrimalStartPoint(pPMmodel pModel, int nCols, const int* paiCols,
                                             const double* padPrimal) {
  if (!pModel || !padPrimal) return PMERR_NULL_POINTER;
  return pm::api_guard(
      [&] { return pm::load_primal_start_point(pModel, nCols, paiCols, padPrimal); });
}

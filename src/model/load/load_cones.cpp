// Loading of cones, positive-semidefinite blocks and all-different sets,
// their release, the semidefinite source fragment and the task file name.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/alloc.h"
#include "core/api_guard.h"
#include "model/record/model.h"
#include "nlp/store/instr_load.h"
#include "model/record/results.h"
#include "model/info/stats.h"
#include "model/record/structure.h"
#include "simplex/record/splex_pam.h"

namespace pm {
namespace {

// Size of the task file name buffer, terminator included.
constexpr int kTaskFileBufferSize = 1024;

int column_capacity(const ModelRecord* model) {
  return std::max({model->n_vars, model->col_capacity, 1});
}

int load_cones(ModelRecord* model, int count, const char* types, const double* params,
               const int* starts, const int* members) {
  PMdeleteCONEData(model);
  const int n = model->n_vars;
  if (CharCalloc(&model->cone_marks, static_cast<alloc_count>(column_capacity(model)), PM_HERE))
    return PMERR_OUT_OF_MEMORY;
  if (count < 0) return PMERR_BAD_INPUT_VALUES;
  if (starts[0] < 0) return PMERR_BAD_COLUMN_LENGTHS;
  long long total = 0;
  for (int c = 0; c < count; ++c) {
    const long long k = static_cast<long long>(starts[c + 1]) - starts[c];
    if (int rc = check_cone_shape(types[c], k)) return rc;
    if (types[c] == 'P' && !params) return PMERR_INVALID_CONSTRAINT_TYPE;
    for (int p = starts[c]; p < starts[c + 1]; ++p) {
      const int col = members[p];
      if (col < 0 || col >= n || model->cone_marks[col] != 0)
        return PMERR_COLUMN_INDEX_OUT_OF_RANGE;
      model->cone_marks[col] = 1;
    }
    total += k;
  }
  if (total > 0x7fffffff) return PMERR_BAD_TOTAL_NONZEROS;
  const alloc_count cones = static_cast<alloc_count>(count);
  if (CharMalloc(&model->cone_types, cones, PM_HERE) ||
      DoubleCalloc(&model->cone_params, cones, PM_HERE) ||
      IntMalloc(&model->cone_starts, cones + 1, PM_HERE) ||
      IntMalloc(&model->cone_lengths, cones, PM_HERE) ||
      IntMalloc(&model->cone_members, static_cast<alloc_count>(total), PM_HERE))
    return PMERR_OUT_OF_MEMORY;
  model->n_cones = count;
  model->cone_member_capacity = model->cone_member_count = static_cast<int>(total);
  model->cone_load_counter = 0;
  int position = 0;
  for (int c = 0; c < count; ++c) {
    const int k = starts[c + 1] - starts[c];
    model->cone_types[c] = types[c];
    if (params) model->cone_params[c] = params[c];
    model->cone_lengths[c] = k;
    model->cone_starts[c] = position;
    std::memcpy(model->cone_members + position, members + starts[c], sizeof(int) * k);
    position += k;
  }
  model->cone_starts[count] = position;
  pmi_data_change_reset(model);
  stats_mark_changed(model);
  return PMI_LoadQCPStats(model);
}

int load_posd(ModelRecord* model, int count, const int* dims, const int* starts,
              const int* entry_rows, const int* entry_cols, const int* columns) {
  PMdeletePOSDData(model);
  if (count < 0) return PMERR_INDEX_OUT_OF_RANGE;
  const int n = model->n_vars;
  PosdBlockRecord* blocks = nullptr;
  if (CharCalloc(reinterpret_cast<char**>(&blocks),
                 sizeof(PosdBlockRecord) * static_cast<alloc_count>(count), PM_HERE))
    return PMERR_OUT_OF_MEMORY;
  model->posd_blocks = blocks;
  model->n_sdp_blocks = count;
  std::vector<char> placed(static_cast<std::size_t>(std::max(n, 1)), 0);
  for (int b = 0; b < count; ++b) {
    PosdBlockRecord& block = blocks[b];
    const int d = dims[b];
    const long long packed = static_cast<long long>(d) * (static_cast<long long>(d) + 1) / 2;
    const long long entries = static_cast<long long>(starts[b + 1]) - starts[b];
    block.slot = -1;
    if (d < 0 || packed > 0x7fffffff || entries < 0 || starts[b] < 0)
      return PMERR_INDEX_OUT_OF_RANGE;
    block.dimension = d;
    block.packed_size = static_cast<int>(packed);
    block.entry_count = static_cast<int>(entries);
    if (packed > 0) {
      if (IntMalloc(&block.packed, static_cast<alloc_count>(packed), PM_HERE))
        return PMERR_OUT_OF_MEMORY;
      std::fill(block.packed, block.packed + packed, -1);
    }
    for (int k = starts[b]; k < starts[b + 1]; ++k) {
      const int i = entry_rows[k];
      const int j = entry_cols[k];
      const int col = columns[k];
      if (i < 0 || i >= d || j < 0 || j >= d || j > i || col < 0 || col >= n)
        return PMERR_INDEX_OUT_OF_RANGE;
      if (placed[col]) return PMERR_INDEX_DUPLICATE;
      placed[col] = 1;
      block.packed[j + static_cast<long long>(i) * (i + 1) / 2] = col;
    }
  }
  const int rc = data_change_reset_result(model);
  stats_mark_changed(model);
  (void)PMI_LoadPOSDStats(model);
  return rc;
}

int load_alldiff(ModelRecord* model, int count, const int* sizes, const int* lower_values,
                 const int* upper_values, const int* starts, const int* members) {
  PMdeleteALLDIFFData(model);
  if (count < 0) return PMERR_INDEX_OUT_OF_RANGE;
  const int n = model->n_vars;
  if (n > 0 && !model->column_types) {
    const int size = column_capacity(model);
    if (CharMalloc(&model->column_types, static_cast<alloc_count>(size), PM_HERE))
      return PMERR_OUT_OF_MEMORY;
    std::memset(model->column_types, 'C', static_cast<std::size_t>(size));
  }
  AllDiffRecord* sets = nullptr;
  if (count > 0 && CharCalloc(reinterpret_cast<char**>(&sets),
                              sizeof(AllDiffRecord) * static_cast<alloc_count>(count), PM_HERE))
    return PMERR_OUT_OF_MEMORY;
  model->alldiff_sets = sets;
  model->alldiff_count = count;
  std::vector<int> mark(static_cast<std::size_t>(std::max(n, 1)), -1);
  for (int s = 0; s < count; ++s) {
    AllDiffRecord& set = sets[s];
    const int c = sizes[s];
    const int low = lower_values[s];
    const int up = upper_values[s];
    set.slot = -1;
    if (c < 0) return PMERR_INDEX_OUT_OF_RANGE;
    set.member_count = c;
    set.lower_value = low;
    set.upper_value = up;
    if (c > 0 && IntMalloc(&set.members, static_cast<alloc_count>(c), PM_HERE))
      return PMERR_OUT_OF_MEMORY;
    for (int k = 0; k < c; ++k) {
      const int col = members[starts[s] + k];
      if (col < 0 || col >= n) return PMERR_INDEX_OUT_OF_RANGE;
      if (mark[col] == s) return PMERR_INDEX_DUPLICATE;
      mark[col] = s;
      set.members[k] = col;
      if (model->column_types[col] == 'C') model->column_types[col] = 'I';
      if (model->lower_bounds && model->lower_bounds[col] < low) model->lower_bounds[col] = low;
      if (model->upper_bounds && model->upper_bounds[col] > up) model->upper_bounds[col] = up;
      instr_note_alldiff(model, col, low, up);
    }
  }
  const int rc = data_change_reset_result(model);
  stats_mark_changed(model);
  (void)PMI_LoadALLDIFFStats(model);
  return rc;
}

// One " %d," item of a list, with the line-break rule of the fragment.
void write_item(std::FILE* out, int value, int* counter) {
  std::fprintf(out, " %d,", value);
  if (*counter % 20 == 0) {
    if (*counter != 0) std::fputs("\n", out);
    *counter = 1;
  } else {
    ++*counter;
  }
}

enum class PosdField { kRow, kColumn, kVariable };

void write_entries(std::FILE* out, const ModelRecord* model, PosdField field, int* counter) {
  for (int b = 0; b < model->n_sdp_blocks; ++b) {
    const PosdBlockRecord& block = model->posd_blocks[b];
    if (!block.packed) continue;
    for (int i = 0; i < block.dimension; ++i) {
      for (int j = 0; j <= i; ++j) {
        const int col = block.packed[j + i * (i + 1) / 2];
        if (col < 0) continue;
        write_item(out,
                   field == PosdField::kRow      ? i
                   : field == PosdField::kColumn ? j
                                                 : col,
                   counter);
      }
    }
  }
}

void write_posd_source(std::FILE* out, const ModelRecord* model) {
  std::fputs("\n\n{ // begin POSD data\n", out);
  std::fprintf(out, "\nint nPOSD = %d;", model->n_sdp_blocks);
  std::fputs("\nint paiPOSDdim[] = {\n", out);
  int dim_counter = 0;
  for (int b = 0; b < model->n_sdp_blocks; ++b)
    write_item(out, model->posd_blocks[b].dimension, &dim_counter);
  std::fprintf(out, "\n %d};", -1);
  int counter = 0;
  std::fputs("\nint paiPOSDbeg[] = {\n", out);
  int start = 0;
  for (int b = 0; b < model->n_sdp_blocks; ++b) {
    write_item(out, start, &counter);
    start += model->posd_blocks[b].entry_count;
  }
  std::fprintf(out, "\n %d };", start);
  std::fputs("\nint paiPOSDrowndx[] = {\n", out);
  write_entries(out, model, PosdField::kRow, &counter);
  std::fprintf(out, "\n %d };", -1);
  std::fputs("\nint paiPOSDcolndx[] = {\n", out);
  write_entries(out, model, PosdField::kColumn, &counter);
  std::fprintf(out, "\n %d };", -1);
  std::fputs("\nint paiPOSDvarndx[] = {\n", out);
  write_entries(out, model, PosdField::kVariable, &counter);
  std::fprintf(out, "\n %d };", -1);
  std::fputs("\n} // end POSD data\n\n\n", out);
}

}  // namespace

int check_cone_shape(char type, long long members) {
  switch (type) {
    case 'Q':
      return members >= 1 ? 0 : PMERR_BAD_COLUMN_LENGTHS;
    case 'R':
      return members >= 2 ? 0 : PMERR_BAD_COLUMN_LENGTHS;
    case 'E':
    case 'P':
      return members == 3 ? 0 : PMERR_BAD_COLUMN_LENGTHS;
    default:
      return PMERR_INVALID_CONSTRAINT_TYPE;
  }
}

int data_change_reset_result(ModelRecord* model) {
  int rc = 0;
  if (SolutionRecord* s = model->sol) {
    s->model_status = 14;
    if (s->primal_status != 13) s->primal_status = 12;
    s->method = 0;
    rc = PMreallocateSolution(model);
  }
  if (!model->splex_pam || !model->splex_pam->mipmode) PMmipdeleteSolution(&model->mipsol);
  PMfreeSolverMemory(model);
  return rc;
}

void PMdeleteCONEData(ModelRecord* model) {
  if (!model) return;
  pm_free(&model->cone_types);
  pm_free(&model->cone_params);
  pm_free(&model->cone_starts);
  pm_free(&model->cone_lengths);
  pm_free(&model->cone_members);
  pm_free(&model->cone_marks);
  model->n_cones = model->cone_member_count = model->cone_member_capacity = 0;
  model->cone_load_counter = 0;
}

void PMdeletePOSDData(ModelRecord* model) {
  if (!model || !model->posd_blocks) return;
  for (int b = 0; b < model->n_sdp_blocks; ++b) {
    pm_free(&model->posd_blocks[b].packed);
    for (double*& w : model->posd_blocks[b].work) pm_free(&w);
  }
  pm_free(&model->posd_blocks);
  model->n_sdp_blocks = 0;
}

void PMdeleteALLDIFFData(ModelRecord* model) {
  if (!model || !model->alldiff_sets) return;
  for (int s = 0; s < model->alldiff_count; ++s) pm_free(&model->alldiff_sets[s].members);
  pm_free(&model->alldiff_sets);
  model->alldiff_count = 0;
}

void free_structure_data(ModelRecord* model) {
  if (!model) return;
  PMdeleteCONEData(model);
  PMdeletePOSDData(model);
  PMdeleteALLDIFFData(model);
  PMfreeIndData(model);
  free_quadratic_bookkeeping(model);
  model->nlp_var_count = model->nlp_row_count = model->nlp_nonzero_capacity = 0;
  pm_free(&model->task_file);
}

int PMI_writePOSDDataSrc(ModelRecord* model, const char* path, const char* mode) {
  if (!model || model->n_sdp_blocks <= 0 || !model->posd_blocks) return PMERR_NULL_POINTER;
  std::FILE* out = stdout;
  if (path) {
    out = std::fopen(path, mode ? mode : "wt");
    if (!out) return PMERR_CANNOT_OPEN_FILE;
  }
  write_posd_source(out, model);
  if (out != stdout) std::fclose(out);
  return 0;
}

}  // namespace pm

extern "C" PM_API int PMloadConeData(pPMmodel pModel, int nCone, const char* pszConeTypes,
                                     const double* padConeAlpha, const int* paiConebegcone,
                                     const int* paiConecols) {
  if (nCone == 0) return 0;
  if (!pModel) return PMERR_NULL_POINTER;
  if (pModel->nlp_nonzeros > 0 || pModel->nlp_obj_count > 0) return PMERR_ALREADY_LOADED;
  if (!pszConeTypes || !paiConebegcone || !paiConecols) return PMERR_NULL_POINTER;
  const int rc = pm::api_guard([&] {
    return pm::load_cones(pModel, nCone, pszConeTypes, padConeAlpha, paiConebegcone, paiConecols);
  });
  if (rc) pm::PMdeleteCONEData(pModel);
  return rc;
}

extern "C" PM_API int PMloadPOSDData(pPMmodel pModel, int nPOSD, const int* paiPOSDdim,
                                     const int* paiPOSDbeg, const int* paiPOSDrowndx,
                                     const int* paiPOSDcolndx, const int* paiPOSDvarndx) {
  if (nPOSD == 0) return 0;
  if (!pModel) return PMERR_NULL_POINTER;
  if (!paiPOSDdim || !paiPOSDbeg || !paiPOSDrowndx || !paiPOSDcolndx || !paiPOSDvarndx) {
    pm::PMdeletePOSDData(pModel);
    return PMERR_NULL_POINTER;
  }
  const int rc = pm::api_guard([&] {
    return pm::load_posd(pModel, nPOSD, paiPOSDdim, paiPOSDbeg, paiPOSDrowndx, paiPOSDcolndx,
                         paiPOSDvarndx);
  });
  if (rc) pm::PMdeletePOSDData(pModel);
  return rc;
}

extern "C" PM_API int PMloadALLDIFFData(pPMmodel pModel, int nALLDIFF, const int* paiAlldiffDim,
                                        const int* paiAlldiffL, const int* paiAlldiffU,
                                        const int* paiAlldiffBeg, const int* paiAlldiffVar) {
  if (!pModel) return PMERR_NULL_POINTER;
  if (nALLDIFF != 0 &&
      (!paiAlldiffDim || !paiAlldiffL || !paiAlldiffU || !paiAlldiffBeg || !paiAlldiffVar)) {
    pm::PMdeleteALLDIFFData(pModel);
    return PMERR_NULL_POINTER;
  }
  const int rc = pm::api_guard([&] {
    return pm::load_alldiff(pModel, nALLDIFF, paiAlldiffDim, paiAlldiffL, paiAlldiffU,
                            paiAlldiffBeg, paiAlldiffVar);
  });
  if (rc) pm::PMdeleteALLDIFFData(pModel);
  return rc;
}

extern "C" PM_API int PMsetTaskFile(pPMmodel pModel, const char* pszTaskFile) {
  if (!pModel) return PMERR_NULL_POINTER;
  if (!pszTaskFile) {
    pm::pm_free(&pModel->task_file);
    return 0;
  }
  // A name that does not fit the buffer is refused, never cut short.
  const std::size_t length = std::strlen(pszTaskFile);
  if (length >= static_cast<std::size_t>(pm::kTaskFileBufferSize)) return PMERR_ERROR_IN_INPUT;
  if (!pModel->task_file && pm::CharCalloc(&pModel->task_file, pm::kTaskFileBufferSize, PM_HERE))
    return PMERR_OUT_OF_MEMORY;
  std::memcpy(pModel->task_file, pszTaskFile, length + 1);
  return 0;
}

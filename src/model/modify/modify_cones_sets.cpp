// Adding, changing and deleting cones, sets and semicontinuous columns of a
// loaded model. Every call checks all of its input before it changes
// anything; members live in packed slots (a slot may be longer than its
// member count after a change shrank it), and the per-column marks follow
// the members.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/alloc.h"
#include "core/api_guard.h"
#include "model/modify/modify_common.h"
#include "model/record/results.h"
#include "model/info/stats.h"
#include "model/record/structure.h"

namespace pm {
namespace {

// 0 when a set of `type` (1 to 4) may have `members` members, else 2050.
int check_set_shape(int type, long long members) {
  if (members < 0) return PMERR_BAD_COLUMN_LENGTHS;
  if ((type == 1 || type == 3) && members < 1) return PMERR_BAD_COLUMN_LENGTHS;
  if (type == 2 && members < 2) return PMERR_BAD_COLUMN_LENGTHS;
  return 0;
}

int column_capacity(const ModelRecord* model) {
  return std::max({model->n_vars, model->col_capacity, 1});
}

// Makes room for `need` more members behind slot `k` of a packed store of
// `count` slots (starts hold count + 1 entries): later slots move towards
// the end. `capacity` grows to `new_capacity` when the free room is short.
int widen_slot(int** members, int* capacity, int* starts, int count, int k, int need,
               long long new_capacity) {
  const int end = starts[count];
  if (*capacity - end < need) {
    if (int rc = resize_ints(members, new_capacity)) return rc;
    *capacity = static_cast<int>(new_capacity);
  }
  const int from = starts[k + 1];
  if (end > from)
    std::memmove(*members + from + need, *members + from, sizeof(int) * static_cast<size_t>(end - from));
  for (int s = k + 1; s <= count; ++s) starts[s] += need;
  return 0;
}

void free_cone_names(ModelRecord* model) {
  PMfreeconeHashMemory(model);
  pm_free(&model->cone_name_text);
  pm_free(&model->cone_name_offsets);
  model->cone_name_length = 0;
}

// The edit invalidates whatever solver memory was built over the cones
// (their structure is no part of a simplex work record's bookkeeping).
void cone_edit_common(ModelRecord* model, int mip_flags) {
  post_status_mark(model);
  post_mip_and_binary_copy(model, mip_flags);
  PMfreeSolverMemory(model);
  PMfreeconeHashMemory(model);
  stats_mark_changed(model);
}

// Sets and semicontinuous columns are not part of the simplex work record,
// which stays; an outside solver's task holds them and is dropped.
void integer_structure_edit_common(ModelRecord* model) {
  post_status_mark(model);
  post_mip_and_binary_copy(model, 1);
  post_presolve_data(model);
  drop_outside_task(model);
  stats_mark_changed(model);
}

int add_cones(ModelRecord* model, int count, const char* types, const double* params,
              char** names, const int* starts, const int* members) {
  const int n = model->n_vars;
  const int old = model->n_cones;
  if (starts[0] < 0) return PMERR_BAD_COLUMN_LENGTHS;
  std::vector<char> taken(static_cast<size_t>(n), 0);
  if (old > 0 && model->cone_marks)
    for (int j = 0; j < n; ++j) taken[static_cast<size_t>(j)] = model->cone_marks[j] != 0;
  long long total = 0;
  for (int k = 0; k < count; ++k) {
    const long long size = static_cast<long long>(starts[k + 1]) - starts[k];
    if (int rc = check_cone_shape(types[k], size)) return rc;
    if (types[k] == 'P' && !params) return PMERR_INVALID_CONSTRAINT_TYPE;
    for (int p = starts[k]; p < starts[k + 1]; ++p) {
      const int col = members[p];
      if (col < 0 || col >= n || taken[static_cast<size_t>(col)]) return PMERR_COLUMN_INDEX_OUT_OF_RANGE;
      taken[static_cast<size_t>(col)] = 1;
    }
    total += size;
  }
  const int end = old > 0 ? model->cone_starts[old] : 0;
  const long long new_end = end + total;
  if (new_end >= 0x7fffffff || static_cast<long long>(old) + count >= 0x7fffffff)
    return PMERR_OUT_OF_MEMORY;
  // Storage first; nothing below the allocations can fail.
  if (old == 0) {
    pm_free(&model->cone_marks);
    if (CharCalloc(&model->cone_marks, static_cast<alloc_count>(column_capacity(model)), PM_HERE))
      return PMERR_OUT_OF_MEMORY;
  }
  const long long cones = static_cast<long long>(old) + count;
  if (resize_chars(&model->cone_types, cones) || resize_doubles(&model->cone_params, cones) ||
      resize_ints(&model->cone_starts, cones + 1) || resize_ints(&model->cone_lengths, cones))
    return PMERR_OUT_OF_MEMORY;
  if (new_end > model->cone_member_capacity || !model->cone_members) {
    if (resize_ints(&model->cone_members, new_end)) return PMERR_OUT_OF_MEMORY;
    model->cone_member_capacity = static_cast<int>(std::max(new_end, 1LL));
  }
  if (names || model->cone_name_text) {
    if (int rc = append_names(&model->cone_name_text, &model->cone_name_offsets,
                              &model->cone_name_length, old, count, names,
                              static_cast<int>(cones) + 1))
      return rc;
  }
  if (old == 0) model->cone_starts[0] = 0;
  int position = end;
  for (int k = 0; k < count; ++k) {
    const int c = old + k;
    const int size = starts[k + 1] - starts[k];
    model->cone_types[c] = types[k];
    model->cone_params[c] = params ? params[k] : 0.0;
    model->cone_lengths[c] = size;
    model->cone_starts[c] = position;
    for (int p = 0; p < size; ++p) {
      const int col = members[starts[k] + p];
      model->cone_members[position + p] = col;
      model->cone_marks[col] = 1;
    }
    position += size;
  }
  model->cone_starts[cones] = position;
  model->n_cones = static_cast<int>(cones);
  model->cone_member_count += static_cast<int>(total);
  int rc = 0;
  post_status_mark(model);
  if (model->sol) rc = PMreallocateSolution(model);
  post_mip_and_binary_copy(model, 1);
  PMfreeSolverMemory(model);
  PMfreeconeHashMemory(model);
  stats_mark_changed(model);
  return rc;
}

int modify_cone(ModelRecord* model, char type, int cone, int count, const int* members,
                double parameter) {
  if (cone < 0 || cone >= model->n_cones) return PMERR_COLUMN_INDEX_OUT_OF_RANGE;
  if (int rc = check_cone_shape(type, count)) return rc;
  if (count > 0 && !members) return PMERR_NULL_POINTER;
  const int n = model->n_vars;
  const int start = model->cone_starts[cone];
  const int length = model->cone_lengths[cone];
  // A new member may be an old member of this cone, never of another one,
  // and may not repeat.
  std::vector<char> own(static_cast<size_t>(n), 0), seen(static_cast<size_t>(n), 0);
  for (int p = start; p < start + length; ++p) own[static_cast<size_t>(model->cone_members[p])] = 1;
  for (int k = 0; k < count; ++k) {
    const int col = members[k];
    if (col < 0 || col >= n) return PMERR_COLUMN_INDEX_OUT_OF_RANGE;
    const bool elsewhere = model->cone_marks && model->cone_marks[col] && !own[static_cast<size_t>(col)];
    if (elsewhere || seen[static_cast<size_t>(col)]) return PMERR_COLUMN_INDEX_OUT_OF_RANGE;
    seen[static_cast<size_t>(col)] = 1;
  }
  if (type == 'P' && !model->cone_params) {
    if (DoubleCalloc(&model->cone_params, static_cast<alloc_count>(model->n_cones), PM_HERE))
      return PMERR_OUT_OF_MEMORY;
  }
  const int slot = model->cone_starts[cone + 1] - start;
  if (slot < count) {
    const long long capacity = static_cast<long long>(model->cone_member_capacity) + count + 1000;
    if (int rc = widen_slot(&model->cone_members, &model->cone_member_capacity, model->cone_starts,
                            model->n_cones, cone, count - slot, capacity))
      return rc;
  }
  for (int p = start; p < start + length; ++p) model->cone_marks[model->cone_members[p]] = 0;
  for (int k = 0; k < count; ++k) {
    model->cone_members[start + k] = members[k];
    model->cone_marks[members[k]] = 1;
  }
  model->cone_member_count += count - length;
  model->cone_lengths[cone] = count;
  model->cone_types[cone] = type;
  if (type == 'P') model->cone_params[cone] = parameter;
  cone_edit_common(model, 2);
  post_presolve_data(model);
  return 0;
}

// The map of a deletion by index list: -1 for the listed valid indices,
// else the new index. Returns the number deleted.
int deletion_map(int size, int count, const int* list, std::vector<int>& map) {
  map.assign(static_cast<size_t>(size), 0);
  int deleted = 0;
  for (int k = 0; k < count; ++k) {
    const int i = list[k];
    if (i < 0 || i >= size || map[static_cast<size_t>(i)] < 0) continue;
    map[static_cast<size_t>(i)] = -1;
    ++deleted;
  }
  int next = 0;
  for (int& v : map)
    if (v >= 0) v = next++;
  return deleted;
}

// Packs the kept slots of a member store in order; returns the new total.
int pack_slots(const std::vector<int>& map, int* starts, int* lengths, int* members) {
  int position = 0;
  const int old = static_cast<int>(map.size());
  for (int s = 0; s < old; ++s) {
    const int to = map[static_cast<size_t>(s)];
    if (to < 0) continue;
    const int length = lengths[s];
    if (starts[s] != position)
      std::memmove(members + position, members + starts[s], sizeof(int) * static_cast<size_t>(length));
    starts[to] = position;
    lengths[to] = length;
    position += length;
  }
  return position;
}

int delete_cones(ModelRecord* model, int count, const int* list) {
  std::vector<int> map;
  const int old = model->n_cones;
  if (old > 0 && deletion_map(old, count, list, map) > 0) {
    for (int c = 0; c < old; ++c) {
      if (map[static_cast<size_t>(c)] >= 0) continue;
      for (int p = model->cone_starts[c]; p < model->cone_starts[c] + model->cone_lengths[c]; ++p)
        model->cone_marks[model->cone_members[p]] = 0;
    }
    for (int c = 0; c < old; ++c) {
      const int to = map[static_cast<size_t>(c)];
      if (to < 0) continue;
      model->cone_types[to] = model->cone_types[c];
      if (model->cone_params) model->cone_params[to] = model->cone_params[c];
    }
    compact_names(model->cone_name_text, model->cone_name_offsets, map.data(), old);
    const int total = pack_slots(map, model->cone_starts, model->cone_lengths, model->cone_members);
    const int kept = old - static_cast<int>(std::count(map.begin(), map.end(), -1));
    model->cone_starts[kept] = total;
    model->n_cones = kept;
    model->cone_member_count = total;
    if (kept == 0) {
      PMdeleteCONEData(model);
      free_cone_names(model);
      if (model->sol) pm_free(&model->sol->cone_values);
    }
    cone_edit_common(model, 1);
    post_presolve_data(model);
  }
  PMfreeconeHashMemory(model);
  stats_mark_changed(model);
  return PMI_LoadQCPStats(model);
}

int add_sets(ModelRecord* model, int count, const char* types, const int* cardinalities,
             const int* starts, const int* members) {
  const int n = model->n_vars;
  if (starts[0] < 0) return PMERR_BAD_COLUMN_LENGTHS;
  std::vector<int> seen(static_cast<size_t>(n), -1);
  long long total = 0;
  for (int k = 0; k < count; ++k) {
    const int type = types[k];
    if (type < 1 || type > 4) return PMERR_INVALID_CONSTRAINT_TYPE;
    if (type == 4 && !cardinalities) return PMERR_NULL_POINTER;
    const long long size = static_cast<long long>(starts[k + 1]) - starts[k];
    if (int rc = check_set_shape(type, size)) return rc;
    for (int p = starts[k]; p < starts[k + 1]; ++p) {
      const int col = members[p];
      if (col < 0 || col >= n || seen[static_cast<size_t>(col)] == k) return PMERR_COLUMN_INDEX_OUT_OF_RANGE;
      seen[static_cast<size_t>(col)] = k;
    }
    total += size;
  }
  const int old = model->set_starts ? model->set_count : 0;
  const int end = old > 0 ? model->set_starts[old] : 0;
  const long long new_end = end + total;
  const long long sets = static_cast<long long>(old) + count;
  if (new_end >= 0x7fffffff || sets >= 0x7fffffff) return PMERR_OUT_OF_MEMORY;
  const bool had_cardinalities = model->set_cardinalities != nullptr;
  const bool had_work = model->set_mip_work != nullptr;
  if (resize_chars(&model->set_types, sets) || resize_ints(&model->set_starts, sets + 1) ||
      resize_ints(&model->set_lengths, sets) || resize_ints(&model->set_mip_work, sets) ||
      resize_ints(&model->set_cardinalities, sets))
    return PMERR_OUT_OF_MEMORY;
  if (new_end > model->set_member_capacity || !model->set_members) {
    if (resize_ints(&model->set_members, new_end)) return PMERR_OUT_OF_MEMORY;
    model->set_member_capacity = static_cast<int>(new_end);
  }
  if (old == 0) model->set_starts[0] = 0;
  // Arrays created now hold 0 for the sets stored before.
  if (!had_cardinalities) std::fill(model->set_cardinalities, model->set_cardinalities + old, 0);
  if (!had_work) std::fill(model->set_mip_work, model->set_mip_work + old, 0);
  int position = end;
  for (int k = 0; k < count; ++k) {
    const int s = old + k;
    const int size = starts[k + 1] - starts[k];
    model->set_types[s] = types[k];
    model->set_cardinalities[s] = cardinalities ? cardinalities[k] : 0;
    model->set_mip_work[s] = 0;
    model->set_lengths[s] = size;
    model->set_starts[s] = position;
    if (size > 0)
      std::memcpy(model->set_members + position, members + starts[k], sizeof(int) * static_cast<size_t>(size));
    position += size;
  }
  model->set_starts[sets] = position;
  model->set_count = static_cast<int>(sets);
  model->set_capacity = std::max(model->set_capacity, model->set_count);
  model->set_member_count += static_cast<int>(total);
  int rc = 0;
  post_status_mark(model);
  if (model->sol) rc = PMreallocateSolution(model);
  post_mip_and_binary_copy(model, 1);
  PMfreeSolverMemory(model);
  stats_mark_changed(model);
  const int stats_rc = PMI_LoadSETStats(model);
  return rc ? rc : stats_rc;
}

int modify_set(ModelRecord* model, int type, int set, int count, const int* members) {
  if (!model->set_starts || set < 0 || set >= model->set_count) return PMERR_COLUMN_INDEX_OUT_OF_RANGE;
  if (type < 1 || type > 4) return PMERR_INVALID_CONSTRAINT_TYPE;
  if (int rc = check_set_shape(type, count)) return rc;
  if (count > 0 && !members) return PMERR_NULL_POINTER;
  const int n = model->n_vars;
  std::vector<char> seen(static_cast<size_t>(n), 0);
  for (int k = 0; k < count; ++k)
    if (members[k] < 0 || members[k] >= n) return PMERR_COLUMN_INDEX_OUT_OF_RANGE;
  for (int k = 0; k < count; ++k) {
    if (seen[static_cast<size_t>(members[k])]) return PMERR_INDEX_DUPLICATE;
    seen[static_cast<size_t>(members[k])] = 1;
  }
  if (type == 4 && !model->set_cardinalities) {
    if (IntCalloc(&model->set_cardinalities, static_cast<alloc_count>(model->set_count), PM_HERE))
      return PMERR_OUT_OF_MEMORY;
  }
  const int start = model->set_starts[set];
  const int slot = model->set_starts[set + 1] - start;
  if (slot < count) {
    const long long capacity = static_cast<long long>(model->set_member_capacity) + count +
                               model->set_member_capacity / 10 + 1000;
    if (int rc = widen_slot(&model->set_members, &model->set_member_capacity, model->set_starts,
                            model->set_count, set, count - slot, capacity))
      return rc;
  }
  if (count > 0)
    std::memcpy(model->set_members + start, members, sizeof(int) * static_cast<size_t>(count));
  model->set_member_count += count - model->set_lengths[set];
  model->set_lengths[set] = count;
  model->set_types[set] = static_cast<char>(type);
  integer_structure_edit_common(model);
  return PMI_LoadSETStats(model);
}

int delete_sets(ModelRecord* model, int count, const int* list) {
  std::vector<int> map;
  const int old = model->set_starts ? model->set_count : 0;
  if (old > 0 && deletion_map(old, count, list, map) > 0) {
    for (int s = 0; s < old; ++s) {
      const int to = map[static_cast<size_t>(s)];
      if (to < 0) continue;
      model->set_types[to] = model->set_types[s];
      if (model->set_cardinalities) model->set_cardinalities[to] = model->set_cardinalities[s];
      if (model->set_mip_work) model->set_mip_work[to] = model->set_mip_work[s];
    }
    const int total = pack_slots(map, model->set_starts, model->set_lengths, model->set_members);
    const int kept = old - static_cast<int>(std::count(map.begin(), map.end(), -1));
    model->set_starts[kept] = total;
    model->set_count = kept;
    model->set_member_count = total;
    if (kept == 0) PMdeleteSETSData(model);
    integer_structure_edit_common(model);
  }
  stats_mark_changed(model);
  return PMI_LoadSETStats(model);
}

int modify_semicont(ModelRecord* model, int count, const int* columns, const double* lowers,
                    const double* uppers) {
  const int n = model->n_vars;
  if (model->semicont_count <= 0 || !model->semicont_columns || !model->semicont_positions)
    return PMERR_COLUMN_INDEX_OUT_OF_RANGE;
  for (int k = 0; k < count; ++k)
    if (columns[k] < 0 || columns[k] >= n) return PMERR_COLUMN_INDEX_OUT_OF_RANGE;
  if (lowers)
    for (int k = 0; k < count; ++k)
      if (!(lowers[k] >= 0.0)) return PMERR_BAD_INPUT_VALUES;
  // New columns, each counted once even when listed twice.
  std::vector<char> fresh(static_cast<size_t>(n), 0);
  int added = 0;
  for (int k = 0; k < count; ++k) {
    const int col = columns[k];
    if (model->semicont_positions[col] == 0 && !fresh[static_cast<size_t>(col)]) {
      fresh[static_cast<size_t>(col)] = 1;
      ++added;
    }
  }
  const long long size = static_cast<long long>(model->semicont_count) + added;
  if (size > model->semicont_capacity) {
    if (resize_ints(&model->semicont_columns, size) || resize_doubles(&model->semicont_lower_levels, size))
      return PMERR_OUT_OF_MEMORY;
    model->semicont_capacity = static_cast<int>(size);
  }
  for (int k = 0; k < count; ++k) {
    const int col = columns[k];
    const double level = lowers ? lowers[k] : 1.0;
    int place = model->semicont_positions[col];
    if (place == 0) {
      place = ++model->semicont_count;
      model->semicont_columns[place - 1] = col;
      model->semicont_positions[col] = place;
    }
    model->semicont_lower_levels[place - 1] = level;
  }
  // The bound calls would refuse semicontinuous columns: bypass while the
  // upper bounds are written and nonzero lower bounds become 0.
  model->semicont_loading = 1;
  int rc = PMmodifyUpperBounds(model, count, columns, uppers);
  for (int k = 0; k < count && rc == 0; ++k) {
    if (model->lower_bounds[columns[k]] == 0.0) continue;
    const double zero = 0.0;
    rc = PMmodifyLowerBounds(model, 1, columns + k, &zero);
  }
  model->semicont_loading = 0;
  if (rc) return rc;
  integer_structure_edit_common(model);
  return PMI_LoadSEMIStats(model);
}

int delete_semicont(ModelRecord* model, int count, const int* positions) {
  std::vector<int> map;
  const int old = model->semicont_columns ? model->semicont_count : 0;
  if (old > 0 && deletion_map(old, count, positions, map) > 0) {
    for (int k = 0; k < old; ++k) {
      const int to = map[static_cast<size_t>(k)];
      const int col = model->semicont_columns[k];
      if (to < 0) {
        if (model->semicont_positions) model->semicont_positions[col] = 0;
        continue;
      }
      model->semicont_columns[to] = col;
      model->semicont_lower_levels[to] = model->semicont_lower_levels[k];
      if (model->semicont_positions) model->semicont_positions[col] = to + 1;
    }
    model->semicont_count = old - static_cast<int>(std::count(map.begin(), map.end(), -1));
    if (model->semicont_count == 0) PMdeleteSCData(model);
    integer_structure_edit_common(model);
  }
  stats_mark_changed(model);
  return PMI_LoadSEMIStats(model);
}

}  // namespace
}  // namespace pm

extern "C" PM_API int PMaddCones(pPMmodel pModel, int nCone, const char* pszConeTypes,
                                 const double* padConeAlpha, char** paszConenames,
                                 const int* paiConebegcol, const int* paiConecols) {
  if (!pModel) return PMERR_NULL_POINTER;
  if (nCone == 0) return 0;
  if (!pszConeTypes || !paiConebegcol || !paiConecols) return PMERR_NULL_POINTER;
  if (pModel->nlp_nonzeros > 0 || pModel->nlp_obj_count > 0 || pModel->qc_term_count > 0)
    return PMERR_ALREADY_LOADED;
  if (nCone < 0) return PMERR_BAD_INPUT_VALUES;
  return pm::api_guard([&] {
    return pm::add_cones(pModel, nCone, pszConeTypes, padConeAlpha, paszConenames, paiConebegcol,
                         paiConecols);
  });
}

extern "C" PM_API int PMmodifyCone(pPMmodel pModel, char cConeType, int iConeNum, int iConeNnz,
                                   const int* paiConeCols, double dConeAlpha) {
  if (!pModel) return PMERR_NULL_POINTER;
  return pm::api_guard([&] {
    return pm::modify_cone(pModel, cConeType, iConeNum, iConeNnz, paiConeCols, dConeAlpha);
  });
}

extern "C" PM_API int PMdeleteCones(pPMmodel pModel, int nCones, const int* paiCones) {
  if (!pModel) return PMERR_NULL_POINTER;
  if (nCones > 0 && !paiCones) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::delete_cones(pModel, std::max(nCones, 0), paiCones); });
}

extern "C" PM_API int PMaddSETS(pPMmodel pModel, int nSETS, const char* pszSETStype,
                                const int* paiCARDnum, const int* paiSETSbegcol,
                                const int* paiSETScols) {
  if (!pModel) return PMERR_NULL_POINTER;
  if (nSETS == 0) return 0;
  if (!pszSETStype || !paiSETSbegcol || !paiSETScols) return PMERR_NULL_POINTER;
  if (nSETS < 0) return PMERR_BAD_INPUT_VALUES;
  return pm::api_guard([&] {
    return pm::add_sets(pModel, nSETS, pszSETStype, paiCARDnum, paiSETSbegcol, paiSETScols);
  });
}

extern "C" PM_API int PMmodifySET(pPMmodel pModel, int cSETtype, int iSET, int nSETSnnz,
                                  const int* paiSETSvars) {
  if (!pModel) return PMERR_NULL_POINTER;
  return pm::api_guard(
      [&] { return pm::modify_set(pModel, cSETtype, iSET, nSETSnnz, paiSETSvars); });
}

extern "C" PM_API int PMdeleteSETS(pPMmodel pModel, int nSETS, const int* paiSETS) {
  if (!pModel) return PMERR_NULL_POINTER;
  if (nSETS > 0 && !paiSETS) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::delete_sets(pModel, std::max(nSETS, 0), paiSETS); });
}

extern "C" PM_API int PMmodifySemiContVars(pPMmodel pModel, int nSC, const int* paiSCvars,
                                           const double* padL, const double* padU) {
  if (!pModel || !paiSCvars || !padU) return PMERR_NULL_POINTER;
  if (nSC <= 0) return 0;
  return pm::api_guard([&] { return pm::modify_semicont(pModel, nSC, paiSCvars, padL, padU); });
}

extern "C" PM_API int PMdeleteSemiContVars(pPMmodel pModel, int nSC, const int* paiSCpositions) {
  if (!pModel) return PMERR_NULL_POINTER;
  if (nSC > 0 && !paiSCpositions) return PMERR_NULL_POINTER;
  return pm::api_guard(
      [&] { return pm::delete_semicont(pModel, std::max(nSC, 0), paiSCpositions); });
}

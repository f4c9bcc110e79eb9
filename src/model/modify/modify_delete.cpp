// Deleting rows (PMdeleteConstraints) and columns (PMdeleteVariables).
// Every row- or column-indexed structure is renumbered through one
// old-to-new index map (-1 for a deleted index), keeping the order of the
// remaining rows and columns.
#include <algorithm>
#include <vector>

#include "core/alloc.h"
#include "core/api_guard.h"
#include "global/gop_pam.h"
#include "mip/reform/mip_dual.h"
#include "model/modify/modify_common.h"
#include "model/record/results.h"
#include "model/record/structure.h"
#include "nlp/store/instr_store.h"

namespace pm {
namespace {

using SlotDelete = int (*)(void*, void*, int, int*);

// Fills the map's kept entries with their new indices; returns the count kept.
int number_kept(std::vector<int>& map) {
  int next = 0;
  for (int& v : map)
    if (v >= 0) v = next++;
  return next;
}

template <class T>
void move_kept(T* array, const std::vector<int>& map) {
  if (!array) return;
  for (size_t i = 0; i < map.size(); ++i)
    if (map[i] >= 0) array[map[i]] = array[i];
}

void recount_quadratic_columns(ModelRecord* model) {
  if (!model->qc_col_counts) return;
  std::fill(model->qc_col_counts, model->qc_col_counts + std::max(model->n_vars, 1), 0);
  int marked = 0;
  for (int q = 0; q < model->qc_row_count; ++q)
    for (int p = model->qc_starts[q]; p < model->qc_starts[q] + model->qc_term_counts[q]; ++p)
      for (int col : {model->qc_term_first[p], model->qc_term_second[p]})
        if (model->qc_col_counts[col]++ == 0) ++marked;
  model->qc_var_count = marked;
}

void release_quadratic(ModelRecord* model) {
  freeQCmem(model);
  free_quadratic_bookkeeping(model);
  model->qc_row_count = model->qc_term_count = 0;
  model->qc_row_capacity = model->qc_term_capacity = 0;
}

// Renumbers the quadratic matrices and their terms: a matrix whose row is
// deleted goes, and so does every term that names a deleted column.
void renumber_quadratic(ModelRecord* model, const std::vector<int>* row_map,
                        const std::vector<int>* col_map) {
  if (model->qc_row_count <= 0 || !model->qc_term_counts) return;
  int matrices = 0;
  int terms = 0;
  for (int q = 0; q < model->qc_row_count; ++q) {
    int row = model->qc_row_indices[q];
    if (row >= 0 && row_map) {
      row = (*row_map)[static_cast<size_t>(row)];
      if (row < 0) continue;
    }
    const int first = terms;
    for (int p = model->qc_starts[q]; p < model->qc_starts[q] + model->qc_term_counts[q]; ++p) {
      int a = model->qc_term_first[p];
      int b = model->qc_term_second[p];
      if (col_map) {
        a = (*col_map)[static_cast<size_t>(a)];
        b = (*col_map)[static_cast<size_t>(b)];
        if (a < 0 || b < 0) continue;
      }
      model->qc_term_rows[terms] = row;
      model->qc_term_first[terms] = a;
      model->qc_term_second[terms] = b;
      model->qc_term_coefs[terms] = model->qc_term_coefs[p];
      ++terms;
    }
    if (terms == first) continue;
    model->qc_term_counts[matrices] = terms - first;
    model->qc_row_indices[matrices] = row;
    model->qc_starts[matrices] = first;
    model->qc_fourth[matrices] = model->qc_fourth[q];
    ++matrices;
  }
  if (matrices == 0 || terms == 0) {
    release_quadratic(model);
    return;
  }
  model->qc_row_count = matrices;
  model->qc_term_count = terms;
  if (model->qc_row_map) {
    std::fill(model->qc_row_map, model->qc_row_map + model->qc_row_map_length, 0);
    for (int q = 0; q < matrices; ++q) {
      const int r = model->qc_row_indices[q] + 1;
      if (r < model->qc_row_map_length) model->qc_row_map[r] = q + 1;
    }
  }
  model->qc_eval_cursor = 0;
}

int delete_constraints(ModelRecord* model, int count, const int* rows) {
  const int m = model->n_cons;
  std::vector<int> map(static_cast<size_t>(m), 0);
  for (int k = 0; k < count; ++k) {
    const int r = rows[k];
    if (r < 0 || r >= m) return PMERR_INDEX_OUT_OF_RANGE;
    if (map[static_cast<size_t>(r)] < 0) return PMERR_INDEX_DUPLICATE;
    map[static_cast<size_t>(r)] = -1;
  }
  const int kept = number_kept(map);
  const int deleted = m - kept;
  // The instruction lists lose the deleted rows' code first: this is the one
  // step that can fail, and it changes nothing when it does.
  if (deleted > 0 && instructions_loaded(model))
    if (const int irc = instr_delete_constraints(model, map.data(), m)) return irc;
  compact_names(model->row_name_text, model->row_name_offsets, map.data(), m);
  move_kept(model->rhs, map);
  move_kept(model->ranges, map);
  move_kept(model->row_senses, map);
  move_kept(model->nlp_row_counts, map);
  move_kept(model->row_iis_priorities, map);
  if (model->row_senses) model->row_senses[kept] = '\0';
  renumber_quadratic(model, &map, nullptr);
  // Indicator rows follow their rows; an indicator of a deleted row goes.
  if (model->ind_count > 0 && model->ind_rows) {
    int w = 0;
    for (int k = 0; k < model->ind_count; ++k) {
      const int r = map[static_cast<size_t>(model->ind_rows[k])];
      if (r < 0) continue;
      model->ind_rows[w] = r;
      if (model->ind_columns) model->ind_columns[w] = model->ind_columns[k];
      if (model->ind_values) model->ind_values[w] = model->ind_values[k];
      if (model->ind_rhs) model->ind_rhs[w] = model->ind_rhs[k];
      if (model->ind_senses) model->ind_senses[w] = model->ind_senses[k];
      ++w;
    }
    model->ind_count = w;
  }
  // Matrix: drop the entries of deleted rows, renumber the others.
  int total_nlp = 0;
  for (int j = 0; j < model->n_vars; ++j) {
    const int s = model->column_starts[j];
    const int len = model->column_lengths[j];
    std::vector<int> place(static_cast<size_t>(len), -1);
    int w = 0;
    for (int p = 0; p < len; ++p) {
      const int r = map[static_cast<size_t>(model->row_indices[s + p])];
      if (r < 0) continue;
      place[static_cast<size_t>(p)] = w;
      model->row_indices[s + w] = r;
      model->values[s + w] = model->values[s + p];
      ++w;
    }
    model->column_lengths[j] = w;
    model->nonzero_count -= len - w;
    if (model->nlp_col_starts && model->nlp_col_lengths && model->nlp_positions) {
      const int ns = model->nlp_col_starts[j];
      int nk = 0;
      for (int q = ns; q < ns + model->nlp_col_lengths[j]; ++q) {
        const int to = place[static_cast<size_t>(model->nlp_positions[q])];
        if (to >= 0) model->nlp_positions[ns + nk++] = to;
      }
      model->nlp_col_lengths[j] = nk;
      total_nlp += nk;
    }
  }
  if (model->nlp_col_starts && model->nlp_positions) model->nlp_nonzeros = total_nlp;
  model->n_cons = kept;
  const PMxsGeneric slot = xs_slot(model, &ExternalSolverRecord::deleteConstraints);
  int* rows_arg = const_cast<int*>(rows);
  const int rc = post_forward_and_keep(model, slot != nullptr, [&](void* task) {
    return slot_of<SlotDelete>(slot)(model, task, count, rows_arg);
  });
  if (SolutionRecord* s = model->sol) {
    if (s->primal_status != 13) s->primal_status = 12;
    s->method = 0;
    if (s->basis_status == 14 || s->basis_status == 2) {
      s->basis_status = 14;
      for (int i = 0; i < m; ++i) {
        const int to = map[static_cast<size_t>(i)];
        if (to >= 0) {
          s->row_basis_status[to] = s->row_basis_status[i];
        } else if (s->row_basis_status[i] < 0) {
          s->basis_status = 13;  // a nonbasic slack left: the basis is short
          break;
        }
      }
    }
  }
  post_nlp_solver_memory(model);
  if (deleted > 0 && !model_in_mip_mode(model) && model->mipsol) {
    mip_dual_cache_drop(model->mipsol);  // kept per deleted row: no longer the model's rows
    if (model->mipsol->MIPstatus == 1 || model->mipsol->MIPstatus == 2)
      model->mipsol->MIPstatus = 5;
  }
  post_presolve_data(model);
  post_row_copy(model);
  PMfreeRowMemory(model);
  PMfreeconHashMemory(model);
  post_jacobian(model);
  post_derived_analyses(model, false);
  post_cut_pool(model);
  post_statistics(model);
  model->status = 14;
  return rc;
}

// Cones lose deleted members; a cone whose defining members go is dropped.
void renumber_cones(ModelRecord* model, const std::vector<int>& map) {
  if (model->n_cones <= 0 || !model->cone_members) return;
  std::vector<int> cone_map(static_cast<size_t>(model->n_cones), 0);
  auto gone = [&](int c, int k) {
    return k < model->cone_lengths[c] &&
           map[static_cast<size_t>(model->cone_members[model->cone_starts[c] + k])] < 0;
  };
  for (int c = 0; c < model->n_cones; ++c) {
    const char t = model->cone_types[c];
    const bool drop = (t == 'Q' && gone(c, 0)) || (t == 'R' && (gone(c, 0) || gone(c, 1))) ||
                      (t == 'E' && gone(c, 1) && gone(c, 2)) ||
                      (t == 'P' && gone(c, 0) && gone(c, 1));
    if (drop) cone_map[static_cast<size_t>(c)] = -1;
  }
  const int old_cones = model->n_cones;
  if (model->cone_name_text && model->cone_name_offsets) {
    std::vector<int> names = cone_map;
    number_kept(names);
    compact_names(model->cone_name_text, model->cone_name_offsets, names.data(), old_cones);
  }
  int members = 0;
  int cones = 0;
  for (int c = 0; c < old_cones; ++c) {
    if (cone_map[static_cast<size_t>(c)] < 0) continue;
    const int first = members;
    for (int p = model->cone_starts[c]; p < model->cone_starts[c] + model->cone_lengths[c]; ++p) {
      const int to = map[static_cast<size_t>(model->cone_members[p])];
      if (to >= 0) model->cone_members[members++] = to;
    }
    model->cone_types[cones] = model->cone_types[c];
    if (model->cone_params) model->cone_params[cones] = model->cone_params[c];
    model->cone_starts[cones] = first;
    model->cone_lengths[cones] = members - first;
    ++cones;
  }
  model->cone_starts[cones] = members;
  model->n_cones = cones;
  model->cone_member_count = members;
  PMfreeconeHashMemory(model);
  if (cones == 0) {
    PMdeleteCONEData(model);
    return;
  }
  if (model->cone_marks) {
    std::fill(model->cone_marks, model->cone_marks + model->n_vars, 0);
    for (int p = 0; p < members; ++p) model->cone_marks[model->cone_members[p]] = 1;
  }
}

void renumber_sets(ModelRecord* model, const std::vector<int>& map) {
  if (model->set_count <= 0 || !model->set_members) return;
  int members = 0;
  int sets = 0;
  for (int s = 0; s < model->set_count; ++s) {
    const int first = members;
    for (int p = model->set_starts[s]; p < model->set_starts[s] + model->set_lengths[s]; ++p) {
      const int to = map[static_cast<size_t>(model->set_members[p])];
      if (to >= 0) model->set_members[members++] = to;
    }
    const int kept = members - first;
    const int type = model->set_types[s];
    const bool drop = (type == 1 && kept < 2) || (type == 2 && kept < 3) ||
                      (type < 1 || type > 4 ? kept == 0 : false);
    if (drop) {
      members = first;
      continue;
    }
    model->set_types[sets] = model->set_types[s];
    if (model->set_cardinalities) model->set_cardinalities[sets] = model->set_cardinalities[s];
    if (model->set_mip_work) model->set_mip_work[sets] = 0;
    model->set_starts[sets] = first;
    model->set_lengths[sets] = kept;
    ++sets;
  }
  model->set_starts[sets] = members;
  model->set_count = sets;
  model->set_member_count = members;
  if (sets == 0) PMdeleteSETSData(model);
}

void renumber_semicontinuous(ModelRecord* model, const std::vector<int>& map) {
  if (model->semicont_count <= 0 || !model->semicont_columns || model->semicont_loading) return;
  int w = 0;
  for (int k = 0; k < model->semicont_count; ++k) {
    const int to = map[static_cast<size_t>(model->semicont_columns[k])];
    if (to < 0) continue;
    model->semicont_columns[w] = to;
    if (model->semicont_lower_levels) model->semicont_lower_levels[w] = model->semicont_lower_levels[k];
    ++w;
  }
  model->semicont_count = w;
  if (model->semicont_positions) {
    std::fill(model->semicont_positions, model->semicont_positions + model->n_vars, 0);
    for (int k = 0; k < w; ++k) model->semicont_positions[model->semicont_columns[k]] = k + 1;
  }
}

void renumber_nlp_objective(ModelRecord* model, const std::vector<int>& map) {
  if (!model->nlp_obj_columns || model->nlp_obj_count <= 0) return;
  int w = 0;
  for (int k = 0; k < model->nlp_obj_count; ++k) {
    const int to = map[static_cast<size_t>(model->nlp_obj_columns[k])];
    if (to >= 0) model->nlp_obj_columns[w++] = to;
  }
  model->nlp_obj_count = w;
  if (model->nlp_col_marks) {
    std::fill(model->nlp_col_marks, model->nlp_col_marks + model->n_vars, 0);
    for (int k = 0; k < w; ++k) model->nlp_col_marks[model->nlp_obj_columns[k]] = k + 1;
  }
}

// Nonlinear entries of column j in the constraints.
int nonlinear_entries(const ModelRecord* model, int j) {
  if (model->nlp_col_lengths) return model->nlp_col_lengths[j];
  if (model->nlp_col_starts) return model->nlp_col_starts[j + 1] - model->nlp_col_starts[j];
  return 0;
}

bool protects_nonlinear_variables(const ModelRecord* model) {
  const bool global_submodel = model->gop_pam && model->gop_pam->in_sub_solve;
  const bool nonlinear =
      model->nlp_nonzeros > 0 || (model->nlp_obj_count > 0 && model->nlp_obj_columns);
  return instructions_loaded(model) && !global_submodel && nonlinear;
}

int delete_variables(ModelRecord* model, int count, const int* columns) {
  const int n = model->n_vars;
  std::vector<int> map(static_cast<size_t>(n), 0);
  for (int k = 0; k < count; ++k)
    if (columns[k] >= 0 && columns[k] < n) map[static_cast<size_t>(columns[k])] = -1;
  // Instruction code cannot lose a variable inside a nonlinear term: such
  // variables stay (the global solver's own sub-models excepted).
  if (protects_nonlinear_variables(model)) {
    for (int k = 0; k < model->nlp_obj_count; ++k) {
      const int j = model->nlp_obj_columns[k];
      if (j >= 0 && j < n) map[static_cast<size_t>(j)] = 0;
    }
    for (int j = 0; j < n; ++j)
      if (nonlinear_entries(model, j) > 0) map[static_cast<size_t>(j)] = 0;
  }
  for (int j = 0; j < n; ++j) {
    if (map[static_cast<size_t>(j)] >= 0) continue;
    const bool nonlinear = nonlinear_entries(model, j) > 0 ||
                           (model->nlp_col_marks && model->nlp_col_marks[j] > 0);
    if (nonlinear && model->nlp_var_count > 0) --model->nlp_var_count;
  }
  const int kept = number_kept(map);
  const int deleted = n - kept;
  if (deleted > 0) {
    compact_names(model->col_name_text, model->col_name_offsets, map.data(), n);
    // Columns are packed without gaps in their old order.
    int end = 0;
    int nlp_total = 0;
    for (int j = 0; j < n; ++j) {
      const int c = map[static_cast<size_t>(j)];
      if (c < 0) continue;
      const int s = model->column_starts[j];
      const int len = model->column_lengths[j];
      for (int p = 0; p < len; ++p) {
        model->row_indices[end + p] = model->row_indices[s + p];
        model->values[end + p] = model->values[s + p];
      }
      model->column_starts[c] = end;
      model->column_lengths[c] = len;
      end += len;
      if (model->nlp_col_starts && model->nlp_col_lengths) {
        model->nlp_col_starts[c] = model->nlp_col_starts[j];
        model->nlp_col_lengths[c] = model->nlp_col_lengths[j];
        nlp_total += model->nlp_col_lengths[j];
      }
    }
    if (model->nlp_col_starts) {
      model->nlp_col_starts[kept] = model->nlp_col_starts[n];
      model->nlp_nonzeros = nlp_total;
    }
    model->column_starts[kept] = end;
    model->nonzero_count = end;
    move_kept(model->objective, map);
    move_kept(model->column_types, map);
    move_kept(model->lower_bounds, map);
    move_kept(model->upper_bounds, map);
    move_kept(model->branch_priorities, map);
    move_kept(model->col_iis_priorities, map);
    renumber_nlp_objective(model, map);
    renumber_quadratic(model, nullptr, &map);
    if (model->qc_term_count > 0) model->qc_conic_count = 0;
    renumber_cones(model, map);
    renumber_semicontinuous(model, map);
    renumber_sets(model, map);
    // An indicator whose variable is deleted goes with it.
    if (model->ind_count > 0 && model->ind_columns && model->ind_rows) {
      int w = 0;
      for (int k = 0; k < model->ind_count; ++k) {
        const int to = map[static_cast<size_t>(model->ind_columns[k])];
        if (to < 0) continue;
        model->ind_rows[w] = model->ind_rows[k];
        model->ind_columns[w] = to;
        if (model->ind_values) model->ind_values[w] = model->ind_values[k];
        if (model->ind_rhs) model->ind_rhs[w] = model->ind_rhs[k];
        if (model->ind_senses) model->ind_senses[w] = model->ind_senses[k];
        ++w;
      }
      model->ind_count = w;
    }
  }
  model->n_vars = kept;
  if (model->qc_term_count > 0) recount_quadratic_columns(model);
  int rc = 0;
  if (model->glp) {
    const PMxsGeneric slot = xs_slot(model, &ExternalSolverRecord::deleteVariables);
    int* columns_arg = const_cast<int*>(columns);
    rc = post_forward_and_keep(model, slot != nullptr, [&](void* task) {
      return slot_of<SlotDelete>(slot)(model, task, count, columns_arg);
    });
  } else if (deleted > 0 && model->xsolver_task) {
    drop_outside_task(model);  // the outside task no longer matches the model
  }
  model->status = 14;
  if (SolutionRecord* s = model->sol) {
    if (s->primal_status != 13) s->primal_status = 12;
    s->model_status = 12;
    s->method = 0;
    if (s->basis_status == 14 || s->basis_status == 2) {
      s->basis_status = 14;
      for (int j = 0; j < n; ++j) {
        const int to = map[static_cast<size_t>(j)];
        if (to >= 0) {
          s->col_basis_status[to] = s->col_basis_status[j];
        } else if (s->col_basis_status[j] >= 0) {
          s->basis_status = 13;  // a basic column left
          break;
        }
      }
    }
  }
  if (deleted > 0) {
    pm_free(&model->primal_start);
    post_nlp_solver_memory(model);
    post_mip_and_binary_copy(model, 1);
    if (!model_in_mip_mode(model)) {
      pm_free(&model->mip_start);
      pm_free(&model->partial_mip_start_index);
      pm_free(&model->partial_mip_start_values);
      model->partial_mip_start_count = 0;
      pm_free(&model->partial_start_index);
      pm_free(&model->partial_start_values);
      model->partial_start_count = 0;
    }
  }
  // the instruction lists follow the new column numbers
  if (instructions_loaded(model))
    if (const int irc = instr_delete_variables(model, map.data(), n)) return irc;
  PMfreeRowMemory(model);
  PMfreevarHashMemory(model);
  post_jacobian(model);
  post_row_copy(model);
  PMdeleteBlockInfo(&model->block_info);
  post_presolve_data(model);
  post_cut_pool(model);
  post_statistics(model);
  return rc;
}

}  // namespace
}  // namespace pm

extern "C" PM_API int PMdeleteConstraints(pPMmodel pModel, int nCons, int* paiCons) {
  if (nCons == 0) return 0;
  if (!pModel || (!paiCons && nCons > 0)) return PMERR_NULL_POINTER;
  if (pModel->n_cons == 0) return 0;
  return pm::api_guard([&] { return pm::delete_constraints(pModel, nCons < 0 ? 0 : nCons, paiCons); });
}

extern "C" PM_API int PMdeleteVariables(pPMmodel pModel, int nVars, int* paiVars) {
  if (!pModel || (!paiVars && nVars > 0)) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::delete_variables(pModel, nVars < 0 ? 0 : nVars, paiVars); });
}

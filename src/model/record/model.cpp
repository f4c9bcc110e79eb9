// Creation, clearing and deletion of models: the environment link, the
// parameter block copies, the model's parameter table and the model list.
#include "model/record/model.h"

#include <mutex>

#include "core/alloc.h"
#include "core/containers/lmat.h"

#include "core/api_guard.h"
#include "core/block_alloc.h"
#include "core/env.h"
#include "core/param/param_blocks.h"
#include "core/param/param_table.h"
#include "global/gop_pam.h"
#include "iis/iis_pam.h"
#include "mip/driver/bandb_pam.h"
#include "mip/cuts/cutpool.h"
#include "model/param/param_fixed.h"
#include "model/pool/pools.h"
#include "model/info/profiler.h"
#include "model/record/results.h"
#include "model/info/stats.h"
#include "model/record/xsolver_table.h"
#include "nlp/store/instr_store.h"
#include "nlp/nlp_pam.h"
#include "simplex/record/splex_pam.h"
#include "stoch/sp_pam.h"

namespace pm {
namespace {

void set_record_defaults(ModelRecord* m) {
  m->status = 13;
  m->pars.objsense = 1;
  m->pars.string_lenlmt = 20;
  m->pars.use_namedata = 1;
  m->pars.objprintmul = 1.0;
  m->pars.sol_report_style = 0;
  m->pars.instruct_loadtype = 0;
  m->set_mark = -1;
  m->cut_mark = 0;
  m->cut_valid = 1;
  m->box_mark = -1;
  m->coef_min = 1e30;
  m->coef_min_col = -2;
  m->coef_min_row = -2;
  m->coef_max = 0.0;
  m->coef_max_col = -2;
  m->coef_max_row = -2;
  m->reformulated_type = -1;
  m->created_time = lt_get_cputime();
  m->created_time2 = lt_get_cputime2();
}

// Names, linear, quadratic and nonlinear data with their derived indexes.
void free_data_arrays(ModelRecord* m) {
  PMfreeHashMemory(m);
  pm_free(&m->title);
  pm_free(&m->objective_name);
  pm_free(&m->rhs_name);
  pm_free(&m->range_name);
  pm_free(&m->bound_name);
  pm_free(&m->row_name_offsets);
  pm_free(&m->row_name_pointers);
  pm_free(&m->col_name_pointers);
  pm_free(&m->col_name_offsets);
  pm_free(&m->row_name_text);
  pm_free(&m->col_name_text);
  pm_free(&m->cone_name_offsets);
  pm_free(&m->cone_name_pointers);
  pm_free(&m->cone_name_text);
  m->row_name_length = m->col_name_length = m->cone_name_length = 0;
  m->nonzero_count = 0;
  pm_free(&m->values);
  pm_free(&m->column_starts);
  pm_free(&m->column_lengths);
  pm_free(&m->row_indices);
  pm_free(&m->row_wise_starts);
  pm_free(&m->row_wise_columns);
  pm_free(&m->row_wise_values);
  pm_free(&m->rhs);
  pm_free(&m->ranges);
  pm_free(&m->objective);
  pm_free(&m->lower_bounds);
  m->objective_constant = 0.0;
  pm_free(&m->upper_bounds);
  pm_free(&m->row_senses);
  pm_free(&m->column_types);
  PMdeleteSETSData(m);
  PMdeleteSCData(m);
  pm_free(&m->read_error_text);
  m->read_error_line = 0;
  free_structure_data(m);
  PMdeleteInstruction(&m->instructions);
  m->instruct_loaded = 0;
  freeQCmem(m);
  m->qc_row_count = m->qc_term_count = m->qc_row_capacity = m->qc_term_capacity = 0;
  PMdeleteHessian(m);
  PMdeleteJacobian(m);
  pm_free(&m->sdp_orders);
  m->n_sdp_blocks = m->sdp_size = 0;
  pm_free(&m->nlp_obj_columns);
  pm_free(&m->nlp_col_marks);
  pm_free(&m->nlp_col_starts);
  pm_free(&m->nlp_col_lengths);
  pm_free(&m->nlp_positions);
  pm_free(&m->nlp_row_counts);
  lmat_destroy(&m->nlp_row_pattern);
  m->nlp_nonzeros = m->nlp_obj_count = 0;
  pm_free(&m->mip_insertion_buffer);
  pm_free(&m->primal_start);
  pm_free(&m->mip_start);
  pm_free(&m->partial_start_index);
  pm_free(&m->partial_start_values);
  pm_free(&m->partial_mip_start_index);
  pm_free(&m->partial_mip_start_values);
  m->partial_start_count = m->partial_mip_start_count = 0;
  pm_free(&m->branch_priorities);
  pm_free(&m->col_iis_priorities);
  pm_free(&m->row_iis_priorities);
}

// Appends a node for the model at the tail of the environment's list.
int link_model(EnvRecord* env, ModelRecord* model) {
  ModelListNode* node = nullptr;
  if (block_calloc(&node) != 0) return PMERR_OUT_OF_MEMORY;
  node->model = model;
  std::unique_lock<std::mutex> lock;
  if (env->mutex_flag && env->mutex) lock = std::unique_lock<std::mutex>(*env->mutex);
  ModelListNode** tail = &env->model_list;
  while (*tail) tail = &(*tail)->next;
  *tail = node;
  return 0;
}

// Removes the model's node from the list; false when it is not there.
bool unlink_model(EnvRecord* env, ModelRecord* model) {
  std::unique_lock<std::mutex> lock;
  if (env->mutex_flag && env->mutex) lock = std::unique_lock<std::mutex>(*env->mutex);
  for (ModelListNode** p = &env->model_list; *p; p = &(*p)->next) {
    if ((*p)->model == model) {
      ModelListNode* node = *p;
      *p = node->next;
      lock = {};
      block_free(&node);
      return true;
    }
  }
  return false;
}

int copy_blocks(EnvRecord* env, ModelRecord* m) {
  if (block_clone(env->solver_pam, &m->solver_pam)) return PMERR_OUT_OF_MEMORY;
  if (block_clone(env->splex_pam, &m->splex_pam)) return PMERR_OUT_OF_MEMORY;
  if (block_clone(env->bandb_pam, &m->bandb_pam)) return PMERR_OUT_OF_MEMORY;
  if (block_clone(env->nlp_pam, &m->nlp_pam)) return PMERR_OUT_OF_MEMORY;
  if (block_clone(env->gop_pam, &m->gop_pam)) return PMERR_OUT_OF_MEMORY;
  if (block_clone(env->iis_pam, &m->iis_pam)) return PMERR_OUT_OF_MEMORY;
  if (block_clone(env->sp_pam, &m->sp_pam)) return PMERR_OUT_OF_MEMORY;
  return 0;
}

}  // namespace

ModelRecord* create_model(EnvRecord* env, int* error) {
  if (!env || !error) {
    if (error) *error = PMERR_NULL_POINTER;
    return nullptr;
  }
  *error = 0;
  ModelRecord* model = nullptr;
  if (block_calloc(&model) != 0) {
    *error = PMERR_OUT_OF_MEMORY;
    return nullptr;
  }
  set_record_defaults(model);
  model->cut_pool = cp_create();
  if (!model->cut_pool) {
    block_free(&model);
    *error = PMERR_OUT_OF_MEMORY;
    return nullptr;
  }
  if (link_model(env, model) != 0) {
    cp_destroy(&model->cut_pool);
    block_free(&model);
    *error = PMERR_OUT_OF_MEMORY;
    return nullptr;
  }
  model->env = env;
  if (int rc = copy_blocks(env, model)) {
    *error = rc;
    delete_model(&model);
    return nullptr;
  }
  if (block_calloc(&model->iteration_tally) != 0) {
    *error = PMERR_OUT_OF_MEMORY;
    delete_model(&model);
    return nullptr;
  }
  if (stats_create(model) != 0) {
    *error = PMERR_OUT_OF_MEMORY;
    delete_model(&model);
    return nullptr;
  }
  if (int rc = gss_copy_items(env->AllPamItems, &model->pam_items)) {
    *error = rc;
    delete_model(&model);
    return nullptr;
  }
  model->pam_items[0].xxx_pos = PMI_PARCLASS_MODEL;
  model->num_pam_items = gss_count_items(model->pam_items);
  PMI_SetParModelRef(model);
  return model;
}

void clear_model_data(ModelRecord* model) {
  if (!model) return;
  PMdeleteSolution(&model->sol);
  PMmipdeleteSolution(&model->mipsol);
  PMgopdeleteSolution(&model->gopsol);
  PMdeleteBlockInfo(&model->block_info);
  pm_free(&model->stage_name_offsets);
  pm_free(&model->stage_name_text);
  PMdeleteIISInfo(&model->iis_info);
  PMdeleteIUSInfo(&model->ius_info);
  free_solution_pools(model);
  PMfreeSolverMemory(model);
  cp_destroy(&model->cut_pool);
  free_data_arrays(model);
  stats_mark_changed(model);
  model->n_cons = model->n_vars = 0;
  model->row_capacity = model->col_capacity = model->nonzero_capacity = 0;
  model->transposed_flag = model->row_copy_flag = 0;
  model->status = 13;
}

int PMallocateJavaHandle(ModelRecord* model) {
  if (!model) return PMERR_NULL_POINTER;
  PMdeleteJavaHandle(&model->host_handle_record);
  return block_calloc(&model->host_handle_record);
}

int PMdeleteJavaHandle(HostHandleRecord** record) {
  if (record) block_free(record);
  return 0;
}

int PMclearModel(ModelRecord* model) {
  if (!model) return 0;
  EnvRecord* env = model->env;
  model->cbfunc = nullptr;
  model->cbdata = nullptr;
  model->status = 13;
  if (model->binary_model) delete_model(&model->binary_model);
  PMIprofDispose(model);
  PMdeleteSolution(&model->sol);
  PMmipdeleteSolution(&model->mipsol);
  PMgopdeleteSolution(&model->gopsol);
  PMdeleteBlockInfo(&model->block_info);
  pm_free(&model->stage_name_offsets);
  pm_free(&model->stage_name_text);
  PMdeleteIISInfo(&model->iis_info);
  PMdeleteIUSInfo(&model->ius_info);
  free_solution_pools(model);
  PMdeleteJavaHandle(&model->host_handle_record);
  pm_free(&model->host_handle_table);
  block_free(&model->gop_pam);
  block_free(&model->solver_pam);
  block_free(&model->splex_pam);
  block_free(&model->nlp_pam);
  block_free(&model->iis_pam);
  block_free(&model->sp_pam);
  gss_free_items(&model->pam_items);
  model->num_pam_items = 0;
  block_free(&model->bandb_pam);
  PMfreeSolverMemory(model);
  cp_destroy(&model->cut_pool);
  free_data_arrays(model);
  block_free(&model->iteration_tally);
  stats_destroy(&model->stats);
  pm_free(&model->concurrent_slot_callbacks);
  if (model->concurrent_slot_param_files) {
    for (int k = 0; k < model->concurrent_slot_count; ++k)
      pm_free(&model->concurrent_slot_param_files[k]);
    pm_free(&model->concurrent_slot_param_files);
  }
  pm_free(&model->gradient_row_mask);
  pm_free(&model->eval_index);
  pm_free(&model->eval_values);
  for (lmat*& q : model->quad_matrices) lmat_destroy(&q);
  if (model->xsolver_task && env) {
    ExternalSolverRecord* xs = env_external_solver(env);
    if (xs) xs->deleteModel(&model->xsolver_task);
    model->xsolver_task = nullptr;
  }
  *model = ModelRecord{};
  model->env = env;
  model->status = 13;
  model->pars.objsense = 1;
  model->pars.objprintmul = 1.0;
  model->coef_min = 1e30;
  model->coef_min_col = model->coef_min_row = -1;
  model->coef_max = -1e30;
  model->coef_max_col = model->coef_max_row = -1;
  model->reformulated_type = -1;
  return 0;
}

int delete_model(ModelRecord** pmodel) {
  if (!pmodel || !*pmodel) return 0;
  ModelRecord* model = *pmodel;
  if (!model->env || !unlink_model(model->env, model)) return PMERR_INTERNAL_ERROR;
  PMclearModel(model);
  block_free(pmodel);
  return 0;
}

}  // namespace pm

extern "C" PM_API pPMmodel PMcreateModel(pPMenv pEnv, int* pnErrorcode) {
  return pm::api_guard_value<pPMmodel>(pnErrorcode, nullptr,
                                       [&] { return pm::create_model(pEnv, pnErrorcode); });
}

extern "C" PM_API int PMdeleteModel(pPMmodel* pModel) {
  return pm::api_guard([&] { return pm::delete_model(pModel); });
}

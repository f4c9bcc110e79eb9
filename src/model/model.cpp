// Creation and deletion of models: the environment link, the parameter
// block copies, the model's parameter table and the model list.
#include "model/model.h"

#include <mutex>

#include "core/api_guard.h"
#include "core/block_alloc.h"
#include "core/env.h"
#include "core/param_blocks.h"
#include "core/param_table.h"
#include "global/gop_pam.h"
#include "iis/iis_pam.h"
#include "mip/bandb_pam.h"
#include "model/param_fixed.h"
#include "nlp/nlp_pam.h"
#include "simplex/splex_pam.h"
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
  if (link_model(env, model) != 0) {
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

int PMfreeSolverMemory(ModelRecord* model) {
  if (!model) return PMERR_NULL_POINTER;
  if (model->presolved_model) delete_model(&model->presolved_model);
  return 0;
}

int PMclearModel(ModelRecord* model) {
  if (!model) return 0;
  EnvRecord* env = model->env;
  model->status = 13;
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
  *model = ModelRecord{};
  model->env = env;
  model->pars.objsense = 1;
  model->pars.objprintmul = 1.0;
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

// Installation and removal of an outside solver's table.
#include "model/record/xsolver_table.h"

#include "core/api_guard.h"
#include "core/block_alloc.h"
#include "core/env.h"
#include "model/record/model.h"
#include "simplex/record/splex_pam.h"

namespace pm {
namespace {

template <typename Slot>
Slot as_slot(PMxsFunc function) {
  return reinterpret_cast<Slot>(function);
}

void free_record(EnvRecord* env) {
  auto* record = env_external_solver(env);
  if (!record) return;
  if (record->deleteEnv) record->deleteEnv(&record->handle);
  block_free(&record);
  env->external_solver = nullptr;
}

}  // namespace

ExternalSolverRecord* env_external_solver(EnvRecord* env) {
  return env ? static_cast<ExternalSolverRecord*>(env->external_solver) : nullptr;
}

void release_external_solver(EnvRecord* env) {
  if (env) free_record(env);
}

void xsolver_exit_func_changed(EnvRecord* env) {
  ExternalSolverRecord* record = env_external_solver(env);
  if (record && record->setEnvExitFunc)
    record->setEnvExitFunc(env, record->handle, env->exit_function, env->exit_user_data);
}

int delete_external_solver(EnvRecord* env) {
  if (!env) return PMERR_NULL_POINTER;
  ExternalSolverRecord* record = env_external_solver(env);
  if (!record) return 0;
  for (ModelListNode* node = env->model_list; node; node = node->next) {
    ModelRecord* model = node->model;
    if (!model || !model->xsolver_task) continue;
    if (env_external_solver(model->env)) record->deleteModel(&model->xsolver_task);
    model->xsolver_task = nullptr;
    if (model->splex_pam) model->splex_pam->splex_use_external = 0;
  }
  free_record(env);
  return 0;
}

}  // namespace pm

extern "C" PM_API int PMinstalExternalSolver(
    pPMenv pEnv, int nType, void* pHandle, PMxsFunc deleteEnv, PMxsFunc createModel,
    PMxsFunc deleteModel, PMxsFunc loadLPData, PMxsFunc modifyLowerBounds,
    PMxsFunc modifyUpperBounds, PMxsFunc modifyRHS, PMxsFunc modifyAj, PMxsFunc deleteAj,
    PMxsFunc modifyObjective, PMxsFunc modifyObjConstant, PMxsFunc modifyConstraintType,
    PMxsFunc addConstraints, PMxsFunc addVariables, PMxsFunc deleteConstraints,
    PMxsFunc deleteVariables, PMxsFunc loadBasis, PMxsFunc setModelIntParameter,
    PMxsFunc setModelDouParameter, PMxsFunc optimize, PMxsFunc getInfo, PMxsFunc getSolution2,
    PMxsFunc doBTRAN, PMxsFunc doDenseBTRAN, PMxsFunc doFTRAN, PMxsFunc doDenseFTRAN,
    PMxsFunc setProbAllocSizes, PMxsFunc addEmptySpacesAcolumns, PMxsFunc setEnvExitFunc,
    PMxsFunc setCallback, PMxsFunc setLOGfunc, PMxsFunc solveMIP, PMxsFunc loadVarType) {
  using pm::as_slot;
  if (!pEnv || !pHandle || !createModel || !deleteModel || !loadLPData || !loadBasis ||
      !setModelIntParameter || !setModelDouParameter || !optimize || !getInfo || !getSolution2)
    return PMERR_NULL_POINTER;
  return pm::api_guard([&] {
    pm::delete_external_solver(pEnv);
    ExternalSolverRecord* r = nullptr;
    if (pm::block_calloc(&r)) return static_cast<int>(PMERR_OUT_OF_MEMORY);
    pEnv->external_solver = r;
    r->deleteEnv = as_slot<PMxsDeleteEnv>(deleteEnv);
    r->createModel = as_slot<PMxsCreateModel>(createModel);
    r->deleteModel = as_slot<PMxsDeleteModel>(deleteModel);
    r->loadLPData = as_slot<PMxsLoadLPData>(loadLPData);
    r->modifyLowerBounds = as_slot<PMxsGeneric>(modifyLowerBounds);
    r->modifyUpperBounds = as_slot<PMxsGeneric>(modifyUpperBounds);
    r->modifyRHS = as_slot<PMxsGeneric>(modifyRHS);
    r->modifyAj = as_slot<PMxsGeneric>(modifyAj);
    r->deleteAj = as_slot<PMxsGeneric>(deleteAj);
    r->modifyObjective = as_slot<PMxsGeneric>(modifyObjective);
    r->modifyObjConstant = as_slot<PMxsGeneric>(modifyObjConstant);
    r->modifyConstraintType = as_slot<PMxsGeneric>(modifyConstraintType);
    r->addConstraints = as_slot<PMxsGeneric>(addConstraints);
    r->addVariables = as_slot<PMxsGeneric>(addVariables);
    r->deleteConstraints = as_slot<PMxsGeneric>(deleteConstraints);
    r->deleteVariables = as_slot<PMxsGeneric>(deleteVariables);
    r->loadBasis = as_slot<PMxsLoadBasis>(loadBasis);
    r->setModelIntParameter = as_slot<PMxsSetIntParameter>(setModelIntParameter);
    r->setModelDouParameter = as_slot<PMxsSetDouParameter>(setModelDouParameter);
    r->optimize = as_slot<PMxsOptimize>(optimize);
    r->doBTRAN = as_slot<PMxsGeneric>(doBTRAN);
    r->doDenseBTRAN = as_slot<PMxsGeneric>(doDenseBTRAN);
    r->doFTRAN = as_slot<PMxsGeneric>(doFTRAN);
    r->doDenseFTRAN = as_slot<PMxsGeneric>(doDenseFTRAN);
    r->setProbAllocSizes = as_slot<PMxsGeneric>(setProbAllocSizes);
    r->addEmptySpacesAcolumns = as_slot<PMxsGeneric>(addEmptySpacesAcolumns);
    r->setEnvExitFunc = as_slot<PMxsSetEnvExitFunc>(setEnvExitFunc);
    r->setCallback = as_slot<PMxsGeneric>(setCallback);
    r->setLOGfunc = as_slot<PMxsGeneric>(setLOGfunc);
    r->getSolution2 = as_slot<PMxsGeneric>(getSolution2);
    r->getInfo = as_slot<PMxsGetInfo>(getInfo);
    r->solveMIP = as_slot<PMxsGeneric>(solveMIP);
    r->loadVarType = as_slot<PMxsGeneric>(loadVarType);
    r->type = nType;
    r->handle = pHandle;
    if (r->setEnvExitFunc && pEnv->exit_function)
      r->setEnvExitFunc(pEnv, r->handle, pEnv->exit_function, pEnv->exit_user_data);
    return 0;
  });
}

extern "C" PM_API int PMdeleteExternalSolver(pPMenv pEnv) {
  return pm::api_guard([&] { return pm::delete_external_solver(pEnv); });
}

// Callback setters of a model and the evaluation relay FDE_general, through
// which the nonlinear solvers obtain row values and partial derivatives.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/alloc.h"
#include "model/record/model.h"
#include "nlp/eval/funcalc_standin.h"

namespace pm {
namespace {

// The "all bits set" function value that selects a built-in evaluator.
template <typename F>
bool is_builtin_marker(F function) {
  return reinterpret_cast<std::intptr_t>(function) == -1;
}

// Installs a gradient routine with its row mask. `zero_count_mask` tells
// whether a count of 0 with a list builds a mask (plain form) or not
// (full/partial form); `negative_count_mask` the reverse for a count < 0.
int set_gradient(ModelRecord* model, PMgradcalcFunc* slot, PMgradcalcFunc function, void* data,
                 int count, const int* list, bool full_partial) {
  pm_free(&model->gradient_row_mask);
  model->gradient_mask_length = 0;
  *slot = function;
  if (!function) {
    model->gradcalc_data = nullptr;
    return 0;
  }
  model->gradcalc_data = data;
  const bool no_mask = full_partial ? (count == 0 || !list) : (count < 0 || !list);
  if (no_mask) return 0;
  const int m = model->n_cons > 0 ? model->n_cons : 0;
  if (CharCalloc(&model->gradient_row_mask, static_cast<alloc_count>(m) + 1, PM_HERE))
    return PMERR_OUT_OF_MEMORY;
  model->gradient_mask_length = m + 1;
  for (int k = 0; k < count; ++k)
    if (list[k] >= -1 && list[k] < m) model->gradient_row_mask[list[k] + 1] = 1;
  return 0;
}

// Makes sure both evaluation buffers hold at least `count` entries; false
// (both released) when they cannot be allocated.
bool ensure_eval_buffers(ModelRecord* model, int count) {
  if (model->eval_capacity >= count && model->eval_index && model->eval_values) return true;
  pm_free(&model->eval_index);
  pm_free(&model->eval_values);
  const long long wanted = 2LL * (count + 500);
  const long long columns = static_cast<long long>(model->n_vars) + 1;
  const long long capacity = std::max<long long>(count, std::min(wanted, columns));
  if (IntCalloc(&model->eval_index, capacity, PM_HERE) ||
      DoubleCalloc(&model->eval_values, capacity, PM_HERE)) {
    pm_free(&model->eval_index);
    pm_free(&model->eval_values);
    return false;
  }
  model->eval_capacity = static_cast<int>(capacity);
  return true;
}

// Forward differences through the function callback for the listed
// columns (entries are column + base); returns the failed evaluations.
int finite_difference_partials(ModelRecord* model, int row, double* x, const int* list,
                               int count, int base, double* partials) {
  if (!model->funcalc) return count;
  int failures = 0;
  double f0 = 0.0;
  if (model->funcalc(model, model->funcalc_data, row, x, -1, 0.0, &f0, nullptr) != 0)
    return count;
  for (int k = 0; k < count; ++k) {
    const int c = list[k] - base;
    if (c < 0 || c >= model->n_vars) {
      ++failures;
      continue;
    }
    const double xc = x[c];
    double h = 1e-7 * std::max(1.0, std::fabs(xc));
    if (model->upper_bounds && xc + h > model->upper_bounds[c]) h = -h;
    x[c] = xc + h;
    double f1 = 0.0;
    const int rc = model->funcalc(model, model->funcalc_data, row, x, -1, 0.0, &f1, nullptr);
    x[c] = xc;
    if (rc != 0) {
      ++failures;
      continue;
    }
    partials[c] = (f1 - f0) / h;
  }
  return failures;
}

}  // namespace

int FDE_general(pPMmodel model, void* data, int base, int rowb, int mode, double* x,
                int new_point, int* list, int count, double* value, double* partials,
                int* errors) {
  if (!model) return 0;
  int local_errors = 0;
  if (!errors) errors = &local_errors;
  const int row = rowb - base;
  bool evaluated = false;
  if (mode == 1 || mode == 3) {
    const int hint = new_point == 0 ? model->n_vars : -1;
    int rc = 1;
    if (model->funcalc) rc = model->funcalc(model, model->funcalc_data, row, x, hint, 0.0, value,
                                            nullptr);
    model->last_eval_result = rc;
    if (rc != 0) {
      *errors += 1;
      if (rc == PMERR_USER_INTERRUPT) return 1;
    }
    evaluated = true;
  }
  if (mode < 2) return 0;
  const int flag = evaluated ? 0 : (new_point != 0);
  // Rows beyond the mask (added after it was set) go to finite differences.
  const bool row_listed = !model->gradient_row_mask ||
                          (row >= -1 && row + 1 < model->gradient_mask_length &&
                           model->gradient_row_mask[row + 1] == 1);
  if (model->gradcalc_full_partial && row_listed && ensure_eval_buffers(model, count)) {
    for (int k = 0; k < count; ++k) model->eval_index[k] = list[k] - base;
    *errors += model->gradcalc_full_partial(model, model->gradcalc_data, row, x,
                                            model->lower_bounds, model->upper_bounds, flag,
                                            count, model->eval_index, partials);
    return 0;
  }
  if (model->gradcalc && row_listed && ensure_eval_buffers(model, count)) {
    for (int k = 0; k < count; ++k) {
      model->eval_index[k] = list[k] - base;
      model->eval_values[k] = partials[list[k] - base];
    }
    const int rc = model->gradcalc(model, model->gradcalc_data, row, x, model->lower_bounds,
                                   model->upper_bounds, flag, count, model->eval_index,
                                   model->eval_values);
    model->last_eval_result = rc;
    for (int k = 0; k < count; ++k) partials[list[k] - base] = model->eval_values[k];
    *errors += rc;
    return 0;
  }
  *errors += finite_difference_partials(model, row, x, list, count, base, partials);
  return 0;
}

int PMsetUserInstructCallback(ModelRecord* model, PMusercalcFunc function, void* data) {
  if (!model) return PMERR_NULL_POINTER;
  model->usercalc = function;
  model->usercalc_data = data;
  return 0;
}

}  // namespace pm

extern "C" PM_API int PMsetCallback(pPMmodel pModel, PMcallbackFunc pfCallback, void* pUserData) {
  if (!pModel) return PMERR_NULL_POINTER;
  pModel->cbfunc = pfCallback;
  pModel->cbdata = pUserData;
  return 0;
}

extern "C" PM_API int PMsetFDECallback(pPMmodel pModel, PMfdeFunc pfFde, void* pUserData) {
  if (!pModel) return PMERR_NULL_POINTER;
  pModel->fde_routine = pfFde;
  pModel->fde_data = pUserData;
  return 0;
}

extern "C" PM_API int PMsetGradcalc(pPMmodel pModel, PMgradcalcFunc pfGradcalc, void* pUserData,
                                    int nLenUseGrad, int* pnUseGrad) {
  if (!pModel) return PMERR_NULL_POINTER;
  return pm::set_gradient(pModel, &pModel->gradcalc, pfGradcalc, pUserData, nLenUseGrad,
                          pnUseGrad, false);
}

extern "C" PM_API int PMsetGradcalcFullPartial(pPMmodel pModel, PMgradcalcFunc pfGradcalc,
                                               void* pUserData, int nLenUseGrad,
                                               int* pnUseGrad) {
  if (!pModel) return PMERR_NULL_POINTER;
  return pm::set_gradient(pModel, &pModel->gradcalc_full_partial, pfGradcalc, pUserData,
                          nLenUseGrad, pnUseGrad, true);
}

extern "C" PM_API int PMsetHessdccalc(pPMmodel pModel, PMhessdccalcFunc pfHessdccalc,
                                      void* pUserData) {
  if (!pModel) return PMERR_NULL_POINTER;
  pModel->hessdccalc = pfHessdccalc;
  pModel->hessdccalc_data = pfHessdccalc ? pUserData : nullptr;
  return 0;
}

extern "C" PM_API int PMsetFuncalc(pPMmodel pModel, PMfuncalcFunc pfFuncalc, void* pUserData) {
  if (!pModel) return PMERR_NULL_POINTER;
  if (!pfFuncalc) {
    pModel->funcalc = nullptr;
    pModel->funcalc_data = pUserData;
    pModel->fde_routine = nullptr;
    pModel->fde_data = nullptr;
    return 0;
  }
  pModel->funcalc = pm::is_builtin_marker(pfFuncalc) ? pm::PMFuncalcNLPCode : pfFuncalc;
  pModel->funcalc_data = pUserData;
  pModel->fde_routine = pm::FDE_general;
  pModel->fde_data = pUserData;
  return 0;
}

extern "C" PM_API int PMsetUsercalc(pPMmodel pModel, PMusercalcFunc pfUsercalc, void* pUserData) {
  if (!pModel) return PMERR_NULL_POINTER;
  if (pm::is_builtin_marker(pfUsercalc)) pfUsercalc = pm::fnInternalUserFuncRelay;
  return pm::PMsetUserInstructCallback(pModel, pfUsercalc, pUserData);
}

extern "C" PM_API int PMsetMIPCallback(pPMmodel pModel, PMmipCallbackFunc pfCallback,
                                       void* pUserData) {
  if (!pModel) return PMERR_NULL_POINTER;
  pModel->mip_callback = pfCallback;
  pModel->mip_callback_data = pUserData;
  return 0;
}

extern "C" PM_API int PMsetMIPCallbackInsMIPSol(pPMmodel pModel, PMmipInsSolFunc pfCallback,
                                                void* pUserData) {
  if (!pModel) return PMERR_NULL_POINTER;
  pModel->mip_inssol_callback = pfCallback;
  pModel->mip_inssol_data = pUserData;
  return 0;
}

extern "C" PM_API int PMsetMIPCallbackInsMIPObj(pPMmodel pModel, PMmipInsObjFunc pfCallback,
                                                void* pUserData) {
  if (!pModel) return PMERR_NULL_POINTER;
  pModel->mip_insobj_callback = pfCallback;
  pModel->mip_insobj_data = pUserData;
  return 0;
}

extern "C" PM_API int PMsetGOPCallback(pPMmodel pModel, PMgopCallbackFunc pfCallback,
                                       void* pUserData) {
  if (!pModel) return PMERR_NULL_POINTER;
  pModel->gop_callback = pfCallback;
  pModel->gop_callback_data = pUserData;
  return 0;
}

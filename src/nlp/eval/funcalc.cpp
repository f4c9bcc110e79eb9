// The function callback of instruction-list models: one row (or the
// objective, row -1) evaluated by the interpreter at the solver's point.
#include "core/api_guard.h"
#include "model/record/model.h"
#include "nlp/eval/funcalc_standin.h"
#include "nlp/store/instr_store.h"

namespace pm {

int PMFuncalcNLPCode(pPMmodel model, void*, int row, double* x, int, double, double* value,
                     void*) {
  if (!instructions_loaded(model)) return PMERR_INSTRUCT_NOT_LOADED;
  if (!x || !value) return PMERR_NULL_POINTER;
  const int set = row < 0 ? 0 : 1;
  const int r = row < 0 ? 0 : row;
  const int rc = PMexecuteInstruct(model, 1, set, r, 0, 0, 0, x, nullptr, nullptr, value, nullptr,
                                   nullptr, nullptr);
  if (!rc) ++model->instructions->function_evals;
  return rc;
}

}  // namespace pm

// Independent-block decomposition: the decision whether a model is solved
// block by block.
#include "core/api_guard.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "solve/optimize.h"

namespace pm {

int pmi_solvelp_decomp(ModelRecord* model, int method, int* solved) {
  *solved = 0;
  int type = 0;
  if (PMgetModelIntParameter(model, PM_IPARAM_DECOMPOSITION_TYPE, &type) != 0 || type != 2)
    return 0;
  // A working copy follows its parent's presolve bit 4096; a model of its
  // own is decomposed unless the bit is set.
  const ModelRecord* parent = model->owner_model;
  int prelevel = 0;
  bool decompose = false;
  if (!parent) {
    PMgetModelIntParameter(model, PM_IPARAM_LP_PRELEVEL, &prelevel);
    decompose = (prelevel & 4096) == 0;
  } else {
    PMgetModelIntParameter(const_cast<ModelRecord*>(parent), PM_IPARAM_LP_PRELEVEL, &prelevel);
    decompose = (prelevel & 4096) != 0;
  }
  if (!decompose) return 0;
  if (int rc = solve_lp_decompose(model, method)) return rc;
  if (model->sol) {
    const int ps = model->sol->primal_status;
    *solved = (ps < kStatusUnknown || ps > kStatusLoaded) ? 1 : 0;
  }
  return 0;
}

}  // namespace pm

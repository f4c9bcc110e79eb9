// Duals, reduced costs and basis of the LP at the MIP incumbent. The first
// request computes all four arrays with PMgetDualMIPsolution and keeps them
// in the MIP solution record; later requests copy them.
#include <algorithm>

#include "core/alloc.h"
#include "core/api_guard.h"
#include "mip/reform/mip_dual.h"
#include "model/record/model.h"
#include "model/record/results.h"

namespace pm {
namespace {

enum class Part { Duals, ReducedCosts, Basis };

bool cache_present(const MIPSolutionRecord* r, Part part) {
  switch (part) {
    case Part::Duals: return r->dual_values != nullptr;
    case Part::ReducedCosts: return r->dual_reduced_costs != nullptr;
    default: return r->dual_col_basis != nullptr && r->dual_row_basis != nullptr;
  }
}

int fill_cache(ModelRecord* model, MIPSolutionRecord* r) {
  const alloc_count n = static_cast<alloc_count>(std::max(model->n_vars, 1));
  const alloc_count m = static_cast<alloc_count>(std::max(model->n_cons, 1));
  if ((!r->dual_row_basis && IntCalloc(&r->dual_row_basis, m, PM_HERE)) ||
      (!r->dual_col_basis && IntCalloc(&r->dual_col_basis, n, PM_HERE)) ||
      (!r->dual_values && DoubleCalloc(&r->dual_values, m, PM_HERE)) ||
      (!r->dual_reduced_costs && DoubleCalloc(&r->dual_reduced_costs, n, PM_HERE))) {
    mip_dual_cache_drop(r);
    return PMERR_OUT_OF_MEMORY;
  }
  const int rc = PMgetDualMIPsolution(model, nullptr, r->dual_values, r->dual_reduced_costs,
                                      r->dual_col_basis, r->dual_row_basis);
  if (rc) mip_dual_cache_drop(r);
  return rc;
}

int mip_dual_part(ModelRecord* model, Part part, double* values, int* col_basis,
                  int* row_basis) {
  MIPSolutionRecord* r = model->mipsol;
  if (!r) return PMERR_INFO_NOT_AVAILABLE;
  const int st = r->MIPstatus;
  if (st != 1 && st != 2 && st != 5 && st != 8) return PMERR_INFO_NOT_AVAILABLE;
  if (!cache_present(r, part))
    if (int rc = fill_cache(model, r)) return rc;
  const int n = model->n_vars, m = model->n_cons;
  switch (part) {
    case Part::Duals:
      std::copy(r->dual_values, r->dual_values + m, values);
      break;
    case Part::ReducedCosts:
      std::copy(r->dual_reduced_costs, r->dual_reduced_costs + n, values);
      break;
    case Part::Basis:
      if (col_basis) std::copy(r->dual_col_basis, r->dual_col_basis + n, col_basis);
      if (row_basis) std::copy(r->dual_row_basis, r->dual_row_basis + m, row_basis);
      break;
  }
  return 0;
}

}  // namespace
}  // namespace pm

extern "C" PM_API int PMgetMIPDualSolution(pPMmodel pModel, double* padDual) {
  if (!pModel || !padDual) return PMERR_NULL_POINTER;
  return pm::api_guard(
      [&] { return pm::mip_dual_part(pModel, pm::Part::Duals, padDual, nullptr, nullptr); });
}

extern "C" PM_API int PMgetMIPReducedCosts(pPMmodel pModel, double* padRedCosts) {
  if (!pModel || !padRedCosts) return PMERR_NULL_POINTER;
  return pm::api_guard([&] {
    return pm::mip_dual_part(pModel, pm::Part::ReducedCosts, padRedCosts, nullptr, nullptr);
  });
}

extern "C" PM_API int PMgetMIPBasis(pPMmodel pModel, int* panCstatus, int* panRstatus) {
  if (!pModel || (!panCstatus && !panRstatus)) return PMERR_NULL_POINTER;
  return pm::api_guard([&] {
    return pm::mip_dual_part(pModel, pm::Part::Basis, nullptr, panCstatus, panRstatus);
  });
}

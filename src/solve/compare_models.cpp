// Model comparison (see compare_models.h): the checks run in a fixed order
// and the first one that fails prints its message and ends the call.
#include "solve/compare_models.h"

#include <cstdio>

#include "io/model_text.h"
#include "model/record/model.h"
#include "simplex/record/glp.h"

namespace pm {
namespace {

// The first difference of the two models' loaded data, printed; true when
// one was found.
bool differ_in_model(ModelRecord* a, ModelRecord* b, int flag) {
  if (a->n_cons != b->n_cons) {
    PMlogmod(a, flag, "\nError: Number of constraints do not match\n");
    return true;
  }
  if (a->n_vars != b->n_vars) {
    std::puts("Error: Number of variables do not match");
    return true;
  }
  for (int j = 0; j < a->n_vars; ++j) {
    const int la = column_length(a, j), lb = column_length(b, j);
    if (la != lb) {
      PMlogmod(a, flag, "\nError: Number of nonzeros in column %d do not match\n", j);
      return true;
    }
    for (int k = 0; k < la; ++k) {
      const int pa = a->column_starts[j] + k, pb = b->column_starts[j] + k;
      if (a->row_indices[pa] != b->row_indices[pb]) {
        PMlogmod(a, flag, "\nError: Row indices in column %d do not match\n", j);
        return true;
      }
      if (a->values[pa] != b->values[pb]) {
        PMlogmod(a, flag, "\nError: Coefficients in column %d do not match\n", j);
        return true;
      }
    }
  }
  for (int i = 0; i < a->n_cons; ++i) {
    if (a->rhs[i] != b->rhs[i]) {
      PMlogmod(a, flag, "\nError: RHS coefficients do not match for constraint %d\n", i);
      return true;
    }
    if (a->row_senses[i] != b->row_senses[i]) {
      PMlogmod(a, flag, "\nError: Constaint types do not match for constraint %d\n", i);
      return true;
    }
  }
  for (int j = 0; j < a->n_vars; ++j) {
    if (a->objective[j] != b->objective[j]) {
      PMlogmod(a, flag, "\nError: Objective coefficients differ for column %d\n", j);
      return true;
    }
    if (a->lower_bounds[j] != b->lower_bounds[j]) {
      PMlogmod(a, flag, "\nError: Lower bounds differ for column %d\n", j);
      return true;
    }
    if (a->upper_bounds[j] != b->upper_bounds[j]) {
      PMlogmod(a, flag, "\nError: Upper bounds differ for column %d\n", j);
      return true;
    }
  }
  return false;
}

// The same checks on the two simplex work records: every column (row
// slacks and structural columns), the right-hand sides, and the objective
// and bounds of the structural columns.
void differ_in_work_record(ModelRecord* model, const GLP* a, const GLP* b, int flag) {
  if (a->m != b->m) {
    PMlogmod(model, flag, "\nGError: Number of constraints do not match\n");
    return;
  }
  if (a->n != b->n) {
    std::puts("GError: Number of variables do not match");
    return;
  }
  const int columns = a->n + a->m;
  if (a->col && b->col) {
    for (int j = 0; j < columns; ++j) {
      const spcol& ca = a->col[j];
      const spcol& cb = b->col[j];
      if (ca.len != cb.len) {
        PMlogmod(model, flag, "\nGError: Number of nonzeros in column %d do not match\n", j);
        return;
      }
      for (int k = 0; k < ca.len; ++k) {
        if (ca.ind[k] != cb.ind[k]) {
          PMlogmod(model, flag, "\nGError: Row indices in column %d do not match\n", j);
          return;
        }
        if (ca.val[k] != cb.val[k]) {
          PMlogmod(model, flag, "\nGError: Coefficients in column %d do not match\n", j);
          return;
        }
      }
    }
  }
  if (a->rhs && b->rhs)
    for (int i = 0; i < a->m; ++i)
      if (a->rhs[i] != b->rhs[i]) {
        PMlogmod(model, flag, "\nGError: RHS coefficients do not match for constraint %d\n", i);
        return;
      }
  for (int j = 0; j < a->n; ++j) {
    if (a->cost && b->cost && a->cost[j] != b->cost[j]) {
      PMlogmod(model, flag, "\nGError: Objective coefficients differ for column %d\n", j);
      return;
    }
    if (a->lb && b->lb && a->lb[j] != b->lb[j]) {
      PMlogmod(model, flag, "\nGError: Lower bounds differ for column %d\n", j);
      return;
    }
    if (a->ub && b->ub && a->ub[j] != b->ub[j]) {
      PMlogmod(model, flag, "\nGError: Upper bounds differ for column %d\n", j);
      return;
    }
  }
}

// The arrays the checks read are present for every loaded model.
bool comparable(const ModelRecord* m) {
  if (m->n_vars > 0 && (!m->column_starts || !m->objective || !m->lower_bounds ||
                        !m->upper_bounds || (m->nonzero_count > 0 && (!m->row_indices || !m->values))))
    return false;
  return m->n_cons <= 0 || (m->rhs && m->row_senses);
}

}  // namespace

int PMcompareModels(ModelRecord* first, ModelRecord* second) {
  if (!first || !second || !comparable(first) || !comparable(second)) return 0;
  int flag = 0;
  if (PMgetModelIntParameter(first, PM_IPARAM_LP_PRINTLEVEL, &flag)) flag = 0;
  if (differ_in_model(first, second, flag)) return 0;
  if (first->glp && second->glp) differ_in_work_record(first, first->glp, second->glp, flag);
  return 0;
}

}  // namespace pm

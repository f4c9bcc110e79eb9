// FTRAN and BTRAN with the basis the simplex leaves in the model's work
// record, translated between the model's terms and the work record's scaled
// and sign-adjusted ones.
//
// In the work record a column j holds cscale[j] (negated when mirrored) times
// the model's value, and row i is multiplied by rscale[i] (negated for 'G'
// rows when the record keeps them negated). With D the per-position factors
// (column: cscale, negated when mirrored; slack: 1 / rscale) and R the row
// factors, B_work = R B D, so B^-1 v = D B_work^-1 (R v) and
// B^-T v = R B_work^-T (D v).
#include "model/getters/basis_access.h"

#include <vector>

#include "core/api_guard.h"
#include "lu/lu_dense_solve.h"
#include "lu/lu_interface.h"
#include "model/record/results.h"
#include "simplex/dual/dual_internal.h"
#include "simplex/record/exit_states.h"
#include "simplex/record/glp.h"
#include "simplex/entry/splex_install.h"

namespace pm {

namespace {

// The work record matches the model and holds usable factors.
bool basis_usable(const ModelRecord* model) {
  const GLP* g = model->glp;
  if (!g || g->m != model->n_cons || g->n != model->n_vars || g->presolved || g->objrow)
    return false;
  if (g->xstat < XSTAT_OPT || g->xstat > XSTAT_UNB) return false;
  return g->wfact == WFACT_NO;
}

// Row factor of the work record's row i (sign included).
double row_factor(const GLP* g, int i) {
  double f = g->rscale ? g->rscale[i] : 1.0;
  if (g->oldbuild && g->rtype && g->rtype[i] == 'G') f = -f;
  return f;
}

// Factor of the variable at a basis position.
double position_factor(const GLP* g, int position) {
  const int v = g->rbas[position];
  if (v < g->n) {
    double f = g->cscale ? g->cscale[v] : 1.0;
    return g->flipped && g->flipped[v] ? -f : f;
  }
  const int i = v - g->n;
  double f = g->rscale ? 1.0 / g->rscale[i] : 1.0;
  // A 'G' logical carries -1 in the work record: its value is the negated slack.
  if (!g->oldbuild && g->rtype && g->rtype[i] == 'G') f = -f;
  return f;
}

// Dense solve in the work record's terms; `work` holds m values in and out.
void engine_solve(GLP* g, std::vector<double>& work, bool transposed) {
  const int m = g->m;
  const bool solved = lu_solve_dense(g, work.data(), transposed, [&](const sparsv* out) {
    if (out->nnz < 0) {
      for (int i = 0; i < m; ++i) work[static_cast<size_t>(i)] = out->val[i];
    } else {
      std::fill(work.begin(), work.end(), 0.0);
      for (int k = 0; k < out->nnz; ++k) work[static_cast<size_t>(out->ind[k])] += out->val[k];
    }
  });
  if (!solved) throw std::bad_alloc();
}

// B^-1 v (by row in, by position out) or B^-T v (by position in, by row out).
void model_solve(ModelRecord* model, std::vector<double>& v, bool transposed) {
  GLP* g = model->glp;
  const int m = g->m;
  for (int k = 0; k < m; ++k)
    v[static_cast<size_t>(k)] *= transposed ? position_factor(g, k) : row_factor(g, k);
  engine_solve(g, v, transposed);
  for (int k = 0; k < m; ++k)
    v[static_cast<size_t>(k)] *= transposed ? row_factor(g, k) : position_factor(g, k);
}

int sparse_tran(ModelRecord* model, const int* count, const int* index, const double* values,
                int* out_count, int* out_index, double* out_values, bool transposed) {
  if (!count || !out_count || !out_index || !out_values) return PMERR_NULL_POINTER;
  if (!basis_usable(model)) return PMERR_INFO_NOT_AVAILABLE;
  const int m = model->n_cons;
  const int k = *count;
  if (k < 0 || k > m) return PMERR_INDEX_OUT_OF_RANGE;
  if (k > 0 && (!index || !values)) return PMERR_NULL_POINTER;
  for (int t = 0; t < k; ++t)
    if (index[t] < 0 || index[t] >= m) return PMERR_INDEX_OUT_OF_RANGE;
  std::vector<double> v(static_cast<size_t>(m), 0.0);
  for (int t = 0; t < k; ++t) v[static_cast<size_t>(index[t])] += values[t];
  model_solve(model, v, transposed);
  for (int i = 0; i < m; ++i) {
    out_index[i] = i;
    out_values[i] = v[static_cast<size_t>(i)];
  }
  *out_count = m;
  return 0;
}

}  // namespace

bool pmi_model_basis_solve(ModelRecord* model, std::vector<double>& v, bool transposed) {
  if (!model || !basis_usable(model) || v.size() < static_cast<size_t>(model->n_cons)) return false;
  if (model->n_cons == 0) return true;
  try {
    model_solve(model, v, transposed);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

int is_tran_ok(ModelRecord* model) { return model && basis_usable(model) ? 1 : 0; }

int PMdoDenseFTRAN(ModelRecord* model, const double* in, double* out) {
  if (!model) return PMERR_NULL_POINTER;
  if (!basis_usable(model)) return PMERR_INFO_NOT_AVAILABLE;
  if (!in || !out) return PMERR_NULL_POINTER;
  const int m = model->n_cons;
  std::vector<double> v(in, in + m);
  model_solve(model, v, false);
  std::copy(v.begin(), v.end(), out);
  return 0;
}

int PMdoDenseBTRAN(ModelRecord* model, const double* in, double* out) {
  if (!model) return PMERR_NULL_POINTER;
  if (!basis_usable(model)) return PMERR_INFO_NOT_AVAILABLE;
  if (!in || !out) return PMERR_NULL_POINTER;
  const int m = model->n_cons;
  std::vector<double> v(in, in + m);
  model_solve(model, v, true);
  std::copy(v.begin(), v.end(), out);
  return 0;
}

int PMfactorBasis(ModelRecord* model) {
  if (!model) return PMERR_NULL_POINTER;
  GLP* g = model->glp;
  if (!g) return PMERR_BASIS_INVALID;
  const int rc = PMI_lu_fact(g);
  if (rc == 2) return PMERR_OUT_OF_MEMORY;
  if (rc == 1) return PMERR_NUMERIC_INSTABILITY;
  g->wfact = WFACT_NO;
  // The refresh needs the simplex work vectors; a record built without them
  // keeps its values.
  if (g->btrin && g->btrout && g->cshift && g->rdc) {
    compute_redcost(g, nullptr);
    compute_dinfeas(g, nullptr);
  }
  if (g->xb && g->colvec) {
    compute_rhs(g);
    compute_pinfeas(g);
  }
  g->xstat = (g->npinf > 0 || g->ndinf > 0) ? XSTAT_INFORUNB : XSTAT_OPT;
  if (g->x && g->xb) compsol(g, g->xb, g->x);
  if (model->sol && g->x && g->rdc) return putsolution(model, model->sol, g->xstat, g->x, g->rdc, 0);
  return 0;
}

}  // namespace pm

extern "C" PM_API int PMdoFTRAN(pPMmodel model, int* count, int* index, double* values,
                                int* out_count, int* out_index, double* out_values) {
  if (!model) return PMERR_NULL_POINTER;
  return pm::api_guard([&] {
    return pm::sparse_tran(model, count, index, values, out_count, out_index, out_values, false);
  });
}

extern "C" PM_API int PMdoBTRAN(pPMmodel model, int* count, int* index, double* values,
                                int* out_count, int* out_index, double* out_values) {
  if (!model) return PMERR_NULL_POINTER;
  return pm::api_guard([&] {
    return pm::sparse_tran(model, count, index, values, out_count, out_index, out_values, true);
  });
}

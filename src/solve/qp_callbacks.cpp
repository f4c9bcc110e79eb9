// Quadratic evaluation callbacks: they let the NLP solvers, which work on
// callback-defined models, solve a model whose nonlinearity is only
// quadratic terms. The evaluation structure is built once per model (the
// distinct variables of every quadratic row, the quadratic rows of every
// variable, and the linear part of the quadratic rows row-wise); QP_Funcalc
// gives the value of the objective or of one row, QP_Gradcalc its requested
// partial derivatives. A term (i, j, v) is 1/2 v x_i^2 when i = j and
// v x_i x_j otherwise, so that a row's quadratic part is 1/2 x'Qx.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/containers/lmat.h"
#include "model/record/model.h"
#include "solve/nlp_path.h"

namespace pm {
namespace {

// The model whose structure a model evaluates with: its own, or that of
// the master model of a multistart worker copy.
const ModelRecord* structure_owner(const ModelRecord* model) {
  if (!model->quad_matrices[0] && model->master_model) return model->master_model;
  return model;
}

// Position of `row` in the quadratic-row list, resuming at the cursor; -1
// when the row has no quadratic terms.
int find_row(ModelRecord* model, int row) {
  const int count = model->qc_row_count;
  int p = model->qc_eval_cursor;
  if (p < 0 || p >= count || model->qc_row_indices[p] > row) p = 0;
  while (p < count && model->qc_row_indices[p] < row) {
    ++p;
    model->qc_eval_cursor = std::min(p, count - 1);
  }
  return p < count && model->qc_row_indices[p] == row ? p : -1;
}

// p_j = (Q x)_j over the entry's variables, in `product` (indexed by column).
void quadratic_product(const ModelRecord* model, int entry, const double* x, double* product,
                       const int* vars, int nvars) {
  for (int k = 0; k < nvars; ++k) product[vars[k]] = 0.0;
  const int beg = model->qc_starts[entry];
  for (int t = beg; t < beg + model->qc_term_counts[entry]; ++t) {
    const int i = model->qc_term_first[t], j = model->qc_term_second[t];
    const double v = model->qc_term_coefs[t];
    product[i] += v * x[j];
    if (i != j) product[j] += v * x[i];
  }
}

}  // namespace

int compare_int(const void* a, const void* b) {
  const int x = *static_cast<const int*>(a), y = *static_cast<const int*>(b);
  return x > y ? 1 : (x < y ? -1 : 0);
}

int build_qp_structure(ModelRecord* model) {
  if (model->quad_matrices[0]) return 0;
  const int n = model->n_vars, m = model->n_cons, rows = model->qc_row_count;
  std::vector<int> mark(static_cast<size_t>(n), 0), list;
  auto collect = [&](int entry) {
    list.clear();
    const int beg = model->qc_starts[entry];
    for (int t = beg; t < beg + model->qc_term_counts[entry]; ++t) {
      for (int c : {model->qc_term_first[t], model->qc_term_second[t]}) {
        if (!mark[c]) {
          mark[c] = 1;
          list.push_back(c);
        }
      }
    }
  };
  int total = 0;
  for (int e = 0; e < rows; ++e) {
    collect(e);
    total += static_cast<int>(list.size());
    for (int c : list) mark[c] = 0;
  }
  lmat* per_row = lmat_make_novals(rows, rows, total + 1);
  if (!per_row) return PMERR_OUT_OF_MEMORY;
  bool constraint_rows = false;
  int fill = 0;
  for (int e = 0; e < rows; ++e) {
    collect(e);
    // Long lists come out ordered from a pass over the marks.
    if (static_cast<int>(list.size()) > 999 || static_cast<int>(list.size()) >= n / 10) {
      list.clear();
      for (int c = 0; c < n; ++c)
        if (mark[c]) list.push_back(c);
    } else {
      std::qsort(list.data(), list.size(), sizeof(int), compare_int);
    }
    per_row->adjlist[e] = fill;
    for (int c : list) {
      per_row->subs[fill++] = c;
      mark[c] = 0;
    }
    constraint_rows = constraint_rows || model->qc_row_indices[e] >= 0;
  }
  per_row->adjlist[rows] = fill;

  // Per variable: the rows (-1 the objective) whose quadratic part holds it.
  lmat* per_var = lmat_make_novals(n, n, fill + 1);
  if (!per_var) {
    lmat_destroy(&per_row);
    return PMERR_OUT_OF_MEMORY;
  }
  std::vector<int> counts(static_cast<size_t>(n) + 1, 0);
  for (int p = 0; p < fill; ++p) ++counts[per_row->subs[p] + 1];
  for (int c = 0; c < n; ++c) counts[c + 1] += counts[c];
  for (int c = 0; c <= n; ++c) per_var->adjlist[c] = counts[c];
  for (int e = 0; e < rows; ++e)
    for (int p = per_row->adjlist[e]; p < per_row->adjlist[e + 1]; ++p)
      per_var->subs[counts[per_row->subs[p]]++] = model->qc_row_indices[e];

  // The linear part of the quadratic constraint rows, row-wise.
  lmat* linear = nullptr;
  if (constraint_rows) {
    std::vector<char> keep(static_cast<size_t>(m), 0);
    for (int e = 0; e < rows; ++e)
      if (model->qc_row_indices[e] >= 0) keep[model->qc_row_indices[e]] = 1;
    std::vector<int> row_len(static_cast<size_t>(m) + 1, 0);
    int kept = 0;
    for (int j = 0; j < n; ++j) {
      const int beg = model->column_starts[j];
      const int len = model->column_lengths ? model->column_lengths[j]
                                            : model->column_starts[j + 1] - beg;
      for (int p = beg; p < beg + len; ++p)
        if (keep[model->row_indices[p]]) {
          ++row_len[model->row_indices[p] + 1];
          ++kept;
        }
    }
    linear = lmat_make(m, m, kept + 1);
    if (!linear) {
      lmat_destroy(&per_row);
      lmat_destroy(&per_var);
      return PMERR_OUT_OF_MEMORY;
    }
    for (int i = 0; i < m; ++i) row_len[i + 1] += row_len[i];
    for (int i = 0; i <= m; ++i) linear->adjlist[i] = row_len[i];
    // Columns in increasing order give each row ascending column indices.
    for (int j = 0; j < n; ++j) {
      const int beg = model->column_starts[j];
      const int len = model->column_lengths ? model->column_lengths[j]
                                            : model->column_starts[j + 1] - beg;
      for (int p = beg; p < beg + len; ++p) {
        const int i = model->row_indices[p];
        if (!keep[i]) continue;
        linear->subs[row_len[i]] = j;
        linear->vals[row_len[i]++] = model->values[p];
      }
    }
  }
  model->quad_matrices[0] = per_row;
  model->quad_matrices[1] = per_var;
  model->quad_matrices[2] = linear;
  return 0;
}

int QP_Funcalc(pPMmodel model, void*, int row, double* x, int, double, double* value, void*) {
  const ModelRecord* owner = structure_owner(model);
  const int entry = find_row(model, row);
  double linear_part = 0.0;
  if (row == -1) {
    for (int j = 0; j < model->n_vars; ++j) linear_part += model->objective[j] * x[j];
  } else {
    const lmat* lin = owner->quad_matrices[2];
    if (lin && row < lin->nvec)
      for (int p = lin->adjlist[row]; p < lin->adjlist[row + 1]; ++p)
        linear_part += lin->vals[p] * x[lin->subs[p]];
    linear_part -= model->rhs[row];
  }
  if (!model->qc_scratch) {
    int level = 0;
    PMgetModelIntParameter(model, PM_IPARAM_LP_PRINTLEVEL, &level);
    if (level > 1) PMlogmod(model, 1, "\n Unexpected NULL buffer in QP funccalc ");
    return 0;
  }
  double quadratic = 0.0;
  if (entry >= 0 && owner->quad_matrices[0]) {
    const lmat* per_row = owner->quad_matrices[0];
    const int* vars = per_row->subs + per_row->adjlist[entry];
    const int nvars = per_row->adjlist[entry + 1] - per_row->adjlist[entry];
    double* p = model->qc_scratch;
    quadratic_product(model, entry, x, p, vars, nvars);
    for (int k = 0; k < nvars; ++k) quadratic += p[vars[k]] * x[vars[k]];
    quadratic *= 0.5;
  }
  *value = linear_part + quadratic;
  return 0;
}

int QP_Gradcalc(pPMmodel model, void*, int row, double* x, double* lower, double* upper, int,
                int count, int* columns, double* partials) {
  const ModelRecord* owner = structure_owner(model);
  const int entry = find_row(model, row);
  for (int k = 0; k < count; ++k) partials[columns[k]] = 0.0;
  if (entry < 0) {
    std::printf("\n fault in QP gradcalc 333 inrow=%u", static_cast<unsigned>(row));
    std::printf("\n QClist[0]=%u ",
                model->qc_row_count > 0 ? static_cast<unsigned>(model->qc_row_indices[0]) : 0u);
    return 0;
  }
  if (!model->qc_scratch || !owner->quad_matrices[0]) return 0;
  const lmat* per_row = owner->quad_matrices[0];
  const int* vars = per_row->subs + per_row->adjlist[entry];
  const int nvars = per_row->adjlist[entry + 1] - per_row->adjlist[entry];
  double* p = model->qc_scratch;
  quadratic_product(model, entry, x, p, vars, nvars);
  // Requested variables outside the row's list have no quadratic part.
  int v = 0;
  const lmat* lin = owner->quad_matrices[2];
  int lp = 0, lend = 0;
  if (row >= 0 && lin && row < lin->nvec) {
    lp = lin->adjlist[row];
    lend = lin->adjlist[row + 1];
  }
  for (int k = 0; k < count; ++k) {
    const int j = columns[k];
    while (v < nvars && vars[v] < j) ++v;
    const double q = v < nvars && vars[v] == j ? p[j] : 0.0;
    while (lp < lend && lin->subs[lp] < j) ++lp;
    const double a = lp < lend && lin->subs[lp] == j ? lin->vals[lp] : 0.0;
    if (lower[j] == upper[j]) continue;  // fixed variables keep 0
    partials[j] = row == -1 ? model->objective[j] + q : q + a;
  }
  return 0;
}

}  // namespace pm

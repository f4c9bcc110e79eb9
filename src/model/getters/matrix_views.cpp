// Working copies of a model's constraint matrix (see matrix_views.h). One
// counting pass and one filling pass over the nonzeros, no sorting: rows come
// out with ascending column indices because the columns are visited in order.
#include "model/getters/matrix_views.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pm {

namespace {

// The rows in which column j occurs nonlinearly, ascending.
std::vector<int> nonlinear_rows(ModelRecord* model, int j) {
  int count = 0;
  if (PMgetNLPVariableDataj(model, j, &count, nullptr, nullptr) != 0 || count <= 0) return {};
  std::vector<int> rows(count);
  PMgetNLPVariableDataj(model, j, &count, rows.data(), nullptr);
  std::sort(rows.begin(), rows.end());
  return rows;
}

// True when row r is among a column's (sorted) nonlinear rows. A column's
// entries need not be stored in ascending row order, so this searches
// rather than walking both lists together.
bool in_nonlinear_rows(const std::vector<int>& rows, std::size_t&, int r) {
  return std::binary_search(rows.begin(), rows.end(), r);
}

}  // namespace

lmat* lmat_get_acol_model(ModelRecord* model, int extra_vectors, int extra_nonzeros,
                          int replace_by_one, int keep, int* dropped, double tolerance) {
  int local = 0;
  if (!dropped) dropped = &local;
  *dropped = 0;
  int n = 0, m = 0, nnz = 0;
  if (PMgetDimensions(model, &n, &m, nullptr, &nnz, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr, nullptr) != 0)
    return nullptr;
  if (n <= 0 || extra_vectors < 0 || extra_nonzeros < 0) return nullptr;
  lmat* a = lmat_make(n, n + extra_vectors, nnz + extra_nonzeros);
  if (!a) return nullptr;
  std::vector<int> lengths(n);
  int position = 0;
  for (int j = 0; j < n; ++j) {
    int count = 0;
    if (PMgetLPVariableDataj(model, j, nullptr, nullptr, nullptr, nullptr, &count,
                             a->subs + position, a->vals + position) != 0) {
      lmat_destroy(&a);
      return nullptr;
    }
    lengths[j] = count;
    a->adjlist[j] = position;
    position += count;
  }
  a->adjlist[n] = position;
  const bool nonlinear = model->nlp_nonzeros > 0;
  int out = 0;
  for (int j = 0; j < n; ++j) {
    const int begin = a->adjlist[j];
    const std::vector<int> nl = nonlinear ? nonlinear_rows(model, j) : std::vector<int>();
    std::size_t cursor = 0;
    a->adjlist[j] = out;
    for (int p = begin; p < begin + lengths[j]; ++p) {
      const int r = a->subs[p];
      double v = a->vals[p];
      const bool is_nl = !nl.empty() && in_nonlinear_rows(nl, cursor, r);
      const bool stays = std::fabs(v) > tolerance || (tolerance == 0.0 && keep == 0) || is_nl;
      if (!stays) {
        ++*dropped;
        continue;
      }
      if (replace_by_one && is_nl && std::fabs(v) <= tolerance) v = 1.0;
      a->subs[out] = r;
      a->vals[out] = v;
      ++out;
    }
  }
  a->adjlist[n] = out;
  return a;
}

lmat* lmat_get_arow_model(ModelRecord* model, int extra_vectors, int extra_nonzeros,
                          int with_values, int filter, double tolerance) {
  int n = 0, m = 0, nnz = 0, nlp_nnz = 0;
  if (PMgetDimensions(model, &n, &m, nullptr, &nnz, nullptr, nullptr, &nlp_nnz, nullptr, nullptr,
                      nullptr, nullptr) != 0)
    return nullptr;
  if (extra_vectors < 0 || extra_nonzeros < 0) return nullptr;
  lmat* a = with_values ? lmat_make(m, m + extra_vectors, nnz + extra_nonzeros)
                        : lmat_make_novals(m, m + extra_vectors, nnz + extra_nonzeros);
  if (!a) return nullptr;
  std::vector<int> next(m + 1, 0);
  for (int k = 0; k < n; ++k)
    for (int p = model->column_starts[k]; p < model->column_starts[k] + model->column_lengths[k];
         ++p)
      ++next[model->row_indices[p] + 1];
  for (int i = 0; i < m; ++i) next[i + 1] += next[i];
  for (int i = 0; i <= m; ++i) a->adjlist[i] = next[i];
  bool any_dropped = false;
  for (int k = 0; k < n; ++k) {
    const std::vector<int> nl = nlp_nnz > 0 ? nonlinear_rows(model, k) : std::vector<int>();
    std::size_t cursor = 0;
    for (int p = model->column_starts[k]; p < model->column_starts[k] + model->column_lengths[k];
         ++p) {
      const int r = model->row_indices[p];
      const double v = model->values[p];
      bool stays;
      if (nlp_nnz > 0)
        stays = std::fabs(v) > tolerance || (tolerance == 0.0 && filter == 0) ||
                (!nl.empty() && in_nonlinear_rows(nl, cursor, r));
      else
        stays = !filter || std::fabs(v) > tolerance;
      if (!stays) {
        any_dropped = true;
        continue;
      }
      a->subs[next[r]] = k;
      if (a->vals) a->vals[next[r]] = v;
      ++next[r];
    }
  }
  if (any_dropped) {
    int out = 0;
    for (int i = 0; i < m; ++i) {
      const int begin = a->adjlist[i];
      a->adjlist[i] = out;
      for (int p = begin; p < next[i]; ++p, ++out) {
        a->subs[out] = a->subs[p];
        if (a->vals) a->vals[out] = a->vals[p];
      }
    }
    a->adjlist[m] = out;
  }
  return a;
}

lmat* lmat_get_arow_model_nlp(ModelRecord* model, int with_values) {
  int n = 0, m = 0, nnz = 0;
  if (PMgetDimensions(model, &n, &m, nullptr, &nnz, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr, nullptr) != 0)
    return nullptr;
  if (m <= 0) return nullptr;
  lmat* a = with_values ? lmat_make(m, m, nnz) : lmat_make_novals(m, m, nnz);
  if (!a) return nullptr;
  std::vector<int> next(m + 1, 0);
  int largest = 0;
  for (int j = 0; j < n; ++j) {
    const std::vector<int> rows = nonlinear_rows(model, j);
    largest = std::max(largest, static_cast<int>(rows.size()));
    for (int r : rows) ++next[r + 1];
  }
  for (int i = 0; i < m; ++i) next[i + 1] += next[i];
  for (int i = 0; i <= m; ++i) a->adjlist[i] = next[i];
  std::vector<int> rows(largest + 1);
  std::vector<double> values(largest + 1);
  for (int j = 0; j < n; ++j) {
    int count = 0;
    if (PMgetNLPVariableDataj(model, j, &count, rows.data(), values.data()) != 0) continue;
    for (int k = 0; k < count; ++k) {
      const int r = rows[k];
      a->subs[next[r]] = j;
      if (a->vals) a->vals[next[r]] = values[k];
      ++next[r];
    }
  }
  return a;
}

}  // namespace pm

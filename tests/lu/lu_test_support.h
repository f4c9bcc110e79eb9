// Test support for the LU engine: a work record over a generated matrix, a
// dense reference LU with partial pivoting, and residual checks.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "lu/lu_interface.h"
#include "lu/slu/slu.h"
#include "model/record/model.h"
#include "simplex/record/glp.h"

namespace lutest {

// An owning model without LP parameter block, file name or log function.
inline ModelRecord* fake_model() {
  static ModelRecord record{};
  return &record;
}

struct Column {
  std::vector<int> ind;
  std::vector<double> val;
};

// A work record over explicit columns: structural columns first, then the m
// unit slack columns. The basis head is set by the caller.
struct Record {
  GLP glp;
  std::vector<Column> cols;
  std::vector<spcol> spcols;
  std::vector<int> head;

  Record(int m, const std::vector<Column>& structurals, int engine = 4) {
    glp.m = m;
    glp.n = static_cast<int>(structurals.size());
    glp.model = fake_model();
    glp.lucore = engine;
    glp.refactfrq = 100;
    glp.refactmin = 50;
    cols = structurals;
    for (int i = 0; i < m; ++i) cols.push_back(Column{{i}, {1.0}});
    spcols.resize(cols.size());
    int nnz = 0;
    for (size_t j = 0; j < cols.size(); ++j) {
      spcols[j].len = static_cast<int>(cols[j].ind.size());
      spcols[j].ind = cols[j].ind.data();
      spcols[j].val = cols[j].val.data();
      nnz += spcols[j].len;
    }
    glp.col = spcols.data();
    glp.nzcap = nnz;
    head.resize(static_cast<size_t>(m));
    for (int i = 0; i < m; ++i) head[static_cast<size_t>(i)] = glp.n + i;
    glp.rbas = head.data();
  }
  ~Record() { pm::PMI_lu_delete(&glp); }
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;

  // Replaces column j (keeps the storage stable for the engine).
  void set_column(int j, const Column& c) {
    cols[static_cast<size_t>(j)] = c;
    spcols[static_cast<size_t>(j)].len = static_cast<int>(c.ind.size());
    spcols[static_cast<size_t>(j)].ind = cols[static_cast<size_t>(j)].ind.data();
    spcols[static_cast<size_t>(j)].val = cols[static_cast<size_t>(j)].val.data();
  }

  int m() const { return glp.m; }
};

// Owned sparse vector with capacity m+1.
struct Vec {
  std::vector<int> ind;
  std::vector<double> val;
  sparsv v;
  explicit Vec(int m) : ind(static_cast<size_t>(m) + 1, 0), val(static_cast<size_t>(m) + 1, 0.0) {
    v.ind = ind.data();
    v.val = val.data();
    v.nnz = 0;
  }
  void set_packed(const std::vector<double>& dense) {
    int n = 0;
    for (size_t i = 0; i < dense.size(); ++i)
      if (dense[i] != 0.0) {
        ind[static_cast<size_t>(n)] = static_cast<int>(i);
        val[static_cast<size_t>(n)] = dense[i];
        ++n;
      }
    v.nnz = n;
  }
  void set_dense(const std::vector<double>& dense) {
    std::fill(val.begin(), val.end(), 0.0);
    std::copy(dense.begin(), dense.end(), val.begin());
    v.nnz = -1;
  }
  std::vector<double> to_dense(int m) const {
    std::vector<double> out(static_cast<size_t>(m), 0.0);
    if (v.nnz < 0) {
      for (int i = 0; i < m; ++i) out[static_cast<size_t>(i)] = v.val[i];
    } else if (v.aux2 && v.aux1 && v.aux1 != v.val) {
      for (int k = 0; k < v.nnz; ++k) out[static_cast<size_t>(v.ind[k])] = v.aux1[v.ind[k]];
    } else {
      for (int k = 0; k < v.nnz; ++k) out[static_cast<size_t>(v.ind[k])] += v.val[k];
    }
    return out;
  }
};

// Dense basis matrix B (row-major) of the record's head.
inline std::vector<double> dense_basis(const Record& rec) {
  const int m = rec.glp.m;
  std::vector<double> b(static_cast<size_t>(m) * m, 0.0);
  for (int p = 0; p < m; ++p) {
    const Column& c = rec.cols[static_cast<size_t>(rec.head[static_cast<size_t>(p)])];
    for (size_t k = 0; k < c.ind.size(); ++k)
      b[static_cast<size_t>(c.ind[k]) * m + p] += c.val[k];
  }
  return b;
}

// Dense LU with partial pivoting; solves B x = b or B' y = c.
struct DenseLU {
  int m = 0;
  std::vector<double> lu;
  std::vector<int> perm;
  explicit DenseLU(const std::vector<double>& b, int n) : m(n), lu(b), perm(static_cast<size_t>(n)) {
    for (int i = 0; i < m; ++i) perm[static_cast<size_t>(i)] = i;
    for (int k = 0; k < m; ++k) {
      int piv = k;
      for (int i = k + 1; i < m; ++i)
        if (std::fabs(at(i, k)) > std::fabs(at(piv, k))) piv = i;
      if (piv != k) {
        for (int j = 0; j < m; ++j) std::swap(at(k, j), at(piv, j));
        std::swap(perm[static_cast<size_t>(k)], perm[static_cast<size_t>(piv)]);
      }
      double d = at(k, k);
      for (int i = k + 1; i < m; ++i) {
        double l = at(i, k) / d;
        at(i, k) = l;
        if (l == 0.0) continue;
        double* ri = &lu[static_cast<size_t>(i) * m];
        const double* rk = &lu[static_cast<size_t>(k) * m];
        for (int j = k + 1; j < m; ++j) ri[j] -= l * rk[j];
      }
    }
  }
  double& at(int i, int j) { return lu[static_cast<size_t>(i) * m + j]; }
  double at(int i, int j) const { return lu[static_cast<size_t>(i) * m + j]; }
  std::vector<double> solve(const std::vector<double>& rhs) const {
    std::vector<double> x(static_cast<size_t>(m));
    for (int i = 0; i < m; ++i) x[static_cast<size_t>(i)] = rhs[static_cast<size_t>(perm[static_cast<size_t>(i)])];
    for (int i = 0; i < m; ++i)
      for (int j = 0; j < i; ++j) x[static_cast<size_t>(i)] -= at(i, j) * x[static_cast<size_t>(j)];
    for (int i = m - 1; i >= 0; --i) {
      for (int j = i + 1; j < m; ++j) x[static_cast<size_t>(i)] -= at(i, j) * x[static_cast<size_t>(j)];
      x[static_cast<size_t>(i)] /= at(i, i);
    }
    return x;
  }
  std::vector<double> solve_transposed(const std::vector<double>& rhs) const {
    std::vector<double> z(rhs);
    for (int i = 0; i < m; ++i) {
      for (int j = 0; j < i; ++j) z[static_cast<size_t>(i)] -= at(j, i) * z[static_cast<size_t>(j)];
      z[static_cast<size_t>(i)] /= at(i, i);
    }
    for (int i = m - 1; i >= 0; --i)
      for (int j = i + 1; j < m; ++j) z[static_cast<size_t>(i)] -= at(j, i) * z[static_cast<size_t>(j)];
    std::vector<double> y(static_cast<size_t>(m));
    for (int i = 0; i < m; ++i) y[static_cast<size_t>(perm[static_cast<size_t>(i)])] = z[static_cast<size_t>(i)];
    return y;
  }
};

inline double max_abs(const std::vector<double>& v) {
  double mx = 0.0;
  for (double x : v) mx = std::max(mx, std::fabs(x));
  return mx;
}

inline double rel_diff(const std::vector<double>& a, const std::vector<double>& b) {
  double mx = 0.0;
  for (size_t i = 0; i < a.size(); ++i) mx = std::max(mx, std::fabs(a[i] - b[i]));
  double s = std::max(max_abs(b), 1e-300);
  return mx / s;
}

// Random sparse column over m rows with a dominant entry at `row`: off-diagonal
// magnitudes sum below half the dominant one, so a basis built from such
// columns on distinct rows is column diagonally dominant.
inline Column dominant_column(std::mt19937_64& rng, int m, int row, int extra) {
  Column c;
  std::uniform_real_distribution<double> mag(1.0, 4.0);
  std::bernoulli_distribution sign(0.5);
  double d = mag(rng) * (sign(rng) ? 1.0 : -1.0);
  c.ind.push_back(row);
  c.val.push_back(d);
  std::uniform_int_distribution<int> pick(0, m - 1);
  std::vector<int> used{row};
  extra = std::min(extra, m - 1);
  for (int k = 0; k < extra; ++k) {
    int r = pick(rng);
    if (std::find(used.begin(), used.end(), r) != used.end()) continue;
    used.push_back(r);
    c.ind.push_back(r);
    c.val.push_back(0.0);
  }
  std::uniform_real_distribution<double> frac(0.1, 1.0);
  double budget = 0.5 * std::fabs(d);
  size_t n = c.ind.size() - 1;
  for (size_t k = 1; k <= n; ++k) c.val[k] = budget / static_cast<double>(n) * frac(rng) * (sign(rng) ? 1.0 : -1.0);
  return c;
}

}  // namespace lutest

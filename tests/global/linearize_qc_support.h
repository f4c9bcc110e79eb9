// Small models for the quadratic-term linearization tests: a dense model
// description, its loading with linearization switched on, a dense view of
// the model afterwards, and the check that the new rows force every product
// column to its product (by enumeration of the new binaries and interval
// propagation over the rest, compared with a direct evaluation of the terms).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "model/record/model.h"
#include "pemlo.h"

namespace linqc_test {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct Term {
  int row, first, second;
  double coef;
};

struct Col {
  double lower, upper;
  char type;
};

struct Row {
  std::vector<double> a;  // dense over the columns
  char sense;
  double rhs;
};

// x_col = constant + sum coef * x_k: columns computed from others when
// sample points are made.
struct Defined {
  int column;
  double constant;
  std::vector<std::pair<int, double>> terms;
};

struct ModelShape {
  std::vector<Col> cols;
  std::vector<Row> rows;
  std::vector<double> objective;  // empty: all 0
  std::vector<Term> terms;
  bool typed = true;
  std::vector<Defined> defined;
};

// Loads the linear data and types of `shape` and switches the linearization
// of quadratic terms on; the terms are not loaded.
inline int build_model(pPMmodel model, const ModelShape& shape) {
  const int n = static_cast<int>(shape.cols.size());
  const int m = static_cast<int>(shape.rows.size());
  std::vector<int> starts{0}, rows;
  std::vector<double> values, lower, upper, cost(n, 0.0), rhs;
  std::string senses, types;
  for (int j = 0; j < n; ++j) {
    for (int r = 0; r < m; ++r) {
      if (shape.rows[r].a[j] != 0.0) {
        rows.push_back(r);
        values.push_back(shape.rows[r].a[j]);
      }
    }
    starts.push_back(static_cast<int>(rows.size()));
    lower.push_back(shape.cols[j].lower);
    upper.push_back(shape.cols[j].upper);
    types.push_back(shape.cols[j].type);
    if (!shape.objective.empty()) cost[j] = shape.objective[j];
  }
  for (const Row& r : shape.rows) {
    senses.push_back(r.sense);
    rhs.push_back(r.rhs);
  }
  rows.push_back(0);
  values.push_back(0.0);
  int rc = PMloadLPData(model, m, n, 1, 0.0, cost.data(), rhs.data(), senses.data(),
                        static_cast<int>(values.size()) - 1, starts.data(), nullptr, values.data(),
                        rows.data(), lower.data(), upper.data());
  if (rc) return rc;
  if (shape.typed && (rc = PMloadVarType(model, types.c_str()))) return rc;
  return PMsetModelIntParameter(model, PM_IPARAM_NLP_LINEARZ, 4);
}

inline int load_terms(pPMmodel model, const std::vector<Term>& terms) {
  std::vector<int> rows, first, second;
  std::vector<double> coefs;
  for (const Term& t : terms) {
    rows.push_back(t.row);
    first.push_back(t.first);
    second.push_back(t.second);
    coefs.push_back(t.coef);
  }
  return PMloadQCData(model, static_cast<int>(terms.size()), rows.data(), first.data(),
                      second.data(), coefs.data());
}

// The model read back densely.
struct Dense {
  int n = 0, m = 0;
  std::vector<std::map<int, double>> rows;  // per row: column -> value
  std::vector<char> senses;
  std::vector<double> rhs, lower, upper, objective;
  std::vector<char> types;
  std::vector<Term> qc;  // stored quadratic terms
};

inline Dense read_model(pPMmodel model) {
  Dense d;
  d.n = model->n_vars;
  d.m = model->n_cons;
  d.rows.resize(static_cast<size_t>(d.m));
  for (int j = 0; j < d.n; ++j) {
    const int s = model->column_starts[j];
    for (int p = s; p < s + model->column_lengths[j]; ++p)
      d.rows[static_cast<size_t>(model->row_indices[p])][j] += model->values[p];
    d.lower.push_back(model->lower_bounds[j]);
    d.upper.push_back(model->upper_bounds[j]);
    d.objective.push_back(model->objective[j]);
    d.types.push_back(model->column_types ? model->column_types[j] : 'C');
  }
  for (int r = 0; r < d.m; ++r) {
    d.senses.push_back(model->row_senses[r]);
    d.rhs.push_back(model->rhs[r]);
  }
  for (int k = 0; k < model->qc_term_count; ++k)
    d.qc.push_back({model->qc_term_rows[k], model->qc_term_first[k], model->qc_term_second[k],
                    model->qc_term_coefs[k]});
  return d;
}

// One expected row: entries in any order, sense and right-hand side.
struct ExpectRow {
  std::map<int, double> a;
  char sense;
  double rhs;
};

inline std::string show(const std::map<int, double>& a, char sense, double rhs) {
  std::string s;
  for (auto [c, v] : a) s += std::to_string(v) + "*x" + std::to_string(c) + " ";
  return s + sense + " " + std::to_string(rhs);
}

// Rows first..first+expected.size()-1 of `d` are exactly `expected`.
inline void expect_rows(const Dense& d, int first, const std::vector<ExpectRow>& expected) {
  ASSERT_LE(first + static_cast<int>(expected.size()), d.m);
  for (size_t k = 0; k < expected.size(); ++k) {
    const auto& got = d.rows[first + k];
    const ExpectRow& e = expected[k];
    bool same = got.size() == e.a.size() && d.senses[first + k] == e.sense &&
                std::fabs(d.rhs[first + k] - e.rhs) <= 1e-12;
    for (auto [c, v] : e.a) {
      auto it = got.find(c);
      same = same && it != got.end() && std::fabs(it->second - v) <= 1e-12;
    }
    EXPECT_TRUE(same) << "row " << first + k << ": got "
                      << show(got, d.senses[first + k], d.rhs[first + k]) << " want "
                      << show(e.a, e.sense, e.rhs);
  }
}

// Value of the shape's quadratic terms in row r (-1 objective) at x, with
// repeated pairs of a row averaged as the quadratic loader does.
inline double shape_quadratic(const std::vector<Term>& terms, int r, const std::vector<double>& x) {
  std::map<std::tuple<int, int>, std::pair<double, int>> pairs;
  for (const Term& t : terms) {
    if (t.row != r || t.coef == 0.0) continue;
    auto& p = pairs[{std::min(t.first, t.second), std::max(t.first, t.second)}];
    p.first += t.coef;
    p.second += 1;
  }
  double v = 0.0;
  for (auto& [key, sum] : pairs) {
    const auto [i, j] = key;
    const double q = sum.first / sum.second;
    v += (i == j ? 0.5 : 1.0) * q * x[static_cast<size_t>(i)] * x[static_cast<size_t>(j)];
  }
  return v;
}

inline double stored_quadratic(const Dense& d, int r, const std::vector<double>& x) {
  double v = 0.0;
  for (const Term& t : d.qc)
    if (t.row == r)
      v += (t.first == t.second ? 0.5 : 1.0) * t.coef * x[static_cast<size_t>(t.first)] *
           x[static_cast<size_t>(t.second)];
  return v;
}

// Tightens [lo, hi] over rows `first`..m-1 of d; false when a row cannot
// be met.
inline bool propagate(const Dense& d, int first, std::vector<double>& lo, std::vector<double>& hi) {
  auto bound = [](double v) { return v >= 1e30 ? kInf : (v <= -1e30 ? -kInf : v); };
  for (int pass = 0; pass < 200; ++pass) {
    bool changed = false;
    for (int r = first; r < d.m; ++r) {
      const auto& row = d.rows[static_cast<size_t>(r)];
      const char sense = d.senses[static_cast<size_t>(r)];
      const double b = d.rhs[static_cast<size_t>(r)];
      auto range = [&](int skip, double* mn, double* mx) {
        *mn = *mx = 0.0;
        for (auto [c, a] : row) {
          if (c == skip || a == 0.0) continue;
          const double p = a * lo[static_cast<size_t>(c)], q = a * hi[static_cast<size_t>(c)];
          *mn += std::min(p, q);
          *mx += std::max(p, q);
        }
      };
      double mn, mx;
      range(-1, &mn, &mx);
      if ((sense == 'L' || sense == 'E') && mn > b + 1e-7 * (1 + std::fabs(b))) return false;
      if ((sense == 'G' || sense == 'E') && mx < b - 1e-7 * (1 + std::fabs(b))) return false;
      for (auto [c, a] : row) {
        if (a == 0.0 || lo[static_cast<size_t>(c)] == hi[static_cast<size_t>(c)]) continue;
        range(c, &mn, &mx);
        double new_lo = lo[static_cast<size_t>(c)], new_hi = hi[static_cast<size_t>(c)];
        if (sense == 'L' || sense == 'E') {
          const double lim = (b - mn) / a;  // a x <= b - mn
          if (a > 0)
            new_hi = std::min(new_hi, bound(lim));
          else
            new_lo = std::max(new_lo, bound(lim));
        }
        if (sense == 'G' || sense == 'E') {
          const double lim = (b - mx) / a;  // a x >= b - mx
          if (a > 0)
            new_lo = std::max(new_lo, bound(lim));
          else
            new_hi = std::min(new_hi, bound(lim));
        }
        if (new_lo > new_hi + 1e-7 * (1 + std::fabs(new_lo))) return false;
        if (new_lo > new_hi) new_lo = new_hi;
        if (new_lo > lo[static_cast<size_t>(c)] + 1e-12 ||
            new_hi < hi[static_cast<size_t>(c)] - 1e-12)
          changed = true;
        lo[static_cast<size_t>(c)] = new_lo;
        hi[static_cast<size_t>(c)] = new_hi;
      }
    }
    if (!changed) break;
  }
  return true;
}

// Sample points of the original columns: every integer value of a discrete
// column, a few values of a continuous one, defined columns computed; only
// points on the equality rows that hold no quadratic term are kept.
inline std::vector<std::vector<double>> sample_points(const ModelShape& shape) {
  const size_t n = shape.cols.size();
  std::vector<bool> is_defined(n, false);
  for (const Defined& f : shape.defined) is_defined[static_cast<size_t>(f.column)] = true;
  std::vector<std::vector<double>> choices(n);
  for (size_t j = 0; j < n; ++j) {
    const Col& c = shape.cols[j];
    if (is_defined[j]) {
      choices[j] = {0.0};
    } else if (c.type == 'B' || c.type == 'I') {
      const double lo = c.type == 'B' ? std::max(0.0, c.lower) : c.lower;
      const double hi = c.type == 'B' ? std::min(1.0, c.upper) : c.upper;
      for (double v = std::ceil(lo); v <= hi; v += 1.0) choices[j].push_back(v);
    } else if (c.lower > -1e30 && c.upper < 1e30) {
      // The big-M constructions hold within the default big-M value.
      const double lo = std::max(c.lower, -1e5), hi = std::min(c.upper, 1e5);
      choices[j] = {lo, hi, (lo + hi) / 2, lo + 0.37 * (hi - lo)};
    } else {
      choices[j] = {-3.5, 0.0, 2.25};
    }
  }
  std::vector<std::vector<double>> points;
  std::vector<size_t> at(n, 0);
  while (true) {
    std::vector<double> x(n);
    for (size_t j = 0; j < n; ++j) x[j] = choices[j][at[j]];
    for (const Defined& f : shape.defined) {
      double v = f.constant;
      for (auto [k, a] : f.terms) v += a * x[static_cast<size_t>(k)];
      x[static_cast<size_t>(f.column)] = v;
    }
    bool on_rows = true;
    for (size_t r = 0; r < shape.rows.size(); ++r) {
      const Row& row = shape.rows[r];
      bool has_terms = false;
      for (const Term& t : shape.terms) has_terms = has_terms || t.row == static_cast<int>(r);
      if (row.sense != 'E' || has_terms) continue;
      double act = 0.0;
      for (size_t j = 0; j < n; ++j) act += row.a[j] * x[j];
      on_rows = on_rows && std::fabs(act - row.rhs) <= 1e-9;
    }
    if (on_rows) points.push_back(x);
    size_t j = 0;
    while (j < n && ++at[j] == choices[j].size()) at[j++] = 0;
    if (j == n) break;
  }
  return points;
}

// For every sample point: some setting of the new binaries meets the new
// rows, and every setting that does pins all other new columns so that each
// original row and the objective (with the terms that stayed quadratic)
// take the value of the original linear part plus the quadratic terms.
inline void expect_products_forced(const ModelShape& shape, const Dense& d, int first_new_row) {
  const int n = static_cast<int>(shape.cols.size());
  std::vector<int> binaries;
  for (int j = n; j < d.n; ++j)
    if (d.types[static_cast<size_t>(j)] == 'B') binaries.push_back(j);
  ASSERT_LE(binaries.size(), 16u);
  const auto points = sample_points(shape);
  ASSERT_FALSE(points.empty());
  for (const auto& x : points) {
    int feasible = 0;
    for (long mask = 0; mask < (1L << binaries.size()); ++mask) {
      std::vector<double> lo(static_cast<size_t>(d.n)), hi(static_cast<size_t>(d.n));
      for (int j = 0; j < d.n; ++j) {
        if (j < n) {
          lo[j] = hi[j] = x[static_cast<size_t>(j)];
        } else {
          lo[j] = d.lower[j] <= -1e30 ? -kInf : d.lower[j];
          hi[j] = d.upper[j] >= 1e30 ? kInf : d.upper[j];
        }
      }
      for (size_t b = 0; b < binaries.size(); ++b)
        lo[binaries[b]] = hi[binaries[b]] = static_cast<double>((mask >> b) & 1);
      if (!propagate(d, first_new_row, lo, hi)) continue;
      ++feasible;
      std::vector<double> v(static_cast<size_t>(d.n));
      for (int j = 0; j < d.n; ++j) {
        ASSERT_LE(hi[j] - lo[j], 1e-6 * (1 + std::fabs(lo[j]))) << "column " << j << " not pinned";
        v[static_cast<size_t>(j)] = (lo[j] + hi[j]) / 2;
      }
      for (int r = -1; r < static_cast<int>(shape.rows.size()); ++r) {
        double want = shape_quadratic(shape.terms, r, x);
        double got = stored_quadratic(d, r, v);
        for (int j = 0; j < n; ++j)
          want += (r < 0 ? (shape.objective.empty() ? 0.0 : shape.objective[j]) : shape.rows[r].a[j]) *
                  x[j];
        for (int j = 0; j < d.n; ++j) {
          if (r < 0) {
            got += d.objective[j] * v[j];
          } else {
            auto it = d.rows[static_cast<size_t>(r)].find(j);
            if (it != d.rows[static_cast<size_t>(r)].end()) got += it->second * v[j];
          }
        }
        EXPECT_NEAR(got, want, 1e-6 * (1 + std::fabs(want))) << "row " << r << " at point " << x[0];
      }
    }
    EXPECT_GE(feasible, 1) << "no setting of the new binaries meets the new rows";
  }
}

}  // namespace linqc_test

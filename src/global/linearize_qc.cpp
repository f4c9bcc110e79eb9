// Loading of quadratic terms with linearization: every product that has a
// binary, small-integer or fixed factor, or whose factors an equality row
// writes through such columns, becomes a new column equal to the product,
// tied to its factors by new rows, and enters its row (or the objective) as
// a linear term. Terms that cannot be linearized are stored as quadratic
// terms. Equality rows over product factors add their RLT rows.
#include "global/linearize_qc.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "global/gop_pam.h"
#include "mip/driver/bandb_pam.h"
#include "model/record/structure.h"
#include "pemlo.h"

namespace pm {
namespace {

// A linearized term: its effective coefficient in its row (-1 the
// objective) on its product column.
struct Placement {
  double coef;
  int row;
  int column;
};

struct KeptTerm {
  int row, first, second;
  double coef;
};

int reserve(QCLinearState& s, long long columns, long long rows, long long entries) {
  if (int rc = var_realloc(s, columns)) return rc;
  if (int rc = con_realloc(s, rows)) return rc;
  return Annz_realloc(s, entries);
}

// Room that the integer product with top bit K can take.
int reserve_integer_product(QCLinearState& s, int K) {
  const long long b = static_cast<long long>(K) + 1;
  return reserve(s, 1 + 2 * b, 2 + 5 * b, (b + 1) + b * b + 10 * b + (b + 2));
}

// Room that the integer square of x can take.
int reserve_integer_square(QCLinearState& s, long long values) {
  return reserve(s, values + 1, 3, 3 * values + 2);
}

bool is_degenerate(const QCLinearState& s, int j) {
  return std::fabs(qc_column_upper(s, j) - qc_column_lower(s, j)) <= s.tol;
}

double trunc_range(const QCLinearState& s, int j) {
  return std::trunc(qc_column_upper(s, j)) - std::trunc(qc_column_lower(s, j));
}

// w = x*y with y a small integer expanded in binaries, x the multiplier
// (kind 2 when x is a small integer too). A y with a single integer value
// (or none) gives w = value*x.
int build_integer_product(QCLinearState& s, int x, int y, int w, int kind,
                          IntExpansionTable* table) {
  long long lo = 0, hi = 0;
  const bool has_values = qc_integer_range(s, y, &lo, &hi);
  const int K = has_values ? qc_top_bit(hi - lo) : -1;
  if (K < 0) {
    if (int rc = reserve(s, 1, 1, 2)) return rc;
    const double value = has_values ? static_cast<double>(lo)
                                    : (qc_column_lower(s, y) + qc_column_upper(s, y)) / 2.0;
    linearizedQCData_fixed_factor(s, x, value, w);
    return 0;
  }
  if (int rc = reserve_integer_product(s, K)) return rc;
  return linearizedQCData_integer_product(s, x, y, w, kind, K, table);
}

// The product column of two columns of a defining row (both discrete, or
// `a` a multiplier of any kind when `a_any`): a registered pair is reused,
// else a column is made and registered.
int product_of_pair(QCLinearState& s, BL_Term* registry, IntExpansionTable* table, int a, int b,
                    bool a_any, int* product) {
  const int found = BL_Term_find(registry, a, b);
  if (found >= 0) {
    *product = found;
    return 0;
  }
  const int w = s.next_column++;
  *product = w;
  if (int rc = BL_Term_add(registry, a, b, w)) return rc;
  const bool ba = qc_is_binary(s, a), bb = qc_is_binary(s, b);
  if (a_any) {
    // a is the multiplier, b the discrete column.
    if (bb) {
      if (int rc = reserve(s, 1, 4, 10)) return rc;
      linearizedQCData_binary_product(s, a, b, w, 0);
      return 0;
    }
    return build_integer_product(s, a, b, w, 0, table);
  }
  if (ba || bb) {
    if (int rc = reserve(s, 1, 4, 10)) return rc;
    if (ba && bb) {
      linearizedQCData_binary_product(s, a, b, w, 1);
    } else if (bb) {
      linearizedQCData_binary_product(s, a, b, w, 0);
    } else {
      linearizedQCData_binary_product(s, b, a, w, 0);
    }
    return 0;
  }
  if (a == b) {
    const long long values = static_cast<long long>(trunc_range(s, a)) + 1;
    if (int rc = reserve_integer_square(s, values)) return rc;
    linearizedQCData_integer_square(s, a, w, static_cast<int>(values));
    return 0;
  }
  // Expand the factor with the smaller range (equal ranges: b).
  if (trunc_range(s, a) < trunc_range(s, b)) return build_integer_product(s, b, a, w, 2, table);
  return build_integer_product(s, a, b, w, 2, table);
}

// The merged entries of the new columns: per column, one entry per row,
// repeated placements of one row (the same pair given twice) averaged as the
// quadratic loader averages repeated pairs.
struct ColumnEntries {
  std::vector<int> begin, length, rows;
  std::vector<double> values, objective;
};

void build_columns(const QCLinearState& s, const std::vector<Placement>& placements, int m,
                   ColumnEntries* out) {
  const int N = s.var_count;
  std::vector<int> count(static_cast<std::size_t>(N) + 1, 0);
  for (const Placement& p : placements) ++count[static_cast<std::size_t>(p.column - s.n) + 1];
  for (int c = 0; c < N; ++c)
    count[static_cast<std::size_t>(c) + 1] += count[static_cast<std::size_t>(c)];
  std::vector<int> order(placements.size());
  {
    std::vector<int> next(count.begin(), count.end() - 1);
    for (std::size_t k = 0; k < placements.size(); ++k)
      order[static_cast<std::size_t>(
          next[static_cast<std::size_t>(placements[k].column - s.n)]++)] = static_cast<int>(k);
  }
  out->begin.assign(static_cast<std::size_t>(N) + 1, 0);
  out->length.assign(static_cast<std::size_t>(N), 0);
  out->objective.assign(static_cast<std::size_t>(N), 0.0);
  out->rows.clear();
  out->values.clear();
  std::vector<int> slot(static_cast<std::size_t>(m) + 1, -1);  // row + 1 -> entry
  std::vector<int> times;
  for (int c = 0; c < N; ++c) {
    out->begin[static_cast<std::size_t>(c)] = static_cast<int>(out->rows.size());
    const int first_entry = static_cast<int>(out->rows.size());
    double objective_sum = 0.0;
    int objective_times = 0;
    for (int q = count[static_cast<std::size_t>(c)]; q < count[static_cast<std::size_t>(c) + 1];
         ++q) {
      const Placement& p = placements[static_cast<std::size_t>(order[static_cast<std::size_t>(q)])];
      if (p.row < 0) {
        objective_sum += p.coef;
        ++objective_times;
        continue;
      }
      int& e = slot[static_cast<std::size_t>(p.row) + 1];
      if (e < 0) {
        e = static_cast<int>(out->rows.size());
        out->rows.push_back(p.row);
        out->values.push_back(p.coef);
        times.push_back(1);
      } else {
        out->values[static_cast<std::size_t>(e)] += p.coef;
        ++times[static_cast<std::size_t>(e)];
      }
    }
    for (int e = first_entry; e < static_cast<int>(out->rows.size()); ++e) {
      out->values[static_cast<std::size_t>(e)] /= times[static_cast<std::size_t>(e)];
      slot[static_cast<std::size_t>(out->rows[static_cast<std::size_t>(e)]) + 1] = -1;
    }
    if (objective_times > 0)
      out->objective[static_cast<std::size_t>(c)] = objective_sum / objective_times;
    out->length[static_cast<std::size_t>(c)] = static_cast<int>(out->rows.size()) - first_entry;
  }
  out->begin[static_cast<std::size_t>(N)] = static_cast<int>(out->rows.size());
  // Products placed only in the objective: the entry arrays still exist.
  if (out->rows.empty()) {
    out->rows.push_back(0);
    out->values.push_back(0.0);
  }
}

// Appends the RLT rows of the equality records.
void append_rlt_rows(QCLinearState& s, const RLTData& store) {
  for (int k = 0; k < store.count; ++k) {
    const RLTRecord& rec = store.records[static_cast<std::size_t>(k)];
    if (rec.type != 'E') continue;
    for (int t = 0; t < rec.count; ++t)
      qc_push_entry(s, rec.products[static_cast<std::size_t>(t)],
                    rec.coefficients[static_cast<std::size_t>(t)]);
    qc_push_entry(s, rec.multiplier, -rec.rhs);
    qc_close_row(s, 0.0, 'E');
  }
}

int load_kept(ModelRecord* model, const std::vector<KeptTerm>& kept) {
  std::vector<int> rows, first, second;
  std::vector<double> coefs;
  for (const KeptTerm& t : kept) {
    rows.push_back(t.row);
    first.push_back(t.first);
    second.push_back(t.second);
    coefs.push_back(t.coef);
  }
  return PMloadQCData2(model, static_cast<int>(kept.size()), rows.data(), first.data(),
                       second.data(), coefs.data());
}

long long clamp_reservation(long long v) {
  return std::min<long long>(std::max<long long>(v, 16), 1LL << 26);
}

// Pass 1: an equality row (q/2)x^2 + a x = 0 with a = -q/2 and nothing else
// in it says that x is binary; the column becomes 'B' on [0, 1], the linear
// coefficient goes and the term is consumed.
int detect_binaries(ModelRecord* model, int count, const int* rows, const int* first,
                    const int* second, const double* coefs, double tol,
                    const std::vector<int>& row_begin, const std::vector<int>& row_columns,
                    const std::vector<double>& row_values, std::vector<char>& marks,
                    std::vector<char>& consumed) {
  const int m = model->n_cons;
  std::vector<int> terms_in_row(static_cast<std::size_t>(m), 0);
  for (int k = 0; k < count; ++k) {
    if (rows[k] < 0 || rows[k] >= m) continue;
    marks[static_cast<std::size_t>(rows[k])] = 1;
    ++terms_in_row[static_cast<std::size_t>(rows[k])];
  }
  for (int k = 0; k < count; ++k) {
    int r = rows[k];
    if (r < 0 || r >= m) continue;
    if (model->row_senses[r] != 'E' || std::fabs(model->rhs[r]) > tol) continue;
    const int rb = row_begin[static_cast<std::size_t>(r)];
    if (row_begin[static_cast<std::size_t>(r) + 1] - rb != 1) continue;
    int j = row_columns[static_cast<std::size_t>(rb)];
    const double a = row_values[static_cast<std::size_t>(rb)];
    if (first[k] != j || second[k] != j || coefs[k] == 0.0) continue;
    if (std::fabs(0.5 * coefs[k] + a) > tol) continue;
    if (terms_in_row[static_cast<std::size_t>(r)] != 1) continue;
    if (model->semicont_positions && model->semicont_positions[j] != 0) continue;
    const double zero = 0.0, one = 1.0;
    const char binary = 'B';
    if (int rc = PMmodifyLowerBounds(model, 1, &j, &zero)) return rc;
    if (int rc = PMmodifyUpperBounds(model, 1, &j, &one)) return rc;
    if (int rc = PMmodifyVariableType(model, 1, &j, &binary)) return rc;
    if (int rc = PMdeleteAj(model, j, 1, &r)) return rc;
    consumed[static_cast<std::size_t>(k)] = 1;
  }
  return 0;
}

}  // namespace

void cons_duplicate_elemination(int rows, std::vector<int>& begin, std::vector<int>& columns,
                                std::vector<double>& values, int columns_total) {
  std::vector<int> at(static_cast<std::size_t>(std::max(columns_total, 0)), -1);
  int write = 0;
  int read_begin = begin.empty() ? 0 : begin[0];
  for (int r = 0; r < rows; ++r) {
    const int read_end = begin[static_cast<std::size_t>(r) + 1];
    const int row_start = write;
    for (int p = read_begin; p < read_end; ++p) {
      const int c = columns[static_cast<std::size_t>(p)];
      const bool indexed = c >= 0 && c < columns_total;
      if (indexed) {
        const int pos = at[static_cast<std::size_t>(c)];
        if (pos >= row_start) {
          values[static_cast<std::size_t>(pos)] += values[static_cast<std::size_t>(p)];
          continue;
        }
        at[static_cast<std::size_t>(c)] = write;
      }
      columns[static_cast<std::size_t>(write)] = c;
      values[static_cast<std::size_t>(write)] = values[static_cast<std::size_t>(p)];
      ++write;
    }
    begin[static_cast<std::size_t>(r)] = row_start;
    read_begin = read_end;
    begin[static_cast<std::size_t>(r) + 1] = write;
  }
}

int PMlinearizedQCData(ModelRecord* model, int count, const int* rows, const int* first,
                       const int* second, const double* coefs) {
  if (count == 0) return 0;
  if (!model || !rows || !first || !second || !coefs) return PMERR_NULL_POINTER;
  // Without column types nothing is discrete: the terms are stored as given.
  if (!model->column_types || count < 0)
    return PMloadQCData2(model, count, rows, first, second, coefs);
  const int m = model->n_cons;
  const int n = model->n_vars;
  // Every index is checked before the model changes.
  for (int k = 0; k < count; ++k) {
    if (rows[k] < -1 || rows[k] >= m) return PMERR_ROW_INDEX_OUT_OF_RANGE;
    if (first[k] < 0 || first[k] >= n || second[k] < 0 || second[k] >= n)
      return PMERR_COLUMN_INDEX_OUT_OF_RANGE;
  }

  QCLinearState s;
  s.model = model;
  s.n = n;
  s.next_column = n;
  if (model->gop_pam) s.tol = model->gop_pam->flt_tol;
  if (model->bandb_pam) s.big_m = model->bandb_pam->mip_lbigm;
  const long long nqc = count;
  int rc = 0;
  if ((rc = var_realloc(s, clamp_reservation(2 * nqc) - 1)) != 0) return rc;
  if ((rc = con_realloc(s, clamp_reservation(std::max<long long>(4 * nqc, m)) - 1)) != 0) return rc;
  if ((rc = Annz_realloc(
           s, clamp_reservation(std::max<long long>(40 * nqc, model->nonzero_count)) - 1)) != 0)
    return rc;
  s.con_begin[0] = 0;
  BL_Term registry;
  if ((rc = BL_Term_alloc(&registry, std::max(16, count))) != 0) return rc;
  IntExpansionTable table;
  DiscreteExpr expr_i, expr_j;
  std::vector<Placement> placements;
  std::vector<KeptTerm> kept;
  placements.reserve(static_cast<std::size_t>(count));
  std::vector<char> marks(static_cast<std::size_t>(m), 0);
  std::vector<char> consumed(static_cast<std::size_t>(count), 0);
  std::vector<int> row_begin, row_columns;
  std::vector<double> row_values;
  if ((rc = qc_row_wise_copy(model, row_begin, row_columns, row_values)) != 0) return rc;

  if ((rc = detect_binaries(model, count, rows, first, second, coefs, s.tol, row_begin, row_columns,
                            row_values, marks, consumed)) != 0)
    return rc;

  for (int k = 0; k < count; ++k) {
    if (consumed[static_cast<std::size_t>(k)]) continue;
    const int r = rows[k], i = first[k], j = second[k];
    const double q = coefs[k];
    if (q == 0.0) continue;
    const double effective = i == j ? 0.5 * q : q;
    const int known = BL_Term_find(&registry, i, j);
    if (known >= 0) {
      placements.push_back({effective, r, known});
      continue;
    }
    const bool di = is_degenerate(s, i), dj = is_degenerate(s, j);
    const bool bi = qc_is_binary(s, i), bj = qc_is_binary(s, j);
    const bool si = qc_is_small_integer(s, i), sj = qc_is_small_integer(s, j);
    if (di || dj || bi || bj || si || sj) {
      const int w = s.next_column++;
      placements.push_back({effective, r, w});
      if (di || dj) {
        if ((rc = BL_Term_add(&registry, i, j, w)) || (rc = reserve(s, 1, 1, 2))) return rc;
        linearizedQCData_degenerate(s, i, j, w, qc_column_upper(s, i) - qc_column_lower(s, i),
                                    qc_column_upper(s, j) - qc_column_lower(s, j), s.tol);
      } else if (bi || bj) {
        if ((rc = BL_Term_add(&registry, i, j, w)) || (rc = reserve(s, 1, 4, 10))) return rc;
        if (bi && bj) {
          linearizedQCData_binary_product(s, i, j, w, 1);
        } else if (bj) {
          linearizedQCData_binary_product(s, i, j, w, 0);
        } else {
          linearizedQCData_binary_product(s, j, i, w, 0);
        }
      } else if (i == j) {
        const long long values = static_cast<long long>(trunc_range(s, i)) + 1;
        if ((rc = BL_Term_add(&registry, i, i, w)) || (rc = reserve_integer_square(s, values)))
          return rc;
        linearizedQCData_integer_square(s, i, w, static_cast<int>(values));
      } else {
        // Expand the small integer (both: the smaller range, equal: j).
        int expanded = j, other = i, kind = 0;
        if (si && sj) {
          kind = 2;
          if (qc_column_upper(s, i) - qc_column_lower(s, i) <
              qc_column_upper(s, j) - qc_column_lower(s, j)) {
            expanded = i;
            other = j;
          }
        } else if (si) {
          expanded = i;
          other = j;
        }
        if ((rc = BL_Term_add(&registry, other, expanded, w)) ||
            (rc = build_integer_product(s, other, expanded, w, kind, &table)))
          return rc;
      }
      continue;
    }

    // Continuous or large-integer factors: substitute a defining row.
    int found_i = 0, found_j = 0;
    check_discrete_variable(model, i, row_begin.data(), row_columns.data(), row_values.data(),
                            marks, s.tol, &expr_i, &found_i);
    check_discrete_variable(model, j, row_begin.data(), row_columns.data(), row_values.data(),
                            marks, s.tol, &expr_j, &found_j);
    if (!found_i && !found_j) {
      kept.push_back({r, i, j, q});
      continue;
    }
    if (found_i && found_j) {
      std::vector<int> products(static_cast<std::size_t>(expr_i.count) *
                                static_cast<std::size_t>(expr_j.count));
      for (int a = 0; a < expr_i.count; ++a)
        for (int b = 0; b < expr_j.count; ++b)
          if ((rc = product_of_pair(
                   s, &registry, &table, expr_i.columns[static_cast<std::size_t>(a)],
                   expr_j.columns[static_cast<std::size_t>(b)], false,
                   &products[static_cast<std::size_t>(a) * expr_j.count + b])) != 0)
            return rc;
      const int W = s.next_column++;
      if ((rc = reserve(s, 1, 1,
                        static_cast<long long>(expr_i.count) * expr_j.count + expr_i.count +
                            expr_j.count + 1)) ||
          (rc = BL_Term_add(&registry, i, j, W)))
        return rc;
      qc_push_column(s, -1e30, 1e30, 'C');
      placements.push_back({effective, r, W});
      const double ri = expr_i.constant, rj = expr_j.constant;
      for (int a = 0; a < expr_i.count; ++a)
        for (int b = 0; b < expr_j.count; ++b)
          qc_push_entry(s, products[static_cast<std::size_t>(a) * expr_j.count + b],
                        expr_i.coefficients[static_cast<std::size_t>(a)] *
                            expr_j.coefficients[static_cast<std::size_t>(b)]);
      for (int a = 0; a < expr_i.count; ++a)
        qc_push_entry(s, expr_i.columns[static_cast<std::size_t>(a)],
                      rj * expr_i.coefficients[static_cast<std::size_t>(a)]);
      for (int b = 0; b < expr_j.count; ++b)
        qc_push_entry(s, expr_j.columns[static_cast<std::size_t>(b)],
                      ri * expr_j.coefficients[static_cast<std::size_t>(b)]);
      qc_push_entry(s, W, -1.0);
      qc_close_row(s, -ri * rj, 'E');
      continue;
    }
    // One factor found: x_f = r_f + sum a_k y_k, the other factor x_o.
    const DiscreteExpr& e = found_i ? expr_i : expr_j;
    const int x_f = found_i ? i : j;
    const int x_o = found_i ? j : i;
    std::vector<int> products(static_cast<std::size_t>(e.count));
    for (int a = 0; a < e.count; ++a)
      if ((rc = product_of_pair(s, &registry, &table, x_o, e.columns[static_cast<std::size_t>(a)],
                                true, &products[static_cast<std::size_t>(a)])) != 0)
        return rc;
    const int W = s.next_column++;
    if ((rc = reserve(s, 1, 1, static_cast<long long>(e.count) + 2)) ||
        (rc = BL_Term_add(&registry, x_o, x_f, W)))
      return rc;
    qc_push_column(s, -1e30, 1e30, 'C');
    placements.push_back({effective, r, W});
    for (int a = 0; a < e.count; ++a)
      qc_push_entry(s, products[static_cast<std::size_t>(a)],
                    e.coefficients[static_cast<std::size_t>(a)]);
    qc_push_entry(s, x_o, e.constant);
    qc_push_entry(s, W, -1.0);
    qc_close_row(s, 0.0, 'E');
  }

  if (s.var_count == 0) {
    // Nothing linearized: the terms that pass 1 left, unchanged.
    bool any_consumed = std::find(consumed.begin(), consumed.end(), 1) != consumed.end();
    if (!any_consumed) return PMloadQCData2(model, count, rows, first, second, coefs);
    std::vector<KeptTerm> rest;
    for (int k = 0; k < count; ++k)
      if (!consumed[static_cast<std::size_t>(k)])
        rest.push_back({rows[k], first[k], second[k], coefs[k]});
    if (rest.empty()) return 0;
    return load_kept(model, rest);
  }

  // RLT records over the model's rows as they stand.
  RLTData store;
  if ((rc = RLTData_realloc(&store, std::max(m, 1) - 1)) != 0) return rc;
  if ((rc = BilinearCuts(model, &registry, &store)) != 0) return rc;

  ColumnEntries cols;
  build_columns(s, placements, m, &cols);
  if ((rc = PMaddVariables(model, s.var_count, s.var_type.data(), nullptr, cols.begin.data(),
                           cols.length.data(), cols.values.data(), cols.rows.data(),
                           cols.objective.data(), s.var_lower.data(), s.var_upper.data())) != 0)
    return rc;

  append_rlt_rows(s, store);
  cons_duplicate_elemination(s.con_count, s.con_begin, s.nnz_column, s.nnz_value, s.next_column);
  if (s.con_count > 0 &&
      (rc = PMaddConstraints(model, s.con_count, s.con_type.data(), nullptr, s.con_begin.data(),
                             s.nnz_value.data(), s.nnz_column.data(), s.con_rhs.data())) != 0)
    return rc;
  if (!kept.empty()) return load_kept(model, kept);
  return 0;
}

}  // namespace pm

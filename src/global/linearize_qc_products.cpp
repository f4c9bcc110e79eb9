// Product columns of the quadratic-term linearization: for one product of
// two columns, the new column that equals the product and the rows that
// force it (fixed factors, binary factors, squares and products of small
// integers through a binary expansion with its cover cuts), and the search
// for an equality row that writes a column through discrete columns.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "global/linearize_qc.h"
#include "pemlo.h"

namespace pm {
namespace {

constexpr double kInf = 1e30;

using linqc::doubled_capacity;
using linqc::resize_store;

// Rounds an end of an interval product: a value within 2.2e-14 of an
// integer is that integer (kept exact), others move one step outward;
// magnitudes saturate at 1e300.
double round_product_end(double v, bool down) {
  if (std::isnan(v)) return down ? -1e300 : 1e300;
  if (v > 1e300) return 1e300;
  if (v < -1e300) return -1e300;
  const double r = std::nearbyint(v);
  if (std::fabs(v - r) <= 2.2e-14) return r;
  return std::nextafter(v, down ? -1e300 : 1e300);
}

// The interval of the product of [alo, ahi] and [blo, bhi].
void interval_product(double alo, double ahi, double blo, double bhi, double* lo, double* hi) {
  const double p[4] = {alo * blo, alo * bhi, ahi * blo, ahi * bhi};
  double mn = HUGE_VAL, mx = -HUGE_VAL;
  for (double v : p) {
    if (std::isnan(v)) v = 0.0;  // 0 times an unbounded end
    mn = std::min(mn, v);
    mx = std::max(mx, v);
  }
  *lo = round_product_end(mn, true);
  *hi = round_product_end(mx, false);
}

// Exact square of an integer value as a double (exact where the double can
// hold it; the product itself never overflows).
double integer_square(double v) {
  if (std::fabs(v) < 4.0e18) {
    const auto t = static_cast<std::int64_t>(v);
    const __int128 sq = static_cast<__int128>(t) * t;
    return static_cast<double>(sq);
  }
  return v * v;
}

}  // namespace

void qc_push_entry(QCLinearState& s, int column, double value) {
  if (s.nnz_count >= s.nnz_capacity) {
    // The callers reserve room first; growing here only keeps a wrong
    // estimate from writing past the store.
    if (Annz_realloc(s, 1)) throw std::bad_alloc();
  }
  s.nnz_column[static_cast<std::size_t>(s.nnz_count)] = column;
  s.nnz_value[static_cast<std::size_t>(s.nnz_count)] = value;
  ++s.nnz_count;
}

void qc_close_row(QCLinearState& s, double rhs, char type) {
  if (s.con_count >= s.con_capacity) {
    if (con_realloc(s, 1)) throw std::bad_alloc();
  }
  s.con_rhs[static_cast<std::size_t>(s.con_count)] = rhs;
  s.con_type[static_cast<std::size_t>(s.con_count)] = type;
  ++s.con_count;
  s.con_begin[static_cast<std::size_t>(s.con_count)] = s.nnz_count;
}

// Appends the bounds and type of the next column of the store.
void qc_push_column(QCLinearState& s, double lower, double upper, char type) {
  if (s.var_count >= s.var_capacity) {
    if (var_realloc(s, 1)) throw std::bad_alloc();
  }
  s.var_lower[static_cast<std::size_t>(s.var_count)] = lower;
  s.var_upper[static_cast<std::size_t>(s.var_count)] = upper;
  s.var_type[static_cast<std::size_t>(s.var_count)] = type;
  ++s.var_count;
}

namespace {

// The product column w, whose index the caller took.
void push_product_column(QCLinearState& s, int w, double lower, double upper, char type) {
#ifndef NDEBUG
  assert(w == s.n + s.var_count);
#endif
  (void)w;
  qc_push_column(s, lower, upper, type);
}

// A new auxiliary column: takes the next index.
int new_column(QCLinearState& s, double lower, double upper, char type) {
  const int index = s.next_column++;
  qc_push_column(s, lower, upper, type);
  return index;
}

}  // namespace

int Annz_realloc(QCLinearState& s, long long needed) {
  if (s.nnz_capacity > static_cast<long long>(s.nnz_count) + needed) return 0;
  const long long cap = doubled_capacity(s.nnz_capacity, s.nnz_count, needed);
  if (cap < 0) return PMERR_OUT_OF_MEMORY;
  if (resize_store(s.nnz_column, cap) || resize_store(s.nnz_value, cap)) return PMERR_OUT_OF_MEMORY;
  s.nnz_capacity = static_cast<int>(cap);
  return 0;
}

int var_realloc(QCLinearState& s, long long needed) {
  if (s.var_capacity > static_cast<long long>(s.var_count) + needed) return 0;
  const long long cap = doubled_capacity(s.var_capacity, s.var_count, needed);
  if (cap < 0) return PMERR_OUT_OF_MEMORY;
  if (resize_store(s.var_lower, cap) || resize_store(s.var_upper, cap) ||
      resize_store(s.var_type, cap))
    return PMERR_OUT_OF_MEMORY;
  s.var_capacity = static_cast<int>(cap);
  return 0;
}

int con_realloc(QCLinearState& s, long long needed) {
  if (s.con_capacity > static_cast<long long>(s.con_count) + needed) return 0;
  const long long cap = doubled_capacity(s.con_capacity, s.con_count, needed);
  if (cap < 0) return PMERR_OUT_OF_MEMORY;
  if (resize_store(s.con_begin, cap + 1) || resize_store(s.con_type, cap) ||
      resize_store(s.con_rhs, cap))
    return PMERR_OUT_OF_MEMORY;
  s.con_capacity = static_cast<int>(cap);
  return 0;
}

double qc_column_lower(const QCLinearState& s, int j) {
  if (j < s.n) return s.model->lower_bounds[j];
  return s.var_lower[static_cast<std::size_t>(j - s.n)];
}

double qc_column_upper(const QCLinearState& s, int j) {
  if (j < s.n) return s.model->upper_bounds[j];
  return s.var_upper[static_cast<std::size_t>(j - s.n)];
}

char qc_column_type(const QCLinearState& s, int j) {
  if (j < s.n) return s.model->column_types ? s.model->column_types[j] : 'C';
  return s.var_type[static_cast<std::size_t>(j - s.n)];
}

bool qc_is_binary(const QCLinearState& s, int j) {
  const char t = qc_column_type(s, j);
  if (t == 'B') return true;
  return t == 'I' && qc_column_upper(s, j) <= 1.0 && qc_column_lower(s, j) >= 0.0;
}

bool qc_is_small_integer(const QCLinearState& s, int j) {
  return qc_column_type(s, j) == 'I' && !qc_is_binary(s, j) &&
         qc_column_upper(s, j) - qc_column_lower(s, j) < 1024.0;
}

bool qc_integer_range(const QCLinearState& s, int j, long long* lower, long long* upper) {
  const double lo = std::ceil(qc_column_lower(s, j) - s.tol);
  const double hi = std::floor(qc_column_upper(s, j) + s.tol);
  if (!(std::fabs(lo) < 4.0e18) || !(std::fabs(hi) < 4.0e18) || hi < lo) return false;
  *lower = static_cast<long long>(lo);
  *upper = static_cast<long long>(hi);
  return true;
}

int qc_top_bit(long long range) {
  if (range < 1) return -1;
  int k = 0;
  while (range > 1) {
    range >>= 1;
    ++k;
  }
  return k;
}

int IntExpansionTable_find(const IntExpansionTable* table, int column) {
  for (int t = 0; t < table->count; ++t)
    if (table->column[static_cast<std::size_t>(t)] == column) return t;
  return -1;
}

int IntExpansionTable_add(IntExpansionTable* table, int column, int K, int first_binary) {
  if (table->count + 1 >= table->capacity) {
    const long long cap = doubled_capacity(std::max(table->capacity, 16), table->count, 1);
    if (cap < 0) return PMERR_OUT_OF_MEMORY;
    if (resize_store(table->column, cap) || resize_store(table->top_bit, cap) ||
        resize_store(table->first_binary, cap))
      return PMERR_OUT_OF_MEMORY;
    table->capacity = static_cast<int>(cap);
  }
  const auto t = static_cast<std::size_t>(table->count++);
  table->column[t] = column;
  table->top_bit[t] = K;
  table->first_binary[t] = first_binary;
  return 0;
}

namespace {

// The four rows that make w equal c·h for a binary c and h within [L, U]:
// w - h - L c <= -L, w - h - U c >= -U, w - U c <= 0, w - L c >= 0.
void binary_times_bounded_rows(QCLinearState& s, int w, int h, int c, double L, double U) {
  qc_push_entry(s, w, 1.0);
  qc_push_entry(s, h, -1.0);
  qc_push_entry(s, c, -L);
  qc_close_row(s, -L, 'L');
  qc_push_entry(s, w, 1.0);
  qc_push_entry(s, h, -1.0);
  qc_push_entry(s, c, -U);
  qc_close_row(s, -U, 'G');
  qc_push_entry(s, w, 1.0);
  qc_push_entry(s, c, -U);
  qc_close_row(s, 0.0, 'L');
  qc_push_entry(s, w, 1.0);
  qc_push_entry(s, c, -L);
  qc_close_row(s, 0.0, 'G');
}

}  // namespace

void linearizedQCData_degenerate(QCLinearState& s, int i, int j, int w, double range_i,
                                 double range_j, double tol) {
  push_product_column(s, w, -kInf, kInf, 'C');
  const double li = qc_column_lower(s, i), ui = qc_column_upper(s, i);
  const double lj = qc_column_lower(s, j), uj = qc_column_upper(s, j);
  qc_push_entry(s, w, 1.0);
  if (std::fabs(range_j) > tol) {
    qc_push_entry(s, j, -(li + ui) / 2.0);
    qc_close_row(s, 0.0, 'E');
  } else if (std::fabs(range_i) > tol) {
    qc_push_entry(s, i, -(lj + uj) / 2.0);
    qc_close_row(s, 0.0, 'E');
  } else {
    qc_close_row(s, (li + ui) * (lj + uj) * 0.25, 'E');
  }
}

void linearizedQCData_binary_product(QCLinearState& s, int h, int c, int w, int kind) {
  if (kind == 1) {
    push_product_column(s, w, 0.0, 1.0, 'B');
    if (h == c) {
      qc_push_entry(s, w, 1.0);
      qc_push_entry(s, h, -1.0);
      qc_close_row(s, 0.0, 'E');
      return;
    }
    qc_push_entry(s, h, 1.0);  // h + c - w <= 1
    qc_push_entry(s, c, 1.0);
    qc_push_entry(s, w, -1.0);
    qc_close_row(s, 1.0, 'L');
    qc_push_entry(s, w, 1.0);  // w - h <= 0
    qc_push_entry(s, h, -1.0);
    qc_close_row(s, 0.0, 'L');
    qc_push_entry(s, w, 1.0);  // w - c <= 0
    qc_push_entry(s, c, -1.0);
    qc_close_row(s, 0.0, 'L');
    return;
  }
  const double L = std::max(qc_column_lower(s, h), -s.big_m);
  const double U = std::min(qc_column_upper(s, h), s.big_m);
  push_product_column(s, w, std::min(0.0, L), std::max(0.0, U), 'C');
  if (h == c) {
    qc_push_entry(s, w, 1.0);
    qc_push_entry(s, h, -1.0);
    qc_close_row(s, 0.0, 'E');
    return;
  }
  binary_times_bounded_rows(s, w, h, c, L, U);
}

void linearizedQCData_integer_square(QCLinearState& s, int x, int w, int values) {
  const double lower = qc_column_lower(s, x), upper = qc_column_upper(s, x);
  auto square = [](double v) { return std::trunc(v) == v ? integer_square(v) : v * v; };
  push_product_column(s, w, 0.0, std::max(square(upper), square(lower)), 'I');
  const double base = std::trunc(lower);
  const int first = s.next_column;
  for (int t = 0; t < values; ++t) new_column(s, 0.0, 1.0, 'B');
  qc_push_entry(s, w, 1.0);  // w - sum v_t^2 d_t = 0
  for (int t = 0; t < values; ++t) qc_push_entry(s, first + t, -integer_square(base + t));
  qc_close_row(s, 0.0, 'E');
  qc_push_entry(s, x, 1.0);  // x - sum v_t d_t = 0
  for (int t = 0; t < values; ++t) qc_push_entry(s, first + t, -(base + t));
  qc_close_row(s, 0.0, 'E');
  for (int t = 0; t < values; ++t) qc_push_entry(s, first + t, 1.0);  // sum d_t = 1
  qc_close_row(s, 1.0, 'E');
}

void linearizedQCData_fixed_factor(QCLinearState& s, int x, double c, int w) {
  push_product_column(s, w, -kInf, kInf, 'C');
  qc_push_entry(s, w, 1.0);
  qc_push_entry(s, x, -c);
  qc_close_row(s, 0.0, 'E');
}

void add_cuts(QCLinearState& s, const int* bits, int length, double rhs, int first_binary) {
  for (int t = 0; t < length; ++t) qc_push_entry(s, first_binary + bits[t], 1.0);
  qc_close_row(s, rhs, 'L');
}

int integer_expansion_minimal_cover(QCLinearState& s, long long U, int K, int first_binary) {
  std::vector<int> prefix;
  try {
    prefix.reserve(static_cast<std::size_t>(K) + 1);
  } catch (const std::bad_alloc&) {
    return PMERR_OUT_OF_MEMORY;
  }
  long long remainder = U;
  for (int k = K; k >= 0; --k) {
    const long long bit = 1LL << k;
    if (bit <= remainder) {
      prefix.push_back(k);
      remainder -= bit;
    } else {
      // The prefix with bit k set passes U: at most |P| of these bits.
      prefix.push_back(k);
      add_cuts(s, prefix.data(), static_cast<int>(prefix.size()),
               static_cast<double>(prefix.size() - 1), first_binary);
      prefix.pop_back();
    }
  }
  return 0;
}

int linearizedQCData_integer_product(QCLinearState& s, int x, int y, int w, int kind, int K,
                                     IntExpansionTable* table) {
  long long ylo = 0, yhi = 0;
  if (!qc_integer_range(s, y, &ylo, &yhi) || K < 0) return PMERR_INTERNAL_ERROR;
  const double lower_x = qc_column_lower(s, x), upper_x = qc_column_upper(s, x);
  double lo = 0.0, hi = 0.0;
  interval_product(static_cast<double>(ylo), static_cast<double>(yhi), lower_x, upper_x, &lo, &hi);
  lo = std::max(lo, -kInf);
  hi = std::min(hi, kInf);
  const char type = kind == 2 ? 'I' : 'C';
  push_product_column(s, w, lo, hi, type);
  const double L = std::max(lower_x, -s.big_m);
  const double U = std::min(upper_x, s.big_m);
  const int first_v = s.next_column;
  for (int k = 0; k <= K; ++k) new_column(s, std::min(0.0, L), std::max(0.0, U), type);
  int z0 = -1;
  const int t = IntExpansionTable_find(table, y);
  if (t >= 0) {
    z0 = table->first_binary[static_cast<std::size_t>(t)];
  } else {
    z0 = s.next_column;
    for (int k = 0; k <= K; ++k) new_column(s, 0.0, 1.0, 'B');
    if (int rc = IntExpansionTable_add(table, y, K, z0)) return rc;
    qc_push_entry(s, y, 1.0);  // y - sum 2^k z_k = lower_y
    for (int k = 0; k <= K; ++k) qc_push_entry(s, z0 + k, -std::ldexp(1.0, k));
    qc_close_row(s, static_cast<double>(ylo), 'E');
    if (int rc = integer_expansion_minimal_cover(s, yhi - ylo, K, z0)) return rc;
  }
  for (int k = 0; k <= K; ++k) {
    const int v = first_v + k, z = z0 + k;
    binary_times_bounded_rows(s, v, x, z, L, U);
  }
  qc_push_entry(s, w, 1.0);  // w - lower_y x - sum 2^k v_k = 0
  if (ylo != 0) qc_push_entry(s, x, -static_cast<double>(ylo));
  for (int k = 0; k <= K; ++k) qc_push_entry(s, first_v + k, -std::ldexp(1.0, k));
  qc_close_row(s, 0.0, 'E');
  return 0;
}

int check_discrete_variable(ModelRecord* model, int j, const int* row_begin, const int* row_columns,
                            const double* row_values, const std::vector<char>& qc_row_marks,
                            double tol, DiscreteExpr* expr, int* found) {
  *found = 0;
  expr->count = 0;
  expr->constant = 0.0;
  const char* types = model->column_types;
  const int start = model->column_starts[j];
  const int end = start + model->column_lengths[j];
  for (int p = start; p < end; ++p) {
    const int r = model->row_indices[p];
    if (model->row_senses[r] != 'E' || qc_row_marks[static_cast<std::size_t>(r)]) continue;
    expr->count = 0;
    double pivot = 0.0;
    bool rejected = false;
    for (int q = row_begin[r]; q < row_begin[r + 1]; ++q) {
      const int k = row_columns[q];
      const double a = row_values[q];
      if (k == j) {
        pivot = a;
        continue;
      }
      if (std::fabs(a) < tol) continue;
      const bool discrete =
          types && (types[k] == 'B' ||
                    (types[k] == 'I' && model->upper_bounds[k] - model->lower_bounds[k] < 1024.0));
      if (!discrete) {
        rejected = true;
        break;
      }
      if (expr->count + 1 >= expr->capacity) {
        const long long cap = doubled_capacity(std::max(expr->capacity, 16), expr->count, 1);
        if (cap < 0) throw std::bad_alloc();
        expr->columns.resize(static_cast<std::size_t>(cap));
        expr->coefficients.resize(static_cast<std::size_t>(cap));
        expr->capacity = static_cast<int>(cap);
      }
      expr->columns[static_cast<std::size_t>(expr->count)] = k;
      expr->coefficients[static_cast<std::size_t>(expr->count)] = -a;
      ++expr->count;
    }
    if (rejected || std::fabs(pivot) < tol) {
      expr->count = 0;
      continue;
    }
    for (int t = 0; t < expr->count; ++t) expr->coefficients[static_cast<std::size_t>(t)] /= pivot;
    expr->constant = model->rhs[r] / pivot;
    *found = 1;
    return 0;
  }
  expr->count = 0;
  return 0;
}

}  // namespace pm

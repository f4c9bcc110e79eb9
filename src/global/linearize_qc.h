// Linearization of quadratic terms at load: every product with a binary,
// small-integer or fixed factor (or a factor that an equality row expresses
// through such columns) becomes a new column equal to the product, tied to
// its factors by new rows. Shared records of the driver, the product
// constructions and the product registry with its bilinear RLT rows.
#pragma once

#include <new>
#include <vector>

#include "model/record/model.h"
#include "pemlo.h"

namespace pm {

// Store growth shared by the passes.
namespace linqc {

// Grows a store array to `size` entries; std::bad_alloc becomes 2001.
template <typename T>
int resize_store(std::vector<T>& v, long long size) {
  try {
    v.resize(static_cast<std::size_t>(size));
  } catch (const std::bad_alloc&) {
    return PMERR_OUT_OF_MEMORY;
  }
  return 0;
}

// Capacity of a store that must hold more than count + needed entries:
// doubled from `capacity` until it does; -1 when it would pass the int range.
inline long long doubled_capacity(int capacity, int count, long long needed) {
  const long long target = static_cast<long long>(count) + needed;
  long long cap = capacity > 0 ? capacity : 1;
  while (cap <= target) cap *= 2;
  return cap > 0x7ffffff0LL ? -1 : cap;
}

}  // namespace linqc

// Product registry: one (first factor, second factor, product column) triple
// per product column made; a pair is found in either order.
struct BL_Term {
  int capacity = 0;
  int count = 0;
  std::vector<int> first;
  std::vector<int> second;
  std::vector<int> product;
};

int BL_Term_alloc(BL_Term* registry, int capacity);
// Makes room for `extra` more entries (capacity doubled until above
// count + extra): 0 or 2001.
int BL_Term_realloc(BL_Term* registry, int extra);
int BL_Term_add(BL_Term* registry, int first, int second, int product);
void BL_Term_delete(BL_Term* registry);
// Product column of the pair {i, j}, or -1.
int BL_Term_find(const BL_Term* registry, int i, int j);

// Adjacency list of one factor column in the product graph.
struct Adjacent {
  int capacity = 0;
  int count = 0;
  std::vector<int> node;
  std::vector<int> product;
};

int Adjacent_realloc(Adjacent* list, int extra);
int Adjacent_insert_one(Adjacent* list, int node, int product);
int Adjacent_position(const Adjacent* list, int node);
void Adjacent_delete(Adjacent* lists, int n);

// One RLT candidate: a model row whose every column has a product column
// with the multiplier column.
struct RLTRecord {
  int count = 0;
  std::vector<double> coefficients;
  double rhs = 0.0;
  char type = 'N';
  std::vector<int> columns;
  std::vector<int> products;
  int multiplier = -1;
};

struct RLTData {
  std::vector<RLTRecord> records;
  int count = 0;
  int capacity = 0;
};

int RLTData_realloc(RLTData* store, int extra);
void RLTData_delete(RLTData* store);

// Row-wise copy of the model's linear matrix (the entries in use of each
// column, rows in column order): begin has n_cons + 1 entries. 0 or 2001.
int qc_row_wise_copy(const ModelRecord* model, std::vector<int>& begin, std::vector<int>& columns,
                     std::vector<double>& values);

// Appends the RLT candidates of the model's rows to `store`: 0 or 2001.
int BilinearCuts(ModelRecord* model, const BL_Term* registry, RLTData* store);

// Binary expansions shared by the products of one load: expanded column,
// its top bit K and its first binary column z_0.
struct IntExpansionTable {
  int count = 0;
  int capacity = 0;
  std::vector<int> column;
  std::vector<int> top_bit;
  std::vector<int> first_binary;
};

// x_j = constant + sum coefficients[k] * columns[k] over discrete columns.
struct DiscreteExpr {
  int capacity = 0;
  int count = 0;
  double constant = 0.0;
  std::vector<int> columns;
  std::vector<double> coefficients;
};

// The stores one load shares between the driver and the constructions.
// New columns are numbered from the model's column count in order of
// creation; new rows are kept row-wise.
struct QCLinearState {
  ModelRecord* model = nullptr;
  int n = 0;            // model columns before the load
  double tol = 1e-10;   // PM_DPARAM_GOP_FLTTOL
  double big_m = 1e5;   // PM_DPARAM_MIP_LBIGM
  int next_column = 0;  // running column count
  // new columns
  int var_count = 0;
  int var_capacity = 0;
  std::vector<double> var_lower;
  std::vector<double> var_upper;
  std::vector<char> var_type;
  // new rows
  int con_count = 0;
  int con_capacity = 0;
  std::vector<int> con_begin;  // con_count + 1 entries in use
  std::vector<double> con_rhs;
  std::vector<char> con_type;
  // entries of the new rows
  int nnz_count = 0;
  int nnz_capacity = 0;
  std::vector<int> nnz_column;
  std::vector<double> nnz_value;
};

// Room for `needed` more entries, columns or rows: 0 or 2001.
int Annz_realloc(QCLinearState& s, long long needed);
int var_realloc(QCLinearState& s, long long needed);
int con_realloc(QCLinearState& s, long long needed);

// Appends one entry to the row under construction, closes that row with
// its right-hand side and type, or appends the bounds and type of the next
// new column (the stores grow when the caller's reservation falls short).
void qc_push_entry(QCLinearState& s, int column, double value);
void qc_close_row(QCLinearState& s, double rhs, char type);
void qc_push_column(QCLinearState& s, double lower, double upper, char type);

// Bounds and type letter of a model column or of a column made in this load.
double qc_column_lower(const QCLinearState& s, int j);
double qc_column_upper(const QCLinearState& s, int j);
char qc_column_type(const QCLinearState& s, int j);
bool qc_is_binary(const QCLinearState& s, int j);
bool qc_is_small_integer(const QCLinearState& s, int j);

// Product constructions. Each appends its columns (w first: its index was
// taken by the caller) and rows; the caller has made room.
void linearizedQCData_degenerate(QCLinearState& s, int i, int j, int w, double range_i,
                                 double range_j, double tol);
// kind 1: h and c both binary; else c binary and h the multiplier.
void linearizedQCData_binary_product(QCLinearState& s, int h, int c, int w, int kind);
// w = x^2 over the `values` integer values of x from trunc(lower_x).
void linearizedQCData_integer_square(QCLinearState& s, int x, int w, int values);
// w = x*y with y in binary expansion (kind 2: x a small integer too); 0 or
// 2001.
int linearizedQCData_integer_product(QCLinearState& s, int x, int y, int w, int kind, int K,
                                     IntExpansionTable* table);
// w = c*x for a constant c (a factor with one value).
void linearizedQCData_fixed_factor(QCLinearState& s, int x, double c, int w);
// The cover cuts keeping sum 2^k z_k within U: 0 or 2001.
int integer_expansion_minimal_cover(QCLinearState& s, long long U, int K, int first_binary);
// Appends the row sum_{t in bits} z_{first_binary + t} <= rhs.
void add_cuts(QCLinearState& s, const int* bits, int length, double rhs, int first_binary);
// Looks for an equality row that writes column j through discrete columns
// (rows with a mark in `qc_row_marks` are never used); always 0.
int check_discrete_variable(ModelRecord* model, int j, const int* row_begin, const int* row_columns,
                            const double* row_values, const std::vector<char>& qc_row_marks,
                            double tol, DiscreteExpr* expr, int* found);

// Integer range [lower, upper] of a discrete column, its bounds rounded
// inward; false when it holds no integer.
bool qc_integer_range(const QCLinearState& s, int j, long long* lower, long long* upper);
// floor(log2(range)) for range >= 1, else -1.
int qc_top_bit(long long range);

// Index of y in the table, or -1.
int IntExpansionTable_find(const IntExpansionTable* table, int column);
int IntExpansionTable_add(IntExpansionTable* table, int column, int K, int first_binary);

// Merges entries of one row that name the same column into the first of
// them (values added); later duplicates go, order kept, begins rewritten.
void cons_duplicate_elemination(int rows, std::vector<int>& begin, std::vector<int>& columns,
                                std::vector<double>& values, int columns_total);

}  // namespace pm

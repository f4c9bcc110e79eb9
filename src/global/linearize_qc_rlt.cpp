// The product registry of the quadratic-term linearization and the bilinear
// RLT candidates: a linear row whose every column has a product column with
// one and the same column x_v, multiplied by x_v, is linear in the product
// columns.
#include <algorithm>
#include <new>
#include <vector>

#include "global/linearize_qc.h"
#include "pemlo.h"

namespace pm {
namespace {


}  // namespace

int BL_Term_alloc(BL_Term* registry, int capacity) {
  registry->count = 0;
  registry->capacity = 0;
  registry->first.clear();
  registry->second.clear();
  registry->product.clear();
  if (capacity <= 0) return 0;
  if (linqc::resize_store(registry->first, capacity) || linqc::resize_store(registry->second, capacity) ||
      linqc::resize_store(registry->product, capacity))
    return PMERR_OUT_OF_MEMORY;
  registry->capacity = capacity;
  return 0;
}

int BL_Term_realloc(BL_Term* registry, int extra) {
  if (static_cast<long long>(registry->count) + extra < registry->capacity) return 0;
  const long long cap = linqc::doubled_capacity(registry->capacity, registry->count, extra);
  if (cap < 0) return PMERR_OUT_OF_MEMORY;
  if (linqc::resize_store(registry->first, cap) || linqc::resize_store(registry->second, cap) ||
      linqc::resize_store(registry->product, cap))
    return PMERR_OUT_OF_MEMORY;
  registry->capacity = static_cast<int>(cap);
  return 0;
}

int BL_Term_add(BL_Term* registry, int first, int second, int product) {
  if (int rc = BL_Term_realloc(registry, 1)) return rc;
  const auto k = static_cast<std::size_t>(registry->count++);
  registry->first[k] = first;
  registry->second[k] = second;
  registry->product[k] = product;
  return 0;
}

void BL_Term_delete(BL_Term* registry) {
  registry->first = {};
  registry->second = {};
  registry->product = {};
  registry->capacity = registry->count = 0;
}

int BL_Term_find(const BL_Term* registry, int i, int j) {
  for (int k = 0; k < registry->count; ++k) {
    const int a = registry->first[static_cast<std::size_t>(k)];
    const int b = registry->second[static_cast<std::size_t>(k)];
    if ((a == i && b == j) || (a == j && b == i))
      return registry->product[static_cast<std::size_t>(k)];
  }
  return -1;
}

int Adjacent_realloc(Adjacent* list, int extra) {
  if (static_cast<long long>(list->count) + extra < list->capacity) return 0;
  const long long cap = linqc::doubled_capacity(list->capacity, list->count, extra);
  if (cap < 0) return PMERR_OUT_OF_MEMORY;
  if (linqc::resize_store(list->node, cap) || linqc::resize_store(list->product, cap)) return PMERR_OUT_OF_MEMORY;
  list->capacity = static_cast<int>(cap);
  return 0;
}

int Adjacent_insert_one(Adjacent* list, int node, int product) {
  if (int rc = Adjacent_realloc(list, 1)) return rc;
  const auto k = static_cast<std::size_t>(list->count++);
  list->node[k] = node;
  list->product[k] = product;
  return 0;
}

int Adjacent_position(const Adjacent* list, int node) {
  for (int k = 0; k < list->count; ++k)
    if (list->node[static_cast<std::size_t>(k)] == node) return k;
  return -1;
}

void Adjacent_delete(Adjacent* lists, int n) {
  for (int k = 0; k < n; ++k) {
    lists[k].node = {};
    lists[k].product = {};
    lists[k].capacity = lists[k].count = 0;
  }
}

int RLTData_realloc(RLTData* store, int extra) {
  if (static_cast<long long>(store->count) + extra < store->capacity) return 0;
  const long long cap = linqc::doubled_capacity(store->capacity, store->count, extra);
  if (cap < 0) return PMERR_OUT_OF_MEMORY;
  if (linqc::resize_store(store->records, cap)) return PMERR_OUT_OF_MEMORY;
  store->capacity = static_cast<int>(cap);
  return 0;
}

void RLTData_delete(RLTData* store) {
  store->records = {};
  store->count = store->capacity = 0;
}

int qc_row_wise_copy(const ModelRecord* model, std::vector<int>& begin, std::vector<int>& columns,
                     std::vector<double>& values) {
  const int m = model->n_cons;
  const int n = model->n_vars;
  try {
    begin.assign(static_cast<std::size_t>(m) + 1, 0);
    long long total = 0;
    for (int j = 0; j < n; ++j) {
      const int s = model->column_starts[j];
      for (int p = s; p < s + model->column_lengths[j]; ++p)
        ++begin[static_cast<std::size_t>(model->row_indices[p]) + 1];
      total += model->column_lengths[j];
    }
    for (int r = 0; r < m; ++r)
      begin[static_cast<std::size_t>(r) + 1] += begin[static_cast<std::size_t>(r)];
    columns.assign(static_cast<std::size_t>(total), 0);
    values.assign(static_cast<std::size_t>(total), 0.0);
    std::vector<int> next(begin.begin(), begin.end() - 1);
    for (int j = 0; j < n; ++j) {
      const int s = model->column_starts[j];
      for (int p = s; p < s + model->column_lengths[j]; ++p) {
        const auto q =
            static_cast<std::size_t>(next[static_cast<std::size_t>(model->row_indices[p])]++);
        columns[q] = j;
        values[q] = model->values[p];
      }
    }
  } catch (const std::bad_alloc&) {
    return PMERR_OUT_OF_MEMORY;
  }
  return 0;
}

int BilinearCuts(ModelRecord* model, const BL_Term* registry, RLTData* store) {
  if (registry->count <= 0 || model->n_cons <= 0) return 0;
  std::vector<int> begin, columns;
  std::vector<double> values;
  if (int rc = qc_row_wise_copy(model, begin, columns, values)) return rc;

  // Nodes: factor columns in order of first occurrence.
  const int n = model->n_vars;
  std::vector<int> node_of(static_cast<std::size_t>(n), 0);  // node + 1
  std::vector<int> column_of;
  auto node_for = [&](int column) {
    if (column < 0 || column >= n) return -1;
    int& slot = node_of[static_cast<std::size_t>(column)];
    if (slot == 0) {
      column_of.push_back(column);
      slot = static_cast<int>(column_of.size());
    }
    return slot - 1;
  };
  for (int k = 0; k < registry->count; ++k) {
    node_for(registry->first[static_cast<std::size_t>(k)]);
    node_for(registry->second[static_cast<std::size_t>(k)]);
  }
  const int nodes = static_cast<int>(column_of.size());
  if (nodes == 0) return 0;

  std::vector<Adjacent> graph(static_cast<std::size_t>(nodes));
  int rc = 0;
  for (Adjacent& list : graph)
    if ((rc = Adjacent_realloc(&list, 15)) != 0) return rc;
  for (int k = 0; k < registry->count; ++k) {
    const int a = registry->first[static_cast<std::size_t>(k)];
    const int b = registry->second[static_cast<std::size_t>(k)];
    const int p = registry->product[static_cast<std::size_t>(k)];
    const int na = node_for(a), nb = node_for(b);
    if (na < 0 || nb < 0) continue;
    if ((rc = Adjacent_insert_one(&graph[static_cast<std::size_t>(na)], nb, p)) != 0) return rc;
    if (a != b && (rc = Adjacent_insert_one(&graph[static_cast<std::size_t>(nb)], na, p)) != 0)
      return rc;
  }

  std::vector<int> products;
  for (int r = 0; r < model->n_cons; ++r) {
    const int rb = begin[static_cast<std::size_t>(r)];
    const int re = begin[static_cast<std::size_t>(r) + 1];
    if (re - rb < 3) continue;
    bool all_nodes = true;
    for (int q = rb; q < re && all_nodes; ++q)
      all_nodes = node_of[static_cast<std::size_t>(columns[static_cast<std::size_t>(q)])] != 0;
    if (!all_nodes) continue;
    const Adjacent& first = graph[static_cast<std::size_t>(
        node_of[static_cast<std::size_t>(columns[static_cast<std::size_t>(rb)])] - 1)];
    for (int e = 0; e < first.count; ++e) {
      const int v = first.node[static_cast<std::size_t>(e)];
      const Adjacent& partner = graph[static_cast<std::size_t>(v)];
      products.assign(1, first.product[static_cast<std::size_t>(e)]);
      bool complete = true;
      for (int q = rb + 1; q < re; ++q) {
        const int node =
            node_of[static_cast<std::size_t>(columns[static_cast<std::size_t>(q)])] - 1;
        const int pos = Adjacent_position(&partner, node);
        if (pos < 0) {
          complete = false;
          break;
        }
        products.push_back(partner.product[static_cast<std::size_t>(pos)]);
      }
      if (!complete) continue;
      if ((rc = RLTData_realloc(store, 1)) != 0) return rc;
      RLTRecord& rec = store->records[static_cast<std::size_t>(store->count)];
      try {
        rec.count = re - rb;
        rec.coefficients.assign(values.begin() + rb, values.begin() + re);
        rec.columns.assign(columns.begin() + rb, columns.begin() + re);
        rec.products = products;
      } catch (const std::bad_alloc&) {
        return PMERR_OUT_OF_MEMORY;
      }
      rec.rhs = model->rhs[r];
      rec.type = model->row_senses[r];
      rec.multiplier = column_of[static_cast<std::size_t>(v)];
      ++store->count;
    }
  }
  return 0;
}

}  // namespace pm

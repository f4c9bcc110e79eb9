// Groups of vectors of equal structure (see vec_struct.h). The pattern
// comparison orders the vectors by (effective length, indices) and cuts the
// order into runs of equal patterns; the value comparison splits each
// pattern group by the ratio of its first two values and then by pairwise
// checks with a relative tolerance.
#include "core/containers/vec_struct.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>
#include <vector>

#include "model/record/model.h"

namespace pm {

namespace {

// Read access to vector j: its first position, effective length, indices, values.
struct VectorSource {
  const int* start;       // position of each vector's first entry
  std::vector<int> len;   // effective lengths
  const int* subs;
  const double* vals;
  int count;
};

// Writes a chain: members[0] is the head.
void write_group(int* out, const std::vector<int>& members) {
  if (members.size() == 1) {
    out[members[0]] = -members[0] - 1;
    return;
  }
  out[members[0]] = -(members[1] + 1);
  for (std::size_t k = 1; k + 1 < members.size(); ++k) out[members[k]] = members[k + 1] + 1;
  out[members.back()] = 0;
}

int group_vectors(const VectorSource& v, int* out, int by_value, double tolerance) {
  const int n = v.count;
  // empty vectors: one chain, the last one the head
  int previous = -1, empty_count = 0;
  for (int j = 0; j < n; ++j) {
    if (v.len[j] > 0) continue;
    out[j] = previous < 0 ? 0 : previous + 1;
    previous = j;
    ++empty_count;
  }
  if (empty_count == 1) out[previous] = -previous - 1;
  else if (empty_count > 1) out[previous] = -out[previous];
  // nonempty vectors by pattern
  std::vector<int> order;
  for (int j = 0; j < n; ++j)
    if (v.len[j] > 0) order.push_back(j);
  auto pattern_less = [&](int a, int b) {
    if (v.len[a] != v.len[b]) return v.len[a] < v.len[b];
    return std::lexicographical_compare(v.subs + v.start[a], v.subs + v.start[a] + v.len[a],
                                        v.subs + v.start[b], v.subs + v.start[b] + v.len[b]);
  };
  std::stable_sort(order.begin(), order.end(), pattern_less);
  int groups = 0;
  for (std::size_t s = 0; s < order.size();) {
    std::size_t e = s + 1;
    while (e < order.size() && !pattern_less(order[s], order[e])) ++e;
    std::vector<int> members(order.begin() + s, order.begin() + e);
    std::sort(members.begin(), members.end());
    write_group(out, members);
    ++groups;
    s = e;
  }
  if (!by_value) return groups > 0 ? groups : 1;

  std::vector<rkey> keys;
  std::vector<int> rep(n, 0), agree(n, 0);
  try {
    keys.reserve(n);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  auto value = [&](int j, int k) { return v.vals[v.start[j] + k]; };
  int c = 0;
  std::vector<int> members, run, group;
  for (int j = 0; j < n; ++j) {
    if (out[j] == -j - 1) {
      ++c;
      continue;
    }
    if (out[j] >= 0) continue;
    ++c;  // the head of a structural group
    members.clear();
    members.push_back(j);
    for (int next = -out[j] - 1;; ) {
      members.push_back(next);
      if (out[next] == 0) break;
      next = out[next] - 1;
    }
    const int length = v.len[j];
    keys.clear();
    for (int m : members) {
      agree[m] = 2;
      keys.push_back({length >= 2 ? value(m, 1) / value(m, 0) : 1.0, m});
    }
    if (length >= 2)
      std::stable_sort(keys.begin(), keys.end(),
                       [](const rkey& a, const rkey& b) { return compare_rkey(&a, &b) < 0; });
    for (std::size_t s = 0; s < keys.size();) {
      std::size_t e = s + 1;
      while (e < keys.size() && std::fabs(keys[s].key - keys[e].key) < tolerance) ++e;
      run.clear();
      for (std::size_t k = s; k < e; ++k) run.push_back(keys[k].index);
      s = e;
      if (length == 0 || (length >= 3 && run.size() >= 1000)) {
        for (int m : run) out[m] = -m - 1;
        continue;
      }
      if (length == 1) {
        write_group(out, run);
        continue;
      }
      std::vector<char> placed(run.size(), 0);
      for (std::size_t a = 0; a < run.size(); ++a) {
        if (placed[a]) continue;
        const int i = run[a];
        placed[a] = 1;
        group.assign(1, i);
        for (std::size_t b = a + 1; b < run.size(); ++b) {
          const int jj = run[b];
          if (placed[b] || rep[jj] != rep[i] || agree[jj] != agree[i]) continue;
          rep[jj] = i + 1;
          const double r1 = value(i, 0) / value(jj, 0), r2 = 1.0 / r1;
          bool same = true;
          for (int k = agree[i]; k < length; ++k) {
            const double x = value(i, k), y = value(jj, k);
            const double t = std::max(std::fabs(x), std::fabs(y)) < 1 ? 30 * tolerance : 10 * tolerance;
            if (std::max(std::fabs(x / y - r1), std::fabs(y / x - r2)) > t) {
              agree[jj] = k;
              same = false;
              break;
            }
          }
          if (!same) continue;
          agree[jj] = length;
          placed[b] = 1;
          group.push_back(jj);
        }
        write_group(out, group);
      }
    }
  }
  return n + 1 - c;
}

}  // namespace

int compare_rkey(const rkey* a, const rkey* b) {
  if (a->key > b->key) return -1;
  if (a->key < b->key) return 1;
  return 0;
}

int lmat_same_col_struc(const lmat* matrix, int width, int* work, int* out, const int* trailing,
                        int by_value, double tolerance) {
  if (!matrix || !out || !matrix->adjlist) return 0;
  try {
    VectorSource v{matrix->adjlist, {}, matrix->subs, matrix->vals, matrix->nvec};
    v.len.resize(matrix->nvec);
    for (int j = 0; j < matrix->nvec; ++j)
      v.len[j] = std::max(0, matrix->adjlist[j + 1] - matrix->adjlist[j] - (trailing ? trailing[j] : 0));
    if (by_value && !v.vals) return 0;
    return group_vectors(v, out, by_value, tolerance);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int lmat_same_col_struc_prob(const ModelRecord* model, int width, int* work, int* out,
                             const int* trailing, int by_value, double tolerance) {
  if (!model || !out || !model->transposed_flag) return 0;
  try {
    VectorSource v{model->column_starts, {}, model->row_indices, model->values, model->n_vars};
    v.len.resize(model->n_vars);
    for (int j = 0; j < model->n_vars; ++j)
      v.len[j] = std::max(0, model->column_lengths[j] - (trailing ? trailing[j] : 0));
    return group_vectors(v, out, by_value, tolerance);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

}  // namespace pm

// K-way hypergraph partition by Fiduccia-Mattheyses passes with gain
// buckets: cells start balanced at random, then each pass moves cells one
// at a time to the balanced move of highest gain (locking each moved cell),
// and keeps the prefix of moves with the best positive total.
//
// Buckets: one per ordered pair of blocks (a, b), each an array of 2P + 1
// doubly linked lists indexed by gain + P, with the highest and lowest
// nonempty index kept, so that the best move of a pair is found at once and
// a gain change costs one unlink and one relink. Lists are last in, first
// out: nodes go in at the head and the head is taken.
#include <algorithm>
#include <vector>

#include "solve/blocks.h"

namespace pm {
namespace {

struct Buckets {
  int K = 0;
  int P = 0;                      // largest gain magnitude
  int width = 0;                  // 2P + 1 lists per pair
  std::vector<int> head;          // pair * width + index -> node or -1
  std::vector<int> highest;       // per pair, -1 when empty
  std::vector<int> lowest;        // per pair, -1 when empty
  std::vector<int> nonempty;      // per pair: nonempty lists
  std::vector<int> next, prev;    // per node (cell * (K-1) + slot)
  std::vector<int> index;         // per node: list index, -1 when out
  std::vector<int> pair;          // per node: its pair while in a list

  void init(int k, int p, int cells) {
    K = k;
    P = p;
    width = 2 * p + 1;
    const size_t pairs = static_cast<size_t>(k) * (k - 1);
    head.assign(pairs * width, -1);
    highest.assign(pairs, -1);
    lowest.assign(pairs, -1);
    nonempty.assign(pairs, 0);
    const size_t nodes = static_cast<size_t>(cells) * (k - 1);
    next.assign(nodes, -1);
    prev.assign(nodes, -1);
    index.assign(nodes, -1);
    pair.assign(nodes, -1);
  }
  // Target slot of block b seen from block a.
  static int slot(int a, int b) { return b < a ? b : b - 1; }
  int pair_of(int a, int b) const { return a * (K - 1) + slot(a, b); }
  int node_of(int cell, int a, int b) const { return cell * (K - 1) + slot(a, b); }

  void insert(int node, int pr, int idx) {
    const size_t h = static_cast<size_t>(pr) * width + idx;
    if (head[h] < 0) {
      ++nonempty[pr];
      if (highest[pr] < idx) highest[pr] = idx;
      if (lowest[pr] < 0 || lowest[pr] > idx) lowest[pr] = idx;
    }
    next[node] = head[h];
    prev[node] = -1;
    if (head[h] >= 0) prev[head[h]] = node;
    head[h] = node;
    index[node] = idx;
    pair[node] = pr;
  }
  void remove(int node) {
    const int idx = index[node];
    if (idx < 0) return;
    const int pr = pair[node];
    const size_t h = static_cast<size_t>(pr) * width + idx;
    if (prev[node] >= 0) next[prev[node]] = next[node];
    else head[h] = next[node];
    if (next[node] >= 0) prev[next[node]] = prev[node];
    index[node] = -1;
    if (head[h] < 0) {
      if (--nonempty[pr] == 0) {
        highest[pr] = lowest[pr] = -1;
      } else {
        if (highest[pr] == idx)
          while (highest[pr] > 0 && head[static_cast<size_t>(pr) * width + highest[pr]] < 0)
            --highest[pr];
        if (lowest[pr] == idx)
          while (lowest[pr] < width - 1 && head[static_cast<size_t>(pr) * width + lowest[pr]] < 0)
            ++lowest[pr];
      }
    }
  }
  int top_node(int pr) const {
    return highest[pr] < 0 ? -1 : head[static_cast<size_t>(pr) * width + highest[pr]];
  }
};

struct Partitioner {
  const Hypergraph& g;
  int K;
  std::vector<int> part;          // saved assignment
  std::vector<int> count;         // saved net counts, net * K + block
  std::vector<int> weight;        // saved block weights
  std::vector<int> lower, upper;  // block weight bounds
  // working state of one pass
  std::vector<int> wpart, wcount, wweight, gc;
  std::vector<char> locked;
  Buckets buckets;

  Partitioner(const Hypergraph& graph, int k) : g(graph), K(k) {}

  int size(int e) const { return g.net_beg[e + 1] - g.net_beg[e]; }
  int gain(int v, int b) const {
    return gc[static_cast<size_t>(v) * K + b] - gc[static_cast<size_t>(v) * K + wpart[v]];
  }

  void insert_cell(int v) {
    const int a = wpart[v];
    for (int b = 0; b < K; ++b) {
      if (b == a) continue;
      buckets.insert(buckets.node_of(v, a, b), buckets.pair_of(a, b), buckets.P + gain(v, b));
    }
  }
  void remove_cell(int v) {
    const int a = wpart[v];
    for (int b = 0; b < K; ++b)
      if (b != a) buckets.remove(buckets.node_of(v, a, b));
  }
  // gc_u[x] += delta for an unlocked cell, with its bucket nodes moved.
  void change_gain(int u, int x, int delta) {
    gc[static_cast<size_t>(u) * K + x] += delta;
    const int a = wpart[u];
    if (x == a) {
      remove_cell(u);
      insert_cell(u);
    } else {
      const int node = buckets.node_of(u, a, x);
      buckets.remove(node);
      buckets.insert(node, buckets.pair_of(a, x), buckets.P + gain(u, x));
    }
  }

  void recount() {
    count.assign(static_cast<size_t>(g.nets) * K, 0);
    weight.assign(K, 0);
    for (int v = 0; v < g.cells; ++v) {
      ++weight[part[v]];
      for (int p = g.cell_beg[v]; p < g.cell_beg[v + 1]; ++p)
        ++count[static_cast<size_t>(g.cell_nets[p]) * K + part[v]];
    }
  }

  int cut() const {
    int c = 0;
    for (int e = 0; e < g.nets; ++e) {
      bool whole = size(e) == 0;
      for (int b = 0; b < K && !whole; ++b)
        if (count[static_cast<size_t>(e) * K + b] == size(e)) whole = true;
      if (!whole) ++c;
    }
    return c;
  }

  void initial_gains() {
    gc.assign(static_cast<size_t>(g.cells) * K, 0);
    for (int v = 0; v < g.cells; ++v) {
      const int a = wpart[v];
      for (int p = g.cell_beg[v]; p < g.cell_beg[v + 1]; ++p) {
        const int e = g.cell_nets[p];
        const int s = size(e);
        const int* cnt = &wcount[static_cast<size_t>(e) * K];
        if (cnt[a] == 1) {
          for (int b = 0; b < K; ++b) {
            if (b != a && cnt[b] == s - 1) {
              ++gc[static_cast<size_t>(v) * K + b];
              break;
            }
          }
        } else if (cnt[a] == s) {
          ++gc[static_cast<size_t>(v) * K + a];
        }
      }
    }
  }

  // The first unlocked cell of net e other than v outside block x.
  int first_outside(int e, int v, int x) const {
    for (int p = g.net_beg[e]; p < g.net_beg[e + 1]; ++p) {
      const int u = g.net_cells[p];
      if (u != v && !locked[u] && wpart[u] != x) return u;
    }
    return -1;
  }

  void move(int v, int b) {
    const int a = wpart[v];
    remove_cell(v);
    locked[v] = 1;
    for (int p = g.cell_beg[v]; p < g.cell_beg[v + 1]; ++p) {
      const int e = g.cell_nets[p];
      const int s = size(e);
      int* cnt = &wcount[static_cast<size_t>(e) * K];
      if (cnt[a] == s) {
        for (int q = g.net_beg[e]; q < g.net_beg[e + 1]; ++q) {
          const int u = g.net_cells[q];
          if (u != v && !locked[u]) change_gain(u, a, -1);
        }
      } else if (cnt[a] == s - 1) {
        const int u = first_outside(e, v, a);
        if (u >= 0) change_gain(u, a, -1);
      }
      --cnt[a];
      ++cnt[b];
      if (cnt[b] == s) {
        for (int q = g.net_beg[e]; q < g.net_beg[e + 1]; ++q) {
          const int u = g.net_cells[q];
          if (u != v && !locked[u]) change_gain(u, b, +1);
        }
      } else if (cnt[b] == s - 1) {
        const int u = first_outside(e, v, b);
        if (u >= 0) change_gain(u, b, +1);
      }
    }
    wpart[v] = b;
    --wweight[a];
    ++wweight[b];
  }

  struct Move {
    int cell, from, to, gain;
  };

  // One pass; returns the total gain applied (0 ends the passes).
  int pass() {
    wpart = part;
    wcount = count;
    wweight = weight;
    locked.assign(g.cells, 0);
    initial_gains();
    int max_degree = 1;
    for (int v = 0; v < g.cells; ++v)
      max_degree = std::max(max_degree, g.cell_beg[v + 1] - g.cell_beg[v]);
    buckets.init(K, max_degree, g.cells);
    for (int v = 0; v < g.cells; ++v) insert_cell(v);

    std::vector<Move> log;
    for (int step = 0; step < g.cells; ++step) {
      int best_index = 0, best_node = -1, best_to = -1;
      for (int a = 0; a < K; ++a) {
        if (wweight[a] <= lower[a]) continue;
        for (int b = 0; b < K; ++b) {
          if (b == a || wweight[b] >= upper[b]) continue;
          const int pr = buckets.pair_of(a, b);
          const int idx = buckets.highest[pr];
          if (idx > 0 && idx > best_index && wweight[a] - 1 >= lower[a] &&
              wweight[b] + 1 <= upper[b]) {
            best_index = idx;
            best_node = buckets.top_node(pr);
            best_to = b;
          }
        }
      }
      if (best_node >= 0) {
        const int v = best_node / (K - 1);
        const int a = wpart[v];
        log.push_back({v, a, best_to, gain(v, best_to)});
        move(v, best_to);
        continue;
      }
      // No balanced move: lock the best cell where it is.
      int lock_index = 0, lock_node = -1;
      for (int a = 0; a < K; ++a)
        for (int b = 0; b < K; ++b) {
          if (b == a) continue;
          const int pr = buckets.pair_of(a, b);
          if (buckets.highest[pr] > 0 && buckets.highest[pr] > lock_index) {
            lock_index = buckets.highest[pr];
            lock_node = buckets.top_node(pr);
          }
        }
      if (lock_node < 0) break;
      const int v = lock_node / (K - 1);
      remove_cell(v);
      locked[v] = 1;
    }

    int total = 0, best_total = 0;
    size_t best_len = 0;
    for (size_t i = 0; i < log.size(); ++i) {
      total += log[i].gain;
      if (total > best_total) {
        best_total = total;
        best_len = i + 1;
      }
    }
    if (best_total <= 0) return 0;
    for (size_t i = 0; i < best_len; ++i) part[log[i].cell] = log[i].to;
    recount();
    return best_total;
  }
};

}  // namespace

int partition_hypergraph(const Hypergraph& g, int K, pPMrg rg, std::vector<int>* out) {
  const int C = g.cells;
  if (K < 1) return PMERR_ERROR_IN_INPUT;
  const double target = static_cast<double>(C) / K;
  if (target < 1.0) return PMERR_INTERNAL_ERROR;
  // Consistency of the two incidence lists.
  if (static_cast<int>(g.cell_beg.size()) != C + 1 ||
      static_cast<int>(g.net_beg.size()) != g.nets + 1 ||
      g.cell_beg[C] != g.net_beg[g.nets])
    return PMERR_INDEX_OUT_OF_RANGE;

  Partitioner fm(g, K);
  fm.part.assign(C, 0);
  std::vector<int> weight(K, 0), least;
  for (int v = 0; v < C; ++v) {
    const int w = *std::min_element(weight.begin(), weight.end());
    least.clear();
    for (int b = 0; b < K; ++b)
      if (weight[b] == w) least.push_back(b);
    const int pick =
        least.size() > 1 ? PMgetInt32RV(rg, 0, static_cast<int>(least.size()) - 1) : 0;
    fm.part[v] = least[pick];
    ++weight[least[pick]];
  }
  fm.recount();

  double tau = 0.1;
  auto bounds = [&] {
    fm.upper.assign(K, static_cast<int>((1.0 + tau) * target + 1.0));
    fm.lower.assign(K, static_cast<int>((1.0 - tau) * target - 1.0));
  };
  bounds();
  for (int grow = 0; grow < 18 && tau < 1.05; ++grow) {
    bool over = false;
    for (int b = 0; b < K; ++b) over = over || fm.weight[b] > fm.upper[b];
    if (!over) break;
    tau += 0.05;
    bounds();
  }

  if (K >= 2) {
    int cut = fm.cut();
    for (int p = 0; p < 200 && cut > 0; ++p) {
      const int gained = fm.pass();
      if (gained <= 0) break;
      cut -= gained;
    }
  }
  *out = std::move(fm.part);
  return 0;
}

}  // namespace pm

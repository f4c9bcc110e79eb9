// CLU factorization kernel: right-looking sparse Gaussian elimination.
// Singletons first, then Markowitz pivots under a threshold test of strength
// 2^ratrange. U rows go to the bottom of the LU space, L columns to its top;
// the active submatrix is charged four units per element in between.
#include <algorithm>
#include <cmath>
#include <vector>

#include "lu/clu/clu.h"

namespace pm {

namespace {

struct Element {
  int row;
  int col;
  double val;
  bool live;
};

// Doubly linked count lists (front insertion, so each list is LIFO).
struct CountLists {
  std::vector<int> head, next, prev, in;
  explicit CountLists(int m)
      : head(static_cast<size_t>(m), -1), next(static_cast<size_t>(m), -1),
        prev(static_cast<size_t>(m), -1), in(static_cast<size_t>(m), -1) {}
  void insert(int x, int c) {
    next[x] = head[c];
    prev[x] = -1;
    if (head[c] >= 0) prev[head[c]] = x;
    head[c] = x;
    in[x] = c;
  }
  void remove(int x) {
    int c = in[x];
    if (c < 0) return;
    if (prev[x] >= 0) {
      next[prev[x]] = next[x];
    } else {
      head[c] = next[x];
    }
    if (next[x] >= 0) prev[next[x]] = prev[x];
    in[x] = -1;
  }
};

class Kernel {
 public:
  Kernel(int m, LuSpace* lusp, double tol, int ratrange, CluList* urow, CluList* lcol, int* prow,
         int* pcol, int ulimit)
      : m_(m), lusp_(lusp), tol_(tol), ratrange_(ratrange), urow_(urow), lcol_(lcol),
        prow_(prow), pcol_(pcol), ulimit_(ulimit), rows_(static_cast<size_t>(m)),
        cols_(static_cast<size_t>(m)), rcnt_(static_cast<size_t>(m), 0),
        ccnt_(static_cast<size_t>(m), 0), cmax_(static_cast<size_t>(m), 0.0),
        rdone_(static_cast<size_t>(m), 0), cdone_(static_cast<size_t>(m), 0),
        scatter_(static_cast<size_t>(m), -1), rlists_(m), clists_(m) {
    const int e = std::min(std::max(ratrange, 1), 30);
    factor_ = std::ldexp(1.0, e);
  }

  int run(const spcol* columns, const int* head, long long s) {
    if (!alloc_elements(s + m_)) return CLU_OUT_OF_SPACE;
    elements_.reserve(static_cast<size_t>(s + m_));
    for (int j = 0; j < m_; ++j) {
      const spcol& c = columns[head[j]];
      for (int k = 0; k < c.len; ++k) {
        int i = c.ind[k];
        add_element(i, j, c.val[k]);
        cmax_[j] = std::max(cmax_[j], std::fabs(c.val[k]));
      }
    }
    for (int j = 0; j < m_; ++j) {
      if (rcnt_[j] == 0 || ccnt_[j] == 0) return CLU_SINGULAR;
      rlists_.insert(j, rcnt_[j] - 1);
      clists_.insert(j, ccnt_[j] - 1);
    }
    while (k_ < m_) {
      int status = 0;
      if (clists_.head[0] >= 0) {
        status = column_singleton(clists_.head[0]);
      } else if (rlists_.head[0] >= 0) {
        status = row_singleton(rlists_.head[0]);
      } else {
        status = markowitz_step();
      }
      if (status != 0) return status;
    }
    lusp_->bottom = ubot_;
    return CLU_OK;
  }

 private:
  int m_;
  LuSpace* lusp_;
  double tol_;
  int ratrange_;
  double factor_ = 16.0;
  CluList* urow_;
  CluList* lcol_;
  int* prow_;
  int* pcol_;
  int ulimit_;
  int ubot_ = 0;
  int k_ = 0;
  long long free_elements_ = 0;
  std::vector<Element> elements_;
  std::vector<std::vector<int>> rows_, cols_;  // element ids; the list front is the back
  std::vector<int> rcnt_, ccnt_;
  std::vector<double> cmax_;
  std::vector<char> rdone_, cdone_;
  std::vector<int> scatter_;
  CountLists rlists_, clists_;
  // Candidate list of the Markowitz search, kept across pivot steps.
  std::vector<int> cand_, sorted_;
  int kept_ = 0;
  double best_ = 0.0;

  bool alloc_elements(long long count) {
    int b = lusp_->bottom + (lusp_->bottom & 1);
    if (4 * count > static_cast<long long>(lusp_->top) - b) return false;
    lusp_->bottom = b + static_cast<int>(4 * count);
    free_elements_ += count;
    return true;
  }

  bool add_element(int i, int j, double v) {
    if (free_elements_ == 0 && !alloc_elements(m_)) return false;
    --free_elements_;
    int id = static_cast<int>(elements_.size());
    elements_.push_back(Element{i, j, v, true});
    rows_[i].push_back(id);
    cols_[j].push_back(id);
    ++rcnt_[i];
    ++ccnt_[j];
    return true;
  }

  void kill(int id) {
    elements_[static_cast<size_t>(id)].live = false;
    ++free_elements_;
  }

  static void compact(std::vector<int>& list, const std::vector<Element>& el) {
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r)
      if (el[static_cast<size_t>(list[r])].live) list[w++] = list[r];
    list.resize(w);
  }

  void compute_max(int j) {
    double mx = 0.0;
    for (int id : cols_[j])
      if (elements_[static_cast<size_t>(id)].live)
        mx = std::max(mx, std::fabs(elements_[static_cast<size_t>(id)].val));
    cmax_[j] = mx;
  }

  // Reserves a U row of len units; null when it does not fit below the limit.
  CluList* new_urow(int r, int len) {
    if (static_cast<long long>(ubot_) + len > ulimit_) return nullptr;
    CluList& u = urow_[r];
    u.len = 0;
    u.ind = lusp_->ints.get() + ubot_;
    u.val = lusp_->words.get() + ubot_;
    ubot_ += len;
    return &u;
  }

  CluList* new_lcol(int r, int len) {
    if (lusp_->top - len < lusp_->bottom) return nullptr;
    lusp_->top -= len;
    CluList& l = lcol_[r];
    l.len = 0;
    l.ind = lusp_->ints.get() + lusp_->top;
    l.val = lusp_->words.get() + lusp_->top;
    return &l;
  }

  static void append(CluList* list, int index, double value) {
    list->ind[list->len] = index;
    list->val[list->len] = value;
    ++list->len;
  }

  void record_step(int r, int j) {
    prow_[k_] = r;
    pcol_[k_] = j;
    ++k_;
  }

  int column_singleton(int j) {
    clists_.remove(j);
    compact(cols_[j], elements_);
    const Element pivot = elements_[static_cast<size_t>(cols_[j].back())];
    const int r = pivot.row;
    rlists_.remove(r);
    CluList* l = new_lcol(r, 1);
    if (!l) return CLU_OUT_OF_SPACE;
    append(l, r, 1.0);
    CluList* u = new_urow(r, rcnt_[r]);
    if (!u) return CLU_OUT_OF_SPACE;
    append(u, j, pivot.val);
    kill(cols_[j].back());
    for (auto it = rows_[r].rbegin(); it != rows_[r].rend(); ++it) {
      Element& e = elements_[static_cast<size_t>(*it)];
      if (!e.live) continue;
      const int c = e.col;
      append(u, c, e.val);
      kill(*it);
      clists_.remove(c);
      if (ccnt_[c] == 1) return CLU_SINGULAR;
      --ccnt_[c];
      clists_.insert(c, ccnt_[c] - 1);
      if (cmax_[c] != 0.0 && cmax_[c] <= std::fabs(e.val) + tol_) cmax_[c] = 0.0;
    }
    rdone_[r] = 1;
    cdone_[j] = 1;
    record_step(r, j);
    return CLU_OK;
  }

  int row_singleton(int r) {
    rlists_.remove(r);
    compact(rows_[r], elements_);
    const Element pivot = elements_[static_cast<size_t>(rows_[r].back())];
    const int j = pivot.col;
    clists_.remove(j);
    CluList* u = new_urow(r, 1);
    if (!u) return CLU_OUT_OF_SPACE;
    append(u, j, pivot.val);
    if (pivot.val == 0.0) return CLU_SINGULAR;
    CluList* l = new_lcol(r, ccnt_[j]);
    if (!l) return CLU_OUT_OF_SPACE;
    append(l, r, 1.0);
    kill(rows_[r].back());
    const double inv = 1.0 / pivot.val;
    for (auto it = cols_[j].rbegin(); it != cols_[j].rend(); ++it) {
      Element& e = elements_[static_cast<size_t>(*it)];
      if (!e.live) continue;
      const int i = e.row;
      append(l, i, e.val * inv);
      kill(*it);
      rlists_.remove(i);
      if (rcnt_[i] == 1) return CLU_SINGULAR;
      --rcnt_[i];
      rlists_.insert(i, rcnt_[i] - 1);
    }
    rdone_[r] = 1;
    cdone_[j] = 1;
    record_step(r, j);
    return CLU_OK;
  }

  // One candidate test of the search; updates choice, ratio, best and the list.
  void consider(int id, double cost, double mx, bool relaxed, bool divide, int* choice,
                double* ratio) {
    const Element& e = elements_[static_cast<size_t>(id)];
    const double a = std::fabs(e.val);
    if (!(mx < factor_ * a)) return;
    const double r = divide ? a / mx : a * (1.0 / mx);
    if (relaxed) {
      *choice = id;
      *ratio = r;
      cand_.clear();
      return;
    }
    if (cost > best_) return;
    if (cost < best_) {
      *choice = id;
      cand_.clear();
      *ratio = r;
      best_ = cost;
    } else if (r > *ratio) {
      *choice = id;
      *ratio = r;
      if (static_cast<int>(cand_.size()) >= m_) {
        cand_.clear();
        *ratio = r * (1.0 / mx);
      }
    }
  }

  void search(bool relaxed) {
    const double mm = static_cast<double>(m_) * m_;
    best_ = mm;
    cand_.clear();
    for (int c = 1; c <= m_ - 1; ++c) {
      for (int j = clists_.head[c]; j >= 0; j = clists_.next[j]) {
        compact(cols_[j], elements_);
        if (cmax_[j] == 0.0) compute_max(j);
        int choice = -1;
        double ratio = 0.0;
        for (auto it = cols_[j].rbegin(); it != cols_[j].rend(); ++it) {
          const Element& e = elements_[static_cast<size_t>(*it)];
          const double cost = static_cast<double>(rcnt_[e.row] - 1) * c;
          consider(*it, cost, cmax_[j], relaxed, false, &choice, &ratio);
        }
        if (choice >= 0) cand_.push_back(choice);
      }
      if (!relaxed && best_ <= static_cast<double>(c) * c) break;
      for (int i = rlists_.head[c]; i >= 0; i = rlists_.next[i]) {
        compact(rows_[i], elements_);
        int choice = -1;
        double ratio = 0.0;
        for (auto it = rows_[i].rbegin(); it != rows_[i].rend(); ++it) {
          const Element& e = elements_[static_cast<size_t>(*it)];
          const int j = e.col;
          if (ccnt_[j] - 1 >= c) continue;
          if (cmax_[j] == 0.0) compute_max(j);
          const double cost = static_cast<double>(ccnt_[j] - 1) * c;
          consider(*it, cost, cmax_[j], relaxed, true, &choice, &ratio);
        }
        if (choice >= 0) cand_.push_back(choice);
      }
      if (!relaxed && static_cast<double>(c + 1) * (c + 1) > best_) break;
    }
  }

  // Stability classes, class 0 first, discovery order kept within a class.
  void classify() {
    const int classes = std::max(ratrange_, 1);
    std::vector<int> cls(cand_.size(), 0);
    std::vector<int> start(static_cast<size_t>(classes) + 1, 0);
    for (size_t t = 0; t < cand_.size(); ++t) {
      const Element& e = elements_[static_cast<size_t>(cand_[t])];
      const double mx = cmax_[e.col];
      int k = 0;
      if (ratrange_ > 1) {
        k = ratrange_ - 1;
        for (int q = 0; q <= ratrange_ - 2; ++q)
          if (mx < std::ldexp(1.0, q + 1) * std::fabs(e.val)) {
            k = q;
            break;
          }
      }
      cls[t] = k;
      ++start[static_cast<size_t>(k) + 1];
    }
    for (int k = 0; k < classes; ++k) start[static_cast<size_t>(k) + 1] += start[static_cast<size_t>(k)];
    sorted_.assign(cand_.size(), -1);
    for (size_t t = 0; t < cand_.size(); ++t)
      sorted_[static_cast<size_t>(start[static_cast<size_t>(cls[t])]++)] = cand_[t];
  }

  bool acceptable(int id) const {
    const Element& e = elements_[static_cast<size_t>(id)];
    if (!e.live || rdone_[e.row] || cdone_[e.col]) return false;
    const double mx = cmax_[e.col];
    return tol_ < mx && mx < factor_ * std::fabs(e.val);
  }

  int markowitz_step() {
    const double mm = static_cast<double>(m_) * m_;
    int refresh = 0;
    bool fresh = kept_ == static_cast<int>(sorted_.size());
    for (;;) {
      int from = kept_ + 1;
      if (fresh) {
        search(refresh >= 10);
        classify();
        from = 0;
      }
      const int len = static_cast<int>(sorted_.size());
      int found = -1;
      for (int t = from; t < len; ++t) {
        const int id = sorted_[static_cast<size_t>(t)];
        if (!acceptable(id)) continue;
        const Element& e = elements_[static_cast<size_t>(id)];
        const double cost = static_cast<double>(rcnt_[e.row] - 1) * (ccnt_[e.col] - 1);
        if (cost <= best_) {
          found = t;
          break;
        }
      }
      if (found < 0) {
        if (best_ >= mm) return CLU_SINGULAR;
        for (int t = 0; t < len; ++t)
          if (acceptable(sorted_[static_cast<size_t>(t)])) {
            found = t;
            break;
          }
      }
      if (found >= 0) {
        kept_ = found;
        return eliminate(sorted_[static_cast<size_t>(found)]);
      }
      ++refresh;
      fresh = true;
    }
  }

  // Applies value -= p to element (i, c), or creates the fill-in -p.
  // `scatter_` maps c (row-wise) or i (column-wise) to the element id.
  int update_entry(int i, int c, double p, int slot) {
    const int id = scatter_[slot];
    if (id >= 0) {
      Element& e = elements_[static_cast<size_t>(id)];
      const double v = e.val - p;
      if (std::fabs(v) < tol_) {
        kill(id);
        scatter_[slot] = -1;
        --rcnt_[i];
        --ccnt_[c];
      } else {
        e.val = v;
      }
    } else if (std::fabs(p) >= tol_) {
      if (!add_element(i, c, -p)) return CLU_OUT_OF_SPACE;
      scatter_[slot] = static_cast<int>(elements_.size()) - 1;
    }
    return CLU_OK;
  }

  int eliminate(int pivot_id) {
    const Element pivot = elements_[static_cast<size_t>(pivot_id)];
    const int r = pivot.row;
    const int j = pivot.col;
    const double a = pivot.val;
    record_step(r, j);
    clists_.remove(j);
    rlists_.remove(r);
    if (ccnt_[j] - 1 < rcnt_[r] - 1) {
      // Row-wise: U row first, then each row of the pivot column.
      CluList* u = new_urow(r, rcnt_[r]);
      if (!u) return CLU_OUT_OF_SPACE;
      append(u, j, a);
      for (auto it = rows_[r].rbegin(); it != rows_[r].rend(); ++it) {
        Element& e = elements_[static_cast<size_t>(*it)];
        if (!e.live) continue;
        if (*it != pivot_id) {
          append(u, e.col, e.val);
          clists_.remove(e.col);
          --ccnt_[e.col];
        }
        kill(*it);
      }
      rdone_[r] = 1;
      CluList* l = new_lcol(r, ccnt_[j]);
      if (!l) return CLU_OUT_OF_SPACE;
      append(l, r, 1.0);
      compact(cols_[j], elements_);
      const std::vector<int> column = cols_[j];
      for (auto it = column.rbegin(); it != column.rend(); ++it) {
        Element& e = elements_[static_cast<size_t>(*it)];
        if (!e.live) continue;
        const int i = e.row;
        const double mult = (1.0 / a) * e.val;
        append(l, i, mult);
        kill(*it);
        rlists_.remove(i);
        --rcnt_[i];
        compact(rows_[i], elements_);
        for (int id : rows_[i]) scatter_[elements_[static_cast<size_t>(id)].col] = id;
        for (int t = 1; t < u->len; ++t) {
          const int c = u->ind[t];
          int status = update_entry(i, c, mult * u->val[t], c);
          if (status != 0) return status;
        }
        compact(rows_[i], elements_);
        for (int t = 1; t < u->len; ++t) scatter_[u->ind[t]] = -1;
        for (int id : rows_[i]) scatter_[elements_[static_cast<size_t>(id)].col] = -1;
        if (rcnt_[i] == 0) return CLU_SINGULAR;
        rlists_.insert(i, rcnt_[i] - 1);
      }
      for (int t = 1; t < u->len; ++t) {
        const int c = u->ind[t];
        cmax_[c] = 0.0;
        if (ccnt_[c] == 0) return CLU_SINGULAR;
        clists_.insert(c, ccnt_[c] - 1);
      }
      cdone_[j] = 1;
      return CLU_OK;
    }
    // Column-wise: L column first, then each column of the pivot row.
    CluList* l = new_lcol(r, ccnt_[j]);
    if (!l) return CLU_OUT_OF_SPACE;
    append(l, r, 1.0);
    for (auto it = cols_[j].rbegin(); it != cols_[j].rend(); ++it) {
      Element& e = elements_[static_cast<size_t>(*it)];
      if (!e.live) continue;
      if (*it != pivot_id) {
        append(l, e.row, e.val);
        rlists_.remove(e.row);
        --rcnt_[e.row];
      }
      kill(*it);
    }
    const double inv = 1.0 / a;
    for (int t = 1; t < l->len; ++t) l->val[t] *= inv;
    cdone_[j] = 1;
    CluList* u = new_urow(r, rcnt_[r]);
    if (!u) return CLU_OUT_OF_SPACE;
    append(u, j, a);
    compact(rows_[r], elements_);
    const std::vector<int> row = rows_[r];
    for (auto it = row.rbegin(); it != row.rend(); ++it) {
      Element& e = elements_[static_cast<size_t>(*it)];
      if (!e.live) continue;
      const int c = e.col;
      const double uval = e.val;
      append(u, c, uval);
      kill(*it);
      clists_.remove(c);
      --ccnt_[c];
      compact(cols_[c], elements_);
      for (int id : cols_[c]) scatter_[elements_[static_cast<size_t>(id)].row] = id;
      for (int t = 1; t < l->len; ++t) {
        const int i = l->ind[t];
        int status = update_entry(i, c, uval * l->val[t], i);
        if (status != 0) return status;
      }
      compact(cols_[c], elements_);
      for (int t = 1; t < l->len; ++t) scatter_[l->ind[t]] = -1;
      for (int id : cols_[c]) scatter_[elements_[static_cast<size_t>(id)].row] = -1;
      compute_max(c);
      if (ccnt_[c] == 0) return CLU_SINGULAR;
      clists_.insert(c, ccnt_[c] - 1);
    }
    for (int t = 1; t < l->len; ++t) {
      const int i = l->ind[t];
      if (rcnt_[i] == 0) return CLU_SINGULAR;
      rlists_.insert(i, rcnt_[i] - 1);
    }
    rdone_[r] = 1;
    return CLU_OK;
  }
};

}  // namespace

int lufac(int m, int n, const spcol* columns, const int* head, CluList* urow, CluList* lcol,
          int* prow, int* pcol, double tol, LuSpace* lusp, int ratrange) {
  (void)n;
  long long s = 0;
  for (int j = 0; j < m; ++j) s += columns[head[j]].len;
  double e = m > 0 ? static_cast<double>(s) / m : 0.0;
  if (e < 30.0 && m <= 499) {
    const double e2 = e * e;
    e = e2 * std::pow(e2, 0.25);
  } else if (e < 30.0 && m >= 500 && m <= 2999) {
    e = std::pow(e, 1.5);
    e = e * std::pow(e, 0.25);
  } else if (m <= 9999) {
    e = e * std::pow(e, 0.25);
  }
  const double wanted = 2.0 * m * e;
  const long long limit = std::max(wanted > 2e9 ? 2000000000LL : static_cast<long long>(wanted),
                                   static_cast<long long>(lusp->capacity / 5));
  if (m < 1) {
    lusp->bottom = 0;
    return CLU_OK;
  }
  if (limit >= lusp->top) return CLU_OUT_OF_SPACE;
  lusp->bottom = static_cast<int>(limit);
  Kernel kernel(m, lusp, tol, ratrange, urow, lcol, prow, pcol, static_cast<int>(limit));
  return kernel.run(columns, head, s);
}

}  // namespace pm

// CLU solves: FTRAN (L, U, then the etas oldest first) and BTRAN (the etas
// newest first, then U' and L'). Sparse inputs stay sparse through in-degree
// counting triangular solves and a row-list walk of the eta file; dense work
// takes over when the density factor says it pays.
#include <algorithm>
#include <cmath>

#include "lu/clu/clu.h"

namespace pm {

namespace {

void make_zero(sparsv* v) { v->nnz = 0; }

// Eta of the node at LU-space unit u (etas are laid out upward in order).
int eta_of(const ::clu& c, int u) {
  int lo = 0, hi = c.neta - 1;
  while (lo < hi) {
    const int mid = (lo + hi + 1) / 2;
    if (c.eta[static_cast<size_t>(mid)].base <= u) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return lo;
}

int node_next(const ::clu& c, int u, int k) {
  return c.lusp.ints[static_cast<size_t>(u + c.etanodelen[static_cast<size_t>(k)])];
}

// Sparse triangular solve by in-degree counting. `govern` gives, for an input
// index j, the list whose entries after the first are eliminated by j, and the
// output index. For L (and L') the list is F[j] and the output index j; for U
// (and U') the list is A[q], q the index of entry 0 of S[j], and the output
// index q, with the value divided by the list's pivot.
template <class Govern>
void tri_solve(::clu& c, const sparsv* in, sparsv* out, bool divide, Govern govern) {
  int* mark = c.mark.data();
  int* list = c.list.data();
  double* dwork = c.dwork.data();
  const double tol = c.tol;
  int nlist = 0;
  for (int t = 0; t < in->nnz; ++t) {
    const int j = in->ind[t];
    if (mark[j] == 0) list[nlist++] = j;
    mark[j] += 1;
  }
  for (int t = 0; t < nlist; ++t) {
    int q = 0;
    const CluList& g = govern(list[t], &q);
    for (int s = 1; s < g.len; ++s) {
      const int i = g.ind[s];
      if (mark[i] == 0) list[nlist++] = i;
      mark[i] += 1;
    }
  }
  int qhead = 0, qtail = 0;
  for (int t = 0; t < in->nnz; ++t) {
    const int j = in->ind[t];
    dwork[j] += in->val[t];
    if (--mark[j] == 0) list[qtail++] = j;
  }
  int count = 0;
  while (qhead < qtail) {
    const int j = list[qhead++];
    double x = dwork[j];
    dwork[j] = 0.0;
    int q = j;
    const CluList& g = govern(j, &q);
    if (divide && g.val[0] != 0.0) x /= g.val[0];
    const bool keep = std::fabs(x) >= tol;
    if (keep) {
      out->ind[count] = q;
      out->val[count] = x;
      ++count;
    }
    for (int s = 1; s < g.len; ++s) {
      const int i = g.ind[s];
      if (keep) dwork[i] -= x * g.val[s];
      if (--mark[i] == 0) list[qtail++] = i;
    }
  }
  out->nnz = count;
}

void ltran(::clu& c, const std::vector<CluList>& f, const sparsv* in, sparsv* out) {
  tri_solve(c, in, out, false, [&](int j, int* q) -> const CluList& {
    *q = j;
    return f[static_cast<size_t>(j)];
  });
}

void utran(::clu& c, const std::vector<CluList>& a, const std::vector<CluList>& s,
           const sparsv* in, sparsv* out) {
  tri_solve(c, in, out, true, [&](int j, int* q) -> const CluList& {
    *q = s[static_cast<size_t>(j)].ind[0];
    return a[static_cast<size_t>(*q)];
  });
}

// Dense application of the etas, oldest first, to v (m values).
void etas_forward_dense(const ::clu& c, double* v) {
  for (int k = 0; k < c.neta; ++k) {
    const CluEta& e = c.eta[static_cast<size_t>(k)];
    const double t = v[e.r];
    if (std::fabs(t) <= c.tol) {
      v[e.r] = 0.0;
      continue;
    }
    v[e.r] = t * e.val[0];
    for (int s = 1; s < e.len; ++s) v[e.ind[s]] += t * e.val[s];
  }
}

// Dense application of the etas, newest first, from the left.
void etas_backward_dense(const ::clu& c, double* v) {
  for (int k = c.neta - 1; k >= 0; --k) {
    const CluEta& e = c.eta[static_cast<size_t>(k)];
    double s = 0.0;
    for (int t = 0; t < e.len; ++t) s += e.val[t] * v[e.ind[t]];
    v[e.r] = std::fabs(s) > c.tol ? s : 0.0;
  }
}

void scatter_dense(int m, const sparsv* in, double* v) {
  std::fill(v, v + m, 0.0);
  for (int t = 0; t < in->nnz; ++t) v[in->ind[t]] += in->val[t];
}

// Gathers the listed entries with |value| >= tol into out and clears the work.
void gather(::clu& c, int nlist, sparsv* out) {
  int count = 0;
  for (int t = 0; t < nlist; ++t) {
    const int i = c.list[static_cast<size_t>(t)];
    const double x = c.dwork[static_cast<size_t>(i)];
    if (std::fabs(x) >= c.tol) {
      out->ind[count] = i;
      out->val[count] = x;
      ++count;
    }
    c.dwork[static_cast<size_t>(i)] = 0.0;
    c.mark[static_cast<size_t>(i)] = 0;
  }
  out->nnz = count;
}

int scatter_marked(::clu& c, const sparsv* in) {
  int nlist = 0;
  for (int t = 0; t < in->nnz; ++t) {
    const int i = in->ind[t];
    if (!c.mark[static_cast<size_t>(i)]) {
      c.mark[static_cast<size_t>(i)] = 1;
      c.list[static_cast<size_t>(nlist++)] = i;
    }
    c.dwork[static_cast<size_t>(i)] += in->val[t];
  }
  return nlist;
}

// Etas of FTRAN on the vector held in `in`; the result ends in `out`.
void ftran_etas(::clu& c, sparsv* in, sparsv* out) {
  const int m = c.m;
  if (c.neta == 0) {
    listchg(in, out);
    return;
  }
  if (in->nnz < 0) {
    listchg(in, out);
    etas_forward_dense(c, out->val);
    return;
  }
  if (static_cast<double>(m) < static_cast<double>(c.densf) * in->nnz) {
    scatter_dense(m, in, out->val);
    out->nnz = -1;
    etas_forward_dense(c, out->val);
    return;
  }
  int nlist = scatter_marked(c, in);
  for (int k = 0; k < c.neta; ++k) {
    const CluEta& e = c.eta[static_cast<size_t>(k)];
    const double t = c.dwork[static_cast<size_t>(e.r)];
    if (t == 0.0) continue;
    c.dwork[static_cast<size_t>(e.r)] = t * e.val[0];
    for (int s = 1; s < e.len; ++s) {
      const int i = e.ind[s];
      if (!c.mark[static_cast<size_t>(i)]) {
        c.mark[static_cast<size_t>(i)] = 1;
        c.list[static_cast<size_t>(nlist++)] = i;
      }
      c.dwork[static_cast<size_t>(i)] += t * e.val[s];
    }
  }
  gather(c, nlist, out);
}

// Sparse BTRAN through the eta file: walks the per-row node lists so that
// each eta reads its rows after every newer eta has written them.
void btran_etas_sparse(::clu& c, const sparsv* in, sparsv* out) {
  const int q = static_cast<int>(c.ring.size());
  int head = 0, tail = 0;
  auto push = [&](int u) {
    c.ring[static_cast<size_t>(tail)] = u;
    tail = (tail + 1) % q;
  };
  auto seed = [&] {
    for (int t = 0; t < in->nnz; ++t) {
      const int u = c.etahead[static_cast<size_t>(in->ind[t])];
      if (u >= 0) push(u);
    }
  };
  seed();
  while (head != tail) {
    const int u = c.ring[static_cast<size_t>(head)];
    head = (head + 1) % q;
    const int k = eta_of(c, u);
    const int diag = c.etadiag[static_cast<size_t>(k)];
    if (c.etacnt[static_cast<size_t>(k)] == 0) {
      const int s = node_next(c, diag, k);
      if (s >= 0) push(s);
    }
    const int nx = node_next(c, u, k);
    if (nx >= 0 && u != diag) push(nx);
    c.etacnt[static_cast<size_t>(k)] += 1;
  }
  int nlist = scatter_marked(c, in);
  head = tail = 0;
  seed();
  const int* ints = c.lusp.ints.get();
  const double* words = c.lusp.words.get();
  while (head != tail) {
    const int u = c.ring[static_cast<size_t>(head)];
    head = (head + 1) % q;
    const int k = eta_of(c, u);
    const int diag = c.etadiag[static_cast<size_t>(k)];
    c.etaacc[static_cast<size_t>(k)] += words[u] * c.dwork[static_cast<size_t>(ints[u])];
    const int nx = node_next(c, u, k);
    if (nx >= 0 && u != diag) push(nx);
    if (--c.etacnt[static_cast<size_t>(k)] == 0) {
      const int r = c.eta[static_cast<size_t>(k)].r;
      c.dwork[static_cast<size_t>(r)] = c.etaacc[static_cast<size_t>(k)];
      c.etaacc[static_cast<size_t>(k)] = 0.0;
      const int s = node_next(c, diag, k);
      if (s >= 0) push(s);
      if (!c.mark[static_cast<size_t>(r)]) {
        c.mark[static_cast<size_t>(r)] = 1;
        c.list[static_cast<size_t>(nlist++)] = r;
      }
    }
  }
  gather(c, nlist, out);
}

}  // namespace

void clu_do_ftran(::clu* object, sparsv* in, sparsv* out) {
  if (!object || !in || !out) return;
  ::clu& c = *object;
  const int m = c.m;
  if (in->nnz == 0) {
    make_zero(out);
    return;
  }
  if (!c.ident) {
    if (in->nnz < 0) {
      listchg(in, out);
      double* v = out->val;
      for (int k = 0; k < m; ++k) {
        const int r = c.prow[static_cast<size_t>(k)];
        const double t = v[r];
        if (std::fabs(t) <= c.tol) {
          v[r] = 0.0;
          continue;
        }
        const CluList& l = c.lcol[static_cast<size_t>(r)];
        for (int s = 1; s < l.len; ++s) v[l.ind[s]] -= t * l.val[s];
      }
      double* x = in->val;
      std::fill(x, x + m, 0.0);
      for (int k = m - 1; k >= 0; --k) {
        double t = v[c.prow[static_cast<size_t>(k)]];
        if (std::fabs(t) <= c.tol) continue;
        const int p = c.pcol[static_cast<size_t>(k)];
        const CluList& u = c.ucol[static_cast<size_t>(p)];
        if (u.val[0] != 0.0) t /= u.val[0];
        if (std::fabs(t) <= c.tol) continue;
        x[p] = t;
        for (int s = 1; s < u.len; ++s) v[u.ind[s]] -= u.val[s] * t;
      }
      in->nnz = -1;
    } else {
      ltran(c, c.lcol, in, out);
      if (out->nnz == 0) return;
      utran(c, c.ucol, c.urow, out, in);
      if (in->nnz == 0) {
        make_zero(out);
        return;
      }
    }
  }
  ftran_etas(c, in, out);
}

void clu_do_btran(::clu* object, sparsv* in, sparsv* out) {
  if (!object || !in || !out) return;
  ::clu& c = *object;
  const int m = c.m;
  if (in->nnz == 0) {
    make_zero(out);
    return;
  }
  if (c.neta == 0) {
    listchg(in, out);
  } else if (in->nnz < 0) {
    listchg(in, out);
    etas_backward_dense(c, out->val);
  } else if (static_cast<double>(m) < static_cast<double>(c.densf) * in->nnz) {
    scatter_dense(m, in, out->val);
    out->nnz = -1;
    etas_backward_dense(c, out->val);
  } else {
    btran_etas_sparse(c, in, out);
  }
  if (c.ident) return;
  if (out->nnz == 0) return;
  if (out->nnz < 0) {
    double* v = out->val;
    double* y = in->val;
    std::fill(y, y + m, 0.0);
    for (int k = 0; k < m; ++k) {
      const int p = c.pcol[static_cast<size_t>(k)];
      double t = v[p];
      if (std::fabs(t) <= c.tol) continue;
      const int r = c.prow[static_cast<size_t>(k)];
      const CluList& u = c.urow[static_cast<size_t>(r)];
      if (u.val[0] != 0.0) t /= u.val[0];
      if (std::fabs(t) <= c.tol) continue;
      y[r] = t;
      for (int s = 1; s < u.len; ++s) v[u.ind[s]] -= u.val[s] * t;
    }
    in->nnz = -1;
    listchg(in, out);
    y = out->val;
    for (int k = m - 1; k >= 0; --k) {
      const int r = c.prow[static_cast<size_t>(k)];
      const double t = y[r];
      if (std::fabs(t) <= c.tol) {
        y[r] = 0.0;
        continue;
      }
      const CluList& l = c.lrow[static_cast<size_t>(r)];
      for (int s = 1; s < l.len; ++s) y[l.ind[s]] -= t * l.val[s];
    }
    return;
  }
  utran(c, c.urow, c.ucol, out, in);
  if (in->nnz == 0) {
    make_zero(out);
    return;
  }
  ltran(c, c.lrow, in, out);
}

}  // namespace pm

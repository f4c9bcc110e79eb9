// SLU basis updates: the Forrest-Tomlin update (update type 1), which
// replaces a column of U, restores the triangular order by a cyclic shift of
// the pivot order and records one row eta; and the product-form update (type
// 0), which appends a column eta. Both etas live in the L file behind `mark`.
#include <cmath>
#include <cstring>

#include "lu/slu/slu.h"

namespace pm {

namespace {

constexpr double kTiny = 1e-100;

int fail(slu_inv* inv, int status) {
  inv->stat = status;
  return status;
}

// Offset of column c in row r's line, -1 when absent.
int row_find(const slu_inv* inv, int r, int c) {
  const int* ind = inv->urow.ind.data() + inv->urow.beg[r];
  for (int k = 0, n = inv->urow.cnt[r]; k < n; ++k)
    if (ind[k] == c) return k;
  return -1;
}

void row_remove_at(slu_inv* inv, int r, int k) {
  slu_linefile& f = inv->urow;
  int b = f.beg[r];
  int last = b + --f.cnt[r];
  f.ind[b + k] = f.ind[last];
  f.val[b + k] = f.val[last];
}

bool col_remove(slu_inv* inv, int c, int r) {
  slu_linefile& f = inv->ucol;
  int b = f.beg[c];
  for (int k = 0, n = f.cnt[c]; k < n; ++k) {
    if (f.ind[b + k] == r) {
      int last = b + --f.cnt[c];
      f.ind[b + k] = f.ind[last];
      f.val[b + k] = f.val[last];
      return true;
    }
  }
  return false;
}

bool row_append(slu_inv* inv, int r, int c, double v) {
  slu_linefile& f = inv->urow;
  if (f.cnt[r] >= f.space[r]) {
    slu_resize_ut(inv, r, f.cnt[r] + 1);
    if (inv->stat == SLU_NO_MEMORY) return false;
  }
  int at = f.beg[r] + f.cnt[r]++;
  f.ind[at] = c;
  f.val[at] = v;
  return true;
}

bool col_append(slu_inv* inv, int c, int r, double v) {
  slu_linefile& f = inv->ucol;
  if (f.cnt[c] >= f.space[c]) {
    slu_ft_resize_uu(inv, c, f.cnt[c] + 1);
    if (inv->stat == SLU_NO_MEMORY) return false;
  }
  int at = f.beg[c] + f.cnt[c]++;
  f.ind[at] = r;
  f.val[at] = v;
  return true;
}

void clear_spike(double* a, int count, const int* list, int m) {
  if (count < 0) {
    std::memset(a, 0, sizeof(double) * static_cast<size_t>(m));
  } else {
    for (int k = 0; k < count; ++k) a[list[k]] = 0.0;
  }
}

}  // namespace

void slu_ft_post_singular(slu_inv* inv, double* work, const int* map, int count, const int* list,
                          int row) {
  (void)map;
  (void)row;
  if (list && count >= 0) {
    for (int k = 0; k < count; ++k) work[list[k]] = 0.0;
  } else {
    std::memset(work, 0, sizeof(double) * static_cast<size_t>(inv->m));
  }
}

int slu_ft_update(slu_inv* inv, int q, double* a, int count, int* list) {
  const int m = inv->m;
  int status = 0;
  if (q < 0 || q >= m) {
    clear_spike(a, count, list, m);
    return fail(inv, SLU_ERROR);
  }
  // 1. Column q leaves U.
  {
    slu_linefile& C = inv->ucol;
    for (int k = C.cnt[q] - 1; k >= 0; --k) {
      int i = C.ind[C.beg[q] + k];
      int off = row_find(inv, i, q);
      if (off < 0) {
        status = SLU_ERROR;
        continue;
      }
      row_remove_at(inv, i, off);
    }
    inv->unonz -= C.cnt[q];
    C.cnt[q] = 0;
  }
  if (status != 0) {
    clear_spike(a, count, list, m);
    return fail(inv, status);
  }
  if (count == 0) return fail(inv, SLU_ERROR);
  // 2. The spike enters as column q.
  const int nin = count > 0 ? count : m;
  if (inv->ucol.space[q] < nin) {
    slu_ft_resize_uu(inv, q, nin);
    if (inv->stat == SLU_NO_MEMORY) {
      clear_spike(a, count, list, m);
      return SLU_NO_MEMORY;
    }
  }
  int t = 0;
  for (int k = 0; k < nin; ++k) {
    int i = count > 0 ? list[k] : k;
    double u = a[i];
    a[i] = 0.0;
    inv->umax = std::fmax(inv->umax, std::fabs(u));
    slu_linefile& C = inv->ucol;
    int at = C.beg[q] + C.cnt[q]++;
    C.ind[at] = i;
    C.val[at] = u;
    if (!row_append(inv, i, q, u)) {
      for (int rest = k + 1; rest < nin; ++rest) a[count > 0 ? list[rest] : rest] = 0.0;
      return SLU_NO_MEMORY;
    }
    if (inv->rpos[i] > t) t = inv->rpos[i];
  }
  inv->unonz += nin;
  const int p = inv->cpos[q];
  if (p == t) {
    int r = inv->prow[t];
    int off = row_find(inv, r, q);
    if (off < 0) return fail(inv, SLU_ERROR);
    double value = inv->urow.val[inv->urow.beg[r] + off];
    row_remove_at(inv, r, off);
    bool found = col_remove(inv, q, r);
    inv->unonz -= 1;
    if (std::fabs(value) < inv->eps_diag || !found) return fail(inv, SLU_ERROR);
    inv->diag[r] = 1.0 / value;
    return 0;
  }
  if (p > t) return fail(inv, SLU_ERROR);
  // 3. Cyclic shift of the pivot order: q moves to position t.
  int* prow = inv->prow.data();
  int* pcol = inv->pcol.data();
  const int r = prow[p];
  for (int k = p; k < t; ++k) {
    prow[k] = prow[k + 1];
    pcol[k] = pcol[k + 1];
    inv->rpos[prow[k]] = k;
    inv->cpos[pcol[k]] = k;
  }
  prow[t] = r;
  pcol[t] = q;
  inv->rpos[r] = t;
  inv->cpos[q] = t;
  // 4. Row r leaves U into the work array (by basis position).
  double* work = inv->work.data();
  int* heap = inv->heap.data();
  const int n_old = inv->urow.cnt[r];
  const bool sparse_way = static_cast<double>(n_old) <
                          static_cast<double>(m - p) * inv->spvtol_update;
  int h = 0;
  {
    slu_linefile& R = inv->urow;
    for (int e = 0; e < n_old; ++e) {
      int c = R.ind[R.beg[r] + e];
      double v = R.val[R.beg[r] + e];
      work[c] = (v == 0.0) ? kTiny : v;
      if (sparse_way) slu_push_minh(heap, &h, inv->cpos[c]);
      if (!col_remove(inv, c, r)) {
        R.cnt[r] = 0;
        slu_ft_post_singular(inv, work, nullptr, -1, nullptr, r);
        return fail(inv, SLU_ERROR);
      }
    }
    inv->unonz -= n_old;
    R.cnt[r] = 0;
  }
  // 5. Eliminate row r by the rows at positions p..t-1.
  int start = 0;
  slu_resize_ll(inv, t - p, r, &start);
  if (inv->stat == SLU_NO_MEMORY) {
    slu_ft_post_singular(inv, work, nullptr, -1, nullptr, r);
    return SLU_NO_MEMORY;
  }
  int written = 0;
  int* l_ind = inv->l_ind.data();
  double* l_val = inv->l_val.data();
  const double* diag = inv->diag.data();
  const slu_linefile& R = inv->urow;
  bool reached = false;
  auto eliminate_step = [&](int k, bool push) {
    int c = pcol[k];
    int s = prow[k];
    double l = work[c] * diag[s];
    l_ind[start + written] = s;
    l_val[start + written] = l;
    ++written;
    work[c] = 0.0;
    inv->umax = std::fmax(inv->umax, std::fabs(l));
    for (int e = R.beg[s], end = R.beg[s] + R.cnt[s]; e < end; ++e) {
      int c2 = R.ind[e];
      if (work[c2] == 0.0) {
        if (push) slu_push_minh(heap, &h, inv->cpos[c2]);
        double v = -l * R.val[e];
        work[c2] = (v == 0.0) ? kTiny : v;
      } else {
        double v = std::fma(-l, R.val[e], work[c2]);
        work[c2] = (v == 0.0) ? kTiny : v;
      }
    }
  };
  if (sparse_way) {
    int pops = 0;
    while (h > 0) {
      int k = slu_pop_minh(heap, &h);
      if (k == t) {
        reached = true;
        break;
      }
      if (++pops > t - p) {
        slu_ft_post_singular(inv, work, nullptr, -1, nullptr, r);
        return fail(inv, SLU_ERROR);
      }
      if (work[pcol[k]] == 0.0) continue;
      eliminate_step(k, true);
    }
  } else {
    for (int k = p; k < t; ++k)
      if (work[pcol[k]] != 0.0) eliminate_step(k, false);
    reached = true;
  }
  if (written == 0) {
    inv->top -= 1;
    inv->l_used = start;
  } else {
    slu_close_ll(inv, start, written);
  }
  // 6. The new pivot.
  const double W = work[q];
  work[q] = 0.0;
  if (!reached || (sparse_way ? std::fabs(W) < inv->eps_diag : std::fabs(W) <= inv->eps_diag)) {
    slu_ft_post_singular(inv, work, nullptr, -1, nullptr, r);
    return fail(inv, SLU_ERROR);
  }
  inv->diag[r] = 1.0 / W;
  // 7. Row r's new U entries: what is left at positions after t.
  int nnew = 0;
  if (sparse_way) {
    for (int k = 0; k < h; ++k) heap[k] = pcol[heap[k]];
    nnew = h;
  } else {
    for (int k = t + 1; k < m; ++k)
      if (work[pcol[k]] != 0.0) heap[nnew++] = pcol[k];
  }
  if (inv->urow.space[r] < nnew) {
    slu_resize_ut(inv, r, nnew);
    if (inv->stat == SLU_NO_MEMORY) {
      for (int k = 0; k < nnew; ++k) work[heap[k]] = 0.0;
      return SLU_NO_MEMORY;
    }
  }
  for (int k = 0; k < nnew; ++k) {
    int c = heap[k];
    double v = work[c];
    work[c] = 0.0;
    slu_linefile& RR = inv->urow;
    int at = RR.beg[r] + RR.cnt[r]++;
    RR.ind[at] = c;
    RR.val[at] = v;
    inv->umax = std::fmax(inv->umax, std::fabs(v));
    if (!col_append(inv, c, r, v)) {
      for (int rest = k + 1; rest < nnew; ++rest) work[heap[rest]] = 0.0;
      return SLU_NO_MEMORY;
    }
  }
  inv->unonz += nnew;
  return status;
}

int slu_eta_update_noc(slu_inv* inv, int r, double* values, int* list, int count) {
  if (count <= 0) return fail(inv, SLU_ERROR);
  bool has_r = false;
  for (int k = 0; k < count; ++k)
    if (list[k] == r) has_r = true;
  const double c = values[r];
  if (!has_r || c == 0.0) return fail(inv, SLU_ERROR);
  int start = 0;
  slu_resize_ll(inv, count, r, &start);
  if (inv->stat == SLU_NO_MEMORY) return SLU_NO_MEMORY;
  int written = 0;
  for (int k = count - 1; k >= 0; --k) {
    int i = list[k];
    double v = (i == r) ? 1.0 - 1.0 / c : values[i] / c;
    if (i != r) inv->umax = std::fmax(inv->umax, std::fabs(v));
    inv->l_ind[start + written] = i;
    inv->l_val[start + written] = v;
    ++written;
  }
  slu_close_ll(inv, start, written);
  return 0;
}

int slu_eta_update_nom(slu_inv* inv, int r, double* values, int* list, int count) {
  if (count == 0 || inv->piv_value == 0.0) return fail(inv, SLU_ERROR);
  double h = 1.0 / inv->piv_value;
  if (inv->piv_sign) h = -h;
  const double pivot_entry = inv->piv_sign ? h + 1.0 : 1.0 - h;
  int start = 0;
  int written = 0;
  if (count > 0) {
    slu_resize_ll(inv, count + 1, r, &start);
    if (inv->stat == SLU_NO_MEMORY) return SLU_NO_MEMORY;
    for (int k = count - 1; k >= 0; --k) {
      if (list[k] == r) continue;
      double v = h * values[k];
      inv->umax = std::fmax(inv->umax, std::fabs(v));
      inv->l_ind[start + written] = list[k];
      inv->l_val[start + written] = v;
      ++written;
    }
  } else {
    const int m = inv->m;
    slu_resize_ll(inv, m, r, &start);
    if (inv->stat == SLU_NO_MEMORY) return SLU_NO_MEMORY;
    const double eps = inv->eps_nonz;
    auto put = [&](int i) {
      double v = h * values[i];
      if (std::fabs(v) > eps) {
        inv->umax = std::fmax(inv->umax, std::fabs(v));
        inv->l_ind[start + written] = i;
        inv->l_val[start + written] = v;
        ++written;
      }
    };
    for (int i = m - 1; i > r; --i) put(i);
    inv->l_ind[start + written] = r;
    inv->l_val[start + written] = pivot_entry;
    ++written;
    for (int i = r - 1; i >= 0; --i) put(i);
    slu_close_ll(inv, start, written);
    return 0;
  }
  inv->l_ind[start + written] = r;
  inv->l_val[start + written] = pivot_entry;
  ++written;
  slu_close_ll(inv, start, written);
  return 0;
}

int slu_update(slu* object, int r) {
  if (!object) return SLU_ERROR;
  slu_inv* inv = object->inv;
  if (!inv) return SLU_NOT_FACTORED;
  if (inv->stat != SLU_OK) return inv->stat;
  if (r < 0 || r >= inv->m) return SLU_ERROR;
  const int type = object->update_type;
  // The kernels apply the etas of the kind fixed at the factorization; an
  // update of another kind, or of a kind without etas, cannot keep the factors
  // in step with the basis and asks for a refactorization instead.
  if (type != inv->update_type || (type != 0 && type != 1)) {
    inv->stat = SLU_NO_SPACE;
    return SLU_NO_SPACE;
  }
  int status;
  if (type == 1) {
    sparsv* own = object->own_vec;
    status = slu_ft_update(inv, r, own->val, own->nnz, own->ind);
    own->nnz = 0;
  } else {
    sparsv* v = object->upd_vec;
    if (object->use_pivcol || v->nnz < 0) {
      status = slu_eta_update_nom(inv, r, v->val, v->ind, v->nnz);
    } else {
      status = slu_eta_update_noc(inv, r, v->val, v->ind, v->nnz);
    }
    if (v == object->own_vec) {
      if (v->nnz > 0) {
        for (int k = 0; k < v->nnz; ++k) v->val[v->ind[k]] = 0.0;
      } else if (v->nnz < 0) {
        std::memset(v->val, 0, sizeof(double) * static_cast<size_t>(inv->m));
      }
    }
    v->nnz = 0;
  }
  if (status != 0) return status;
  object->nupdates += 1;
  object->npnonz = (inv->eta_beg[inv->top] - inv->eta_beg[inv->mark]) +
                   (type == 1 ? object->nupdates : 0);
  return 0;
}

int slu_eta_size(slu* object) {
  if (!object) return 0;
  if (object->update_type != 0) return object->nupdates;
  return object->inv ? object->inv->top - object->inv->mark : 0;
}

int slu_get_wfact(slu* object, int refac_freq, int refac_min) {
  if (!object || !object->inv) return 0;
  const int s = slu_eta_size(object);
  if (s >= refac_freq) return WFACT_REFACT;
  if (s <= 2 * refac_min) return 0;
  const slu_inv* inv = object->inv;
  const double m = inv->m;
  if (s < std::pow(m, 0.45)) return 0;
  const double d = (static_cast<double>(inv->lnonz) + inv->unonz) - 1.5 * m;
  if (2.0 * m * slu_num_spsize(object) - d * d > 0.0) return WFACT_DENSETA;
  return 0;
}

void slu_eta_roll(slu* object) { (void)object; }
void slu_reset_lusp(slu* object) { (void)object; }

}  // namespace pm

// SLU factor storage: allocation of the factor record, sizing of the L file
// and of the two line files of U, moving and packing of lines.
//
// Every failure to allocate sets the record's status to 2 (out of memory) and
// leaves the previous arrays and capacities in place.
#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <new>

#include "lu/slu/slu.h"

namespace pm {

namespace {

template <typename Vector>
bool grow_to(Vector& array, std::int64_t size) {
  if (size < 0 || size > INT_MAX) return false;
  try {
    if (static_cast<std::int64_t>(array.size()) < size) array.resize(static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  return true;
}

void init_linefile(slu_linefile& file, int m, int cap, bool with_values) {
  file.ind.assign(static_cast<size_t>(cap), 0);
  if (with_values) file.val.assign(static_cast<size_t>(cap), 0.0);
  file.beg.assign(static_cast<size_t>(m) + 1, 0);
  file.space.assign(static_cast<size_t>(m) + 1, 0);
  file.cnt.assign(static_cast<size_t>(m) + 1, 0);
  file.next.assign(static_cast<size_t>(m) + 1, 0);
  file.prev.assign(static_cast<size_t>(m) + 1, 0);
  file.cap = cap;
  file.used = 0;
  slu_linefile_index_order(file, m);
}

// Packs a line file: lines move to the front in list order and lose their slack.
void pack_file(slu_linefile& file, int m, bool with_values) {
  int q = 0;
  int* ind = file.ind.data();
  double* val = with_values ? file.val.data() : nullptr;
  for (int i = file.next[m]; i != m; i = file.next[i]) {
    int b = file.beg[i];
    int c = file.cnt[i];
    if (b != q) {
      for (int k = 0; k < c; ++k) {
        ind[q + k] = ind[b + k];
        if (val) val[q + k] = val[b + k];
      }
      file.beg[i] = q;
    }
    file.space[i] = c;
    q += c;
  }
  file.used = q;
  file.space[m] = 0;
}

// Enlarges the file's arrays to `cap` entries. Returns false when memory runs out.
bool enlarge_file(slu_linefile& file, std::int64_t cap, bool with_values) {
  if (cap > INT_MAX) return false;
  if (!grow_to(file.ind, cap)) return false;
  if (with_values && !grow_to(file.val, cap)) return false;
  file.cap = static_cast<int>(cap);
  return true;
}

// Gives line i of `file` n entries of space (see the file header).
void resize_line(slu_inv* inv, slu_linefile& file, int i, int n, bool with_values) {
  const int m = inv->m;
  if (n <= file.space[i]) return;
  const std::int64_t grow = file.grow;
  if (file.next[i] == m) {
    if (file.cap - file.used < n - file.space[i]) {
      pack_file(file, m, with_values);
      std::int64_t want = n + grow * static_cast<std::int64_t>(file.used);
      if (file.cap < want && !enlarge_file(file, want, with_values)) {
        inv->stat = SLU_NO_MEMORY;
        return;
      }
    }
    file.used += n - file.space[i];
    file.space[i] = n;
    return;
  }
  if (file.cap - file.used < n) {
    pack_file(file, m, with_values);
    std::int64_t want = n + grow * static_cast<std::int64_t>(file.used);
    if (file.cap < want && !enlarge_file(file, want, with_values)) {
      inv->stat = SLU_NO_MEMORY;
      return;
    }
  }
  const int old_beg = file.beg[i];
  const int new_beg = file.used;
  file.used += n;
  const int before = file.prev[i];
  file.space[before] += file.space[i];
  file.space[i] = n;
  // Unlink and append at the tail.
  file.next[before] = file.next[i];
  file.prev[file.next[i]] = before;
  const int tail = file.prev[m];
  file.next[tail] = i;
  file.prev[i] = tail;
  file.next[i] = m;
  file.prev[m] = i;
  const int c = file.cnt[i];
  std::memcpy(file.ind.data() + new_beg, file.ind.data() + old_beg, sizeof(int) * static_cast<size_t>(c));
  if (with_values)
    std::memcpy(file.val.data() + new_beg, file.val.data() + old_beg,
                sizeof(double) * static_cast<size_t>(c));
  file.beg[i] = new_beg;
}

}  // namespace

void slu_linefile_index_order(slu_linefile& file, int m) {
  for (int i = 0; i <= m; ++i) {
    file.next[i] = (i == m) ? 0 : i + 1;
    file.prev[i] = (i == 0) ? m : i - 1;
  }
  if (m == 0) {
    file.next[0] = 0;
    file.prev[0] = 0;
  }
  file.space[m] = 0;
}

int slu_alloc_inv(slu_inv* inv) {
  const int m = inv->m;
  const size_t mm = static_cast<size_t>(m);
  try {
    inv->rpos.assign(mm, SLU_FREE);
    inv->prow.assign(mm, SLU_FREE);
    inv->cpos.assign(mm, SLU_FREE);
    inv->pcol.assign(mm, SLU_FREE);
    inv->lpos.assign(mm, 0);
    inv->lperm.assign(mm, 0);
    inv->sing_row.assign(mm, 0);
    inv->sing_col.assign(mm, 0);
    inv->ucol_act.assign(mm, 0);
    inv->lrow_beg.assign(mm + 1, 0);
    inv->queue.assign(mm, 0);
    inv->heap.assign(mm + 1, 0);
    inv->head.assign(mm, 0);
    inv->diag.assign(mm, 0.0);
    inv->rowmax.assign(mm, 0.0);
    inv->work.assign(mm, 0.0);
    inv->rnext.assign(2 * mm + 2, 0);
    inv->rprev.assign(2 * mm + 2, 0);
    inv->rlist.assign(mm, -1);
    inv->cnext.assign(2 * mm + 1, 0);
    inv->cprev.assign(2 * mm + 1, 0);
    inv->clist.assign(mm, -1);
    inv->cand_off.assign(mm, 0);
    inv->cand_col.assign(mm, 0);
    inv->cand_cost.assign(mm, 0);
    inv->col_taken.assign(mm, 0);
    inv->dense_slot.assign(mm, -1);
    inv->dense_cslot.assign(mm, -1);
    inv->eta_beg.assign(static_cast<size_t>(inv->eta_cap) + 1, 0);
    inv->eta_piv.assign(static_cast<size_t>(inv->eta_cap), 0);
    inv->l_val.assign(static_cast<size_t>(inv->l_cap), 0.0);
    inv->l_ind.assign(static_cast<size_t>(inv->l_cap), 0);
    inv->lrow_val.assign(static_cast<size_t>(inv->l_cap), 0.0);
    inv->lrow_ind.assign(static_cast<size_t>(inv->l_cap), 0);
    inv->lrow_cap = 0;
    init_linefile(inv->urow, m, inv->urow.cap, true);
    init_linefile(inv->ucol, m, inv->ucol.cap, true);
  } catch (const std::bad_alloc&) {
    inv->stat = SLU_NO_MEMORY;
    return SLU_NO_MEMORY;
  } catch (const std::length_error&) {
    inv->stat = SLU_NO_MEMORY;
    return SLU_NO_MEMORY;
  }
  return 0;
}

void slu_dealloc_inv(slu_inv** inv) {
  if (!inv || !*inv) return;
  std::unique_ptr<slu_inv> owned(*inv);
  *inv = nullptr;
}

void slu_resize_lu(slu_inv* inv, std::int64_t n) {
  const bool timed = inv->profile > 0 && inv->object;
  if (timed) slu_tic(inv->object, SLU_PROF_RESIZE_LU);
  do {
    std::int64_t want = inv->urow.grow * n;
    if (inv->urow.cap < want) {
      if (!enlarge_file(inv->urow, want, true)) {
        inv->stat = SLU_NO_MEMORY;
        break;
      }
    }
    want = inv->ucol.grow * n;
    if (inv->ucol.cap < want) {
      if (!enlarge_file(inv->ucol, want, false)) {
        inv->stat = SLU_NO_MEMORY;
        break;
      }
    }
    want = inv->l_grow * n;
    if (inv->l_cap < want) {
      std::int64_t cap = n + static_cast<std::int64_t>(0.2 * inv->l_cap);
      if (!grow_to(inv->l_val, cap) || !grow_to(inv->l_ind, cap)) {
        inv->stat = SLU_NO_MEMORY;
        break;
      }
      inv->l_cap = static_cast<int>(cap);
    }
  } while (false);
  if (timed) slu_toc(inv->object, SLU_PROF_RESIZE_LU);
}

void slu_resize_uv(slu_inv* inv) {
  if (!grow_to(inv->ucol.val, inv->ucol.cap)) {
    inv->stat = SLU_NO_MEMORY;
    return;
  }
  for (int j = 0; j < inv->m; ++j) inv->ucol.cnt[j] = 0;
}

int slu_resize_lt(slu_inv* inv, int n) {
  if (n <= 0) return 0;
  try {
    inv->lrow_val.resize(static_cast<size_t>(n));
    inv->lrow_ind.resize(static_cast<size_t>(n));
  } catch (const std::bad_alloc&) {
    inv->stat = SLU_NO_MEMORY;
    return SLU_NO_MEMORY;
  }
  inv->lrow_cap = n;
  return 0;
}

void slu_resize_ll(slu_inv* inv, int n, int pivot, int* start) {
  const int s = inv->eta_beg[static_cast<size_t>(inv->top)];
  *start = s;
  if (inv->top >= inv->eta_cap) {
    std::int64_t cap = static_cast<std::int64_t>(inv->eta_cap) + 100;
    if (!grow_to(inv->eta_beg, cap + 1) || !grow_to(inv->eta_piv, cap)) {
      inv->stat = SLU_NO_MEMORY;
      return;
    }
    inv->eta_cap = static_cast<int>(cap);
  }
  if (static_cast<std::int64_t>(inv->l_cap) - s < n) {
    std::int64_t cap = static_cast<std::int64_t>(s) + n + static_cast<std::int64_t>(0.2 * inv->l_cap);
    if (!grow_to(inv->l_val, cap) || !grow_to(inv->l_ind, cap)) {
      inv->stat = SLU_NO_MEMORY;
      return;
    }
    inv->l_cap = static_cast<int>(cap);
  }
  inv->eta_piv[static_cast<size_t>(inv->top)] = pivot;
  inv->top += 1;
  inv->eta_beg[static_cast<size_t>(inv->top)] = s + n;
  inv->l_used = s + n;
}

void slu_close_ll(slu_inv* inv, int start, int written) {
  inv->eta_beg[static_cast<size_t>(inv->top)] = start + written;
  inv->l_used = start + written;
}

void slu_resize_ut(slu_inv* inv, int i, int n) { resize_line(inv, inv->urow, i, n, true); }
void slu_ft_resize_uu(slu_inv* inv, int j, int n) { resize_line(inv, inv->ucol, j, n, true); }
void slu_resize_uu(slu_inv* inv, int j, int n) { resize_line(inv, inv->ucol, j, n, false); }
void slu_pack_ut(slu_inv* inv) { pack_file(inv->urow, inv->m, true); }
void slu_ft_pack_uu(slu_inv* inv) { pack_file(inv->ucol, inv->m, true); }
void slu_pack_uu(slu_inv* inv) { pack_file(inv->ucol, inv->m, false); }

}  // namespace pm

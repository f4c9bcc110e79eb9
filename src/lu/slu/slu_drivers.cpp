// SLU solve drivers on the simplex's sparse work vectors: move the input into
// the engine's work arrays, run one solve kernel, move the result out, and on
// request keep what the next basis update needs.
//
// Work arrays: wvec1 receives the scattered input (and a copy of its index
// list, which the kernels use as heap storage, so the caller's input keeps its
// list); wvec2 receives a packed result until it is gathered; wvec4/wvec3 play
// the same roles for the second right-hand side of the two-column FTRAN. Their
// value arrays are zero between calls, except that a keep-sparse BTRAN leaves
// its result in wvec2 (listed in wvec2's index array) until the next solve.
#include <cstring>

#include "lu/slu/slu.h"
#include "pemlo.h"

namespace pm {

namespace {

struct Timed {
  slu* object;
  int row;
  Timed(slu* o, int k) : object(o), row(k) {
    if (object->profile > 0) slu_tic(object, row);
  }
  ~Timed() {
    if (object->profile > 0) slu_toc(object, row);
  }
};

// Factors that are missing or unusable (a failed factorization or update)
// would send the kernels through unset pivot marks: no solve runs on them.
bool unusable(slu* object, sparsv* y) {
  if (object->inv && object->inv->stat == SLU_OK) return false;
  y->nnz = 0;
  return true;
}

void clear_pending(slu* object) {
  if (!object->wvec2_pending) return;
  sparsv* w = object->wvec2;
  for (int k = 0; k < w->nnz; ++k) w->val[w->ind[k]] = 0.0;
  w->nnz = 0;
  object->wvec2_pending = 0;
}

void scatter(slu* object, const sparsv* a, sparsv* w) {
  Timed timer(object, SLU_PROF_MULL);
  for (int k = 0; k < a->nnz; ++k) w->val[a->ind[k]] = a->val[k];
  std::memcpy(w->ind, a->ind, sizeof(int) * static_cast<size_t>(a->nnz));
}

void gather(slu* object, sparsv* y, int count, double* work) {
  Timed timer(object, SLU_PROF_MULL);
  for (int k = 0; k < count; ++k) {
    int i = y->ind[k];
    y->val[k] = work[i];
    work[i] = 0.0;
  }
  y->nnz = count;
}

void clear_listed(sparsv* v, int m) {
  if (v->nnz > 0) {
    for (int k = 0; k < v->nnz; ++k) v->val[v->ind[k]] = 0.0;
  } else if (v->nnz < 0) {
    std::memset(v->val, 0, sizeof(double) * static_cast<size_t>(m));
  }
  v->nnz = 0;
}

// Dense FTRAN. With `upd`, the update column is kept as the packed kernels keep
// it: the spike after L and the row etas (update type 1), or the whole result
// by position (other update types, unless the caller supplies its column).
void ftran_dense(slu* object, sparsv* a, sparsv* y, int upd) {
  slu_inv* inv = object->inv;
  const int m = inv->m;
  if (upd && object->update_type == 1) {
    sparsv* own = object->own_vec;
    clear_listed(own, m);
    slu_ftranl_dd(inv, a->val);
    const double t = object->eps_nonz;
    int sc = 0;
    for (int i = 0; i < m; ++i) {
      double v = a->val[i];
      if (v > t || v < -t) {
        own->ind[sc++] = i;
        own->val[i] = v;
      }
    }
    own->nnz = sc;
    slu_ftranu_dd(inv, y->val, a->val);
  } else {
    slu_ftran_dd(inv, y->val, a->val);
  }
  y->nnz = -1;
  if (upd && object->update_type != 1 && !object->use_pivcol) {
    sparsv* u = object->upd_vec;
    std::memcpy(u->val, y->val, sizeof(double) * static_cast<size_t>(m));
    u->nnz = -1;
  }
}

}  // namespace

int slu_do_ftran_ss(slu* object, sparsv* a, sparsv* y, int upd) {
  if (unusable(object, y)) return PMERR_INTERNAL_ERROR;
  Timed timer(object, SLU_PROF_FTRAN);
  slu_inv* inv = object->inv;
  if (a->nnz < 0) {
    ftran_dense(object, a, y, upd);
    return 0;
  }
  if (a->nnz == 0) {
    y->nnz = 0;
    return 0;
  }
  clear_pending(object);
  const double t = object->eps_nonz;
  sparsv* w1 = object->wvec1;
  sparsv* w2 = object->wvec2;
  scatter(object, a, w1);
  if (object->update_type == 1) {
    sparsv* own = object->own_vec;
    if (upd) clear_listed(own, inv->m);
    int yc = slu_sftran_ss_save(inv, w2->val, y->ind, w1->val, w1->ind, a->nnz,
                                upd ? own->val : nullptr, upd ? &own->nnz : nullptr,
                                upd ? own->ind : nullptr, t);
    if (yc == 0) {
      y->nnz = 0;
      return PMERR_INTERNAL_ERROR;
    }
    gather(object, y, yc, w2->val);
    return 0;
  }
  int yc = slu_sftran_ss_save(inv, w2->val, y->ind, w1->val, w1->ind, a->nnz, nullptr, nullptr,
                              nullptr, t);
  if (yc == 0) {
    y->nnz = 0;
    return PMERR_INTERNAL_ERROR;
  }
  if (upd && !object->use_pivcol) {
    Timed mull(object, SLU_PROF_MULL);
    sparsv* u = object->upd_vec;
    clear_listed(u, inv->m);
    for (int k = 0; k < yc; ++k) {
      int i = y->ind[k];
      double v = w2->val[i];
      u->val[i] = v;
      u->ind[k] = i;
      y->val[k] = v;
      w2->val[i] = 0.0;
    }
    u->nnz = yc;
    y->nnz = yc;
    return 0;
  }
  gather(object, y, yc, w2->val);
  return 0;
}

int slu_do_ftran_sd(slu* object, sparsv* a, sparsv* y, int upd) {
  if (unusable(object, y)) return PMERR_INTERNAL_ERROR;
  Timed timer(object, SLU_PROF_FTRAN);
  slu_inv* inv = object->inv;
  const int m = inv->m;
  if (a->nnz < 0) {
    ftran_dense(object, a, y, upd);
    return 0;
  }
  if (a->nnz == 0) {
    y->nnz = 0;
    return 0;
  }
  clear_pending(object);
  sparsv* w1 = object->wvec1;
  scatter(object, a, w1);
  std::memset(y->val, 0, sizeof(double) * static_cast<size_t>(m));
  const bool save = upd && object->update_type == 1;
  sparsv* own = object->own_vec;
  if (save) clear_listed(own, m);
  int rc = slu_sftran_sd_save(inv, y->val, w1->val, w1->ind, a->nnz, save ? own->val : nullptr,
                              save ? &own->nnz : nullptr, save ? own->ind : nullptr,
                              object->eps_nonz);
  y->nnz = rc;
  if (rc != -1) return PMERR_INTERNAL_ERROR;
  if (upd && object->update_type != 1 && !object->use_pivcol) {
    sparsv* u = object->upd_vec;
    std::memcpy(u->val, y->val, sizeof(double) * static_cast<size_t>(m));
    u->nnz = -1;
  }
  return 0;
}

int slu_do_ftran_ssss(slu* object, sparsv* a1, sparsv* y1, sparsv* a2, sparsv* y2, int upd) {
  if (unusable(object, y1)) {
    y2->nnz = 0;
    return PMERR_INTERNAL_ERROR;
  }
  if (a1->nnz == 0) {
    y1->nnz = 0;
    if (a2->nnz == 0) {
      y2->nnz = 0;
      return 0;
    }
    return slu_do_ftran_ss(object, a2, y2, 0);
  }
  if (a2->nnz == 0) {
    y2->nnz = 0;
    return slu_do_ftran_ss(object, a1, y1, upd);
  }
  if (a1->nnz < 0 || a2->nnz < 0) {
    int rc1 = slu_do_ftran_ss(object, a1, y1, upd);
    int rc2 = slu_do_ftran_ss(object, a2, y2, 0);
    return rc1 != 0 ? rc1 : rc2;
  }
  Timed timer(object, SLU_PROF_FTRAN);
  slu_inv* inv = object->inv;
  clear_pending(object);
  const double t = object->eps_nonz;
  sparsv* w1 = object->wvec1;
  sparsv* w2 = object->wvec2;
  sparsv* w3 = object->wvec3;
  sparsv* w4 = object->wvec4;
  scatter(object, a1, w1);
  scatter(object, a2, w4);
  const bool save = upd && object->update_type == 1;
  sparsv* own = object->own_vec;
  if (save) clear_listed(own, inv->m);
  int c1 = 0, c2 = 0;
  slu_sftran_ssss_save(inv, w2->val, y1->ind, &c1, w3->val, y2->ind, &c2, w1->val, w1->ind,
                       a1->nnz, w4->val, w4->ind, a2->nnz, save ? own->val : nullptr,
                       save ? &own->nnz : nullptr, save ? own->ind : nullptr, t);
  int rc = 0;
  if (c1 == 0) {
    y1->nnz = 0;
    rc = PMERR_INTERNAL_ERROR;
  } else if (upd && object->update_type != 1 && !object->use_pivcol) {
    sparsv* u = object->upd_vec;
    clear_listed(u, inv->m);
    for (int k = 0; k < c1; ++k) {
      int i = y1->ind[k];
      double v = w2->val[i];
      u->val[i] = v;
      u->ind[k] = i;
      y1->val[k] = v;
      w2->val[i] = 0.0;
    }
    u->nnz = c1;
    y1->nnz = c1;
  } else {
    gather(object, y1, c1, w2->val);
  }
  if (c2 == 0) {
    y2->nnz = 0;
    rc = PMERR_INTERNAL_ERROR;
  } else {
    gather(object, y2, c2, w3->val);
  }
  return rc;
}

namespace {

void btran_dense(slu* object, sparsv* a, sparsv* y) {
  slu_inv* inv = object->inv;
  const int m = inv->m;
  std::memset(y->val, 0, sizeof(double) * static_cast<size_t>(m));
  if (y->aux2) {
    sparsv* w1 = object->wvec1;
    std::memcpy(w1->val, a->val, sizeof(double) * static_cast<size_t>(m));
    slu_btran_dd(inv, y->val, w1->val);
    y->aux1 = y->val;
  } else {
    slu_btran_dd(inv, y->val, a->val);
  }
  y->nnz = -1;
}

}  // namespace

int slu_do_btran_ss(slu* object, sparsv* a, sparsv* y) {
  if (unusable(object, y)) return PMERR_INTERNAL_ERROR;
  Timed timer(object, SLU_PROF_BTRAN);
  slu_inv* inv = object->inv;
  if (a->nnz < 0) {
    btran_dense(object, a, y);
    return 0;
  }
  if (a->nnz == 0) {
    y->nnz = 0;
    return 0;
  }
  clear_pending(object);
  sparsv* w1 = object->wvec1;
  sparsv* w2 = object->wvec2;
  scatter(object, a, w1);
  int yc = slu_sbtran_ss(inv, w2->val, y->ind, w1->val, w1->ind, a->nnz, object->eps_nonz);
  if (yc == 0) {
    y->nnz = 0;
    return PMERR_INTERNAL_ERROR;
  }
  if (y->aux2) {
    y->nnz = yc;
    y->aux1 = w2->val;
    std::memcpy(w2->ind, y->ind, sizeof(int) * static_cast<size_t>(yc));
    w2->nnz = yc;
    object->wvec2_pending = 1;
    return 0;
  }
  gather(object, y, yc, w2->val);
  return 0;
}

int slu_do_btran_sd(slu* object, sparsv* a, sparsv* y) {
  if (unusable(object, y)) return PMERR_INTERNAL_ERROR;
  Timed timer(object, SLU_PROF_BTRAN);
  slu_inv* inv = object->inv;
  if (a->nnz < 0) {
    btran_dense(object, a, y);
    return 0;
  }
  if (a->nnz == 0) {
    y->nnz = 0;
    return 0;
  }
  clear_pending(object);
  sparsv* w1 = object->wvec1;
  scatter(object, a, w1);
  std::memset(y->val, 0, sizeof(double) * static_cast<size_t>(inv->m));
  slu_sbtran_sd(inv, y->val, w1->val, w1->ind, a->nnz, object->eps_nonz);
  if (y->aux2) y->aux1 = y->val;
  y->nnz = -1;
  return 0;
}

}  // namespace pm

// CLU object: creation and sizing of the LU space, the factorization driver
// with the transposed factors, product-form updates (the eta file), the
// refactorization advice, accessors and the text dump of the factors.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "lu/clu/clu.h"
#include "pemlo.h"
#include "simplex/diag/dump_file.h"

namespace pm {

namespace {

constexpr double kTwoPowMinus52 = 2.220446049250313e-16;

// Fill growth of an average column count (shared with the kernel's U limit).
double grow_fill(double u, int m) {
  if (u < 30.0 && m <= 499) {
    const double u2 = u * u;
    return u2 * std::pow(u2, 0.25);
  }
  if (u < 30.0 && m >= 500 && m <= 2999) {
    u = std::pow(u, 1.5);
    return u * std::pow(u, 0.25);
  }
  if (m <= 9999) return u * std::pow(u, 0.25);
  return u;
}

// Units taken by one eta of length b.
long long eta_units(int b) { return 3LL * b + b / 2 + 1; }

}  // namespace

bool clu_obtain_space(LuSpace* lusp, long long capacity) {
  lusp->ints.reset();
  lusp->words.reset();
  if (capacity < 1 || capacity > 2000000000LL) return false;
  lusp->ints.reset(new (std::nothrow) int[static_cast<size_t>(capacity)]);
  lusp->words.reset(new (std::nothrow) double[static_cast<size_t>(capacity)]);
  if (!lusp->ints || !lusp->words) {
    lusp->ints.reset();
    lusp->words.reset();
    lusp->capacity = 0;
    lusp->bottom = 0;
    lusp->top = 0;
    return false;
  }
  lusp->capacity = static_cast<int>(capacity);
  lusp->bottom = 0;
  lusp->top = lusp->capacity - 1;
  return true;
}

void clu_dealloc(::clu* object) {
  if (!object) return;
  object->lusp = LuSpace{};
  object->lcol.clear();
  object->lrow.clear();
  object->ucol.clear();
  object->urow.clear();
  object->eta.clear();
  object->etadiag.clear();
  object->etahead.clear();
  object->etanodelen.clear();
  object->prow.clear();
  object->pcol.clear();
  object->etacnt.clear();
  object->etaacc.clear();
  object->dwork.clear();
  object->mark.clear();
  object->list.clear();
  object->ring.clear();
  object->neta = 0;
  object->lu_stat = CLU_NOT_FACTORED;
}

::clu* clu_create(const spcol* columns, int m, int n, int nnz, int palloc, int refac_freq,
                  int* status) {
  (void)columns;
  int dummy = 0;
  if (!status) status = &dummy;
  *status = PMERR_OUT_OF_MEMORY;
  if (m < 0 || n < 0) {
    *status = PMERR_INTERNAL_ERROR;
    return nullptr;
  }
  ::clu* object = new (std::nothrow)::clu();
  if (!object) return nullptr;
  object->m = m;
  object->n = n;
  object->maxeta = std::max(refac_freq, 20);
  object->maxeta = std::max(object->maxeta, static_cast<int>(std::pow(static_cast<double>(m), 0.7)));
  object->tol = kTwoPowMinus52;
  object->lu_stat = CLU_NOT_FACTORED;
  const size_t um = static_cast<size_t>(m);
  const size_t ue = static_cast<size_t>(object->maxeta);
  try {
    object->lcol.resize(um);
    object->lrow.resize(um);
    object->ucol.resize(um);
    object->urow.resize(um);
    object->eta.resize(ue);
    object->etadiag.assign(ue, -1);
    object->etanodelen.assign(ue, 0);
    object->etahead.assign(um, -1);
    object->prow.assign(um, 0);
    object->pcol.assign(um, 0);
    object->mark.assign(um, 0);
    object->list.assign(um, 0);
    object->etacnt.assign(ue + 1, 0);
    object->etaacc.assign(ue + 1, 0.0);
    object->dwork.assign(um, 0.0);
    object->ring.assign(um + ue + 1, -1);
  } catch (const std::bad_alloc&) {
    clu_dealloc(object);
    return object;
  }
  // LU space from a fill estimate.
  double u = n > m ? static_cast<double>(nnz) / std::max(n, 1)
                   : static_cast<double>(nnz + m) / std::max(n + m, 1);
  u = grow_fill(u, m);
  long long v = n > m ? static_cast<long long>(m * u) : static_cast<long long>(u * n + (m - n));
  const long long lo = std::min(m, n), hi = std::max(m, n);
  long long e = m > 100 ? (4LL * lo * nnz) / (hi + 1) : (10LL * lo * nnz) / (hi + 1);
  long long f = std::max(e, v);
  long long a = n > m ? nnz / std::max(n, 1) : (nnz + m) / std::max(n + m, 1);
  long long g = 4 * f + a * 2LL * palloc * m;
  long long count = (3 * ((4 * g) / 3 + 2)) / 4 + 3;
  bool probed = false;
  for (int probe = 0; probe < 10; ++probe) {
    long long bytes = 24LL * (n + m) + 12LL * (nnz + count) + 10000;
    char* p = new (std::nothrow) char[static_cast<size_t>(bytes)];
    if (p) {
      delete[] p;
      probed = true;
      break;
    }
    count = (3 * count) / 4 + 3;
  }
  if (!probed || !clu_obtain_space(&object->lusp, count)) {
    clu_dealloc(object);
    return object;
  }
  *status = 0;
  return object;
}

void clu_delete(::clu** object) {
  if (!object || !*object) return;
  delete *object;
  *object = nullptr;
}

int lutpos(int m, const CluList* source, CluList* destination, LuSpace* lusp) {
  long long g = 0;
  for (int r = 0; r < m; ++r) g += source[r].len;
  if (g > static_cast<long long>(lusp->top) - lusp->bottom) {
    // Grow, never shrink: a smaller pool would make the factorization run
    // out of space again and the two would take turns forever.
    if (!clu_obtain_space(lusp, static_cast<long long>(lusp->capacity) + 2 * g + 45LL * m))
      return CLU_NO_MEMORY;
    return CLU_OUT_OF_SPACE;
  }
  std::vector<int> length(static_cast<size_t>(m), 0);
  for (int r = 0; r < m; ++r)
    for (int t = 0; t < source[r].len; ++t) ++length[static_cast<size_t>(source[r].ind[t])];
  int unit = lusp->bottom;
  for (int p = 0; p < m; ++p) {
    destination[p].len = 0;
    destination[p].ind = lusp->ints.get() + unit;
    destination[p].val = lusp->words.get() + unit;
    unit += length[static_cast<size_t>(p)];
  }
  lusp->bottom = unit;
  for (int r = 0; r < m; ++r) {
    if (source[r].len == 0) continue;
    CluList& d = destination[source[r].ind[0]];
    d.ind[d.len] = r;
    d.val[d.len] = source[r].val[0];
    ++d.len;
  }
  for (int r = 0; r < m; ++r)
    for (int t = 1; t < source[r].len; ++t) {
      CluList& d = destination[source[r].ind[t]];
      d.ind[d.len] = r;
      d.val[d.len] = source[r].val[t];
      ++d.len;
    }
  return CLU_OK;
}

int clu_tpos(::clu* object) {
  if (!object) return CLU_ERROR;
  const int m = object->m;
  int status = lutpos(m, object->urow.data(), object->ucol.data(), &object->lusp);
  if (status != 0) return status;
  status = lutpos(m, object->lcol.data(), object->lrow.data(), &object->lusp);
  if (status != 0) return status;
  long long unnz = 0, lnnz = 0;
  for (int r = 0; r < m; ++r) {
    unnz += object->urow[static_cast<size_t>(r)].len;
    lnnz += object->lcol[static_cast<size_t>(r)].len;
  }
  object->unnz = static_cast<int>(unnz);
  object->lnnz = static_cast<int>(lnnz);
  if (m > 0) {
    const double avg = static_cast<double>(lnnz) / m;
    object->densf = static_cast<int>(std::min(static_cast<double>(m), 5.0 * avg * avg));
  } else {
    object->densf = 0;
  }
  if (object->neta > 0) {
    object->npcand = std::max(10, static_cast<int>(0.5 * object->pnnz / object->neta));
  } else {
    object->npcand = 10;
  }
  object->neta = 0;
  object->etalen = 0;
  std::fill(object->etahead.begin(), object->etahead.end(), -1);
  return CLU_OK;
}

int clu_fact(::clu* object, const spcol* columns, const int* head) {
  if (!object) return CLU_ERROR;
  if (object->lu_stat == CLU_NO_MEMORY && !object->lusp.ints) return CLU_NO_MEMORY;
  long long pnnz = 0;
  for (int k = 0; k < object->neta; ++k) pnnz += object->eta[static_cast<size_t>(k)].len;
  object->pnnz = static_cast<int>(pnnz);
  for (;;) {
    LuSpace& lusp = object->lusp;
    lusp.bottom = 0;
    lusp.top = lusp.capacity - 1;
    int status = lufac(object->m, object->n, columns, head, object->urow.data(),
                       object->lcol.data(), object->prow.data(), object->pcol.data(), object->tol,
                       &lusp, object->ratrange);
    object->nlufac += 1;
    if (status == CLU_OUT_OF_SPACE) {
      if (!clu_obtain_space(&lusp, 2LL * std::max(lusp.capacity, 1))) {
        object->lu_stat = CLU_NO_MEMORY;
        return CLU_NO_MEMORY;
      }
      continue;
    }
    if (status == CLU_SINGULAR) {
      object->lu_stat = CLU_OUT_OF_SPACE;
      return CLU_SINGULAR;
    }
    status = clu_tpos(object);
    if (status == CLU_OUT_OF_SPACE) continue;
    object->nfact += 1;
    object->nfact_copy = object->nfact;
    object->lu_stat = status == 0 ? CLU_OK : CLU_NO_MEMORY;
    return status;
  }
}

int clu_update(::clu* object, int sign, const sparsv* col, int r, int b, double x) {
  if (!object || !col || r < 0 || r >= object->m || !std::isfinite(x) || x == 0.0)
    return CLU_ERROR;
  LuSpace& lusp = object->lusp;
  {
    // The node stride must cover every stored entry: a short (or unset)
    // count from the caller is raised to the column's own count.
    const int m = object->m;
    int stored = 1;
    if (col->nnz < 0) {
      for (int i = 0; i < m; ++i)
        if (i != r && std::fabs(col->val[i]) > object->tol) ++stored;
    } else {
      for (int t = 0; t < col->nnz; ++t)
        if (col->ind[t] != r) ++stored;
    }
    b = std::max(b, stored);
  }
  if (object->neta >= object->maxeta) {
    object->lu_stat = CLU_OUT_OF_SPACE;
    return CLU_OUT_OF_SPACE;
  }
  const long long need = eta_units(b);
  const long long room = static_cast<long long>(lusp.top) - lusp.bottom - (lusp.bottom & 1);
  if (need < room) {
    const double* v = col->val;
    const int m = object->m;
    object->etalen += b;
    const int k = object->neta;
    const int base = lusp.bottom + (lusp.bottom & 1);
    CluEta& e = object->eta[static_cast<size_t>(k)];
    e.r = r;
    e.len = 0;
    e.base = base;
    e.ind = lusp.ints.get() + base;
    e.val = lusp.words.get() + base;
    object->etanodelen[static_cast<size_t>(k)] = b;
    lusp.bottom = static_cast<int>(base + need);
    int* ints = lusp.ints.get();
    auto add = [&](int row, double value) {
      const int u = base + e.len;
      e.ind[e.len] = row;
      e.val[e.len] = value;
      ints[u + b] = object->etahead[static_cast<size_t>(row)];
      object->etahead[static_cast<size_t>(row)] = u;
      ++e.len;
    };
    add(r, 1.0 / x);
    object->etadiag[static_cast<size_t>(k)] = base;
    const double y = sign ? 1.0 / (-x) : 1.0 / x;
    if (col->nnz < 0) {
      for (int i = 0; i < m; ++i)
        if (i != r && std::fabs(v[i]) > object->tol) add(i, -v[i] * y);
    } else {
      for (int t = 0; t < col->nnz; ++t)
        if (col->ind[t] != r) add(col->ind[t], -v[t] * y);
    }
    object->neta += 1;
    return CLU_OK;
  }
  if (object->neta > 30) {
    object->lu_stat = CLU_OUT_OF_SPACE;
    return CLU_OUT_OF_SPACE;
  }
  const int m = object->m;
  const long long h = m < 10LL * b ? std::max(b, 5) : std::max(m / 10, 5);
  if (!clu_obtain_space(&lusp, static_cast<long long>(lusp.capacity) + 100 * h)) {
    object->lu_stat = CLU_NO_MEMORY;
    return CLU_NO_MEMORY;
  }
  object->lu_stat = CLU_OUT_OF_SPACE;
  return CLU_OUT_OF_SPACE;
}

int clu_get_wfact(const ::clu* object, int refac_freq, int refac_min) {
  if (!object) return WFACT_NO;
  if (object->neta == refac_freq) return WFACT_REFACT;
  if (object->neta <= 2 * refac_min) return WFACT_NO;
  const double m = object->m;
  const double fill = object->lnnz + object->unnz - 1.5 * m;
  if (2.0 * m * object->etalen - fill * fill > 0.0 && object->neta >= std::pow(m, 0.45))
    return WFACT_DENSETA;
  return WFACT_NO;
}

int clu_eta_size(const ::clu* object) { return object ? object->neta : 0; }

void clu_eta_roll(::clu* object, int k) {
  if (object) object->neta += k;
}

void clu_reset_lusp(::clu* object) {
  if (!object) return;
  object->lusp.bottom = 0;
  object->lusp.top = object->lusp.capacity - 1;
}

int clu_num_lnonz(const ::clu* object) { return object ? object->lnnz : 0; }
int clu_num_unonz(const ::clu* object) { return object ? object->unnz : 0; }
int clu_num_pnonz(const ::clu* object) { return object ? object->pnnz : 0; }
int clu_get_npcand(const ::clu* object) { return object ? object->npcand : 0; }
int clu_get_lu_stat(const ::clu* object) { return object ? object->lu_stat : CLU_NOT_FACTORED; }
int clu_get_rank(const ::clu* object) { return object ? object->m : 0; }
double clu_get_rcond(const ::clu* object) {
  (void)object;
  return 1.0;
}

int clu_get_iinfo(const ::clu* object, int key, int* value) {
  if (!object || !value) return -1;
  switch (key) {
    case 3004: *value = object->nfact; return 0;
    case 3005: *value = object->nfact_copy; return 0;
    case 3006: *value = object->nlufac; return 0;
    case 3007: *value = 1; return 0;
    default: return -1;
  }
}

int clu_get_dpar(const ::clu* object, int id, double* value) {
  if (!object || !value) return PMERR_INFO_NOT_AVAILABLE;
  switch (id) {
    case 2400: *value = object->reported[0]; return 0;
    case 2401: *value = object->tol; return 0;
    case 2402: *value = object->reported[1]; return 0;
    case 2403: *value = object->reported[2]; return 0;
    default: return PMERR_INFO_NOT_AVAILABLE;
  }
}

int clu_set_ipar(::clu* object, int id, int value) {
  (void)object;
  (void)id;
  (void)value;
  return 0;
}

int clu_set_dpar(::clu* object, int id, double value) {
  (void)object;
  (void)id;
  (void)value;
  return 0;
}

int clu_print_fact(const ::clu* object, const char* path, const spcol* columns, const int* head) {
  if (!object || !path) return -1;
  std::FILE* f = dump_fopen(path, "wt");  // a debug dump: never through a symbolic link
  if (!f) return -1;
  const int m = object->m;
  for (int i = 0; i < m; ++i) {
    const spcol& c = columns[head[i]];
    for (int t = 0; t < c.len; ++t)
      std::fprintf(f, "%s, %5d, %5d, %32.16e\n", "A", c.ind[t], i, c.val[t]);
  }
  for (int k = 0; k < m; ++k)
    std::fprintf(f, "%s, %5d, %5d, %32d\n", "P", k, k, object->prow[static_cast<size_t>(k)]);
  for (int k = 0; k < m; ++k)
    std::fprintf(f, "%s, %5d, %5d, %32d\n", "Q", k, k, object->pcol[static_cast<size_t>(k)]);
  for (int r = 0; r < m; ++r) {
    const CluList& u = object->urow[static_cast<size_t>(r)];
    if (u.len > 0) std::fprintf(f, "%s, %5d, %5d, %32.16e\n", "D", r, u.ind[0], u.val[0]);
  }
  for (int r = 0; r < m; ++r) {
    const CluList& l = object->lcol[static_cast<size_t>(r)];
    for (int t = 0; t < l.len; ++t)
      std::fprintf(f, "%s, %5d, %5d, %32.16e\n", "L", r, l.ind[t], l.val[t]);
  }
  for (int p = 0; p < m; ++p) {
    const CluList& u = object->ucol[static_cast<size_t>(p)];
    for (int t = 0; t < u.len; ++t)
      std::fprintf(f, "%s, %5d, %5d, %32.16e\n", "U", p, u.ind[t], u.val[t]);
  }
  std::fclose(f);
  return 0;
}

}  // namespace pm

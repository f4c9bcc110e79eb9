// Construction and release of the integer data of a MIP (`ipdata`): the
// integer columns in search order (binaries first), the column-to-position
// map with room for later columns and row slots, the integer bounds rounded
// to int32 with a rounding tolerance, and with the extended option the
// pseudo-cost arrays seeded from the costs.
#include "mip/data/ipdata.h"

#include <cmath>
#include <vector>

#include "core/alloc.h"
#include "mip/data/lpdata.h"
#include "pemlo.h"

namespace pm {

namespace {

// A finite double bound outside these has no int32 value.
constexpr double kInt32Max = 2147483647.0;
constexpr double kInt32Min = -2147483648.0;

// Rounds a bound to the integer it stands for: x +- rtol truncated toward
// zero, corrected by one when that moved more than 10 rtol past x in the
// given direction (lower: up, upper: down).
int round_bound(double x, double rtol, bool lower) {
  const double shifted = x >= 0 ? x + rtol : x - rtol;
  double k = std::trunc(shifted);
  if (lower && k < x - 10 * rtol) k += 1;
  if (!lower && k > x + 10 * rtol) k -= 1;
  return static_cast<int>(k);
}

}  // namespace

int ipdata_allocate(ModelRecord* model, const lpdata* lp, int extended, int extra_rows,
                    int extra_cols, ::ipdata* ipd, int force, int* nonint_out, double tol,
                    double rtol) {
  if (!ipd || !lp) return PMERR_NULL_POINTER;
  if (nonint_out) *nonint_out = 0;
  *ipd = ::ipdata{};
  if (extra_rows < 0 || extra_cols < 0) return PMERR_INTERNAL_ERROR;
  ipd->extra_ints = extra_cols;
  const int n = lp->ncols, m = lp->nrows;
  double* work = nullptr;
  char* types = nullptr;
  auto release = [&] {
    pm_free(&work);
    pm_free(&types);
  };
  if (DoubleCalloc(&work, 3 * static_cast<alloc_count>(n) + 1, PM_HERE) != 0 ||
      CharCalloc(&types, static_cast<alloc_count>(n) + 1, PM_HERE) != 0) {
    release();
    return PMERR_OUT_OF_MEMORY;
  }
  double* lb = work;
  double* ub = work + n;
  double* cost = work + 2 * n;
  if (PMgetVarType(model, types) != 0 ||
      PMgetLPData(model, nullptr, nullptr, cost, nullptr, nullptr, nullptr, nullptr, nullptr,
                  nullptr, lb, ub) != 0) {
    release();
    return PMERR_INTERNAL_ERROR;
  }
  int nint = 0, nbin = 0;
  for (int j = 0; j < n; ++j) {
    if (types[j] == 'C') continue;
    ++nint;
    if (types[j] == 'B' || (lb[j] == 0.0 && ub[j] == 1.0)) {
      types[j] = 'B';
      ++nbin;
    }
    // A finite bound beyond the int32 range cannot be held.
    if (lb[j] > kInt32Max || ub[j] < kInt32Min) {
      release();
      return PMERR_INTERNAL_ERROR;
    }
  }
  if (nint == 0 && !force) {
    release();
    return 0;
  }
  const alloc_count L = static_cast<alloc_count>(nint) + static_cast<alloc_count>(extra_cols);
  const alloc_count block = (extended ? 13 : 4) * L + 1;
  const alloc_count map = static_cast<alloc_count>(n) + static_cast<alloc_count>(extra_cols) +
                          static_cast<alloc_count>(m) + static_cast<alloc_count>(extra_rows);
  if (block > 2147483647u || map >= 2147483647u ||
      IntCalloc(&ipd->int_list, block, PM_HERE) != 0 ||
      IntCalloc(&ipd->col2int, map + 1, PM_HERE) != 0) {
    release();
    ipdata_delete(ipd);
    return PMERR_OUT_OF_MEMORY;
  }
  ipd->nint = nint;
  ipd->nbin = nbin;
  ipd->extra_ints = extra_cols;
  ipd->iblock_size = static_cast<int>(block);
  ipd->list_cap = static_cast<int>(L);
  ipd->map_cap = static_cast<int>(map);
  const int l = static_cast<int>(L);
  ipd->int_lb = ipd->int_list + l;
  ipd->int_ub = ipd->int_lb + l;
  ipd->int_work = ipd->int_ub + l;
  if (extended) {
    ipd->pc_cnt_up = ipd->int_work + l;
    ipd->pc_cnt_dn = ipd->pc_cnt_up + l;
    ipd->iobj_a = reinterpret_cast<float*>(ipd->pc_cnt_dn + l);
    ipd->iobj_b = ipd->iobj_a + l;
    ipd->pc_hist_up = ipd->iobj_b + l;
    ipd->pc_hist_dn = ipd->pc_hist_up + 2 * l;
    ipd->int_work2 = reinterpret_cast<int*>(ipd->pc_hist_dn + 2 * l);
  }
  ipd->cont_obj_zero = 1;
  ipd->n_int_obj = 0;
  for (int k = n; k < ipd->map_cap; ++k) ipd->col2int[k] = -1;
  const float sign = lp->obj_sense == -1 ? -1.0f : 1.0f;
  int next_bin = 0, next_gen = nbin;
  int nonint = 0;
  for (int j = 0; j < n; ++j) {
    ipd->col2int[j] = -1;
    const double c = cost[j];
    if (types[j] == 'C') {
      if (std::fabs(c) > tol) ipd->cont_obj_zero = 0;
      continue;
    }
    if (std::fabs(c) > tol) ++ipd->n_int_obj;
    const int p = types[j] == 'B' ? next_bin++ : next_gen++;
    ipd->int_list[p] = j;
    ipd->col2int[j] = p;
    if (lb[j] <= kIpdataLbInfinite) {
      ipd->int_lb[p] = kIntMinusInf;
    } else {
      const int k = round_bound(lb[j], rtol, true);
      ipd->int_lb[p] = k;
      if (std::fabs(k - lb[j]) > tol) nonint = 1;
    }
    if (ub[j] >= kIpdataUbInfinite) {
      ipd->int_ub[p] = kIntPlusInf;
    } else {
      const int k = round_bound(ub[j], rtol, false);
      ipd->int_ub[p] = k;
      if (std::fabs(k - ub[j]) > tol) nonint = 1;
    }
    if (extended) ipd->iobj_a[p] = ipd->iobj_b[p] = sign * static_cast<float>(c);
  }
  if (nonint_out) *nonint_out = nonint;
  release();
  return 0;
}

void ipdata_delete(::ipdata* ipd) {
  if (!ipd) return;
  pm_free(&ipd->int_thresh);
  pm_free(&ipd->aux_buf);
  pm_free(&ipd->int_list);
  pm_free(&ipd->col2int);
  pm_free(&ipd->pc_est);
  *ipd = ::ipdata{};
}

int ipdata_count_ints(ModelRecord* model) {
  int n = 0;
  if (PMgetDimensions(model, &n, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr, nullptr, nullptr) != 0)
    return -1;
  char* types = nullptr;
  if (CharCalloc(&types, static_cast<alloc_count>(n) + 1, PM_HERE) != 0) return -1;
  int count = -1;
  if (PMgetVarType(model, types) == 0) {
    count = 0;
    for (int j = 0; j < n; ++j) count += types[j] != 'C';
  }
  pm_free(&types);
  return count;
}

int ipdate_reallocate_var_num(::ipdata* ipd, int k) {
  if (ipd->map_cap >= k) return 1;
  const alloc_count size = static_cast<alloc_count>(k) + 1000;
  if (size >= 2147483647u) return 0;
  int* grown = nullptr;
  if (IntMalloc(&grown, size, PM_HERE) != 0) return 0;  // the old map stays valid
  for (int t = 0; t < ipd->map_cap; ++t) grown[t] = ipd->col2int[t];
  for (alloc_count t = static_cast<alloc_count>(ipd->map_cap); t < size; ++t) grown[t] = -1;
  pm_free(&ipd->col2int);
  ipd->col2int = grown;
  ipd->map_cap = static_cast<int>(size);
  return 1;
}

}  // namespace pm

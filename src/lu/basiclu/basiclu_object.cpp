// The kernel object: owns the stores and the factor arrays, answers the
// kernel's memory requests by growing the arrays and repeating the call.
#include <exception>
#include <new>

#include "lu/basiclu/lu_internal.h"

namespace pm {

namespace {

bool usable(const basiclu_object* obj) {
  return obj && !obj->istore.empty() && !obj->xstore.empty();
}

lu_int dimension(const basiclu_object* obj) {
  return static_cast<lu_int>(obj->xstore[BASICLU_DIM]);
}

template <typename T>
bool grow(std::vector<T>& array, std::size_t size) {
  try {
    array.resize(size);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

// Grows L, U and W by the missing counts times the growth factor.
lu_int answer_memory_request(basiclu_object* obj) {
  double* xstore = obj->xstore.data();
  const double g = obj->realloc_factor > 1.0 ? obj->realloc_factor : 1.0;
  struct Pair {
    std::vector<lu_int>* index;
    std::vector<double>* value;
    lu_int capacity_entry, extra_entry;
  } pairs[3] = {{&obj->Li, &obj->Lx, BASICLU_L_CAPACITY, BASICLU_EXTRA_L},
                {&obj->Ui, &obj->Ux, BASICLU_U_CAPACITY, BASICLU_EXTRA_U},
                {&obj->Wi, &obj->Wx, BASICLU_W_CAPACITY, BASICLU_EXTRA_W}};
  for (const Pair& pr : pairs) {
    const double extra = xstore[pr.extra_entry];
    if (!(extra >= 1.0)) continue;
    const double wanted =
        static_cast<double>(static_cast<std::int64_t>(extra) +
                            static_cast<std::int64_t>(xstore[pr.capacity_entry])) *
        g;
    if (!(wanted < 2147483647.0)) return BASICLU_NO_MEMORY;
    const auto n = static_cast<std::size_t>(static_cast<lu_int>(wanted));
    if (!grow(*pr.index, n)) return BASICLU_NO_MEMORY;
    if (!grow(*pr.value, n)) return BASICLU_NO_MEMORY;
    xstore[pr.capacity_entry] = static_cast<double>(n);
  }
  return BASICLU_OK;
}

void clear_result(basiclu_object* obj) {
  if (obj->nzlhs == 0) return;
  const lu_int m = dimension(obj);
  const lu_int nz_dense = static_cast<lu_int>(m * obj->xstore[BASICLU_SPARSE_THRESHOLD]);
  if (obj->nzlhs > nz_dense || obj->nzlhs < 0) {
    for (lu_int i = 0; i < m; i++) obj->lhs[i] = 0.0;
  } else {
    for (lu_int k = 0; k < obj->nzlhs; k++) obj->lhs[obj->ilhs[k]] = 0.0;
  }
  obj->nzlhs = 0;
}

}  // namespace

lu_int basiclu_obj_initialize(basiclu_object* obj, lu_int m) {
  if (!obj) return BASICLU_MISSING_ARGUMENT;
  if (m < 0) return BASICLU_BAD_ARGUMENT;
  basiclu_obj_free(obj);
  obj->nzlhs = 0;
  if (m == 0) return BASICLU_OK;
  try {
    obj->istore.assign(static_cast<std::size_t>(basiclu_istore_size(m)), 0);
    obj->xstore.assign(static_cast<std::size_t>(basiclu_xstore_size(m)), 0.0);
    obj->Li.assign(m, 0);
    obj->Ui.assign(m, 0);
    obj->Wi.assign(m, 0);
    obj->Lx.assign(m, 0.0);
    obj->Ux.assign(m, 0.0);
    obj->Wx.assign(m, 0.0);
    obj->lhs.assign(m, 0.0);
    obj->ilhs.assign(m, 0);
  } catch (const std::exception&) {
    basiclu_obj_free(obj);
    obj->nzlhs = 0;
    return BASICLU_NO_MEMORY;
  }
  obj->nzlhs = 0;
  obj->realloc_factor = 1.5;
  lu_initialize(m, obj->istore.data(), obj->xstore.data());
  obj->xstore[BASICLU_L_CAPACITY] = m;
  obj->xstore[BASICLU_U_CAPACITY] = m;
  obj->xstore[BASICLU_W_CAPACITY] = m;
  return BASICLU_OK;
}

void basiclu_obj_free(basiclu_object* obj) {
  if (!obj) return;
  std::vector<lu_int>().swap(obj->istore);
  std::vector<double>().swap(obj->xstore);
  std::vector<lu_int>().swap(obj->Li);
  std::vector<lu_int>().swap(obj->Ui);
  std::vector<lu_int>().swap(obj->Wi);
  std::vector<double>().swap(obj->Lx);
  std::vector<double>().swap(obj->Ux);
  std::vector<double>().swap(obj->Wx);
  std::vector<double>().swap(obj->lhs);
  std::vector<lu_int>().swap(obj->ilhs);
  obj->nzlhs = -1;
}

lu_int basiclu_obj_factorize(basiclu_object* obj, const lu_int* Bbegin, const lu_int* Bend,
                             const lu_int* Bi, const double* Bx) {
  if (!usable(obj)) return BASICLU_BAD_OBJECT;
  lu_int status = basiclu_factorize(obj->istore.data(), obj->xstore.data(), obj->Li.data(),
                                    obj->Lx.data(), obj->Ui.data(), obj->Ux.data(),
                                    obj->Wi.data(), obj->Wx.data(), Bbegin, Bend, Bi, Bx, 0);
  while (status == BASICLU_MORE_MEMORY) {
    if (answer_memory_request(obj) != BASICLU_OK) return BASICLU_NO_MEMORY;
    status = basiclu_factorize(obj->istore.data(), obj->xstore.data(), obj->Li.data(),
                               obj->Lx.data(), obj->Ui.data(), obj->Ux.data(), obj->Wi.data(),
                               obj->Wx.data(), Bbegin, Bend, Bi, Bx, 1);
  }
  return status;
}

lu_int basiclu_obj_get_factors(basiclu_object* obj, lu_int* rowperm, lu_int* colperm,
                               lu_int* Lcolptr, lu_int* Lrowidx, double* Lvalue,
                               lu_int* Ucolptr, lu_int* Urowidx, double* Uvalue) {
  if (!usable(obj)) return BASICLU_BAD_OBJECT;
  return basiclu_get_factors(obj->istore.data(), obj->xstore.data(), obj->Li.data(),
                             obj->Lx.data(), obj->Ui.data(), obj->Ux.data(), obj->Wi.data(),
                             obj->Wx.data(), rowperm, colperm, Lcolptr, Lrowidx, Lvalue, Ucolptr,
                             Urowidx, Uvalue);
}

lu_int basiclu_obj_solve_dense(basiclu_object* obj, const double* rhs, double* lhs, char trans) {
  if (!usable(obj)) return BASICLU_BAD_OBJECT;
  return basiclu_solve_dense(obj->istore.data(), obj->xstore.data(), obj->Li.data(),
                             obj->Lx.data(), obj->Ui.data(), obj->Ux.data(), obj->Wi.data(),
                             obj->Wx.data(), rhs, lhs, trans);
}

lu_int basiclu_obj_solve_sparse(basiclu_object* obj, lu_int nrhs, const lu_int* irhs,
                                const double* xrhs, char trans) {
  if (!usable(obj)) return BASICLU_BAD_OBJECT;
  clear_result(obj);
  return basiclu_solve_sparse(obj->istore.data(), obj->xstore.data(), obj->Li.data(),
                              obj->Lx.data(), obj->Ui.data(), obj->Ux.data(), obj->Wi.data(),
                              obj->Wx.data(), nrhs, irhs, xrhs, &obj->nzlhs, obj->ilhs.data(),
                              obj->lhs.data(), trans);
}

lu_int basiclu_obj_solve_for_update(basiclu_object* obj, lu_int nrhs, const lu_int* irhs,
                                    const double* xrhs, char trans, lu_int want_solution) {
  if (!usable(obj)) return BASICLU_BAD_OBJECT;
  clear_result(obj);
  lu_int status;
  for (;;) {
    status = basiclu_solve_for_update(
        obj->istore.data(), obj->xstore.data(), obj->Li.data(), obj->Lx.data(), obj->Ui.data(),
        obj->Ux.data(), obj->Wi.data(), obj->Wx.data(), nrhs, irhs, xrhs,
        want_solution ? &obj->nzlhs : nullptr, obj->ilhs.data(), obj->lhs.data(), trans);
    if (status != BASICLU_MORE_MEMORY) break;
    if (answer_memory_request(obj) != BASICLU_OK) return BASICLU_NO_MEMORY;
  }
  return status;
}

lu_int basiclu_obj_update(basiclu_object* obj, double xtbl) {
  if (!usable(obj)) return BASICLU_BAD_OBJECT;
  lu_int status;
  for (;;) {
    status = basiclu_update(obj->istore.data(), obj->xstore.data(), obj->Li.data(),
                            obj->Lx.data(), obj->Ui.data(), obj->Ux.data(), obj->Wi.data(),
                            obj->Wx.data(), xtbl);
    if (status != BASICLU_MORE_MEMORY) break;
    if (answer_memory_request(obj) != BASICLU_OK) return BASICLU_NO_MEMORY;
  }
  return status;
}

lu_int basiclu_obj_get_singularity_count(basiclu_object* obj, lu_int* count) {
  if (!obj || !obj->lu_ptr) return BASICLU_BAD_OBJECT;
  if (!count) return BASICLU_MISSING_ARGUMENT;
  if (obj->lu_ptr->status != 0) return BASICLU_BAD_CALL;
  *count = obj->lu_ptr->nsing;
  return BASICLU_OK;
}

lu_int basiclu_obj_get_singularity_at(basiclu_object* obj, lu_int k, lu_int* row, lu_int* col) {
  if (!obj || !obj->lu_ptr) return BASICLU_BAD_OBJECT;
  if (!row || !col) return BASICLU_MISSING_ARGUMENT;
  const basiclu_singular_record* rec = obj->lu_ptr;
  if (rec->status != 0 || rec->nsing == 0) return BASICLU_BAD_CALL;
  if (k < 0 || k >= rec->nsing || !rec->sing_row_idx || !rec->sing_col_idx)
    return BASICLU_BAD_ARGUMENT;
  *row = rec->sing_row_idx[k];
  *col = rec->sing_col_idx[k];
  return BASICLU_OK;
}

}  // namespace pm

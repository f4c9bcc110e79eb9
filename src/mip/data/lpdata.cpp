// Construction and release of the MIP side's copy of a model (`lpdata`):
// reads the model through the public getters (and its cost vector and
// semidefinite blocks directly), marks nonlinear, conic and semidefinite
// structure, builds the matrix by columns and by rows, the sparse objective
// row and, on request, the objective classes that group columns of equal
// cost. The record never writes to the model.
#include "mip/data/lpdata.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/alloc.h"
#include "model/getters/matrix_views.h"
#include "model/record/model.h"
#include "pemlo.h"

namespace pm {

namespace {

constexpr double kObjThresholdFloor = 1e-10;
constexpr int kClassCountFloor = 1000;  // integer weights below max(n, this) are counted

// Type letters of a row to its sign.
int sign_of_type(char t) {
  switch (t) {
    case 'G': return kRowSignG;
    case 'L': return kRowSignL;
    case 'N': return kRowSignFree;
    default: return kRowSignE;
  }
}

// Makes sure the column and row flag arrays exist (C + 1 and R + 1 words).
int ensure_flags(lpdata* lp, int C, int R) {
  if (!lp->col_flags && IntCalloc(&lp->col_flags, static_cast<alloc_count>(C) + 1, PM_HERE) != 0)
    return PMERR_OUT_OF_MEMORY;
  if (!lp->row_flags && IntCalloc(&lp->row_flags, static_cast<alloc_count>(R) + 1, PM_HERE) != 0)
    return PMERR_OUT_OF_MEMORY;
  return 0;
}

// Step 4: quadratic terms flag their rows and columns.
int mark_quadratic(lpdata* lp, ModelRecord* model, int nqc, int C, int R) {
  if (ensure_flags(lp, C, R) != 0) return PMERR_OUT_OF_MEMORY;
  std::vector<int> rows(nqc), first(nqc), second(nqc);
  if (PMgetQCData(model, rows.data(), first.data(), second.data(), nullptr) != 0)
    return PMERR_INTERNAL_ERROR;
  for (int k = 0; k < nqc; ++k) {
    if (rows[k] == -1) {
      ++lp->obj_nnonlin;
    } else if (rows[k] >= 0 && rows[k] <= R) {
      lp->row_flags[rows[k]] |= kRowFlagNonlinear;
    }
    if (first[k] >= 0 && first[k] <= C) lp->col_flags[first[k]] |= kColFlagNonlinear;
    if (second[k] >= 0 && second[k] <= C) lp->col_flags[second[k]] |= kColFlagNonlinear;
    ++lp->n_qc_terms;
  }
  lp->has_nonlin = 1;
  return 0;
}

// Step 5: cone members; a cone that cannot be read or has no members is skipped.
int mark_cones(lpdata* lp, ModelRecord* model, int C, int R) {
  if (ensure_flags(lp, C, R) != 0) return PMERR_OUT_OF_MEMORY;
  std::vector<int> members;
  for (int k = 0; k < lp->ncones; ++k) {
    char type = 0;
    int count = 0;
    if (PMgetConeDatai(model, k, &type, nullptr, &count, nullptr) != 0 || count <= 0) continue;
    members.assign(static_cast<size_t>(count), 0);
    if (PMgetConeDatai(model, k, &type, nullptr, &count, members.data()) != 0) continue;
    const int leaders = type == 'Q' ? 1 : type == 'R' ? 2 : 0;
    for (int t = 0; t < count; ++t) {
      const int j = members[t];
      if (j < 0 || j > C) continue;
      lp->col_flags[j] |= t < leaders ? (kColFlagConeLead | kColFlagNonlinear)
                                      : (kColFlagConeMember | kColFlagNonlinear);
      ++lp->n_cone_members;
    }
  }
  lp->has_nonlin = 1;
  return 0;
}

// Step 6: entries of semidefinite blocks, read from the model record.
int mark_posd(lpdata* lp, ModelRecord* model, int C, int R) {
  if (ensure_flags(lp, C, R) != 0) return PMERR_OUT_OF_MEMORY;
  for (int b = 0; b < model->n_sdp_blocks; ++b) {
    const PosdBlockRecord& block = model->posd_blocks[b];
    if (!block.packed) continue;
    for (int e = 0; e < block.packed_size; ++e) {
      const int j = block.packed[e];
      if (j == -1 || j < 0 || j > C) continue;
      lp->col_flags[j] |= kColFlagPosd | kColFlagNonlinear;
      ++lp->n_posd_members;
    }
  }
  lp->nposd = model->n_sdp_blocks;
  lp->has_nonlin = 1;
  return 0;
}

// Step 16: nonlinear entries of the rows and the objective.
int mark_nonlinear(lpdata* lp, ModelRecord* model, int nlp_obj) {
  std::vector<int> rows;
  for (int j = 0; j < lp->ncols; ++j) {
    int count = 0;
    if (PMgetNLPVariableDataj(model, j, &count, nullptr, nullptr) != 0 || count <= 0) continue;
    rows.assign(static_cast<size_t>(count), 0);
    if (PMgetNLPVariableDataj(model, j, &count, rows.data(), nullptr) != 0) continue;
    lp->col_flags[j] |= kColFlagNonlinear;
    for (int t = 0; t < count; ++t)
      if (rows[t] >= 0 && rows[t] < lp->row_cap) lp->row_flags[rows[t]] |= kRowFlagNonlinear;
  }
  if (nlp_obj > 0) {
    int count = 0;
    std::vector<int> cols(static_cast<size_t>(nlp_obj) + 1);
    if (PMgetNLPObjectiveData(model, &count, cols.data(), nullptr) == 0) {
      for (int t = 0; t < count && t < nlp_obj + 1; ++t)
        if (cols[t] >= 0 && cols[t] < lp->ncols) lp->col_flags[cols[t]] |= kColFlagNonlinear;
    }
    lp->obj_nnonlin += nlp_obj;
  }
  lp->has_nonlin = 1;
  return 0;
}

// Objective classes (with_objclasses): columns of equal cost share a class.
int build_objective_classes(lpdata* lp) {
  const int n = lp->ncols;
  if (n == 0) {
    lp->n_obj_classes = 1;
    return 0;
  }
  const double threshold = lpdata_obj_threshold(lp);
  const int kcap = n > kClassCountFloor ? n : kClassCountFloor;
  std::vector<ColWeight> pairs;
  std::vector<int> counts;
  try {
    pairs.resize(static_cast<size_t>(n));
    counts.assign(2 * static_cast<size_t>(kcap), 0);
  } catch (const std::bad_alloc&) {
    return PMERR_OUT_OF_MEMORY;
  }
  int* first_of = counts.data() + kcap;
  int front = 0, back = n;
  int t = 0;
  for (int j = 0; j < n; ++j) {
    if (t < lp->obj_nnz && lp->obj_ind[t] == j) {
      pairs[--back] = ColWeight{j, static_cast<float>(std::fabs(lp->obj_val[t]))};
      lp->col_obj_class[j] = -1;
      ++t;
    } else {
      pairs[front++] = ColWeight{j, 0.0f};
      lp->col_obj_class[j] = 0;
    }
  }
  const int z = front;
  // Compact the costed part: integer weights below kcap keep one
  // representative; the others point at it.
  int keep = z;
  for (int p = z; p < n; ++p) {
    ColWeight cw = pairs[p];
    const double w = cw.weight;
    if (std::fabs(w) < 1e8) {
      const int k = static_cast<int>(w + 1e-6);
      if (std::fabs(k - w) <= threshold && k < kcap) {
        if (counts[k]++ == 0) {
          first_of[k] = cw.col;
          pairs[keep++] = ColWeight{cw.col, static_cast<float>(k)};
        } else {
          lp->col_obj_class[cw.col] = -(first_of[k] + 1);
        }
        continue;
      }
    }
    pairs[keep++] = cw;
  }
  std::qsort(pairs.data() + z, static_cast<size_t>(keep - z), sizeof(ColWeight), compare_w_sort);
  double reference = z > 0 ? 0.0 : (keep > 0 ? static_cast<double>(pairs[0].weight) : 0.0);
  int cls = 0;
  for (int p = z; p < keep; ++p) {
    if (std::fabs(static_cast<double>(pairs[p].weight) - reference) > threshold) {
      ++cls;
      reference = pairs[p].weight;
    }
    lp->col_obj_class[pairs[p].col] = cls;
  }
  for (int j = 0; j < n; ++j) {
    const int v = lp->col_obj_class[j];
    if (v < 0) lp->col_obj_class[j] = lp->col_obj_class[-(v + 1)];
  }
  lp->n_obj_classes = cls + 1;
  // Counting sort of the columns by class, ascending column within a class.
  std::vector<int> start(static_cast<size_t>(lp->n_obj_classes) + 1, 0);
  for (int j = 0; j < n; ++j) ++start[lp->col_obj_class[j] + 1];
  for (int c = 0; c < lp->n_obj_classes; ++c) start[c + 1] += start[c];
  for (int j = 0; j < n; ++j) lp->obj_class_order[start[lp->col_obj_class[j]]++] = j;
  return 0;
}

// True when every vector lists its indices strictly ascending.
bool columns_sorted(const lmat* a) {
  for (int k = 0; k < a->nvec; ++k)
    for (int q = a->adjlist[k] + 1; q < a->adjlist[k + 1]; ++q)
      if (a->subs[q] <= a->subs[q - 1]) return false;
  return true;
}

// Failure exit of the constructor: the record ends empty.
int fail(lpdata* lp, int code) {
  lpdata_delete(lp);
  return code;
}

}  // namespace

double lpdata_obj_threshold(const lpdata* lp) {
  return lp->zero_tol > kObjThresholdFloor ? lp->zero_tol : kObjThresholdFloor;
}

double lpdata_model_cost(const lpdata* lp, int j) {
  if (lp->obj_model && lp->obj_model->objective && j < lp->obj_model->n_vars)
    return lp->obj_model->objective[j];
  return 0.0;
}

void lpdata_column(const lpdata* lp, int j, const int** rows, const double** vals, int* len) {
  *len = 0;
  *rows = nullptr;
  *vals = nullptr;
  if (const lmat* ac = lp->acol) {
    if (j < 0 || j >= ac->nvec) return;
    *rows = ac->subs + ac->adjlist[j];
    *vals = ac->vals + ac->adjlist[j];
    *len = ac->adjlist[j + 1] - ac->adjlist[j];
    return;
  }
  const ModelRecord* model = lp->model;
  if (!model || !model->column_starts || j < 0 || j >= model->n_vars) return;
  *rows = model->row_indices + model->column_starts[j];
  *vals = model->values + model->column_starts[j];
  *len = model->column_lengths[j];
}

int compare_w_sort(const void* a, const void* b) {
  const float wa = static_cast<const ColWeight*>(a)->weight;
  const float wb = static_cast<const ColWeight*>(b)->weight;
  return wa < wb ? -1 : wa > wb ? 1 : 0;
}

int lpdata_allocate(ModelRecord* model, int copy_bounds, int with_rowbounds, lpdata* lp,
                    int extra_rows, int extra_cols, int extra_nnz, int nl_unit, double zero_tol,
                    int with_objclasses) {
  if (!lp) return PMERR_NULL_POINTER;
  std::memset(lp, 0, sizeof(*lp));
  if (extra_rows < 0 || extra_cols < 0 || extra_nnz < 0) return PMERR_INTERNAL_ERROR;
  lp->model = model;
  lp->nl_param = 1;
  lp->zero_tol = zero_tol;
  lp->rmax_val = 1.0;
  lp->rmax_row = -1;
  const double threshold = lpdata_obj_threshold(lp);

  int n = 0, m = 0, ncones = 0, annz = 0, qcnnz = 0, conennz = 0, nlpnnz = 0, nlpobj = 0;
  if (int rc = PMgetDimensions(model, &n, &m, &ncones, &annz, &qcnnz, &conennz, &nlpnnz, &nlpobj,
                               nullptr, nullptr, nullptr))
    return fail(lp, rc);
  lp->model = model;
  lp->ncols = n;
  lp->nrows = m;
  lp->ncones = ncones;
  if (qcnnz || nlpnnz || nlpobj) {
    int v = 1;
    if (PMgetModelIntParameter(model, PM_IPARAM_NLP_CONVEX, &v) == 0) lp->nl_param = v;
  }
  const int R = m + extra_rows;
  const int C = n + extra_cols;
  if (qcnnz > 0) {
    if (int rc = mark_quadratic(lp, model, qcnnz, C, R)) return fail(lp, rc);
  }
  if (ncones > 0) {
    if (int rc = mark_cones(lp, model, C, R)) return fail(lp, rc);
  }
  if (model->n_sdp_blocks > 0 && model->posd_blocks) {
    if (int rc = mark_posd(lp, model, C, R)) return fail(lp, rc);
  }
  lp->row_cap = R;
  lp->extra_cols = extra_cols;
  lp->obj_sign = 1.0;

  if (copy_bounds) {
    const alloc_count block = 2 * static_cast<alloc_count>(C) + static_cast<alloc_count>(m);
    if (block > 0 && DoubleCalloc(&lp->col_lb, block, PM_HERE) != 0)
      return fail(lp, PMERR_OUT_OF_MEMORY);
    if (block > 0) {
      lp->col_ub = lp->col_lb + C;
      lp->row_rhs = lp->col_ub + C;
    }
    if (R > 0 && CharCalloc(&lp->bnd_row_type, static_cast<alloc_count>(R), PM_HERE) != 0)
      return fail(lp, PMERR_OUT_OF_MEMORY);
  }
  if (PMgetLPData(model, &lp->obj_sense, &lp->obj_const, nullptr,
                  copy_bounds ? lp->row_rhs : nullptr, copy_bounds ? lp->bnd_row_type : nullptr,
                  nullptr, nullptr, nullptr, nullptr, copy_bounds ? lp->col_lb : nullptr,
                  copy_bounds ? lp->col_ub : nullptr) != 0)
    return fail(lp, PMERR_INTERNAL_ERROR);
  if (ensure_flags(lp, C, R) != 0) return fail(lp, PMERR_OUT_OF_MEMORY);

  // Step 10: the objective row's size and magnitudes.
  const double* costs = model->objective;
  int count = 0;
  for (int j = 0; j < n; ++j) {
    const double a = costs ? std::fabs(costs[j]) : 0.0;
    if (a > threshold) {
      ++count;
      if (a > lp->obj_cmax) lp->obj_cmax = a;
      lp->obj_clast = a;
    }
  }
  if (lp->obj_sense == -1) lp->obj_sign = -1.0;

  // Step 11: the arrays.
  const alloc_count RR = static_cast<alloc_count>(R);
  const alloc_count CC = static_cast<alloc_count>(C);
  if (with_rowbounds) {
    if (DoubleCalloc(&lp->row_maxres, 2 * RR + 1, PM_HERE) != 0 ||
        DoubleCalloc(&lp->row_amax, RR + 1, PM_HERE) != 0)
      return fail(lp, PMERR_OUT_OF_MEMORY);
  }
  alloc_count iblock = with_objclasses ? static_cast<alloc_count>(count) + 2 * (RR + 1) + 2 * CC
                                       : RR + 1 + static_cast<alloc_count>(count);
  if (with_rowbounds) iblock += 4 * RR;
  if (iblock > 2147483647u) return fail(lp, PMERR_OUT_OF_MEMORY);
  lp->iblock_size = static_cast<int>(iblock);
  if (IntCalloc(&lp->row_sign, iblock, PM_HERE) != 0) return fail(lp, PMERR_OUT_OF_MEMORY);
  char* col_class_bytes = nullptr;  // 16-bit codes in a helper block (malloc alignment)
  if (CharCalloc(&col_class_bytes, (CC + 1) * sizeof(std::int16_t), PM_HERE) != 0)
    return fail(lp, PMERR_OUT_OF_MEMORY);
  lp->col_class = reinterpret_cast<std::int16_t*>(col_class_bytes);
  if (IntCalloc(&lp->row_status, RR + 1, PM_HERE) != 0) return fail(lp, PMERR_OUT_OF_MEMORY);
  char* classes = nullptr;
  if (CharCalloc(&classes, RR + 1, PM_HERE) != 0) return fail(lp, PMERR_OUT_OF_MEMORY);
  lp->row_class = reinterpret_cast<signed char*>(classes);
  if (CharCalloc(&lp->row_type, RR + 1, PM_HERE) != 0) return fail(lp, PMERR_OUT_OF_MEMORY);
  if (count > 0 && DoubleCalloc(&lp->obj_val, static_cast<alloc_count>(count), PM_HERE) != 0)
    return fail(lp, PMERR_OUT_OF_MEMORY);

  // Step 12: the objective row.
  lp->obj_ind = lp->row_sign + R + (with_rowbounds ? 4 * R : 0);
  int t = 0;
  for (int j = 0; j < n && t < count; ++j) {
    const double c = costs ? costs[j] : 0.0;
    if (std::fabs(c) > threshold) {
      lp->obj_ind[t] = j;
      lp->obj_val[t] = c;
      ++t;
    }
  }
  lp->obj_nnz = count;
  lp->obj_dense = nullptr;
  lp->obj_model = model;

  // Step 13: type letters.
  if (int rc = PMgetLPData(model, nullptr, nullptr, nullptr, nullptr, classes, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr))
    return fail(lp, rc);
  std::memcpy(lp->row_type, classes, RR + 1);

  // Step 14: the matrix by columns, by rows, and back (rows ascending).
  int dropped = 0;
  if (n > 0) {
    lp->acol = lmat_get_acol_model(model, extra_cols, extra_nnz, nl_unit, 1, &dropped, zero_tol);
  } else {
    lp->acol = lmat_make(0, extra_cols, annz + extra_nnz);
  }
  if (!lp->acol) return fail(lp, PMERR_OUT_OF_MEMORY);
  lp->n_dropped_coefs = dropped;
  lp->arow = lmat_make(m, R, lp->acol->maxnnz);
  if (!lp->arow) return fail(lp, PMERR_OUT_OF_MEMORY);
  // The transpose back sorts the rows of every column; a copy whose columns
  // are sorted already is left as it is (the same result).
  if (lmat_transpose(lp->acol, lp->arow) != 0) return fail(lp, PMERR_INTERNAL_ERROR);
  if (!columns_sorted(lp->acol) && lmat_transpose(lp->arow, lp->acol) != 0)
    return fail(lp, PMERR_INTERNAL_ERROR);
  lp->has_arow = 1;
  lp->has_acol = 1;

  // Step 15.
  lp->nnz = lp->acol->adjlist[n];
  lp->has_nnz = 1;
  if (with_objclasses) {
    lp->col_obj_class = lp->obj_ind + count;
    lp->obj_class_order = lp->col_obj_class + C;
    lp->row_iwork = lp->obj_class_order + C;
  }

  // Steps 16 and 17: nonlinear structure.
  if (nlpnnz || nlpobj) {
    if (int rc = mark_nonlinear(lp, model, nlpobj)) return fail(lp, rc);
  }
  for (int i = 0; i < m; ++i)
    if (lp->row_flags[i] & kRowFlagNonlinear) ++lp->n_nl_rows;

  // Step 18: row signs.
  for (int i = 0; i < m; ++i) lp->row_sign[i] = sign_of_type(lp->row_type[i]);

  // Step 19: the row-bound arrays of the int block.
  if (with_rowbounds) {
    lp->row_nfin_max = lp->row_sign + R;
    lp->row_nfin_min = lp->row_sign + 2 * R;
    lp->row_nterms = lp->row_sign + 3 * R;
    lp->row_nupdates = lp->row_sign + 4 * R;
    lp->row_minres = lp->row_maxres + R;
  }
  if (with_objclasses) return build_objective_classes(lp);
  return 0;
}

int lpdata_set_dim(ModelRecord* model, lpdata* lp, double zero_tol) {
  if (!lp) return PMERR_NULL_POINTER;
  std::memset(lp, 0, sizeof(*lp));
  int n = 0, m = 0, ncones = 0, annz = 0, qcnnz = 0, nlpnnz = 0, nlpobj = 0;
  if (int rc = PMgetDimensions(model, &n, &m, &ncones, &annz, &qcnnz, nullptr, &nlpnnz, &nlpobj,
                               nullptr, nullptr, nullptr))
    return rc;
  lp->model = model;
  lp->nl_param = 1;
  if (qcnnz || nlpnnz || nlpobj) {
    int v = 1;
    if (PMgetModelIntParameter(model, PM_IPARAM_NLP_CONVEX, &v) == 0) lp->nl_param = v;
  }
  lp->zero_tol = zero_tol;
  lp->ncols = n;
  lp->nrows = m;
  lp->ncones = ncones;
  lp->row_cap = m;
  lp->extra_cols = 0;
  if (PMgetLPData(model, &lp->obj_sense, &lp->obj_const, nullptr, nullptr, nullptr, nullptr,
                  nullptr, nullptr, nullptr, nullptr, nullptr) != 0) {
    std::memset(lp, 0, sizeof(*lp));
    return PMERR_INTERNAL_ERROR;
  }
  lp->obj_sign = lp->obj_sense == -1 ? -1.0 : 1.0;
  lp->nnz = annz;
  lp->has_nnz = 1;
  lp->rmax_val = 1.0;
  lp->rmax_row = -1;
  return 0;
}

void lpdata_delete(lpdata* lp) {
  if (!lp) return;
  pm_free(&lp->col_lb);
  pm_free(&lp->bnd_row_type);
  pm_free(&lp->row_maxres);
  char* classes = reinterpret_cast<char*>(lp->row_class);
  pm_free(&classes);
  pm_free(&lp->row_type);
  pm_free(&lp->vub_col);
  pm_free(&lp->aux_buf);
  pm_free(&lp->row_sign);
  pm_free(&lp->obj_val);
  lmat_destroy(&lp->acol);
  lmat_destroy(&lp->acol_orig);
  lmat_destroy(&lp->arow);
  lmat_destroy(&lp->aux_mat);
  pm_free(&lp->col_flags);
  pm_free(&lp->row_flags);
  pm_free(&lp->col_class);
  pm_free(&lp->row_amax);
  pm_free(&lp->row_status);
  pm_free(&lp->nl_pairs);
  pm_free(&lp->col_cnt_a);
  std::memset(lp, 0, sizeof(*lp));
}

void lpdata_delete_a(lpdata* lp) {
  lmat_destroy(&lp->acol);
  lmat_destroy(&lp->arow);
}

void lpdata_delete_acol(lpdata* lp) { lmat_destroy(&lp->acol); }

void lpdata_delete_arow(lpdata* lp) { lmat_destroy(&lp->arow); }

int lpdata_create_acol(lpdata* lp) {
  if (lp->acol) return 1;
  if (!lp->arow) return 0;
  lp->acol = lmat_make(lp->ncols, lp->ncols, lp->arow->maxnnz);
  if (!lp->acol) return 0;
  if (lmat_transpose(lp->arow, lp->acol) != 0) {
    lmat_destroy(&lp->acol);
    return 0;
  }
  lp->has_acol = 1;
  return 1;
}

int lpdata_create_arow(lpdata* lp) {
  if (lp->arow) return 1;
  if (!lp->model) return 0;
  lp->arow = lmat_get_arow_model(lp->model, 0, 0, 1, 1, 0.0);
  return lp->arow ? 1 : 0;
}

}  // namespace pm

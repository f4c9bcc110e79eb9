// Objective pool (see objpool.h): adding, removing and parameterising
// pooled objectives, counting their solutions and freeing the pool.
#include "model/pool/objpool.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <new>

#include "core/api_guard.h"
#include "mip/cuts/cutpool.h"
#include "model/info/stats.h"

namespace pm {

namespace {

constexpr int kGrowth = 10;
constexpr int kOwnRank = 2147483647;  // rank of the model's own objective while it is added

bool has_integer_columns(const ModelRecord* model) {
  if (!model->column_types) return false;
  for (int j = 0; j < model->n_vars; ++j)
    if (model->column_types[j] == 'B' || model->column_types[j] == 'I') return true;
  return false;
}

bool carries_nonlinear_data(const ModelRecord* model) {
  return model->nlp_nonzeros > 0 || model->nlp_obj_count > 0 || model->qc_term_count > 0 ||
         model->n_cones > 0 || model->cone_member_count > 0 || model->n_sdp_blocks > 0;
}

// Geometric mean of |c_j| over the coefficients above 2^-52; 1 without any.
double coefficient_scale(const std::vector<double>& c) {
  double sum = 0.0;
  int count = 0;
  for (double v : c) {
    const double a = std::fabs(v);
    if (a > kObjPoolEps) {
      sum += std::log(a);
      ++count;
    }
  }
  return count > 0 ? std::exp(sum / count) : 1.0;
}

// The relative-tolerance rule: -1 takes PM_DPARAM_MIP_RELOPTTOL, values
// below 2^-52 in magnitude become 2^-52, anything else must lie in (0, 1).
int checked_rel_tol(ModelRecord* model, double t, double* out) {
  if (std::fabs(t + 1.0) <= kObjPoolEps) {
    if (PMgetModelDouParameter(model, PM_DPARAM_MIP_RELOPTTOL, &t) != 0) t = kObjPoolEps;
  }
  if (std::fabs(t) < kObjPoolEps) {
    t = kObjPoolEps;
  } else if (!(t > 0.0 && t < 1.0)) {
    return PMERR_PARAMETER_OUT_OF_RANGE;
  }
  *out = t;
  return 0;
}

// Appends one entry to the record (the array grows by ten).
int append_entry(ModelRecord* model, ObjPoolRecord& op, const double* c, int sense, int rank,
                 double rel_tol, bool mip, double abs_tol) {
  if (op.count == op.capacity) {
    if (op.capacity > INT_MAX - kGrowth) return PMERR_SOL_LIMIT;
    op.entries.resize(static_cast<std::size_t>(op.capacity) + kGrowth);
    op.capacity += kGrowth;
  }
  op.entries_made = true;
  ObjPoolEntry& e = op.entries[static_cast<std::size_t>(op.count)];
  e = ObjPoolEntry{};
  const int n = model->n_vars;
  if (n > 0) {
    e.coefficients.assign(c, c + n);
    if (sense != model->pars.objsense)
      for (double& v : e.coefficients) v = -v;
  }
  e.sense = sense;
  e.rank = rank;
  e.scale = coefficient_scale(e.coefficients);
  e.rel_tol = rel_tol;
  e.abs_tol = mip ? abs_tol : 0.0;
  e.time_limit = mip ? -1.0 : 0.0;
  ++op.count;
  return 0;
}

int add_objective(ModelRecord* model, const double* c, int sense, int rank, double rel_tol);

// Shared body of the LP and MIP forms.
int add_to_pool(ModelRecord* model, KKT_pool** slot, int type, const double* c, int sense,
                int rank, double rel_tol, double abs_tol, double mip_rel_tol) {
  const bool mip = type == kPoolMIP;
  if (*slot) {
    if (!(*slot)->obj_pool) return PMERR_NULL_POINTER;
    if ((*slot)->flags & 4u) return PMERR_SOLPOOL_FULL;
  } else {
    int error = 0;
    KKT_pool* pool = KKT_create_pool(model, type, &error);
    if (!pool) return error ? error : PMERR_OUT_OF_MEMORY;
    *slot = pool;
    if (error) return error;
    if (!pool->obj_pool) return PMERR_OUT_OF_MEMORY;
    pool->solution_callback = mip ? cbObjPoolLoadMipSol : cbObjPoolLoadSol;
    if (!pool->obj_pool->cut_pool && !(pool->obj_pool->cut_pool = cp_create()))
      return PMERR_OUT_OF_MEMORY;
    const std::size_t two_n = 2 * static_cast<std::size_t>(std::max(model->n_vars, 0));
    if (two_n > 0) {
      pool->obj_pool->index_buffer.assign(two_n, 0);
      pool->obj_pool->value_buffer.assign(two_n, 0.0);
    }
  }
  ObjPoolRecord& op = *(*slot)->obj_pool;
  // The model's own objective is always the first pooled objective; a pool
  // that another search created without objectives gets it here as well.
  if (!op.entries_made && rank != kOwnRank) {
    std::vector<double> own(static_cast<std::size_t>(std::max(model->n_vars, 0)), 0.0);
    if (model->objective && model->n_vars > 0)
      std::copy(model->objective, model->objective + model->n_vars, own.begin());
    const int rc = add_objective(model, own.data(), model->pars.objsense, kOwnRank, rel_tol);
    if (rc) return rc;
    ObjPoolEntry& first = op.entries[0];
    first.rank = -1;
    if (mip) {
      first.abs_tol = abs_tol;
      first.rel_tol = mip_rel_tol;
    }
  }
  return append_entry(model, op, c, sense, rank, rel_tol, mip, abs_tol);
}

// PMaddObjPool after its argument checks.
int add_objective(ModelRecord* model, const double* c, int sense, int rank, double rel_tol) {
  const bool mip = has_integer_columns(model);
  const int rc = mip ? pmi_add_objpool_milp(model, c, sense, rank, rel_tol)
                     : pmi_add_objpool_lp(model, c, sense, rank, rel_tol);
  if (rc) return rc;
  int level = 0;
  PMI_get_base_printlevel(model, &level);
  if (level > 2) {
    const KKT_pool* pool = mip ? model->mip_obj_pool : model->obj_pool;
    const ObjPoolRecord& op = *pool->obj_pool;
    const ObjPoolEntry& e = op.entries[static_cast<std::size_t>(op.count - 1)];
    PMlogmod(model, 1, "\nAdded obj %d, rank:%d, wgt:%g, abstol:%g, reltol:%g, sense:%d",
             op.count - 1, e.rank == kOwnRank ? -1 : e.rank, e.weight, e.abs_tol, e.rel_tol,
             e.sense);
  }
  return 0;
}

// The common checks of the exported functions: 2009 without a pool, 2087
// without pooled objectives, 2012 for an index outside 0 .. count-1.
int checked_entry(ModelRecord* model, int index, ObjPoolEntry** entry) {
  KKT_pool* pool = objpool_solution_pool(model);
  if (!pool) return PMERR_INFO_NOT_AVAILABLE;
  ObjPoolRecord* op = pool->obj_pool;
  if (!op || op->count <= 0) return PMERR_SOLPOOL_EMPTY;
  if (index < 0 || index >= op->count) return PMERR_INDEX_OUT_OF_RANGE;
  *entry = &op->entries[static_cast<std::size_t>(index)];
  return 0;
}

int set_param(ModelRecord* model, int index, int id, double value) {
  ObjPoolEntry* e = nullptr;
  if (int rc = checked_entry(model, index, &e)) return rc;
  switch (id) {
    case 11073:  // PM_DINFO_OBJRANK
      if (!(value > -2147483649.0 && value < 2147483648.0)) return PMERR_PARAMETER_OUT_OF_RANGE;
      e->rank = static_cast<int>(value);
      return 0;
    case 11074: e->weight = value; return 0;  // PM_DINFO_OBJWEIGHT
    case 11075: {                             // PM_DINFO_OBJSENSE
      if (!(std::fabs(value) < 2.0)) return PMERR_PARAMETER_OUT_OF_RANGE;
      const int s = static_cast<int>(value);
      if (s != 1 && s != -1) return PMERR_PARAMETER_OUT_OF_RANGE;
      e->sense = s;
      return 0;
    }
    case 11076: {  // PM_DINFO_OBJRELTOL
      double t = 0.0;
      if (int rc = checked_rel_tol(model, value, &t)) return rc;
      e->rel_tol = t;
      if (index == 0) PMsetModelDouParameter(model, PM_DPARAM_MIP_RELOPTTOL, value);
      return 0;
    }
    case 11077:  // PM_DINFO_OBJABSTOL
      if (!(value >= 0.0)) return PMERR_PARAMETER_OUT_OF_RANGE;
      e->abs_tol = value;
      if (index == 0) PMsetModelDouParameter(model, PM_DPARAM_MIP_ABSOPTTOL, value);
      return 0;
    case 11078: e->time_limit = value; return 0;  // PM_DINFO_OBJTIMLIM
    case 11201:
    case 11301: e->objective_value = value; return 0;
    default: return PMERR_PARAMETER_OUT_OF_RANGE;
  }
}

int get_param(ModelRecord* model, int index, int id, double* value) {
  ObjPoolEntry* e = nullptr;
  if (int rc = checked_entry(model, index, &e)) return rc;
  switch (id) {
    case 11073: *value = e->rank; return 0;
    case 11074: *value = e->weight; return 0;
    case 11075: *value = e->sense; return 0;
    case 11076: *value = e->rel_tol; return 0;
    case 11077: *value = e->abs_tol; return 0;
    case 11201:
    case 11301: *value = e->objective_value; return 0;
    default: return PMERR_PARAMETER_OUT_OF_RANGE;  // 11078 is write-only
  }
}

// The count of one pool for PMgetObjPoolNumSol.
int pool_num_sol(const KKT_pool* pool, int index, int* out) {
  const ObjPoolRecord* op = pool->obj_pool;
  if (!op || op->count <= 0) return PMERR_SOLPOOL_EMPTY;
  if (index >= op->count) return PMERR_INDEX_OUT_OF_RANGE;
  *out = index < 0 ? pool->count : op->entries[static_cast<std::size_t>(index)].level_count;
  return 0;
}

}  // namespace

ObjPoolRecord* objpool_create() { return new (std::nothrow) ObjPoolRecord(); }

void KKT_delete_lp_kkt(ObjPoolRecord* record) {
  const std::unique_ptr<ObjPoolRecord> owned(record);
  if (record) cp_destroy(&record->cut_pool);
}

KKT_pool* objpool_solution_pool(ModelRecord* model) {
  if (!model) return nullptr;
  return model->obj_pool ? model->obj_pool : model->mip_obj_pool;
}

ObjPoolRecord* pmi_get_objpool_t(ModelRecord* model) {
  KKT_pool* pool = objpool_solution_pool(model);
  return pool ? pool->obj_pool : nullptr;
}

int pmi_add_objpool_lp(ModelRecord* model, const double* c, int sense, int rank, double rel_tol) {
  return add_to_pool(model, &model->obj_pool, kPoolLP, c, sense, rank, rel_tol, 0.0, 0.0);
}

int pmi_add_objpool_milp(ModelRecord* model, const double* c, int sense, int rank,
                         double rel_tol) {
  double abs_tol = 0.0, mip_rel_tol = 0.0;
  if (int rc = PMgetModelDouParameter(model, PM_DPARAM_MIP_ABSOPTTOL, &abs_tol)) return rc;
  if (int rc = PMgetModelDouParameter(model, PM_DPARAM_MIP_RELOPTTOL, &mip_rel_tol)) return rc;
  return add_to_pool(model, &model->mip_obj_pool, kPoolMIP, c, sense, rank, rel_tol, abs_tol,
                     mip_rel_tol);
}

int add_obj_pool(ModelRecord* model, const double* c, int sense, int rank, double rel_tol) {
  if (!model || !c) return PMERR_NULL_POINTER;
  if (rank <= 0) return PMERR_PARAMETER_OUT_OF_RANGE;
  if (carries_nonlinear_data(model)) return PMERR_NOT_SUPPORTED;
  if (sense != 1 && sense != -1) return PMERR_PARAMETER_OUT_OF_RANGE;
  double t = 0.0;
  if (int rc = checked_rel_tol(model, rel_tol, &t)) return rc;
  return add_objective(model, c, sense, rank, t);
}

int rem_obj_pool(ModelRecord* model, int index) {
  ObjPoolEntry* e = nullptr;
  if (int rc = checked_entry(model, index, &e)) return rc;
  ObjPoolRecord& op = *pmi_get_objpool_t(model);
  const int last = op.count - 1;
  if (index != last) op.entries[static_cast<std::size_t>(index)] =
      std::move(op.entries[static_cast<std::size_t>(last)]);
  op.entries[static_cast<std::size_t>(last)] = ObjPoolEntry{};
  op.count = last;
  return 0;
}

int free_obj_pool(ModelRecord* model) {
  KKT_pool** slot = model->obj_pool ? &model->obj_pool : &model->mip_obj_pool;
  KKT_delete(*slot, -1);
  *slot = nullptr;
  return 0;
}

int set_obj_pool_name(ModelRecord* model, int index, const char* name) {
  if (!model || !name) return PMERR_NULL_POINTER;
  if (std::strlen(name) > 32) return 2061;
  ObjPoolEntry* e = nullptr;
  if (int rc = checked_entry(model, index, &e)) return rc;
  std::memset(e->name, 0, sizeof e->name);
  std::memcpy(e->name, name, std::strlen(name));
  return 0;
}

int get_obj_pool_num_sol(ModelRecord* model, int index, int* out) {
  if (!model || !out) return PMERR_NULL_POINTER;
  if (!model->obj_pool && !model->mip_obj_pool) return PMERR_INFO_NOT_AVAILABLE;
  int rc = 0;
  if (model->obj_pool) rc = pool_num_sol(model->obj_pool, index, out);
  if (model->mip_obj_pool) rc = pool_num_sol(model->mip_obj_pool, index, out);
  return rc;
}

}  // namespace pm

extern "C" PM_API int PMaddObjPool(pPMmodel pModel, const double* padC, int nSense, int nRank,
                                   double dRelOptTol) {
  return pm::api_guard([&] { return pm::add_obj_pool(pModel, padC, nSense, nRank, dRelOptTol); });
}

extern "C" PM_API int PMremObjPool(pPMmodel pModel, int nObjIndex) {
  if (!pModel) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::rem_obj_pool(pModel, nObjIndex); });
}

extern "C" PM_API int PMfreeObjPool(pPMmodel pModel) {
  if (!pModel) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::free_obj_pool(pModel); });
}

extern "C" PM_API int PMsetObjPoolParam(pPMmodel pModel, int nObjIndex, int nParam,
                                        double dValue) {
  if (!pModel) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::set_param(pModel, nObjIndex, nParam, dValue); });
}

extern "C" PM_API int PMgetObjPoolParam(pPMmodel pModel, int nObjIndex, int nParam,
                                        double* pdValue) {
  if (!pModel || !pdValue) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::get_param(pModel, nObjIndex, nParam, pdValue); });
}

extern "C" PM_API int PMsetObjPoolInfo(pPMmodel pModel, int nObjIndex, int nParam,
                                       double dValue) {
  return PMsetObjPoolParam(pModel, nObjIndex, nParam, dValue);
}

extern "C" PM_API int PMgetObjPoolInfo(pPMmodel pModel, int nObjIndex, int nParam,
                                       double* pdValue) {
  return PMgetObjPoolParam(pModel, nObjIndex, nParam, pdValue);
}

extern "C" PM_API int PMsetObjPoolName(pPMmodel pModel, int nObjIndex, const char* szName) {
  return pm::api_guard([&] { return pm::set_obj_pool_name(pModel, nObjIndex, szName); });
}

extern "C" PM_API int PMgetObjPoolNumSol(pPMmodel pModel, int nObjIndex, int* pnNumSol) {
  return pm::api_guard([&] { return pm::get_obj_pool_num_sol(pModel, nObjIndex, pnNumSol); });
}

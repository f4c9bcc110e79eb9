// Bases: installing column and row statuses in a model, and moving them
// between a model and a basis file.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/api_guard.h"
#include "io/basis_files.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "model/record/structure.h"
#include "model/record/xsolver_table.h"

namespace pm {
namespace {

constexpr double kInfinity = 1e30;
constexpr int kBinaryBasisFile = 1;
constexpr int kMpsBasisFile = 2;
constexpr int kTextBasisFile = 3;
constexpr int kMatrixBasisFile = 4;

int check_column_status(const ModelRecord* model, int j, int status) {
  if (status < PM_BASTYPE_SBAS) return PMERR_INTERNAL_ERROR;
  const double lower = model->lower_bounds ? model->lower_bounds[j] : 0.0;
  const double upper = model->upper_bounds ? model->upper_bounds[j] : kInfinity;
  const bool lower_infinite = lower <= -kInfinity;
  const bool upper_infinite = upper >= kInfinity;
  if (status == PM_BASTYPE_ATLO && lower_infinite) return PMERR_BASIS_BOUND_MISMATCH;
  if (status == PM_BASTYPE_ATUP && upper_infinite) return PMERR_BASIS_BOUND_MISMATCH;
  if (status == PM_BASTYPE_FNUL && (!lower_infinite || !upper_infinite))
    return PMERR_BASIS_BOUND_MISMATCH;
  return 0;
}

int call_outside_load_basis(ModelRecord* model, int rows, const int* cstat, const int* rstat) {
  if (!model->xsolver_task || !model->env) return 0;
  ExternalSolverRecord* xs = env_external_solver(model->env);
  if (!xs || !xs->loadBasis) return 0;
  using Shape = int (*)(pPMmodel, void*, const int*, const int*);
  const int saved = model->n_cons;
  model->n_cons = rows;
  const int rc = reinterpret_cast<Shape>(reinterpret_cast<void (*)()>(xs->loadBasis))(
      model, model->xsolver_task, cstat, rstat);
  model->n_cons = saved;
  return rc;
}

int load_basis(ModelRecord* model, const int* cstat, const int* rstat) {
  const int n = model->n_vars;
  if ((!cstat && n > 0) || (!rstat && model->n_cons > 0)) {
    if (SolutionRecord* s = model->sol) {
      PMfreeSolverMemory(model);
      s->basis_status = 13;
      if (s->primal_status == 2) s->model_status = s->primal_status = 1;
    }
    return 0;
  }
  const int rows = result_row_count(model);
  if (model->presolved_model) PMfreePresolvMemory(model);
  // The simplex work record is rebuilt from the stored statuses on the
  // next solve.
  if (model->glp) PMfreeSolverMemory(model);
  if (!model->sol) {
    if (int rc = PMallocateSolution(model)) return rc;
  }
  SolutionRecord* s = model->sol;
  for (int j = 0; j < n; ++j) {
    s->col_basis_status[j] = cstat[j];
    if (int rc = check_column_status(model, j, cstat[j])) return rc;
  }
  for (int i = 0; i < rows; ++i) {
    s->row_basis_status[i] = rstat[i];
    if (rstat[i] == PM_BASTYPE_ATUP || rstat[i] < PM_BASTYPE_SBAS) return PMERR_INTERNAL_ERROR;
  }
  s->basis_status = 14;
  return call_outside_load_basis(model, rows, cstat, rstat);
}

int read_basis(ModelRecord* model, const char* path) {
  const std::size_t n = static_cast<std::size_t>(std::max(model->n_vars, 0));
  const std::size_t m = static_cast<std::size_t>(std::max(model->n_cons, 0));
  std::vector<std::int32_t> cstat(n),
      rstat(std::max(m, static_cast<std::size_t>(result_row_count(model))));
  std::FILE* in = std::fopen(path, "rb");
  if (!in) return PMERR_CANNOT_OPEN_FILE;
  const bool complete = std::fread(cstat.data(), sizeof(std::int32_t), n, in) == n &&
                        std::fread(rstat.data(), sizeof(std::int32_t), m, in) == m;
  std::fclose(in);
  if (!complete) return PMERR_INTERNAL_ERROR;
  return load_basis(model, cstat.data(), rstat.data());
}

int write_binary_basis(const char* path, const std::vector<int>& cstat, int n,
                       const std::vector<int>& rstat, int m) {
  std::FILE* out = std::fopen(path, "wb");
  if (!out) return PMERR_CANNOT_OPEN_FILE;
  const std::size_t cols = static_cast<std::size_t>(n);
  const std::size_t rows = static_cast<std::size_t>(m);
  bool complete = std::fwrite(cstat.data(), sizeof(int), cols, out) == cols &&
                  std::fwrite(rstat.data(), sizeof(int), rows, out) == rows;
  if (std::fclose(out) != 0) complete = false;
  return complete ? 0 : PMERR_INTERNAL_ERROR;
}

int write_basis(ModelRecord* model, const char* path, int format) {
  const int n = std::max(model->n_vars, 0);
  const int m = std::max(model->n_cons, 0);
  std::vector<int> cstat(static_cast<std::size_t>(n) + 1);
  std::vector<int> rstat(static_cast<std::size_t>(std::max(m, result_row_count(model))) + 1);
  const int got = PMgetBasis(model, cstat.data(), rstat.data());
  if (got && format >= 0) return got;
  switch (format < 0 ? -format : format) {
    case kBinaryBasisFile:
      if (got) return got;
      return write_binary_basis(path, cstat, n, rstat, m);
    case kMpsBasisFile:
      return PMIwriteBasMPSFile(model, path);
    case kTextBasisFile:
      return PMIwriteBasTxtFile(model, path);
    case kMatrixBasisFile:
      return PMIwriteBasMtxFile(model, path);
    default:
      return PMERR_PARAMETER_OUT_OF_RANGE;
  }
}

}  // namespace
}  // namespace pm

extern "C" PM_API int PMloadBasis(pPMmodel pModel, const int* panCstatus, const int* panRstatus) {
  if (!pModel) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::load_basis(pModel, panCstatus, panRstatus); });
}

extern "C" PM_API int PMreadBasis(pPMmodel pModel, const char* pszFname, int nFormat) {
  if (!pModel) return PMERR_NULL_POINTER;
  if (nFormat != pm::kBinaryBasisFile && nFormat != -pm::kBinaryBasisFile)
    return PMERR_PARAMETER_OUT_OF_RANGE;
  if (!pszFname) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::read_basis(pModel, pszFname); });
}

extern "C" PM_API int PMwriteBasis(pPMmodel pModel, const char* pszFname, int nFormat) {
  if (!pModel) return PMERR_NULL_POINTER;
  if (!pszFname) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::write_basis(pModel, pszFname, nFormat); });
}

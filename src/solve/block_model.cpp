// Block models of a decomposed model: one block of the parent's rows and
// columns loaded as a model of its own, with index maps back to the parent;
// the solve of one block and the copies of its results into the parent's
// records.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/fortran/fortran_targets.h"
#include "model/record/copy.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "solve/blocks.h"
#include "solve/optimize.h"

namespace pm {
namespace {

int column_length(const ModelRecord* m, int j) {
  return m->column_lengths ? m->column_lengths[j] : m->column_starts[j + 1] - m->column_starts[j];
}

bool solved_status(int s) {
  return s == kStatusOptimal || s == kStatusBasicOptimal || s == kStatusFeasible || s == 8;
}

// Index-map entry decoding: e for e >= 0, -e-1 for e < 0.
int decode(int e) { return e >= 0 ? e : -e - 1; }

}  // namespace

int XSP_memCopyPam(ModelRecord* to, const ModelRecord* from) {
  return PMcopyParam(const_cast<ModelRecord*>(from), to, 0);
}

int PMIgetSubNLPmodel2(ModelRecord* model, ModelRecord* sub, int block) {
  (void)model;
  (void)sub;
  (void)block;
  return PMERR_NOT_SUPPORTED;
}

int PMIgetSubmodel(ModelRecord* model, ModelRecord* sub, int block) {
  const BlockInfoRecord* b = model->block_info;
  if (!b || model->status == kStatusUnloaded) return PMERR_NOT_LOADED;
  const int m = model->n_cons, n = model->n_vars;
  std::vector<int> row_map, col_map, new_row(static_cast<size_t>(m), -1);
  for (int i = 0; i < m; ++i)
    if (b->row_blocks[i] == block) {
      new_row[i] = static_cast<int>(row_map.size());
      row_map.push_back(i);
    }
  for (int j = 0; j < n; ++j)
    if (b->col_blocks[j] == block) col_map.push_back(j);
  const int mb = static_cast<int>(row_map.size()), nb = static_cast<int>(col_map.size());

  std::vector<double> c(nb), l(nb), u(nb), rhs(mb), values;
  std::vector<int> starts{0}, rows;
  std::vector<char> senses(static_cast<size_t>(mb) + 1, '\0'), types(static_cast<size_t>(nb) + 1, 'C');
  bool any_type = false;
  for (int k = 0; k < nb; ++k) {
    const int j = col_map[k];
    c[k] = model->objective[j];
    l[k] = model->lower_bounds[j];
    u[k] = model->upper_bounds[j];
    if (model->column_types) {
      types[k] = model->column_types[j];
      any_type = any_type || types[k] != 'C';
    }
    const int beg = model->column_starts[j];
    for (int p = beg; p < beg + column_length(model, j); ++p) {
      const int i = new_row[model->row_indices[p]];
      if (i < 0) continue;  // a linking row stays with the parent
      rows.push_back(i);
      values.push_back(model->values[p]);
    }
    starts.push_back(static_cast<int>(values.size()));
  }
  for (int k = 0; k < mb; ++k) {
    rhs[k] = model->rhs[row_map[k]];
    senses[k] = model->row_senses[row_map[k]];
  }
  // The parent's objective constant belongs to no block.
  if (int rc = PMloadLPData(sub, mb, nb, model->pars.objsense, 0.0, c.data(), rhs.data(),
                            senses.data(), static_cast<int>(values.size()), starts.data(), nullptr,
                            values.data(), rows.data(), l.data(), u.data()))
    return rc;
  if (any_type) {
    if (int rc = PMloadVarType(sub, types.data())) return rc;
  }
  if (model->col_name_pointers && model->row_name_pointers) {
    std::vector<char*> cn(nb), rn(mb);
    for (int k = 0; k < nb; ++k) cn[k] = model->col_name_pointers[col_map[k]];
    for (int k = 0; k < mb; ++k) rn[k] = model->row_name_pointers[row_map[k]];
    PMloadNameData(sub, nullptr, nullptr, nullptr, nullptr, nullptr, rn.data(), cn.data(),
                   nullptr);
  }
  // The block record of a block model maps its columns and rows to the
  // parent's.
  PMdeleteBlockInfo(&sub->block_info);
  if (int rc = PMallocateBlockInfo(&sub->block_info, mb, nb)) return rc;
  if (nb) std::memcpy(sub->block_info->col_blocks, col_map.data(), sizeof(int) * nb);
  if (mb) std::memcpy(sub->block_info->row_blocks, row_map.data(), sizeof(int) * mb);
  sub->block_info->block_count = 1;
  sub->submodel_mark = 1;
  return 0;
}

int pmi_block_copy_sol(ModelRecord* model, int block, int print_level, ModelRecord* bm,
                       BlockResult* results) {
  int nb = 0, mb = 0;
  if (int rc = PMgetInfo(bm, PM_IINFO_NUM_VARS, &nb)) return rc;
  if (int rc = PMgetInfo(bm, PM_IINFO_NUM_CONS, &mb)) return rc;
  const SolutionRecord* s = bm->sol;
  const int status = s ? s->primal_status : kStatusUnknown;
  if (!solved_status(status)) {
    PMlogmod(model, print_level,
             "\nWARNING: failed to find a solution to subproblem #%d, status: %d", block, status);
    return 0;
  }
  BlockResult& r = results[block];
  r.stored = true;
  r.primal_status = s->primal_status;
  r.bar_iter = s->bar_iter;
  r.sim_iter = s->sim_iter;
  r.nlp_iter = s->nlp_iter;
  r.primal.assign(s->primal, s->primal + nb);
  const BlockInfoRecord* map = bm->block_info;
  SolutionRecord* t = model->sol;
  if (!t || !map) return 0;
  t->primal_status = s->primal_status;
  t->dual_status = s->dual_status;
  t->basis_status = s->basis_status;
  t->model_status = s->primal_status;
  for (int k = 0; k < nb; ++k) {
    const int j = decode(map->col_blocks[k]);
    if (j == kNoParentPosition) continue;
    t->primal[j] = s->primal[k];
    t->reduced_costs[j] = s->reduced_costs[k];
    t->col_basis_status[j] = s->col_basis_status[k];
  }
  for (int k = 0; k < mb; ++k) {
    const int i = decode(map->row_blocks[k]);
    if (i == kNoParentPosition) continue;
    t->slacks[i] = s->slacks[k];
    t->dual[i] = s->dual[k];
    const int st = s->row_basis_status[k];
    t->row_basis_status[i] = st >= 0 ? i : st;
  }
  t->pobj += s->pobj;
  t->pinfeas += s->pinfeas;
  t->dinfeas += s->dinfeas;
  t->dobj += s->dobj;
  return 0;
}

int pmi_block_solve(ModelRecord* model, BlockResult* results, int block, int block_count,
                    int print_level, int method) {
  int rc = 0;
  ModelRecord* bm = PMcreateModel(model->env, &rc);
  if (!bm) return rc ? rc : PMERR_OUT_OF_MEMORY;
  XSP_memCopyPam(bm, model);
  bm->cbfunc = model->cbfunc;
  bm->cbdata = model->cbdata;
  bm->log_relay = model->log_relay;
  bm->host_log_function = model->host_log_function;
  bm->log_user_data = model->log_user_data;
  bm->mip_callback = model->mip_callback;
  bm->mip_callback_data = model->mip_callback_data;
  bm->pars.objprintmul = model->pars.objprintmul;
  PMsetModelIntParameter(bm, PM_IPARAM_LP_PRINTLEVEL, print_level);
  PMsetModelIntParameter(bm, PM_IPARAM_MIP_PRINTLEVEL, print_level);
  PMsetModelIntParameter(bm, PM_IPARAM_NLP_PRINTLEVEL, print_level);
  const bool linear = model->nlp_nonzeros == 0 && model->nlp_obj_count == 0;
#pragma omp critical
  rc = linear ? PMIgetSubmodel(model, bm, block) : PMIgetSubNLPmodel2(model, bm, block);
  if (!rc) {
    PMsetModelIntParameter(bm, PM_IPARAM_NUM_THREADS, 1);
    PMsetModelIntParameter(bm, PM_IPARAM_NLP_MSW_NUM_THREADS, 1);
    PMsetModelIntParameter(bm, PM_IPARAM_IPM_NUM_THREADS, 1);
    PMsetModelIntParameter(bm, PM_IPARAM_DECOMPOSITION_TYPE, 1);
    if (print_level > 0 && model->log_relay)
      PMlogmod(model, print_level, "\n\nSolving subproblem %d\n", block);
    if (method == 7) {
      int status = 0;
      rc = PMsolveGOP(bm, &status);
    } else {
      BlockInfoRecord* map = bm->block_info;
      bm->block_info = nullptr;
      int status = 0;
      rc = PMoptimize(bm, method, &status);
      bm->block_info = map;
    }
    const bool last = block == block_count - 1;
    const bool skip = rc == PMERR_OUT_OF_MEMORY || rc == PMERR_INTERNAL_ERROR ||
                      ((rc == PMERR_TIME_LIMIT || rc == PMERR_USER_INTERRUPT) && !last);
    if (!skip) {
      int copy_rc = 0;
#pragma omp critical
      copy_rc = pmi_block_copy_sol(model, block, print_level, bm, results);
      if (copy_rc && !rc) rc = copy_rc;
    }
  }
  PMdeleteModel(&bm);
  return rc;
}

}  // namespace pm

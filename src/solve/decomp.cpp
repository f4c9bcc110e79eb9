// Independent-block decomposition: the decision whether a model is solved
// block by block, and the block-by-block solve (in parallel threads when
// asked) with the consolidation of the block solutions and, for an LP, one
// re-optimization of the whole model from the assembled basis.
#include <omp.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "core/api_guard.h"
#include "core/sort/sort.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "solve/blocks.h"
#include "solve/optimize.h"

namespace pm {

int pmi_solvelp_decomp(ModelRecord* model, int method, int* solved) {
  *solved = 0;
  int type = 0;
  if (PMgetModelIntParameter(model, PM_IPARAM_DECOMPOSITION_TYPE, &type) != 0 || type != 2)
    return 0;
  // A working copy follows its parent's presolve bit 4096; a model of its
  // own is decomposed unless the bit is set.
  const ModelRecord* parent = model->owner_model;
  int prelevel = 0;
  bool decompose = false;
  if (!parent) {
    PMgetModelIntParameter(model, PM_IPARAM_LP_PRELEVEL, &prelevel);
    decompose = (prelevel & 4096) == 0;
  } else {
    PMgetModelIntParameter(const_cast<ModelRecord*>(parent), PM_IPARAM_LP_PRELEVEL, &prelevel);
    decompose = (prelevel & 4096) != 0;
  }
  if (!decompose) return 0;
  if (int rc = solve_lp_decompose(model, method)) return rc;
  if (model->sol) {
    const int ps = model->sol->primal_status;
    *solved = (ps < kStatusUnknown || ps > kStatusLoaded) ? 1 : 0;
  }
  return 0;
}

namespace {

struct RunningSums {
  double bar_iter = 0.0, sim_iter = 0.0, nlp_iter = 0.0;
};

// Logs each thread's share of the processor time of the block solves.
void log_workload(ModelRecord* model, int level, const std::vector<double>& work) {
  double total = 0.0;
  for (double w : work) total += w;
  PMlogmod(model, level, "\n%s workload: %.2f secs\n  ", "\nThread", total);
  for (int k = 0; k < 10; ++k) PMlogmod(model, level, "  %d ", k);
  PMlogmod(model, level, "\n");
  PMlogmod(model, level, "%d:|", 0);
  for (size_t t = 0; t < work.size(); ++t) {
    if (t > 0 && t % 10 == 0) PMlogmod(model, level, "\n%d:|", static_cast<int>((t / 10) % 10));
    PMlogmod(model, level, "%.0f%%|", total > 0 ? 100.0 * work[t] / total : 0.0);
  }
}

}  // namespace

int solve_lp_decompose(ModelRecord* model, int method) {
  if (!model) return PMERR_NULL_POINTER;
  int lp_print = 0, nlp_print = 0;
  PMgetModelIntParameter(model, PM_IPARAM_LP_PRINTLEVEL, &lp_print);
  PMgetModelIntParameter(model, PM_IPARAM_NLP_PRINTLEVEL, &nlp_print);
  const int level = std::max(lp_print, nlp_print);
  int nv = 0, nc = 0, qnz = 0, conenz = 0, nlpnz = 0, nlpobj = 0;
  if (int rc = PMgetDimensions(model, &nv, &nc, nullptr, nullptr, &qnz, &conenz, &nlpnz, &nlpobj,
                               nullptr, nullptr, nullptr))
    return rc;
  if (qnz > 0 || conenz > 0) {
    PMlogmod(model, level,
             "\nWARNING: total decomposition is not supported for conic or quadratic models\n");
    return 0;
  }
  if (int rc = PMfindBlockStructure(model, 0, kBlockTotal)) return rc;
  int B = 0, type = 0;
  std::vector<int> row_block(static_cast<size_t>(nc) + 1), col_block(static_cast<size_t>(nv) + 1);
  if (int rc = PMgetBlockStructure(model, &B, row_block.data(), col_block.data(), &type)) return rc;
  if (B < 2) {
    PMlogmod(model, level, "\nWARNING: model is not totally decomposable");
    PMlogmod(model, level, "\nWARNING: reverting back to the original model...\n");
    return 0;
  }
  PMlogmod(model, level,
           nlpnz > 0 ? "\nNLP has been decomposed into %d independent blocks..\n"
                     : "\nLP has been decomposed into %d independent blocks..\n",
           B - 1);
  if (nlpobj > 0) {
    PMlogmod(model, level, "\nNLP has been decomposed into %d blocks..\n", B - 1);
    PMlogmod(model, level,
             "\nWARNING: total decomposition is not supported for models with non-separable "
             "objective functions");
    PMlogmod(model, level, "\nWARNING: ignoring the objective function...\n");
    return 0;
  }
  int T = 1;
  PMgetModelIntParameter(model, PM_IPARAM_NUM_THREADS, &T);
  std::vector<BlockResult> results(static_cast<size_t>(B));
  std::vector<double> work;
  if (!model->sol) {
    if (int rc = PMallocateSolution(model)) return rc;
  }
  // The block solves add their objectives and infeasibilities to these.
  SolutionRecord* s = model->sol;
  s->pobj = s->dobj = model->objective_constant;
  s->pinfeas = s->dinfeas = 0.0;

  int region_error = 0;
  if (T < 2) {
    for (int k = 1; k < B && !region_error; ++k)
      region_error = pmi_block_solve(model, results.data(), k, B, level, method);
  } else {
    const BlockInfoRecord* info = model->block_info;
    std::vector<int> weight(static_cast<size_t>(B), 0), order(static_cast<size_t>(B)),
        rank(static_cast<size_t>(B));
    for (int k = 1; k < B; ++k)
      weight[k] = static_cast<int>(
          std::floor(std::sqrt(static_cast<double>(info->rows_per_block[k]) *
                               info->cols_per_block[k]) + 1.0));
    if (int rc = XSP_getRank_II(weight.data(), B, order.data(), rank.data(), INT_MIN)) return rc;
    work.assign(static_cast<size_t>(T) + 1, 0.0);
    const int positions = B - 1;
#pragma omp parallel for schedule(static) num_threads(T)
    for (int p = 1; p <= positions; ++p) {
      int seen = 0;
#pragma omp atomic read
      seen = region_error;
      if (seen) continue;
      const int k = order[p];
      const double tic = omp_get_wtime();
      const int rc = pmi_block_solve(model, results.data(), k, B, 0, method);
      const BlockResult& r = results[k];
      PMlogmodtid(model, level, "\nCompleted solving block %d, status:%d, iter:%g, error:%d", k,
                  r.primal_status, r.bar_iter + r.sim_iter + r.nlp_iter, rc);
      work[static_cast<size_t>(omp_get_thread_num())] += omp_get_wtime() - tic;
      if (rc) {
#pragma omp critical
        region_error = rc;
      }
    }
  }
  if (region_error) return region_error;

  PMlogmod(model, level,
           model->nlp_nonzeros > 0
               ? "\nConsolidating the solution to the original NLP model..\n"
               : "\nConsolidating the solution to the original LP model..\n");
  RunningSums sums;
  for (int k = 1; k < B; ++k) {
    const BlockResult& r = results[k];
    if (r.stored && s->primal_status != kStatusFeasible) s->primal_status = r.primal_status;
    sums.bar_iter += r.bar_iter;
    sums.sim_iter += r.sim_iter;
    sums.nlp_iter += r.nlp_iter;
  }
  for (int j = 0; j < nv; ++j) {
    if (col_block[j] != 0) continue;
    s->reduced_costs[j] = model->objective[j];
    s->col_basis_status[j] = model->lower_bounds[j] > -1e30 ? -1 : -2;
    s->primal[j] = model->lower_bounds[j] > -1e30 ? model->lower_bounds[j]
                   : model->upper_bounds[j] < 1e30 ? model->upper_bounds[j] : 0.0;
  }
  for (int i = 0; i < nc; ++i) {
    if (row_block[i] != 0) continue;
    s->slacks[i] = 0.0;
    s->dual[i] = 0.0;
    s->row_basis_status[i] = i;
  }
  int rc = 0;
  if (model->nlp_nonzeros == 0 && model->nlp_obj_count == 0) {
    PMlogmod(model, level, "\nReoptimizing the original LP with consolidated basis.");
    int type_kept = 2, threads_kept = 1;
    PMgetModelIntParameter(model, PM_IPARAM_DECOMPOSITION_TYPE, &type_kept);
    PMgetModelIntParameter(model, PM_IPARAM_NUM_THREADS, &threads_kept);
    PMsetModelIntParameter(model, PM_IPARAM_DECOMPOSITION_TYPE, 1);
    PMsetModelIntParameter(model, PM_IPARAM_NUM_THREADS, 1);
    // The assembled basis is the start of the re-optimization.
    std::vector<int> cstat(s->col_basis_status, s->col_basis_status + nv);
    std::vector<int> rstat(s->row_basis_status, s->row_basis_status + nc);
    PMloadBasis(model, cstat.data(), rstat.data());
    rc = optimize(model, 0, nullptr);
    PMsetModelIntParameter(model, PM_IPARAM_DECOMPOSITION_TYPE, type_kept);
    PMsetModelIntParameter(model, PM_IPARAM_NUM_THREADS, threads_kept);
  }
  if (model->sol) {
    model->sol->bar_iter += sums.bar_iter;
    model->sol->sim_iter += sums.sim_iter;
    model->sol->nlp_iter += sums.nlp_iter;
  }
  if (T > 1 && level && model->log_relay) log_workload(model, level, work);
  return rc;
}

}  // namespace pm

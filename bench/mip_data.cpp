// MIP data layer on the MIPLIB 3 models: both constructors, the full
// activity-bound setup and one continuous and one integer tightening sweep,
// timed in processor time beside Clp's ClpSimplex::tightenPrimalBounds on
// the same data in the same run (per-model ratio and geometric mean); then
// 10^7 random integer bound updates on air04 beside recomputing the same
// rows from scratch.
//   bench_mip_data [--no-updates] [model ...]   (default: every model of reference.tsv)
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "mip/data/ipdata.h"
#include "mip/data/lpdata.h"
#include "mip/data/tighten.h"
#include "pemlo.h"

#ifdef PEMLO_BENCH_HAVE_CLP
#include "ClpSimplex.hpp"
#endif

namespace {

double cpu_seconds() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec + 1e-9 * ts.tv_nsec;
}

std::string data_dir() { return std::string(PEMLO_SHARED_DATA_DIR) + "/miplib3"; }

std::vector<std::string> all_models() {
  std::vector<std::string> names;
  std::ifstream ref(data_dir() + "/reference.tsv");
  std::string line;
  std::getline(ref, line);
  while (std::getline(ref, line)) {
    std::istringstream in(line);
    std::string name;
    if (in >> name) names.push_back(name);
  }
  return names;
}

// Our side once: constructors, setup, one sweep of each kind.
void our_pass(pPMmodel model) {
  pm::lpdata lp;
  if (pm::lpdata_allocate(model, 1, 1, &lp, 0, 0, 0, 0, 1e-9, 0) != 0) return;
  ipdata ipd;
  int nonint = 0;
  pm::ipdata_allocate(model, &lp, 0, 0, 0, &ipd, 1, &nonint, 1e-6, 1e-6);
  const int n = lp.ncols, m = lp.nrows;
  std::vector<double> lb(lp.col_lb, lp.col_lb + n), ub(lp.col_ub, lp.col_ub + n);
  std::vector<double> rhs(lp.row_rhs, lp.row_rhs + m), work(m + 1);
  rhs.push_back(0);
  pm::lpdata_setup_rowbounds2(&lp, model, work.data(), 0, lb.data(), ub.data(), ipd.col2int,
                              ipd.int_lb, ipd.int_ub);
  int count = 0, nfixed = 0;
  pm::lpdata_lp_tighing(&lp, lb.data(), ub.data(), rhs.data(), 0, ipd.col2int, ipd.int_lb,
                        ipd.int_ub, -1e30, 1e30, 1e-7, 1e-9, 0, 0, nullptr, nullptr, -1, &count);
  if (ipd.nint > 0)
    pm::lpdata_ip_tighing(&lp, model, 0, ipd.nint, 0, ipd.int_list, ipd.col2int, ipd.int_lb,
                          1e-6, -1e30, 1e30, ipd.int_ub, rhs.data(), lb.data(), ub.data(),
                          nullptr, nullptr, nullptr, &nfixed, 1, 0);
  pm::ipdata_delete(&ipd);
  pm::lpdata_delete(&lp);
}

#ifdef PEMLO_BENCH_HAVE_CLP
// Clp's primal bound tightening on the same data; the problem is loaded
// outside the timed part.
double clp_seconds(pPMmodel model, int reps) {
  int n = 0, m = 0, nnz = 0;
  PMgetDimensions(model, &n, &m, nullptr, &nnz, nullptr, nullptr, nullptr, nullptr, nullptr,
                  nullptr, nullptr);
  std::vector<double> c(n), b(m), vals(nnz + 1), lb(n), ub(n), rlo(m), rup(m);
  std::vector<int> starts(n + 1), lens(n), rows(nnz + 1);
  std::vector<char> types(m + 1), vt(n + 1);
  PMgetLPData(model, nullptr, nullptr, c.data(), b.data(), types.data(), starts.data(),
              lens.data(), vals.data(), rows.data(), lb.data(), ub.data());
  PMgetVarType(model, vt.data());
  for (int i = 0; i < m; ++i) {
    rlo[i] = types[i] == 'L' || types[i] == 'N' ? -COIN_DBL_MAX : b[i];
    rup[i] = types[i] == 'G' || types[i] == 'N' ? COIN_DBL_MAX : b[i];
  }
  for (int j = 0; j < n; ++j) {
    if (lb[j] <= -1e30) lb[j] = -COIN_DBL_MAX;
    if (ub[j] >= 1e30) ub[j] = COIN_DBL_MAX;
  }
  double total = 0;
  for (int r = -1; r < reps; ++r) {  // the first run warms up
    ClpSimplex clp;
    clp.setLogLevel(0);
    clp.loadProblem(n, m, starts.data(), rows.data(), vals.data(), lb.data(), ub.data(), c.data(),
                    rlo.data(), rup.data());
    for (int j = 0; j < n; ++j)
      if (vt[j] != 'C') clp.setInteger(j);
    const double t0 = cpu_seconds();
    clp.tightenPrimalBounds(0.0, 0, true);
    if (r >= 0) total += cpu_seconds() - t0;
  }
  return total / reps;
}
#endif

// 10^7 random integer bound updates against recomputing the same rows.
void update_bench(pPMenv env) {
  int err = 0;
  pPMmodel model = PMcreateModel(env, &err);
  if (PMreadMPSFile(model, (data_dir() + "/air04.mps.gz").c_str(), 0) != 0) {
    std::printf("air04 not readable\n");
    PMdeleteModel(&model);
    return;
  }
  pm::lpdata lp;
  pm::lpdata_allocate(model, 1, 1, &lp, 0, 0, 0, 0, 1e-9, 0);
  ipdata ipd;
  int nonint = 0;
  pm::ipdata_allocate(model, &lp, 0, 0, 0, &ipd, 1, &nonint, 1e-6, 1e-6);
  const int n = lp.ncols, m = lp.nrows;
  std::vector<double> lb(lp.col_lb, lp.col_lb + n), ub(lp.col_ub, lp.col_ub + n);
  std::vector<double> rhs(lp.row_rhs, lp.row_rhs + m), work(m + 1);
  pm::lpdata_setup_rowbounds2(&lp, model, work.data(), 0, lb.data(), ub.data(), ipd.col2int,
                              ipd.int_lb, ipd.int_ub);
  const long updates = 10000000;
  std::mt19937 rng(5);
  std::vector<int> cols(1 << 16);
  for (int& j : cols) j = static_cast<int>(rng() % ipd.nint);
  double t0 = cpu_seconds();
  for (long k = 0; k < updates; ++k) {
    const int p = cols[k & 0xffff];
    const int j = ipd.int_list[p];
    const int v = ipd.int_ub[p] == 1 ? 0 : 1;  // a binary fixed to 0 and back
    pm::lpdata_update_row_ubound(&lp, j, ipd.int_ub[p], v);
    ipd.int_ub[p] = v;
  }
  const double incremental = cpu_seconds() - t0;
  // The same changes, each followed by a recompute of the column's rows.
  const long recompute_updates = updates / 100;
  t0 = cpu_seconds();
  for (long k = 0; k < recompute_updates; ++k) {
    const int p = cols[k & 0xffff];
    const int j = ipd.int_list[p];
    ipd.int_ub[p] = ipd.int_ub[p] == 1 ? 0 : 1;
    for (int q = lp.acol->adjlist[j]; q < lp.acol->adjlist[j + 1]; ++q)
      pm::lpdata_setup_rowbounds_irow(&lp, rhs.data(), lb.data(), ub.data(), ipd.col2int,
                                      ipd.int_lb, ipd.int_ub, lp.acol->subs[q], nullptr);
  }
  const double recompute = (cpu_seconds() - t0) * (static_cast<double>(updates) / recompute_updates);
  std::printf("\nair04: %ld integer bound updates %.3f s; recomputing the same rows %.3f s "
              "(extrapolated from %ld); ratio %.4f\n",
              updates, incremental, recompute, recompute_updates, incremental / recompute);
  pm::ipdata_delete(&ipd);
  pm::lpdata_delete(&lp);
  PMdeleteModel(&model);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> names;
  bool updates = true;
  for (int a = 1; a < argc; ++a) {
    if (std::string(argv[a]) == "--no-updates") updates = false;
    else names.push_back(argv[a]);
  }
  if (names.empty()) names = all_models();
  int err = 0;
  pPMenv env = PMcreateEnv(&err, nullptr);
  if (!env) return 1;
  std::printf("%-12s %12s %12s %8s\n", "model", "ours [s]", "Clp [s]", "ratio");
  double log_sum = 0;
  int counted = 0;
  for (const auto& name : names) {
    pPMmodel model = PMcreateModel(env, &err);
    if (PMreadMPSFile(model, (data_dir() + "/" + name + ".mps.gz").c_str(), 0) != 0) {
      std::printf("%-12s unreadable\n", name.c_str());
      PMdeleteModel(&model);
      continue;
    }
    // One warm-up pass, then at least 3 timed passes (0.05 s in all).
    double t0 = cpu_seconds();
    our_pass(model);
    const double first = cpu_seconds() - t0;
    const int reps = static_cast<int>(std::min(200.0, std::max(3.0, 0.05 / std::max(first, 1e-6))));
    t0 = cpu_seconds();
    for (int r = 0; r < reps; ++r) our_pass(model);
    const double ours = (cpu_seconds() - t0) / reps;
#ifdef PEMLO_BENCH_HAVE_CLP
    const double clp = clp_seconds(model, reps);
    const double ratio = ours / std::max(clp, 1e-9);
    log_sum += std::log(ratio);
    ++counted;
    std::printf("%-12s %12.6f %12.6f %8.3f\n", name.c_str(), ours, clp, ratio);
#else
    std::printf("%-12s %12.6f %12s %8s\n", name.c_str(), ours, "-", "-");
#endif
    PMdeleteModel(&model);
  }
  if (counted) std::printf("geometric mean ratio (ours / Clp): %.3f over %d models\n",
                           std::exp(log_sum / counted), counted);
  if (updates) update_bench(env);
  PMdeleteEnv(&env);
  return 0;
}

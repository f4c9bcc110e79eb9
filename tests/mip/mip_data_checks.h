// Checks of the MIP data layer on one MIPLIB 3 model, shared by the fast
// tests (a few small models) and the slow sweep (every model).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "mip/data/ipdata.h"
#include "mip/data/lpdata.h"
#include "mip/data/rowclass.h"
#include "mip/data/tighten.h"
#include "mip_test_models.h"
#include "pemlo.h"

namespace pm_test {

inline pPMmodel read_miplib(pPMenv env, const std::string& name) {
  int err = 0;
  pPMmodel model = PMcreateModel(env, &err);
  if (!model) return nullptr;
  if (PMreadMPSFile(model, (miplib_dir() + "/" + name + ".mps.gz").c_str(), 0) != 0) {
    PMdeleteModel(&model);
    return nullptr;
  }
  return model;
}

// Both matrix copies and the objective row hold exactly the nonzero entries
// that PMgetLPData reports.
inline void check_model_copy(pPMenv env, const std::string& name) {
  SCOPED_TRACE(name);
  pPMmodel model = read_miplib(env, name);
  ASSERT_NE(model, nullptr);
  int n = 0, m = 0, nnz = 0;
  ASSERT_EQ(PMgetDimensions(model, &n, &m, nullptr, &nnz, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr),
            0);
  std::vector<double> c(n), vals(nnz + 1);
  std::vector<int> starts(n + 1), lens(n), rows(nnz + 1);
  ASSERT_EQ(PMgetLPData(model, nullptr, nullptr, c.data(), nullptr, nullptr, starts.data(),
                        lens.data(), vals.data(), rows.data(), nullptr, nullptr),
            0);
  pm::lpdata lp;
  ASSERT_EQ(pm::lpdata_allocate(model, 0, 1, &lp, 10, 5, 100, 0, 0.0, 0), 0);
  std::vector<std::tuple<int, int, double>> by_row_expect;
  int zeros = 0;
  for (int j = 0; j < n; ++j) {
    std::vector<std::pair<int, double>> col;
    for (int q = starts[j]; q < starts[j] + lens[j]; ++q) {
      if (vals[q] == 0.0) {
        ++zeros;
        continue;
      }
      col.push_back({rows[q], vals[q]});
    }
    std::sort(col.begin(), col.end());
    const int got_len = lp.acol->adjlist[j + 1] - lp.acol->adjlist[j];
    ASSERT_EQ(got_len, static_cast<int>(col.size())) << "column " << j;
    for (int t = 0; t < got_len; ++t) {
      ASSERT_EQ(lp.acol->subs[lp.acol->adjlist[j] + t], col[t].first);
      ASSERT_EQ(lp.acol->vals[lp.acol->adjlist[j] + t], col[t].second);
      by_row_expect.push_back({col[t].first, j, col[t].second});
    }
  }
  EXPECT_EQ(lp.n_dropped_coefs, zeros);
  std::sort(by_row_expect.begin(), by_row_expect.end());
  std::vector<std::tuple<int, int, double>> by_row;
  ASSERT_EQ(lp.arow->nvec, m);
  for (int i = 0; i < m; ++i)
    for (int q = lp.arow->adjlist[i]; q < lp.arow->adjlist[i + 1]; ++q)
      by_row.push_back({i, lp.arow->subs[q], lp.arow->vals[q]});
  EXPECT_EQ(by_row, by_row_expect);
  std::vector<std::pair<int, double>> obj, obj_expect;
  for (int t = 0; t < lp.obj_nnz; ++t) obj.push_back({lp.obj_ind[t], lp.obj_val[t]});
  for (int j = 0; j < n; ++j)
    if (std::fabs(c[j]) > 1e-10) obj_expect.push_back({j, c[j]});
  EXPECT_EQ(obj, obj_expect);
  pm::lpdata_delete(&lp);
  PMdeleteModel(&model);
}

// Setup, row classes, then continuous and integer sweeps to a fixpoint with
// the objective row at cutoff = the known optimum (plus 1e-6 relative):
// the proven optimal point stays inside every bound, nothing is reported
// infeasible.
inline void check_known_optimum_survives(pPMenv env, const std::string& name) {
  SCOPED_TRACE(name);
  KnownSolution sol;
  if (!read_solution(name, &sol)) return;
  pPMmodel model = read_miplib(env, name);
  ASSERT_NE(model, nullptr);
  pm::lpdata lp;
  ASSERT_EQ(pm::lpdata_allocate(model, 1, 1, &lp, 0, 0, 0, 0, 1e-9, 0), 0);
  ipdata ipd;
  int nonint = 0;
  ASSERT_EQ(pm::ipdata_allocate(model, &lp, 0, 0, 0, &ipd, 1, &nonint, 1e-6, 1e-6), 0);
  const int n = lp.ncols, m = lp.nrows;
  std::vector<double> x(n, 0.0);
  std::vector<char> name_buf(256);
  int named = 0;
  for (int j = 0; j < n; ++j) {
    ASSERT_EQ(PMgetVariableNamej(model, j, name_buf.data()), 0);
    auto it = sol.values.find(name_buf.data());
    if (it != sol.values.end()) {
      x[j] = it->second;
      ++named;
    }
  }
  ASSERT_EQ(named, static_cast<int>(sol.values.size()));
  std::vector<double> lb(lp.col_lb, lp.col_lb + n), ub(lp.col_ub, lp.col_ub + n);
  std::vector<double> rhs(lp.row_rhs, lp.row_rhs + m);
  rhs.push_back(0);
  std::vector<double> work(m + 1);
  ASSERT_EQ(pm::lpdata_setup_rowbounds2(&lp, model, work.data(), 0, lb.data(), ub.data(),
                                        ipd.col2int, ipd.int_lb, ipd.int_ub),
            1);
  std::vector<int> gubmap(n), colmark(n);
  std::vector<char> rowmark(m + 1, 0);
  int ngub = 0, maxgub = 0, infeasible = 0;
  ASSERT_EQ(pm::lpdata_rowcla(&lp, model, lp.row_class, rowmark.data(), &ngub, &maxgub, 0,
                              ipd.col2int, 1e-6, 1e-6, ipd.int_lb, ipd.int_ub, ipd.nint,
                              colmark.data(), &infeasible, lb.data(), ub.data(), rhs.data(), 0,
                              nullptr, gubmap.data()),
            0);
  EXPECT_EQ(infeasible, 0);
  const double slack = 1e-6 * (1 + std::fabs(sol.objective));
  const bool maximize = lp.obj_sense == -1;
  const double cutoff = sol.objective + (maximize ? -slack : slack);
  const double objbound = maximize ? 1e30 : -1e30;
  for (int round = 0; round < 50; ++round) {
    int count = 0;
    const int a = pm::lpdata_lp_tighing(&lp, lb.data(), ub.data(), rhs.data(), 1, ipd.col2int,
                                        ipd.int_lb, ipd.int_ub, objbound, cutoff, 1e-7, 1e-9, 0,
                                        0, nullptr, nullptr, -1, &count);
    ASSERT_GE(a, 0) << "continuous sweep reported infeasible";
    int nfixed = 0;
    const int b = pm::lpdata_ip_tighing(&lp, model, 0, ipd.nint, 1, ipd.int_list, ipd.col2int,
                                        ipd.int_lb, 1e-6, objbound, cutoff, ipd.int_ub,
                                        rhs.data(), lb.data(), ub.data(), nullptr, nullptr,
                                        nullptr, &nfixed, 1, 0);
    ASSERT_GE(b, 0) << "integer sweep reported infeasible";
    if (a == 0 && b == 0) break;
  }
  for (int j = 0; j < n; ++j) {
    const int p = ipd.col2int ? ipd.col2int[j] : -1;
    const double lo = p >= 0 ? (ipd.int_lb[p] < -2147483646 ? -1e30 : ipd.int_lb[p]) : lb[j];
    const double hi = p >= 0 ? (ipd.int_ub[p] > 2147483645 ? 1e30 : ipd.int_ub[p]) : ub[j];
    EXPECT_GE(x[j], lo - 1e-6) << "column " << j;
    EXPECT_LE(x[j], hi + 1e-6) << "column " << j;
  }
  EXPECT_EQ(pm::lpdata_test_infeas_rows(&lp, nullptr, 1e-6), 0);
  pm::ipdata_delete(&ipd);
  pm::lpdata_delete(&lp);
  PMdeleteModel(&model);
}

}  // namespace pm_test

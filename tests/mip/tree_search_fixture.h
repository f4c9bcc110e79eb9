// A search record built by hand over a loaded model, for the tests of the
// tree's modification and node-LP code: LP data with activity bounds,
// integer data, global bounds, bounds stack and node pool; and snapshots of
// the working state and of the node LP to compare bit for bit.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "mip/data/ipdata.h"
#include "mip/data/lpdata.h"
#include "mip/tree/nodemod.h"
#include "pemlo.h"

namespace pm_test {

struct TreeSearch {
  ::bnb s;
  std::vector<double> lb, ub, glb, gub, rhs, work, dwork;
  std::vector<int> lb_stack, ub_stack, lb_mark, ub_mark;

  // 0 on success; the model stays owned by the caller.
  int build(pPMmodel model) {
    int n = 0, m = 0;
    if (PMgetDimensions(model, &n, &m, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                        nullptr, nullptr, nullptr))
      return 1;
    s.lp_model = model;
    if (pm::lpdata_allocate(model, 1, 1, &s.lpdata, 0, 0, 0, 0, 0.0, 0)) return 2;
    int nonint = 0;
    if (pm::ipdata_allocate(model, &s.lpdata, 0, 0, 0, &s.ipdata, 1, &nonint, 1e-6, 1e-6)) return 3;
    lb.assign(s.lpdata.col_lb, s.lpdata.col_lb + n);
    ub.assign(s.lpdata.col_ub, s.lpdata.col_ub + n);
    glb = lb;
    gub = ub;
    s.col_lb_glob = glb.data();
    s.col_ub_glob = gub.data();
    rhs.assign(s.lpdata.row_rhs, s.lpdata.row_rhs + m);
    s.rhs_root = rhs.data();
    work.assign(m + 1, 0.0);
    dwork.assign(n + 1, 0.0);
    s.dwork = dwork.data();
    if (pm::lpdata_setup_rowbounds2(&s.lpdata, model, work.data(), 0, lb.data(), ub.data(),
                                    s.ipdata.col2int, s.ipdata.int_lb, s.ipdata.int_ub) != 1)
      return 4;
    lb_stack.assign(n + 1, 0);
    ub_stack.assign(n + 1, 0);
    lb_mark.assign(s.ipdata.nint + 1, 0);
    ub_mark.assign(s.ipdata.nint + 1, 0);
    s.lb_stack = lb_stack.data();
    s.ub_stack = ub_stack.data();
    s.lb_mark = lb_mark.data();
    s.ub_mark = ub_mark.data();
    for (int k = 0; k < s.ipdata.nint; ++k) s.n_fixed_ints += s.ipdata.int_lb[k] == s.ipdata.int_ub[k];
    return pm::node_create_NodePool(&s.node_pool, 64, 0, 0, s.ipdata.nbin, model) ? 5 : 0;
  }
  ~TreeSearch() {
    std::free(s.iwork);
    pm::node_destroy_NodePool(&s.node_pool);
    pm::ipdata_delete(&s.ipdata);
    pm::lpdata_delete(&s.lpdata);
  }
  int n() const { return s.lpdata.ncols; }
  int m() const { return s.lpdata.nrows; }
};

// Integer bounds, fixed count and activity bounds of the working state.
struct WorkState {
  std::vector<int> int_lb, int_ub;
  int n_fixed = 0;
  std::vector<int> nterms, nfmin, nfmax;
  std::vector<double> maxres, minres;

  // Stale rows are brought up to date first, as their next reader would.
  static WorkState take(TreeSearch& t) {
    ::bnb& s = t.s;
    WorkState w;
    w.int_lb.assign(s.ipdata.int_lb, s.ipdata.int_lb + s.ipdata.nint);
    w.int_ub.assign(s.ipdata.int_ub, s.ipdata.int_ub + s.ipdata.nint);
    w.n_fixed = s.n_fixed_ints;
    pm::lpdata& lp = s.lpdata;
    for (int i = 0; i < lp.nrows; ++i) {
      if (lp.row_status[i] & pm::kRowStale)
        pm::lpdata_setup_rowbounds_irow(&lp, t.rhs.data(), t.lb.data(), t.ub.data(),
                                        s.ipdata.col2int, s.ipdata.int_lb, s.ipdata.int_ub, i,
                                        nullptr);
      w.nterms.push_back(lp.row_nterms[i]);
      w.nfmin.push_back(lp.row_nfin_min[i]);
      w.nfmax.push_back(lp.row_nfin_max[i]);
      w.maxres.push_back(lp.row_maxres[i]);
      w.minres.push_back(lp.row_minres[i]);
    }
    return w;
  }
  void expect_equal(const WorkState& o, const std::string& where) const {
    SCOPED_TRACE(where);
    EXPECT_EQ(int_lb, o.int_lb);
    EXPECT_EQ(int_ub, o.int_ub);
    EXPECT_EQ(n_fixed, o.n_fixed);
    EXPECT_EQ(nterms, o.nterms);
    EXPECT_EQ(nfmin, o.nfmin);
    EXPECT_EQ(nfmax, o.nfmax);
    for (size_t i = 0; i < maxres.size(); ++i) {
      if (nfmax[i] == o.nfmax[i])
        EXPECT_NEAR(maxres[i], o.maxres[i], 1e-9 * (1 + std::fabs(o.maxres[i]))) << "row " << i;
      if (nfmin[i] == o.nfmin[i])
        EXPECT_NEAR(minres[i], o.minres[i], 1e-9 * (1 + std::fabs(o.minres[i]))) << "row " << i;
    }
  }
};

// The node LP as the public getters report it.
struct LpState {
  std::vector<double> rhs, vals, lb, ub;
  std::string types;
  std::vector<int> starts, lens, rows;

  static LpState take(pPMmodel model) {
    LpState s;
    int n = 0, m = 0, nnz = 0;
    PMgetDimensions(model, &n, &m, nullptr, &nnz, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr);
    s.rhs.resize(m + 1);
    s.types.resize(m + 1);
    s.vals.resize(nnz + 1);
    s.rows.resize(nnz + 1);
    s.starts.resize(n + 1);
    s.lens.resize(n + 1);
    s.lb.resize(n + 1);
    s.ub.resize(n + 1);
    EXPECT_EQ(PMgetLPData(model, nullptr, nullptr, nullptr, s.rhs.data(), s.types.data(),
                          s.starts.data(), s.lens.data(), s.vals.data(), s.rows.data(),
                          s.lb.data(), s.ub.data()),
              0);
    return s;
  }
  bool operator==(const LpState& o) const {
    return rhs == o.rhs && vals == o.vals && lb == o.lb && ub == o.ub && types == o.types &&
           starts == o.starts && lens == o.lens && rows == o.rows;
  }
};

}  // namespace pm_test

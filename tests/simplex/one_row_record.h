// A pricing work record of one row: structural column j has the single
// entry 1 in row 0 and the dual is 0, so its reduced cost is its cost; the
// logical is basic. The record points into the vectors here.
#pragma once

#include <vector>

#include "simplex/record/glp.h"

struct OneRowRecord {
  GLP glp;
  std::vector<spcol> cols;
  std::vector<int> ind, cbas, candlist, pclass, vflag;
  std::vector<double> val, cost, rdc, duals;

  OneRowRecord(const std::vector<double>& costs, const std::vector<int>& status) {
    const int n = static_cast<int>(costs.size());
    const int m = 1;
    const int N = n + m;
    glp.n = n;
    glp.m = m;
    glp.ceps = 1e-7;
    cost = costs;
    cost.push_back(0.0);
    cbas = status;
    cbas.push_back(0);
    ind.assign(N, 0);
    val.assign(N, 1.0);
    cols.resize(N);
    for (int j = 0; j < N; ++j) cols[j] = spcol{1, &ind[j], nullptr, &val[j]};
    rdc.assign(N, 0.0);
    duals.assign(m, 0.0);
    candlist.assign(N, -1);
    pclass.assign(2 * N + 2, 0);
    vflag.assign(N, 0);
    glp.col = cols.data();
    glp.cost = cost.data();
    glp.cbas = cbas.data();
    glp.rdc = rdc.data();
    glp.duals = duals.data();
    glp.candlist = candlist.data();
    glp.pclass = pclass.data();
    glp.vflag = vflag.data();
  }
  OneRowRecord(const OneRowRecord&) = delete;
  OneRowRecord& operator=(const OneRowRecord&) = delete;
};

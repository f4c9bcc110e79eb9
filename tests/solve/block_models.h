// Models for the block tests: netlib LPs stacked block-diagonally into one
// model (with the row and column ranges of each source), and sparse
// patterns given as (row, column) pairs.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "pemlo.h"

namespace solve_test {

inline std::string SharedData() { return PEMLO_SHARED_DATA_DIR; }
inline bool HaveSharedData() {
  return std::ifstream(SharedData() + "/netlib/reference.tsv").good();
}

// Reference objective of a netlib model from reference.tsv (NaN when absent).
inline double NetlibReference(const std::string& model) {
  std::ifstream ref(SharedData() + "/netlib/reference.tsv");
  std::string name, value;
  std::getline(ref, name);
  while (ref >> name >> value)
    if (name == model) return std::stod(value);
  return std::nan("");
}

// Column-wise LP data in plain vectors.
struct LpData {
  int m = 0, n = 0, sense = 1;
  double constant = 0.0;
  std::vector<double> c, b, l, u, a;
  std::vector<char> types;
  std::vector<int> starts, rows;
  std::vector<std::string> col_names, row_names;

  int Load(pPMmodel model) const {
    std::vector<char> t = types;
    t.push_back('\0');
    int rc = PMloadLPData(model, m, n, sense, constant, const_cast<double*>(c.data()),
                          const_cast<double*>(b.data()), t.data(), static_cast<int>(a.size()),
                          const_cast<int*>(starts.data()), nullptr,
                          const_cast<double*>(a.data()), const_cast<int*>(rows.data()),
                          const_cast<double*>(l.data()), const_cast<double*>(u.data()));
    if (rc || col_names.empty()) return rc;
    std::vector<char*> cn, rn;
    for (auto& s : col_names) cn.push_back(const_cast<char*>(s.c_str()));
    for (auto& s : row_names) rn.push_back(const_cast<char*>(s.c_str()));
    return PMloadNameData(model, nullptr, nullptr, nullptr, nullptr, nullptr, rn.data(),
                          cn.data(), nullptr);
  }
};

inline int ReadLp(pPMmodel model, LpData* d, bool names) {
  int nv = 0, nc = 0, nz = 0;
  if (int rc = PMgetDimensions(model, &nv, &nc, nullptr, &nz, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr))
    return rc;
  d->m = nc;
  d->n = nv;
  d->c.resize(nv);
  d->b.resize(nc);
  d->l.resize(nv);
  d->u.resize(nv);
  d->a.resize(nz);
  d->rows.resize(nz);
  d->starts.resize(nv + 1);
  d->types.resize(nc + 1);
  if (int rc = PMgetLPData(model, &d->sense, &d->constant, d->c.data(), d->b.data(),
                           d->types.data(), d->starts.data(), nullptr, d->a.data(),
                           d->rows.data(), d->l.data(), d->u.data()))
    return rc;
  d->types.resize(nc);
  if (names) {
    char name[1024];
    for (int j = 0; j < nv; ++j) {
      PMgetVariableNamej(model, j, name);
      d->col_names.push_back(name);
    }
    for (int i = 0; i < nc; ++i) {
      PMgetConstraintNamei(model, i, name);
      d->row_names.push_back(name);
    }
  }
  return 0;
}

// Where each source landed in a stacked model.
struct Piece {
  int row_begin, rows, col_begin, cols;
};

// Stacks the data block-diagonally (all must share the sense); names get
// the source number as a prefix so that they stay distinct.
inline LpData Stack(const std::vector<LpData>& parts, std::vector<Piece>* pieces) {
  LpData s;
  s.sense = parts.empty() ? 1 : parts[0].sense;
  s.starts.push_back(0);
  for (size_t k = 0; k < parts.size(); ++k) {
    const LpData& p = parts[k];
    pieces->push_back({s.m, p.m, s.n, p.n});
    for (int j = 0; j < p.n; ++j) {
      for (int q = p.starts[j]; q < p.starts[j + 1]; ++q) {
        s.a.push_back(p.a[q]);
        s.rows.push_back(p.rows[q] + s.m);
      }
      s.starts.push_back(static_cast<int>(s.a.size()));
      s.c.push_back(p.c[j]);
      s.l.push_back(p.l[j]);
      s.u.push_back(p.u[j]);
      if (!p.col_names.empty()) s.col_names.push_back(std::to_string(k) + p.col_names[j]);
    }
    for (int i = 0; i < p.m; ++i) {
      s.b.push_back(p.b[i]);
      s.types.push_back(p.types[i]);
      if (!p.row_names.empty()) s.row_names.push_back(std::to_string(k) + p.row_names[i]);
    }
    s.m += p.m;
    s.n += p.n;
    s.constant += p.constant;
  }
  return s;
}

// Reads the named netlib models and stacks them into `model`.
inline int LoadNetlibStack(pPMenv env, pPMmodel model, const std::vector<std::string>& names,
                           std::vector<Piece>* pieces, bool with_names = false) {
  std::vector<LpData> parts;
  for (const std::string& name : names) {
    int error = 0;
    pPMmodel one = PMcreateModel(env, &error);
    if (error) return error;
    const std::string file = SharedData() + "/netlib/" + name + ".mps.gz";
    int rc = PMreadMPSFile(one, file.c_str(), 1);
    LpData d;
    if (!rc) rc = ReadLp(one, &d, with_names);
    PMdeleteModel(&one);
    if (rc) return rc;
    parts.push_back(std::move(d));
  }
  return Stack(parts, pieces).Load(model);
}

// A 0/1 pattern loaded as an LP with rows "E" 0 and free-of-cost columns in
// [0, 1]; entries are (row, column).
inline int LoadPattern(pPMmodel model, int m, int n, const std::vector<std::pair<int, int>>& nz) {
  LpData d;
  d.m = m;
  d.n = n;
  d.c.assign(n, 1.0);
  d.b.assign(m, 1.0);
  d.types.assign(m, 'L');
  d.l.assign(n, 0.0);
  d.u.assign(n, 1.0);
  std::vector<std::vector<int>> cols(n);
  for (auto [i, j] : nz) cols[j].push_back(i);
  d.starts.push_back(0);
  for (int j = 0; j < n; ++j) {
    std::sort(cols[j].begin(), cols[j].end());
    cols[j].erase(std::unique(cols[j].begin(), cols[j].end()), cols[j].end());
    for (int i : cols[j]) {
      d.rows.push_back(i);
      d.a.push_back(1.0);
    }
    d.starts.push_back(static_cast<int>(d.a.size()));
  }
  return d.Load(model);
}

}  // namespace solve_test

// Small models from dense tables, and the MIPLIB 3 models with their proven
// optimal points, for the tests of the MIP data layer.
#pragma once

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "pemlo.h"

namespace pm_test {

// A model in dense form: a[i][j] of row i, column j.
struct DenseModel {
  std::vector<std::vector<double>> a;  // rows x columns
  std::string types;                   // row type letters
  std::vector<double> rhs;
  std::vector<double> cost;
  std::vector<double> lb, ub;
  std::string vtypes;                  // column type letters ('C', 'B', 'I'); empty: all 'C'
  int sense = 1;
};

// Loads `d` into the empty model; 0 or the first loader's error.
inline int load_dense(pPMmodel model, const DenseModel& d) {
  const int m = static_cast<int>(d.a.size());
  const int n = static_cast<int>(d.cost.size());
  std::vector<int> starts{0}, lens, rows;
  std::vector<double> vals;
  for (int j = 0; j < n; ++j) {
    int len = 0;
    for (int i = 0; i < m; ++i) {
      if (d.a[i][j] != 0.0) {
        rows.push_back(i);
        vals.push_back(d.a[i][j]);
        ++len;
      }
    }
    lens.push_back(len);
    starts.push_back(starts.back() + len);
  }
  std::vector<double> lb = d.lb.empty() ? std::vector<double>(n, 0.0) : d.lb;
  std::vector<double> ub = d.ub.empty() ? std::vector<double>(n, PM_INFINITY) : d.ub;
  std::vector<double> rhs = d.rhs;
  std::string types = d.types;
  if (int rc = PMloadLPData(model, m, n, d.sense, 0.0, d.cost.data(), m ? rhs.data() : nullptr,
                            m ? types.data() : nullptr, static_cast<int>(vals.size()),
                            starts.data(), lens.data(), vals.data(), rows.data(), lb.data(),
                            ub.data()))
    return rc;
  if (!d.vtypes.empty()) return PMloadVarType(model, d.vtypes.c_str());
  return 0;
}

inline std::string miplib_dir() { return std::string(PEMLO_SHARED_DATA_DIR) + "/miplib3"; }

// Model names of reference.tsv; empty when the data is absent.
inline std::vector<std::string> miplib_models() {
  std::vector<std::string> names;
  std::ifstream ref(miplib_dir() + "/reference.tsv");
  if (!ref) return names;
  std::string line;
  std::getline(ref, line);
  while (std::getline(ref, line)) {
    std::istringstream in(line);
    std::string name;
    if (in >> name) names.push_back(name);
  }
  return names;
}

// A proven optimal point: objective and the nonzero columns by name.
struct KnownSolution {
  double objective = 0.0;
  std::map<std::string, double> values;
};

// Reads solutions/<name>.sol; false when there is none.
inline bool read_solution(const std::string& name, KnownSolution* out) {
  std::ifstream in(miplib_dir() + "/solutions/" + name + ".sol");
  if (!in) return false;
  std::string line;
  if (!std::getline(in, line)) return false;
  const auto pos = line.find("objective");
  if (pos == std::string::npos) return false;
  out->objective = std::stod(line.substr(pos + 9));
  std::string col;
  double v;
  while (in >> col >> v) out->values[col] = v;
  return true;
}

}  // namespace pm_test

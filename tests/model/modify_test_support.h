// Reading a whole LP back from a model, for comparing an edited model with
// one built from scratch.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/record/model.h"
#include "pemlo.h"

namespace modify_test {

struct LpImage {
  int m = 0, n = 0;
  std::vector<double> c, b, l, u;
  std::string senses;
  std::vector<std::vector<double>> dense;  // m x n
  double objconst = 0;

  static LpImage read(pPMmodel model) {
    LpImage img;
    img.m = model->n_cons;
    img.n = model->n_vars;
    const int nz = model->nonzero_count;
    img.c.resize(img.n);
    img.b.resize(img.m);
    img.l.resize(img.n);
    img.u.resize(img.n);
    img.senses.assign(static_cast<size_t>(img.m) + 1, '\0');
    std::vector<int> starts(img.n + 1), lengths(img.n + 1), rows(nz + 1);
    std::vector<double> values(nz + 1);
    int sense = 0;
    EXPECT_EQ(PMgetLPData(model, &sense, &img.objconst, img.c.data(), img.b.data(),
                          img.senses.data(), starts.data(), lengths.data(), values.data(),
                          rows.data(), img.l.data(), img.u.data()),
              0);
    img.senses.resize(static_cast<size_t>(img.m));
    img.dense.assign(img.m, std::vector<double>(img.n, 0.0));
    for (int j = 0; j < img.n; ++j)
      for (int p = starts[j]; p < starts[j] + lengths[j]; ++p) img.dense[rows[p]][j] += values[p];
    return img;
  }

  // Loads the image into an empty model (dense matrix, zeros left out).
  int load(pPMmodel model) const {
    std::vector<int> starts{0}, rows;
    std::vector<double> values;
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i < m; ++i)
        if (dense[i][j] != 0.0) {
          rows.push_back(i);
          values.push_back(dense[i][j]);
        }
      starts.push_back(static_cast<int>(rows.size()));
    }
    std::string s = senses;
    return PMloadLPData(model, m, n, 1, objconst, c.data(), b.data(), s.data(),
                        static_cast<int>(rows.size()), starts.data(), nullptr, values.data(),
                        rows.data(), l.data(), u.data());
  }

  bool operator==(const LpImage& o) const {
    return m == o.m && n == o.n && c == o.c && b == o.b && l == o.l && u == o.u &&
           senses == o.senses && dense == o.dense && objconst == o.objconst;
  }
};

inline std::string describe(const LpImage& img) {
  std::string text = "m=" + std::to_string(img.m) + " n=" + std::to_string(img.n) + " senses=" +
                     img.senses + "\n";
  for (const auto& row : img.dense) {
    for (double v : row) text += std::to_string(v) + " ";
    text += "\n";
  }
  return text;
}

}  // namespace modify_test

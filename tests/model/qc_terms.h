// Quadratic terms as (row, first column, second column, coefficient)
// records, and the four parallel arrays the loader and the adder take.
#pragma once

#include <ostream>
#include <vector>

#include "pemlo.h"

struct QcTerm {
  int row, first, second;
  double coef;
  bool operator==(const QcTerm& o) const {
    return row == o.row && first == o.first && second == o.second && coef == o.coef;
  }
};

inline void PrintTo(const QcTerm& t, std::ostream* os) {
  *os << "(" << t.row << "," << t.first << "," << t.second << "," << t.coef << ")";
}

struct QcArrays {
  std::vector<int> rows, first, second;
  std::vector<double> coefs;
  explicit QcArrays(const std::vector<QcTerm>& terms) {
    for (const QcTerm& t : terms) {
      rows.push_back(t.row);
      first.push_back(t.first);
      second.push_back(t.second);
      coefs.push_back(t.coef);
    }
  }
  int count() const { return static_cast<int>(rows.size()); }
};

// PMloadQCData / PMaddQCterms with the terms given as records.
inline int LoadQcTerms(pPMmodel model, const std::vector<QcTerm>& terms) {
  QcArrays q(terms);
  return PMloadQCData(model, q.count(), q.rows.data(), q.first.data(), q.second.data(),
                      q.coefs.data());
}
inline int AddQcTerms(pPMmodel model, const std::vector<QcTerm>& terms) {
  QcArrays q(terms);
  return PMaddQCterms(model, q.count(), q.rows.data(), q.first.data(), q.second.data(),
                      q.coefs.data());
}

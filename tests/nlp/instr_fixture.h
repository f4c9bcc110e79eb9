// Reading an instruction-list model back through PMgetInstruct, sized by
// the model's own information items.
#pragma once

#include <string>
#include <vector>

#include "model/record/model.h"
#include "pemlo.h"

namespace instrtest {

// What PMgetInstruct hands back.
struct ReadBack {
  int sense = 0;
  std::string con_types, var_types;
  std::vector<int> code, con_begin, con_length;
  std::vector<double> numbers, values, lower, upper;
  int obj_begin = -1, obj_length = -1;
};

inline int read_back(pPMmodel model, ReadBack& r) {
  int words = 0, numbers = 0;
  if (int rc = PMgetInfo(model, 11057, &words)) return rc;
  if (int rc = PMgetInfo(model, 11058, &numbers)) return rc;
  const int n = model->n_vars, m = model->n_cons;
  r.con_types.assign(m, '?');
  r.var_types.assign(n, '?');
  r.code.assign(words, -1);
  r.numbers.assign(numbers, -1);
  r.values.assign(n, -1);
  r.lower.assign(n, -1);
  r.upper.assign(n, -1);
  r.con_begin.assign(m, -1);
  r.con_length.assign(m, -1);
  return PMgetInstruct(model, &r.sense, r.con_types.data(), r.var_types.data(), r.code.data(),
                       r.numbers.data(), r.values.data(), &r.obj_begin, &r.obj_length,
                       r.con_begin.data(), r.con_length.data(), r.lower.data(), r.upper.data());
}

}  // namespace instrtest

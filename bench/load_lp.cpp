// Loading a 1e6-column, 5e6-nonzero LP with PMloadLPData, side by side with
// a plain copy of the same arrays (the least any loader must do).
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "pemlo.h"

namespace {

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  const int n = 1000000, m = 200000, per_column = 5;
  const int nnz = n * per_column;
  std::mt19937 rng(12345);
  std::vector<double> c(n), b(m), values(nnz), lower(n, 0.0), upper(n, 1e30);
  std::vector<char> senses(m, 'L');
  std::vector<int> starts(n + 1), rows(nnz);
  for (int j = 0; j < n; ++j) {
    c[j] = static_cast<double>(rng() % 100);
    starts[j] = j * per_column;
    for (int k = 0; k < per_column; ++k) {
      rows[j * per_column + k] = static_cast<int>(rng() % m);
      values[j * per_column + k] = 1.0 + static_cast<double>(rng() % 7);
    }
  }
  starts[n] = nnz;
  for (int i = 0; i < m; ++i) b[i] = 10.0;

  int error = 0;
  pPMenv env = PMcreateEnvProdCodeMask(&error, nullptr, nullptr, nullptr, PM_ENVFLAG_NO_ZEFTA);
  if (!env) {
    std::printf("environment failed: %d\n", error);
    return 1;
  }
  pPMmodel model = PMcreateModel(env, &error);

  auto t0 = std::chrono::steady_clock::now();
  const int rc = PMloadLPData(model, m, n, 1, 0.0, c.data(), b.data(), senses.data(), nnz,
                              starts.data(), nullptr, values.data(), rows.data(), lower.data(),
                              upper.data());
  const double load = seconds_since(t0);

  t0 = std::chrono::steady_clock::now();
  std::vector<double> c2(c), b2(b), v2(values), l2(lower), u2(upper);
  std::vector<char> s2(senses);
  std::vector<int> st2(starts), r2(rows), len2(n);
  for (int j = 0; j < n; ++j) len2[j] = st2[j + 1] - st2[j];
  const double copy = seconds_since(t0);

  std::printf("PMloadLPData  %d x %d, %d nonzeros: %.3f s (rc %d)\n", m, n, nnz, load, rc);
  std::printf("plain copy of the arrays:            %.3f s\n", copy);
  std::printf("ratio load / copy:                   %.2f\n", copy > 0 ? load / copy : 0.0);
  PMdeleteModel(&model);
  PMdeleteEnv(&env);
  return 0;
}

// LU engine benchmark: factor + 100 column replacements + 1000 solves on
// synthetic bases (arrowhead, banded, hypersparse), side by side with UMFPACK
// (factor, 100 numeric refactorizations of the updated bases, 1000 solves).
// Prints fill (L+U nonzeros over B nonzeros) and times; asserts nothing.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "lu/lu_interface.h"
#include "lu/slu.h"
#include "model/model.h"
#include "simplex/glp.h"

#if __has_include(<umfpack.h>)
#include <umfpack.h>
#define HAVE_UMFPACK 1
#else
#define HAVE_UMFPACK 0
#endif

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

struct Matrix {
  std::string name;
  int m = 0;
  std::vector<std::vector<int>> ind;  // per column: rows
  std::vector<std::vector<double>> val;
  long nnz() const {
    long s = 0;
    for (const auto& c : ind) s += static_cast<long>(c.size());
    return s;
  }
};

// Arrowhead: dense first row and first column over a dominant diagonal.
Matrix arrowhead(int m, std::mt19937_64& rng) {
  std::uniform_real_distribution<double> u(0.1, 1.0);
  Matrix a;
  a.name = "arrowhead";
  a.m = m;
  a.ind.resize(static_cast<size_t>(m));
  a.val.resize(static_cast<size_t>(m));
  for (int j = 0; j < m; ++j) {
    if (j == 0) {
      for (int i = 0; i < m; ++i) {
        a.ind[0].push_back(i);
        a.val[0].push_back(i == 0 ? 4.0 * m : u(rng));
      }
    } else {
      a.ind[static_cast<size_t>(j)] = {0, j};
      a.val[static_cast<size_t>(j)] = {u(rng), 4.0 + u(rng)};
    }
  }
  return a;
}

// Banded: half bandwidth w, dominant diagonal.
Matrix banded(int m, int w, std::mt19937_64& rng) {
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  Matrix a;
  a.name = "banded(w=" + std::to_string(w) + ")";
  a.m = m;
  a.ind.resize(static_cast<size_t>(m));
  a.val.resize(static_cast<size_t>(m));
  for (int j = 0; j < m; ++j)
    for (int i = std::max(0, j - w); i <= std::min(m - 1, j + w); ++i) {
      a.ind[static_cast<size_t>(j)].push_back(i);
      a.val[static_cast<size_t>(j)].push_back(i == j ? 4.0 * w + 1.0 : u(rng));
    }
  return a;
}

// Hypersparse, shaped like a simplex basis late in a hypersparse LP: 80% of
// the positions hold slack (unit) columns, the others structural columns
// with three entries, rows permuted at random.
Matrix hypersparse(int m, std::mt19937_64& rng) {
  std::uniform_real_distribution<double> u(-0.3, 0.3);
  std::uniform_int_distribution<int> pick(0, m - 1);
  std::bernoulli_distribution slack(0.8);
  std::vector<int> rp(static_cast<size_t>(m));
  for (int i = 0; i < m; ++i) rp[static_cast<size_t>(i)] = i;
  std::shuffle(rp.begin(), rp.end(), rng);
  Matrix a;
  a.name = "hypersparse";
  a.m = m;
  a.ind.resize(static_cast<size_t>(m));
  a.val.resize(static_cast<size_t>(m));
  for (int j = 0; j < m; ++j) {
    auto& ci = a.ind[static_cast<size_t>(j)];
    auto& cv = a.val[static_cast<size_t>(j)];
    ci.push_back(rp[static_cast<size_t>(j)]);
    cv.push_back(1.0);
    if (slack(rng)) continue;
    for (int k = 0; k < 2; ++k) {
      int i = rp[static_cast<size_t>(pick(rng))];
      if (std::find(ci.begin(), ci.end(), i) != ci.end()) continue;
      ci.push_back(i);
      cv.push_back(u(rng));
    }
  }
  return a;
}

// Random sparse: `per_col` entries per column around a dominant diagonal,
// rows permuted; its factors fill in heavily.
Matrix random_sparse(int m, int per_col, std::mt19937_64& rng) {
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::uniform_int_distribution<int> pick(0, m - 1);
  Matrix a;
  a.name = "random(" + std::to_string(per_col) + "/col)";
  a.m = m;
  a.ind.resize(static_cast<size_t>(m));
  a.val.resize(static_cast<size_t>(m));
  for (int j = 0; j < m; ++j) {
    auto& ci = a.ind[static_cast<size_t>(j)];
    auto& cv = a.val[static_cast<size_t>(j)];
    ci.push_back(j);
    cv.push_back(2.0 * per_col);
    for (int k = 1; k < per_col; ++k) {
      int i = pick(rng);
      if (std::find(ci.begin(), ci.end(), i) != ci.end()) continue;
      ci.push_back(i);
      cv.push_back(u(rng));
    }
  }
  return a;
}

// An owning model without LP parameter block: the engine keeps its defaults.
ModelRecord* fake_model() {
  static ModelRecord record{};
  return &record;
}

struct Engine {
  GLP glp;
  std::vector<spcol> cols;
  std::vector<int> head;
  explicit Engine(Matrix& a) {
    const int m = a.m;
    cols.resize(static_cast<size_t>(m));
    for (int j = 0; j < m; ++j) {
      cols[static_cast<size_t>(j)].len = static_cast<int>(a.ind[static_cast<size_t>(j)].size());
      cols[static_cast<size_t>(j)].ind = a.ind[static_cast<size_t>(j)].data();
      cols[static_cast<size_t>(j)].val = a.val[static_cast<size_t>(j)].data();
    }
    head.resize(static_cast<size_t>(m));
    for (int j = 0; j < m; ++j) head[static_cast<size_t>(j)] = j;
    glp.m = m;
    glp.n = 0;
    glp.col = cols.data();
    glp.rbas = head.data();
    glp.model = fake_model();
    glp.lucore = 4;
    glp.refactfrq = 1000;
  }
  ~Engine() { pm::PMI_lu_delete(&glp); }
};

struct Vec {
  std::vector<int> ind;
  std::vector<double> val;
  sparsv v;
  explicit Vec(int m) : ind(static_cast<size_t>(m) + 1), val(static_cast<size_t>(m) + 1) {
    v.ind = ind.data();
    v.val = val.data();
  }
};

struct Result {
  double refactor_ms = 0;  // a second factorization of the same basis (record reused)
  double fill = 0, factor_ms = 0, update_ms = 0, solve_ms = 0, dense_ftran_ms = 0;
  long solve_nnz = 0;
  int status = 0;
};

Result run_ours(Matrix a, std::mt19937_64 rng) {
  Result r;
  const int m = a.m;
  Engine e(a);
  pm::PMI_lu_create(&e.glp);
  auto t0 = Clock::now();
  r.status = pm::PMI_lu_fact(&e.glp);
  r.factor_ms = ms_since(t0);
  if (r.status != 0) return r;
  r.fill = static_cast<double>(pm::PMI_lu_num_lnonz(&e.glp) + pm::PMI_lu_num_unonz(&e.glp)) /
           static_cast<double>(a.nnz());
  t0 = Clock::now();
  pm::PMI_lu_fact(&e.glp);
  r.refactor_ms = ms_since(t0);
  // 100 updates: column p gets new values on its own pattern.
  std::uniform_int_distribution<int> pick(0, m - 1);
  std::uniform_real_distribution<double> scale(0.5, 1.5);
  Vec in(m), alpha(m);
  std::vector<double> dense_alpha(static_cast<size_t>(m));
  t0 = Clock::now();
  for (int u = 0; u < 100; ++u) {
    int p = pick(rng);
    auto& ci = a.ind[static_cast<size_t>(p)];
    auto& cv = a.val[static_cast<size_t>(p)];
    for (auto& x : cv) x *= scale(rng);
    in.v.nnz = static_cast<int>(ci.size());
    for (size_t k = 0; k < ci.size(); ++k) {
      in.ind[k] = ci[k];
      in.val[k] = cv[k];
    }
    pm::PMI_lu_ftran(&e.glp, &in.v, &alpha.v, 1);
    double piv = 0.0;
    if (alpha.v.nnz < 0) {
      piv = alpha.val[static_cast<size_t>(p)];
    } else {
      for (int k = 0; k < alpha.v.nnz; ++k)
        if (alpha.ind[static_cast<size_t>(k)] == p) piv = alpha.val[static_cast<size_t>(k)];
    }
    e.glp.pivi = p;
    e.glp.alpha_piv = piv;
    int st = pm::PMI_lu_update(&e.glp);
    if (st != 0) {
      std::printf("  update %d failed with status %d\n", u, st);
      r.status = st;
      return r;
    }
  }
  r.update_ms = ms_since(t0);
  // 1000 solves: 500 FTRAN and 500 BTRAN of 3-entry right-hand sides.
  Vec out(m);
  t0 = Clock::now();
  for (int s = 0; s < 1000; ++s) {
    in.v.nnz = 3;
    for (int k = 0; k < 3; ++k) {
      in.ind[static_cast<size_t>(k)] = (pick(rng) / 3) * 3 + k;
      in.val[static_cast<size_t>(k)] = 1.0 + k;
    }
    for (int k = 0; k < 3; ++k)
      if (in.ind[static_cast<size_t>(k)] >= m) in.ind[static_cast<size_t>(k)] = k;
    if (s % 2 == 0) {
      pm::PMI_lu_ftran(&e.glp, &in.v, &out.v, 0);
    } else {
      pm::PMI_lu_btran(&e.glp, &in.v, &out.v);
    }
    r.solve_nnz += out.v.nnz < 0 ? m : out.v.nnz;
  }
  r.solve_ms = ms_since(t0);
  // The same FTRANs through the dense-result path, for comparison.
  e.glp.nzcolavg = 1e30;
  t0 = Clock::now();
  for (int s = 0; s < 100; ++s) {
    in.v.nnz = 1;
    in.ind[0] = pick(rng);
    in.val[0] = 1.0;
    pm::PMI_lu_ftran(&e.glp, &in.v, &out.v, 0);
  }
  r.dense_ftran_ms = ms_since(t0) / 100.0;
  std::printf("  result counters: %d sparse, %d dense\n", out.v.nsparse, out.v.ndense);
  return r;
}

#if HAVE_UMFPACK
Result run_umfpack(Matrix a, std::mt19937_64 rng) {
  Result r;
  const int m = a.m;
  std::vector<int> ap(static_cast<size_t>(m) + 1, 0), ai;
  std::vector<double> ax;
  auto build = [&]() {
    ai.clear();
    ax.clear();
    for (int j = 0; j < m; ++j) {
      std::vector<std::pair<int, double>> c;
      for (size_t k = 0; k < a.ind[static_cast<size_t>(j)].size(); ++k)
        c.emplace_back(a.ind[static_cast<size_t>(j)][k], a.val[static_cast<size_t>(j)][k]);
      std::sort(c.begin(), c.end());
      for (auto& e : c) {
        ai.push_back(e.first);
        ax.push_back(e.second);
      }
      ap[static_cast<size_t>(j) + 1] = static_cast<int>(ai.size());
    }
  };
  build();
  void* symbolic = nullptr;
  void* numeric = nullptr;
  auto t0 = Clock::now();
  r.status = umfpack_di_symbolic(m, m, ap.data(), ai.data(), ax.data(), &symbolic, nullptr, nullptr);
  if (r.status == UMFPACK_OK)
    r.status = umfpack_di_numeric(ap.data(), ai.data(), ax.data(), symbolic, &numeric, nullptr, nullptr);
  r.factor_ms = ms_since(t0);
  if (r.status != UMFPACK_OK) return r;
  int lnz = 0, unz = 0, nr = 0, nc = 0, nzud = 0;
  umfpack_di_get_lunz(&lnz, &unz, &nr, &nc, &nzud, numeric);
  r.fill = static_cast<double>(lnz - m + unz) / static_cast<double>(a.nnz());
  std::uniform_int_distribution<int> pick(0, m - 1);
  std::uniform_real_distribution<double> scale(0.5, 1.5);
  t0 = Clock::now();
  for (int u = 0; u < 100; ++u) {
    int p = pick(rng);
    for (auto& x : a.val[static_cast<size_t>(p)]) x *= scale(rng);
    build();
    umfpack_di_free_numeric(&numeric);
    umfpack_di_numeric(ap.data(), ai.data(), ax.data(), symbolic, &numeric, nullptr, nullptr);
  }
  r.update_ms = ms_since(t0);
  std::vector<double> b(static_cast<size_t>(m), 0.0), x(static_cast<size_t>(m));
  t0 = Clock::now();
  for (int s = 0; s < 1000; ++s) {
    std::fill(b.begin(), b.end(), 0.0);
    for (int k = 0; k < 3; ++k) b[static_cast<size_t>(pick(rng))] = 1.0 + k;
    umfpack_di_solve(s % 2 == 0 ? UMFPACK_A : UMFPACK_At, ap.data(), ai.data(), ax.data(), x.data(),
                     b.data(), numeric, nullptr, nullptr);
  }
  r.solve_ms = ms_since(t0);
  umfpack_di_free_numeric(&numeric);
  umfpack_di_free_symbolic(&symbolic);
  return r;
}
#endif

void report(const Matrix& a) {
  std::mt19937_64 rng(7);
  std::printf("\n%s: m=%d, nnz(B)=%ld\n", a.name.c_str(), a.m, a.nnz());
  Result ours = run_ours(a, rng);
  if (ours.status != 0) {
    std::printf("  SLU failed with status %d\n", ours.status);
    return;
  }
  std::printf("  %-8s fill %6.3f  factor %9.2f ms  100 updates %9.2f ms  1000 solves %9.2f ms"
              "  (refactor %.2f ms; avg result nnz %.1f; one dense-path FTRAN %.3f ms)\n",
              "SLU", ours.fill, ours.factor_ms, ours.update_ms, ours.solve_ms, ours.refactor_ms,
              static_cast<double>(ours.solve_nnz) / 1000.0, ours.dense_ftran_ms);
#if HAVE_UMFPACK
  Result umf = run_umfpack(a, rng);
  if (umf.status != 0) {
    std::printf("  UMFPACK failed with status %d\n", umf.status);
    return;
  }
  std::printf("  %-8s fill %6.3f  factor %9.2f ms  100 refactors %8.2f ms  1000 solves %9.2f ms\n",
              "UMFPACK", umf.fill, umf.factor_ms, umf.update_ms, umf.solve_ms);
  std::printf("  ratio SLU/UMFPACK: fill %.2f  factor %.2f  refactor/numeric %.2f  "
              "factor+updates+solves %.2f\n",
              ours.fill / umf.fill, ours.factor_ms / umf.factor_ms,
              ours.refactor_ms / (umf.update_ms / 100.0),
              (ours.factor_ms + ours.update_ms + ours.solve_ms) /
                  (umf.factor_ms + umf.update_ms + umf.solve_ms));
#else
  std::printf("  UMFPACK not available in this build\n");
#endif
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  // An optional argument scales the problem sizes (1.0 by default).
  double size = argc > 1 ? std::atof(argv[1]) : 1.0;
  auto scaled = [&](int m) { return std::max(10, static_cast<int>(m * size)); };
  std::mt19937_64 rng(12345);
  report(arrowhead(scaled(20000), rng));
  report(banded(scaled(20000), 2, rng));
  report(banded(scaled(5000), 10, rng));
  report(hypersparse(scaled(100000), rng));
  report(random_sparse(scaled(2000), 5, rng));
  return 0;
}

// LU engine benchmark: factor + 100 column replacements + 1000 solves with
// each LU engine (SLU 4, CLU 3, XHLU 7) on synthetic bases (arrowhead,
// banded, hypersparse, random) and on optimal bases of netlib models, side by
// side with UMFPACK (factor, 100 numeric refactorizations of the updated
// bases, 1000 solves). Prints fill (L+U nonzeros over B nonzeros), times and
// geometric means of each engine against SLU; asserts nothing.
//
// Usage: bench_lu_factor [SIZE] [--models=a,b,...] [--all-netlib] [--no-synthetic]
//   SIZE scales the synthetic orders (1.0 by default); the netlib bases come
//   from a default list of mid-sized models unless --models or --all-netlib
//   picks others (models missing from the shared data folder are skipped).
//   PEMLO_BENCH_TRACE set prints every update an engine refused.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "lu/lu_interface.h"
#include "lu_engines.h"
#include "lu/slu/slu.h"
#include "model/record/model.h"
#include "pemlo.h"
#include "simplex/record/glp.h"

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

// The work record of an LP whose m structural columns are the matrix's
// columns, followed by the m unit slack columns as the simplex lays them out;
// the basis B is the structural part (head[p] = p). Space settings are the
// simplex defaults (pool of structural nonzeros plus m, palloc 5).
struct Engine {
  GLP glp;
  std::vector<spcol> cols;
  std::vector<int> head;
  std::vector<int> slack_rows;
  std::vector<double> ones;
  Engine(Matrix& a, int engine) {
    const int m = a.m;
    cols.resize(2 * static_cast<size_t>(m));
    slack_rows.resize(static_cast<size_t>(m));
    ones.assign(static_cast<size_t>(m), 1.0);
    for (int j = 0; j < m; ++j) {
      cols[static_cast<size_t>(j)].len = static_cast<int>(a.ind[static_cast<size_t>(j)].size());
      cols[static_cast<size_t>(j)].ind = a.ind[static_cast<size_t>(j)].data();
      cols[static_cast<size_t>(j)].val = a.val[static_cast<size_t>(j)].data();
      slack_rows[static_cast<size_t>(j)] = j;
      spcol& slack = cols[static_cast<size_t>(m + j)];
      slack.len = 1;
      slack.ind = &slack_rows[static_cast<size_t>(j)];
      slack.val = &ones[static_cast<size_t>(j)];
    }
    head.resize(static_cast<size_t>(m));
    for (int j = 0; j < m; ++j) head[static_cast<size_t>(j)] = j;
    glp.m = m;
    glp.n = m;
    glp.col = cols.data();
    glp.rbas = head.data();
    glp.model = fake_model();
    glp.lucore = engine;
    glp.refactfrq = 1000;
    glp.palloc = 5;
    glp.nzcap = static_cast<int>(std::min<long>(a.nnz() + m, 2000000000L));
  }
  ~Engine() { pm::PMI_lu_delete(&glp); }
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
};

struct Vec {
  std::vector<int> ind;
  std::vector<double> val;
  sparsv v;
  explicit Vec(int m) : ind(static_cast<size_t>(m) + 1), val(static_cast<size_t>(m) + 1) {
    v.ind = ind.data();
    v.val = val.data();
  }
  // Entry at row i of a solve result, whatever layout the engine chose.
  double at(int i) const {
    if (v.nnz < 0) return v.val[i];
    if (v.aux2 && v.aux1 && v.aux1 != v.val) return v.aux1[i];
    double s = 0.0;
    for (int k = 0; k < v.nnz; ++k)
      if (v.ind[k] == i) s += v.val[k];
    return s;
  }
};

struct Result {
  double refactor_ms = 0;  // a second factorization of the same basis (record reused)
  double fill = 0, factor_ms = 0, update_ms = 0, solve_ms = 0, dense_ftran_ms = 0;
  long solve_nnz = 0;
  int refactors = 0;  // factorizations the engine asked for during the updates
  int advised = 0;    // of them: advised before an update (PMI_lu_get_wfact)
  int status = 0;
  double total() const { return factor_ms + update_ms + solve_ms; }
};

// Replaces column p by new values on its own pattern and updates the
// factors the way the simplex does: FTRAN of the entering column keeping the
// update data, then the update; an engine that reports a full update file
// (or CLU's out-of-space status) is refactored, and the count is reported.
int update_once(Engine& e, Matrix& a, int p, std::mt19937_64& rng, Vec& in, Vec& alpha, Result& r) {
  std::uniform_real_distribution<double> scale(0.5, 1.5);
  const int m = a.m;
  if (e.glp.lucore != 4 && pm::PMI_lu_get_wfact(&e.glp) != 0) {
    if (int st = pm::PMI_lu_fact(&e.glp); st != 0) return st;
    ++r.refactors;
    ++r.advised;
  }
  auto& ci = a.ind[static_cast<size_t>(p)];
  auto& cv = a.val[static_cast<size_t>(p)];
  for (auto& x : cv) x *= scale(rng);
  in.v.nnz = static_cast<int>(ci.size());
  // Engines may swap the arrays of input and result: write through the
  // vector's own pointers.
  for (size_t k = 0; k < ci.size(); ++k) {
    in.v.ind[k] = ci[k];
    in.v.val[k] = cv[k];
  }
  pm::PMI_lu_ftran(&e.glp, &in.v, &alpha.v, 1);
  e.glp.pivi = p;
  e.glp.alpha_piv = alpha.at(p);
  e.glp.dj_pos = 0;
  if (e.glp.lucore == 3) {
    // CLU stores the eta the caller describes: the entering column with its
    // pivot entry cleared and the eta length counted by the caller.
    int len = 1;
    if (alpha.v.nnz < 0) {
      alpha.v.val[p] = 0.0;
      for (int i = 0; i < m; ++i) len += alpha.v.val[i] != 0.0 ? 1 : 0;
    } else {
      for (int t = 0; t < alpha.v.nnz; ++t) {
        if (alpha.v.ind[t] == p) alpha.v.val[t] = 0.0;
        len += alpha.v.ind[t] != p ? 1 : 0;
      }
    }
    e.glp.alpha_col = &alpha.v;
    e.glp.eta_nnz = len;
  }
  int st = pm::PMI_lu_update(&e.glp);
  e.glp.alpha_col = nullptr;
  if (st != 0 && std::getenv("PEMLO_BENCH_TRACE"))
    std::printf("  [%s update at %d: status %d, eta size %d, alpha nnz %d, pivot %g]\n",
                lu_engine_name(e.glp.lucore), p, st, pm::PMI_lu_eta_size(&e.glp), alpha.v.nnz,
                e.glp.alpha_piv);
  if (st == 4 || (st != 0 && e.glp.lucore != 4)) {
    // Refactor the new basis (its column p already holds the new values).
    st = pm::PMI_lu_fact(&e.glp);
    ++r.refactors;
  }
  return st;
}

// L+U count the engine reports for the identity of order m. Engines differ
// in whether they count unit and diagonal entries; the fill below counts L
// without its unit diagonal and U with its diagonal (identity: m entries,
// the convention UMFPACK's counts give after removing L's diagonal).
long identity_count(int m, int engine) {
  Matrix id;
  id.m = m;
  for (int j = 0; j < m; ++j) {
    id.ind.push_back({j});
    id.val.push_back({1.0});
  }
  Engine e(id, engine);
  if (pm::PMI_lu_create(&e.glp) != 0 || pm::PMI_lu_fact(&e.glp) != 0) return m;
  return static_cast<long>(pm::PMI_lu_num_lnonz(&e.glp)) + pm::PMI_lu_num_unonz(&e.glp);
}

Result run_engine(Matrix a, std::mt19937_64 rng, int engine) {
  Result r;
  const int m = a.m;
  Engine e(a, engine);
  r.status = pm::PMI_lu_create(&e.glp);
  if (r.status != 0) return r;
  auto t0 = Clock::now();
  r.status = pm::PMI_lu_fact(&e.glp);
  r.factor_ms = ms_since(t0);
  if (r.status != 0) return r;
  const long counted =
      static_cast<long>(pm::PMI_lu_num_lnonz(&e.glp)) + pm::PMI_lu_num_unonz(&e.glp);
  r.fill =
      static_cast<double>(counted - (identity_count(m, engine) - m)) / static_cast<double>(a.nnz());
  t0 = Clock::now();
  pm::PMI_lu_fact(&e.glp);
  r.refactor_ms = ms_since(t0);
  // 100 updates: column p gets new values on its own pattern.
  std::uniform_int_distribution<int> pick(0, m - 1);
  Vec in(m), alpha(m);
  t0 = Clock::now();
  for (int u = 0; u < 100; ++u) {
    int st = update_once(e, a, pick(rng), rng, in, alpha, r);
    if (st != 0) {
      std::printf("  %s: update %d failed with status %d\n", lu_engine_name(engine), u, st);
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
      in.v.ind[k] = (pick(rng) / 3) * 3 + k;
      in.v.val[k] = 1.0 + k;
    }
    for (int k = 0; k < 3; ++k)
      if (in.v.ind[k] >= m) in.v.ind[k] = k;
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
    in.v.ind[0] = pick(rng);
    in.v.val[0] = 1.0;
    pm::PMI_lu_ftran(&e.glp, &in.v, &out.v, 0);
  }
  r.dense_ftran_ms = ms_since(t0) / 100.0;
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
  r.status =
      umfpack_di_symbolic(m, m, ap.data(), ai.data(), ax.data(), &symbolic, nullptr, nullptr);
  if (r.status == UMFPACK_OK)
    r.status =
        umfpack_di_numeric(ap.data(), ai.data(), ax.data(), symbolic, &numeric, nullptr, nullptr);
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

// Geometric means of ratios to SLU, per engine and for UMFPACK.
struct Ratios {
  double log_time = 0, log_fill = 0;
  int count = 0;
  void add(const Result& x, const Result& slu) {
    log_time += std::log(std::max(x.total(), 1e-3) / std::max(slu.total(), 1e-3));
    log_fill += std::log(x.fill / slu.fill);
    ++count;
  }
};

struct Summary {
  Ratios engines[3];  // in the order of kLuEngines
  Ratios umfpack;
  std::vector<std::string> failures;
};

void report(const Matrix& a, Summary& summary) {
  std::mt19937_64 rng(7);
  std::printf("\n%s: m=%d, nnz(B)=%ld\n", a.name.c_str(), a.m, a.nnz());
  Result results[3];
  for (int k = 0; k < 3; ++k) {
    const int engine = kLuEngines[k];
    Result& r = results[k];
    r = run_engine(a, rng, engine);
    if (r.status != 0) {
      std::printf("  %-8s failed with status %d\n", lu_engine_name(engine), r.status);
      summary.failures.push_back(a.name + "/" + lu_engine_name(engine));
      continue;
    }
    std::printf(
        "  %-8s fill %6.3f  factor %9.2f ms  100 updates %9.2f ms (%d refactors, %d advised)"
        "  1000 solves %9.2f ms  total %9.2f ms  (refactor %.2f ms; avg result nnz %.1f;"
        " dense-path FTRAN %.3f ms)\n",
        lu_engine_name(engine), r.fill, r.factor_ms, r.update_ms, r.refactors, r.advised, r.solve_ms,
        r.total(), r.refactor_ms, static_cast<double>(r.solve_nnz) / 1000.0, r.dense_ftran_ms);
  }
  const Result& slu = results[0];
  if (slu.status != 0) return;
  for (int k = 1; k < 3; ++k) {
    if (results[k].status != 0) continue;
    summary.engines[k].add(results[k], slu);
    std::printf("  ratio %s/SLU: fill %.2f  total %.2f\n", lu_engine_name(kLuEngines[k]),
                results[k].fill / slu.fill, results[k].total() / std::max(slu.total(), 1e-3));
  }
  summary.engines[0].add(slu, slu);
#if HAVE_UMFPACK
  Result umf = run_umfpack(a, rng);
  if (umf.status != 0) {
    std::printf("  UMFPACK failed with status %d\n", umf.status);
    return;
  }
  summary.umfpack.add(umf, slu);
  std::printf(
      "  %-8s fill %6.3f  factor %9.2f ms  100 refactors %8.2f ms  1000 solves %9.2f ms"
      "  total %9.2f ms\n",
      "UMFPACK", umf.fill, umf.factor_ms, umf.update_ms, umf.solve_ms, umf.total());
  std::printf(
      "  ratio SLU/UMFPACK: fill %.2f  factor %.2f  refactor/numeric %.2f  "
      "factor+updates+solves %.2f\n",
      slu.fill / umf.fill, slu.factor_ms / umf.factor_ms, slu.refactor_ms / (umf.update_ms / 100.0),
      slu.total() / umf.total());
#else
  std::printf("  UMFPACK not available in this build\n");
#endif
}

// ---- optimal bases of netlib models ----

// Solves the model with the dual simplex and returns its optimal basis as a
// matrix: the basic structural columns, then a unit column for each basic
// row. False (with a note) when the model is missing or does not solve.
bool netlib_basis(pPMenv env, const std::string& dir, const std::string& name, Matrix& out) {
  const std::string path = dir + "/" + name + ".mps.gz";
  if (!std::ifstream(path)) {
    std::printf("\n%s: not in %s, skipped\n", name.c_str(), dir.c_str());
    return false;
  }
  int error = 0;
  pPMmodel model = PMcreateModel(env, &error);
  if (!model) return false;
  bool ok = false;
  int m = 0, n = 0, nnz = 0, status = 0;
  auto t0 = Clock::now();
  if (PMreadMPSFile(model, path.c_str(), 1) == 0 &&
      PMsetModelIntParameter(model, PM_IPARAM_LP_PRINTLEVEL, 0) == 0 &&
      PMoptimize(model, 2, &status) == 0 && status == 2 &&
      PMgetInfo(model, PM_IINFO_NUM_CONS, &m) == 0 &&
      PMgetInfo(model, PM_IINFO_NUM_VARS, &n) == 0 &&
      PMgetInfo(model, PM_IINFO_NUM_NONZ, &nnz) == 0) {
    const double solve_s = ms_since(t0) / 1000.0;
    std::vector<double> c(static_cast<size_t>(n)), b(static_cast<size_t>(m)),
        lo(static_cast<size_t>(n)), up(static_cast<size_t>(n)), coef(static_cast<size_t>(nnz));
    std::vector<char> types(static_cast<size_t>(m) + 1);
    std::vector<int> beg(static_cast<size_t>(n) + 1), len(static_cast<size_t>(n)),
        rows(static_cast<size_t>(nnz)), cstat(static_cast<size_t>(n)),
        rstat(static_cast<size_t>(m));
    int sense = 0;
    double constant = 0.0;
    if (PMgetLPData(model, &sense, &constant, c.data(), b.data(), types.data(), beg.data(),
                    len.data(), coef.data(), rows.data(), lo.data(), up.data()) == 0 &&
        PMgetBasis(model, cstat.data(), rstat.data()) == 0) {
      out = Matrix{};
      out.name = "netlib " + name;
      out.m = m;
      for (int j = 0; j < n; ++j) {
        if (cstat[static_cast<size_t>(j)] < 0) continue;
        std::vector<int> ci;
        std::vector<double> cv;
        for (int k = beg[static_cast<size_t>(j)];
             k < beg[static_cast<size_t>(j)] + len[static_cast<size_t>(j)]; ++k) {
          if (coef[static_cast<size_t>(k)] == 0.0) continue;
          ci.push_back(rows[static_cast<size_t>(k)]);
          cv.push_back(coef[static_cast<size_t>(k)]);
        }
        out.ind.push_back(std::move(ci));
        out.val.push_back(std::move(cv));
      }
      for (int i = 0; i < m; ++i) {
        if (rstat[static_cast<size_t>(i)] < 0) continue;
        out.ind.push_back({i});
        out.val.push_back({1.0});
      }
      ok = static_cast<int>(out.ind.size()) == m;
      if (!ok) {
        std::printf("\n%s: basis holds %zu columns for %d rows, skipped\n", name.c_str(),
                    out.ind.size(), m);
      } else {
        std::printf("\n(%s solved in %.2f s)", name.c_str(), solve_s);
      }
    }
  } else {
    std::printf("\n%s: did not solve (status %d), skipped\n", name.c_str(), status);
  }
  PMdeleteModel(&model);
  return ok;
}

std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ','))
    if (!item.empty()) out.push_back(item);
  return out;
}

std::vector<std::string> all_netlib(const std::string& dir) {
  std::vector<std::string> out;
  std::ifstream ref(dir + "/reference.tsv");
  std::string name, value;
  std::getline(ref, name);
  while (ref >> name >> value) out.push_back(name);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  double size = 1.0;
  bool synthetic = true;
  const std::string dir = std::string(PEMLO_SHARED_DATA_DIR) + "/netlib";
  // Mid-sized models whose solves and bases keep the default run short.
  std::vector<std::string> models = {"25fv47", "bnl1",   "degen2",  "ganges",   "pilot4",
                                     "scfxm3", "sctap3", "ship12l", "stocfor2", "maros"};
  for (int k = 1; k < argc; ++k) {
    const char* arg = argv[k];
    if (std::strncmp(arg, "--models=", 9) == 0) {
      models = split(arg + 9);
    } else if (std::strcmp(arg, "--all-netlib") == 0) {
      models = all_netlib(dir);
    } else if (std::strcmp(arg, "--no-synthetic") == 0) {
      synthetic = false;
    } else if (arg[0] != '-') {
      size = std::atof(arg);
    } else {
      std::printf("usage: %s [SIZE] [--models=a,b,...] [--all-netlib] [--no-synthetic]\n", argv[0]);
      return 2;
    }
  }
  Summary summary;
  if (synthetic) {
    auto scaled = [&](int m) { return std::max(10, static_cast<int>(m * size)); };
    std::mt19937_64 rng(12345);
    report(arrowhead(scaled(20000), rng), summary);
    report(banded(scaled(20000), 2, rng), summary);
    report(banded(scaled(5000), 10, rng), summary);
    report(hypersparse(scaled(100000), rng), summary);
    report(random_sparse(scaled(2000), 5, rng), summary);
  }
  if (!models.empty()) {
    int error = 0;
    pPMenv env = PMcreateEnvProdCodeMask(&error, nullptr, nullptr, nullptr, PM_ENVFLAG_NO_ZEFTA);
    if (!env) {
      std::printf("environment failed: %d\n", error);
    } else {
      for (const auto& name : models) {
        Matrix a;
        if (netlib_basis(env, dir, name, a)) report(a, summary);
      }
      PMdeleteEnv(&env);
    }
  }
  std::printf("\nGeometric means against SLU (factor + 100 updates + 1000 solves; fill):\n");
  for (int k = 0; k < 3; ++k) {
    const Ratios& x = summary.engines[k];
    if (x.count == 0) continue;
    std::printf("  %-8s time %.2f  fill %.2f  (%d matrices)\n", lu_engine_name(kLuEngines[k]),
                std::exp(x.log_time / x.count), std::exp(x.log_fill / x.count), x.count);
  }
  if (summary.umfpack.count)
    std::printf("  %-8s time %.2f  fill %.2f  (%d matrices; its updates are refactorizations)\n",
                "UMFPACK", std::exp(summary.umfpack.log_time / summary.umfpack.count),
                std::exp(summary.umfpack.log_fill / summary.umfpack.count), summary.umfpack.count);
  for (const auto& f : summary.failures) std::printf("  failed: %s\n", f.c_str());
  return 0;
}

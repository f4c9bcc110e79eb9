// Test fixture of the dual simplex: a work record built by hand from LP data
// (the internal form of the record builder: one logical per row with
// coefficient -1 for 'G' rows, maximization negated, [-inf, u] columns
// flipped), an all-logical basis and an SLU engine, plus an independent
// dense check of the result (primal and dual feasibility, complementarity).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/rng/rng.h"
#include "lu/lu_interface.h"
#include "model/record/model.h"
#include "simplex/dual/dual_internal.h"
#include "simplex/record/exit_states.h"
#include "simplex/record/glp.h"
#include "simplex/record/pivot_history.h"

namespace dualtest {

constexpr double kInf = 1e30;

struct Lp {
  std::string name;
  int sense = 1;                   // 1 minimize, -1 maximize
  std::vector<double> cost;        // n
  std::vector<std::vector<double>> a;  // m rows of n (dense form), or
  std::vector<std::vector<std::pair<int, double>>> cols;  // n columns (sparse form)
  std::string rtype;               // m of 'L', 'G', 'E', 'N'
  std::vector<double> rhs;         // m
  std::vector<double> lb, ub;      // n
  double objconst = 0.0;
  int m() const { return static_cast<int>(rtype.size()); }
  int n() const { return static_cast<int>(cost.size()); }
};

// Options of one run.
struct Options {
  int dpricing = -1;
  int dratio = 1;
  int dphase = 0;
  int refactfrq = 200;
  double ilim = -1.0;
  int prtfg = 0;
};

inline double lcg_draw(RGRecord* rg) {
  std::uint32_t s = static_cast<std::uint32_t>(rg->lcg_state);
  s = s * 1103515245u + 12345u;
  rg->lcg_state = static_cast<std::int32_t>(s & 0x7fffffffu);
  return static_cast<double>(s & 0x7fffffffu) / 2147483648.0;
}

inline int lcg_int(RGRecord* rg, int lo, int hi) {
  if (lo >= hi) return lo;
  const double u = lcg_draw(rg);
  const double v = lo + std::trunc((static_cast<double>(hi) - lo + 1.0) * u);
  return v > hi ? hi : static_cast<int>(v);
}

class Record {
 public:
  GLP glp;

  Record(const Lp& lp, const Options& opt) : lp_(lp) {
    const int m = lp.m();
    const int n = lp.n();
    const int N = n + m;
    glp.m = m;
    glp.n = n;
    glp.sense = lp.sense;
    glp.model = &model_;
    model_.log_user_data = &log_;
    model_.host_log_function = [](ModelRecord*, const char* line, void* user) {
      static_cast<std::string*>(user)->append(line);
    };
    // The model's log path (PMlogmod) reaches the host function through
    // the relay, as on a model the library creates.
    model_.log_relay = pm::internal_LOG;
    // Columns: structural entries without zeros, then the logicals.
    cols_.resize(static_cast<size_t>(N));
    flipped_.assign(static_cast<size_t>(N), 0);
    cost_.assign(static_cast<size_t>(N), 0.0);
    lb_.assign(static_cast<size_t>(2 * N), 0.0);
    ub_.assign(static_cast<size_t>(2 * N), 0.0);
    for (int j = 0; j < n; ++j) {
      double l = std::max(lp.lb[static_cast<size_t>(j)], -kInf);
      double u = std::min(lp.ub[static_cast<size_t>(j)], kInf);
      double c = lp.cost[static_cast<size_t>(j)] * lp.sense;
      double sign = 1.0;
      if (l <= -kInf && u < kInf) {
        flipped_[static_cast<size_t>(j)] = 1;
        sign = -1.0;
        l = -u;
        u = kInf;
        c = -c;
      }
      if (!lp.cols.empty()) {
        for (const auto& e : lp.cols[static_cast<size_t>(j)]) {
          if (e.second == 0.0) continue;
          cols_[static_cast<size_t>(j)].ind.push_back(e.first);
          cols_[static_cast<size_t>(j)].val.push_back(sign * e.second);
        }
      } else {
        for (int i = 0; i < m; ++i) {
          const double v = lp.a[static_cast<size_t>(i)][static_cast<size_t>(j)];
          if (v != 0.0) {
            cols_[static_cast<size_t>(j)].ind.push_back(i);
            cols_[static_cast<size_t>(j)].val.push_back(sign * v);
          }
        }
      }
      lb_[static_cast<size_t>(j)] = l;
      ub_[static_cast<size_t>(j)] = u;
      cost_[static_cast<size_t>(j)] = c;
    }
    for (int i = 0; i < m; ++i) {
      const char t = lp.rtype[static_cast<size_t>(i)];
      cols_[static_cast<size_t>(n + i)].ind.push_back(i);
      cols_[static_cast<size_t>(n + i)].val.push_back(t == 'G' ? -1.0 : 1.0);
      lb_[static_cast<size_t>(n + i)] = t == 'N' ? -kInf : 0.0;
      ub_[static_cast<size_t>(n + i)] = t == 'E' ? 0.0 : kInf;
    }
    spcols_.resize(static_cast<size_t>(N));
    int nnz = 0;
    for (int j = 0; j < N; ++j) {
      spcols_[static_cast<size_t>(j)].len = static_cast<int>(cols_[static_cast<size_t>(j)].ind.size());
      spcols_[static_cast<size_t>(j)].ind = cols_[static_cast<size_t>(j)].ind.data();
      spcols_[static_cast<size_t>(j)].val = cols_[static_cast<size_t>(j)].val.data();
      nnz += spcols_[static_cast<size_t>(j)].len;
    }
    glp.col = spcols_.data();
    glp.nzcap = nnz;
    glp.cost = cost_.data();
    rhs_ = lp.rhs;
    rhs_.resize(static_cast<size_t>(m) + 1);
    glp.rhs = rhs_.data();
    glp.lb = lb_.data();
    glp.ub = ub_.data();
    glp.objconst = lp.objconst * lp.sense;
    glp.objconst0 = lp.objconst;
    glp.flipped = flipped_.data();
    cbas_.assign(static_cast<size_t>(N), 0);
    rbas_.assign(static_cast<size_t>(m) + 1, 0);
    glp.cbas = cbas_.data();
    glp.rbas = rbas_.data();
    for (int i = 0; i < m; ++i) {
      rbas_[static_cast<size_t>(i)] = n + i;
      cbas_[static_cast<size_t>(n + i)] = i;
    }
    for (int j = 0; j < n; ++j) {
      const double l = lb_[static_cast<size_t>(j)], u = ub_[static_cast<size_t>(j)];
      cbas_[static_cast<size_t>(j)] = l == u ? -4 : (l <= -kInf && u >= kInf ? -3 : -1);
    }
    xb_.assign(static_cast<size_t>(m) + 1, 0.0);
    glp.xb = xb_.data();
    x_.assign(static_cast<size_t>(N), 0.0);
    glp.x = x_.data();
    rdc_.assign(static_cast<size_t>(N), 0.0);
    glp.rdc = rdc_.data();
    dwork_.assign(static_cast<size_t>(N) + 1, 0.0);
    iwork_.assign(static_cast<size_t>(N) + 1, 0);
    glp.dwork = dwork_.data();
    glp.iwork = iwork_.data();
    vflag_.assign(static_cast<size_t>(N), 0);
    glp.vflag = vflag_.data();
    rstat_.assign(static_cast<size_t>(m) + 1, 'N');
    glp.rstat = rstat_.data();
    list0_.assign(static_cast<size_t>(N), 0);
    list1_.assign(static_cast<size_t>(N), 0);
    glp.list0.stat = list0_.data();
    glp.list1.stat = list1_.data();
    const int M1 = m + 1;
    glp.pivrow = pm::newsparsv(N + 1, true);
    glp.colvec = pm::newsparsv(M1, true);
    glp.binvi = pm::newsparsv(M1, true);
    glp.btrin = pm::newsparsv(N + 1, true);
    glp.btrout = pm::newsparsv(M1, true);
    glp.tauvec = pm::newsparsv(M1, true);
    glp.xb1 = pm::newsparsv(M1, true);
    glp.p1plus = pm::newsparsv(N + 1, false);
    glp.p1minus = pm::newsparsv(N + 1, false);
    glp.rejrows = pm::newsparsv(M1, false);
    glp.hist = pm::simhist_create(2 * opt.refactfrq, 1);
    glp.hist2 = pm::simhist_create(2 * opt.refactfrq, 2);
    // Parameters at their defaults.
    glp.inf = kInf;
    glp.bndinf = 1e15;
    glp.reps = glp.reps0 = 1e-7;
    glp.ceps = glp.ceps0 = glp.ceps_user = 1e-7;
    glp.ceps_min = 1e-9;
    glp.ceps_max = 1e-5;
    glp.reps_min = 1e-9;
    glp.reps_max = 1e-5;
    glp.pvteps = glp.pvteps0 = 1e-8;
    glp.pvteps_min = 1e-10;
    glp.pvteps_max = 1e-5;
    glp.pvtbig = 1e-5;
    glp.aijeps = 2.220446049250313e-16;
    glp.ratrange = glp.ratrange_max = 4;
    glp.refactfrq = opt.refactfrq;
    glp.refactmin = 50;
    glp.dpswitch = 1;
    glp.oprfree = 16468;
    glp.bigM = 1e6;
    glp.mergefact = 0.7;
    glp.pcolal = 0.1;
    glp.maxmerge = m * std::min(opt.refactfrq, 200);
    glp.pertfact = 0.999 * 1e-7;
    glp.mkweps = 0.5;
    glp.lucore = 4;
    glp.dpricing = opt.dpricing;
    glp.dratio = opt.dratio;
    glp.dphase = opt.dphase;
    glp.ilim = opt.ilim;
    glp.tlim = -1.0;
    glp.prtfg = opt.prtfg;
    glp.xstat = XSTAT_CONT;
    glp.wfact = WFACT_INIT;
    glp.slackbas = 1;
    glp.rhscndmax = pm::pmi_init_rhscndmax(&glp);
    glp.start = pm::lt_get_cputime();
    rg_.lcg_state = 10007;
    rg_.draw_routine = lcg_draw;
    rg_.int_draw_routine = lcg_int;
    glp.rg = &rg_;
    lu_status_ = m > 0 ? pm::PMI_lu_create(&glp) : 0;
  }

  ~Record() {
    pm::pmi_dual_free(&glp);
    pm::PMI_lu_delete(&glp);
    for (sparsv** v : {&glp.pivrow, &glp.colvec, &glp.binvi, &glp.btrin, &glp.btrout,
                       &glp.tauvec, &glp.xb1, &glp.p1plus, &glp.p1minus, &glp.rejrows})
      pm::freesparsv(v);
    pm::simhist_free(&glp.hist);
    pm::simhist_free(&glp.hist2);
  }
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;

  int lu_status() const { return lu_status_; }
  const std::string& log() const { return log_; }

  // Value of internal variable j at the current basis.
  double value(int j) const {
    const int s = glp.cbas[j];
    if (s >= 0) return glp.xb[s];
    if (s == -1 || s == -4) return glp.lb[j];
    if (s == -2) return glp.ub[j];
    return 0.0;
  }

  // Structural values in the caller's variables (flips undone).
  std::vector<double> primal() const {
    std::vector<double> x(static_cast<size_t>(glp.n));
    for (int j = 0; j < glp.n; ++j) x[static_cast<size_t>(j)] = flipped_[static_cast<size_t>(j)] ? -value(j) : value(j);
    return x;
  }

  double objective() const {
    const std::vector<double> x = primal();
    double z = lp_.objconst;
    for (int j = 0; j < glp.n; ++j) z += lp_.cost[static_cast<size_t>(j)] * x[static_cast<size_t>(j)];
    return z;
  }

  // Largest violation of the optimality conditions of the internal LP at
  // the final basis, computed densely from scratch: primal rows and bounds,
  // dual signs of the reduced costs c - A'y with B'y = c_B, and the basis
  // being a proper basis.
  double kkt_residual(std::string* what) const;

 private:
  struct Col {
    std::vector<int> ind;
    std::vector<double> val;
  };
  Lp lp_;
  ModelRecord model_{};
  std::string log_;
  RGRecord rg_;
  std::vector<Col> cols_;
  std::vector<spcol> spcols_;
  std::vector<int> flipped_, cbas_, rbas_, iwork_, vflag_, list0_, list1_;
  std::vector<double> cost_, lb_, ub_, rhs_, xb_, x_, rdc_, dwork_;
  std::vector<char> rstat_;
  int lu_status_ = 0;
};

// Dense Gaussian elimination with partial pivoting: solves M z = b for the
// m x m matrix M (row-major); false when M is singular.
inline bool dense_solve(std::vector<double> M, std::vector<double> b, int m, std::vector<double>* z) {
  for (int k = 0; k < m; ++k) {
    int p = k;
    for (int i = k + 1; i < m; ++i)
      if (std::fabs(M[static_cast<size_t>(i * m + k)]) > std::fabs(M[static_cast<size_t>(p * m + k)])) p = i;
    if (std::fabs(M[static_cast<size_t>(p * m + k)]) < 1e-13) return false;
    if (p != k) {
      for (int j = 0; j < m; ++j) std::swap(M[static_cast<size_t>(k * m + j)], M[static_cast<size_t>(p * m + j)]);
      std::swap(b[static_cast<size_t>(k)], b[static_cast<size_t>(p)]);
    }
    for (int i = k + 1; i < m; ++i) {
      const double f = M[static_cast<size_t>(i * m + k)] / M[static_cast<size_t>(k * m + k)];
      if (f == 0.0) continue;
      for (int j = k; j < m; ++j) M[static_cast<size_t>(i * m + j)] -= f * M[static_cast<size_t>(k * m + j)];
      b[static_cast<size_t>(i)] -= f * b[static_cast<size_t>(k)];
    }
  }
  z->assign(static_cast<size_t>(m), 0.0);
  for (int i = m - 1; i >= 0; --i) {
    double s = b[static_cast<size_t>(i)];
    for (int j = i + 1; j < m; ++j) s -= M[static_cast<size_t>(i * m + j)] * (*z)[static_cast<size_t>(j)];
    (*z)[static_cast<size_t>(i)] = s / M[static_cast<size_t>(i * m + i)];
  }
  return true;
}

inline double Record::kkt_residual(std::string* what) const {
  const int m = glp.m, n = glp.n, N = n + m;
  double worst = 0.0;
  auto note = [&](double v, const std::string& label) {
    if (v > worst) {
      worst = v;
      if (what) *what = label;
    }
  };
  int basics = 0;
  for (int j = 0; j < N; ++j) basics += glp.cbas[j] >= 0;
  if (basics != m) note(1.0, "basis size");
  for (int p = 0; p < m; ++p)
    if (glp.cbas[glp.rbas[p]] != p) note(1.0, "basis head");
  // Primal rows: A x + t s = b.
  std::vector<double> act(static_cast<size_t>(m), 0.0);
  for (int j = 0; j < N; ++j) {
    const double v = value(j);
    const spcol& c = glp.col[j];
    for (int k = 0; k < c.len; ++k) act[static_cast<size_t>(c.ind[k])] += c.val[k] * v;
  }
  for (int i = 0; i < m; ++i)
    note(std::fabs(act[static_cast<size_t>(i)] - glp.rhs[i]) / (1.0 + std::fabs(glp.rhs[i])),
         "row " + std::to_string(i));
  for (int j = 0; j < N; ++j) {
    const double v = value(j);
    note(glp.lb[j] - v, "lower bound " + std::to_string(j));
    note(v - glp.ub[j], "upper bound " + std::to_string(j));
  }
  // Duals from the basis, reduced costs and their signs.
  std::vector<double> Bt(static_cast<size_t>(m) * m, 0.0), cb(static_cast<size_t>(m), 0.0);
  for (int p = 0; p < m; ++p) {
    const int v = glp.rbas[p];
    cb[static_cast<size_t>(p)] = glp.cost[v];
    const spcol& c = glp.col[v];
    for (int k = 0; k < c.len; ++k) Bt[static_cast<size_t>(p * m + c.ind[k])] += c.val[k];
  }
  std::vector<double> y;
  if (m > 0 && !dense_solve(Bt, cb, m, &y)) {
    note(1.0, "singular basis");
    return worst;
  }
  for (int j = 0; j < N; ++j) {
    double d = glp.cost[j];
    const spcol& c = glp.col[j];
    for (int k = 0; k < c.len; ++k) d -= y[static_cast<size_t>(c.ind[k])] * c.val[k];
    const int s = glp.cbas[j];
    // The run's own reduced costs, in the solution convention (logicals at
    // lower or fixed negated), agree with the dense ones.
    if (s < 0) {
      const double own = (j >= n && (s == -1 || s == -4)) ? -glp.rdc[j] : glp.rdc[j];
      note(std::fabs(own - d) / (1.0 + std::fabs(d)), "reduced cost of " + std::to_string(j));
    }
    const double scale = 1.0;
    if (s >= 0) {
      note(std::fabs(d) / scale, "basic dj " + std::to_string(j));
    } else if (s == -1) {
      if (glp.ub[j] > glp.lb[j]) note(-d / scale, "dj at lower " + std::to_string(j));
    } else if (s == -2) {
      note(d / scale, "dj at upper " + std::to_string(j));
    } else if (s == -3) {
      note(std::fabs(d) / scale, "free dj " + std::to_string(j));
    }
  }
  return worst;
}

// An LP in dense form; short rows are padded with zeros to the column count.
inline Lp make_lp(const char* name, int sense, std::vector<double> c,
                  std::vector<std::vector<double>> a, const char* rtype, std::vector<double> rhs,
                  std::vector<double> lb, std::vector<double> ub) {
  Lp lp;
  lp.name = name;
  lp.sense = sense;
  for (auto& row : a) row.resize(c.size(), 0.0);
  lp.cost = std::move(c);
  lp.a = std::move(a);
  lp.rtype = rtype;
  lp.rhs = std::move(rhs);
  lp.lb = std::move(lb);
  lp.ub = std::move(ub);
  return lp;
}

// Random feasible and bounded LPs: x0 inside the bounds makes every row
// type feasible; costs are nonnegative on columns unbounded above. With
// free_rows, about one row in twenty is an 'N' row.
inline Lp random_lp(std::mt19937_64& rng, int m, int n, double density, bool free_rows = true) {
  std::uniform_real_distribution<double> u01(0.0, 1.0);
  std::uniform_real_distribution<double> coef(-5.0, 5.0);
  Lp lp;
  lp.name = "random";
  lp.sense = u01(rng) < 0.5 ? 1 : -1;
  lp.a.assign(static_cast<size_t>(m), std::vector<double>(static_cast<size_t>(n), 0.0));
  std::vector<double> x0(static_cast<size_t>(n));
  for (int j = 0; j < n; ++j) {
    const double kind = u01(rng);
    double l = std::floor(coef(rng)), u = l + 1.0 + std::floor(10.0 * u01(rng));
    double c = coef(rng);
    if (kind < 0.15) {
      u = kInf;
      c = std::fabs(c) * lp.sense;  // minimization form nonnegative
    } else if (kind < 0.25) {
      l = -kInf;
      c = -std::fabs(c) * lp.sense;
    }
    lp.lb.push_back(l);
    lp.ub.push_back(u);
    lp.cost.push_back(c);
    const double lo = l > -kInf ? l : u - 5.0;
    const double hi = u < kInf ? u : lo + 5.0;
    x0[static_cast<size_t>(j)] = lo + (hi - lo) * u01(rng);
  }
  for (int i = 0; i < m; ++i) {
    double act = 0.0;
    for (int j = 0; j < n; ++j) {
      if (u01(rng) < density) {
        const double v = std::round(coef(rng) * 4.0) / 4.0;
        lp.a[static_cast<size_t>(i)][static_cast<size_t>(j)] = v;
        act += v * x0[static_cast<size_t>(j)];
      }
    }
    const double kind = u01(rng);
    if (kind < 0.4) {
      lp.rtype.push_back('L');
      lp.rhs.push_back(act + 3.0 * u01(rng));
    } else if (kind < 0.8) {
      lp.rtype.push_back('G');
      lp.rhs.push_back(act - 3.0 * u01(rng));
    } else if (kind < 0.95 || !free_rows) {
      lp.rtype.push_back('E');
      lp.rhs.push_back(act);
    } else {
      lp.rtype.push_back('N');
      lp.rhs.push_back(0.0);
    }
  }
  return lp;
}

}  // namespace dualtest

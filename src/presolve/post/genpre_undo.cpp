// The undo of the general presolve's records: one walk down the post_stack,
// newest record first, that turns the reduced model's primal values, duals
// and basis into those of the original model. Every record keeps the
// number of basic entries equal to the number of rows and the reduced costs
// sign-correct for the bounds the columns sit on, so that a basic optimal
// solution of the reduced model comes back as a basic optimal solution of
// the original. After the walk, slacks and reduced costs are recomputed from
// the original model's own data.
#include <algorithm>
#include <cmath>
#include <vector>

#include "model/prep/post_stack.h"
#include "model/record/model.h"
#include "presolve/driver/genpre.h"
#include "presolve/post/genpre_records.h"

namespace pm {

namespace {

struct Undo {
  const post_stack& st;
  ModelRecord* model;
  const UndoArrays& io;
  bool duals;                 // rebuild duals and reduced costs
  bool statuses;              // rebuild a basis
  int n0 = 0, m = 0, nw = 0;  // original columns, rows, working columns
  double sigma = 1.0;         // +1 minimise, -1 maximise
  std::vector<double> x, dj;  // working-size values and reduced costs
  std::vector<int> cbas;      // working-size column statuses
  std::vector<double> blo, bup;  // bounds noted by fixed-column records
  std::vector<char> noted;    // blo/bup hold a noted bound

  Undo(const post_stack& s, ModelRecord* mdl, const UndoArrays& a, int dual_ok)
      : st(s), model(mdl), io(a), duals(dual_ok != 0), statuses(dual_ok && a.cbas && a.rbas) {
    n0 = s.ncols;
    m = s.nrows;
    nw = n0 + s.nextra;
    sigma = s.objsign < 0 ? -1.0 : 1.0;
    x.assign(static_cast<size_t>(nw), 0.0);
    dj.assign(static_cast<size_t>(nw), 0.0);
    cbas.assign(static_cast<size_t>(nw), kAtLower);
    blo.assign(static_cast<size_t>(nw), 0.0);
    bup.assign(static_cast<size_t>(nw), kPreInf);
    noted.assign(static_cast<size_t>(nw), 0);
    for (int j = 0; j < n0; ++j) {
      blo[static_cast<size_t>(j)] = model->lower_bounds[j];
      bup[static_cast<size_t>(j)] = model->upper_bounds[j];
    }
  }

  double& y(int i) { return io.y[i]; }
  void set_row_status(int i, int s) {
    if (statuses) io.rbas[i] = s;
  }
  void set_col_status(int j, int s) {
    if (statuses) cbas[static_cast<size_t>(j)] = s;
  }
  static bool near(double a, double b) { return std::fabs(a - b) <= 1e-9 * (1.0 + std::fabs(b)); }

  void row_deletion(int i) {
    y(i) = 0.0;
    set_row_status(i, kBasic);
  }

  void fixed_column(const int* rows, const double* vals, int g, int ru, int rl, int j,
                    const double* tail) {
    const double old_lb = tail[0], old_ub = tail[1], cost = tail[2], value = tail[3];
    const size_t sj = static_cast<size_t>(j);
    x[sj] = value;
    blo[sj] = old_lb;
    bup[sj] = old_ub;
    noted[sj] = 1;
    if (!duals) return;
    double d = cost, a_row = 0.0;
    for (int q = 0; q < g; ++q) {
      if (rows[q] == rl || rows[q] == ru) {
        a_row = vals[q];
        continue;
      }
      d -= vals[q] * y(rows[q]);
    }
    if (rl >= 0 && rl == ru && a_row != 0.0) {
      // The column's only row fixed it: the row takes the reduced cost.
      y(rl) = d / a_row;
      dj[sj] = 0.0;
      set_col_status(j, kBasic);
      set_row_status(rl, kAtLower);
      return;
    }
    dj[sj] = d;
    set_col_status(j, status_at(j, value, d));
  }

  // Nonbasic status of column j at `value` with reduced cost d.
  int status_at(int j, double value, double d) const {
    const double l = blo[static_cast<size_t>(j)], u = bup[static_cast<size_t>(j)];
    const bool at_l = l > -kPreInfLimit && near(value, l);
    const bool at_u = u < kPreInfLimit && near(value, u);
    if (at_l && at_u) return sigma * d >= 0 ? kAtLower : kAtUpper;
    if (at_l) return kAtLower;
    if (at_u) return kAtUpper;
    if (l <= -kPreInfLimit && u >= kPreInfLimit && std::fabs(value) <= 1e-12) return kFreeZero;
    return kSuperbasic;
  }

  void row_elimination(const int* ints, const double* reals, int len_i, int n_c, int j, int i) {
    const double* tail = reals + len_i + n_c;
    const double cost = tail[0], rhs = tail[1], ub = tail[2], lb = tail[3];
    double a_ij = 0.0, t = rhs;
    for (int q = 0; q < len_i; ++q) {
      if (ints[q] == j) {
        a_ij = reals[q];
        continue;
      }
      t -= reals[q] * x[static_cast<size_t>(ints[q])];
    }
    if (a_ij == 0.0) return;
    const size_t sj = static_cast<size_t>(j);
    x[sj] = std::max(lb, std::min(ub, t / a_ij));
    if (!duals) return;
    double d = cost;
    for (int q = 0; q < n_c; ++q) d -= reals[len_i + q] * y(ints[len_i + q]);
    y(i) = d / a_ij;
    dj[sj] = 0.0;
    set_col_status(j, kBasic);
    set_row_status(i, kAtLower);
  }

  // Column j, alone in equation row i beside column k, was eliminated and
  // its bounds passed to k. The row's dual makes j basic, unless k sits on
  // a bound that only j's bounds gave it: then k turns basic and j takes
  // that bound.
  void pair_elimination(const int* ints, const double* reals, int len_i, int n_c, int n_k,
                        int j, int k, int i) {
    const double* kc = reals + len_i + n_c;  // k's column entries, then its data
    const double cost_k = kc[n_k], ub_k = kc[n_k + 1], lb_k = kc[n_k + 2];
    const double* tail = kc + n_k + 3;
    const double cost_j = tail[0], rhs = tail[1], ub_j = tail[2], lb_j = tail[3];
    double a_j = 0.0, a_k = 0.0;
    for (int q = 0; q < len_i; ++q) {
      if (ints[q] == j) a_j = reals[q];
      if (ints[q] == k) a_k = reals[q];
    }
    if (a_j == 0.0) return;
    const size_t sj = static_cast<size_t>(j), sk = static_cast<size_t>(k);
    const double xk = x[sk];
    const double xj = (rhs - a_k * xk) / a_j;
    x[sj] = xj;
    blo[sj] = lb_j, bup[sj] = ub_j, blo[sk] = lb_k, bup[sk] = ub_k;
    noted[sj] = noted[sk] = 1;
    if (!duals) return;
    const bool k_inside = !(lb_k > -kPreInfLimit && near(xk, lb_k)) &&
                          !(ub_k < kPreInfLimit && near(xk, ub_k));
    const bool j_at_bound = (lb_j > -kPreInfLimit && near(xj, lb_j)) ||
                            (ub_j < kPreInfLimit && near(xj, ub_j));
    bool swap;
    if (statuses) {
      // k nonbasic on a bound that is not its own.
      const int s = cbas[sk];
      swap = (s == kAtLower && !(lb_k > -kPreInfLimit && near(xk, lb_k))) ||
             (s == kAtUpper && !(ub_k < kPreInfLimit && near(xk, ub_k)));
    } else {
      swap = k_inside && j_at_bound;
    }
    double dj_j = cost_j;
    for (int q = 0; q < n_c; ++q) dj_j -= reals[len_i + q] * y(ints[len_i + q]);
    if (!swap) {
      y(i) = dj_j / a_j;
      dj[sj] = 0.0;
      set_col_status(j, kBasic);
      set_row_status(i, kAtLower);
      return;
    }
    double d_k = cost_k;
    for (int q = 0; q < n_k; ++q) d_k -= kc[q] * y(ints[len_i + n_c + q]);
    y(i) = d_k / a_k;
    dj[sk] = 0.0;
    dj[sj] = dj_j - a_j * y(i);
    // The bound of j that gave k the bound k sits on: k rises with j when
    // a_j / a_k < 0.
    bool j_low = lb_j > -kPreInfLimit &&
                 (ub_j >= kPreInfLimit || std::fabs(xj - lb_j) <= std::fabs(xj - ub_j));
    if (statuses) j_low = (cbas[sk] == kAtLower) == (a_j / a_k < 0);
    set_col_status(k, kBasic);
    set_col_status(j, j_low ? kAtLower : kAtUpper);
    set_row_status(i, kAtLower);
  }

  void forcing_row(const int* cols, const double* vals, int cnt, int i) {
    if (!duals) return;
    // Which end of the activity range the row was forced to.
    int side = 0;  // +1 minimum, -1 maximum
    for (int q = 0; q < cnt && side == 0; ++q) {
      const size_t k = static_cast<size_t>(cols[q]);
      if (blo[k] == bup[k]) continue;
      const bool at_l = near(x[k], blo[k]);
      side = (vals[q] > 0) == at_l ? 1 : -1;
    }
    double best = 0.0;
    int pick = -1;
    for (int q = 0; q < cnt && side != 0; ++q) {
      const size_t k = static_cast<size_t>(cols[q]);
      if (blo[k] == bup[k]) continue;
      const double t = sigma * dj[k] / vals[q];
      if ((side > 0 && t < best) || (side < 0 && t > best)) {
        best = t;
        pick = cols[q];
      }
    }
    if (pick >= 0) {
      y(i) = sigma * best;
      for (int q = 0; q < cnt; ++q) dj[static_cast<size_t>(cols[q])] -= vals[q] * y(i);
      dj[static_cast<size_t>(pick)] = 0.0;
    }
    if (!statuses) return;
    for (int q = 0; q < cnt; ++q) {
      const int k = cols[q];
      cbas[static_cast<size_t>(k)] = status_at(k, x[static_cast<size_t>(k)], dj[static_cast<size_t>(k)]);
    }
    if (pick >= 0) {
      cbas[static_cast<size_t>(pick)] = kBasic;
      io.rbas[i] = kAtLower;
    }
  }

  void duplicate_column(int j, int k, const double* r) {
    const double lb_j = r[1], ub_j = r[2], lb_k = r[3], ub_k = r[4], f = r[5];
    const size_t sj = static_cast<size_t>(j), sk = static_cast<size_t>(k);
    const double merged = x[sk];
    const int s = cbas[sk];
    const bool fin_lj = lb_j > -kPreInfLimit, fin_uj = ub_j < kPreInfLimit;
    const bool fin_lk = lb_k > -kPreInfLimit, fin_uk = ub_k < kPreInfLimit;
    blo[sj] = lb_j, bup[sj] = ub_j, blo[sk] = lb_k, bup[sk] = ub_k;
    noted[sj] = noted[sk] = 1;
    double xj = 0.0, xk = 0.0;
    int sj_status = kFreeZero, sk_status = s;
    if (statuses && (s == kAtLower || s == kAtUpper)) {
      // The merged column sits on a bound: both parts sit on theirs.
      const bool low = s == kAtLower;
      xk = low ? lb_k : ub_k;
      const bool j_low = (f > 0) == low;
      xj = j_low ? lb_j : ub_j;
      sk_status = low ? kAtLower : kAtUpper;
      sj_status = j_low ? kAtLower : kAtUpper;
    } else if (fin_lj || fin_uj) {
      // j goes to one of its finite bounds and k takes the rest; when k
      // would leave its bounds it stops on the bound it crosses and j takes
      // the rest instead (the merged bounds keep j inside its own then).
      xj = fin_lj ? lb_j : ub_j;
      sj_status = fin_lj ? kAtLower : kAtUpper;
      xk = merged - f * xj;
      if ((fin_uk && xk > ub_k) || (fin_lk && xk < lb_k)) {
        const bool up = fin_uk && xk > ub_k;
        xk = up ? ub_k : lb_k;
        sk_status = up ? kAtUpper : kAtLower;
        xj = (merged - xk) / f;
        sj_status = s;
      }
    } else if (fin_lk || fin_uk) {
      xk = fin_lk ? lb_k : ub_k;
      sk_status = fin_lk ? kAtLower : kAtUpper;
      xj = (merged - xk) / f;
      sj_status = s;
    } else {
      xk = merged;
    }
    x[sj] = xj;
    x[sk] = xk;
    if (duals) dj[sj] = f * dj[sk];
    if (statuses) {
      cbas[sj] = sj_status;
      cbas[sk] = sk_status;
    }
  }

  void slack_column(int i, int c) {
    if (!statuses) return;
    if (io.rbas[i] >= 0) return;
    const int s = cbas[static_cast<size_t>(c)];
    io.rbas[i] = s >= 0 ? s : (s == kSuperbasic ? kSuperbasic : kAtLower);
  }

  void singleton_slack(int i, int c) {
    if (!statuses) return;
    const int r = io.rbas[i];
    cbas[static_cast<size_t>(c)] = r >= 0 ? r : (r == kSuperbasic ? kSuperbasic : kAtLower);
    io.rbas[i] = kAtLower;
  }

  void column_map(const int* map, int count) {
    std::fill(x.begin(), x.end(), 0.0);
    for (int k = count - 1; k >= 0; --k) {
      const int j = map[k];
      if (j < 0 || j >= nw) continue;
      x[static_cast<size_t>(j)] = io.rx ? io.rx[k] : 0.0;
      if (duals && io.rdj) dj[static_cast<size_t>(j)] = io.rdj[k];
      if (statuses && io.rcbas) cbas[static_cast<size_t>(j)] = io.rcbas[k];
    }
  }

  void row_map(const int* rows, int count) {
    for (int i = 0; i < m; ++i) y(i) = 0.0;
    for (int k = 0; k < count; ++k) {
      const int i = rows[k];
      if (i < 0 || i >= m) continue;
      if (duals && io.ry) y(i) = io.ry[k];
      if (statuses && io.rrbas) io.rbas[i] = io.rrbas[k];
    }
  }

  // One walk down the stack; false on an unknown or malformed record.
  bool walk() {
    long long pi = st.itop, pr = st.rtop;
    const int* I = st.istack;
    const double* R = st.rstack;
    while (pi > 0) {
      const int code = I[pi - 1];
      switch (code) {
        case kRecRowDeletion:
          if (pi < 2) return false;
          row_deletion(I[pi - 2]);
          pi -= 2;
          break;
        case kRecFixedColumn: {
          if (pi < 6) return false;
          const int j = I[pi - 2], c = I[pi - 4], rl = I[pi - 5], ru = I[pi - 6];
          const int g = c < 0 ? ~c : c;
          if (pi < g + 6 || pr < g + 4) return false;
          fixed_column(I + pi - 6 - g, R + pr - 4 - g, g, ru, rl, j, R + pr - 4);
          pi -= g + 6;
          pr -= g + 4;
          break;
        }
        case kRecRowElimination: {
          if (pi < 6) return false;
          const int i = I[pi - 2], second = I[pi - 3], j = I[pi - 4];
          const int len_j = I[pi - 5], len_i = I[pi - 6];
          const int n_c = len_j - 1;
          if (n_c < 0 || len_i < 0) return false;
          if (second >= 0) {
            if (pi < 7) return false;
            const int n_k = I[pi - 7] - 1;
            const long long ni = len_i + n_c + n_k + 7, nr = len_i + n_c + n_k + 7;
            if (n_k < 0 || pi < ni || pr < nr) return false;
            pair_elimination(I + pi - ni, R + pr - nr, len_i, n_c, n_k, j, second, i);
            pi -= ni;
            pr -= nr;
            break;
          }
          if (pi < len_i + n_c + 6 || pr < len_i + n_c + 4) return false;
          row_elimination(I + pi - 6 - len_i - n_c, R + pr - 4 - len_i - n_c, len_i, n_c, j, i);
          pi -= len_i + n_c + 6;
          pr -= len_i + n_c + 4;
          break;
        }
        case kRecColumnMap: {
          if (pi < 2) return false;
          const int count = I[pi - 2];
          if (count < 0 || pi < count + 2) return false;
          column_map(I + pi - 2 - count, count);
          pi -= count + 2;
          break;
        }
        case kRecDuplicateColumn:
          if (pi < 3 || pr < 6) return false;
          duplicate_column(I[pi - 3], I[pi - 2], R + pr - 6);
          pi -= 3;
          pr -= 6;
          break;
        case kRecRowMap: {
          if (pi < 2) return false;
          const int count = I[pi - 2];
          if (count < 0 || pi < count + 2) return false;
          row_map(I + pi - 2 - count, count);
          pi -= count + 2;
          break;
        }
        case kRecForcingRow: {
          if (pi < 4) return false;
          const int i = I[pi - 2], second = I[pi - 3], cnt = I[pi - 4];
          if (cnt < 0) return false;
          if (second >= 0) {
            // A pair of forcing rows is consumed only.
            if (pi < 5) return false;
            const int cnt_k = I[pi - 5];
            if (cnt_k < 0 || pi < cnt + cnt_k + 5 || pr < cnt + cnt_k) return false;
            pi -= cnt + cnt_k + 5;
            pr -= cnt + cnt_k;
            break;
          }
          if (pi < cnt + 4 || pr < cnt) return false;
          forcing_row(I + pi - 4 - cnt, R + pr - cnt, cnt, i);
          pi -= cnt + 4;
          pr -= cnt;
          break;
        }
        case kRecSlackColumn:
          if (pi < 4) return false;
          slack_column(I[pi - 3], I[pi - 2]);
          pi -= 4;
          break;
        case kRecSingletonSlack:
          if (pi < 4 || pr < 2) return false;
          singleton_slack(I[pi - 3], I[pi - 2]);
          pi -= 4;
          pr -= 2;
          break;
        default:
          return false;
      }
    }
    return true;
  }

  // Columns on a bound take the model's bound value; slacks and reduced
  // costs come from the original data.
  void finish() {
    const int n = n0;
    for (int j = 0; j < n; ++j) {
      double v = x[static_cast<size_t>(j)];
      if (statuses) {
        const int s = cbas[static_cast<size_t>(j)];
        if (s == kAtLower && model->lower_bounds[j] > -kPreInfLimit) v = model->lower_bounds[j];
        if (s == kAtUpper && model->upper_bounds[j] < kPreInfLimit) v = model->upper_bounds[j];
        io.cbas[j] = s;
      }
      io.x[j] = v;
    }
    std::vector<double> act(static_cast<size_t>(m), 0.0);
    for (int j = 0; j < n; ++j) {
      const int b = model->column_starts[j];
      const int len = model->column_lengths ? model->column_lengths[j]
                                            : model->column_starts[j + 1] - b;
      double d = model->objective[j];
      for (int p = b; p < b + len; ++p) {
        const int r = model->row_indices[p];
        act[static_cast<size_t>(r)] += model->values[p] * io.x[j];
        if (duals) d -= model->values[p] * io.y[r];
      }
      if (io.dj) io.dj[j] = duals ? d : 0.0;
      // A fixed column sits on the side its reduced cost asks for.
      if (statuses && duals && model->lower_bounds[j] == model->upper_bounds[j] &&
          (io.cbas[j] == kAtLower || io.cbas[j] == kAtUpper))
        io.cbas[j] = sigma * d >= 0 ? kAtLower : kAtUpper;
    }
    if (io.slack)
      for (int i = 0; i < m; ++i) io.slack[i] = model->rhs[i] - act[static_cast<size_t>(i)];
  }
};

}  // namespace

int gen_undo_pre_stack(const post_stack& stack, ModelRecord* model, const UndoArrays& io,
                       int dual_ok) {
  Undo undo(stack, model, io, dual_ok);
  for (int i = 0; i < undo.m; ++i) {
    io.y[i] = 0.0;
    if (undo.statuses) io.rbas[i] = kBasic;
  }
  const bool ok = undo.walk();
  undo.finish();
  return ok ? 1 : 0;
}

}  // namespace pm

namespace pm {

int genpre_use_pre_stack_red_x(const post_stack* stack, double* reduced, const double* x,
                               const double* row_slacks) {
  if (!stack || !reduced || !x) return 0;
  const int n0 = stack->ncols, nw = n0 + stack->nextra;
  // Record ends, newest first.
  struct Mark {
    long long i, r;
  };
  std::vector<Mark> marks;
  long long pi = stack->itop, pr = stack->rtop;
  const int* I = stack->istack;
  while (pi > 0) {
    marks.push_back({pi, pr});
    const int code = I[pi - 1];
    long long ni = 0, nr = 0;
    switch (code) {
      case kRecRowDeletion: ni = 2; break;
      case kRecFixedColumn: {
        if (pi < 6) return 0;
        const int c = I[pi - 4], g = c < 0 ? ~c : c;
        ni = g + 6, nr = g + 4;
        break;
      }
      case kRecRowElimination: {
        if (pi < 7) return 0;
        const int second = I[pi - 3], len_j = I[pi - 5], len_i = I[pi - 6];
        const int n_k = second >= 0 ? I[pi - 7] - 1 : -1;
        ni = len_i + len_j - 1 + 6 + (second >= 0 ? n_k + 1 : 0);
        nr = len_i + len_j - 1 + 4 + (second >= 0 ? n_k + 3 : 0);
        break;
      }
      case kRecColumnMap:
      case kRecRowMap:
        if (pi < 2) return 0;
        ni = I[pi - 2] + 2;
        break;
      case kRecDuplicateColumn: ni = 3, nr = 6; break;
      case kRecForcingRow: {
        if (pi < 4) return 0;
        const int second = I[pi - 3], cnt = I[pi - 4];
        const int cnt_k = second >= 0 && pi >= 5 ? I[pi - 5] : 0;
        ni = cnt + 4 + (second >= 0 ? cnt_k + 1 : 0);
        nr = cnt + (second >= 0 ? cnt_k : 0);
        break;
      }
      case kRecSlackColumn: ni = 4; break;
      case kRecSingletonSlack: ni = 4, nr = 2; break;
      default: return 0;
    }
    if (ni <= 0 || ni > pi || nr > pr) return 0;
    pi -= ni;
    pr -= nr;
  }
  std::vector<double> work(static_cast<size_t>(nw), 0.0);
  std::copy(x, x + n0, work.begin());
  bool mapped = false;
  for (auto it = marks.rbegin(); it != marks.rend(); ++it) {
    const int code = I[it->i - 1];
    if (code == kRecDuplicateColumn) {
      const int j = I[it->i - 3], k = I[it->i - 2];
      const double f = stack->rstack[it->r - 1];
      if (j >= 0 && j < nw && k >= 0 && k < nw)
        work[static_cast<size_t>(k)] += f * work[static_cast<size_t>(j)];
    } else if (code == kRecSlackColumn) {
      const int sign = I[it->i - 4], i = I[it->i - 3], c = I[it->i - 2];
      if (row_slacks && c >= 0 && c < nw && i >= 0 && i < stack->nrows)
        work[static_cast<size_t>(c)] = (sign >= 0 ? 1.0 : -1.0) * row_slacks[i];
    } else if (code == kRecColumnMap) {
      const int count = I[it->i - 2];
      const int* map = I + it->i - 2 - count;
      for (int k = 0; k < count; ++k)
        if (map[k] >= 0 && map[k] < nw) reduced[k] = work[static_cast<size_t>(map[k])];
      mapped = true;
    }
  }
  if (!mapped) std::copy(work.begin(), work.begin() + n0, reduced);
  return 1;
}

}  // namespace pm

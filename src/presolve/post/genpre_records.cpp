// The record writers of the general presolve: each pushes one record on the
// post_stack (the layouts of post/genpre_records.h) and, where its contract
// says so, makes the matching change to the working LP. A writer that cannot
// get stack room returns 0 and leaves the working LP as it was.
#include <cmath>

#include "presolve/driver/genpre.h"
#include "presolve/post/genpre_records.h"

namespace pm {

namespace {

struct Room {
  int* ints = nullptr;
  double* reals = nullptr;
};

// Reserves ni integers and nr doubles; on failure neither top moves.
bool reserve(post_stack* post, long long ni, long long nr, Room* room) {
  const long long itop = post->itop, rtop = post->rtop;
  room->ints = get_post_stack_ispace(post, ni);
  if (!room->ints) return false;
  if (nr > 0) {
    room->reals = get_post_stack_rspace(post, nr);
    if (!room->reals) {
      post->itop = itop;
      post->rtop = rtop;
      return false;
    }
  }
  return true;
}

}  // namespace

RowActivity row_activity(const genpre& g, int i, int skip) {
  RowActivity a;
  for (int p = g.rbeg[static_cast<size_t>(i)]; p < g.rbeg[static_cast<size_t>(i) + 1]; ++p) {
    const int k = g.rcol[static_cast<size_t>(p)];
    if (k == skip || g.removed(k)) continue;
    const double v = g.rval[static_cast<size_t>(p)];
    if (v == 0.0) continue;
    const double l = g.lb[static_cast<size_t>(k)], u = g.ub[static_cast<size_t>(k)];
    const double lo_end = v > 0 ? l : u, hi_end = v > 0 ? u : l;
    if (std::fabs(lo_end) >= kPreInfLimit) ++a.inf_min; else a.min += v * lo_end;
    if (std::fabs(hi_end) >= kPreInfLimit) ++a.inf_max; else a.max += v * hi_end;
  }
  return a;
}

int genpre_delete_row(int i, genpre& g) {
  Room room;
  if (!reserve(g.post, 2, 0, &room)) return 0;
  room.ints[0] = i;
  room.ints[1] = kRecRowDeletion;
  g.rowflags[static_cast<size_t>(i)] |= kRowDeleted;
  for (int p = g.rbeg[static_cast<size_t>(i)]; p < g.rbeg[static_cast<size_t>(i) + 1]; ++p) {
    const int k = g.rcol[static_cast<size_t>(p)];
    if (g.removed(k) || g.rval[static_cast<size_t>(p)] == 0.0) continue;
    --g.colcnt[static_cast<size_t>(k)];
    --g.size->nnz;
  }
  g.rowlen[static_cast<size_t>(i)] = 0;
  --g.size->rows;
  return 1;
}

int genpre_remove_fixe(genpre& g, int j, int rl, int ru, int rf, double old_lb, double old_ub) {
  const size_t sj = static_cast<size_t>(j);
  int count = 0;
  for (int p = g.cbeg[sj]; p < g.cbeg[sj + 1]; ++p)
    if (!g.deleted(g.crow[static_cast<size_t>(p)]) && g.cval[static_cast<size_t>(p)] != 0.0) ++count;
  Room room;
  if (!reserve(g.post, count + 6, count + 4, &room)) return 0;
  const double value = g.lb[sj];
  int q = 0;
  for (int p = g.cbeg[sj]; p < g.cbeg[sj + 1]; ++p) {
    const int r = g.crow[static_cast<size_t>(p)];
    const double a = g.cval[static_cast<size_t>(p)];
    if (g.deleted(r) || a == 0.0) continue;
    room.ints[q] = r;
    room.reals[q] = a;
    ++q;
    g.rhs[static_cast<size_t>(r)] -= a * value;
    --g.rowlen[static_cast<size_t>(r)];
    --g.size->nnz;
  }
  room.ints[q] = ru;
  room.ints[q + 1] = rl;
  room.ints[q + 2] = (rl >= 0 && rl == ru) ? ~count : count;
  room.ints[q + 3] = rf;
  room.ints[q + 4] = j;
  room.ints[q + 5] = kRecFixedColumn;
  room.reals[q] = old_lb;
  room.reals[q + 1] = old_ub;
  room.reals[q + 2] = g.cost[sj];
  room.reals[q + 3] = value;
  g.objconst += g.cost[sj] * value;
  g.colcnt[sj] = -1;
  --g.size->cols;
  return 1;
}

int genpre_store_elimination_row(genpre& g, int i, int j, int k) {
  const size_t si = static_cast<size_t>(i);
  // Live entries of a column outside row i.
  auto column_rest = [&](int col, auto&& visit) {
    const size_t sc = static_cast<size_t>(col);
    for (int p = g.cbeg[sc]; p < g.cbeg[sc + 1]; ++p) {
      const int r = g.crow[static_cast<size_t>(p)];
      if (r == i || g.deleted(r) || g.cval[static_cast<size_t>(p)] == 0.0) continue;
      visit(r, g.cval[static_cast<size_t>(p)]);
    }
  };
  int len_i = 0, len_c = 0, len_k = 0;
  for (int p = g.rbeg[si]; p < g.rbeg[si + 1]; ++p)
    if (!g.removed(g.rcol[static_cast<size_t>(p)]) && g.rval[static_cast<size_t>(p)] != 0.0) ++len_i;
  column_rest(j, [&](int, double) { ++len_c; });
  if (k >= 0) column_rest(k, [&](int, double) { ++len_k; });
  const int extra_i = k >= 0 ? len_k + 1 : 0, extra_r = k >= 0 ? len_k + 3 : 0;
  Room room;
  if (!reserve(g.post, len_i + len_c + 6 + extra_i, len_i + len_c + 4 + extra_r, &room)) return 0;
  int q = 0;
  for (int p = g.rbeg[si]; p < g.rbeg[si + 1]; ++p) {
    const int c = g.rcol[static_cast<size_t>(p)];
    if (g.removed(c) || g.rval[static_cast<size_t>(p)] == 0.0) continue;
    room.ints[q] = c;
    room.reals[q] = g.rval[static_cast<size_t>(p)];
    ++q;
  }
  column_rest(j, [&](int r, double v) {
    room.ints[q] = r;
    room.reals[q] = v;
    ++q;
  });
  int qr = q;
  if (k >= 0) {
    const size_t sk = static_cast<size_t>(k);
    column_rest(k, [&](int r, double v) {
      room.ints[q++] = r;
      room.reals[qr++] = v;
    });
    room.ints[q++] = len_k + 1;
    room.reals[qr++] = g.cost[sk];
    room.reals[qr++] = g.ub[sk];
    room.reals[qr++] = g.lb[sk];
  }
  const size_t sj = static_cast<size_t>(j);
  room.ints[q] = len_i;
  room.ints[q + 1] = len_c + 1;
  room.ints[q + 2] = j;
  room.ints[q + 3] = k;
  room.ints[q + 4] = i;
  room.ints[q + 5] = kRecRowElimination;
  room.reals[qr] = g.cost[sj];
  room.reals[qr + 1] = g.rhs[si];
  room.reals[qr + 2] = g.ub[sj];
  room.reals[qr + 3] = g.lb[sj];
  return 1;
}

int genpre_store_force_row(genpre& g, int i) {
  const size_t si = static_cast<size_t>(i);
  int cnt = 0;
  for (int p = g.rbeg[si]; p < g.rbeg[si + 1]; ++p)
    if (!g.removed(g.rcol[static_cast<size_t>(p)]) && g.rval[static_cast<size_t>(p)] != 0.0) ++cnt;
  Room room;
  if (!reserve(g.post, cnt + 4, cnt, &room)) return 0;
  int q = 0;
  for (int p = g.rbeg[si]; p < g.rbeg[si + 1]; ++p) {
    const int k = g.rcol[static_cast<size_t>(p)];
    if (g.removed(k) || g.rval[static_cast<size_t>(p)] == 0.0) continue;
    room.ints[q] = k;
    room.reals[q] = g.rval[static_cast<size_t>(p)];
    ++q;
  }
  room.ints[q] = cnt;
  room.ints[q + 1] = -1;
  room.ints[q + 2] = i;
  room.ints[q + 3] = kRecForcingRow;
  return 1;
}

int genpre_store_post_dup_col(genpre& g, int j, int k, double f) {
  Room room;
  if (!reserve(g.post, 3, 6, &room)) return 0;
  const size_t sj = static_cast<size_t>(j), sk = static_cast<size_t>(k);
  room.ints[0] = j;
  room.ints[1] = k;
  room.ints[2] = kRecDuplicateColumn;
  room.reals[0] = g.cost[sj];
  room.reals[1] = g.lb[sj];
  room.reals[2] = g.ub[sj];
  room.reals[3] = g.lb[sk];
  room.reals[4] = g.ub[sk];
  room.reals[5] = f;
  return 1;
}

int genpre_store_slack(genpre& g, int sign, int i, int c) {
  Room room;
  if (!reserve(g.post, 4, 0, &room)) return 0;
  room.ints[0] = sign;
  room.ints[1] = i;
  room.ints[2] = c;
  room.ints[3] = kRecSlackColumn;
  return 1;
}

int genpre_store_sing_slack(genpre& g, int sign, int i, int c, double a, double v) {
  Room room;
  if (!reserve(g.post, 4, 2, &room)) return 0;
  room.ints[0] = sign;
  room.ints[1] = i;
  room.ints[2] = c;
  room.ints[3] = kRecSingletonSlack;
  room.reals[0] = a;
  room.reals[1] = v;
  return 1;
}

}  // namespace pm

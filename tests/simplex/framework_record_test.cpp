// The work record built from a model (internal row form, flips, free and
// empty marks, parameter intake), the starting-basis operations and the
// result accessors of a record.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "framework_model.h"
#include "simplex/record/exit_states.h"
#include "simplex/record/splex_alloc.h"
#include "simplex/entry/splex_results.h"
#include "simplex/entry/splex_start.h"

namespace {

using dualtest::kInf;
using dualtest::Lp;
using fwtest::ModelRun;

// Columns: x0 in [-inf, 5] (flipped), x1 free, x2 all-zero entries given,
// x3 no entries at all, x4 fixed at 2. Rows: 'G', 'E', 'N', 'L'.
Lp record_lp(int sense) {
  Lp lp;
  lp.sense = sense;
  lp.cost = {2, -1, 0, 1e-17, 3};
  lp.rtype = "GENL";
  lp.rhs = {1, 2, 0, 4};
  lp.lb = {-kInf, -kInf, 0, 0, 2};
  lp.ub = {5, kInf, 1, 1, 2};
  lp.cols = {{{0, 1.0}, {1, 2.0}}, {{0, 1.0}, {3, -1.0}}, {{1, 0.0}}, {}, {{2, 1.0}, {3, 1.0}}};
  return lp;
}

// Built unscaled, so that the stored data can be read against the input.
GLP* build(ModelRun& run, int* err) {
  ModelRecord* m = run.model();
  run.pam()->lp_scale = 0;
  return pm::lpini(m, run.lp().sense, m->n_cons, m->n_vars, m->objective, m->column_starts,
                   m->column_lengths, m->row_indices, m->objective_constant, m->values, m->rhs,
                   m->lower_bounds, m->upper_bounds, m->row_senses, err);
}

TEST(SplexRecord, InternalFormOfRowsColumnsAndCosts) {
  for (int sense : {1, -1}) {
    SCOPED_TRACE(sense);
    Lp lp = record_lp(sense);
    lp.objconst = 1.5;
    ModelRun run(lp);
    ASSERT_EQ(run.load_rc(), 0);
    int err = -1;
    GLP* g = build(run, &err);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(g->m, 4);
    EXPECT_EQ(g->n, 5);
    // Flipped column: bounds [-5, inf], coefficients and cost negated.
    EXPECT_EQ(g->nflip, 1);
    EXPECT_EQ(g->fliplist[0], 0);
    EXPECT_EQ(g->flipped[0], 1);
    EXPECT_EQ(g->lb[0], -5.0);
    EXPECT_EQ(g->ub[0], 1e30);
    EXPECT_EQ(g->col[0].val[0], -1.0);
    EXPECT_EQ(g->col[0].val[1], -2.0);
    EXPECT_EQ(g->cost[0], -2.0 * sense);
    EXPECT_EQ(g->cost[1], -1.0 * sense);
    // Free column: not flipped, marked free.
    EXPECT_EQ(g->flipped[1], 0);
    EXPECT_TRUE(g->vflag[1] & 0x8);
    // All-zero entries are dropped but only a column given empty is marked.
    EXPECT_EQ(g->col[2].len, 0);
    EXPECT_FALSE(g->vflag[2] & 0x2);
    EXPECT_TRUE(g->vflag[3] & 0x2);
    // Logicals: 'G' coefficient -1 and [0, inf]; 'E' [0, 0]; 'N' free; 'L'.
    const int n = g->n;
    EXPECT_EQ(g->col[n + 0].val[0], -1.0);
    EXPECT_EQ(g->lb[n + 0], 0.0);
    EXPECT_EQ(g->ub[n + 0], 1e30);
    EXPECT_EQ(g->col[n + 1].val[0], 1.0);
    EXPECT_EQ(g->ub[n + 1], 0.0);
    EXPECT_EQ(g->lb[n + 2], -1e30);
    EXPECT_TRUE(g->vflag[n + 2] & 0x8);
    EXPECT_EQ(g->ub[n + 3], 1e30);
    EXPECT_STREQ(g->rtype, "GENL");
    // Objective constant and the geometric mean of the costs that count.
    EXPECT_EQ(g->objconst0, 1.5);
    EXPECT_EQ(g->objconst, 1.5 * sense);
    EXPECT_EQ(g->ncnz, 3);
    EXPECT_NEAR(g->cgeomean, std::cbrt(2.0 * 1.0 * 3.0), 1e-12);
    // Fresh state and parameters.
    EXPECT_EQ(g->xstat, XSTAT_CONT);
    EXPECT_EQ(g->wfact, WFACT_INIT);
    EXPECT_EQ(g->slackbas, 1);
    EXPECT_EQ(g->npinf, -1);
    EXPECT_EQ(g->ptval, 2e-4);
    EXPECT_EQ(g->reps2, g->reps);
    EXPECT_EQ(g->maxmerge, 4 * 200);
    EXPECT_NEAR(g->pcolal, 0.1, 1e-15);
    EXPECT_NE(g->duals, nullptr);
    EXPECT_NE(g->pclass, nullptr);
    EXPECT_NE(g->rg, nullptr);
    EXPECT_TRUE(g->spxflags & 0xc000);
    pm::freeglp(g);
  }
}

TEST(SplexRecord, CostsBelowTwoToMinus52GiveNoGeometricMean) {
  Lp lp = record_lp(1);
  lp.cost = {1e-17, 0, 0, -1e-16, 0};
  ModelRun run(lp);
  int err = -1;
  GLP* g = build(run, &err);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->ncnz, 0);
  EXPECT_EQ(g->cgeomean, 0.0);
  pm::freeglp(g);
}

TEST(SplexRecord, FailuresReportTheirCode) {
  int err = 0;
  EXPECT_EQ(pm::lpini(nullptr, 1, 0, 0, nullptr, nullptr, nullptr, nullptr, 0, nullptr, nullptr,
                      nullptr, nullptr, nullptr, &err),
            nullptr);
  EXPECT_EQ(err, PMERR_NULL_POINTER);
  ModelRun run(record_lp(1));
  ModelRecord* m = run.model();
  std::vector<int> lengths(m->column_lengths, m->column_lengths + m->n_vars);
  lengths[1] = -1;
  EXPECT_EQ(pm::lpini(m, 1, m->n_cons, m->n_vars, m->objective, m->column_starts, lengths.data(),
                      m->row_indices, 0, m->values, m->rhs, m->lower_bounds, m->upper_bounds,
                      m->row_senses, &err),
            nullptr);
  EXPECT_EQ(err, PMERR_INTERNAL_ERROR);
  pm::freeglp(nullptr);
}

TEST(SplexStart, IdentityBasisAndItsCallerForm) {
  ModelRun run(record_lp(1));
  int err = 0;
  GLP* g = build(run, &err);
  ASSERT_NE(g, nullptr);
  pm::PMI_spx_set_biden(g, g->cbas, g->rbas);
  // x0 flipped [-5, inf]: -1; x1 free: -3; x4 fixed: -4.
  EXPECT_EQ(g->cbas[0], -1);
  EXPECT_EQ(g->cbas[1], -3);
  EXPECT_EQ(g->cbas[4], -4);
  for (int i = 0; i < g->m; ++i) {
    EXPECT_EQ(g->cbas[g->n + i], i);
    EXPECT_EQ(g->rbas[i], g->n + i);
  }
  EXPECT_EQ(pm::countbas(g, "test"), 0);
  std::vector<int> status(static_cast<size_t>(g->n + g->m));
  pm::PMI_spx_set_biden2(g, status.data(), nullptr);
  EXPECT_EQ(status[4], -2);
  EXPECT_EQ(status[g->n + 2], 0);
  pm::freeglp(g);
}

TEST(SplexStart, StoredStatusesLoadWithFlipsAndRepairs) {
  ModelRun run(record_lp(1));
  int err = 0;
  GLP* g = build(run, &err);
  ASSERT_NE(g, nullptr);
  const int n = g->n, m = g->m;
  // Column statuses of the model: x0 at lower (flipped: -2 inside), x1
  // basic, x2 at upper, x3 basic, x4 free (-3 kept); rows: all basic, so
  // m+2 basic variables.
  const int colstat[] = {-1, 0, -2, 1, -3};
  const int rowstat[] = {0, 1, 2, 3};
  int nbasic = 0;
  EXPECT_EQ(pm::pmi_load_basis(g, rowstat, m, colstat, n, &nbasic), 0);
  EXPECT_EQ(nbasic, m + 2);
  EXPECT_EQ(g->cbas[0], -2);
  EXPECT_EQ(g->cbas[2], -2);
  EXPECT_EQ(pm::countbas(g, "test"), 0);
  // The repair dropped basic logicals first: both structurals stay basic.
  EXPECT_GE(g->cbas[1], 0);
  EXPECT_GE(g->cbas[3], 0);
  for (int p = 0; p < m; ++p) EXPECT_EQ(g->cbas[g->rbas[p]], p);
  // No basic variable at all: every logical becomes basic.
  const int none_col[] = {-1, -1, -1, -1, -1};
  const int none_row[] = {-1, -1, -1, -1};
  EXPECT_EQ(pm::pmi_load_basis(g, none_row, m, none_col, n, nullptr), 0);
  for (int i = 0; i < m; ++i) EXPECT_GE(g->cbas[n + i], 0);
  // An invalid row status (-2) is refused.
  const int bad_row[] = {-2, 0, 1, 2};
  EXPECT_EQ(pm::pmi_load_basis(g, bad_row, m, none_col, n, nullptr), 2045);
  pm::freeglp(g);
}

TEST(SplexStart, ExchangeChecksAndLeavingStatus) {
  ModelRun run(record_lp(1));
  int err = 0;
  GLP* g = build(run, &err);
  ASSERT_NE(g, nullptr);
  pm::PMI_spx_set_biden(g, g->cbas, g->rbas);
  const int n = g->n;
  int pos = -1;
  EXPECT_EQ(pm::pmi_spx_baschg(g, -1, n, -1, &pos), 2049);
  EXPECT_EQ(pm::pmi_spx_baschg(g, 1, 0, -1, &pos), 2043);       // leaving not basic
  EXPECT_EQ(pm::pmi_spx_baschg(g, n + 1, n, -1, &pos), 2043);   // entering basic
  EXPECT_EQ(pm::pmi_spx_baschg(g, 1, n, -5, &pos), 2025);
  // The free column enters for row 0's logical, then leaves again asked
  // to go to its upper bound: a free column always leaves free.
  EXPECT_EQ(pm::pmi_spx_baschg(g, 1, n, -1, &pos), 0);
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(g->rbas[0], 1);
  EXPECT_EQ(g->cbas[n], -1);
  EXPECT_EQ(pm::pmi_spx_baschg(g, n, 1, -2, &pos), 0);
  EXPECT_EQ(g->cbas[1], -3);
  EXPECT_EQ(g->leavestat, -3);
  // Head and statuses disagree.
  g->rbas[0] = 2;
  EXPECT_EQ(pm::pmi_spx_baschg(g, 1, n, -1, &pos), 2044);
  pm::freeglp(g);
}

TEST(SplexStart, StartPointMarksSuperbasicsByMagnitude) {
  ModelRun run(record_lp(1));
  int err = 0;
  GLP* g = build(run, &err);
  ASSERT_NE(g, nullptr);
  const int n = g->n, m = g->m, N = n + m;
  std::vector<int> status(static_cast<size_t>(N), -1);
  for (int i = 0; i < m; ++i) status[static_cast<size_t>(n + i)] = i;
  // User-space point: x0 = 5 (its upper bound: the lower one inside), x1 = 7 (free,
  // superbasic), x2 = 0.5 (between its bounds), x3 = 1 (upper).
  std::vector<double> x = {5, 7, 0.5, 1, 2, 0, 0, 0, 0};
  EXPECT_EQ(pm::PMI_spx_loadbas(g, status.data(), x.data()), 0);
  EXPECT_EQ(g->cbas[0], -1);
  EXPECT_EQ(g->cbas[3], -2);
  EXPECT_EQ(g->cbas[4], -4);
  EXPECT_EQ(g->nsuperbas, 2);
  EXPECT_EQ(g->sbcol[0], 2);  // |0.5| before |7|
  EXPECT_EQ(g->sbcol[1], 1);
  EXPECT_EQ(g->sbval[1], 7.0);
  EXPECT_EQ(g->slackbas, 0);
  // A point whose nonbasic values sit on their bounds has no superbasic.
  std::vector<double> y = {5, 0, 1, 0, 2, 0, 0, 0, 0};
  EXPECT_EQ(pm::PMI_spx_loadbas(g, status.data(), y.data()), 0);
  EXPECT_EQ(g->nsuperbas, 0);
  EXPECT_EQ(pm::PMI_spx_loadbas(g, nullptr, y.data()), 0);
  pm::freeglp(g);
}

TEST(SplexResults, AccessorsInTheRecordsOwnTerms) {
  // max x0 + y, x0 in [-inf, 4] (flipped), y in [0, 3], x0 + 2y <= 10.
  Lp lp;
  lp.sense = -1;
  lp.cost = {1, 1};
  lp.a = {{1, 2}};
  lp.rtype = "L";
  lp.rhs = {10};
  lp.lb = {-kInf, 0};
  lp.ub = {4, 3};
  ModelRun run(lp);
  ASSERT_EQ(run.solve(2), 0);
  GLP* g = run.glp();
  ASSERT_EQ(g->xstat, XSTAT_OPT);
  double obj = 0;
  EXPECT_EQ(pm::getObjective(g, &obj), 0);
  EXPECT_NEAR(obj, 7.0, 1e-9);
  std::vector<double> x(2), d(2), y(1), s(1);
  EXPECT_EQ(pm::getSolution(g, x.data()), 0);
  EXPECT_NEAR(x[0], -4.0, 1e-9) << "reflected column keeps its internal sign";
  EXPECT_EQ(pm::getSlack(g, s.data()), 0);
  EXPECT_NEAR(s[0], 0.0, 1e-9);
  std::vector<int> status(3);
  EXPECT_EQ(pm::getBasis(g, status.data()), 0);
  EXPECT_EQ(status[0], g->cbas[0] == -1 ? -2 : (g->cbas[0] == -2 ? -1 : g->cbas[0]));
  EXPECT_EQ(pm::getReducedCost(g, d.data()), 0);
  EXPECT_EQ(pm::getDual(g, y.data()), 0);
  double it = -1;
  EXPECT_EQ(pm::getNumberIteration(g, &it), 0);
  EXPECT_EQ(it, g->iter);
  // Outside the valid states nothing is touched.
  g->xstat = XSTAT_INFORUNB;
  x[0] = 123;
  EXPECT_EQ(pm::getSolution(g, x.data()), 1);
  EXPECT_EQ(x[0], 123);
  g->xstat = XSTAT_UNB;
  EXPECT_EQ(pm::getObjective(g, &obj), 0);
  EXPECT_EQ(obj, -std::numeric_limits<double>::infinity());
  g->xstat = XSTAT_ITERLIM;
  EXPECT_EQ(pm::getObjective(g, &obj), 1);
}

}  // namespace

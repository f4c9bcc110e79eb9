// Consistency checks and inspection routines of the simplex work record:
// the basis check, the solution audit, feasibility summaries and reduced-cost
// recomputation against a dense reference, FTRAN/BTRAN checks against the
// textbook solution, pivot-history displays, fingerprints, the bound-shift
// and free-mark displays, and the profile helpers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/alloc.h"
#include "framework_model.h"
#include "lu/lu_checks.h"
#include "model/record/model.h"
#include "model/info/profiler_entry.h"
#include "model/record/results.h"
#include "pemlo.h"
#include "product_mix.h"
#include "simplex/diag/audit.h"
#include "simplex/record/glp.h"
#include "simplex/record/pivot_history.h"

namespace {

namespace fs = std::filesystem;
using dualtest::Lp;

using fwtest::product_mix;

// The product mix (see product_mix.h) solved by the dual, scaling as asked,
// with true reduced costs in every entry: a finished run leaves the rows'
// dual prices in the logicals' entries, and the checks read reduced costs.
class Solved : public fwtest::SolvedRun {
 public:
  explicit Solved(int scale = 0, const Lp& lp = product_mix())
      : SolvedRun(lp, 2, {{PM_IPARAM_LP_SCALE, scale}}) {
    if (GLP* g = glp()) {
      double sum = 0.0;
      pm::dbg_comprdc(g, g->rdc, &sum);
      g->prtfg = 1;
    }
  }
};

// Value of each variable of the product mix at the optimum (x, y, slacks).
const double kOptimalPoint[6] = {2, 6, 2, 0, 0, 7};

// ---- basis check ----

TEST(BasisCheck, PassesOnTheFactoredBasisAndStopsAtTheFirstBadPosition) {
  Solved s;
  ASSERT_TRUE(s.ok());
  GLP* g = s.glp();
  EXPECT_EQ(pm::beqlu(g), 0);
  EXPECT_EQ(s.log(), "");
  // Two basis positions swapped without refactoring: position 0 no longer
  // maps its column to e_0.
  std::swap(g->rbas[0], g->rbas[1]);
  EXPECT_EQ(pm::beqlu(g), 1);
  EXPECT_TRUE(std::regex_match(s.log(), std::regex("i=0, j=[01]\n"))) << s.log();
  g->prtfg = 0;
  s.log().clear();
  EXPECT_EQ(pm::beqlu(g), 1);
  EXPECT_EQ(s.log(), "");
  std::swap(g->rbas[0], g->rbas[1]);
  EXPECT_EQ(pm::beqlu(g), 0);
}

// ---- solution audit ----

std::vector<double> audit_line_numbers(const std::string& line) {
  std::vector<double> v;
  std::string text = line;
  for (char& c : text)
    if (c == '(' || c == ')' || c == ',' || c == '=' || c == 'A') c = ' ';
  std::istringstream in(text);
  for (std::string w; in >> w;) {
    char* end = nullptr;
    const double x = std::strtod(w.c_str(), &end);
    if (*end == '\0') v.push_back(x);
  }
  return v;
}

TEST(SolutionAudit, AllocatesFirstThenReportsThePoint) {
  Solved s;
  ASSERT_TRUE(s.ok());
  GLP* g = s.glp();
  double* kept = g->dwork2;
  g->dwork2 = nullptr;
  EXPECT_EQ(pm::cksol(g), 0);
  EXPECT_NE(g->dwork2, nullptr);
  EXPECT_EQ(s.log(), "");
  pm::pm_free(&g->dwork2);
  g->dwork2 = kept;

  EXPECT_EQ(pm::cksol(g), 0);
  ASSERT_THAT(s.log(), ::testing::StartsWith("\nA"));
  const std::vector<double> v = audit_line_numbers(s.log());
  // nfact, iter, vleave, tries, gdinf, pinf, dinf, obj, obj, pinf sum,
  // largest dinf, (largest pinf, dinf sum), pivj, pivi
  ASSERT_EQ(v.size(), 15u) << s.log();
  EXPECT_NEAR(v[7], -36.0, 1e-9);
  EXPECT_EQ(v[7], v[8]);
  EXPECT_EQ(v[9], 0.0);
  for (int j = 0; j < 6; ++j) EXPECT_NEAR(g->dwork2[j], kOptimalPoint[j], 1e-9) << j;
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(g->btrin->val[i], 0.0, 1e-9) << i;
}

TEST(SolutionAudit, ResidualShowsAWrongBasicValueOrAWrongStatus) {
  Solved s;
  ASSERT_TRUE(s.ok());
  GLP* g = s.glp();
  const Lp lp = product_mix();
  // x (column 0) one unit too large: the residual is x's column.
  const int pos = g->cbas[0];
  ASSERT_GE(pos, 0);
  g->xb[pos] += 1.0;
  pm::cksol(g);
  g->xb[pos] -= 1.0;
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(g->btrin->val[i], lp.a[static_cast<size_t>(i)][0], 1e-9) << i;
  // The slack of row 1 claimed at its upper bound (infinite): the residual
  // of row 1 explodes and the summary counts a dual infeasibility.
  const int j = 2 + 1;
  ASSERT_EQ(g->cbas[j], -1);
  g->cbas[j] = -2;
  pm::cksol(g);
  EXPECT_GT(std::fabs(g->btrin->val[1]), 1e20);
  s.log().clear();
  pm::dbg_feas(g, g->ceps, g->reps);
  g->cbas[j] = -1;
  EXPECT_THAT(s.log(), ::testing::HasSubstr("numdinf=1,"));
}

// ---- feasibility summaries ----

TEST(FeasibilitySummary, CorrectRecordAndTheFreeAndFixedCases) {
  Solved s;
  ASSERT_TRUE(s.ok());
  GLP* g = s.glp();
  pm::dbg_feas(g, g->ceps, g->reps);
  EXPECT_EQ(s.log(),
            "@it=" + [&] {
              char b[32];
              std::snprintf(b, sizeof b, "%g", g->iter);
              return std::string(b);
            }() + ",    numerr=0, numpinf=0, numdinf=0,sumdinf=   0.00000000000e+00,"
                  "truobj=-3.600000e+01,curobj=-3.600000e+01,\n");
  // The row-1 slack (reduced cost 1.5) made free: dual infeasible by 1.5;
  // made fixed: never.
  const int j = 3;
  s.log().clear();
  g->cbas[j] = -3;
  pm::dbg_feas(g, g->ceps, g->reps);
  EXPECT_THAT(s.log(), ::testing::HasSubstr("numdinf=1,sumdinf=   1.50000000000e+00,"));
  EXPECT_NEAR(pm::dbg_cursumdinf(g, g->ceps), 1.5, 1e-9);
  g->cbas[j] = -4;
  EXPECT_EQ(pm::dbg_cursumdinf(g, g->ceps), 0.0);
  g->cbas[j] = -1;
  // A basic variable with a reduced cost beyond the tolerance is an error.
  const int b = g->rbas[0];
  g->rdc[b] = 1.0;
  s.log().clear();
  pm::dbg_feas(g, g->ceps, g->reps);
  g->rdc[b] = 0.0;
  EXPECT_THAT(s.log(), ::testing::HasSubstr("numerr=1, numpinf=0,"));
}

TEST(FeasibilitySummary, DualInfeasibilitySumOverStatuses) {
  // Tolerance 1: at lower -2 counts 2, at upper 3 counts 3, free -0.5 is
  // within, fixed and basic never count.
  int cbas[6] = {-1, -2, -3, -4, 0, -3};
  double rdc[6] = {-2.0, 3.0, -0.5, -100.0, 7.0, 1.0};
  GLP g;
  g.n = 6;
  g.m = 0;
  g.cbas = cbas;
  g.rdc = rdc;
  EXPECT_EQ(pm::dbg_cursumdinf(&g, 1.0), 5.0);
  EXPECT_EQ(pm::dbg_cursumdinf(&g, 0.5), 6.0);  // strict: the free 1.0 now counts
  GLP empty;
  EXPECT_EQ(pm::dbg_cursumdinf(&empty, 1e-7), 0.0);
}

// Dense reference: y from B'y = c_B by Gaussian elimination, d = c - A'y.
std::vector<double> dense_reduced_costs(const GLP* g) {
  const int m = g->m, N = g->n + g->m;
  std::vector<std::vector<double>> a(static_cast<size_t>(m), std::vector<double>(static_cast<size_t>(m) + 1, 0.0));
  for (int p = 0; p < m; ++p) {  // equation p: column rbas[p] . y = c
    const spcol& c = g->col[g->rbas[p]];
    for (int t = 0; t < c.len; ++t) a[static_cast<size_t>(p)][static_cast<size_t>(c.ind[t])] = c.val[t];
    a[static_cast<size_t>(p)][static_cast<size_t>(m)] = g->cost[g->rbas[p]];
  }
  for (int k = 0; k < m; ++k) {
    int piv = k;
    for (int r = k + 1; r < m; ++r)
      if (std::fabs(a[static_cast<size_t>(r)][static_cast<size_t>(k)]) > std::fabs(a[static_cast<size_t>(piv)][static_cast<size_t>(k)])) piv = r;
    std::swap(a[static_cast<size_t>(k)], a[static_cast<size_t>(piv)]);
    for (int r = 0; r < m; ++r) {
      if (r == k) continue;
      const double f = a[static_cast<size_t>(r)][static_cast<size_t>(k)] / a[static_cast<size_t>(k)][static_cast<size_t>(k)];
      for (int c = k; c <= m; ++c) a[static_cast<size_t>(r)][static_cast<size_t>(c)] -= f * a[static_cast<size_t>(k)][static_cast<size_t>(c)];
    }
  }
  std::vector<double> y(static_cast<size_t>(m));
  for (int k = 0; k < m; ++k) y[static_cast<size_t>(k)] = a[static_cast<size_t>(k)][static_cast<size_t>(m)] / a[static_cast<size_t>(k)][static_cast<size_t>(k)];
  std::vector<double> d(static_cast<size_t>(N));
  for (int j = 0; j < N; ++j) {
    double v = g->cost[j];
    for (int t = 0; t < g->col[j].len; ++t) v -= g->col[j].val[t] * y[static_cast<size_t>(g->col[j].ind[t])];
    d[static_cast<size_t>(j)] = v;
  }
  return d;
}

TEST(ReducedCostRecomputation, MatchesADenseReference) {
  for (int scale : {0, 1}) {
    Solved s(scale);
    ASSERT_TRUE(s.ok());
    GLP* g = s.glp();
    const std::vector<double> ref = dense_reduced_costs(g);
    std::vector<double> d(static_cast<size_t>(g->n + g->m), -7.0);
    double sum = -1.0;
    pm::dbg_comprdc(g, d.data(), &sum);
    for (size_t j = 0; j < d.size(); ++j) EXPECT_NEAR(d[j], ref[j], 1e-9) << "scale " << scale << " j " << j;
    EXPECT_EQ(sum, 0.0);
    if (scale == 0) {
      EXPECT_NEAR(d[3], 1.5, 1e-12);  // minus the textbook duals
      EXPECT_NEAR(d[4], 1.0, 1e-12);
    }
    // Perturbed costs enter both c_B and c.
    if (g->cshift) {
      g->cshift[3] = 0.25;
      g->pert = 1;
      pm::dbg_comprdc(g, d.data(), &sum);
      EXPECT_NEAR(d[3], ref[3] + 0.25, 1e-9);
      g->cshift[3] = 0.0;
      g->pert = 0;
    }
  }
}

TEST(InfeasibilityList, PrintsBothSidesOfTheList) {
  Solved s;
  ASSERT_TRUE(s.ok());
  const int list[4] = {3, ~5, 0, -1};
  pm::dbg_dinflist(s.glp(), 4, list, "up", "down");
  EXPECT_EQ(s.log(), "\nup= 3 0 \ndown= 5 0 \n");
  s.log().clear();
  pm::dbg_dinflist(s.glp(), 0, list, "up", "down");
  EXPECT_EQ(s.log(), "\nup= \ndown= \n");
}

TEST(IterationCounterHook, CountsInTheTopModel) {
  Solved s;
  ASSERT_TRUE(s.ok());
  int rc = 0;
  pPMmodel top = PMcreateModel(s.model()->env, &rc);
  ASSERT_NE(top, nullptr);
  s.model()->owner_model = top;
  const IterationTally before = *s.model()->iteration_tally;
  pm::dbg_iter_count(s.glp(), 1);
  pm::dbg_iter_count(s.glp(), 1);
  pm::dbg_iter_count(s.glp(), 0);
  pm::dbg_iter_count(s.glp(), 2);
  EXPECT_EQ(top->iteration_tally->simplex_iterations, 2.0);
  EXPECT_EQ(top->iteration_tally->barrier_iterations, 1.0);
  EXPECT_EQ(top->iteration_tally->nlp_iterations, 1.0);
  EXPECT_EQ(s.model()->iteration_tally->simplex_iterations, before.simplex_iterations);
  // Any other kind runs the audit.
  s.log().clear();
  pm::dbg_iter_count(s.glp(), 7);
  EXPECT_THAT(s.log(), ::testing::StartsWith("\nA"));
  s.model()->owner_model = nullptr;
  PMdeleteModel(&top);
}

// ---- FTRAN / BTRAN checks ----

TEST(TranChecks, SquaredNormsOfTheTextbookSolution) {
  Solved s;
  ASSERT_TRUE(s.ok());
  GLP* g = s.glp();
  const int state = g->xstat;
  for (int limit : {1, 6, 8, 9}) {
    g->xstat = limit;
    s.log().clear();
    EXPECT_EQ(pm::dbg_ftran(g), 1);
    EXPECT_EQ(pm::dbg_btran(g), 1);
    EXPECT_EQ(s.log(), "") << limit;
  }
  g->xstat = state;
  auto norm_in_log = [&] {
    const std::size_t at = s.log().find("||xB|| = ");
    return at == std::string::npos ? -1.0 : std::stod(s.log().substr(at + 9));
  };
  s.log().clear();
  EXPECT_EQ(pm::dbg_ftran(g), 0);
  EXPECT_THAT(s.log(), ::testing::StartsWith("\ndbg: stat=2   ||xB|| = "));
  EXPECT_NEAR(norm_in_log(), 2 * 2 + 6 * 6 + 2 * 2 + 7 * 7, 1e-6);
  s.log().clear();
  EXPECT_EQ(pm::dbg_btran(g), 0);
  EXPECT_NEAR(norm_in_log(), 1.5 * 1.5 + 1.0, 1e-6);
}

// ---- pivot history ----

struct Ring {
  std::vector<SimHistEntry> entries;
  SimHist hist;
  Ring(int capacity, int top) : entries(static_cast<size_t>(capacity)) {
    hist.capacity = capacity;
    hist.top = top;
    hist.entries = entries.data();
    for (int p = 0; p < capacity; ++p) entries[static_cast<size_t>(p)].it = 3.0 * p;
  }
};

std::vector<int> places_shown(const std::string& log) {
  std::vector<int> places;
  const std::regex entry(R"(\nHIST\[(\d{3})\]: it=)");
  for (auto it = std::sregex_iterator(log.begin(), log.end(), entry); it != std::sregex_iterator(); ++it)
    places.push_back(std::stoi((*it)[1]));
  return places;
}

TEST(PivotHistory, OldestFirstAndThreshold) {
  Solved s;
  ASSERT_TRUE(s.ok());
  GLP* g = s.glp();
  Ring ring(8, 3);
  const double iter = g->iter;
  struct Case {
    const char* name;
    double iter;
    double threshold;
    std::vector<int> places;
  } cases[] = {
      {"wrapped ring", 20, -1, {4, 5, 6, 7, 0, 1, 2, 3}},
      {"not yet wrapped", 3, 0, {0, 1, 2, 3}},
      {"threshold 10", 20, 10, {4, 5, 6, 7}},
      {"threshold 5", 20, 5, {4, 5, 6, 7, 2, 3}},
  };
  for (const Case& c : cases) {
    g->iter = c.iter;
    s.log().clear();
    pm::dbg_disp_simhist(g, &ring.hist, c.threshold);
    EXPECT_THAT(s.log(), ::testing::StartsWith("\nPIVOT HISTORY (top:3)")) << c.name;
    EXPECT_EQ(places_shown(s.log()), c.places) << c.name;
  }
  g->iter = iter;
  // Print flags 0 or an empty ring: the title only.
  g->prtfg = 0;
  s.log().clear();
  pm::dbg_disp_simhist(g, &ring.hist, -1);
  EXPECT_EQ(s.log(), "");
  g->prtfg = 1;
  Ring empty(4, -1);
  s.log().clear();
  pm::dbg_disp_simhist(g, &empty.hist, -1);
  EXPECT_EQ(s.log(), "\nPIVOT HISTORY (top:-1)");
  s.log().clear();
  pm::dbg_disp_simhistrec(g, &ring.hist, 6);
  pm::dbg_disp_simhistrec(g, &ring.hist, 8);
  EXPECT_EQ(places_shown(s.log()), std::vector<int>{6});
  EXPECT_THAT(s.log(), ::testing::EndsWith(", bhash:0"));
}

// ---- fingerprints ----

TEST(Fingerprints, BasisAndLpData) {
  EXPECT_EQ(pm::pmi_lpdata_hash(nullptr, 0), 0u);
  EXPECT_EQ(pm::pmi_lpdata_hash(nullptr, 1), 0u);
  Solved a(0), b(0), scaled(1);
  ASSERT_TRUE(a.ok() && b.ok() && scaled.ok());
  EXPECT_EQ(pm::pmi_lpdata_hash(a.glp(), 0), pm::pmi_lpdata_hash(b.glp(), 0));
  EXPECT_NE(pm::pmi_lpdata_hash(a.glp(), 0), pm::pmi_lpdata_hash(scaled.glp(), 0));
  const std::uint64_t model_hash = pm::pmi_lpdata_hash(a.model(), 1);
  EXPECT_EQ(model_hash, pm::pmi_lpdata_hash(b.model(), 1));
  a.model()->objective[1] += 1.0;
  EXPECT_NE(model_hash, pm::pmi_lpdata_hash(a.model(), 1));
  a.model()->objective[1] -= 1.0;
  EXPECT_EQ(model_hash, pm::pmi_lpdata_hash(a.model(), 1));
  // Basis fingerprints see the sequence of nonbasic codes only.
  GLP g;
  g.n = 2;
  g.m = 2;
  const int s1[4] = {0, -1, 1, -2};
  const int s2[4] = {-1, 1, -2, 0};
  const int s3[4] = {-2, 1, -1, 0};
  EXPECT_EQ(pm::simhist_hash(&g, s1), pm::simhist_hash(&g, s2));
  EXPECT_NE(pm::simhist_hash(&g, s1), pm::simhist_hash(&g, s3));
  g.cbas = const_cast<int*>(s1);
  EXPECT_EQ(pm::simhist_hash(&g, nullptr), pm::simhist_hash(&g, s2));
}

// ---- displays ----

TEST(Displays, ShiftsFreeMarksAndMatrix) {
  Solved s;
  ASSERT_TRUE(s.ok());
  GLP* g = s.glp();
  const int N = g->n + g->m;
  // Column 0 lower bound shifted by 0.5 (mark -1); column 1 marked with no
  // shift (a warning); nothing else marked.
  ASSERT_NE(g->pshift, nullptr);
  g->pshift[0] = 0.5;
  g->pshiftflag[0] = -1;
  g->lb[0] += 0.5;
  g->pshiftflag[1] = -2;
  pm::dbg_disp_shifts(g);
  g->lb[0] -= 0.5;
  g->pshift[0] = 0.0;
  g->pshiftflag[0] = g->pshiftflag[1] = 0;
  EXPECT_THAT(s.log(), ::testing::HasSubstr("\nWARNING: j1, shiftmask:-2, shift:0"));
  EXPECT_THAT(s.log(), ::testing::HasSubstr("\nSHIFT:  0, j:00000: bj:"));
  EXPECT_THAT(s.log(), ::testing::HasSubstr("shiftmask:     -1, d1=             0, d2=             0"));
  EXPECT_THAT(s.log(), ::testing::HasSubstr("\nSHIFT:  1, j:00001: bj:"));
  EXPECT_THAT(s.log(), ::testing::Not(::testing::HasSubstr("SHIFT:  2")));
  (void)N;
  // A position marked free although its variable has finite bounds.
  s.log().clear();
  ASSERT_NE(g->rstat, nullptr);
  const char mark = g->rstat[0];
  g->rstat[0] = 'F';
  pm::dbg_check_rhsf(g);
  g->rstat[0] = mark;
  EXPECT_THAT(s.log(), ::testing::HasSubstr(":_DEBUG: **ERROR** x[" + std::to_string(g->rbas[0]) +
                                              "] has finite bounds clb:0, cub:1e+30 but rhsf[0]=F"));
  // Matrix displays: a row record without positions prints -99.
  s.log().clear();
  std::vector<int> ind = {0, 2};
  std::vector<double> val = {1.0, 3.0};
  spcol row;
  row.len = 2;
  row.ind = ind.data();
  row.val = val.data();
  std::vector<spcol> rows(static_cast<size_t>(g->m));
  rows[0] = row;
  spcol* kept = g->rowmat;
  g->rowmat = rows.data();
  pm::dbg_rowcolmat(g);
  g->rowmat = kept;
  EXPECT_THAT(s.log(), ::testing::HasSubstr("\nRow structure\n\na[0,:], len:2\nAr[0][0] = 1 (tpos:-99)"
                                            "\nAr[0][2] = 3 (tpos:-99)\n"));
  EXPECT_THAT(s.log(), ::testing::HasSubstr("\nCol structure\n"));
  EXPECT_THAT(s.log(), ::testing::HasSubstr("\n<ka,ia,a> structure\n\na[:,0], len:3\nAc[0][0] = 1"));
  ::testing::internal::CaptureStdout();
  const int starts[3] = {0, 1, 3};
  const int rix[3] = {4, 0, 2};
  const double vals[3] = {1.5, -2, 8};
  EXPECT_EQ(pm::pmi_dbg_three_array(rix, starts, vals, 2), 0);
  EXPECT_EQ(pm::pmi_dbg_three_array2(rix, starts, vals, 2), 0);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out,
            "\n<ka,ia,a> structure\n"
            "\na[:,0], len:1\nAc[4][0] = 1.5\n"
            "\na[:,1], len:2\nAc[0][1] = -2\nAc[2][1] = 8\n"
            "\n<ka,ia,a> structure\n"
            "\nrow/col:0\n  k:       0\n ia:       4\n  a:     1.5\n"
            "\nrow/col:1\n  k:       0       1\n ia:       0       2\n  a:      -2       8\n");
}

// ---- profile helpers ----

TEST(ProfileHelpers, ElapsedTimeAndProfileLog) {
  const fs::path old = fs::current_path();
  char pattern[] = "/tmp/pemlo_prof_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  fs::current_path(pattern);
  {
    Solved s;
    ASSERT_TRUE(s.ok());
    GLP* g = s.glp();
    ProfilerEntry table[2] = {};
    std::snprintf(table[1].name, sizeof table[1].name, "%s", "lu_fact");
    table[1].seconds = 2.345;
    ProfilerEntry* kept = g->prof;
    g->prof = table;
    pm::dbg_set_as_cputime(g, 1);
    EXPECT_EQ(s.model()->sol->elapsed_time.sec, 2);
    EXPECT_EQ(s.model()->sol->elapsed_time.ms, 345);
    const int nfact = g->nfact;
    g->nfact = 5;
    pm::dbg_log_func_cpu(g, 1);
    pm::dbg_log_func_cpu(g, 1);
    char line[256];
    std::snprintf(line, sizeof line, "%12s, %9d, %9d, %12d, %12g, %22s, %12.5f, %12.5f\n", "NO_TITLE",
                  g->m, g->n, 5, g->iter, "lu_fact", 2.345, 2.345 / 5);
    std::ifstream in("profile_func.log");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), std::string(line) + line);
    // Never through a planted link.
    fs::remove("profile_func.log");
    { std::ofstream("target.txt") << "keep"; }
    fs::create_symlink(fs::absolute("target.txt"), "profile_func.log");
    pm::dbg_log_func_cpu(g, 1);
    std::ifstream t("target.txt");
    std::string kept_text;
    std::getline(t, kept_text);
    EXPECT_EQ(kept_text, "keep");
    g->nfact = nfact;
    g->prof = kept;
  }
  fs::current_path(old);
  fs::remove_all(pattern);
}

}  // namespace

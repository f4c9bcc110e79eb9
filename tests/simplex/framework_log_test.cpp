// The simplex log of real solves, read through the model's log callback:
// start message, column header, iteration lines and exit message of the
// dual and the primal, in the standard log and in the bit-1 trace; and the
// two failure paths of the solve driver: the switch loop giving up (2019)
// and an allocation failure while the work record is built (2001).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "framework_model.h"
#include "model/info/profiler.h"
#include "pemlo.h"
#include "simplex/record/exit_states.h"
#include "simplex/entry/splex_entry.h"
#include "test_scale.h"

namespace {

using dualtest::kInf;
using dualtest::Lp;
using fwtest::make_lp;
using fwtest::ModelRun;

// min x + y s.t. x + y >= 2, x - y <= 1: optimum 2.
Lp min_lp() { return make_lp(1, {1, 1}, {{1, 1}, {1, -1}}, "GL", {2, 1}, {0, 0}, {kInf, kInf}); }
// max 3x + 2y s.t. x + y <= 4, x + 3y <= 6, x <= 3: optimum 11 at (3, 1).
Lp max_lp() { return make_lp(-1, {3, 2}, {{1, 1}, {1, 3}}, "LL", {4, 6}, {0, 0}, {3, kInf}); }

struct LogCase {
  const char* name;
  Lp lp;
  int method;          // 1 primal, 2 dual
  const char* value;   // the optimum as the logs print it (model's sense)
};

std::vector<LogCase> log_cases() {
  return {{"dual_min", min_lp(), 2, "2"},
          {"dual_max", max_lp(), 2, "11"},
          {"primal_min", min_lp(), 1, "2"},
          {"primal_max", max_lp(), 1, "11"}};
}

std::vector<std::string> lines_matching(const std::string& log, const std::regex& re) {
  std::vector<std::string> out;
  for (auto it = std::sregex_iterator(log.begin(), log.end(), re); it != std::sregex_iterator();
       ++it)
    out.push_back(it->str());
  return out;
}

// Occurrences of `piece` not followed by a digit (so "#pass=1" does not
// count "#pass=10").
std::size_t count_of(const std::string& log, const std::string& piece) {
  std::size_t n = 0;
  for (std::size_t at = log.find(piece); at != std::string::npos; at = log.find(piece, at + 1)) {
    const std::size_t next = at + piece.size();
    if (next == log.size() || !std::isdigit(static_cast<unsigned char>(log[next]))) ++n;
  }
  return n;
}

// Standard log (print flags 0): nothing at LP print level 1; at level 2 the
// header of the method, lines tagged with it, and a last line marked '*'
// that shows the optimum in the model's sense.
TEST(SplexRunLog, StandardLogOfBothMethods) {
  const std::string dual_header =
      "\n        Iter Deg(%)           Dual obj          Prim inf          Dual inf    Ninf    "
      "     Time     ";
  const std::string primal_header =
      "\n        Iter Deg(%)           Prim obj          Prim inf          Dual inf    Ninf    "
      "     Time     ";
  for (const LogCase& c : log_cases()) {
    SCOPED_TRACE(c.name);
    const bool dual = c.method == 2;
    {
      ModelRun quiet(c.lp);
      quiet.pam()->lp_printlevel = 1;
      ASSERT_EQ(quiet.solve(c.method), 0);
      EXPECT_EQ(quiet.log().find("Iter Deg(%)"), std::string::npos) << quiet.log();
      EXPECT_EQ(quiet.log().find(dual ? " (D)" : " (P)"), std::string::npos);
    }
    ModelRun run(c.lp);
    run.pam()->lp_printlevel = 2;
    ASSERT_EQ(run.solve(c.method), 0);
    ASSERT_EQ(run.sol()->model_status, 2);
    const std::string& log = run.log();
    EXPECT_NE(log.find(dual ? dual_header : primal_header), std::string::npos) << log;
    EXPECT_EQ(log.find(dual ? primal_header : dual_header), std::string::npos) << log;
    // "\n%12g %6.2f %s %s %s %7d %s %4s" with 18/17/17-wide figures of 7
    // decimals, a 12-wide time of 2 decimals and the method tag.
    const std::regex line(std::string(R"(\n[ *IU?LERC][ 0-9]{11} [ 0-9.]{6} [ 0-9.e+-]{18} )") +
                          R"([ 0-9.e+-]{17} [ 0-9.e+-]{17} [ 0-9]{7} [ 0-9.e+-]{12} )" +
                          (dual ? R"( \(D\))" : R"( \(P\))"));
    const std::vector<std::string> found = lines_matching(log, line);
    ASSERT_FALSE(found.empty()) << log;
    const std::string& last = found.back();
    EXPECT_EQ(last[1], '*') << "the last line of an optimal run is marked: " << last;
    char value[32];
    std::snprintf(value, sizeof value, "%18.7f", std::stod(c.value));
    EXPECT_EQ(last.substr(21, 18), value) << last;
    EXPECT_NE(log.find("\nFinished solving, status:2, Objval:" + std::string(c.value) + ","),
              std::string::npos)
        << log;
  }
}

// Print flags 3: start message, bit-1 header and lines with the method
// letter, the exit message with run number -99 and the optimum, in order.
TEST(SplexRunLog, TraceLogOfBothMethodsInOrder) {
  const std::string dual_header =
      "\n   #Fct    #Iter    Swaps  #Pinf  #Dinf           TRUE-OBJ       ||Ax-b||       ||yA-c|| "
      "pcolal  Per            BHash";
  const std::string primal_header =
      "\n   #Fct    #Iter    #Pinf  #Dinf           TRUE-OBJ       ||Ax-b||       ||yA-c||        "
      "    BHash";
  for (const LogCase& c : log_cases()) {
    SCOPED_TRACE(c.name);
    const bool dual = c.method == 2;
    const char letter = dual ? 'D' : 'P';
    ModelRun run(c.lp);
    run.pam()->lp_prtfg = 3;
    ASSERT_EQ(run.solve(c.method), 0);
    ASSERT_EQ(run.sol()->model_status, 2);
    const std::string& log = run.log();

    const std::size_t tolerances = log.find("\nTolerances: reps=");
    ASSERT_NE(tolerances, std::string::npos) << log;
    EXPECT_NE(log.find(", prtfg:3", tolerances), std::string::npos);
    const std::size_t pricing = log.find("\nParameters: pprice=", tolerances);
    const std::size_t dual_params = log.find("\nParameters: dprice=", tolerances);
    ASSERT_NE(dual_params, std::string::npos) << log;
    const std::string masked = ", time:-99, tlim:-99, ilim:";
    EXPECT_EQ(log.compare(log.find(", time:", dual_params), masked.size(), masked), 0) << log;
    EXPECT_NE(log.find(std::string(", pord:") + (dual ? "1" : "0"), dual_params),
              std::string::npos);
    const std::size_t scale = log.find("\nScale:", dual_params);
    EXPECT_LT(pricing, dual_params);
    EXPECT_NE(log.find(",  minoc=", scale), std::string::npos);
    EXPECT_NE(log.find(", sminoc=", scale), std::string::npos);
    EXPECT_NE(log.find(", |rscal|=", scale), std::string::npos);
    const std::size_t means = log.find(", rsmean=", scale);
    ASSERT_NE(means, std::string::npos) << log;

    const std::size_t header = log.find(dual ? dual_header : primal_header, means);
    ASSERT_NE(header, std::string::npos) << log;
    const std::string first_trace = std::string("\n") + letter;
    const std::size_t trace = log.find(first_trace, header);
    ASSERT_NE(trace, std::string::npos);

    // The exit message, its run number -99 under print flags 3.
    char value[32];
    std::snprintf(value, sizeof value, "%-16.8f", std::stod(c.value));
    const std::regex optimal(std::string(R"(\n)") + letter + R"([ 0-9]{6} [ 0-9]{8} :\*optimal value = )" +
                             std::regex_replace(value, std::regex(R"(\.)"), R"(\.)") +
                             R"(, xstat:2, LP:-99)");
    const std::vector<std::string> exits = lines_matching(log, optimal);
    ASSERT_EQ(exits.size(), 1u) << log;
    const std::size_t exit_at = log.find(exits[0]);
    EXPECT_LT(trace, exit_at);
    const char* const follow[] = {" : pinfmax = ", " : dinfmax = ", " : cond4est_B = ",
                                  " : cond2est_B = ", " : cond1est_B = "};
    std::size_t at = exit_at;
    for (const char* piece : follow) {
      const std::size_t next = log.find(piece, at);
      ASSERT_NE(next, std::string::npos) << piece << "\n" << log;
      at = next;
    }
    EXPECT_EQ(log.find("perturb is still on"), std::string::npos);

    // The last bit-1 line before the exit message shows the optimum in the
    // model's sense in its objective column (%18.10e).
    const std::regex trace_line(std::string(R"(\n)") + letter +
                                (dual ? R"([ 0-9]{6} [ 0-9]{8} [ 0-9-]{8} [ 0-9-]{6} [ 0-9-]{6} )"
                                      : R"([ 0-9]{6} [ 0-9]{8} [ 0-9-]{8} [ 0-9-]{6} )") +
                                R"(([ 0-9.e+-]{18}) )");
    std::smatch last;
    std::string before_exit = log.substr(0, exit_at);
    for (auto it = std::sregex_iterator(before_exit.begin(), before_exit.end(), trace_line);
         it != std::sregex_iterator(); ++it)
      last = *it;
    ASSERT_FALSE(last.empty()) << log;
    char objective[32];
    std::snprintf(objective, sizeof objective, "%18.10e", std::stod(c.value));
    EXPECT_EQ(last[1].str(), objective) << last.str();
  }
}

// A per-iteration hook that keeps asking for the other method.
int g_hook_calls = 0;
int keep_switching(GLP* glp, int) {
  ++g_hook_calls;
  glp->xstat = XSTAT_SWITCH;
  return 0;
}

// While every run ends in the switch state the loop runs ten more runs,
// alternating the methods, then gives up with 2019; a reoptimization says
// so with its prefix and leaves the status unknown.
TEST(SplexSwitchLoop, GivesUpAfterTenSwitchesWith2019) {
  for (const bool reopt : {false, true}) {
    SCOPED_TRACE(reopt ? "reoptimization" : "first solve");
    ModelRun run(max_lp());
    ASSERT_EQ(run.solve(2), 0);
    run.pam()->lp_prtfg = 256;  // switch-loop messages, no iteration lines
    GLP* glp = run.glp();
    glp->itercb = keep_switching;
    glp->xstat = XSTAT_CONT;
    g_hook_calls = 0;
    const int rc = reopt ? pm::PMsplexReoptimize(run.model(), 2) : pm::pmi_spx_solve(glp, run.model(), -1);
    EXPECT_EQ(rc, PMERR_NUMERIC_INSTABILITY);
    EXPECT_EQ(run.model()->last_optim_error, PMERR_NUMERIC_INSTABILITY);
    EXPECT_EQ(run.sol()->model_status, reopt ? 12 : 14);
    EXPECT_GT(g_hook_calls, 10);
    const std::string prefix = reopt ? "(Reopt) " : "";
    const std::string& log = run.log();
    for (int pass = 1; pass <= 10; ++pass)
      EXPECT_EQ(count_of(log, "\nRecovering " + prefix + "from stat=7, #pass=" + std::to_string(pass)),
                1u)
          << pass;
    EXPECT_EQ(count_of(log, "#pass=11"), 1u) << log;
    EXPECT_NE(log.find("\nWARNING: Simplex " + prefix + "failed to recover from stat=7, #pass=11"
                       "\nWARNING: Simplex will return numerical instability"),
              std::string::npos)
        << log;
    // The first run was the dual; ten toggles end on the dual again. Only
    // a first solve forces the dual pricing rule in the loop.
    EXPECT_EQ(glp->dual, 1);
    EXPECT_EQ(count_of(log, "\nUsing dprice=3 in switch-loop"), reopt ? 0u : 5u);
    EXPECT_EQ(glp->xstat, XSTAT_SWITCH);
  }
}

// Nonzero histograms of a new work record (LP_XMODE bit 1, a positive print
// level): counts per column and per row; the geometric means of the counts
// head the two charts.
TEST(SplexRunLog, NonzeroHistogramsOfTheRecord) {
  // Column counts 1, 2, 3 and row counts 3, 2, 1.
  const Lp lp = make_lp(1, {1, 1, 1}, {{1, 1, 1}, {0, 1, 1}, {0, 0, 1}}, "GGG", {1, 1, 1}, {0, 0, 0},
                     {kInf, kInf, kInf});
  ModelRun plain(lp);
  plain.pam()->lp_printlevel = 1;
  ASSERT_EQ(plain.solve(2), 0);
  EXPECT_EQ(plain.log().find("Nonzero Hist."), std::string::npos);

  ModelRun run(lp);
  run.pam()->lp_printlevel = 1;
  int xmode = 0;
  ASSERT_EQ(PMgetModelIntParameter(run.model(), PM_IPARAM_LP_XMODE, &xmode), 0);
  ASSERT_EQ(PMsetModelIntParameter(run.model(), PM_IPARAM_LP_XMODE, xmode | 1), 0);
  ASSERT_EQ(run.solve(2), 0);
  EXPECT_NEAR(run.sol()->pobj, 1.0, 1e-9);
  const std::string& log = run.log();
  char mean[64];
  std::snprintf(mean, sizeof mean, " (geomean:%g)\n", std::cbrt(6.0));
  const std::size_t columns = log.find(std::string("Col Nonzero Hist.") + mean);
  const std::size_t rows = log.find(std::string("Row Nonzero Hist.") + mean);
  ASSERT_NE(columns, std::string::npos) << log;
  ASSERT_NE(rows, std::string::npos) << log;
  EXPECT_LT(columns, rows);
  // The borrowed work array is left clear.
  for (int j = 0; j <= run.glp()->n + run.glp()->m; ++j) EXPECT_EQ(run.glp()->dwork2[j], 0.0) << j;
}

// The debugging aids of the solve driver: profiles shown on request, and
// an infeasible verdict that cannot be checked (no outside LP solver here)
// is neither exported nor changes the result.
TEST(SplexRunLog, ProfilesAndFalseInfeasibilityCheck) {
  ModelRun run(min_lp());
  ASSERT_EQ(pm::PMIprofNew(run.model()), 0);
  run.pam()->profiler_level = 128;
  run.pam()->lp_prtfg = 0x1000;
  ASSERT_EQ(run.solve(2), 0);
  EXPECT_EQ(count_of(run.log(), "\n\nProfiler results covering region "), 2u) << run.log();

  const Lp infeasible = make_lp(1, {1, 1}, {{1, 1}, {1, 1}}, "LG", {1, 3}, {0, 0}, {kInf, kInf});
  ModelRun check(infeasible);
  ASSERT_EQ(pm::PMIprofNew(check.model()), 0);
  check.pam()->profiler_level = 0x800;
  check.pam()->lp_prtfg = 0x40000;
  ::testing::internal::CaptureStdout();
  ASSERT_EQ(check.solve(2), 0);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.find("exporting inconsistent model"), std::string::npos) << out;
  EXPECT_EQ(check.sol()->model_status, 3);
  int external = -1;
  ASSERT_EQ(PMgetModelIntParameter(check.model(), PM_IPARAM_SPLEX_USE_EXTERNAL, &external), 0);
  EXPECT_EQ(external, 0);
  EXPECT_NE(check.glp(), nullptr);
}

long address_space_in_use() {
  long pages = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
    std::fclose(f);
  }
  return pages * sysconf(_SC_PAGESIZE);
}

// Builds and solves min sum x s.t. for each of 10 rows the sum of its
// columns (column j in row j mod 10) >= 1: optimum 10. Then, with the
// address space capped at a third of the work record's footprint above
// what the process holds, the next cold solve runs out of memory in the
// simplex entry: 2001, no record left on the model, status "loaded"; with
// the cap lifted the same model solves again.
// Runs in a child process (the cap must not reach the test runner).
int solve_under_memory_cap() {
  const int n = 200000, m = 10;
  int rc = 0;
  pPMenv env = PMcreateEnv(&rc, nullptr);
  if (!env) return 10;
  pPMmodel model = PMcreateModel(env, &rc);
  if (!model) return 11;
  std::vector<double> cost(n, 1.0), lb(n, 0.0), ub(n, 1e30), val(n, 1.0), rhs(m, 1.0);
  std::vector<int> beg(n + 1), ind(n);
  for (int j = 0; j < n; ++j) {
    beg[j] = j;
    ind[j] = j % m;
  }
  beg[n] = n;
  const std::string types(m, 'G');
  if (PMloadLPData(model, m, n, 1, 0.0, cost.data(), rhs.data(), types.c_str(), n, beg.data(),
                   nullptr, val.data(), ind.data(), lb.data(), ub.data()) != 0)
    return 12;
  PMsetModelIntParameter(model, PM_IPARAM_LP_PRELEVEL, 0);
  int status = 0;
  if (PMoptimize(model, PM_METHOD_DSIMPLEX, &status) != 0 || status != 2) return 13;
  if (model->sol->pobj < 10.0 - 1e-9 || model->sol->pobj > 10.0 + 1e-9) return 14;
  // The work record's share of the address space: what freeing it returns.
  const long with_record = address_space_in_use();
  if (PMfreeSolverMemory(model) != 0 || model->glp) return 15;
  const long without = address_space_in_use();
  const long record = with_record - without;
  std::fprintf(stderr, "work record: %ld bytes\n", record);
  if (record < (8L << 20)) return 17;

  rlimit saved{};
  getrlimit(RLIMIT_AS, &saved);
  rlimit cap = saved;
  cap.rlim_cur = static_cast<rlim_t>(without + record / 3);
  if (setrlimit(RLIMIT_AS, &cap) != 0) return 16;
  // A cold start, so that the simplex entry builds the work record (a warm
  // start would rebuild it from the stored basis in the solve dispatch).
  PMsetModelIntParameter(model, PM_IPARAM_SOLVER_RESTART, 1);
  const int capped = PMoptimize(model, PM_METHOD_DSIMPLEX, &status);
  setrlimit(RLIMIT_AS, &saved);
  std::fprintf(stderr, "capped solve: rc %d, record %s, status %d, last error %d\n", capped,
               model->glp ? "kept" : "none", model->sol->model_status, model->last_optim_error);
  if (capped != PMERR_OUT_OF_MEMORY) return 20;
  if (model->glp) return 21;
  if (model->sol->model_status != 14) return 22;
  if (model->last_optim_error != PMERR_OUT_OF_MEMORY) return 23;

  if (PMoptimize(model, PM_METHOD_DSIMPLEX, &status) != 0 || status != 2) return 30;
  if (model->sol->pobj < 10.0 - 1e-9 || model->sol->pobj > 10.0 + 1e-9) return 31;
  PMdeleteModel(&model);
  PMdeleteEnv(&env);
  return 0;
}

TEST(SplexOutOfMemory, WorkRecordAllocationFailureGives2001AndRecovers) {
  if (pm_test::kSanitizedBuild) GTEST_SKIP() << "an address-space cap defeats the sanitizers";
  // The child re-executes the test binary rather than forking a process
  // that may hold solver threads.
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::_Exit(solve_under_memory_cap()), ::testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace

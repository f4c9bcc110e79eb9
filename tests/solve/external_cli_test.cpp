// The command-line route: a fake solver program on PATH (a shell script that
// records its arguments, prints the phrases of the real program's log and
// writes the result file from glpsol's solution of the MPS file it gets);
// the log-line reader on its own; stop requests and bad result files.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "block_models.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "solve/external_cli.h"
#include "solve_fixture.h"

namespace {

const char* kFakeProgram = R"(#!/bin/sh
printf '%s\n' "$@" > "$FAKE_GRB_DIR/args"
last=""; sol=""
for a in "$@"; do
  last="$a"
  case "$a" in ResultFile=*) sol="${a#ResultFile=}";; esac
done
glpsol --freemps "$last" -w "$FAKE_GRB_DIR/raw" > /dev/null 2>&1
obj=$(awk '$1=="s"{print $7}' "$FAKE_GRB_DIR/raw")
echo "Iteration    Objective       Primal Inf.    Dual Inf.      Time"
echo "       0    0.0000000e+00   1.000000e+00   0.000000e+00      0s"
case "$FAKE_GRB_MODE" in
  stop) sleep 30 ;;
  infeasible) echo "Infeasible model"; exit 0 ;;
esac
echo "Solved in 7 iterations and 0.01 seconds"
echo "Optimal objective  $obj"
echo "# Objective value = $obj" > "$sol"
if [ "$FAKE_GRB_MODE" = short ]; then
  awk '$1=="j"{print "x"$2, $4}' "$FAKE_GRB_DIR/raw" | sed '$d' >> "$sol"
else
  awk '$1=="j"{print "x"$2, $4}' "$FAKE_GRB_DIR/raw" >> "$sol"
fi
)";

class CommandLineTest : public solve_test::SolveTest {
 protected:
  void SetUp() override {
    SolveTest::SetUp();
    char pattern[] = "/tmp/pemlo-cli-testXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    tmp_ = dir_ + "/tmp";
    mkdir(tmp_.c_str(), 0700);
    const std::string program = dir_ + "/gurobi_cl";
    std::ofstream(program) << kFakeProgram;
    chmod(program.c_str(), 0755);
    old_path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    old_tmp_ = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    setenv("PATH", (dir_ + ":" + old_path_).c_str(), 1);
    setenv("TMPDIR", tmp_.c_str(), 1);
    setenv("FAKE_GRB_DIR", dir_.c_str(), 1);
    unsetenv("FAKE_GRB_MODE");
    unsetenv("PMGRB_PARAM_FILE");
  }
  void TearDown() override {
    setenv("PATH", old_path_.c_str(), 1);
    if (old_tmp_.empty()) unsetenv("TMPDIR");
    else setenv("TMPDIR", old_tmp_.c_str(), 1);
    std::system(("rm -rf '" + dir_ + "'").c_str());
    SolveTest::TearDown();
  }
  std::vector<std::string> Args() const {
    std::ifstream in(dir_ + "/args");
    std::vector<std::string> args;
    for (std::string line; std::getline(in, line);) args.push_back(line);
    return args;
  }
  bool TempFolderEmpty() const {
    DIR* d = opendir(tmp_.c_str());
    int entries = 0;
    while (dirent* e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") ++entries;
    closedir(d);
    return entries == 0;
  }
  void LoadAfiro() {
    ASSERT_EQ(PMreadMPSFile(model_, (solve_test::SharedData() + "/netlib/afiro.mps.gz").c_str(), 1),
              0);
  }
  std::string dir_, tmp_, old_path_, old_tmp_;
};

TEST_F(CommandLineTest, AfiroThroughTheProgram) {
  if (!solve_test::HaveSharedData()) GTEST_SKIP() << "no shared data";
  LoadAfiro();
  setenv("PMGRB_PARAM_FILE", "my params; rm -rf x.prm", 1);
  ASSERT_EQ(PMsolveExternally(model_, 3, 2, 0), 0);
  double obj = 0.0;
  int status = 0;
  PMgetInfo(model_, PM_DINFO_POBJ, &obj);
  PMgetInfo(model_, PM_IINFO_PRIMAL_STATUS, &status);
  EXPECT_NEAR(obj, solve_test::NetlibReference("afiro"), 1e-6 * 464.75);
  EXPECT_EQ(status, PM_STATUS_BASIC_OPTIMAL);
  // The loaded values are glpsol's: feasible, with the reference objective.
  solve_test::LpData d;
  ASSERT_EQ(solve_test::ReadLp(model_, &d, false), 0);
  std::vector<double> x(d.n);
  ASSERT_EQ(PMgetPrimalSolution(model_, x.data()), 0);
  double cx = d.constant;
  for (int j = 0; j < d.n; ++j) cx += d.c[j] * x[j];
  EXPECT_NEAR(cx, solve_test::NetlibReference("afiro"), 1e-6 * 464.75);
  // The parameter file's value is one argument, blanks and ';' included.
  const std::vector<std::string> args = Args();
  ASSERT_FALSE(args.empty());
  EXPECT_EQ(args[0], "InputFile=my params; rm -rf x.prm");
  EXPECT_EQ(args.back().substr(args.back().size() - 4), ".mps");
  EXPECT_TRUE(TempFolderEmpty());
}

TEST_F(CommandLineTest, ResultsThatAreNotLoaded) {
  if (!solve_test::HaveSharedData()) GTEST_SKIP() << "no shared data";
  LoadAfiro();
  setenv("FAKE_GRB_MODE", "short", 1);
  EXPECT_EQ(PMsolveExternally(model_, 3, 2, 0), PMERR_INTERNAL_ERROR);  // n - 1 values
  EXPECT_TRUE(TempFolderEmpty());
  setenv("FAKE_GRB_MODE", "infeasible", 1);
  EXPECT_EQ(PMsolveExternally(model_, 3, 2, 0), 0);
  int status = 0;
  PMgetInfo(model_, PM_IINFO_PRIMAL_STATUS, &status);
  EXPECT_EQ(status, PM_STATUS_INFEASIBLE);
  // Refused before anything runs.
  remove((dir_ + "/args").c_str());
  EXPECT_EQ(PMsolveExternally(model_, 3, 3, 0), PMERR_NOT_SUPPORTED);
  EXPECT_FALSE(std::ifstream(dir_ + "/args").good());
  EXPECT_EQ(PMsolveExternally(model_, 6, 2, 0), PMERR_NOT_SUPPORTED);
  EXPECT_EQ(PMsolveExternally(model_, 5, 2, 0), PMERR_UNKNOWN_SOLVER_TYPE);
  EXPECT_EQ(PMsolveExternally(nullptr, 3, 2, 0), PMERR_NULL_POINTER);
}

TEST_F(CommandLineTest, HostStopKillsTheProgram) {
  if (!solve_test::HaveSharedData()) GTEST_SKIP() << "no shared data";
  LoadAfiro();
  setenv("FAKE_GRB_MODE", "stop", 1);
  PMsetModelDouParameter(model_, PM_DPARAM_CALLBACKFREQ, 0.0);
  PMsetCallback(model_, [](pPMmodel, int, void*) { return 1; }, nullptr);
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(PMsolveExternally(model_, 3, 2, 0), PMERR_USER_INTERRUPT);
  const double secs =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_LT(secs, 10.0);  // the program would sleep 30 s
  EXPECT_TRUE(TempFolderEmpty());
}

TEST(CommandLineLogTest, NodeLines) {
  struct Case {
    const char* line;
    int sense;
    double incumbent, bound, gap;
    int status;
  } cases[] = {
      {"H    0     0                       4.0000000    2.00000  50.0%     -    0s", 1, 4.0, 2.0,
       50.0, 5},
      {"H    0     0                       -    2.00000  50.0%     -    0s", 1, 1e30, 2.0, 50.0,
       12},
      {"H    0     0                       -    2.00000  50.0%     -    0s", -1, -1e30, 2.0, 50.0,
       12},
      {"H    0     0                     -12.5000000  -20.00000  37.5%     -    0s", 1, -12.5,
       -20.0, 37.5, 5},
      {"*   12     4               5     -12.5000000  -13.00000  4.00%   3.5    1s", 1, -12.5,
       -13.0, 4.0, 5},
      {"     3     2   -13.00000    0    5   -12.50000  -13.00000  4.00%   2.0    1s", 1, -12.5,
       -13.0, 4.0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    pm::GrbRunState s;
    pm::parse_node_line(c.line, c.sense, &s);
    EXPECT_EQ(s.incumbent, c.incumbent);
    EXPECT_EQ(s.bound, c.bound);
    EXPECT_NEAR(s.gap / 100.0, c.gap / 100.0, 1e-12);
    EXPECT_EQ(s.run_status, c.status);
  }
  pm::GrbRunState s;
  pm::parse_node_line("*   12     4               5     -12.5000000  -13.00000  4.00%   3.5    1s",
                      1, &s);
  EXPECT_EQ(s.branches, 16);
  EXPECT_EQ(s.active, 4);
  EXPECT_DOUBLE_EQ(s.iterations, 42.0);
}

}  // namespace

// IIS search times per infeasible model of the shared data: every method of
// PMfindIIS (level 1, necessary rows) beside a plain deletion filter over
// warm-started Clp written here, in one run. Prints time and set size per
// model and method, and the geometric means of the times with the ratio of
// the default method to the Clp deletion filter.
#include <ClpSimplex.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "pemlo.h"

namespace {

const char* const kModels[] = {"bgdbg1.mps", "bgetam.mps", "bgprtr.mps", "box1.mps",    "chemcom.mps",
                               "ex72a.mps",  "ex73a.mps",  "forest6.mps", "galenet.mps", "itest2.mps",
                               "itest6.mps", "klein1.mps", "klein2.mps",  "mondou2.mps", "pang.mps",
                               "pilot4i.mps", "qual.mps",  "reactor.mps", "refinery.mps", "vol1.mps",
                               "woodinfe.mps"};

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Deletion filter over rows with Clp, each test warm-started from the last.
int clp_deletion_filter(const std::string& path, double* secs) {
  ClpSimplex s;
  s.setLogLevel(0);
  if (s.readMps(path.c_str(), true, false) != 0) return -1;
  const int m = s.numberRows();
  std::vector<double> zero(static_cast<size_t>(s.numberColumns()), 0.0);
  const auto t0 = std::chrono::steady_clock::now();
  s.chgObjCoefficients(zero.data());
  s.dual();
  int kept = 0;
  for (int i = 0; i < m; ++i) {
    const double lo = s.getRowLower()[i], up = s.getRowUpper()[i];
    s.setRowBounds(i, -COIN_DBL_MAX, COIN_DBL_MAX);
    s.dual();
    if (s.isProvenOptimal()) {
      s.setRowBounds(i, lo, up);
      ++kept;
    }
  }
  *secs = seconds_since(t0);
  return kept;
}

}  // namespace

int main() {
  const std::string dir = std::string(PEMLO_SHARED_DATA_DIR) + "/infeas/";
  const int methods[] = {0, 1, 2, 3, 4, 5, 6};
  std::vector<double> log_sum(8, 0.0);
  int counted = 0;
  std::printf("%-14s", "model");
  for (int m : methods) std::printf("   m%d sec  rows", m);
  std::printf("   clp sec  rows\n");
  int error = 0;
  pPMenv env = PMcreateEnv(&error, nullptr);
  if (!env) return 1;
  for (const char* name : kModels) {
    const std::string path = dir + name;
    if (!std::ifstream(path).good()) continue;
    std::printf("%-14s", name);
    std::vector<double> t(8, 0.0);
    bool ok = true;
    for (size_t k = 0; k < std::size(methods); ++k) {
      pPMmodel model = PMcreateModel(env, &error);
      PMsetModelIntParameter(model, PM_IPARAM_IIS_PRINT_LEVEL, 0);
      int status = 0;
      if (PMreadMPSFile(model, path.c_str(), 1) || PMoptimize(model, 0, &status) || status != PM_STATUS_INFEASIBLE) {
        std::printf("   (skipped)");
        PMdeleteModel(&model);
        ok = false;
        break;
      }
      PMsetModelIntParameter(model, PM_IPARAM_IIS_METHOD, methods[k]);
      const auto t0 = std::chrono::steady_clock::now();
      const int rc = PMfindIIS(model, 1);
      t[k] = seconds_since(t0);
      int rows = -1;
      PMgetInfo(model, PM_IINFO_NUM_IIS_ROWS, &rows);
      std::printf(" %9.3f %5d%s", t[k], rows, rc ? "!" : "");
      PMdeleteModel(&model);
    }
    if (!ok) {
      std::printf("\n");
      continue;
    }
    const int kept = clp_deletion_filter(path, &t[7]);
    std::printf(" %9.3f %5d\n", t[7], kept);
    for (size_t k = 0; k < 8; ++k) log_sum[k] += std::log(std::max(t[k], 1e-4));
    ++counted;
  }
  if (counted > 0) {
    std::printf("%-14s", "geomean");
    for (size_t k = 0; k < 8; ++k) std::printf(" %9.3f      ", std::exp(log_sum[k] / counted));
    std::printf("\ndefault / clp deletion filter = %.3f\n", std::exp((log_sum[0] - log_sum[7]) / counted));
  }
  PMdeleteEnv(&env);
  return 0;
}

// The shared netlib models: PMreadMPSFile time and PMoptimize time (dual and
// primal simplex) per model, beside Clp's dual and primal simplex on the same
// file in the same run (the solve time Clp reports, and its whole process
// time, which includes its read). Geometric means and sums at the end. Our
// read and solve times are processor time of this process, as Clp reports
// processor time for its solve: work done by others on a shared machine does
// not count (the Clp process time is elapsed time).
// Prints only. PEMLO_NETLIB_ONLY picks one model; PEMLO_BENCH_TIMLIM bounds
// each of our solves (seconds, default 600); PEMLO_BENCH_PRESOLVE=1 turns the
// low-memory LP presolve on (bit 8192 of PM_IPARAM_LP_PRELEVEL), =0 off, and
// =both times every solve with the presolve on and off, the two alternating
// run by run in this process, and reports both (the table shows the times
// with the presolve, a line below each row the times without).
// PEMLO_BENCH_NO_CLP=1 skips the Clp runs (our own timings only).
// PEMLO_BENCH_REPEAT=k solves every model k times with each solver (from a
// fresh read each time) and keeps the fastest time of each: on a shared or
// busy machine the best of a few runs is the steadier figure.
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lu_engines.h"
#include "pemlo.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

int presolve_switch = -1;  // PEMLO_BENCH_PRESOLVE: -1 the library's default, 2 both
bool skip_clp = false;     // PEMLO_BENCH_NO_CLP
int repeat = 1;            // PEMLO_BENCH_REPEAT

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Processor time of this process, in seconds.
double cpu_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

struct OurRun {
  int rc = -1;
  int status = 0;
  double read = 0, solve = 0, objective = 0;
};

OurRun run_ours(pPMenv env, const std::string& path, int method, double time_limit, int lu_core,
                int presolve) {
  OurRun r;
  int error = 0;
  pPMmodel model = PMcreateModel(env, &error);
  if (!model) return r;
  const double t0 = cpu_seconds();
  r.rc = PMreadMPSFile(model, path.c_str(), 1);
  r.read = cpu_seconds() - t0;
  if (r.rc == 0) {
    PMsetModelIntParameter(model, PM_IPARAM_LP_PRINTLEVEL, 0);
    PMsetModelDouParameter(model, PM_DPARAM_SOLVER_TIMLMT, time_limit);
    PMsetModelIntParameter(model, PM_IPARAM_LU_CORE, lu_core);
    if (presolve >= 0) {
      int level = 0;
      PMgetModelIntParameter(model, PM_IPARAM_LP_PRELEVEL, &level);
      level = presolve ? (level | 8192) : (level & ~8192);
      PMsetModelIntParameter(model, PM_IPARAM_LP_PRELEVEL, level);
    }
    const double t1 = cpu_seconds();
    r.rc = PMoptimize(model, method, &r.status);
    r.solve = cpu_seconds() - t1;
    PMgetObjective(model, &r.objective);
  }
  PMdeleteModel(&model);
  return r;
}

// The fastest of `repeat` runs with the presolve as PEMLO_BENCH_PRESOLVE
// asks; in the "both" mode also the fastest of as many runs without it (the
// two alternate, in turns of either order, so that both meet the same
// machine).
struct OurPair {
  OurRun run, off;
};

OurPair best_of_ours(pPMenv env, const std::string& path, int method, double time_limit,
                     int lu_core) {
  const bool both = presolve_switch == 2;
  OurPair best;
  for (int k = 0; k < repeat; ++k) {
    for (int turn = 0; turn < (both ? 2 : 1); ++turn) {
      const bool off = both && (turn == 1) == (k % 2 == 0);
      const OurRun r =
          run_ours(env, path, method, time_limit, lu_core, both ? !off : presolve_switch);
      OurRun& slot = off ? best.off : best.run;
      if (k == 0 || r.solve < slot.solve) slot = r;
    }
  }
  return best;
}

struct ClpRun {
  bool ran = false;
  double process = 0;  // wall time of the whole clp process
  double solve = -1;   // the time Clp reports for its solve
  double objective = 0;
};

// Runs "clp FILE -dualsimplex" (or -primalsimplex) with an argument vector
// and reads its output through a pipe.
ClpRun run_clp(const std::string& path, const char* method_flag) {
  ClpRun r;
  int fds[2];
  if (pipe(fds) != 0) return r;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::string file = path;
  std::string flag = method_flag;
  char clp_name[] = "clp";
  char* argv[] = {clp_name, file.data(), flag.data(), nullptr};
  pid_t pid = 0;
  const auto t0 = Clock::now();
  const int rc = posix_spawnp(&pid, "clp", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return r;
  }
  std::string output;
  char buffer[4096];
  ssize_t got;
  while ((got = read(fds[0], buffer, sizeof buffer)) > 0) output.append(buffer, got);
  close(fds[0]);
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  r.process = seconds_since(t0);
  r.ran = WIFEXITED(wstatus);
  // "Optimal objective -464.7531429 - 5 iterations time 0.002, ..."
  const std::size_t at = output.rfind("objective ");
  if (at != std::string::npos) r.objective = std::strtod(output.c_str() + at + 10, nullptr);
  const std::size_t t = output.rfind(" time ");
  if (t != std::string::npos) r.solve = std::strtod(output.c_str() + t + 6, nullptr);
  return r;
}

ClpRun best_of_clp(const std::string& path, const char* method_flag) {
  ClpRun best = run_clp(path, method_flag);
  for (int k = 1; k < repeat && best.ran; ++k) {
    const ClpRun r = run_clp(path, method_flag);
    if (r.ran && r.solve >= 0 && (best.solve < 0 || r.solve < best.solve)) best.solve = r.solve;
    if (r.ran && r.process < best.process) best.process = r.process;
  }
  return best;
}

struct Summary {
  double log_sum = 0, sum = 0;
  int count = 0;
  void add(double seconds) {
    const double s = std::max(seconds, 1e-4);  // floor for the geometric mean
    log_sum += std::log(s);
    sum += seconds;
    ++count;
  }
  double geomean() const { return count ? std::exp(log_sum / count) : 0.0; }
};

}  // namespace

int main(int argc, char** argv) {
  std::string core_choice = "4";
  if (const char* v = std::getenv("PEMLO_BENCH_LU_CORE")) core_choice = v;
  for (int k = 1; k < argc; ++k) {
    if (std::strncmp(argv[k], "--lu-core=", 10) == 0) {
      core_choice = argv[k] + 10;
    } else {
      std::printf("usage: %s [--lu-core=4|3|7|all]\n", argv[0]);
      return 2;
    }
  }
  std::vector<int> engines;
  if (core_choice == "all") {
    engines.assign(std::begin(kLuEngines), std::end(kLuEngines));
  } else if (core_choice == "3" || core_choice == "4" || core_choice == "7") {
    engines = {std::atoi(core_choice.c_str())};
  } else {
    std::printf("unknown LU core '%s' (3, 4, 7 or all)\n", core_choice.c_str());
    return 2;
  }
  const std::string dir = std::string(PEMLO_SHARED_DATA_DIR) + "/netlib";
  std::ifstream ref(dir + "/reference.tsv");
  if (!ref) {
    std::printf("no netlib data in %s\n", dir.c_str());
    return 0;
  }
  double time_limit = 600;
  if (const char* v = std::getenv("PEMLO_BENCH_TIMLIM")) time_limit = std::atof(v);
  const char* only = std::getenv("PEMLO_NETLIB_ONLY");
  if (const char* v = std::getenv("PEMLO_BENCH_PRESOLVE"))
    presolve_switch = std::strcmp(v, "both") == 0 ? 2 : std::atoi(v) != 0;
  if (const char* v = std::getenv("PEMLO_BENCH_NO_CLP")) skip_clp = std::atoi(v) != 0;
  if (const char* v = std::getenv("PEMLO_BENCH_REPEAT")) repeat = std::max(1, std::atoi(v));
  int error = 0;
  pPMenv env = PMcreateEnvProdCodeMask(&error, nullptr, nullptr, nullptr, PM_ENVFLAG_NO_ZEFTA);
  if (!env) {
    std::printf("environment failed: %d\n", error);
    return 1;
  }
  const size_t ne = engines.size();
  std::string name, value;
  std::getline(ref, name);
  // Per engine: read, read + dual, dual, primal; ratios to SLU per model.
  std::vector<Summary> read_s(ne), total_s(ne), dual_s(ne), primal_s(ne), dual_vs_slu(ne),
      primal_vs_slu(ne), dual_off_s(ne), primal_off_s(ne);
  std::vector<int> wrong(ne, 0);
  Summary clp_dual_s, clp_primal_s, clp_proc_s;
  std::printf("%-10s %-5s %8s | %8s %8s %6s | %8s %8s %6s | %8s | %s\n", "model", "LU", "read",
              "dual", "clp-dual", "ratio", "primal", "clp-prim", "ratio", "clp-proc", "check");
  while (ref >> name >> value) {
    if (only && name != only) continue;
    const double reference = std::strtod(value.c_str(), nullptr);
    const std::string path = dir + "/" + name + ".mps.gz";
    const ClpRun clp_dual = skip_clp ? ClpRun{} : best_of_clp(path, "-dualsimplex");
    const ClpRun clp_primal = skip_clp ? ClpRun{} : best_of_clp(path, "-primalsimplex");
    auto ok = [&](const OurRun& r) {
      return r.rc == 0 && r.status == 2 &&
             std::fabs(r.objective - reference) <= 1e-6 * std::max(1.0, std::fabs(reference));
    };
    auto ratio = [](double ours, double peer) {
      return peer > 0 ? ours / std::max(peer, 1e-4) : 0.0;
    };
    double slu_dual = -1, slu_primal = -1;
    for (size_t e = 0; e < ne; ++e) {
      const OurPair dual_pair = best_of_ours(env, path, 2, time_limit, engines[e]);
      const OurPair primal_pair = best_of_ours(env, path, 1, time_limit, engines[e]);
      const OurRun& dual = dual_pair.run;
      const OurRun& primal = primal_pair.run;
      std::printf(
          "%-10s %-5s %8.4f | %8.4f %8.3f %6.2f | %8.4f %8.3f %6.2f | %8.3f | dual %s primal %s\n",
          name.c_str(), lu_engine_name(engines[e]), dual.read, dual.solve, clp_dual.solve,
          ratio(dual.solve, clp_dual.solve), primal.solve, clp_primal.solve,
          ratio(primal.solve, clp_primal.solve), clp_dual.process, ok(dual) ? "ok" : "WRONG",
          ok(primal) ? "ok" : "WRONG");
      if (presolve_switch == 2) {
        const OurRun& dual_off = dual_pair.off;
        const OurRun& primal_off = primal_pair.off;
        std::printf("%-10s %-5s %8s | %8.4f %8s %6s | %8.4f %8s %6s | %8s | off: dual %s "
                    "primal %s\n",
                    "", "", "", dual_off.solve, "", "", primal_off.solve, "", "", "",
                    ok(dual_off) ? "ok" : "WRONG", ok(primal_off) ? "ok" : "WRONG");
        wrong[e] += (ok(dual_off) ? 0 : 1) + (ok(primal_off) ? 0 : 1);
        dual_off_s[e].add(dual_off.solve);
        primal_off_s[e].add(primal_off.solve);
      }
      std::fflush(stdout);
      wrong[e] += (ok(dual) ? 0 : 1) + (ok(primal) ? 0 : 1);
      read_s[e].add(dual.read);
      total_s[e].add(dual.read + dual.solve);
      dual_s[e].add(dual.solve);
      primal_s[e].add(primal.solve);
      if (engines[e] == 4) {
        slu_dual = dual.solve;
        slu_primal = primal.solve;
      } else if (slu_dual >= 0) {
        // Ratios per model, floored like the geometric means.
        dual_vs_slu[e].add(std::max(dual.solve, 1e-4) / std::max(slu_dual, 1e-4));
        primal_vs_slu[e].add(std::max(primal.solve, 1e-4) / std::max(slu_primal, 1e-4));
      }
    }
    if (clp_dual.ran && clp_dual.solve >= 0) clp_dual_s.add(clp_dual.solve);
    if (clp_primal.ran && clp_primal.solve >= 0) clp_primal_s.add(clp_primal.solve);
    if (clp_dual.ran) clp_proc_s.add(clp_dual.process);
  }
  PMdeleteEnv(&env);
  auto line = [](const std::string& label, const Summary& s) {
    std::printf("%-22s geomean %9.4f s   sum %9.3f s   (%d models)\n", label.c_str(), s.geomean(),
                s.sum, s.count);
  };
  std::printf("\n");
  for (size_t e = 0; e < ne; ++e) {
    const std::string tag = std::string(" [") + lu_engine_name(engines[e]) + "]";
    line("PMreadMPSFile", read_s[e]);
    line("read + dual" + tag, total_s[e]);
    line("PMoptimize dual" + tag, dual_s[e]);
    line("PMoptimize primal" + tag, primal_s[e]);
    if (presolve_switch == 2) {
      line("dual, presolve off" + tag, dual_off_s[e]);
      line("primal, presolve off" + tag, primal_off_s[e]);
      std::printf("%-22s dual %.3f, primal %.3f (geomean with the presolve / without)\n",
                  ("presolve" + tag).c_str(), dual_s[e].geomean() / dual_off_s[e].geomean(),
                  primal_s[e].geomean() / primal_off_s[e].geomean());
    }
    if (wrong[e]) std::printf("%-22s %d solves off the reference\n", tag.c_str(), wrong[e]);
  }
  line("clp -dualsimplex", clp_dual_s);
  line("clp -primalsimplex", clp_primal_s);
  line("clp process (dual)", clp_proc_s);
  for (size_t e = 0; e < ne; ++e) {
    if (clp_dual_s.count && clp_primal_s.count) {
      std::printf(
          "\nratio to Clp (geomean) [%s]: dual %.2f, primal %.2f; read+dual vs clp process %.2f",
          lu_engine_name(engines[e]), dual_s[e].geomean() / clp_dual_s.geomean(),
          primal_s[e].geomean() / clp_primal_s.geomean(),
          total_s[e].geomean() / std::max(clp_proc_s.geomean(), 1e-9));
    }
  }
  std::printf("\n");
  for (size_t e = 0; e < ne; ++e) {
    if (dual_vs_slu[e].count == 0) continue;
    std::printf(
        "\n%s against SLU (geomean of per-model time ratios): dual %.2f, primal %.2f; "
        "geomean times dual %.4f s vs %.4f s, primal %.4f s vs %.4f s",
        lu_engine_name(engines[e]), dual_vs_slu[e].geomean(), primal_vs_slu[e].geomean(),
        dual_s[e].geomean(), dual_s[0].geomean(), primal_s[e].geomean(), primal_s[0].geomean());
  }
  std::printf("\n");
  return 0;
}

// pemlo: the sample host program of libpemlo64.
//
//   pemlo [options] FILE     reads a model (MPS in fixed or free form, LP
//                            format for ".lp", Pemlo text for ".rur"; plain
//                            or gzip-compressed), solves it and reports
//   pemlo -e CODE [CODE ...] prints the message text of each error code
//
// It drives the library only through the public header, as any host does.
#include <cerrno>
#include <chrono>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "pemlo.h"

namespace {

// Reads the model file by its extension (a final ".gz" set aside): ".lp"
// in LP format, ".rur" as Pemlo text, anything else as MPS.
int read_model(pPMmodel model, const char* file, int type) {
  std::string name(file);
  auto ends_with = [&](const char* suffix) {
    const std::size_t n = std::strlen(suffix);
    if (name.size() < n) return false;
    for (std::size_t k = 0; k < n; ++k)
      if (std::tolower(static_cast<unsigned char>(name[name.size() - n + k])) != suffix[k])
        return false;
    return true;
  };
  if (ends_with(".gz")) name.resize(name.size() - 3);
  if (ends_with(".lp")) return PMreadLPFile(model, file);
  if (ends_with(".rur")) return PMreadPEMLOFile(model, file);
  return PMreadMPSFile(model, file, type);
}


void usage(std::FILE* out) {
  std::fprintf(out,
               "usage: pemlo [options] FILE\n"
               "       pemlo -e CODE [CODE ...]\n"
               "\n"
               "Reads a model (MPS; LP format for .lp, Pemlo text for .rur; plain or\n"
               ".gz), solves it and prints the log, the\n"
               "status, the objective, the iterations and the time.\n"
               "\n"
               "options:\n"
               "  -m, --method N        0 free (default), 1 primal simplex, 2 dual simplex,\n"
               "                        3 barrier\n"
               "  -f, --free            read the file in free MPS form (default: fixed)\n"
               "  -t, --time-limit SEC  stop after SEC seconds\n"
               "  -p, --print-level N   LP log level (default 1; 0 silences the log)\n"
               "  -s, --solution FILE   write the solution to FILE\n"
               "  -e, --error CODE ...  print the message text of each error code\n"
               "  -h, --help            this text\n");
}

bool parse_int(const char* text, int* value) {
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || v < -2147483647L - 1 || v > 2147483647L)
    return false;
  *value = static_cast<int>(v);
  return true;
}

bool parse_double(const char* text, double* value) {
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(text, &end);
  if (errno != 0 || end == text || *end != '\0') return false;
  *value = v;
  return true;
}

int print_messages(int count, char** codes) {
  int status = 0;
  for (int i = 0; i < count; ++i) {
    int code = 0;
    if (!parse_int(codes[i], &code)) {
      std::fprintf(stderr, "pemlo: not an error code: %s\n", codes[i]);
      status = 2;
      continue;
    }
    char text[PM_MAX_ERRMSG_LENGTH];
    int rc = PMgetErrorMessage(nullptr, code, text);
    std::printf("%d: %s\n", code, text);
    if (rc != PMERR_OK) status = 1;
  }
  return status;
}

const char* status_text(int status) {
  static const char* const names[] = {"N/A",
                                      "OPTIMAL",
                                      "BASIC OPTIMAL",
                                      "INFEASIBLE",
                                      "UNBOUNDED",
                                      "FEASIBLE",
                                      "INFEASIBLE OR UNBOUNDED",
                                      "NEAR OPTIMAL",
                                      "LOCAL OPTIMAL",
                                      "LOCAL INFEASIBLE",
                                      "CUTOFF",
                                      "NUMERICAL ERROR",
                                      "UNKNOWN",
                                      "UNLOADED",
                                      "LOADED"};
  return status >= 1 && status <= 14 ? names[status] : names[0];
}

void report_error(pPMenv env, pPMmodel model, const char* what, int rc) {
  char text[PM_MAX_ERRMSG_LENGTH];
  PMgetErrorMessage(env, rc, text);
  std::printf("\n");
  std::fflush(stdout);
  std::fprintf(stderr, "pemlo: %s failed with error %d: %s\n", what, rc, text);
  if (model && rc == PMERR_BAD_MODEL_FILE) {
    int line = 0;
    char file_text[PM_MAX_ERRMSG_LENGTH];
    PMgetFileError(model, &line, file_text);
    if (line > 0) std::fprintf(stderr, "pemlo: line %d: %s\n", line, file_text);
  }
}

// One line per column (name, value, reduced cost) and per row (name, slack,
// dual value), after a header with the status and the objective.
int write_solution(pPMmodel model, const char* path, int status, double objective) {
  int n = 0, m = 0, cones = 0, nnz = 0, qc = 0, cone_nnz = 0, nlp = 0, nlp_obj = 0;
  int vlen = 0, clen = 0, conelen = 0;
  int rc = PMgetDimensions(model, &n, &m, &cones, &nnz, &qc, &cone_nnz, &nlp, &nlp_obj, &vlen,
                           &clen, &conelen);
  if (rc) return rc;
  std::vector<double> x(n), d(n), s(m), y(m);
  if ((rc = PMgetPrimalSolution(model, x.data())) || (rc = PMgetReducedCosts(model, d.data())) ||
      (rc = PMgetSlacks(model, s.data())) || (rc = PMgetDualSolution(model, y.data())))
    return rc;
  std::FILE* out = std::fopen(path, "w");
  if (!out) return PMERR_CANNOT_OPEN_FILE;
  std::fprintf(out, "status %d %s\nobjective %.12g\n", status, status_text(status), objective);
  char name[1024];
  std::fprintf(out, "columns %d\n", n);
  for (int j = 0; j < n; ++j) {
    if (PMgetVariableNamej(model, j, name)) std::snprintf(name, sizeof name, "C%d", j);
    std::fprintf(out, "%-16s %22.12g %22.12g\n", name, x[j], d[j]);
  }
  std::fprintf(out, "rows %d\n", m);
  for (int i = 0; i < m; ++i) {
    if (PMgetConstraintNamei(model, i, name)) std::snprintf(name, sizeof name, "R%d", i);
    std::fprintf(out, "%-16s %22.12g %22.12g\n", name, s[i], y[i]);
  }
  const bool ok = std::fclose(out) == 0;
  return ok ? 0 : PMERR_CANNOT_OPEN_FILE;
}

struct Options {
  int method = 0;
  int type = 1;  // fixed form
  double time_limit = -1;
  int print_level = 1;
  const char* solution = nullptr;
  const char* file = nullptr;
};

int solve(const Options& opt) {
  int rc = 0;
  pPMenv env = PMcreateEnv(&rc, nullptr);
  if (!env) {
    std::fprintf(stderr, "pemlo: cannot create an environment (error %d)\n", rc);
    return 1;
  }
  pPMmodel model = PMcreateModel(env, &rc);
  if (!model) {
    report_error(env, nullptr, "creating a model", rc);
    PMdeleteEnv(&env);
    return 1;
  }
  PMsetModelLogfunc(
      model,
      [](pPMmodel, const char* line, void*) {
        std::fputs(line, stdout);
        std::fflush(stdout);
      },
      nullptr);
  int exit_code = 1;
  using clock = std::chrono::steady_clock;
  double read_secs = 0.0;
  if ((rc = PMsetModelIntParameter(model, PM_IPARAM_LP_PRINTLEVEL, opt.print_level)) ||
      (opt.time_limit >= 0 &&
       (rc = PMsetModelDouParameter(model, PM_DPARAM_SOLVER_TIMLMT, opt.time_limit)))) {
    report_error(env, model, "setting a parameter", rc);
  } else if (const auto t0 = clock::now();
             (rc = read_model(model, opt.file, opt.type)) != 0) {
    report_error(env, model, "reading the model", rc);
  } else {
    read_secs = std::chrono::duration<double>(clock::now() - t0).count();
    int status = PM_STATUS_UNKNOWN;
    const auto t1 = clock::now();
    rc = PMoptimize(model, opt.method, &status);
    const double solve_secs = std::chrono::duration<double>(clock::now() - t1).count();
    std::printf("\n");
    if (rc) report_error(env, model, "solving", rc);
    double objective = 0.0;
    int simplex = 0, barrier = 0;
    const bool have_objective = PMgetObjective(model, &objective) == 0;
    PMgetIntInfo(model, PM_IINFO_SIM_ITER, &simplex);
    PMgetIntInfo(model, PM_IINFO_BAR_ITER, &barrier);
    std::printf("Status:     %d (%s)\n", status, status_text(status));
    if (have_objective) std::printf("Objective:  %.10g\n", objective);
    std::printf("Iterations: %d\n", simplex + barrier);
    std::printf("Time:       %.3f s (read %.3f s, solve %.3f s)\n", read_secs + solve_secs,
                read_secs, solve_secs);
    exit_code = rc ? 1 : 0;
    if (opt.solution && rc == 0) {
      const int wrc = write_solution(model, opt.solution, status, objective);
      if (wrc) {
        report_error(env, model, "writing the solution", wrc);
        exit_code = 1;
      } else {
        std::printf("Solution:   %s\n", opt.solution);
      }
    }
  }
  PMdeleteModel(&model);
  PMdeleteEnv(&env);
  return exit_code;
}

bool is_option(const char* arg, const char* shortform, const char* longform) {
  return std::strcmp(arg, shortform) == 0 || std::strcmp(arg, longform) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    usage(stderr);
    return 2;
  }
  // The earlier form "pemlo CODE [CODE ...]" still prints message texts when
  // every argument is a number and the first names no file.
  bool all_codes = true;
  for (int i = 1; i < argc && all_codes; ++i) {
    int code = 0;
    all_codes = parse_int(argv[i], &code);
  }
  if (all_codes) {
    std::FILE* probe = std::fopen(argv[1], "r");
    if (!probe) return print_messages(argc - 1, argv + 1);
    std::fclose(probe);
  }
  Options opt;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (is_option(arg, "-h", "--help")) {
      usage(stdout);
      return 0;
    } else if (is_option(arg, "-e", "--error")) {
      return i + 1 < argc ? print_messages(argc - i - 1, argv + i + 1) : (usage(stderr), 2);
    } else if (is_option(arg, "-m", "--method")) {
      if (!has_value || !parse_int(argv[++i], &opt.method)) {
        std::fprintf(stderr, "pemlo: %s needs a method number\n", arg);
        return 2;
      }
    } else if (is_option(arg, "-f", "--free")) {
      opt.type = 0;
    } else if (is_option(arg, "-t", "--time-limit")) {
      if (!has_value || !parse_double(argv[++i], &opt.time_limit)) {
        std::fprintf(stderr, "pemlo: %s needs a number of seconds\n", arg);
        return 2;
      }
    } else if (is_option(arg, "-p", "--print-level")) {
      if (!has_value || !parse_int(argv[++i], &opt.print_level)) {
        std::fprintf(stderr, "pemlo: %s needs a level\n", arg);
        return 2;
      }
    } else if (is_option(arg, "-s", "--solution")) {
      if (!has_value) {
        std::fprintf(stderr, "pemlo: %s needs a file name\n", arg);
        return 2;
      }
      opt.solution = argv[++i];
    } else if (arg[0] == '-' && arg[1] != '\0') {
      std::fprintf(stderr, "pemlo: unknown option %s\n", arg);
      usage(stderr);
      return 2;
    } else if (!opt.file) {
      opt.file = arg;
    } else {
      std::fprintf(stderr, "pemlo: more than one model file given\n");
      return 2;
    }
  }
  if (!opt.file) {
    usage(stderr);
    return 2;
  }
  return solve(opt);
}

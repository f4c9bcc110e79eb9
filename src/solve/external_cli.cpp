// The command-line route to an outside solver (PMsolveExternally): the model
// is written as MPS into a private temporary folder, the solver's program
// runs on it with an argument vector (no shell), its log is followed line by
// line through a pipe into the model's result records and the host's
// callback, and the solution file it writes is loaded. A stop asked by the
// host kills and reaps the program; the folder and its files go on every
// exit.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/api_guard.h"
#include "core/containers/hash.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "simplex/entry/timelapsed.h"
#include "solve/external.h"
#include "solve/external_cli.h"
#include "solve/optimize.h"

extern char** environ;

namespace pm {
namespace {

constexpr const char* kProgram = "gurobi_cl";
constexpr size_t kPathSize = 256;

int int_param(ModelRecord* model, int id, int fallback) {
  int v = fallback;
  PMgetModelIntParameter(model, id, &v);
  return v;
}
double dou_param(ModelRecord* model, int id, double fallback) {
  double v = fallback;
  PMgetModelDouParameter(model, id, &v);
  return v;
}

// A number in the C locale's scientific form.
std::string sci(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 6);
  return std::string(buf, r.ptr);
}

double word_value(const std::string& w) {
  double v = 0.0;
  const char* b = w.data();
  if (!w.empty() && w[0] == '+') ++b;
  std::from_chars(b, w.data() + w.size(), v);
  return v;
}

std::vector<std::string> split_words(const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    if (j > i) words.push_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

// The private folder and the two files of one run; removed on destruction.
struct TempFiles {
  std::string folder, model_path, result_path;
  // Removes the files that exist and the folder, with the log lines of
  // the run; 2015 when one cannot be removed.
  int remove_all(ModelRecord* model, int print) {
    int rc = 0;
    for (std::string* path : {&model_path, &result_path}) {
      if (path->empty() || access(path->c_str(), F_OK) != 0) {
        path->clear();
        continue;
      }
      if (unlink(path->c_str()) == 0) {
        if (print > 10) PMlogmod(model, 1, "Deleting file %s\n", path->c_str());
      } else {
        PMlogmod(model, 1, "Error in deleting file %s\n", path->c_str());
        rc = PMERR_INTERNAL_ERROR;
      }
      path->clear();
    }
    if (!folder.empty() && rmdir(folder.c_str()) == 0) folder.clear();
    return rc;
  }
  ~TempFiles() {
    if (!model_path.empty()) unlink(model_path.c_str());
    if (!result_path.empty()) unlink(result_path.c_str());
    if (!folder.empty()) rmdir(folder.c_str());
  }
};

int make_temp_files(TempFiles* t) {
  const char* base = std::getenv("TMPDIR");
  if (!base || !*base) base = "/tmp";
  std::string pattern = std::string(base) + "/pemlo-grbXXXXXX";
  if (pattern.size() >= kPathSize) return PMERR_CANNOT_OPEN_FILE;
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) return PMERR_CANNOT_OPEN_FILE;
  t->folder = buf.data();
  const auto now = std::chrono::system_clock::now().time_since_epoch().count();
  char hash[32];
  std::snprintf(hash, sizeof hash, "%lx",
                static_cast<unsigned long>(pmi_hash64(&now, sizeof now)));
  const std::string stem = t->folder + "/grb" + hash;
  if (stem.size() + 4 >= kPathSize) return PMERR_CANNOT_OPEN_FILE;
  t->model_path = stem + ".mps";
  t->result_path = stem + ".sol";
  // The model file is ours alone: made here, never through a link.
  const int fd = open(t->model_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
  if (fd < 0) {
    t->model_path.clear();
    return PMERR_CANNOT_OPEN_FILE;
  }
  close(fd);
  return 0;
}

// The running outside program with its output pipe.
struct Child {
  pid_t pid = -1;
  int fd = -1;
  int exit_status = -1;
  int finish() {
    if (fd >= 0) close(fd);
    fd = -1;
    if (pid > 0) {
      int st = 0;
      while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
      }
      exit_status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
      pid = -1;
    }
    return exit_status;
  }
  void stop() {
    if (pid > 0) kill(pid, SIGKILL);
    finish();
  }
  ~Child() { stop(); }
};

int start_child(const std::vector<std::string>& args, Child* child) {
  int pipefd[2];
  if (pipe2(pipefd, O_CLOEXEC) != 0) return PMERR_INTERNAL_ERROR;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipefd[1], STDOUT_FILENO);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipefd[1]);
  if (rc != 0) {
    close(pipefd[0]);
    return PMERR_INTERNAL_ERROR;
  }
  child->pid = pid;
  child->fd = pipefd[0];
  return 0;
}

}  // namespace

void parse_node_line(const std::string& line, int sense, GrbRunState* s) {
  const std::vector<std::string> w = split_words(line);
  int explored_at = 1, k = 3;
  if (!line.empty() && line[0] == ' ') {
    explored_at = 0;
    k = w.size() > 2 && (w[2] == "infeasible" || w[2] == "cutoff") ? 4 : 5;
  } else if (!line.empty() && line[0] == '*') {
    k = 4;
  }
  auto at = [&](size_t i) { return i < w.size() ? w[i] : std::string(); };
  const double explored = word_value(at(explored_at));
  const double unexplored = word_value(at(explored_at + 1));
  // Only a lone "-" means that there is no incumbent yet.
  const std::string inc = at(k);
  s->incumbent = inc == "-" || inc.empty() ? sense * 1e30 : word_value(inc);
  s->bound = word_value(at(k + 1));
  std::string gap = at(k + 2);
  if (const size_t p = gap.rfind('%'); p != std::string::npos) gap.erase(p, 1);
  s->gap = word_value(gap);
  s->iterations = explored * word_value(at(k + 3));
  std::string secs = at(k + 4);
  if (const size_t p = secs.rfind('s'); p != std::string::npos) secs.erase(p, 1);
  s->seconds = word_value(secs);
  s->branches = static_cast<int>(explored + unexplored);
  s->active = static_cast<int>(unexplored);
  if (std::fabs(s->incumbent) < 1e30) s->run_status = kStatusFeasible;
}

void parse_lp_line(const std::string& line, int method, GrbRunState* s) {
  auto has = [&](const char* p) { return line.find(p) != std::string::npos; };
  if (has("Optimal objective")) {
    s->run_status = s->primal_status = s->dual_status = kStatusBasicOptimal;
    const size_t p = line.find("Optimal objective ") + std::strlen("Optimal objective ");
    const std::vector<std::string> w = split_words(line.substr(std::min(p, line.size())));
    s->pobj = s->dobj = w.empty() ? 0.0 : word_value(w[0]);
    s->result_seen = true;
    s->table = false;
  } else if (has("Infeasible model")) {
    s->run_status = s->primal_status = kStatusInfeasible;
    s->dual_status = kStatusUnbounded;
    s->result_seen = true;
    s->table = false;
  } else if (has("Unbounded model")) {
    s->run_status = s->primal_status = kStatusUnbounded;
    s->dual_status = kStatusInfeasible;
    s->result_seen = true;
    s->table = false;
  } else if (has("Solved in")) {
    const std::vector<std::string> w = split_words(line.substr(line.find("Solved in")));
    if (w.size() > 2) s->iterations = word_value(w[2]);
    if (w.size() > 5) s->seconds = word_value(w[5]);
    s->result_seen = true;
    s->table = false;
  } else if (s->table) {
    const std::vector<std::string> w = split_words(line);
    if (w.size() >= 5) {
      s->iterations = word_value(w[0]);
      const double obj = word_value(w[1]);
      s->pinf = word_value(w[2]);
      s->dinf = word_value(w[3]);
      s->seconds = word_value(w[4]);
      if (method == 1) {
        s->pobj = obj;
        s->dobj = 0.0;
      } else {
        s->dobj = obj;
        s->pobj = 0.0;
      }
      s->progress = true;
    }
  } else if (has("Iteration    Objective       Primal Inf")) {
    s->table = true;
  }
}

void parse_mip_line(const std::string& line, int sense, GrbRunState* s) {
  auto has = [&](const char* p) { return line.find(p) != std::string::npos; };
  if (has("Optimal solution found")) {
    s->run_status = kStatusOptimal;
    s->active = 0;
    s->result_seen = true;
    s->table = false;
  } else if (has("Model is infeasible")) {
    s->run_status = kStatusInfeasible;
    s->active = 0;
    s->result_seen = true;
    s->table = false;
  } else if (has("Model is unbounded")) {
    s->run_status = kStatusUnbounded;
    s->active = 0;
    s->result_seen = true;
    s->table = false;
  } else if (has("Cutting planes")) {
    s->result_seen = true;
    s->table = false;
  } else if (s->table) {
    parse_node_line(line, sense, s);
    s->progress = true;
  } else if (has("Expl Unexpl")) {
    s->table = true;
  } else if (s->result_seen && has("Explored")) {
    const std::vector<std::string> w = split_words(line.substr(line.find("Explored")));
    if (w.size() > 1) s->branches = static_cast<int>(word_value(w[1]));
    if (w.size() > 3) s->iterations = word_value(w[3].substr(w[3][0] == '(' ? 1 : 0));
    if (w.size() > 7) s->seconds = word_value(w[7]);
  } else if (s->result_seen && has("Best objective")) {
    std::string t = line;
    for (char& ch : t)
      if (ch == ',') ch = ' ';
    const std::vector<std::string> w = split_words(t);
    if (w.size() > 2) s->incumbent = w[2] == "-" ? sense * 1e30 : word_value(w[2]);
    if (w.size() > 5) s->bound = word_value(w[5]);
  }
}

namespace {

struct RunInputs {
  int n = 0;
  bool mip = false;
  int sense = 1;
  int print = 0;
};

// The arguments: program, options, model file. Each option is one argument,
// so blanks or ';' in a value reach the program as they are.
std::vector<std::string> program_arguments(ModelRecord* model, const RunInputs& in,
                                           const TempFiles& files) {
  std::vector<std::string> args{kProgram};
  if (const char* pf = std::getenv("PMGRB_PARAM_FILE")) args.push_back(std::string("InputFile=") + pf);
  args.push_back("ResultFile=" + files.result_path);
  args.push_back("OptimalityTol=" + sci(dou_param(model, PM_DPARAM_SOLVER_OPTTOL, 1e-7)));
  args.push_back("FeasibilityTol=" + sci(dou_param(model, PM_DPARAM_SOLVER_FEASTOL, 1e-7)));
  const double time_limit = in.mip ? dou_param(model, PM_DPARAM_MIP_TIMLIM, -1)
                                   : dou_param(model, PM_DPARAM_SOLVER_TIMLMT, -1);
  const double iter_limit = in.mip ? dou_param(model, PM_DPARAM_MIP_ITRLIM_SIM, -1)
                                   : static_cast<double>(int_param(model, PM_IPARAM_LP_ITRLMT, -1));
  if (time_limit >= 0) args.push_back("TimeLimit=" + std::to_string(static_cast<int>(time_limit)));
  if (iter_limit >= 0)
    args.push_back("IterationLimit=" + std::to_string(static_cast<long long>(iter_limit)));
  const int threads = std::max(1, int_param(model, PM_IPARAM_NUM_THREADS, 1));
  args.push_back("Threads=" + std::to_string(threads));
  if (in.mip) {
    const int nodes = int_param(model, PM_IPARAM_MIP_BRANCH_LIMIT, -1);
    if (nodes >= 0) args.push_back("NodeLimit=" + std::to_string(nodes));
    const double rel = dou_param(model, PM_DPARAM_MIP_RELOPTTOL, -1);
    const double abs = dou_param(model, PM_DPARAM_MIP_ABSOPTTOL, -1);
    const double itol = dou_param(model, PM_DPARAM_MIP_INTTOL, -1);
    if (rel >= 0) args.push_back("MIPGap=" + sci(rel));
    if (abs >= 0) args.push_back("MIPGapAbs=" + sci(abs));
    if (itol >= 0) args.push_back("IntFeasTol=" + sci(itol));
  }
  args.push_back(files.model_path);
  return args;
}

// Reads "name value" lines; false when the count differs from n.
int read_result_file(ModelRecord* model, const std::string& path, int n, int print,
                     std::vector<double>* values) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW);
  if (fd < 0) return PMERR_CANNOT_OPEN_FILE;
  std::FILE* f = fdopen(fd, "r");
  if (!f) {
    close(fd);
    return PMERR_CANNOT_OPEN_FILE;
  }
  char line[1024];
  int count = 0;
  values->assign(static_cast<size_t>(n), 0.0);
  while (std::fgets(line, sizeof line, f)) {
    if (print > 10) PMlogmod(model, 1, "GRBSOL: %s", line);
    if (line[0] == '#') continue;
    const std::vector<std::string> w = split_words(line);
    if (w.size() < 2) continue;
    if (count < n) (*values)[count] = word_value(w[1]);
    ++count;
  }
  std::fclose(f);
  return count == n ? 0 : PMERR_INTERNAL_ERROR;
}

int time_check(ModelRecord* model, bool mip, int location, int force) {
  const lt_time start = mip ? model->mipsol->start_time : model->sol->start_time;
  return timelapsed(model, start, location, force, -1.0);
}

}  // namespace

int pmi_run_grb(ModelRecord* model, int method, int format) {
  if (!model) return PMERR_NULL_POINTER;
  RunInputs in;
  int cons = 0, cont = 0;
  if (int rc = PMgetInfo(model, PM_IINFO_NUM_VARS, &in.n)) return rc;
  if (int rc = PMgetInfo(model, PM_IINFO_NUM_CONS, &cons)) return rc;
  if (int rc = PMgetInfo(model, PM_IINFO_NUM_CONT, &cont)) return rc;
  in.mip = cont < in.n;
  in.sense = model->pars.objsense;
  in.print = in.mip ? int_param(model, PM_IPARAM_MIP_PRINTLEVEL, 0)
                    : int_param(model, PM_IPARAM_LP_PRINTLEVEL, 0);
  // Checked before anything runs: the LP route knows the simplex methods only.
  if (!in.mip && method > 2) return PMERR_NOT_SUPPORTED;
  const int optimal = in.mip ? kStatusOptimal : kStatusBasicOptimal;
  if (in.mip ? !model->mipsol : !model->sol) {
    if (int rc = in.mip ? PMmipallocateSolution(model) : PMallocateSolution(model)) return rc;
  }

  TempFiles files;
  if (int rc = make_temp_files(&files)) return rc;
  const int result = [&]() -> int {
    const std::vector<std::string> args = program_arguments(model, in, files);
    if (in.print > 10) {
      std::string options;
      for (size_t i = 1; i + 1 < args.size(); ++i) options += " " + args[i];
      PMlogmod(model, 1, "Options: %s", options.c_str());
    }
    if (int rc = PMwriteMPSFile(model, files.model_path.c_str(), format)) return rc;

    Child child;
    if (start_child(args, &child)) return PMERR_INTERNAL_ERROR;
    const lt_time started = lt_get_cputime();
    if (in.mip) model->mipsol->start_time = started;
    else model->sol->start_time = started;

    GrbRunState st;
    int stop = 0;
    std::string pending;
    char chunk[4096];
    bool eof = false;
    while (!eof && !stop) {
      pollfd p{child.fd, POLLIN, 0};
      const int ready = poll(&p, 1, 200);
      if (ready == 0) {
        // A quiet program: the host may still ask to stop.
        const int answer = time_check(model, in.mip, in.mip ? 5 : method, 0);
        if (answer > 0) stop = PMERR_TIME_LIMIT;
        if (answer < 0) stop = PMERR_USER_INTERRUPT;
        continue;
      }
      if (ready < 0 && errno == EINTR) continue;
      const ssize_t got = read(child.fd, chunk, sizeof chunk);
      if (got <= 0) {
        if (got < 0 && errno == EINTR) continue;
        eof = true;
      } else {
        pending.append(chunk, static_cast<size_t>(got));
      }
      size_t nl;
      while (!stop && ((nl = pending.find('\n')) != std::string::npos || (eof && !pending.empty()))) {
        std::string line = nl == std::string::npos ? pending : pending.substr(0, nl);
        pending.erase(0, nl == std::string::npos ? pending.size() : nl + 1);
        if (line.size() > 127) line.resize(127);
        if (in.print) PMlogmod(model, 1, "GRB: %s\n", line.c_str());
        if (line.size() < 2) continue;
        st.progress = false;
        const bool seen_before = st.result_seen;
        if (in.mip) parse_mip_line(line, in.sense, &st);
        else parse_lp_line(line, method, &st);
        int answer = 0;
        if (in.mip) {
          MIPSolutionRecord* r = model->mipsol;
          if (st.progress || st.result_seen) {
            r->MIPstatus = st.run_status;
            r->branch_count = st.branches;
            r->active_nodes = st.active;
            r->objective = st.incumbent;
            r->best_bound = st.bound;
            r->sim_iter = st.iterations;
          }
          if (st.progress) answer = time_check(model, true, 5, 0);
          else if (st.result_seen && seen_before) answer = time_check(model, true, 5, 1);
        } else {
          SolutionRecord* r = model->sol;
          if (st.result_seen && !seen_before) {
            r->pobj = st.pobj;
            r->dobj = st.dobj;
          }
          if (st.progress) {
            r->pobj = st.pobj;
            r->pinfeas = st.pinf;
            r->dinfeas = st.dinf;
            r->dobj = st.dobj;
            r->sim_iter = st.iterations;
            answer = time_check(model, false, method, 0);
          }
        }
        if (answer > 0) stop = PMERR_TIME_LIMIT;
        if (answer < 0) stop = PMERR_USER_INTERRUPT;
      }
    }
    if (stop == PMERR_USER_INTERRUPT) {
      child.stop();
      PMlogmod(model, in.print, "\n%s process returned %d\n", kProgram, child.exit_status);
      PMlogmod(model, in.print, "User interrupt with CTRL-C (%d)\n", -1);
    } else if (stop) {
      child.stop();
    } else {
      child.finish();
      if (in.print > 10)
        PMlogmod(model, 1, "\n%s process returned %d\n", kProgram, child.exit_status);
    }

    if (st.run_status == kStatusFeasible || st.run_status == optimal) {
      std::vector<double> x;
      if (int rc = read_result_file(model, files.result_path, in.n, in.print, &x)) return rc;
      if (in.mip) {
        int status = st.run_status, lp = 0, branches = st.branches, active = st.active;
        double obj = st.incumbent, bound = st.bound, it = st.iterations, zero = 0.0;
        int z = 0;
        return PMloadMIPSolutionInfo(model, x.data(), &status, &obj, &bound, &it, &zero, &zero, &lp,
                                     &branches, &active, &z, &z, &z, &z, &z, &z, &z, &z, &z, &z, &z,
                                     &z, &z, &z, &z, &z);
      }
      int ps = st.primal_status, ds = st.dual_status, bs = kStatusUnloaded, meth = method;
      int secs = static_cast<int>(st.seconds), sim = static_cast<int>(st.iterations), zero = 0;
      double pobj = st.pobj, dobj = st.dobj, pinf = st.pinf, dinf = st.dinf;
      if (int rc = PMloadPrimalSolution(model, &ps, &pobj, x.data(), nullptr, &pinf)) return rc;
      if (int rc = PMloadSolutionInfo(model, &meth, &secs, &sim, &zero, &zero, &ps, &ds, &bs, &pobj,
                                      &dobj, &pinf, &dinf))
        return rc;
      model->sol->model_status = ps;
      return 0;
    }
    // An infeasible or unbounded LP is a result, not a failure: its statuses
    // are recorded.
    if (!in.mip && (st.run_status == kStatusInfeasible || st.run_status == kStatusUnbounded)) {
      model->sol->model_status = model->sol->primal_status = st.primal_status;
      model->sol->dual_status = st.dual_status;
    }
    if (in.mip && st.result_seen) model->mipsol->MIPstatus = st.run_status;
    return stop;
  }();
  const int removed = files.remove_all(model, in.print);
  return removed ? removed : result;
}

int solve_externally(ModelRecord* model, int solver, int method, int format) {
  if (!model) return PMERR_NULL_POINTER;
  if (solver == 3) return pmi_run_grb(model, method, format);
  if (solver == 6) return PMERR_NOT_SUPPORTED;
  return PMERR_UNKNOWN_SOLVER_TYPE;
}

}  // namespace pm

extern "C" PM_API int PMsolveExternally(pPMmodel pModel, int nSolver, int nMethod, int nFormat) {
  if (!pModel) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::solve_externally(pModel, nSolver, nMethod, nFormat); });
}

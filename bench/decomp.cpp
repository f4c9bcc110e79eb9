// Independent-block decomposition: eight netlib models stacked
// block-diagonally into one model and written as one MPS file, solved by
// Clp (`clp file -dualsimplex`, its whole process time) and by PMoptimize
// with the decomposition at 1 and 4 threads, in one run; prints the times,
// the objectives beside the sum of the references, and the ratio to Clp.
// PEMLO_BENCH_DECOMP_MODELS overrides the model list (comma-separated).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pemlo.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::string data_dir() { return std::string(PEMLO_SHARED_DATA_DIR) + "/netlib"; }

double reference(const std::string& model) {
  std::ifstream ref(data_dir() + "/reference.tsv");
  std::string name, value;
  std::getline(ref, name);
  while (ref >> name >> value)
    if (name == model) return std::stod(value);
  return std::nan("");
}

struct Lp {
  int m = 0, n = 0, sense = 1;
  double constant = 0.0;
  std::vector<double> c, b, l, u, a;
  std::vector<char> types;
  std::vector<int> starts{0}, rows;
};

bool append(pPMenv env, const std::string& name, Lp* s) {
  int error = 0;
  pPMmodel one = PMcreateModel(env, &error);
  const std::string file = data_dir() + "/" + name + ".mps.gz";
  if (PMreadMPSFile(one, file.c_str(), 1) != 0) return false;
  int n = 0, m = 0, nz = 0;
  PMgetDimensions(one, &n, &m, nullptr, &nz, nullptr, nullptr, nullptr, nullptr, nullptr,
                  nullptr, nullptr);
  std::vector<double> c(n), b(m), l(n), u(n), a(nz);
  std::vector<int> st(n + 1), ri(nz);
  std::vector<char> t(m + 1);
  int sense = 1;
  double constant = 0.0;
  PMgetLPData(one, &sense, &constant, c.data(), b.data(), t.data(), st.data(), nullptr, a.data(),
              ri.data(), l.data(), u.data());
  PMdeleteModel(&one);
  for (int j = 0; j < n; ++j) {
    for (int k = st[j]; k < st[j + 1]; ++k) {
      s->a.push_back(a[k]);
      s->rows.push_back(ri[k] + s->m);
    }
    s->starts.push_back(static_cast<int>(s->a.size()));
  }
  s->c.insert(s->c.end(), c.begin(), c.end());
  s->l.insert(s->l.end(), l.begin(), l.end());
  s->u.insert(s->u.end(), u.begin(), u.end());
  s->b.insert(s->b.end(), b.begin(), b.end());
  s->types.insert(s->types.end(), t.begin(), t.begin() + m);
  s->m += m;
  s->n += n;
  s->constant += constant;
  return true;
}

int load(pPMmodel model, Lp& s) {
  std::vector<char> t = s.types;
  t.push_back('\0');
  return PMloadLPData(model, s.m, s.n, s.sense, s.constant, s.c.data(), s.b.data(), t.data(),
                      static_cast<int>(s.a.size()), s.starts.data(), nullptr, s.a.data(),
                      s.rows.data(), s.l.data(), s.u.data());
}

double run_clp(const std::string& file) {
  std::vector<std::string> args{"clp", file, "-dualsimplex"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  const auto t0 = Clock::now();
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, "clp", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1.0;
  int st = 0;
  waitpid(pid, &st, 0);
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

}  // namespace

int main() {
  std::vector<std::string> names{"afiro", "adlittle", "kb2",  "sc50a",
                                 "sc105", "blend",    "share2b", "stocfor1"};
  if (const char* list = std::getenv("PEMLO_BENCH_DECOMP_MODELS")) {
    names.clear();
    std::stringstream ss(list);
    for (std::string item; std::getline(ss, item, ',');) names.push_back(item);
  }
  int error = 0;
  pPMenv env = PMcreateEnvProdCodeMask(&error, nullptr, nullptr, nullptr, PM_ENVFLAG_NO_ZEFTA);
  if (!env) return 1;
  Lp stacked;
  double expected = 0.0;
  for (const std::string& name : names) {
    if (!append(env, name, &stacked)) {
      std::printf("cannot read %s (shared data missing?)\n", name.c_str());
      return 0;
    }
    expected += reference(name);
  }
  char tmpl[] = "/tmp/pemlo-bench-decompXXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const std::string file = std::string(tmpl) + "/stacked.mps";
  pPMmodel writer = PMcreateModel(env, &error);
  load(writer, stacked);
  PMwriteMPSFile(writer, file.c_str(), 0);
  PMdeleteModel(&writer);

  const double clp = run_clp(file);
  std::printf("%d models, %d rows, %d columns; reference sum %.10g\n",
              static_cast<int>(names.size()), stacked.m, stacked.n, expected);
  std::printf("%-22s %10s %18s %8s\n", "solver", "seconds", "objective", "ratio");
  std::printf("%-22s %10.3f %18s %8s\n", "clp -dualsimplex", clp, "-", "1.00");
  for (int threads : {1, 4}) {
    pPMmodel model = PMcreateModel(env, &error);
    load(model, stacked);
    PMsetModelIntParameter(model, PM_IPARAM_DECOMPOSITION_TYPE, 2);
    PMsetModelIntParameter(model, PM_IPARAM_NUM_THREADS, threads);
    const auto t0 = Clock::now();
    int status = 0;
    const int rc = PMoptimize(model, 0, &status);
    const double secs = std::chrono::duration<double>(Clock::now() - t0).count();
    double obj = 0.0;
    PMgetInfo(model, PM_DINFO_POBJ, &obj);
    char label[64];
    std::snprintf(label, sizeof label, "decomposed, %d thr%s", threads, rc ? " (err)" : "");
    std::printf("%-22s %10.3f %18.10g %8.2f\n", label, secs, obj, clp > 0 ? secs / clp : 0.0);
    PMdeleteModel(&model);
  }
  std::remove(file.c_str());
  rmdir(tmpl);
  PMdeleteEnv(&env);
  return 0;
}

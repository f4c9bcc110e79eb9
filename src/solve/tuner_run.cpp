// Tuner run and results: PMrunTuner builds the parameter pool (a baseline
// with the environment's values and max_parsets alternatives in which the
// static groups fix some parameters and the dynamic ones are drawn from a
// seeded generator), reads the instances, solves every instance under every
// configuration (serially or on OpenMP threads, each with its own model
// copies), keeps the best result per instance and criterion and the
// averages; PMgetTunerResult, PMdisplayTunerResults and
// PMwriteTunerParameters report them.
//
// Everything a run would refuse (an unknown or out-of-bounds static value,
// a bad group key, a criterion outside 0..4, a parameter that a model does
// not accept) is refused before the first solve.
#include <fcntl.h>
#include <omp.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/api_guard.h"
#include "core/containers/hash.h"
#include "core/env.h"
#include "core/fortran/fortran_targets.h"
#include "core/param/param_table.h"
#include "solve/tuner.h"
#include "solve/tuner_internal.h"

namespace pm {
namespace {

constexpr int kNotRun = 2147483647;
constexpr int kNoConfig = -2147483647;

double option_number(const TunerRecord* t, const char* key) {
  const auto it = t->options.find(key);
  if (it == t->options.end() || it->second.empty()) return -99;
  return std::strtod(it->second.c_str(), nullptr);
}
std::string option_text(const TunerRecord* t, const char* key) {
  const auto it = t->options.find(key);
  return it == t->options.end() || it->second.size() < 2 ? std::string() : it->second;
}

bool usable(int status) { return status == 1 || status == 2 || status == 5 || status == 7 || status == 8; }
bool type_two(int status) { return status == 3 || status == 4 || status == 6; }

void init_result(TunerResult* r, int instance, int config, int max_parsets) {
  r->obj = 1e30;
  r->bound = -1e30;
  r->cputime = r->absgap = r->relgap = 1e30;
  for (int k = 0; k < 5; ++k) r->best[k] = config == max_parsets + 1 ? max_parsets : kNoConfig;
  r->best[5] = 0;
  r->status = r->error = kNotRun;
  r->instance = instance;
  r->config = config;
}

// Merges result c of configuration k into best record b (sense 1; strict
// comparisons, so an earlier configuration keeps a tie).
void merge_result(TunerResult* b, const TunerResult& c, int k) {
  if (b->obj > c.obj && usable(c.status)) b->obj = c.obj, b->best[0] = k;
  const bool faster = b->cputime > c.cputime;
  if (usable(b->status)) {
    if (faster && usable(c.status)) b->cputime = c.cputime, b->best[1] = k;
  } else if (type_two(b->status)) {
    if (faster && type_two(c.status)) b->cputime = c.cputime, b->best[1] = k;
  } else if (faster && c.status >= 1 && c.status <= 8) {
    b->cputime = c.cputime, b->best[1] = k;
  }
  bool go_on = true;
  if (b->absgap > c.absgap) {
    if (usable(c.status)) b->absgap = c.absgap, b->best[2] = k;
    else go_on = false;
  }
  if (go_on && b->relgap > c.relgap) {
    if (usable(c.status)) b->relgap = c.relgap, b->best[3] = k;
    else go_on = false;
  }
  if (go_on && b->bound < c.bound && usable(c.status)) b->bound = c.bound, b->best[4] = k;
  bool replace = false;
  if (c.status == 1 || c.status == 2 || c.status == 8) replace = true;
  else if ((c.status == 5 || c.status == 7) && !usable(b->status)) replace = true;
  else if (type_two(c.status) && !(b->status >= 1 && b->status <= 8)) replace = true;
  if (replace) {
    b->status = c.status;
    if (b->error != 0 && (c.error == 0 || b->error == kNotRun)) b->error = c.error;
  }
}

// The per-solve update of an instance's best record.
void update_best(TunerRecord* t, int instance, const TunerResult& c, int k) {
  std::vector<TunerResult>& row = t->results[static_cast<std::size_t>(instance)];
  TunerResult* b = &row[static_cast<std::size_t>(t->max_parsets) + 1];
  if (type_two(b->status) && usable(c.status)) {
    for (int j = 0; j <= t->max_parsets; ++j) {
      TunerResult& r = row[static_cast<std::size_t>(j)];
      if (&r != &c && type_two(r.status)) {
        init_result(&r, instance, j, t->max_parsets);
        r.status = 12;
        r.error = PMERR_NUMERIC_INSTABILITY;
      }
    }
    init_result(b, instance, t->max_parsets + 1, t->max_parsets);
    merge_result(b, c, k);
    for (int j = 0; j <= t->max_parsets; ++j) merge_result(b, row[static_cast<std::size_t>(j)], j);
    return;
  }
  merge_result(b, c, k);
}

// Random value of a row that no static group fixes (a fixed seed gives the
// same pool).
double draw_value(const TunerParam& p, std::mt19937_64& rng) {
  const bool is_int = p.type == PM_INT_PARAMETER_TYPE;
  for (int pass = 0; pass < 1000; ++pass) {
    double v;
    if (p.cls & kTunerBitMask) {
      // one bit of the default mask flipped
      const int r = std::uniform_int_distribution<int>(1, 31)(rng);
      v = static_cast<double>(static_cast<int>(p.dflt) ^ (1 << (r - 1)));
    } else if ((p.cls & kTunerLogScale) && p.step > 1.0) {
      const double eps = std::ldexp(1.0, -52);
      const int lo = static_cast<int>(std::floor(std::log(std::max(p.lower, 0.0) + eps) / std::log(p.step)));
      const int hi = static_cast<int>(std::floor(std::log(std::max(p.upper, 0.0) + eps) / std::log(p.step)));
      const int e = std::uniform_int_distribution<int>(std::min(lo, hi), std::max(lo, hi))(rng);
      v = std::pow(p.step, e);
      if (is_int) v = std::trunc(v);
    } else if (is_int) {
      if (p.upper < 2147483647.0) {
        v = static_cast<double>(std::uniform_int_distribution<long long>(
            static_cast<long long>(p.lower), static_cast<long long>(p.upper))(rng));
      } else {
        const int y = std::uniform_int_distribution<int>(1, 10)(rng);
        const double u = std::uniform_real_distribution<double>(0.0, 1.0)(rng);
        v = std::trunc(u > 0.5 ? p.dflt + p.step * y : p.dflt - p.step * y);
      }
    } else if (p.upper < 1e30) {
      v = p.lower + (p.upper - p.lower) * std::uniform_real_distribution<double>(0.0, 1.0)(rng);
    } else {
      v = p.dflt + p.step * std::uniform_int_distribution<int>(1, 10)(rng);
    }
    if (v >= p.lower && v <= p.upper) return v;
  }
  return p.dflt;
}

std::uint64_t set_hash(const std::vector<double>& values) {
  return values.empty() ? 0 : pmi_hash64(values.data(), values.size() * sizeof(double));
}

// Sets configuration k on a model: 0, or the first refusal.
int load_parset(const TunerRecord* t, pPMmodel model, int k) {
  const std::vector<double>& values = t->parsets[static_cast<std::size_t>(k)];
  for (std::size_t p = 0; p < t->params.size(); ++p) {
    const TunerParam& param = t->params[p];
    const int rc = param.type == PM_INT_PARAMETER_TYPE
                       ? PMsetModelIntParameter(model, param.id, static_cast<int>(values[p]))
                       : PMsetModelDouParameter(model, param.id, values[p]);
    if (rc) return rc;
  }
  return 0;
}

// Solves one model under the time limit; fills status and the result.
int solve_wrap(pPMmodel model, double time_limit, TunerResult* r) {
  int nv = 0, ncont = 0, qc = 0, nlp = 0, nlpobj = 0, cone = 0;
  PMgetInfo(model, PM_IINFO_NUM_VARS, &nv);
  PMgetInfo(model, PM_IINFO_NUM_CONT, &ncont);
  PMgetInfo(model, PM_IINFO_NUM_QC_NONZ, &qc);
  PMgetInfo(model, PM_IINFO_NUM_NLP_NONZ, &nlp);
  PMgetInfo(model, PM_IINFO_NUM_NLPOBJ_NONZ, &nlpobj);
  PMgetInfo(model, PM_IINFO_NUM_CONE_NONZ, &cone);
  PMfreeSolverMemory(model);
  PMfreeSolutionMemory(model);
  int method = 0;
  PMgetModelIntParameter(model, PM_IPARAM_SOLVER_METHOD, &method);
  int status = 12, rc = 0;
  if (nv != ncont) {
    PMsetModelIntParameter(model, PM_IPARAM_LP_PRINTLEVEL, 0);
    rc = PMsolveMIP(model, &status);
  } else {
    PMsetModelDouParameter(model, PM_DPARAM_SOLVER_TIMLMT, time_limit);
    // a pure LP under method 7 (global) is solved as an LP
    const int lp_method = nlp + nlpobj > 0 ? 4 : (cone > 0 || qc > 0) ? 3 : (method == 7 ? 0 : method);
    rc = PMoptimize(model, lp_method, &status);
  }
  r->status = status;
  r->error = rc;
  int elapsed = 0;
  PMgetInfo(model, PM_DINFO_POBJ, &r->obj);
  PMgetInfo(model, PM_DINFO_DOBJ, &r->bound);
  PMgetInfo(model, PM_IINFO_ELAPSED_TIME, &elapsed);
  r->cputime = elapsed;
  r->absgap = r->obj - r->bound;
  r->relgap = (r->obj - r->bound) / (r->bound + 1.0);
  return rc;
}

int read_instance(EnvRecord* env, const TunerInstance& inst, pPMmodel* out) {
  int rc = 0;
  if (inst.host) {
    *out = PMcopyModel(inst.host, &rc);
    return *out ? 0 : (rc ? rc : PMERR_OUT_OF_MEMORY);
  }
  *out = PMcreateModel(env, &rc);
  if (!*out) return rc ? rc : PMERR_OUT_OF_MEMORY;
  const std::string& f = inst.name;
  auto has = [&](const char* a, const char* b) {
    return f.find(a) != std::string::npos || f.find(b) != std::string::npos;
  };
  if (has(".rur", ".RUR")) {
    rc = PMreadPEMLOFile(*out, f.c_str());
  } else if (has(".mps", ".MPS")) {
    rc = PMreadMPSFile(*out, f.c_str(), 0);
    if (rc == PMERR_BAD_MODEL_FILE) {
      PMdeleteModel(out);
      *out = PMcreateModel(env, &rc);
      if (!*out) return rc ? rc : PMERR_OUT_OF_MEMORY;
      rc = PMreadMPSFile(*out, f.c_str(), 1);
    }
  } else if (has(".mpi", ".MPI")) {
    rc = PMreadMPIFile(*out, f.c_str());
  } else if (has(".lp", ".LP")) {
    rc = PMreadLPFile(*out, f.c_str());
  } else {
    rc = PMERR_CANNOT_OPEN_FILE;
  }
  if (rc) PMdeleteModel(out);
  return rc;
}

// Turns a maximization into the minimization of the negated objective.
int to_minimization(pPMmodel model) {
  int nv = 0;
  if (int rc = PMgetInfo(model, PM_IINFO_NUM_VARS, &nv)) return rc;
  std::vector<double> c(static_cast<std::size_t>(nv) + 1);
  std::vector<int> idx(static_cast<std::size_t>(nv) + 1);
  int sense = 0;
  double constant = 0;
  if (int rc = PMgetLPData(model, &sense, &constant, c.data(), nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr))
    return rc;
  for (int j = 0; j < nv; ++j) c[static_cast<std::size_t>(j)] = -c[static_cast<std::size_t>(j)], idx[static_cast<std::size_t>(j)] = j;
  if (int rc = PMmodifyObjective(model, nv, idx.data(), c.data())) return rc;
  if (int rc = PMmodifyObjConstant(model, -constant)) return rc;
  return PMsetModelIntParameter(model, PM_IPARAM_OBJSENSE, 1);
}

// Opens an output file for writing without following a symbolic link.
std::FILE* open_output(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return nullptr;
  std::FILE* f = fdopen(fd, "w");
  if (!f) close(fd);
  return f;
}

struct Task {
  int instance;  // instance index
  int config;    // configuration index
};

int run_tuner(EnvRecord* env) {
  TunerRecord* t = tuner_of(env);
  int level = 1;
  PMgetEnvIntParameter(env, PM_IPARAM_TUNER_PRINT_LEVEL, &level);
  t->print_level = level;
  // 3. marking
  int fresh = 0;
  if (int rc = tuner_mark_params(env, &fresh)) return rc;
  const int table_rows = gss_count_items(env->AllPamItems);
  t->params.clear();
  for (int k = 0; k < table_rows; ++k) {
    const PamItem& row = env->AllPamItems[k];
    if (!(row.xxx_class & PM_PARCLASS_TUNPAR)) continue;
    t->params.push_back({row.xxx_id, row.xxx_szid, row.xxx_type, row.xxx_class, row.xxx_min,
                         row.xxx_max, row.xxx_dfl, row.xxx_step});
  }
  t->nparxxx = static_cast<int>(t->params.size());
  if (t->nparxxx == 0) return PMERR_INFO_NOT_AVAILABLE;
  // 5.-10. options
  int groups = static_cast<int>(t->zstatic.size());
  if (groups < 1) {
    tuner_log(env, 1, "\nWarning: 'zstatic' field is not found, 'zdynamic' will drive the run.");
    groups = 1;
  }
  t->print_level = std::max(t->print_level, static_cast<int>(option_number(t, "print_level")));
  int m = static_cast<int>(option_number(t, "max_parsets"));
  if (m < 1) {
    tuner_log(env, 1, "\nWarning: found 'max_parset':%d (solver will decide)", m);
    m = 36;
    if (t->zdynamic.empty()) {
      tuner_log(env, 1, "\nWarning: 'zdynamic' field is not found, 'zstatic' will drive the run.");
      m = groups;
    }
    tuner_log(env, 1, "\nWarning: setting 'max_parset':%d (solver's choice).", m);
  }
  if (groups >= m) {
    t->max_parsets = groups;
  } else {
    t->max_parsets = m - m % groups;
    if (m % groups)
      tuner_log(env, 1, "\nWarning: setting 'max_parset':%d (adjusted for even distribution).",
                t->max_parsets);
  }
  const double tl = option_number(t, "time_limit");
  t->time_limit = tl > 0 ? tl : 1000;
  t->nthreads = std::max(1, static_cast<int>(option_number(t, "nthreads")));
  const int trials = static_cast<int>(option_number(t, "ntrials"));
  t->ntrials = trials > 1 ? trials : 1;
  if (trials > 1) tuner_log(env, 1, "\nWarning: ignored 'ntrials':%d (not supported)", trials);
  const int criterion = static_cast<int>(option_number(t, "criterion"));
  t->criterion = criterion < 0 ? 0 : criterion;
  if (t->criterion > 4) return PMERR_INDEX_OUT_OF_RANGE;
  const int seed = static_cast<int>(option_number(t, "seed"));
  t->seed = seed < 0 ? 1031 : seed;
  // outside solvers are not bound by this build's tuner
  if (!option_text(t, "xdll").empty()) return PMERR_NOT_SUPPORTED;
  t->wparbase = option_text(t, "wparbase");
  t->tracelog = option_text(t, "tracelog");
  t->outputlog = option_text(t, "outputlog");
  const int objsense = static_cast<int>(option_number(t, "objsense"));
  t->objsense = objsense == 1 || objsense == -1 ? objsense : -99;
  // 15.-17. the pool: static groups fill sets g-1, g-1+groups, ...; the
  // rest is drawn; the baseline keeps the environment's values
  const std::size_t dim = t->params.size();
  t->parsets.assign(static_cast<std::size_t>(t->max_parsets) + 1, std::vector<double>(dim));
  for (std::size_t p = 0; p < dim; ++p) {
    const PamItem* row = env_param_row(env, t->params[p].id);
    for (auto& set : t->parsets) set[p] = row->xxx_val;
  }
  std::vector<std::vector<bool>> fixed(static_cast<std::size_t>(t->max_parsets), std::vector<bool>(dim));
  for (const auto& [key, group] : t->zstatic) {
    const int g = std::atoi(key.c_str());
    for (int k = g - 1; k < t->max_parsets; k += static_cast<int>(t->zstatic.size())) {
      for (const auto& [name, text] : group) {
        for (std::size_t p = 0; p < dim; ++p) {
          if (strcasecmp(t->params[p].name.c_str(), name.c_str())) continue;
          t->parsets[static_cast<std::size_t>(k)][p] =
              t->params[p].type == PM_INT_PARAMETER_TYPE
                  ? static_cast<double>(std::strtol(text.c_str(), nullptr, 10))
                  : std::strtod(text.c_str(), nullptr);
          fixed[static_cast<std::size_t>(k)][p] = true;
        }
      }
    }
  }
  std::mt19937_64 rng(static_cast<std::uint64_t>(t->seed));
  for (int k = 0; k < t->max_parsets; ++k)
    for (std::size_t p = 0; p < dim; ++p)
      if (!(t->params[p].cls & kTunerStatic) && !fixed[static_cast<std::size_t>(k)][p])
        t->parsets[static_cast<std::size_t>(k)][p] = draw_value(t->params[p], rng);
  tuner_log(env, 1, "\nTuner parameter pool initialized successfully (count:%d, dim:%d)",
            t->max_parsets, static_cast<int>(dim));
  t->hashes.clear();
  t->hash_set.clear();
  for (const auto& set : t->parsets) {
    t->hashes.push_back(set_hash(set));
    t->hash_set.insert(t->hashes.back());
  }
  // 19.-22. instances
  const int n = static_cast<int>(t->instances.size());
  if (n == 0) {
    tuner_log(env, 1, "\nWarning: Tuner configuration file does not contain any model instances");
    return PMERR_TUNER_NOT_SETUP;
  }
  std::vector<pPMmodel> models(static_cast<std::size_t>(n), nullptr);
  auto free_models = [&](std::vector<std::vector<pPMmodel>>* copies) {
    for (auto& row : *copies)
      for (std::size_t c = 1; c < row.size(); ++c)
        if (row[c]) PMdeleteModel(&row[c]);
    for (pPMmodel& mdl : models)
      if (mdl) PMdeleteModel(&mdl);
  };
  std::vector<std::vector<pPMmodel>> copies(static_cast<std::size_t>(n));
  t->senses.assign(static_cast<std::size_t>(n) + 1, 0);
  t->loaded.assign(static_cast<std::size_t>(n), false);
  int loaded = 0;
  for (int i = 0; i < n; ++i) {
    pPMmodel mdl = nullptr;
    const int rc = read_instance(env, t->instances[static_cast<std::size_t>(i)], &mdl);
    if (rc) {
      tuner_log(env, 1, "\nInstance #%d failed to read from '%s', error:%d", i,
                t->instances[static_cast<std::size_t>(i)].name.c_str(), rc);
      continue;
    }
    int sense = 1;
    PMgetModelIntParameter(mdl, PM_IPARAM_OBJSENSE, &sense);
    t->senses[static_cast<std::size_t>(i)] = sense;
    if (sense == -1 || t->objsense == -1) {
      if (int c = to_minimization(mdl)) {
        PMdeleteModel(&mdl);
        free_models(&copies);
        return c;
      }
    }
    // every configuration must be accepted by the model before any solve
    for (int k = 0; k <= t->max_parsets; ++k) {
      if (int c = load_parset(t, mdl, k)) {
        PMdeleteModel(&mdl);
        free_models(&copies);
        return c;
      }
    }
    models[static_cast<std::size_t>(i)] = mdl;
    t->loaded[static_cast<std::size_t>(i)] = true;
    tuner_log(env, 1, "\nInstance #%d read successfully from '%s'", i,
              t->instances[static_cast<std::size_t>(i)].name.c_str());
    ++loaded;
  }
  if (loaded == 0) {
    tuner_log(env, 1, "\nWarning: None of the instances in configuration file were loaded");
    return PMERR_TUNER_NOT_SETUP;
  }
  // 20./23. results and tasks: baselines first, then the alternatives
  t->results.assign(static_cast<std::size_t>(n) + 1,
                    std::vector<TunerResult>(static_cast<std::size_t>(t->max_parsets) + 2));
  for (int i = 0; i <= n; ++i)
    for (int k = 0; k < t->max_parsets + 2; ++k)
      init_result(&t->results[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)], i, k,
                  t->max_parsets);
  std::vector<Task> tasks;
  for (int i = 0; i < n; ++i)
    if (models[static_cast<std::size_t>(i)]) tasks.push_back({i, t->max_parsets});
  for (int i = 0; i < n; ++i)
    if (models[static_cast<std::size_t>(i)])
      for (int k = 0; k < t->max_parsets; ++k) tasks.push_back({i, k});
  const int threads = t->nthreads;
  for (int i = 0; i < n; ++i) {
    if (!models[static_cast<std::size_t>(i)]) continue;
    copies[static_cast<std::size_t>(i)].assign(static_cast<std::size_t>(threads), nullptr);
    copies[static_cast<std::size_t>(i)][0] = models[static_cast<std::size_t>(i)];
    for (int c = 1; c < threads; ++c) {
      int rc = 0;
      copies[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)] =
          PMcopyModel(models[static_cast<std::size_t>(i)], &rc);
      if (!copies[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)]) {
        free_models(&copies);
        return rc ? rc : PMERR_OUT_OF_MEMORY;
      }
    }
  }
  std::FILE* trace = t->tracelog.empty() ? nullptr : open_output(t->tracelog);
  // 24. the solves; each task writes only its own result record
  int stop = 0;
  const int total = static_cast<int>(tasks.size());
  auto do_task = [&](int thread, const Task& task) {
    pPMmodel mdl = copies[static_cast<std::size_t>(task.instance)][static_cast<std::size_t>(thread)];
    TunerResult& r = t->results[static_cast<std::size_t>(task.instance)][static_cast<std::size_t>(task.config)];
    load_parset(t, mdl, task.config);
    const int rc = solve_wrap(mdl, t->time_limit, &r);
    return rc == PMERR_USER_INTERRUPT ? rc : 0;
  };
  if (threads <= 1) {
    for (const Task& task : tasks) {
      if ((stop = do_task(0, task)) != 0) break;
      TunerResult& r = t->results[static_cast<std::size_t>(task.instance)][static_cast<std::size_t>(task.config)];
      if (r.status < 11 || r.status > 14) update_best(t, task.instance, r, task.config);
      if (trace) std::fprintf(trace, "%d, %d, %d, %.17g, %lx\n", task.instance, task.config, r.status, r.obj,
                              static_cast<unsigned long>(t->hashes[static_cast<std::size_t>(task.config)]));
    }
  } else {
    omp_set_num_threads(threads);
#pragma omp parallel num_threads(threads)
    {
      const int thread = omp_get_thread_num();
      const int team = omp_get_num_threads();
      const int base = total / team, extra = total % team;
      const int first = thread * base + std::min(thread, extra);
      const int last = first + base + (thread < extra ? 1 : 0);
      for (int k = first; k < last; ++k) {
        int stopped;
#pragma omp atomic read
        stopped = stop;
        if (stopped) continue;
        const int rc = do_task(thread, tasks[static_cast<std::size_t>(k)]);
#pragma omp critical
        {
          if (rc) stop = rc;
          const Task& task = tasks[static_cast<std::size_t>(k)];
          TunerResult& r = t->results[static_cast<std::size_t>(task.instance)][static_cast<std::size_t>(task.config)];
          if (!rc && (r.status < 11 || r.status > 14)) update_best(t, task.instance, r, task.config);
        }
      }
    }
    // the best records are merged again in task order, so the outcome does
    // not depend on the order in which the threads finished
    for (int i = 0; i < n; ++i)
      init_result(&t->results[static_cast<std::size_t>(i)][static_cast<std::size_t>(t->max_parsets) + 1], i,
                  t->max_parsets + 1, t->max_parsets);
    for (const Task& task : tasks) {
      TunerResult& r = t->results[static_cast<std::size_t>(task.instance)][static_cast<std::size_t>(task.config)];
      if (r.status != kNotRun && (r.status < 11 || r.status > 14)) update_best(t, task.instance, r, task.config);
    }
  }
  if (trace) std::fclose(trace);
  // 25. senses
  int maxima = 0, minima = 0;
  for (int i = 0; i < n; ++i)
    if (models[static_cast<std::size_t>(i)]) (t->senses[static_cast<std::size_t>(i)] == -1 ? maxima : minima)++;
  if (maxima && minima)
    tuner_log(env, 0, "\nWarning: Instances have different objective senses, #min%d, #max:%d", minima, maxima);
  if (maxima) tuner_log(env, 0, "\nWarning: All maximization instances were converted to minimization");
  // 26. averages over the loaded instances
  std::vector<TunerResult>& avg = t->results[static_cast<std::size_t>(n)];
  init_result(&avg[static_cast<std::size_t>(t->max_parsets) + 1], n, t->max_parsets + 1, t->max_parsets);
  for (int k = 0; k <= t->max_parsets; ++k) {
    TunerResult& a = avg[static_cast<std::size_t>(k)];
    init_result(&a, n, k, t->max_parsets);
    a.obj = 1e30;
    a.bound = -1e30;
    a.absgap = 1e30;
    a.cputime = 0;
    a.relgap = 0;
    for (int i = 0; i < n; ++i) {
      if (!models[static_cast<std::size_t>(i)]) continue;
      a.cputime += t->results[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)].cputime;
      a.relgap += t->results[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)].relgap;
      a.status = 1;
      a.error = 0;
    }
    a.cputime /= loaded;
    a.relgap /= loaded;
    merge_result(&avg[static_cast<std::size_t>(t->max_parsets) + 1], a, k);
  }
  if (static_cast<int>(t->hash_set.size()) < t->max_parsets)
    tuner_log(env, 1, "\nWarning: unique configurations: %d < %d", static_cast<int>(t->hash_set.size()),
              t->max_parsets);
  free_models(&copies);
  int rc = stop;
  if (!t->wparbase.empty() && rc == 0) {
    rc = PMwriteTunerParameters(env, (t->wparbase + ".cputime").c_str(), -1, 1);
    if (rc == 0) rc = PMwriteTunerParameters(env, (t->wparbase + ".relgap").c_str(), -1, 3);
  }
  return rc;
}

// The result row of an instance (the averages for an index outside 0..n-1)
// and the record of a configuration (the best record outside 0..max_parsets).
const TunerResult* result_of(const TunerRecord* t, int instance, int config) {
  const int n = static_cast<int>(t->results.size()) - 1;
  if (n < 0) return nullptr;
  const int i = instance < 0 || instance >= n ? n : instance;
  const int k = config < 0 || config > t->max_parsets ? t->max_parsets + 1 : config;
  return &t->results[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)];
}

}  // namespace
}  // namespace pm

extern "C" PM_API int PMrunTuner(pPMenv pEnv) {
  if (!pEnv) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::run_tuner(pEnv); });
}

extern "C" PM_API int PMrunTunerFile(pPMenv pEnv, const char* szJsonFile) {
  if (!pEnv) return PMERR_NULL_POINTER;
  // the JSON configuration loader is not part of this build
  if (!pEnv->tuner || pEnv->tuner->nparxxx == 0) return PMERR_NOT_SUPPORTED;
  (void)szJsonFile;
  return PMrunTuner(pEnv);
}

extern "C" PM_API int PMrunTunerString(pPMenv pEnv, const char* szJsonString) {
  if (!pEnv || !szJsonString) return PMERR_NULL_POINTER;
  if (!pEnv->tuner || pEnv->tuner->nparxxx == 0) return PMERR_NOT_SUPPORTED;
  return PMrunTuner(pEnv);
}

extern "C" PM_API int PMgetTunerResult(pPMenv pEnv, const char* szkey, int jInstance, int kConfig,
                                       double* pdValue) {
  if (!pEnv || !pdValue || !szkey) return PMERR_NULL_POINTER;
  const TunerRecord* t = pEnv->tuner;
  if (!t || t->nparxxx == 0) return PMERR_TUNER_NOT_SETUP;
  const TunerResult* r = pm::result_of(t, jInstance, kConfig);
  if (!r) return PMERR_INFO_NOT_AVAILABLE;
  const int n = static_cast<int>(t->results.size()) - 1;
  const bool averages = jInstance < 0 || jInstance >= n;
  *pdValue = 1e30;
  const int criterion = std::min(4, std::abs(t->criterion));
  if (!strcasecmp(szkey, "obj")) *pdValue = r->obj;
  else if (!strcasecmp(szkey, "absgap")) *pdValue = r->absgap;
  else if (!strcasecmp(szkey, "bestbound")) *pdValue = r->bound;
  else if (!strcasecmp(szkey, "relgap")) *pdValue = r->relgap;
  else if (!strcasecmp(szkey, "cputime")) *pdValue = r->cputime;
  else if (!strcasecmp(szkey, "bestcfg"))
    *pdValue = averages ? r->best[jInstance == -1 ? 1 : jInstance == -3 ? 3 : criterion] : r->best[criterion];
  else if (!strcasecmp(szkey, "status")) *pdValue = r->status;
  else if (!strcasecmp(szkey, "opterr")) *pdValue = r->error;
  else return PMERR_INFO_NOT_AVAILABLE;
  if (averages && n > 1 &&
      (!strcasecmp(szkey, "obj") || !strcasecmp(szkey, "absgap") || !strcasecmp(szkey, "bestbound")))
    return PMERR_INFO_NOT_AVAILABLE;
  return 0;
}

extern "C" PM_API int PMdisplayTunerResults(pPMenv pEnv) {
  if (!pEnv) return PMERR_NULL_POINTER;
  const TunerRecord* t = pEnv->tuner;
  if (!t || t->nparxxx == 0) return PMERR_TUNER_NOT_SETUP;
  if (t->results.empty()) return PMERR_INFO_NOT_AVAILABLE;
  std::fflush(stdout);
  const char* header = "\n%-12s %4s %7s %6s %13s %13s %10s %10s %10s %10s";
  std::printf("\n\nTuner results for each instance:");
  std::printf(header, "Ver", "Inst", "status", "opterr", "obj", "bound", "gap", "rgap", "cputime", "bestcfg");
  const int n = static_cast<int>(t->results.size()) - 1;
  for (int i = 0; i < n; ++i) {
    const TunerResult& b = t->results[static_cast<std::size_t>(i)][static_cast<std::size_t>(t->max_parsets) + 1];
    if (b.status == 2147483647) continue;
    std::printf("\n%-12s %4d %7d %6d %13g %13g %10.2e %10.2e %10.2f %10d", "16.0", i, b.status, b.error, b.obj,
                b.bound, b.absgap, b.relgap, b.cputime, b.best[std::min(4, std::abs(t->criterion))]);
  }
  std::printf("\n");
  std::fflush(stdout);
  return 0;
}

extern "C" PM_API int PMwriteTunerParameters(pPMenv pEnv, const char* szFile, int jInstance,
                                             int mCriterion) {
  if (!pEnv || !szFile) return PMERR_NULL_POINTER;
  const TunerRecord* t = pEnv->tuner;
  if (!t || t->nparxxx == 0) return PMERR_TUNER_NOT_SETUP;
  const int n = static_cast<int>(t->results.size()) - 1;
  if (n < 0) return PMERR_INFO_NOT_AVAILABLE;
  if (jInstance >= n || mCriterion == -2 || mCriterion < -3 || mCriterion > 4)
    return PMERR_INDEX_OUT_OF_RANGE;
  const int criterion = mCriterion < 0 ? t->criterion : mCriterion;
  const TunerResult* b = pm::result_of(t, jInstance, -1);
  const int k = b->best[criterion];
  if (k < 0 || k > t->max_parsets) {
    pm::tuner_log(pEnv, 1, "\nWarning: best config is not available, kConfig:%d", k);
    return 0;
  }
  std::FILE* f = pm::open_output(szFile);
  if (!f) return PMERR_CANNOT_OPEN_FILE;
  std::fprintf(f, "!!!!!!!!!!!!!!!!!!!!!!\n!Parameter file\n!Generated by PEMLO tuner tool, version %d.%d.%d\n"
                  "!!!!!!!!!!!!!!!!!!!!!!\n", 16, 0, 68);
  for (std::size_t p = 0; p < t->params.size(); ++p) {
    const double v = t->parsets[static_cast<std::size_t>(k)][p];
    if (t->params[p].type == PM_INT_PARAMETER_TYPE)
      std::fprintf(f, "\n%-32s = %15d ", t->params[p].name.c_str(), static_cast<int>(v));
    else
      std::fprintf(f, "\n%-32s = %15.17g ", t->params[p].name.c_str(), v);
  }
  const bool failed = std::ferror(f) != 0;
  if (std::fclose(f) != 0 || failed) return PMERR_CANNOT_OPEN_FILE;
  pm::tuner_log(pEnv, 1, "\nParameter config[%d] is exported as '%s'", k, szFile);
  return 0;
}

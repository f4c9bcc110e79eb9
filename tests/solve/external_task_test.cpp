// The task route to an outside solver: a test-only Clp driver (kind 8)
// solves netlib models through PMoptimize to their reference objectives,
// and a scripted driver shows how statuses, bases, parameters and stop
// requests of an outside run are taken over.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "block_models.h"
#include "clp_task_driver.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "solve/external.h"
#include "solve_fixture.h"

namespace {

// Largest violation of the model's rows and bounds at the stored solution.
double Violation(const solve_test::LpData& d, pPMmodel model) {
  std::vector<double> x(d.n);
  EXPECT_EQ(PMgetPrimalSolution(model, x.data()), 0);
  std::vector<double> ax(d.m, 0.0);
  double worst = 0.0;
  for (int j = 0; j < d.n; ++j) {
    worst = std::max({worst, d.l[j] - x[j], x[j] - d.u[j]});
    for (int k = d.starts[j]; k < d.starts[j + 1]; ++k) ax[d.rows[k]] += d.a[k] * x[j];
  }
  std::vector<double> r(d.m + 1, 0.0);
  if (PMgetRangeData(model, r.data()) != 0) r.assign(d.m + 1, 0.0);
  for (int i = 0; i < d.m; ++i) {
    double lo = -1e30, hi = 1e30;
    const double rr = r[i] != 0.0 && std::fabs(r[i]) < 1e30 ? r[i] : 0.0;
    if (d.types[i] == 'L') { hi = d.b[i]; lo = rr ? d.b[i] - std::fabs(rr) : -1e30; }
    if (d.types[i] == 'G') { lo = d.b[i]; hi = rr ? d.b[i] + std::fabs(rr) : 1e30; }
    if (d.types[i] == 'E') { lo = d.b[i] + std::min(rr, 0.0); hi = d.b[i] + std::max(rr, 0.0); }
    worst = std::max({worst, lo - ax[i], ax[i] - hi});
  }
  return worst;
}

class ClpTaskTest : public solve_test::SolveTest {
 protected:
  void SetUp() override {
    SolveTest::SetUp();
    clp_driver::counters() = {};
    ASSERT_EQ(clp_driver::Install(env_, 8), 0);
  }
};

TEST_F(ClpTaskTest, NetlibModelsSolveToReference) {
  if (!solve_test::HaveSharedData()) GTEST_SKIP() << "no shared data";
  for (const char* name : {"afiro", "adlittle", "kb2", "sc50a", "boeing2"}) {
    for (int method : {0, 3}) {
      SCOPED_TRACE(std::string(name) + " method " + std::to_string(method));
      pPMmodel model = Extra();
      const std::string file = solve_test::SharedData() + "/netlib/" + name + ".mps.gz";
      ASSERT_EQ(PMreadMPSFile(model, file.c_str(), 1), 0);
      solve_test::LpData d;
      ASSERT_EQ(solve_test::ReadLp(model, &d, false), 0);
      ASSERT_EQ(PMsetModelIntParameter(model, PM_IPARAM_SPLEX_USE_EXTERNAL, 8), 0);
      int status = 0;
      ASSERT_EQ(PMoptimize(model, method, &status), 0);
      EXPECT_EQ(status, PM_STATUS_BASIC_OPTIMAL);
      double obj = 0.0;
      int basic = 0;
      PMgetInfo(model, PM_DINFO_POBJ, &obj);
      PMgetInfo(model, PM_IINFO_BASIC_STATUS, &basic);
      const double ref = solve_test::NetlibReference(name);
      EXPECT_NEAR(obj, ref, 1e-6 * std::max(1.0, std::fabs(ref)));
      EXPECT_EQ(basic, PM_STATUS_BASIC_OPTIMAL);
      EXPECT_LT(Violation(d, model), 1e-6);
    }
  }
}

TEST_F(ClpTaskTest, TaskIsKeptAndDeletedOnce) {
  solve_test::DenseLp lp{"two", 1, {{1, 1}, {1, -1}}, {'G', 'L'}, {2, 1}, {1, 2},
                         {0, 0}, {10, 10}, 2, 2.5};
  ASSERT_EQ(lp.load(model_), 0);
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_SPLEX_USE_EXTERNAL, 8), 0);
  int status = 0;
  ASSERT_EQ(PMoptimize(model_, 2, &status), 0);
  ASSERT_EQ(PMoptimize(model_, 2, &status), 0);
  EXPECT_EQ(clp_driver::counters().created, 1);
  EXPECT_EQ(clp_driver::counters().optimized, 2);
  double obj = 0.0;
  PMgetInfo(model_, PM_DINFO_POBJ, &obj);
  EXPECT_NEAR(obj, 2.5, 1e-9);  // x = (1.5, 0.5), where both rows are tight
  ASSERT_EQ(PMfreeSolverMemory(model_), 0);
  ASSERT_EQ(PMfreeSolverMemory(model_), 0);
  EXPECT_EQ(clp_driver::counters().deleted, 1);
}

// ---- scripted outside runs ----

struct Script {
  int optimize_rc = 0;
  int model_status = 2, primal_status = 2, dual_status = 1, basis_status = 2;
  std::vector<int> cstat, rstat;
  std::vector<double> x, slacks;
  std::vector<std::pair<int, double>> dou_params;  // what the task received
  PMcallbackFunc relay = nullptr;                   // stored by setCallback
  void* relay_data = nullptr;
};
Script& script() {
  static Script s;
  return s;
}

void* SCreate(pPMmodel, void*, int* error) {
  *error = 0;
  static int task = 0;
  return &task;
}
int SDelete(void** task) {
  *task = nullptr;
  return 0;
}
int SLoad(pPMmodel, void*, int, int, int, double, double*, double*, char*, int, int*, int*,
          double*, int*, double*, double*) {
  return 0;
}
int SBasis(pPMmodel, void*, int*, int*) { return 0; }
int SInt(pPMmodel, void*, int, int) { return 0; }
int SDou(pPMmodel, void*, int id, double v) {
  script().dou_params.push_back({id, v});
  return 0;
}
int SOptimize(pPMmodel model, void*, int, int* status) {
  if (script().relay) script().relay(model, 2, script().relay_data);
  *status = script().model_status;
  return script().optimize_rc;
}
int SInfo(pPMmodel, void*, int, void*) { return PMERR_INFO_NOT_AVAILABLE; }
int SSolution(pPMmodel, void*, int, int* ms, int* ps, int* ds, int* bs, int* cstat, int* rstat,
              double* x, double* slacks, double* y, double* dj, double* pobj, double* dobj,
              double* pinf, double* dinf) {
  const Script& s = script();
  *ms = s.model_status;
  *ps = s.primal_status;
  *ds = s.dual_status;
  *bs = s.basis_status;
  for (size_t j = 0; j < s.cstat.size(); ++j) {
    cstat[j] = s.cstat[j];
    x[j] = s.x[j];
    dj[j] = 0.0;
  }
  for (size_t i = 0; i < s.rstat.size(); ++i) {
    rstat[i] = s.rstat[i];
    slacks[i] = s.slacks[i];
    y[i] = 0.0;
  }
  *pobj = *dobj = 1.0;
  *pinf = *dinf = 0.0;
  return 0;
}
int SSetCallback(pPMmodel, void*, PMcallbackFunc f, void* data) {
  script().relay = f;
  script().relay_data = data;
  return 0;
}

int InstallScripted(pPMenv env, int kind) {
  using F = PMxsFunc;
  static int handle = 0;
  return PMinstalExternalSolver(
      env, kind, &handle, nullptr, reinterpret_cast<F>(SCreate), reinterpret_cast<F>(SDelete),
      reinterpret_cast<F>(SLoad), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
      nullptr, nullptr, nullptr, nullptr, nullptr, reinterpret_cast<F>(SBasis),
      reinterpret_cast<F>(SInt), reinterpret_cast<F>(SDou), reinterpret_cast<F>(SOptimize),
      reinterpret_cast<F>(SInfo), reinterpret_cast<F>(SSolution), nullptr, nullptr, nullptr,
      nullptr, nullptr, nullptr, nullptr, reinterpret_cast<F>(SSetCallback), nullptr, nullptr,
      nullptr);
}

// Two rows, three columns: x0 free, x1 and x2 in [0, 10].
struct ScriptCase {
  const char* name;
  int kind = 9, parameter = 9;
  std::function<void(Script&, pPMmodel)> prepare;
  int expected_rc = 0;
  std::function<void(pPMmodel, const std::string&)> check;
};

class ScriptedTaskTest : public solve_test::SolveTest {};

TEST_F(ScriptedTaskTest, OutsideRunsAreTakenOver) {
  const ScriptCase cases[] = {
      {"kind mismatch", 9, 2, nullptr, PMERR_XSOLVER_NOT_INSTALLED,
       [](pPMmodel m, const std::string& log) {
         EXPECT_NE(log.find("vendor_id (9) does not match associated parameter (2)"),
                   std::string::npos);
         EXPECT_EQ(m->sol->model_status, 77);  // untouched
         EXPECT_EQ(m->xsolver_task, nullptr);
       }},
      {"superbasic free column at zero", 9, 9,
       [](Script& s, pPMmodel) { s.cstat = {-4, 0, -1}; s.x = {1e-7, 3, 0}; },
       0, [](pPMmodel m, const std::string&) { EXPECT_EQ(m->sol->col_basis_status[0], -3); }},
      {"superbasic free column away from zero", 9, 9,
       [](Script& s, pPMmodel) { s.cstat = {-3, 0, -1}; s.x = {0.5, 3, 0}; },
       0, [](pPMmodel m, const std::string&) {
         EXPECT_EQ(m->sol->col_basis_status[0], -4);
         EXPECT_EQ(m->sol->basis_status, 2);
       }},
      {"one basic too many", 9, 9,
       [](Script& s, pPMmodel) { s.cstat = {0, 0, 0}; },
       0, [](pPMmodel m, const std::string&) { EXPECT_EQ(m->sol->basis_status, 13); }},
      {"primal status out of range", 9, 9,
       [](Script& s, pPMmodel) { s.primal_status = 15; }, PMERR_INTERNAL_ERROR,
       [](pPMmodel m, const std::string&) {
         EXPECT_EQ(m->sol->model_status, 12);
         EXPECT_EQ(m->sol->primal_status, 13);
       }},
      {"long time limit", 9, 9,
       [](Script&, pPMmodel m) { PMsetModelDouParameter(m, PM_DPARAM_SOLVER_TIMLMT, 5000); },
       0, [](pPMmodel, const std::string&) {
         double freq = -1;
         for (auto [id, v] : script().dou_params)
           if (id == PM_DPARAM_CALLBACKFREQ) freq = v;
         EXPECT_EQ(freq, 60.0);
       }},
      {"host callback bounds the frequency", 9, 9,
       [](Script&, pPMmodel m) {
         PMsetModelDouParameter(m, PM_DPARAM_SOLVER_TIMLMT, 5000);
         PMsetModelDouParameter(m, PM_DPARAM_CALLBACKFREQ, 0.5);
         PMsetCallback(m, [](pPMmodel, int, void*) { return 0; }, nullptr);
       },
       0, [](pPMmodel, const std::string&) {
         double freq = -1;
         for (auto [id, v] : script().dou_params)
           if (id == PM_DPARAM_CALLBACKFREQ) freq = v;
         EXPECT_EQ(freq, 1.0);
       }},
      {"host stops during the run", 1, 1,
       [](Script&, pPMmodel m) {
         PMsetModelDouParameter(m, PM_DPARAM_CALLBACKFREQ, 0.0);
         PMsetCallback(m, [](pPMmodel, int, void*) { return 1; }, nullptr);
       },
       PMERR_USER_INTERRUPT, [](pPMmodel m, const std::string&) {
         EXPECT_EQ(m->sol->primal_status, 14);
       }},
  };
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.name);
    pPMenv env = nullptr;
    int error = 0;
    env = PMcreateEnvProdCodeMask(&error, nullptr, nullptr, nullptr, PM_ENVFLAG_NO_ZEFTA);
    ASSERT_EQ(error, 0);
    pPMmodel model = PMcreateModel(env, &error);
    solve_test::DenseLp lp{"s", 1, {{1, 1, 0}, {0, 1, 1}}, {'L', 'L'}, {4, 5}, {0, 1, 1},
                           {-1e30, 0, 0}, {1e30, 10, 10}, 2, 0.0};
    ASSERT_EQ(lp.load(model), 0);
    std::string log;
    PMsetModelLogfunc(
        model, [](pPMmodel, const char* line, void* d) { *static_cast<std::string*>(d) += line; },
        &log);
    script() = Script{};
    script().cstat = {-1, 0, -1};
    script().rstat = {1, -1};
    script().x = {0, 3, 0};
    script().slacks = {1, 0};
    ASSERT_EQ(InstallScripted(env, c.kind), 0);
    ASSERT_EQ(PMsetModelIntParameter(model, PM_IPARAM_SPLEX_USE_EXTERNAL, c.parameter), 0);
    ASSERT_EQ(pm::PMallocateSolution(model), 0);
    model->sol->model_status = 77;
    if (c.prepare) c.prepare(script(), model);
    EXPECT_EQ(pm::optimizeExternalTask(model, 2, 0), c.expected_rc);
    EXPECT_EQ(model->last_optim_error, c.expected_rc);
    if (c.check) c.check(model, log);
    PMdeleteModel(&model);
    PMdeleteEnv(&env);
  }
}

}  // namespace

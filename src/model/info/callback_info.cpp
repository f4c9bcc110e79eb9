// Callback information queries (see callback_info.h). PMgetCallbackInfo
// answers an information key as seen from a callback location: PMgetInfo
// plus the counts of the sub-solve that runs, or live values of the simplex
// and the progress counters. The progress keys 11700..11713 map to the keys
// of whichever solver runs (PMgetQuickbackInfo) or ran (PMgetFinalInfo).
#include "model/info/callback_info.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/api_guard.h"
#include "global/gop_pam.h"
#include "iis/iis_pam.h"
#include "model/info/info.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "model/record/xsolver_table.h"
#include "simplex/record/splex_pam.h"

namespace pm {

namespace {

constexpr int kNA = PMERR_INFO_NOT_AVAILABLE;
constexpr int kIntMax = 2147483647;

bool int_key(int key) {
  const InfoKey* k = find_info_key(key);
  return k && k->kind == InfoKeyKind::kInt;
}

// A typed result buffer large enough for any numeric key.
struct Value {
  alignas(double) unsigned char bytes[1024] = {};
  double get(int key) const {
    if (int_key(key)) {
      int v;
      std::memcpy(&v, bytes, sizeof v);
      return v;
    }
    double v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
  }
};

void store(void* out, int key, double v) {
  if (int_key(key)) {
    const double c = std::clamp(std::trunc(v), -2147483648.0, 2147483647.0);
    *static_cast<int*>(out) = static_cast<int>(c);
  } else {
    *static_cast<double*>(out) = v;
  }
}

void add(void* out, int key, double v) {
  if (int_key(key))
    store(out, key, *static_cast<int*>(out) + std::trunc(v));
  else
    *static_cast<double*>(out) += v;
}

// ----- solve-state indicators -----
const SplexPam* lp_block(const ModelRecord* m) { return m->splex_pam; }
bool mip_mode(const ModelRecord* m) { return lp_block(m) && lp_block(m)->mipmode; }
bool bnp_mode(const ModelRecord* m) { return lp_block(m) && lp_block(m)->bnpmode; }
bool nlp_sub_mode(const ModelRecord* m) { return lp_block(m) && lp_block(m)->nlpsubmode; }
bool sub_mode(const ModelRecord* m) { return m->progress_marks.subproblem_mode != 0; }
bool global_running(const ModelRecord* m) { return m->progress_marks.global_solve_running != 0; }
bool outside_solver(const ModelRecord* m) {
  return m->xsolver_task && lp_block(m) && lp_block(m)->splex_use_external;
}
// An IIS (IUS) search runs on the model while its IIS block is busy and
// the model holds the IIS (IUS) record.
bool iis_running(const ModelRecord* m) {
  return m && m->iis_pam && m->iis_pam->busy && m->iis_info;
}
bool ius_running(const ModelRecord* m) {
  return m && m->iis_pam && m->iis_pam->busy && m->ius_info && !m->iis_info;
}

int get_callback_info(ModelRecord* model, int location, int key, void* out);

// Query k at the location into a local value.
int query(ModelRecord* model, int location, int key, double* v) {
  Value buffer;
  const int rc = get_callback_info(model, location, key, buffer.bytes);
  if (rc == 0) *v = buffer.get(key);
  return rc;
}

int info(ModelRecord* model, int key, double* v) {
  Value buffer;
  const int rc = PMgetInfo(model, key, buffer.bytes);
  if (rc == 0) *v = buffer.get(key);
  return rc;
}

// Adds query(k) to out when it succeeds; a failing query's code is the result.
int add_query(ModelRecord* model, int location, int k, void* out, int key, bool integer_part) {
  double v = 0.0;
  const int rc = query(model, location, k, &v);
  if (rc) return rc;
  add(out, key, integer_part ? std::trunc(v) : v);
  return 0;
}

// The running counts (sim, bar, nlp) of step 5: which = 0, 1, 2.
int running_count(ModelRecord* model, int location, int which, void* out, int key) {
  static constexpr int kSub[3] = {22001, 22002, 22003};
  static constexpr int kPlain[3] = {11210, 11209, 11211};
  if (sub_mode(model)) return add_query(model, location, kSub[which], out, key, false);
  if (location == 6 || location == 13) return 0;  // sub-problem counts only
  return add_query(model, location, kPlain[which], out, key, false);
}

// The live simplex value standing for key k at locations 0 and 1.
int live_value(ModelRecord* model, int key, void* out) {
  if (model->progress_marks.final_result) return PMgetInfo(model, key, out);
  if (outside_solver(model)) {
    const ExternalSolverRecord* x = env_external_solver(model->env);
    if (!x || !x->getInfo) return kNA;
    Value buffer;
    const int rc = x->getInfo(model, model->xsolver_task, key, buffer.bytes);
    if (rc) return rc;
    double v = buffer.get(key);
    if (key == 11210 && model->sol) v += model->sol->sim_iter;
    store(out, key, v);
    return 0;
  }
  static constexpr int kLive[5] = {21003, 21004, 21005, 21006, 0};
  const int live = key == 11210 ? 21001 : kLive[key - 11201];
  double v = 0.0;
  if (int rc = info(model, live, &v)) return rc;
  store(out, key, v);
  return 0;
}

int step_five(ModelRecord* model, int location, int key, void* out) {
  const bool S = sub_mode(model), M = mip_mode(model);
  if (location <= 4 || location == 14) {
    if (key == 11205 && S) return PMgetInfo(model, 22005, out);
  }
  if ((location == 0 || location == 1) &&
      ((key >= 11201 && key <= 11204) || key == 11210))
    return live_value(model, key, out);
  if ((location == 2 && ((key >= 11201 && key <= 11204) || key == 11209)) ||
      (location == 3 && ((key >= 11201 && key <= 11204) || key == 11210))) {
    // The outside barrier solver answers for itself; without one the
    // result records do.
    if (outside_solver(model)) {
      const ExternalSolverRecord* x = env_external_solver(model->env);
      if (x && x->getInfo) return x->getInfo(model, model->xsolver_task, key, out);
    }
    return PMgetInfo(model, key, out);
  }
  if (int rc = PMgetInfo(model, key, out)) return rc;
  const bool nlp_form = location == 4 || location == 14;
  switch (key) {
    case 11303: case 11304: case 11305: {
      if (!M) return 0;
      if (nlp_form && key == 11303 && *static_cast<int*>(out) == kIntMax) return 0;
      if (int rc = running_count(model, location, key - 11303, out, key)) return rc;
      if (*static_cast<int*>(out) < 0) *static_cast<int*>(out) = 0;
      return 0;
    }
    case 11362: case 11363: case 11364:
      if (!M) return 0;
      if ((location == 0 || location == 1) && outside_solver(model) && !S) return 0;
      return running_count(model, location, key - 11362, out, key);
    case 11601: case 11602: case 11603:
    case 11851: case 11850: case 11852:
    case 14000: {
      const int which = key == 14000 ? 0
                        : key >= 11601 && key <= 11603 ? key - 11601
                        : key == 11851 ? 0 : key == 11850 ? 1 : 2;
      bool active;
      if (key == 14000)
        active = bnp_mode(model);
      else if (key >= 11601 && key <= 11603)
        active = global_running(model);
      else
        active = iis_running(model) || ius_running(model) || iis_running(model->owner_model) ||
                 ius_running(model->owner_model);
      if (!active) return 0;
      if (M) return add_query(model, location, 11362 + which, out, key, true);
      return running_count(model, location, which, out, key);
    }
    case 22001: case 22002: case 22003: {
      if (!S || (nlp_form && !nlp_sub_mode(model))) return 0;
      static constexpr int kPlain[3] = {11210, 11209, 11211};
      return add_query(model, location, kPlain[key - 22001], out, key, false);
    }
    case 11209: case 11210: case 11211:
      if (nlp_form && nlp_sub_mode(model)) {
        const double* acc = model->progress_marks.nlp_sub_iter;
        add(out, key, key == 11209 ? acc[0] : key == 11210 ? acc[1] : acc[2]);
      }
      return 0;
    default:
      return 0;
  }
}

int get_callback_info(ModelRecord* model, int location, int key, void* out) {
  if (!model) return PMERR_NULL_POINTER;
  if (!out) return PMERR_NULL_POINTER;
  const ProgressMarks& marks = model->progress_marks;
  switch (location) {
    case 7: case 8: case 9:
      if (key == 11800) {
        *static_cast<double*>(out) = marks.gen_percent;
        return 0;
      }
      if (key >= 11801 && key <= 11804) {
        *static_cast<int*>(out) = marks.gen_counts[key - 11801];
        return 0;
      }
      return kNA;
    case 12: {
      if (marks.presolve_mode != 1) return kNA;
      int v;
      switch (key) {
        case 11900: v = marks.presolve_changing_passes; break;
        case 11901: v = marks.presolve_last_changed; break;
        case 11902: v = marks.presolve_rows; break;
        case 11903: v = marks.presolve_cols; break;
        case 11904: v = marks.presolve_nonzeros; break;
        case 11905: v = marks.presolve_fourth; break;
        default: return kNA;
      }
      *static_cast<int*>(out) = v;
      return 0;
    }
    case 5: {
      if (int rc = PMgetInfo(model, key, out)) return rc;
      if (!mip_mode(model)) return 0;
      int source = 0;
      if (key == 11601 || key == 11851 || key == 14000) source = 11362;
      if (key == 11602 || key == 11850) source = 11363;
      if (key == 11603 || key == 11852) source = 11364;
      if (!source) return 0;
      double v = 0.0;
      if (int rc = info(model, source, &v)) return rc;
      add(out, key, std::trunc(v));
      return 0;
    }
    case 0: case 1: case 2: case 3: case 4: case 6: case 13: case 14:
      return step_five(model, location, key, out);
    default:
      return PMgetInfo(model, key, out);
  }
}

// ----- the progress keys -----

enum class Form { Global, MIP, BnP, Sub, LP, IIS, IUS };

// One way of answering a progress key.
struct Rule {
  enum Op { Key, Sum, Const, NotAvailable, KeyOr1, ActiveMsw, Seconds } op;
  int k[3];
  double value;  // Const
};

Rule key(int k) { return {Rule::Key, {k, 0, 0}, 0}; }
Rule sum(int a, int b, int c = 0) { return {Rule::Sum, {a, b, c}, 0}; }
Rule constant(double v) { return {Rule::Const, {0, 0, 0}, v}; }
Rule na() { return {Rule::NotAvailable, {0, 0, 0}, 0}; }

using Reader = int (*)(ModelRecord*, int location, int key, double* v);

int read_final(ModelRecord* model, int, int key, double* v) { return info(model, key, v); }
int read_live(ModelRecord* model, int location, int key, double* v) {
  return query(model, location, key, v);
}

// Evaluates a rule; `stop_at_failure`: a sum ends at its first failing
// part (IIS and IUS forms), else it adds the parts that succeed and
// answers the smallest code.
int evaluate(ModelRecord* model, int location, const Rule& r, Reader read, bool stop_at_failure,
             double* v) {
  *v = 0.0;
  switch (r.op) {
    case Rule::Key: return read(model, location, r.k[0], v);
    case Rule::Const: *v = r.value; return 0;
    case Rule::NotAvailable: return kNA;
    case Rule::KeyOr1:
      if (read(model, location, r.k[0], v) != 0) *v = 1.0;
      return 0;
    case Rule::Seconds: return read(model, location, 11212, v);
    case Rule::ActiveMsw: {
      int limit = 0;
      double pass = 0.0;
      if (int rc = PMgetModelIntParameter(model, 2521, &limit)) return rc;
      if (int rc = read(model, location, 11214, &pass)) return rc;
      *v = limit - pass;
      return 0;
    }
    case Rule::Sum: {
      int code = INT32_MAX;
      for (int part : r.k) {
        if (!part) continue;
        double x = 0.0;
        const int rc = read(model, location, part, &x);
        if (rc && stop_at_failure) return rc;
        if (rc == 0) *v += x;
        code = std::min(code, rc);
      }
      return code == INT32_MAX ? 0 : code;
    }
  }
  return kNA;
}

// The kind of result a finished solve left: global, MIP, multistart,
// IIS, IUS, else LP/NLP.
Form final_form(const ModelRecord* model) {
  if (model->gopsol) return Form::Global;
  if (model->mipsol) return Form::MIP;
  if (model->msw_pool) return Form::Sub;  // multistart
  if (model->iis_info) return Form::IIS;
  if (model->ius_info) return Form::IUS;
  return Form::LP;
}

Rule table_rule(bool final_table, Form form, int k, int location) {
  const int obj = location == 1 ? 11202 : 11201;
  switch (form) {
    case Form::Global:
      switch (k) {
        case 11700: return final_table ? key(11600) : key(obj);
        case 11701: return final_table ? Rule{Rule::KeyOr1, {11617, 0, 0}, 0} : key(11203);
        case 11702: return key(11600);
        case 11703: case 11712: return sum(11601, 11602, 11603);
        case 11704: return key(11604);
        case 11705: return key(11605);
        case 11706: return key(11606);
        case 11707: return key(11611);
        case 11708: return key(11614);
        case 11709: return key(11607);
        case 11710: return key(11608);
        case 11711: return final_table ? key(11711) : na();
        case 11713: return final_table ? key(11630) : na();
      }
      break;
    case Form::MIP: case Form::BnP:
      switch (k) {
        case 11700: return final_table ? key(11301) : key(obj);
        case 11701: return final_table ? Rule{Rule::KeyOr1, {11353, 0, 0}, 0} : key(11203);
        case 11702: return key(11301);
        case 11703: case 11712: return sum(11362, 11363, 11364);
        case 11704: return key(11302);
        case 11705: return key(11300);
        case 11706: return key(11308);
        case 11707: return key(11306);
        case 11708: return key(11309);
        case 11709: return form == Form::BnP ? na() : key(11308);
        case 11710: return final_table ? key(11710) : na();
        case 11711: return form == Form::BnP ? na() : key(11312);
        case 11713: return form == Form::BnP ? na() : key(11347);
      }
      break;
    case Form::Sub:  // multistart result / sub-problem
      switch (k) {
        case 11700: return final_table ? key(11213) : key(obj);
        case 11701: return final_table ? Rule{Rule::KeyOr1, {11203, 0, 0}, 0} : key(11203);
        case 11702: return key(11213);
        case 11703: case 11712:
          return final_table ? sum(11210, 11209, 11211) : sum(22001, 22002, 22003);
        case 11704: return na();
        case 11705: return key(22005);
        case 11706: return na();
        case 11707: return key(11214);
        case 11708: return {Rule::ActiveMsw, {0, 0, 0}, 0};
        case 11709: return key(11214);
        case 11710: return final_table ? key(11710) : na();
        case 11711: return na();
        case 11713: return final_table ? Rule{Rule::Seconds, {0, 0, 0}, 0} : na();
      }
      break;
    case Form::LP:
      switch (k) {
        case 11700: case 11702: return key(obj);
        case 11701: return final_table ? Rule{Rule::KeyOr1, {11203, 0, 0}, 0} : key(11203);
        case 11703: case 11712: return sum(11210, 11209, 11211);
        case 11704: return final_table ? key(11202) : na();
        case 11705: return key(11205);
        case 11706: return na();
        case 11707: return key(11214);
        case 11708: return constant(0);
        case 11709: return key(11214);
        case 11710: return final_table ? key(11710) : na();
        case 11711: return na();
        case 11713: return final_table ? Rule{Rule::Seconds, {0, 0, 0}, 0} : na();
      }
      break;
    case Form::IIS:
      switch (k) {
        case 11700: return final_table ? sum(11028, 11030) : key(obj);
        case 11701: return final_table ? constant(1.0) : key(11203);
        case 11702: return sum(11028, 11030);
        case 11703: case 11712: return sum(11851, 11850);
        case 11704: return sum(11028, 11030, 11857);
        case 11705: return constant(3);
        case 11706: return key(11858);
        case 11707: return final_table ? key(11858) : sum(11858, 11859, 11860);
        case 11708: return key(11857);
        case 11709: return key(11859);
        case 11710: return key(11860);
        case 11711: return na();
        case 11713: return final_table ? key(11856) : na();
      }
      break;
    case Form::IUS:
      switch (k) {
        case 11700: return final_table ? key(11032) : key(obj);
        case 11701: return final_table ? constant(0.0) : key(11203);
        case 11702: return final_table ? key(11032) : key(obj);
        case 11703: case 11712: return sum(11876, 11875);
        case 11704: return key(11032);
        case 11705: return constant(4);
        case 11706: return key(11883);
        case 11707: return final_table ? key(11883) : sum(11883, 11884, 11885);
        case 11708: return key(11882);
        case 11709: return key(11884);
        case 11710: return key(11885);
        case 11711: return na();
        case 11713: return final_table ? key(11881) : na();
      }
      break;
  }
  return na();
}

int answer(ModelRecord* model, int location, Form form, bool final_table, int k, void* out) {
  if (k < 11700 || k > 11713) return kNA;
  const Rule r = table_rule(final_table, form, k, location);
  // 11710 of the final table reads PMgetInfo of 11710 itself, which has no
  // value of its own: not available.
  if (r.op == Rule::Key && r.k[0] >= 11700 && r.k[0] <= 11713) return kNA;
  const bool iis_form = form == Form::IIS || form == Form::IUS;
  double v = 0.0;
  const int rc = evaluate(model, location, r, final_table ? read_final : read_live,
                          iis_form && !final_table, &v);
  if (rc) return rc;
  if (k == 11703 && (form == Form::MIP || form == Form::BnP)) v = std::min(v, 2147483647.0);
  store(out, k, v);
  return 0;
}

int quickback(ModelRecord* model, int location, int k, void* out) {
  if (!model) return PMERR_NULL_POINTER;
  if (!out) return PMERR_NULL_POINTER;
  // Stochastic models answer through the stochastic progress query, which
  // this library does not have yet; they are answered like any other model.
  ModelRecord* owner = model->owner_model;
  Form form;
  if (iis_running(model)) {
    form = Form::IIS;
  } else if (ius_running(model)) {
    form = Form::IUS;
  } else if (global_running(model)) {
    form = iis_running(owner) ? Form::IIS : ius_running(owner) ? Form::IUS : Form::Global;
  } else if (!mip_mode(model) && !bnp_mode(model) && !model->progress_marks.dual_solve_running &&
             !model->progress_marks.lp_solve_running && !model->progress_marks.lp_path_tag) {
    return PMgetFinalInfo(model, k, out);
  } else if (iis_running(owner)) {
    form = Form::IIS;
  } else if (ius_running(owner)) {
    form = Form::IUS;
  } else if (mip_mode(model)) {
    form = Form::MIP;
  } else if (bnp_mode(model)) {
    form = Form::BnP;
  } else if (sub_mode(model)) {
    form = Form::Sub;
  } else {
    form = Form::LP;
  }
  return answer(model, location, form, false, k, out);
}

}  // namespace

int PMgetFinalInfo(ModelRecord* model, int k, void* out) {
  if (!model) return PMERR_NULL_POINTER;
  if (!out) return PMERR_NULL_POINTER;
  int type = 0;
  if (int rc = PMgetInfo(model, 12952, &type)) return rc;
  return answer(model, 0, final_form(model), true, k, out);
}

int PMgetQuickbackAllInfo(ModelRecord* model, int location, ProgressRecord* r) {
  if (!model || !r) return 0;
  const double sense = model->pars.objsense == -1 ? -1.0 : 1.0;
  auto slot = [&](int key) -> int& { return r->result_codes[key - 11700]; };
  auto as_double = [&](int key, double* field, double failed) {
    double v = 0.0;
    const int rc = quickback(model, location, key, &v);
    slot(key) = rc;
    *field = rc ? failed : v;
    return rc;
  };
  auto as_int = [&](int key, int* field) {
    int v = 0;
    const int rc = quickback(model, location, key, &v);
    slot(key) = rc;
    *field = rc ? -rc : v;
    return rc;
  };
  double iterations = 0.0;
  if (as_double(11712, &iterations, 0.0) == 0) {
    r->iterations = iterations;
    r->current_iteration = static_cast<int>(std::clamp(std::trunc(iterations), -2147483648.0,
                                                       2147483647.0));
  } else {
    r->iterations = -slot(11712);
  }
  double time = 0.0;
  r->time = as_double(11713, &time, 0.0) == 0 ? time : -slot(11713);
  as_int(11705, &r->status);
  as_double(11702, &r->current_objective, sense * 1e30);
  as_double(11700, &r->sub_objective, sense * 1e30);
  as_double(11704, &r->best_bound, -sense * 1e30);
  as_double(11701, &r->sub_infeasibility, 1e30);
  as_int(11706, &r->lp_count);
  as_int(11707, &r->branch_count);
  if (as_int(11708, &r->active_count) == 0 && r->active_count < 1) r->active_count = 1;
  as_int(11709, &r->nlp_count);
  as_int(11710, &r->mip_count);
  as_int(11711, &r->cut_count);
  return 0;
}

}  // namespace pm

extern "C" PM_API int PMgetCallbackInfo(pPMmodel pModel, int nLocation, int nQuery,
                                        void* pvResult) {
  if (!pModel) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::get_callback_info(pModel, nLocation, nQuery, pvResult); });
}

extern "C" PM_API int PMgetMIPCallbackInfo(pPMmodel pModel, int nQuery, void* pvResult) {
  if (!pModel) return PMERR_NULL_POINTER;
  const bool listed = nQuery == 11203 || (nQuery >= 11300 && nQuery <= 11312) ||
                      nQuery == 11350 || nQuery == 11351 || (nQuery >= 11362 && nQuery <= 11364);
  if (!listed) return PMERR_INFO_NOT_AVAILABLE;
  return PMgetCallbackInfo(pModel, 5, nQuery, pvResult);
}

extern "C" PM_API int PMgetQuickbackInfo(pPMmodel pModel, int nLocation, int nQuery,
                                         void* pvResult) {
  if (!pModel) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::quickback(pModel, nLocation, nQuery, pvResult); });
}

extern "C" PM_API int PMgetProgressInfo(pPMmodel pModel, int nLocation, int nQuery,
                                        void* pvResult) {
  return PMgetQuickbackInfo(pModel, nLocation, nQuery, pvResult);
}

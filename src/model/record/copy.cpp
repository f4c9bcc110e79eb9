// Model copies. A copy is a new model in the source's environment, filled
// through the public loaders from what the source's getters hand out, so it
// owns all of its data and shares only outside objects (callbacks, their
// user data, the environment) with its source. A permuted copy is the same
// snapshot with every row and column index mapped before the load.
#include "model/record/copy.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "core/api_guard.h"
#include "core/param/param_table.h"
#include "global/gop_pam.h"
#include "iis/iis_pam.h"
#include "mip/driver/bandb_pam.h"
#include "model/info/stats.h"
#include "nlp/store/instr_store.h"
#include "nlp/nlp_pam.h"
#include "simplex/record/splex_pam.h"
#include "stoch/sp_pam.h"

namespace pm {

namespace {

template <class T>
void copy_block(const T* source, T* target) {
  if (source && target) *target = *source;
}

void copy_callback_slots(const ModelRecord& source, ModelRecord& target) {
  target.log_relay = source.log_relay;
  target.host_log_function = source.host_log_function;
  target.log_user_data = source.log_user_data;
  target.cbfunc = source.cbfunc;
  target.internal_cbfunc = source.internal_cbfunc;
  target.cbdata = source.cbdata;
  target.fde_routine = source.fde_routine;
  target.fde_data = source.fde_data;
  target.funcalc = source.funcalc;
  target.funcalc_data = source.funcalc_data;
  target.gradcalc = source.gradcalc;
  target.gradcalc_full_partial = source.gradcalc_full_partial;
  target.gradcalc_data = source.gradcalc_data;
  target.hessdccalc = source.hessdccalc;
  target.hessdccalc_data = source.hessdccalc_data;
  target.usercalc = source.usercalc;
  target.usercalc_data = source.usercalc_data;
}

// A name list: the text of each name, in index order.
using NameList = std::vector<std::string>;

NameList names_of(ModelRecord* model, int count, int (*getter)(pPMmodel, int, char*)) {
  NameList names;
  std::vector<char> buffer(4096);
  for (int k = 0; k < count; ++k) {
    if (getter(model, k, buffer.data()) != 0) return {};
    names.emplace_back(buffer.data());
  }
  return names;
}

int load_names(ModelRecord* target, const NameList& rows, const NameList& cols,
               const NameList& cones, const char* title, const char* obj, const char* rhs,
               const char* rng, const char* bnd) {
  auto pointers = [](const NameList& list) {
    std::vector<char*> p;
    for (const std::string& s : list) p.push_back(const_cast<char*>(s.c_str()));
    return p;
  };
  std::vector<char*> r = pointers(rows), c = pointers(cols), k = pointers(cones);
  return PMloadNameData(target, title, obj, rhs, rng, bnd, r.empty() ? nullptr : r.data(),
                        c.empty() ? nullptr : c.data(), k.empty() ? nullptr : k.data());
}

// Everything a model holds that the loaders can put back, read through the
// getters (and, where no getter exists, from the record's own arrays).
struct ModelSnapshot {
  int n = 0, m = 0, sense = 1;
  double objective_constant = 0.0;
  std::vector<double> c, b, lower, upper, values;
  std::string senses;
  std::vector<int> starts, lengths, rows;
  std::string types;  // empty: no column types
  // nonlinear pattern
  bool has_nlp = false;
  std::vector<int> nlp_starts, nlp_lengths, nlp_rows, nlp_obj;
  // quadratic terms
  std::vector<int> qc_rows, qc_first, qc_second;
  std::vector<double> qc_coefs;
  // cones
  std::string cone_types;
  std::vector<double> cone_alpha;
  std::vector<int> cone_starts, cone_members;
  // all-different sets
  std::vector<int> ad_dim, ad_lower, ad_upper, ad_starts, ad_members;
  // start points
  std::vector<double> primal_start, mip_start, partial_values;
  std::vector<int> partial_index, partial_mip_index, partial_mip_values;
  // special ordered and cardinality sets
  std::string set_types;
  std::vector<int> set_cards, set_starts, set_members;
  // semicontinuous columns
  std::vector<int> sc_columns;
  std::vector<double> sc_lower, sc_upper;
  // indicators
  std::vector<int> ind_rows, ind_columns, ind_values;
  // priorities
  std::vector<int> branch_priorities, row_iis_priorities, col_iis_priorities;
  // names
  std::string title, obj_name, rhs_name, range_name, bound_name;
  bool has_title = false;
  NameList row_names, col_names, cone_names;
};

std::vector<int> ints_of(const int* data, int count) {
  return data && count > 0 ? std::vector<int>(data, data + count) : std::vector<int>();
}

int take_snapshot(ModelRecord* s, ModelSnapshot& snap) {
  const int n = s->n_vars, m = s->n_cons;
  snap.n = n;
  snap.m = m;
  const int nnz = s->nonzero_count;
  snap.c.resize(n);
  snap.b.resize(m);
  snap.senses.assign(m, 'E');
  snap.starts.resize(n + 1);
  snap.lengths.resize(n);
  snap.values.resize(nnz);
  snap.rows.resize(nnz);
  snap.lower.resize(n);
  snap.upper.resize(n);
  if (int rc = PMgetLPData(s, &snap.sense, &snap.objective_constant, snap.c.data(), snap.b.data(),
                           snap.senses.data(), snap.starts.data(), snap.lengths.data(),
                           snap.values.data(), snap.rows.data(), snap.lower.data(),
                           snap.upper.data()))
    return rc;
  if (s->column_types && n > 0) {
    snap.types.assign(n, 'C');
    if (int rc = PMgetVarType(s, snap.types.data())) return rc;
  }
  if ((s->nlp_nonzeros > 0 && s->nlp_col_lengths) || (s->nlp_obj_count > 0 && s->nlp_obj_columns)) {
    snap.has_nlp = true;
    snap.nlp_starts.resize(n + 1);
    snap.nlp_lengths.resize(n);
    snap.nlp_rows.resize(std::max(s->nlp_nonzeros, 0) + 1);
    snap.nlp_obj.resize(std::max(s->nlp_obj_count, 0) + 1);
    int obj_count = 0;
    if (int rc = PMgetNLPData(s, snap.nlp_starts.data(), snap.nlp_lengths.data(), nullptr,
                              snap.nlp_rows.data(), &obj_count, snap.nlp_obj.data(), nullptr,
                              nullptr))
      return rc;
    snap.nlp_rows.resize(snap.nlp_starts[n]);
    snap.nlp_obj.resize(obj_count);
  }
  if (s->qc_term_count > 0) {
    const int q = s->qc_term_count;
    snap.qc_rows.resize(q);
    snap.qc_first.resize(q);
    snap.qc_second.resize(q);
    snap.qc_coefs.resize(q);
    if (int rc = PMgetQCData(s, snap.qc_rows.data(), snap.qc_first.data(), snap.qc_second.data(),
                             snap.qc_coefs.data()))
      return rc;
  }
  if (s->n_cones > 0) {
    snap.cone_starts.push_back(0);
    std::vector<int> members(std::max(n, 1));
    for (int k = 0; k < s->n_cones; ++k) {
      char type = 0;
      double alpha = 0.0;
      int count = 0;
      if (int rc = PMgetConeDatai(s, k, &type, &alpha, &count, nullptr)) return rc;
      if (static_cast<int>(members.size()) < count) members.resize(count);
      if (int rc = PMgetConeDatai(s, k, &type, &alpha, &count, members.data())) return rc;
      snap.cone_types.push_back(type);
      snap.cone_alpha.push_back(alpha);
      snap.cone_members.insert(snap.cone_members.end(), members.begin(), members.begin() + count);
      snap.cone_starts.push_back(static_cast<int>(snap.cone_members.size()));
    }
    if (s->cone_name_text) snap.cone_names = names_of(s, s->n_cones, PMgetConeNamei);
  }
  if (s->alldiff_sets && s->alldiff_count > 0) {
    const int k = s->alldiff_count;
    snap.ad_dim.resize(k);
    snap.ad_lower.resize(k);
    snap.ad_upper.resize(k);
    snap.ad_starts.resize(k + 1);
    int total = 0;
    for (int a = 0; a < k; ++a) total += s->alldiff_sets[a].member_count;
    snap.ad_members.resize(total + 1);
    if (int rc = PMgetALLDIFFData(s, nullptr, snap.ad_dim.data(), snap.ad_lower.data(),
                                  snap.ad_upper.data(), snap.ad_starts.data(),
                                  snap.ad_members.data()))
      return rc;
    snap.ad_starts[k] = total;
    snap.ad_members.resize(total);
  }
  if (s->primal_start && n > 0) snap.primal_start.assign(s->primal_start, s->primal_start + n);
  if (s->mip_start && n > 0) snap.mip_start.assign(s->mip_start, s->mip_start + n);
  if (s->partial_start_count > 0 && s->partial_start_index) {
    snap.partial_index = ints_of(s->partial_start_index, s->partial_start_count);
    snap.partial_values.assign(s->partial_start_values,
                               s->partial_start_values + s->partial_start_count);
  }
  if (s->partial_mip_start_count > 0 && s->partial_mip_start_index) {
    snap.partial_mip_index = ints_of(s->partial_mip_start_index, s->partial_mip_start_count);
    snap.partial_mip_values = ints_of(s->partial_mip_start_values, s->partial_mip_start_count);
  }
  int set_count = 0, set_nnz = 0;
  PMgetSETSData(s, &set_count, &set_nnz, nullptr, nullptr, nullptr, nullptr, nullptr);
  if (set_count > 0) {
    snap.set_types.assign(set_count, 0);
    snap.set_cards.resize(set_count);
    snap.set_starts.resize(set_count + 1);
    snap.set_members.resize(set_nnz + 1);
    if (int rc = PMgetSETSData(s, &set_count, &set_nnz, snap.set_types.data(),
                               snap.set_cards.data(), nullptr, snap.set_starts.data(),
                               snap.set_members.data()))
      return rc;
    snap.set_members.resize(set_nnz);
  }
  int sc_count = 0;
  PMgetSemiContData(s, &sc_count, nullptr, nullptr, nullptr);
  if (sc_count > 0) {
    snap.sc_columns.resize(sc_count);
    snap.sc_lower.resize(sc_count);
    snap.sc_upper.resize(sc_count);
    if (int rc = PMgetSemiContData(s, &sc_count, snap.sc_columns.data(), snap.sc_lower.data(),
                                   snap.sc_upper.data()))
      return rc;
  }
  if (s->ind_count > 0 && s->ind_rows) {
    snap.ind_rows = ints_of(s->ind_rows, s->ind_count);
    snap.ind_columns = ints_of(s->ind_columns, s->ind_count);
    snap.ind_values = ints_of(s->ind_values, s->ind_count);
  }
  snap.branch_priorities = ints_of(s->branch_priorities, n);
  snap.row_iis_priorities = ints_of(s->row_iis_priorities, m);
  snap.col_iis_priorities = ints_of(s->col_iis_priorities, n);
  if (s->title) {
    snap.has_title = true;
    snap.title = s->title;
  }
  auto text = [](const char* p) { return p ? std::string(p) : std::string(); };
  snap.obj_name = text(s->objective_name);
  snap.rhs_name = text(s->rhs_name);
  snap.range_name = text(s->range_name);
  snap.bound_name = text(s->bound_name);
  if (s->row_name_text) snap.row_names = names_of(s, m, PMgetConstraintNamei);
  if (s->col_name_text) snap.col_names = names_of(s, n, PMgetVariableNamej);
  return 0;
}

// Rewrites the snapshot into the new row and column order: new row i is
// source row row_order[i], new column j is source column col_order[j].
// 2052 / 2049 for an entry out of range (or a repeated one), 2015 when the
// permuted matrix does not hold the source's nonzero count.
int permute_snapshot(ModelSnapshot& s, const int* row_order, const int* col_order) {
  const int n = s.n, m = s.m;
  std::vector<int> new_row(m, -1), new_col(n, -1);
  for (int i = 0; i < m; ++i) {
    const int r = row_order ? row_order[i] : i;
    if (r < 0 || r >= m || new_row[r] >= 0) return 2052;
    new_row[r] = i;
  }
  for (int j = 0; j < n; ++j) {
    const int c = col_order ? col_order[j] : j;
    if (c < 0 || c >= n || new_col[c] >= 0) return 2049;
    new_col[c] = j;
  }
  auto by_row = [&](auto& v) {
    auto old = v;
    for (int i = 0; i < m; ++i) v[i] = old[row_order ? row_order[i] : i];
  };
  auto by_col = [&](auto& v) {
    if (v.empty()) return;
    auto old = v;
    for (int j = 0; j < n; ++j) v[j] = old[col_order ? col_order[j] : j];
  };
  by_row(s.b);
  by_row(s.senses);
  if (!s.row_iis_priorities.empty()) by_row(s.row_iis_priorities);
  if (!s.row_names.empty()) by_row(s.row_names);
  // matrix: columns in the new order, rows mapped and ascending
  std::vector<int> starts(n + 1, 0), lengths(n, 0), rows;
  std::vector<double> values;
  std::vector<std::pair<int, double>> column;
  for (int j = 0; j < n; ++j) {
    const int c = col_order ? col_order[j] : j;
    column.clear();
    for (int p = s.starts[c]; p < s.starts[c] + s.lengths[c]; ++p)
      column.emplace_back(new_row[s.rows[p]], s.values[p]);
    std::stable_sort(column.begin(), column.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    starts[j] = static_cast<int>(rows.size());
    lengths[j] = static_cast<int>(column.size());
    for (const auto& [r, v] : column) {
      rows.push_back(r);
      values.push_back(v);
    }
  }
  starts[n] = static_cast<int>(rows.size());
  if (rows.size() != s.rows.size()) return PMERR_INTERNAL_ERROR;
  // the nonlinear pattern follows the same column order
  if (s.has_nlp) {
    std::vector<int> ns(n + 1, 0), nl(n, 0), nr;
    for (int j = 0; j < n; ++j) {
      const int c = col_order ? col_order[j] : j;
      ns[j] = static_cast<int>(nr.size());
      nl[j] = s.nlp_lengths[c];
      std::vector<int> list;
      for (int p = s.nlp_starts[c]; p < s.nlp_starts[c] + s.nlp_lengths[c]; ++p)
        list.push_back(new_row[s.nlp_rows[p]]);
      std::sort(list.begin(), list.end());
      nr.insert(nr.end(), list.begin(), list.end());
    }
    ns[n] = static_cast<int>(nr.size());
    s.nlp_starts = std::move(ns);
    s.nlp_lengths = std::move(nl);
    s.nlp_rows = std::move(nr);
    for (int& k : s.nlp_obj) k = new_col[k];
  }
  s.starts = std::move(starts);
  s.lengths = std::move(lengths);
  s.rows = std::move(rows);
  s.values = std::move(values);
  by_col(s.c);
  by_col(s.lower);
  by_col(s.upper);
  if (!s.types.empty()) by_col(s.types);
  by_col(s.primal_start);
  by_col(s.mip_start);
  by_col(s.branch_priorities);
  by_col(s.col_iis_priorities);
  by_col(s.col_names);
  for (std::size_t k = 0; k < s.qc_rows.size(); ++k) {
    if (s.qc_rows[k] >= 0) s.qc_rows[k] = new_row[s.qc_rows[k]];
    s.qc_first[k] = new_col[s.qc_first[k]];
    s.qc_second[k] = new_col[s.qc_second[k]];
  }
  for (int& k : s.cone_members) k = new_col[k];
  for (int& k : s.ad_members) k = new_col[k];
  for (int& k : s.partial_index) k = new_col[k];
  for (int& k : s.partial_mip_index) k = new_col[k];
  for (int& k : s.set_members) k = new_col[k];
  for (int& k : s.sc_columns) k = new_col[k];
  for (int& k : s.ind_rows) k = new_row[k];
  for (int& k : s.ind_columns) k = new_col[k];
  return 0;
}

template <class T>
const T* data_or_null(const std::vector<T>& v) {
  return v.empty() ? nullptr : v.data();
}

// Loads a snapshot into an empty model.
int load_snapshot(ModelRecord* t, const ModelSnapshot& s) {
  const int n = s.n;
  {
    // the load writes no log lines
    PMlogRelayFunc relay = t->log_relay;
    PMmodelLogFunc host = t->host_log_function;
    t->log_relay = nullptr;
    t->host_log_function = nullptr;
    const int rc = PMloadLPData(t, s.m, n, s.sense, s.objective_constant, data_or_null(s.c),
                                data_or_null(s.b), s.senses.c_str(),
                                static_cast<int>(s.rows.size()), s.starts.data(),
                                data_or_null(s.lengths), data_or_null(s.values),
                                data_or_null(s.rows), data_or_null(s.lower), data_or_null(s.upper));
    t->log_relay = relay;
    t->host_log_function = host;
    if (rc) return rc;
  }
  if (!s.types.empty())
    if (int rc = PMloadVarType(t, s.types.c_str())) return rc;
  if (s.has_nlp)
    if (int rc = PMloadNLPData(t, s.nlp_starts.data(), s.nlp_lengths.data(), nullptr,
                               data_or_null(s.nlp_rows), static_cast<int>(s.nlp_obj.size()),
                               data_or_null(s.nlp_obj), nullptr))
      return rc;
  if (!s.qc_rows.empty())
    if (int rc = PMloadQCData(t, static_cast<int>(s.qc_rows.size()), s.qc_rows.data(),
                              s.qc_first.data(), s.qc_second.data(), s.qc_coefs.data()))
      return rc;
  if (!s.cone_types.empty())
    if (int rc = PMloadConeData(t, static_cast<int>(s.cone_types.size()), s.cone_types.c_str(),
                                s.cone_alpha.data(), s.cone_starts.data(),
                                data_or_null(s.cone_members)))
      return rc;
  if (!s.ad_dim.empty())
    if (int rc = PMloadALLDIFFData(t, static_cast<int>(s.ad_dim.size()), s.ad_dim.data(),
                                   s.ad_lower.data(), s.ad_upper.data(), s.ad_starts.data(),
                                   data_or_null(s.ad_members)))
      return rc;
  if (!s.primal_start.empty())
    if (int rc = PMloadVarStartPoint(t, s.primal_start.data())) return rc;
  if (!s.mip_start.empty())
    if (int rc = PMloadMIPVarStartPoint(t, s.mip_start.data())) return rc;
  if (!s.partial_mip_index.empty())
    if (int rc = PMloadMIPVarStartPointPartial(t, static_cast<int>(s.partial_mip_index.size()),
                                               s.partial_mip_index.data(),
                                               s.partial_mip_values.data()))
      return rc;
  if (!s.partial_index.empty())
    if (int rc = PMloadVarStartPointPartial(t, static_cast<int>(s.partial_index.size()),
                                            s.partial_index.data(), s.partial_values.data()))
      return rc;
  if (!s.set_types.empty())
    if (int rc = PMloadSETSData(t, static_cast<int>(s.set_types.size()), s.set_types.c_str(),
                                s.set_cards.data(), s.set_starts.data(),
                                data_or_null(s.set_members)))
      return rc;
  if (!s.sc_columns.empty())
    if (int rc = PMloadSemiContData(t, static_cast<int>(s.sc_columns.size()),
                                    s.sc_columns.data(), s.sc_lower.data(), s.sc_upper.data()))
      return rc;
  if (!s.ind_rows.empty())
    if (int rc = PMloadIndData(t, static_cast<int>(s.ind_rows.size()), s.ind_rows.data(),
                               s.ind_columns.data(), s.ind_values.data()))
      return rc;
  if (!s.branch_priorities.empty())
    if (int rc = PMloadVarPriorities(t, s.branch_priorities.data())) return rc;
  if (!s.row_iis_priorities.empty() || !s.col_iis_priorities.empty())
    if (int rc = PMloadIISPriorities(t, data_or_null(s.row_iis_priorities),
                                     data_or_null(s.col_iis_priorities)))
      return rc;
  auto opt = [](const std::string& text) { return text.empty() ? nullptr : text.c_str(); };
  return load_names(t, s.row_names, s.col_names, s.cone_names,
                    s.has_title ? s.title.c_str() : nullptr, opt(s.obj_name), opt(s.rhs_name),
                    opt(s.range_name), opt(s.bound_name));
}

// Gives the copy its own instruction store, reordered for a permuted copy.
int copy_instructions(ModelRecord* source, ModelRecord* copy, const int* row_order,
                      const int* col_order) {
  InstructionRecord* store = nullptr;
  int rc = PMgetInstruction(source, &store);
  if (rc == 0 && (row_order || col_order)) rc = instr_permute(*store, row_order, col_order);
  if (rc) {
    PMdeleteInstruction(&store);
    return rc;
  }
  PMdeleteInstruction(&copy->instructions);
  copy->instructions = store;
  copy->instruct_loaded = 1;
  return 0;
}

// The common body of the two copy functions.
ModelRecord* copy_model(ModelRecord* source, const int* row_order, const int* col_order,
                        bool permuted, int* error) {
  *error = 0;
  if (!source || !source->env) {
    *error = PMERR_NULL_POINTER;
    return nullptr;
  }
  ModelRecord* copy = PMcreateModel(source->env, error);
  if (!copy) return nullptr;
  // The copy takes the source's parameters as the host set them, before
  // the source is silenced for the duration of the copy.
  int rc = PMcopyParam(source, copy, -1);
  PMI_sav_printlevel(source, 0);
  if (rc == 0 && source->status != 13) {
    ModelSnapshot snap;
    rc = take_snapshot(source, snap);
    if (rc == 0 && permuted) {
      if (snap.types.empty() && snap.n > 0) snap.types.assign(snap.n, 'C');
      rc = permute_snapshot(snap, row_order, col_order);
    }
    if (rc == 0) rc = load_snapshot(copy, snap);
    if (rc == 0 && !permuted && source->hess_nonzeros > 0) rc = PMcopyHessian(source, copy);
    if (rc == 0 && instructions_loaded(source))
      rc = copy_instructions(source, copy, permuted ? row_order : nullptr,
                             permuted ? col_order : nullptr);
  }
  if (rc == 0) {
    std::memcpy(copy->model_file_name, source->model_file_name, sizeof copy->model_file_name);
    copy_callback_slots(*source, *copy);
  }
  PMI_restore_printlevel(source);
  if (rc) {
    PMdeleteModel(&copy);
    *error = rc;
    return nullptr;
  }
  return copy;
}

}  // namespace

int PMcopyAllPam(const ModelRecord* source, ModelRecord* target) {
  if (!source || !target) return PMERR_NULL_POINTER;
  if (!source->pam_items || !target->pam_items) return 0;
  const int count = std::min(source->num_pam_items, target->num_pam_items);
  for (int k = 0; k < count; ++k) {
    PamItem& row = target->pam_items[k];
    void* own_field = row.xxx_local;
    const int own_kind = row.xxx_local_kind;
    row = source->pam_items[k];
    row.xxx_local = own_field;
    row.xxx_local_kind = own_kind;
  }
  return 0;
}

int PMcopyStocParam(const ModelRecord* source, ModelRecord* target) {
  if (!source || !target) return PMERR_NULL_POINTER;
  copy_block(source->sp_pam, target->sp_pam);
  return 0;
}

int PMcopyParam(ModelRecord* source, ModelRecord* target, int mode) {
  if (!source || !target || !source->env || !target->env) return PMERR_NULL_POINTER;
  if (mode > 0) return 0;
  copy_block(source->splex_pam, target->splex_pam);
  copy_block(source->nlp_pam, target->nlp_pam);
  copy_block(source->iis_pam, target->iis_pam);
  copy_block(source->gop_pam, target->gop_pam);
  copy_block(source->bandb_pam, target->bandb_pam);
  PMcopyStocParam(source, target);
  target->pars = source->pars;
  target->host_log_function = source->host_log_function;
  target->log_user_data = source->log_user_data;
  target->cbfunc = source->cbfunc;
  target->cbdata = source->cbdata;
  target->usercalc = source->usercalc;
  target->usercalc_data = source->usercalc_data;
  target->log_relay = source->log_relay;
  return PMcopyAllPam(source, target);
}

}  // namespace pm

extern "C" PM_API pPMmodel PMcopyModel(pPMmodel pModel, int* pnErrorcode) {
  int local = 0;
  int* error = pnErrorcode ? pnErrorcode : &local;
  return pm::api_guard_value<ModelRecord*>(
      error, nullptr, [&] { return pm::copy_model(pModel, nullptr, nullptr, false, error); });
}

extern "C" PM_API pPMmodel PMcopyPermutedModel(pPMmodel pModel, int nStocFlag,
                                               const int* paiRowOrder, const int* paiColOrder,
                                               int* pnErrorcode, void* pSetup) {
  // Stochastic structure and setup defaults are carried by the stochastic
  // subsystem's own copies; a model without them copies the same either way.
  (void)nStocFlag;
  (void)pSetup;
  int local = 0;
  int* error = pnErrorcode ? pnErrorcode : &local;
  if (pModel && pModel->status != 13 &&
      ((!paiRowOrder && pModel->n_cons > 0) || (!paiColOrder && pModel->n_vars > 0))) {
    *error = PMERR_NULL_POINTER;
    return nullptr;
  }
  return pm::api_guard_value<ModelRecord*>(error, nullptr, [&] {
    return pm::copy_model(pModel, paiRowOrder, paiColOrder, true, error);
  });
}

extern "C" PM_API pPMmodel PMcopyPrepModel(pPMmodel pModel, int* pnErrorcode) {
  int local = 0;
  int* error = pnErrorcode ? pnErrorcode : &local;
  *error = 0;
  if (!pModel) {
    *error = PMERR_NULL_POINTER;
    return nullptr;
  }
  ModelRecord* owner = pModel->owner_model;
  if (!owner) {
    *error = PMERR_INFO_NOT_AVAILABLE;
    return nullptr;
  }
  static constexpr int kLevels[3] = {PM_IPARAM_LP_PRINTLEVEL, PM_IPARAM_NLP_PRINTLEVEL,
                                     PM_IPARAM_MIP_PRINTLEVEL};
  int saved[3] = {0, 0, 0};
  bool read[3] = {false, false, false};
  for (int k = 0; k < 3; ++k) {
    read[k] = PMgetModelIntParameter(owner, kLevels[k], &saved[k]) == 0;
    if (read[k]) PMsetModelIntParameter(owner, kLevels[k], 0);
  }
  ModelRecord* result = nullptr;
  ModelRecord* copy = PMcopyModel(owner, error);
  if (copy) {
    result = PMcreatePrepModel(copy, error);
    // The intermediate copy is ours to delete; a presolved model it holds
    // is handed to the caller first, so that deleting the copy keeps it.
    if (result && copy->presolved_model == result) copy->presolved_model = nullptr;
    if (result && result->presolve_source == copy) result->presolve_source = nullptr;
    PMdeleteModel(&copy);
  }
  for (int k = 0; k < 3; ++k)
    if (read[k]) PMsetModelIntParameter(owner, kLevels[k], saved[k]);
  return result;
}

extern "C" PM_API pPMmodel PMgetMasterModel(pPMmodel pModel) {
  if (!pModel) return nullptr;
  if (pModel->master_model) return pModel->master_model;
  if (pModel->owner_model) return pModel->owner_model->master_model;
  return nullptr;
}

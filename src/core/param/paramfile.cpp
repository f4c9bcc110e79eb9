// Parameter files: the written layout and the strict reader.
#include "core/param/paramfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/api_guard.h"
#include "core/env.h"
#include "core/param/param_blocks.h"
#include "core/param/param_catalogue.h"
#include "core/param/param_table.h"
#include "global/gop_pam.h"
#include "iis/iis_pam.h"
#include "mip/driver/bandb_pam.h"
#include "model/record/model.h"
#include "nlp/nlp_pam.h"
#include "simplex/record/splex_pam.h"
#include "stoch/sp_pam.h"

namespace pm {
namespace {

constexpr int kFirstVersionId = 990;
constexpr int kLastVersionId = 999;
constexpr int kNameWidth = 42;

bool is_version_id(int id) { return id >= kFirstVersionId && id <= kLastVersionId; }

// ---------------------------------------------------------------------------
// Log lines

void model_log(ModelRecord* model, const char* format, ...) __attribute__((format(printf, 2, 3)));
void model_log(ModelRecord* model, const char* format, ...) {
  if (!model || !model->host_log_function) return;
  char line[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  model->host_log_function(model, line, model->log_user_data);
}

// Largest of 0 and the model's LP, MIP and NLP print levels.
int model_base_printlevel(ModelRecord* model) {
  int level = 0;
  for (int id : {PM_IPARAM_LP_PRINTLEVEL, PM_IPARAM_MIP_PRINTLEVEL, PM_IPARAM_NLP_PRINTLEVEL}) {
    int v = 0;
    if (PMgetModelIntParameter(model, id, &v) == 0 && v > level) level = v;
  }
  return level;
}

// ---------------------------------------------------------------------------
// Reading

struct Setting {
  const PamItem* row;
  int line;
  int int_value;
  double double_value;
};

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
bool is_name_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Reads one whole line (any length); false at the end of the file.
bool read_line(std::FILE* f, std::string* line) {
  line->clear();
  char piece[256];
  while (std::fgets(piece, sizeof piece, f)) {
    *line += piece;
    if (!line->empty() && line->back() == '\n') return true;
  }
  return !line->empty();
}

// Parses one line: 0 with *setting filled (row NULL for a line without a
// setting), or the refusal code.
int parse_line(const std::string& text, Setting* setting) {
  setting->row = nullptr;
  std::size_t p = 0;
  while (p < text.size() && is_blank(text[p])) ++p;
  if (p == text.size() || text[p] == '!') return 0;
  const std::size_t name_begin = p;
  while (p < text.size() && is_name_char(text[p])) ++p;
  const std::string name = text.substr(name_begin, p - name_begin);
  while (p < text.size() && is_blank(text[p])) ++p;
  if (name.empty() || p == text.size() || text[p] != '=') return PMERR_ERROR_IN_INPUT;
  ++p;
  while (p < text.size() && is_blank(text[p])) ++p;
  std::size_t value_end = p;
  while (value_end < text.size() && !is_blank(text[value_end]) && text[value_end] != '!') ++value_end;
  std::size_t rest = value_end;
  while (rest < text.size() && is_blank(text[rest])) ++rest;
  if (rest < text.size() && text[rest] != '!') return PMERR_ERROR_IN_INPUT;

  const PamItem* row = param_row_by_name(name.c_str(), false);
  if (!row) return PMERR_INVALID_PARAMETER_ID;
  const char* first = text.data() + p;
  const char* last = text.data() + value_end;
  if (first == last) return PMERR_ERROR_IN_INPUT;
  if (*first == '+' && last - first > 1 && first[1] != '-') ++first;  // from_chars takes no plus sign
  if (row->xxx_type == PM_INT_PARAMETER_TYPE) {
    auto [end, ec] = std::from_chars(first, last, setting->int_value);
    if (ec != std::errc() || end != last) return PMERR_ERROR_IN_INPUT;
  } else {
    auto [end, ec] = std::from_chars(first, last, setting->double_value);
    if (ec != std::errc() || end != last || !std::isfinite(setting->double_value)) return PMERR_ERROR_IN_INPUT;
  }
  setting->row = row;
  return 0;
}

// Parses the whole file; the first setting of each parameter is kept, in
// catalogue order.
int parse_file(const char* path, std::vector<Setting>* settings, ParamFileError* error) {
  std::FILE* f = std::fopen(path, "r");
  if (!f) return PMERR_CANNOT_OPEN_FILE;
  const int rows = parlist_count();
  std::vector<Setting> by_row(static_cast<std::size_t>(rows), Setting{nullptr, 0, 0, 0.0});
  std::string text;
  int line = 0, code = 0;
  while (read_line(f, &text)) {
    ++line;
    Setting s{};
    code = parse_line(text, &s);
    if (code != 0) break;
    if (!s.row) continue;
    s.line = line;
    Setting& slot = by_row[static_cast<std::size_t>(s.row - parlist)];
    if (!slot.row) slot = s;
  }
  const bool read_failed = std::ferror(f) != 0;
  std::fclose(f);
  if (code == 0 && read_failed) code = PMERR_CANNOT_OPEN_FILE;
  if (code != 0) {
    if (error) {
      error->line = read_failed ? 0 : line;
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
      error->text = text;
    }
    return code;
  }
  for (const Setting& s : by_row)
    if (s.row) settings->push_back(s);
  return 0;
}

// Byte copies of every parameter store of a model or an environment, put
// back when a file cannot be applied whole.
template <typename T>
std::optional<T> copy_of(const T* block) {
  return block ? std::optional<T>(*block) : std::nullopt;
}
template <typename T>
void put_back(T* block, const std::optional<T>& copy) {
  if (block && copy) *block = *copy;
}

std::vector<double> row_values(const PamItem* table, int count) {
  std::vector<double> values;
  if (table)
    for (int i = 0; i < count && table[i].xxx_szid; ++i) values.push_back(table[i].xxx_val);
  return values;
}
void put_back_rows(PamItem* table, const std::vector<double>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) table[i].xxx_val = values[i];
}

struct ModelSnapshot {
  ModelRecord* model;
  std::optional<SolverPam> solver;
  std::optional<SplexPam> splex;
  std::optional<BandBPam> bandb;
  std::optional<NLPPam> nlp;
  std::optional<GOPPam> gop;
  std::optional<IISPam> iis;
  std::optional<SPPam> sp;
  ModelRecordParams pars;
  std::vector<double> rows;
  std::unique_ptr<ModelSnapshot> presolved;  // the setters pass values on to it

  explicit ModelSnapshot(ModelRecord* m, int depth = 0)
      : model(m), solver(copy_of(m->solver_pam)), splex(copy_of(m->splex_pam)), bandb(copy_of(m->bandb_pam)),
        nlp(copy_of(m->nlp_pam)), gop(copy_of(m->gop_pam)), iis(copy_of(m->iis_pam)), sp(copy_of(m->sp_pam)),
        pars(m->pars), rows(row_values(m->pam_items, m->num_pam_items)) {
    if (m->presolved_model && m->presolved_model != m && depth < 4)
      presolved = std::make_unique<ModelSnapshot>(m->presolved_model, depth + 1);
  }
  void restore() const {
    if (presolved) presolved->restore();
    put_back(model->solver_pam, solver);
    put_back(model->splex_pam, splex);
    put_back(model->bandb_pam, bandb);
    put_back(model->nlp_pam, nlp);
    put_back(model->gop_pam, gop);
    put_back(model->iis_pam, iis);
    put_back(model->sp_pam, sp);
    model->pars = pars;
    put_back_rows(model->pam_items, rows);
  }
};

struct EnvSnapshot {
  EnvRecord* env;
  std::optional<SolverPam> solver;
  std::optional<SplexPam> splex;
  std::optional<BandBPam> bandb;
  std::optional<NLPPam> nlp;
  std::optional<GOPPam> gop;
  std::optional<IISPam> iis;
  std::optional<CommonPam> common;
  std::optional<SPPam> sp;
  std::vector<double> rows;

  explicit EnvSnapshot(EnvRecord* e)
      : env(e), solver(copy_of(e->solver_pam)), splex(copy_of(e->splex_pam)), bandb(copy_of(e->bandb_pam)),
        nlp(copy_of(e->nlp_pam)), gop(copy_of(e->gop_pam)), iis(copy_of(e->iis_pam)),
        common(copy_of(e->common_pam)), sp(copy_of(e->sp_pam)), rows(row_values(e->AllPamItems, e->num_pam_items)) {}
  void restore() const {
    put_back(env->solver_pam, solver);
    put_back(env->splex_pam, splex);
    put_back(env->bandb_pam, bandb);
    put_back(env->nlp_pam, nlp);
    put_back(env->gop_pam, gop);
    put_back(env->iis_pam, iis);
    put_back(env->common_pam, common);
    put_back(env->sp_pam, sp);
    put_back_rows(env->AllPamItems, rows);
  }
};

// Access to the parameters of a model or an environment.
struct ModelAccess {
  ModelRecord* model;
  int get(int id, int* v) const { return PMgetModelIntParameter(model, id, v); }
  int get(int id, double* v) const { return PMgetModelDouParameter(model, id, v); }
  int set(int id, int v) const { return PMsetModelIntParameter(model, id, v); }
  int set(int id, double v) const { return PMsetModelDouParameter(model, id, v); }
};
struct EnvAccess {
  EnvRecord* env;
  int get(int id, int* v) const { return PMgetEnvIntParameter(env, id, v); }
  int get(int id, double* v) const { return PMgetEnvDouParameter(env, id, v); }
  int set(int id, int v) const { return PMsetEnvIntParameter(env, id, v); }
  int set(int id, double v) const { return PMsetEnvDouParameter(env, id, v); }
};

// Sets one value unless the target already holds it.
template <typename Access, typename T>
int apply_value(const Access& access, int id, T value) {
  T now{};
  if (access.get(id, &now) == 0 && now == value) return 0;
  return access.set(id, value);
}

// Applies the settings; on the first refusal the snapshot is put back and
// the setting's line reported.
template <typename Access, typename Snapshot>
int apply_settings(const std::vector<Setting>& settings, const Access& access, const Snapshot& snapshot,
                   ParamFileError* error) {
  for (const Setting& s : settings) {
    const int rc = s.row->xxx_type == PM_INT_PARAMETER_TYPE ? apply_value(access, s.row->xxx_id, s.int_value)
                                                            : apply_value(access, s.row->xxx_id, s.double_value);
    if (rc != 0) {
      snapshot.restore();
      if (error) error->line = s.line;
      return rc;
    }
  }
  return 0;
}

// Text of the refused line for the report.
void fill_line_text(const char* path, ParamFileError* error) {
  if (!error || error->line <= 0 || !error->text.empty()) return;
  std::FILE* f = std::fopen(path, "r");
  if (!f) return;
  std::string text;
  for (int line = 1; read_line(f, &text); ++line) {
    if (line == error->line) {
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
      error->text = text;
      break;
    }
  }
  std::fclose(f);
}

// ---------------------------------------------------------------------------
// Writing

constexpr const char* kHeaderRule =
    "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!";
static_assert(std::char_traits<char>::length(kHeaderRule) == 79, "79 marks");

void write_header(std::FILE* f, int version) {
  std::fprintf(f, "%s\n!\n", kHeaderRule);
  if (version > 0)
    std::fprintf(f, "! This is the parameter file for use with PEMLO API %d. Each line contains\n", version);
  else
    std::fputs("! This is the parameter file for use with PEMLO API. Each line contains\n", f);
  std::fputs(
      "! a parameter setting, where by default, all values are commented out with <!>\n"
      "! character. To enable a particular parameter setting, simply remove the <!>\n"
      "! character in front of it.\n"
      "!\n"
      "! You can use PMreadModelParameter() and/or PMreadEnvParameter() functions\n"
      "! to read parameter settings into your application.\n"
      "!\n"
      "! <runpemlo.exe> driver program reads <pemlo.par> file.\n"
      "!\n",
      f);
  std::fprintf(f, "%s\n", kHeaderRule);
}

std::string int_text(int value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%d", value);
  return buffer;
}

// One parameter's value as read for the writers.
struct ParamValue {
  bool found = false;
  bool from_env = false;  // the model refused it: always a comment
  bool differs = false;   // differs from the reference a reader starts from
  int int_value = 0;
  double double_value = 0;
};

// The setting line; a comment unless the value differs from the catalogue's
// or from the reference (or `force` asks for an active line). Values that the model refused and
// the environment supplied are always comments.
std::string setting_line(const PamItem& row, const ParamValue& v, bool force) {
  bool active;
  std::string value;
  if (row.xxx_type == PM_INT_PARAMETER_TYPE) {
    active = static_cast<double>(v.int_value) != row.xxx_val;
    value = int_text(v.int_value);
  } else {
    active = v.double_value != row.xxx_val;
    value = param_double_text(v.double_value);
  }
  if (force || v.differs) active = true;
  if (v.from_env) active = false;
  char name[64];
  std::snprintf(name, sizeof name, "%-*s", kNameWidth, row.xxx_szid);
  return std::string(active ? "" : "!") + name + " = " + value;
}

std::string value_text(const PamItem& row, const ParamValue& v) {
  return row.xxx_type == PM_INT_PARAMETER_TYPE ? int_text(v.int_value) : param_double_text(v.double_value);
}

void write_block(std::FILE* f, const char* help, const std::string& line) {
  const char* p = help ? help : "";
  for (;;) {
    const char* end = std::strchr(p, '\n');
    const std::size_t n = end ? static_cast<std::size_t>(end - p) : std::strlen(p);
    std::fprintf(f, "!%.*s\n", static_cast<int>(n), p);
    if (!end) break;
    p = end + 1;
  }
  std::fprintf(f, "%s\n\n\n", line.c_str());
}

// Opens a new file that must not exist yet; NULL with *exists set when it does.
std::FILE* create_new(const char* path, bool* exists) {
  *exists = false;
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    *exists = errno == EEXIST;
    return nullptr;
  }
  std::FILE* f = ::fdopen(fd, "w");
  if (!f) ::close(fd);
  return f;
}

int close_checked(std::FILE* f) {
  if (!f) return 0;
  const bool failed = std::ferror(f) != 0;
  return (std::fclose(f) != 0 || failed) ? static_cast<int>(PMERR_CANNOT_OPEN_FILE) : 0;
}

// Setters that also switch a use flag on: when the value's line is active,
// the flag's line (a later id) is written active too, so that reading the
// file gives the flag its written value back.
struct FlagPair {
  int value_id;
  int flag_id;
};
constexpr FlagPair kFlagPairs[] = {
    {PM_DPARAM_SOLVER_CUTOFFVAL, PM_IPARAM_SOLVER_USECUTOFFVAL},
    {PM_DPARAM_MIP_CUTOFFOBJ, PM_IPARAM_MIP_USECUTOFFOBJ},
};

// The common part of both writers: blocks and companion lines.
template <typename Read>
int write_rows(std::FILE* param_file, std::FILE* csv, Read read) {
  std::string names, values;
  bool value_active[std::size(kFlagPairs)] = {};
  for (int i = 0; parlist[i].xxx_szid; ++i) {
    const PamItem& row = parlist[i];
    if (is_version_id(row.xxx_id)) continue;
    ParamValue v = read(row);
    if (!v.found) continue;
    names += row.xxx_szid;
    names += ',';
    values += value_text(row, v);
    values += ',';
    bool force = false;
    for (std::size_t k = 0; k < std::size(kFlagPairs); ++k)
      if (row.xxx_id == kFlagPairs[k].flag_id && value_active[k]) force = true;
    const std::string line = setting_line(row, v, force);
    for (std::size_t k = 0; k < std::size(kFlagPairs); ++k)
      if (row.xxx_id == kFlagPairs[k].value_id) value_active[k] = line[0] != '!';
    if (param_file) {
      const PamItem* help_row = param_row_by_id(row.xxx_id);
      const char* help = help_row ? help_row->xxx_help : nullptr;
      if (!help || !*help) return PMERR_INVALID_PARAMETER_ID;
      write_block(param_file, help, line);
    }
  }
  if (csv) std::fprintf(csv, "%s\n%s\n", names.c_str(), values.c_str());
  return 0;
}

int write_model_parameter(ModelRecord* model, const char* name) {
  parlist_prepare();
  EnvRecord* env = model->env;
  if (!env) return PMERR_NULL_POINTER;
  const bool numeric = param_name_is_number(name) != 0;
  std::FILE* param_file = nullptr;
  std::FILE* csv = nullptr;
  const std::string csv_name = param_csv_name(name);
  if (!numeric) {
    param_file = std::fopen(name, "w");
    if (!param_file) return PMERR_CANNOT_OPEN_FILE;
  } else {
    bool exists = false;
    csv = create_new(csv_name.c_str(), &exists);
    if (!csv && !exists) return PMERR_CANNOT_OPEN_FILE;
  }
  auto close_all = [&] {
    if (param_file) std::fclose(param_file);
    if (csv) std::fclose(csv);
  };
  if (param_file) {
    int version = 0;
    if (PMgetModelIntParameter(model, PM_IPARAM_VER_NUMBER, &version) != 0) version = 1600;
    write_header(param_file, version);
  }
  if (env->num_pam_items != parlist_count()) {
    close_all();
    return PMERR_INTERNAL_ERROR;
  }
  // A new model of the environment is what a reader usually starts from:
  // values that differ from it are written active as well.
  int fresh_rc = 0;
  pPMmodel fresh = PMcreateModel(env, &fresh_rc);
  auto read_value = [](ModelRecord* m, EnvRecord* e, const PamItem& row) {
    ParamValue v;
    if (row.xxx_id == PM_DPARAM_MIP_CUTOFFOBJ && m->bandb_pam) {
      v.found = true;
      v.double_value = m->bandb_pam->mip_cutoffobj;
      return v;
    }
    if (row.xxx_type == PM_INT_PARAMETER_TYPE) {
      if (PMgetModelIntParameter(m, row.xxx_id, &v.int_value) == 0) {
        v.found = true;
      } else if (PMgetEnvIntParameter(e, row.xxx_id, &v.int_value) == 0) {
        v.found = v.from_env = true;
      }
    } else {
      if (PMgetModelDouParameter(m, row.xxx_id, &v.double_value) == 0) {
        v.found = true;
      } else if (PMgetEnvDouParameter(e, row.xxx_id, &v.double_value) == 0) {
        v.found = v.from_env = true;
      }
    }
    return v;
  };
  const int rc = write_rows(param_file, csv, [&](const PamItem& row) {
    ParamValue v = read_value(model, env, row);
    if (v.found && fresh) {
      const ParamValue ref = read_value(fresh, env, row);
      v.differs = !ref.found || ref.int_value != v.int_value || ref.double_value != v.double_value;
    }
    return v;
  });
  if (fresh) PMdeleteModel(&fresh);
  if (rc != 0) {
    close_all();
    return rc;
  }
  int close_rc = 0;
  if (csv) {
    model_log(model, "\nLogged model parameters to %s", csv_name.c_str());
    close_rc = close_checked(csv);
  }
  if (param_file) {
    model_log(model, "\nWritten model parameters to %s", name);
    const int r = close_checked(param_file);
    if (close_rc == 0) close_rc = r;
  }
  return close_rc;
}

int write_env_parameter(EnvRecord* env, const char* name) {
  parlist_prepare();
  std::FILE* param_file = std::fopen(name, "w");
  if (!param_file) return PMERR_CANNOT_OPEN_FILE;
  const std::string csv_name = param_csv_name(name);
  std::FILE* csv = std::fopen(csv_name.c_str(), "w");
  if (!csv) {
    std::fclose(param_file);
    return PMERR_CANNOT_OPEN_FILE;
  }
  write_header(param_file, 0);
  const int rc = write_rows(param_file, csv, [&](const PamItem& row) {
    ParamValue v;
    if (row.xxx_id == PM_DPARAM_MIP_CUTOFFOBJ && env->bandb_pam) {
      v.found = true;
      v.double_value = env->bandb_pam->mip_cutoffobj;
    } else if (row.xxx_type == PM_INT_PARAMETER_TYPE) {
      v.found = PMgetEnvIntParameter(env, row.xxx_id, &v.int_value) == 0;
    } else {
      v.found = PMgetEnvDouParameter(env, row.xxx_id, &v.double_value) == 0;
    }
    return v;
  });
  const int r1 = close_checked(param_file);
  const int r2 = close_checked(csv);
  if (rc != 0) return rc;
  if (r1 != 0 || r2 != 0) return PMERR_CANNOT_OPEN_FILE;
  PMlogenv(env, 1, "\nWritten env parameters to %s", name);
  return 0;
}

}  // namespace

// ---------------------------------------------------------------------------

std::string param_double_text(double value) {
  char buffer[64];
  for (int precision = 6; precision <= 17; ++precision) {
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
    if (ec != std::errc()) break;
    double back = 0;
    auto parsed = std::from_chars(buffer, end, back);
    if (parsed.ec == std::errc() && (back == value || std::isnan(value))) return std::string(buffer, end);
  }
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  (void)ec;
  return std::string(buffer, end);
}

int param_name_is_number(const char* name) {
  if (!name) return 0;
  const char* p = name;
  while (*p == ' ') ++p;
  for (; *p; ++p) {
    const char c = *p;
    if (!((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'd' || c == 'D' || c == 'e' ||
          c == 'E'))
      return 0;
  }
  return 1;
}

std::string param_csv_name(const char* name) {
  std::string base = name ? name : "";
  const std::size_t slash = base.find_last_of('/');
  const std::size_t dot = base.find_last_of('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) base.erase(dot);
  return base + ".param.csv";
}

namespace {

// Parses the whole file, then applies it through `access`; on a refusal the
// snapshot puts every value back.
template <typename Snapshot, typename Access, typename Owner>
int read_param_file(Owner* owner, const char* path, ParamFileError* error) {
  parlist_prepare();
  std::vector<Setting> settings;
  int rc = parse_file(path, &settings, error);
  if (rc == 0) {
    const Snapshot snapshot(owner);
    rc = apply_settings(settings, Access{owner}, snapshot, error);
    if (rc != 0) fill_line_text(path, error);
  }
  if (error) error->code = rc;
  return rc;
}

}  // namespace

int read_model_param_file(ModelRecord* model, const char* path, ParamFileError* error) {
  return read_param_file<ModelSnapshot, ModelAccess>(model, path, error);
}

int read_env_param_file(EnvRecord* env, const char* path, ParamFileError* error) {
  return read_param_file<EnvSnapshot, EnvAccess>(env, path, error);
}

}  // namespace pm

// ---------------------------------------------------------------------------
// Exported functions

extern "C" PM_API int PMreadModelParameter(pPMmodel pModel, const char* szFile) {
  if (!pModel || !szFile) return PMERR_NULL_POINTER;
  return pm::api_guard([&] {
    pm::ParamFileError error;
    const int rc = pm::read_model_param_file(pModel, szFile, &error);
    if (rc != 0) {
      if (error.line > 0)
        pm::model_log(pModel, "\nError in parameter file %s, line %d: %s", szFile, error.line, error.text.c_str());
      if (pm::model_base_printlevel(pModel) > 0) {
        char message[PM_MAX_ERRMSG_LENGTH] = "";
        PMgetErrorMessage(pModel->env, rc, message);
        pm::model_log(pModel, "\nWarning: %s (error:%d)", message, rc);
      }
    }
    return rc;
  });
}

extern "C" PM_API int PMreadEnvParameter(pPMenv pEnv, const char* szFile) {
  if (!pEnv || !szFile) return PMERR_NULL_POINTER;
  return pm::api_guard([&] {
    pm::ParamFileError error;
    const int rc = pm::read_env_param_file(pEnv, szFile, &error);
    if (rc != 0 && error.line > 0) {
      char message[PM_MAX_ERRMSG_LENGTH] = "";
      PMgetErrorMessage(pEnv, rc, message);
      PMlogenv(pEnv, 1, "\nError in parameter file %s, line %d: %s\n%s", szFile, error.line, error.text.c_str(),
               message);
    }
    return rc;
  });
}

extern "C" PM_API int PMwriteModelParameter(pPMmodel pModel, const char* szFile) {
  if (!pModel || !szFile) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::write_model_parameter(pModel, szFile); });
}

extern "C" PM_API int PMwriteEnvParameter(pPMenv pEnv, const char* szFile) {
  if (!pEnv || !szFile) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::write_env_parameter(pEnv, szFile); });
}

// MPS reader: fills an empty model from a fixed or free MPS file, plain or
// gzip-compressed.
//
// One pass collects the whole model in the reader's own arrays; the model
// receives it through its loaders only after ENDATA, so a file that fails
// leaves the model empty and ready for another read.
#include "io/mps_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <clocale>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <limits>
#include <locale.h>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/alloc.h"
#include "core/api_guard.h"
#include "core/env.h"
#include "io/mps_lines.h"
#include "io/stream.h"
#include "model/record/model.h"
#include "model/pool/objpool.h"
#include "simplex/record/splex_pam.h"

namespace pm {

// ---------------------------------------------------------------------------
// Text helpers

int PMI_IsNumber(const char* text) {
  if (!text) return 0;
  while (*text == ' ') ++text;
  for (; *text; ++text) {
    const char c = *text;
    if (!((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'd' || c == 'D' ||
          c == 'e' || c == 'E'))
      return PMERR_BAD_MODEL_FILE;
  }
  return 0;
}

int PMstrcmp(const char* a, const char* b) { return a && b ? std::strcmp(a, b) : -1; }
int PMstrncmp(const char* a, const char* b, std::size_t n) {
  return a && b ? std::strncmp(a, b, n) : -1;
}

char* PMI_strtrim(char* text) {
  if (!text) return text;
  std::size_t n = std::strlen(text);
  while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t' || text[n - 1] == '\n' ||
                   text[n - 1] == '\r' || text[n - 1] == '\f' || text[n - 1] == '\v'))
    --n;
  text[n] = '\0';
  std::size_t lead = 0;
  while (lead < n && (text[lead] == ' ' || text[lead] == '\t' || text[lead] == '\n' ||
                      text[lead] == '\r' || text[lead] == '\f' || text[lead] == '\v'))
    ++lead;
  if (lead) std::memmove(text, text + lead, n - lead + 1);
  return text;
}

int PMI_IsFileExist(const char* path) {
  struct stat info;
  return path && stat(path, &info) == 0 ? 1 : 0;
}

char* PMI_strrep(const char* text, const char* pattern, const char* replacement) {
  if (!text || !pattern || !replacement) return nullptr;
  const std::size_t plen = std::strlen(pattern);
  if (!*text || plen == 0 || !std::strstr(text, pattern)) return const_cast<char*>(text);
  const std::size_t rlen = std::strlen(replacement);
  std::size_t hits = 0;
  for (const char* p = std::strstr(text, pattern); p; p = std::strstr(p + plen, pattern)) ++hits;
  const std::size_t tlen = std::strlen(text);
  const std::size_t limit = std::numeric_limits<std::size_t>::max() / 2;
  if (rlen > plen && hits > (limit - tlen) / (rlen - plen)) return nullptr;
  const std::size_t out_len = tlen + hits * rlen - hits * plen;
  char* out = static_cast<char*>(std::malloc(out_len + 1));
  if (!out) return nullptr;
  char* w = out;
  const char* r = text;
  for (const char* p = std::strstr(r, pattern); p; p = std::strstr(r, pattern)) {
    std::memcpy(w, r, static_cast<std::size_t>(p - r));
    w += p - r;
    std::memcpy(w, replacement, rlen);
    w += rlen;
    r = p + plen;
  }
  std::strcpy(w, r);
  return out;
}

bool mps_parse_number(const char* text, std::size_t length, double* value) {
  std::size_t i = 0;
  while (i < length && text[i] == ' ') ++i;
  if (i == length || length - i > 128) return false;
  char buf[130];
  std::size_t n = 0;
  for (; i < length; ++i) {
    char c = text[i];
    if (c == 'd' || c == 'D') c = 'e';
    if (!((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E'))
      return false;
    buf[n++] = c;
  }
  buf[n] = '\0';
  const char* begin = buf;
  // from_chars refuses a leading '+', strtod takes it.
  if (*begin == '+' && begin[1] != '-' && begin[1] != '+') ++begin;
  const char* end = buf + n;
  double v = 0.0;
  const auto result = std::from_chars(begin, end, v);
  if (result.ec == std::errc() && result.ptr == end) {
    *value = v;
    return true;
  }
  if (result.ec == std::errc::result_out_of_range) {
    // Overflow and underflow: the C locale's strtod gives the limits.
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    if (!c_locale) return false;
    char* stop = nullptr;
    v = strtod_l(begin, &stop, c_locale);
    if (stop != end) return false;
    *value = v;
    return true;
  }
  return false;
}

namespace {

// ---------------------------------------------------------------------------
// Reader state

enum State {
  kBeforeName = 0,
  kAfterName = 1,
  kObjsense = 2,
  kRows = 3,
  kColumns = 4,
  kRhs = 5,
  kRanges = 6,
  kBounds = 7,
  kEndata = 8,
  kQuadratic = 9,
  kCone = 11,
  kIndicators = 26,
};

struct PoolEntry {
  int sense = 1;
  int rank = 0;
  double weight = 0.0;
  double abstol = 0.0;
  double reltol = 0.0;
  int row_ordinal = 0;
  std::vector<double> coefs;  // over the columns
};

// Names and their index: an open-addressing table over one name arena.
// Each slot packs a 32-bit hash with the name's number + 1, so a look-up
// touches one slot and, on a hash match, one name.
class NameIndex {
 public:
  int find(std::string_view name) const {
    if (slots_.empty()) return -1;
    const std::uint64_t h = hash(name);
    const std::uint32_t tag = static_cast<std::uint32_t>(h >> 32);
    for (std::size_t i = h & mask_;; i = (i + 1) & mask_) {
      const std::uint64_t slot = slots_[i];
      if (slot == 0) return -1;
      if (static_cast<std::uint32_t>(slot >> 32) == tag) {
        const std::size_t k = static_cast<std::uint32_t>(slot) - 1;
        if (name_at(k) == name) return values_[k];
      }
    }
  }
  // Adds a name that is not in the table yet.
  void add(std::string_view name, int value) {
    if ((values_.size() + 1) * 2 > slots_.size()) grow();
    const std::size_t k = values_.size();
    starts_.push_back(arena_.size());
    arena_.insert(arena_.end(), name.begin(), name.end());
    values_.push_back(value);
    place(hash(name), k);
  }
  std::size_t size() const { return values_.size(); }

 private:
  static std::uint64_t hash(std::string_view s) {
    std::uint64_t h = 0x9e3779b97f4a7c15ull ^ s.size();
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
      std::uint64_t w;
      std::memcpy(&w, s.data() + i, 8);
      h = (h ^ w) * 0xff51afd7ed558ccdull;
      h ^= h >> 32;
    }
    std::uint64_t w = 0;
    std::memcpy(&w, s.data() + i, s.size() - i);
    h = (h ^ w) * 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 29;
    h *= 0x94d049bb133111ebull;
    h ^= h >> 32;
    return h;
  }
  std::string_view name_at(std::size_t k) const {
    const std::size_t begin = starts_[k];
    const std::size_t end = k + 1 < starts_.size() ? starts_[k + 1] : arena_.size();
    return std::string_view(arena_.data() + begin, end - begin);
  }
  void place(std::uint64_t h, std::size_t k) {
    std::size_t i = h & mask_;
    while (slots_[i] != 0) i = (i + 1) & mask_;
    slots_[i] = (h & 0xffffffff00000000ull) | static_cast<std::uint64_t>(k + 1);
  }
  void grow() {
    const std::size_t capacity = slots_.empty() ? 64 : slots_.size() * 2;
    slots_.assign(capacity, 0);
    mask_ = capacity - 1;
    for (std::size_t k = 0; k < values_.size(); ++k) place(hash(name_at(k)), k);
  }

  std::vector<std::uint64_t> slots_;
  std::size_t mask_ = 0;
  std::vector<char> arena_;
  std::vector<std::size_t> starts_;
  std::vector<int> values_;
};

struct Cone {
  std::string name;
  char type = 'Q';
  double parameter = 0.0;
  std::vector<int> members;
};

// Row references of COLUMNS, RHS and the quadratic sections.
constexpr int kObjectiveRow = -1;
constexpr int kAsideRow = -2;

struct RowRef {
  int kind;   // constraint row index >= 0, kObjectiveRow, kAsideRow, or -3 unknown
  int pool;   // pool entry of the row, -1 none
};

class MpsReader {
 public:
  MpsReader(ModelRecord* model, int type, int objective_position, int free_rows)
      : model_(model),
        env_(model->env),
        fixed_(!(type == 0 || type == 2)),
        binary_default_(type == 2 || type == 3),
        objective_position_(objective_position),
        free_rows_(free_rows != 0) {}

  int read(MpsLineSource* source);
  int load();
  long error_line() const { return error_line_; }
  const std::string& error_text() const { return error_text_; }
  long lines() const { return lines_; }
  bool missing_endata() const { return missing_endata_; }

 private:
  int fail(int code) {
    if (!error_line_) {
      error_line_ = source_ ? source_->line_number() : 0;
      error_text_ = source_ ? std::string(source_->line(), static_cast<std::size_t>(source_->length()))
                            : std::string();
    }
    return code;
  }
  int split(bool header);
  int header(std::string_view keyword_field);
  int finish_section();
  int do_objsense();
  int do_rows();
  int PMI_DoColumnsState();
  int PMI_AddRHSValue(bool ranges);
  int PMI_DoBoundsState();
  int PMI_DoQMatrixState();
  int do_cone_member();
  int do_indicator();
  int PMI_check_CSECTION();
  int number(int field, double* value) {
    const std::string_view text = f_.field[field];
    return mps_parse_number(text.data(), text.size(), value) ? 0 : fail(PMERR_BAD_MODEL_FILE);
  }
  // A number field that must hold an int (a rank or a sense): values outside
  // the int range are errors of the line.
  int int_number(int field, int* value) {
    double v = 0.0;
    if (int rc = number(field, &v)) return rc;
    if (!(v >= static_cast<double>(INT_MIN) && v <= static_cast<double>(INT_MAX)))
      return fail(PMERR_BAD_MODEL_FILE);
    *value = static_cast<int>(v);
    return 0;
  }
  RowRef find_row(std::string_view name) const;
  int add_column(std::string_view name);
  int column_or_new(std::string_view name);
  bool one_set(std::string_view set_name, int* state, std::string* name);

  ModelRecord* model_;
  EnvRecord* env_;
  bool fixed_;
  bool binary_default_;
  int objective_position_;
  bool free_rows_;
  MpsLineSource* source_ = nullptr;
  MpsFields f_;
  char padded_[80];
  int state_ = kBeforeName;
  long error_line_ = 0;
  std::string error_text_;
  long lines_ = 0;
  bool missing_endata_ = false;
  bool sense_read_ = false;
  int print_level_ = 0;

  // model data
  std::string title_;
  bool has_title_ = false;
  std::string objective_name_;
  bool has_objective_ = false;
  int objsense_ = 1;
  double objective_constant_ = 0.0;
  NameIndex rows_index_;
  NameIndex aside_index_;   // set-aside 'N' rows: value = pool entry or -1
  std::vector<std::string> row_names_;
  std::vector<char> row_types_;
  std::vector<double> rhs_;
  std::vector<double> range_values_;
  std::vector<int> range_counts_;
  int n_rows_seen_ = 0;     // 'N' rows so far
  int objective_pool_ = -1; // pool entry of the objective row
  NameIndex cols_index_;
  std::vector<std::string> col_names_;
  std::vector<double> objective_;
  std::vector<unsigned char> objective_seen_;
  std::vector<double> lower_;
  std::vector<double> upper_;
  std::vector<char> col_types_;
  std::vector<unsigned char> binary_pending_;  // binary-default integer columns
  std::vector<int> col_starts_;                // start of each COLUMNS column
  std::vector<int> entry_rows_;
  std::vector<double> entry_values_;
  std::vector<PoolEntry> pool_;
  int current_column_ = -1;
  bool in_integer_block_ = false;
  // sets
  int open_set_ = -1;
  std::vector<char> set_types_;
  std::vector<int> set_of_member_;  // parallel to set_members_
  std::vector<int> set_members_;
  // semicontinuous
  std::vector<int> sc_slot_;        // per column: position + 1 in the lists, 0 none
  std::vector<int> sc_columns_;
  std::vector<double> sc_lower_;
  // one-set rule: 0 unset, 1 named set, 2 unnamed set
  int rhs_set_state_ = 0, range_set_state_ = 0, bound_set_state_ = 0;
  std::string rhs_set_, range_set_, bound_set_;
  // quadratic terms
  int quad_row_ = kObjectiveRow;
  std::vector<int> q_rows_, q_first_, q_second_;
  std::vector<double> q_values_;
  // cones
  std::vector<Cone> cones_;
  std::unordered_map<std::string, int> cone_index_;
  int current_cone_ = -1;
  // indicators
  std::vector<int> ind_rows_, ind_cols_, ind_values_;
  std::vector<unsigned char> ind_row_used_;
};

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

RowRef MpsReader::find_row(std::string_view name) const {
  const int i = rows_index_.find(name);
  if (i >= 0) return {i, -1};
  if (has_objective_ && name == objective_name_) return {kObjectiveRow, objective_pool_};
  const int aside = aside_index_.find(name);  // pool entry + 1, 0 without one
  if (aside >= 0) return {kAsideRow, aside - 1};
  return {-3, -1};
}

int MpsReader::add_column(std::string_view name) {
  const int j = static_cast<int>(col_names_.size());
  if (j == std::numeric_limits<int>::max() - 1) return -1;
  cols_index_.add(name, j);
  col_names_.emplace_back(name);
  objective_.push_back(0.0);
  objective_seen_.push_back(0);
  lower_.push_back(0.0);
  upper_.push_back(PM_INFINITY);
  col_types_.push_back('C');
  binary_pending_.push_back(0);
  col_starts_.push_back(static_cast<int>(entry_rows_.size()));
  sc_slot_.push_back(0);
  for (PoolEntry& p : pool_) p.coefs.push_back(0.0);
  return j;
}

int MpsReader::column_or_new(std::string_view name) {
  const int j = cols_index_.find(name);
  return j >= 0 ? j : add_column(name);
}

// The one-set rule: true when a line of `set_name` is to be read.
bool MpsReader::one_set(std::string_view set_name, int* state, std::string* name) {
  const bool named = !set_name.empty();
  if (*state == 0) {
    *state = named ? 1 : 2;
    if (named) *name = std::string(set_name);
    return true;
  }
  if (*state == 2) return !named;
  return named && set_name == *name;
}

// Splits the current line by form and state: 0 or an error code.
int MpsReader::split(bool is_header) {
  const char* line = source_->line();
  if (fixed_) {
    mps_split_fixed(line, source_->length(), is_header, padded_, &f_);
    return 0;
  }
  f_.clear();
  std::string_view w[7];
  const int n = mps_split_words(line, w);
  f_.words = n;
  if (is_header) {
    for (int i = 0; i < n; ++i) f_.set(i + 1, w[i]);
    if (state_ == kBeforeName && n >= 2) {
      f_.present[2] = false;
      f_.field[2] = {};
      f_.set(3, w[1]);
    }
    return 0;
  }
  switch (state_) {
    case kBeforeName:
    case kAfterName:
    case kEndata:
      return fail(PMERR_BAD_MODEL_FILE);
    case kObjsense:
      if (n >= 1) f_.set(2, w[0]);
      return 0;
    case kRows:
      for (int i = 0; i < n; ++i) f_.set(i + 1, w[i]);
      return 0;
    case kColumns:
      if (n == 3 && w[1] == "'MARKER'") {
        f_.set(2, w[0]);
        f_.set(3, w[1]);
        f_.set(5, w[2]);
      } else if (n == 4 && w[2] == "'MARKER'") {
        f_.set(1, w[0]);
        f_.set(2, w[1]);
        f_.set(3, w[2]);
        f_.set(5, w[3]);
      } else if (n == 3) {
        for (int i = 0; i < 3; ++i) f_.set(i + 2, w[i]);
      } else if (n == 5) {
        for (int i = 0; i < 5; ++i) f_.set(i + 2, w[i]);
      } else {
        return fail(PMERR_BAD_MODEL_FILE);
      }
      return 0;
    case kRhs:
    case kRanges:
      if (n == 2) {
        f_.set(3, w[0]);
        f_.set(4, w[1]);
      } else if (n == 3) {
        for (int i = 0; i < 3; ++i) f_.set(i + 2, w[i]);
      } else if (n == 4) {
        for (int i = 0; i < 4; ++i) f_.set(i + 3, w[i]);
      } else if (n == 5) {
        for (int i = 0; i < 5; ++i) f_.set(i + 2, w[i]);
      } else {
        return fail(PMERR_BAD_MODEL_FILE);
      }
      return 0;
    case kBounds: {
      const std::string_view t = n > 0 ? w[0].substr(0, 2) : std::string_view();
      const bool valued = t == "UP" || t == "LO" || t == "FX" || t == "UI" || t == "SC" || t == "LI";
      const bool bare = t == "BV" || t == "PL" || t == "MI" || t == "FR";
      if (valued && n == 3) {
        f_.set(1, w[0]);
        f_.set(3, w[1]);
        f_.set(4, w[2]);
      } else if (bare && n == 2) {
        f_.set(1, w[0]);
        f_.set(3, w[1]);
      } else {
        for (int i = 0; i < n && i < 6; ++i) f_.set(i + 1, w[i]);
      }
      return 0;
    }
    case kQuadratic:
      if (n == 3) {
        for (int i = 0; i < 3; ++i) f_.set(i + 2, w[i]);
      } else if (n < 3) {
        for (int i = 0; i < n; ++i) f_.set(i + 1, w[i]);
      } else {
        return fail(PMERR_BAD_MODEL_FILE);
      }
      return 0;
    case kCone:
      if (n != 1) return fail(PMERR_BAD_MODEL_FILE);
      f_.set(1, w[0]);
      return 0;
    case kIndicators:
      if (n != 4) return fail(PMERR_BAD_MODEL_FILE);
      f_.set(1, w[0]);
      for (int i = 1; i < 4; ++i) f_.set(i + 1, w[i]);
      return 0;
    default:
      return fail(PMERR_INTERNAL_ERROR);
  }
}

int MpsReader::read(MpsLineSource* source) {
  source_ = source;
  if (model_->splex_pam) print_level_ = model_->splex_pam->lp_printlevel;
  while (source->next()) {
    const char first = source->line()[0];
    const bool is_header =
        fixed_ ? !(first == ' ' || first == '\t')
               : ((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z'));
    if (int rc = split(is_header)) return rc;
    if (print_level_ > 200) {
      char echo[512];
      int used = std::snprintf(echo, sizeof echo, "\nline%07ld:", source->line_number());
      for (int i = 1; i <= 7 && used < static_cast<int>(sizeof echo); ++i)
        if (f_.present[i])
          used += std::snprintf(echo + used, sizeof echo - static_cast<std::size_t>(used), "%.*s ",
                                static_cast<int>(f_.field[i].size()), f_.field[i].data());
      PMlogmod(model_, 1, "%s", echo);
    }
    int rc = 0;
    if (is_header) {
      rc = header(f_.field[1]);
      if (rc) return rc;
      if (state_ == kEndata) break;
      continue;
    }
    switch (state_) {
      case kBeforeName:
      case kAfterName:
        rc = fail(PMERR_BAD_MODEL_FILE);
        break;
      case kObjsense: rc = do_objsense(); break;
      case kRows: rc = do_rows(); break;
      case kColumns: rc = PMI_DoColumnsState(); break;
      case kRhs: rc = PMI_AddRHSValue(false); break;
      case kRanges: rc = PMI_AddRHSValue(true); break;
      case kBounds: rc = PMI_DoBoundsState(); break;
      case kQuadratic: rc = PMI_DoQMatrixState(); break;
      case kCone: rc = do_cone_member(); break;
      case kIndicators: rc = do_indicator(); break;
      default: rc = fail(PMERR_INTERNAL_ERROR); break;
    }
    if (rc) return rc;
  }
  lines_ = source->line_number();
  if (state_ != kEndata) {
    missing_endata_ = true;
    error_line_ = source->line_number();
    error_text_ = "";
    if (print_level_ >= 200)
      PMlogmod(model_, 1, "\nMPS Reader: Unexpected end of file. ENDATA section missing.");
    return PMERR_BAD_MODEL_FILE;
  }
  return 0;
}

// Work at the end of a section, before the next header takes over.
int MpsReader::finish_section() {
  if (state_ == kCone && current_cone_ >= 0) {
    const Cone& c = cones_[static_cast<std::size_t>(current_cone_)];
    const std::size_t k = c.members.size();
    const bool ok = (c.type == 'Q' && k >= 1) || (c.type == 'R' && k >= 2) ||
                    ((c.type == 'E' || c.type == 'P') && k == 3);
    if (!ok) return fail(PMERR_BAD_MODEL_FILE);
  }
  return 0;
}

int MpsReader::header(std::string_view key) {
  auto is = [&](std::string_view word) { return starts_with(key, word); };
  const bool quad_key = is("QMATRIX") || is("QUADOBJ") || is("QUADS") || is("QSECTION") ||
                        is("QCMATRIX");
  const bool cone_key = is("CSECTION");
  if (state_ == kBeforeName) {
    if (!is("NAME")) return fail(PMERR_BAD_MODEL_FILE);
    if (f_.present[3]) {
      title_ = std::string(f_.field[3]);
      has_title_ = true;
    }
    state_ = kAfterName;
    return 0;
  }
  if (state_ == kObjsense && !sense_read_) return fail(PMERR_BAD_MODEL_FILE);
  if (int rc = finish_section()) return rc;
  int next = -1;
  switch (state_) {
    case kAfterName:
      if (is("OBJSENSE")) next = kObjsense;
      else if (is("ROWS")) next = kRows;
      break;
    case kObjsense:
      if (is("ROWS")) next = kRows;
      break;
    case kRows:
      if (is("COLUMNS")) next = kColumns;
      break;
    case kColumns:
      if (is("RHS")) next = kRhs;
      else if (quad_key) next = kQuadratic;
      else if (cone_key) next = kCone;
      break;
    case kRhs:
      if (is("RANGES")) next = kRanges;
      else if (is("BOUNDS")) next = kBounds;
      else if (is("INDICATORS")) next = kIndicators;
      else if (quad_key) next = kQuadratic;
      else if (cone_key) next = kCone;
      else if (is("ENDATA")) next = kEndata;
      break;
    case kRanges:
      if (is("BOUNDS")) next = kBounds;
      else if (is("QSECTION") || is("QMATRIX") || is("QUADOBJ")) next = kQuadratic;
      else if (cone_key) next = kCone;
      else if (is("INDICATORS")) next = kIndicators;
      else if (is("ENDATA")) next = kEndata;
      else return 0;  // other headers are skipped inside RANGES
      break;
    case kBounds:
      if (quad_key) next = kQuadratic;
      else if (cone_key) next = kCone;
      else if (is("INDICATORS")) next = kIndicators;
      else if (is("ENDATA")) next = kEndata;
      break;
    case kQuadratic:
      if (quad_key) next = kQuadratic;
      else if (is("RHS")) next = kRhs;
      else if (is("RANGES")) next = kRanges;
      else if (is("BOUNDS")) next = kBounds;
      else if (is("ENDATA")) next = kEndata;
      else if (cone_key) return fail(PMERR_BAD_MODEL_FILE);
      else return 0;  // other headers are skipped inside a quadratic section
      break;
    case kCone:
      if (cone_key) next = kCone;
      else if (is("RHS")) next = kRhs;
      else if (is("RANGES")) next = kRanges;
      else if (is("BOUNDS")) next = kBounds;
      else if (is("ENDATA")) next = kEndata;
      break;
    case kIndicators:
      if (is("RANGES")) next = kRanges;
      else if (is("BOUNDS")) next = kBounds;
      else if (quad_key) next = kQuadratic;
      else if (cone_key) next = kCone;
      else if (is("ENDATA")) next = kEndata;
      break;
    default:
      break;
  }
  if (next < 0) return fail(PMERR_BAD_MODEL_FILE);
  if (state_ == kColumns) {
    current_column_ = -1;
    in_integer_block_ = false;
    open_set_ = -1;
  }
  state_ = next;
  if (next == kQuadratic) {
    quad_row_ = kObjectiveRow;
    if (is("QSECTION") || is("QCMATRIX")) {
      std::string_view row;
      if (fixed_) {
        if (!f_.present[3]) return fail(PMERR_BAD_MODEL_FILE);
        row = f_.field[3];
      } else {
        if (f_.words != 2) return fail(PMERR_BAD_MODEL_FILE);
        row = f_.field[2];
      }
      const RowRef ref = find_row(row);
      if (ref.kind == -3) return fail(PMERR_BAD_MODEL_FILE);
      quad_row_ = ref.kind;
    } else if (is("QMATRIX") && !fixed_ && f_.words >= 2) {
      PMlogmod(model_, 1, "\nWarning: ignoring QMATRIX row name '%.*s'",
               static_cast<int>(f_.field[2].size()), f_.field[2].data());
    }
  } else if (next == kCone) {
    return PMI_check_CSECTION();
  }
  return 0;
}

int MpsReader::PMI_check_CSECTION() {
  if (fixed_ || f_.words != 4) return fail(PMERR_BAD_MODEL_FILE);
  const std::string name(f_.field[2]);
  const std::string_view type = f_.field[4];
  char letter = 0;
  if (starts_with(type, "QUAD")) letter = 'Q';
  else if (starts_with(type, "RQUAD")) letter = 'R';
  else if (starts_with(type, "PEXP")) letter = 'E';
  else if (starts_with(type, "PPOW")) letter = 'P';
  else return fail(PMERR_BAD_MODEL_FILE);
  // A repeated cone name starts no new cone: its members join the cone
  // read last.
  if (cone_index_.count(name)) return 0;
  Cone cone;
  cone.name = name;
  cone.type = letter;
  if (letter == 'P') {
    if (int rc = number(3, &cone.parameter)) return rc;
  }
  current_cone_ = static_cast<int>(cones_.size());
  cone_index_.emplace(name, current_cone_);
  cones_.push_back(std::move(cone));
  return 0;
}

int MpsReader::do_objsense() {
  if (sense_read_ || !f_.present[2]) return fail(PMERR_BAD_MODEL_FILE);
  const std::string_view word = f_.field[2];
  if (starts_with(word, "MAX")) objsense_ = -1;
  else if (starts_with(word, "MIN")) objsense_ = 1;
  else return fail(PMERR_BAD_MODEL_FILE);
  sense_read_ = true;
  return 0;
}

int MpsReader::do_rows() {
  if (!f_.present[1] || !f_.present[2]) return fail(PMERR_BAD_MODEL_FILE);
  const std::string_view t = f_.field[1];
  char type = t[0] != ' ' ? t[0] : (t.size() > 1 ? t[1] : ' ');
  if (type >= 'a' && type <= 'z') type = static_cast<char>(type - 'a' + 'A');
  if (type != 'N' && type != 'L' && type != 'G' && type != 'E') return fail(PMERR_BAD_MODEL_FILE);
  const std::string_view name = f_.field[2];
  if (rows_index_.find(name) >= 0 || aside_index_.find(name) >= 0 ||
      (has_objective_ && name == objective_name_))
    return fail(PMERR_BAD_MODEL_FILE);
  if (type != 'N') {
    const int i = static_cast<int>(row_names_.size());
    rows_index_.add(name, i);
    row_names_.emplace_back(name);
    row_types_.push_back(type);
    return 0;
  }
  // An 'N' row: the objective, a pool objective, a free row or set aside.
  int pool = -1;
  const bool pooled = f_.present[3] && (!fixed_ || t[0] != ' ');
  if (pooled) {
    PoolEntry e;
    if (int rc = int_number(3, &e.rank)) return rc;
    if (f_.present[4] && number(4, &e.weight)) return PMERR_BAD_MODEL_FILE;
    if (f_.present[5] && number(5, &e.abstol)) return PMERR_BAD_MODEL_FILE;
    if (f_.present[6] && number(6, &e.reltol)) return PMERR_BAD_MODEL_FILE;
    if (!fixed_ && f_.present[7] && int_number(7, &e.sense)) return PMERR_BAD_MODEL_FILE;
    e.row_ordinal = static_cast<int>(row_names_.size()) + n_rows_seen_;
    e.coefs.assign(col_names_.size(), 0.0);
    pool = static_cast<int>(pool_.size());
    pool_.push_back(std::move(e));
  }
  const int ordinal = n_rows_seen_++;
  if (ordinal == objective_position_) {
    objective_name_ = std::string(name);
    has_objective_ = true;
    objective_pool_ = pool;
  } else if (free_rows_) {
    const int i = static_cast<int>(row_names_.size());
    rows_index_.add(name, i);
    row_names_.emplace_back(name);
    row_types_.push_back('N');
  } else {
    aside_index_.add(name, pool + 1);
  }
  return 0;
}

int MpsReader::PMI_DoColumnsState() {
  if (f_.present[3] && f_.field[3] == "'MARKER'") {
    if (!f_.present[5]) return fail(PMERR_BAD_MODEL_FILE);
    const std::string_view word = f_.field[5];
    int set_type = 0;
    if (f_.present[1]) {
      const std::string_view s = f_.field[1];
      const std::string_view trimmed = s[0] == ' ' ? s.substr(1) : s;
      if (starts_with(trimmed, "S1")) set_type = 1;
      else if (starts_with(trimmed, "S2")) set_type = 2;
      else return fail(PMERR_BAD_MODEL_FILE);
    }
    if (starts_with(word, "'SOSORG'")) {
      if (open_set_ >= 0) return 0;
      if (!set_type) set_type = binary_default_ ? 1 : 3;
      open_set_ = static_cast<int>(set_types_.size());
      set_types_.push_back(static_cast<char>(set_type));
    } else if (starts_with(word, "'SOSEND'")) {
      if (open_set_ < 0) return fail(PMERR_BAD_MODEL_FILE);
      open_set_ = -1;
    } else if (starts_with(word, "'INTORG'")) {
      in_integer_block_ = true;
    } else {
      in_integer_block_ = false;
    }
    return 0;
  }
  if (!f_.present[2] || !f_.present[3] || !f_.present[4]) return fail(PMERR_BAD_MODEL_FILE);
  if (f_.present[5] != f_.present[6]) return fail(PMERR_BAD_MODEL_FILE);
  const std::string_view name = f_.field[2];
  int j = current_column_;
  if (j < 0 || col_names_[static_cast<std::size_t>(j)] != name) {
    if (cols_index_.find(name) >= 0) return fail(PMERR_BAD_MODEL_FILE);
    j = add_column(name);
    if (j < 0) return PMERR_OUT_OF_MEMORY;
    current_column_ = j;
    if (in_integer_block_) {
      if (binary_default_) {
        upper_[static_cast<std::size_t>(j)] = 1.0;
        binary_pending_[static_cast<std::size_t>(j)] = 1;
        col_types_[static_cast<std::size_t>(j)] = 'I';
      } else {
        col_types_[static_cast<std::size_t>(j)] = 'I';
      }
    }
    if (open_set_ >= 0) {
      set_members_.push_back(j);
      set_of_member_.push_back(open_set_);
    }
  }
  for (int pair = 0; pair < 2; ++pair) {
    const int rf = pair == 0 ? 3 : 5;
    if (!f_.present[rf]) break;
    double v = 0.0;
    if (int rc = number(rf + 1, &v)) return rc;
    const RowRef ref = find_row(f_.field[rf]);
    if (ref.kind == -3) return fail(PMERR_BAD_MODEL_FILE);
    if (ref.kind >= 0) {
      entry_rows_.push_back(ref.kind);
      entry_values_.push_back(v);
    } else if (ref.kind == kObjectiveRow) {
      // a repeated entry of a column keeps the first one
      if (!objective_seen_[static_cast<std::size_t>(j)]) objective_[static_cast<std::size_t>(j)] = v;
      objective_seen_[static_cast<std::size_t>(j)] = 1;
    }
    if (ref.pool >= 0) pool_[static_cast<std::size_t>(ref.pool)].coefs[static_cast<std::size_t>(j)] = v;
  }
  return 0;
}

int MpsReader::PMI_AddRHSValue(bool ranges) {
  if (!f_.present[3] || !f_.present[4]) return fail(PMERR_BAD_MODEL_FILE);
  if (f_.present[5] != f_.present[6]) return fail(PMERR_BAD_MODEL_FILE);
  const std::string_view set = f_.present[2] ? f_.field[2] : std::string_view();
  const bool take = ranges ? one_set(set, &range_set_state_, &range_set_)
                           : one_set(set, &rhs_set_state_, &rhs_set_);
  if (!take) return 0;
  if (rhs_.empty() && !row_names_.empty()) {
    rhs_.assign(row_names_.size(), 0.0);
  }
  for (int pair = 0; pair < 2; ++pair) {
    const int rf = pair == 0 ? 3 : 5;
    if (!f_.present[rf]) break;
    double v = 0.0;
    if (int rc = number(rf + 1, &v)) return rc;
    const RowRef ref = find_row(f_.field[rf]);
    if (ranges) {
      if (ref.kind < 0) return fail(PMERR_BAD_MODEL_FILE);
      if (range_values_.empty()) {
        range_values_.assign(row_names_.size(), 0.0);
        range_counts_.assign(row_names_.size(), 0);
      }
      range_values_[static_cast<std::size_t>(ref.kind)] = v;
      ++range_counts_[static_cast<std::size_t>(ref.kind)];
      continue;
    }
    if (ref.kind >= 0) {
      rhs_[static_cast<std::size_t>(ref.kind)] = v;
    } else if (ref.kind == kObjectiveRow) {
      objective_constant_ = -v;
      if (print_level_ > 0)
        PMlogmod(model_, 1,
                 "\nMPS Warning: Objective function has a constant term of %g\nMPS Warning: "
                 "PEMLO API accounts for this term when reporting the objective value.\nMPS "
                 "Warning: Third-party solvers may ignore such constant terms.\n",
                 -v);
    } else if (ref.kind != kAsideRow) {
      return fail(PMERR_BAD_MODEL_FILE);
    }
  }
  return 0;
}

int MpsReader::PMI_DoBoundsState() {
  if (!f_.present[1] || !f_.present[3]) return fail(PMERR_BAD_MODEL_FILE);
  const std::string_view set = f_.present[2] ? f_.field[2] : std::string_view();
  if (!one_set(set, &bound_set_state_, &bound_set_)) return 0;
  std::string_view type = f_.field[1];
  if (fixed_ && type[0] == ' ') type = type.substr(1);
  type = type.substr(0, 2);
  double v = 0.0;
  if (f_.present[4]) {
    if (int rc = number(4, &v)) return rc;
  }
  const int jj = column_or_new(f_.field[3]);
  if (jj < 0) return PMERR_OUT_OF_MEMORY;
  const std::size_t j = static_cast<std::size_t>(jj);
  const bool sc = sc_slot_[j] != 0;
  auto make_integer = [&] {
    if (binary_pending_[j]) {
      binary_pending_[j] = 0;
      col_types_[j] = 'I';
    }
  };
  const double inf = env_ ? env_->infinity : PM_INFINITY;
  auto rounded = [](double x, bool down) {
    const double r = std::round(x);
    if (std::fabs(x - r) <= 1e-15) return r;
    return down ? std::floor(x) : std::ceil(x);
  };
  if (type == "UP" || type == "FX" || type == "FR" || type == "MI" || type == "PL" ||
      type == "BV" || type == "UI") {
    if (sc) return fail(PMERR_BAD_MODEL_FILE);
  }
  if (type == "UP") {
    upper_[j] = v > 1e28 ? PM_INFINITY : v;
    make_integer();
  } else if (type == "LO") {
    if (sc) {
      if (v < 0) return fail(PMERR_BAD_MODEL_FILE);
      sc_lower_[static_cast<std::size_t>(sc_slot_[j] - 1)] = v;
    } else {
      lower_[j] = v;
    }
    make_integer();
  } else if (type == "FX") {
    lower_[j] = upper_[j] = v;
    make_integer();
  } else if (type == "FR") {
    lower_[j] = -inf;
    upper_[j] = inf;
    make_integer();
  } else if (type == "MI") {
    lower_[j] = -inf;
    make_integer();
  } else if (type == "PL") {
    upper_[j] = inf;
    make_integer();
  } else if (type == "BV") {
    lower_[j] = 0.0;
    upper_[j] = 1.0;
    col_types_[j] = 'B';
    binary_pending_[j] = 0;
  } else if (type == "LI") {
    const double r = rounded(v, true);
    if (sc) {
      if (r < 0) return fail(PMERR_BAD_MODEL_FILE);
      sc_lower_[static_cast<std::size_t>(sc_slot_[j] - 1)] = r;
    } else {
      lower_[j] = r;
    }
    col_types_[j] = 'I';
    binary_pending_[j] = 0;
  } else if (type == "UI") {
    upper_[j] = rounded(v, false);
    col_types_[j] = 'I';
    binary_pending_[j] = 0;
  } else if (type == "SC") {
    if (v < 0) return fail(PMERR_BAD_MODEL_FILE);
    if (v == 0.0) {
      if (!sc) lower_[j] = upper_[j] = 0.0;
      return 0;
    }
    // the smallest of the column's lower bound (0 once semicontinuous), v and 1
    const double level = std::min({lower_[j], v, 1.0});
    if (!sc) {
      sc_columns_.push_back(jj);
      sc_lower_.push_back(level);
      sc_slot_[j] = static_cast<int>(sc_columns_.size());
    } else {
      sc_lower_[static_cast<std::size_t>(sc_slot_[j] - 1)] = level;
    }
    upper_[j] = v;
    lower_[j] = 0.0;
  }
  // any other bound type is ignored
  return 0;
}

int MpsReader::PMI_DoQMatrixState() {
  if (f_.words < 2 && !fixed_) return 0;   // lines of fewer than two fields are skipped
  if (fixed_ && !f_.present[2]) return 0;
  if (!f_.present[2] || !f_.present[3] || !f_.present[4]) return fail(PMERR_BAD_MODEL_FILE);
  double v = 0.0;
  if (int rc = number(4, &v)) return rc;
  int a = column_or_new(f_.field[2]);
  int b = column_or_new(f_.field[3]);
  if (a < 0 || b < 0) return PMERR_OUT_OF_MEMORY;
  if (b < a) std::swap(a, b);
  q_rows_.push_back(quad_row_);
  q_first_.push_back(a);
  q_second_.push_back(b);
  q_values_.push_back(v);
  return 0;
}

int MpsReader::do_cone_member() {
  const char first = source_->line()[0];
  if (!(first == ' ' || first == '\t') || !f_.present[1] || current_cone_ < 0)
    return fail(PMERR_BAD_MODEL_FILE);
  const int j = column_or_new(f_.field[1]);
  if (j < 0) return PMERR_OUT_OF_MEMORY;
  cones_[static_cast<std::size_t>(current_cone_)].members.push_back(j);
  return 0;
}

int MpsReader::do_indicator() {
  if (fixed_) return fail(PMERR_BAD_MODEL_FILE);
  if (f_.field[1] != "IF") return fail(PMERR_BAD_MODEL_FILE);
  const RowRef ref = find_row(f_.field[2]);
  if (ref.kind < 0) return fail(2052);  // not a constraint row
  const int j = cols_index_.find(f_.field[3]);
  if (j < 0) return fail(2049);
  double v = 0.0;
  if (int rc = number(4, &v)) return rc;
  int value = -1;
  if (std::fabs(v) <= 2.220446049250313e-16) value = 0;
  else if (std::fabs(v - 1.0) <= 2.220446049250313e-16) value = 1;
  if (value < 0) return fail(PMERR_BAD_MODEL_FILE);
  if (ind_row_used_.empty()) ind_row_used_.assign(row_names_.size(), 0);
  if (ind_row_used_[static_cast<std::size_t>(ref.kind)]) return fail(2032);
  ind_row_used_[static_cast<std::size_t>(ref.kind)] = 1;
  ind_rows_.push_back(ref.kind);
  ind_cols_.push_back(j);
  ind_values_.push_back(value);
  return 0;
}

// Hands everything to the model's loaders; the caller clears the model when
// this fails.
int MpsReader::load() {
  const std::size_t m = row_names_.size();
  std::size_t n = col_names_.size();
  if (rhs_.size() < m) rhs_.resize(m, 0.0);
  std::vector<char> types(row_types_);

  // column starts: COLUMNS columns hold consecutive entries; later columns none
  const std::size_t nnz_read = entry_rows_.size();
  std::vector<int> starts(n + 1);
  for (std::size_t j = 0; j < n; ++j) starts[j] = col_starts_[j];
  starts[n] = static_cast<int>(nnz_read);
  // keep the first entry of a row within a column
  std::vector<int> rows;
  std::vector<double> values;
  rows.reserve(nnz_read + m);
  values.reserve(nnz_read + m);
  std::vector<int> seen(m, -1);
  std::vector<int> new_starts(n + 1);
  for (std::size_t j = 0; j < n; ++j) {
    new_starts[j] = static_cast<int>(rows.size());
    for (int p = starts[j]; p < starts[j + 1]; ++p) {
      const int r = entry_rows_[static_cast<std::size_t>(p)];
      if (seen[static_cast<std::size_t>(r)] == static_cast<int>(j)) continue;
      seen[static_cast<std::size_t>(r)] = static_cast<int>(j);
      rows.push_back(r);
      values.push_back(entry_values_[static_cast<std::size_t>(p)]);
    }
  }
  // Later columns (from BOUNDS or quadratic/cone sections) start at the end;
  // their recorded starts equal the entry count, so the loop gave them none.

  // binary-default integer columns
  for (std::size_t j = 0; j < n; ++j)
    if (binary_pending_[j]) col_types_[j] = lower_[j] == 0.0 && upper_[j] == 1.0 ? 'B' : 'I';

  // ranges: a slack column per ranged row
  int slack_number = 0;
  if (!range_counts_.empty()) {
    for (std::size_t i = 0; i < m; ++i) {
      if (!range_counts_[i]) continue;
      const double r = range_values_[i];
      const char t = types[i];
      if (t == 'N' || (t == 'E' && r == 0.0)) continue;
      double coef = 1.0;
      if (t == 'G' || (t == 'E' && r > 0)) coef = -1.0;
      char name[32];
      std::snprintf(name, sizeof name, "slk%05d", slack_number++);
      col_names_.emplace_back(name);
      objective_.push_back(0.0);
      lower_.push_back(0.0);
      upper_.push_back(std::fabs(r));
      col_types_.push_back('C');
      new_starts[n] = static_cast<int>(rows.size());
      rows.push_back(static_cast<int>(i));
      values.push_back(coef);
      for (PoolEntry& p : pool_) p.coefs.push_back(0.0);
      types[i] = 'E';
      ++n;
      new_starts.push_back(0);
    }
  }
  new_starts[n] = static_cast<int>(rows.size());
  const int nnz = static_cast<int>(rows.size());
  if (n > static_cast<std::size_t>(std::numeric_limits<int>::max() - 1) ||
      m > static_cast<std::size_t>(std::numeric_limits<int>::max() - 1))
    return PMERR_OUT_OF_MEMORY;

  int rc = PMloadLPData(model_, static_cast<int>(m), static_cast<int>(n), objsense_,
                        objective_constant_, objective_.data(), rhs_.data(), types.data(), nnz,
                        new_starts.data(), nullptr, values.data(), rows.data(), lower_.data(),
                        upper_.data());
  if (rc) return rc;

  // names
  std::vector<char*> row_ptrs(m + 1, nullptr);
  std::vector<char*> col_ptrs(n + 1, nullptr);
  for (std::size_t i = 0; i < m; ++i) row_ptrs[i] = row_names_[i].data();
  for (std::size_t j = 0; j < n; ++j) col_ptrs[j] = col_names_[j].data();
  rc = PMloadNameData(model_, has_title_ ? title_.c_str() : nullptr,
                      has_objective_ ? objective_name_.c_str() : nullptr,
                      rhs_set_state_ == 1 ? rhs_set_.c_str() : nullptr,
                      range_set_state_ == 1 ? range_set_.c_str() : nullptr,
                      bound_set_state_ == 1 ? bound_set_.c_str() : nullptr, row_ptrs.data(),
                      col_ptrs.data(), nullptr);
  if (rc) return rc;

  if (std::any_of(col_types_.begin(), col_types_.end(), [](char c) { return c != 'C'; })) {
    col_types_.push_back('\0');
    rc = PMloadVarType(model_, col_types_.data());
    if (rc) return rc;
  }

  if (!set_members_.empty()) {
    const std::size_t k = set_types_.size();
    std::vector<int> set_starts(k + 1, 0);
    for (int s : set_of_member_) ++set_starts[static_cast<std::size_t>(s) + 1];
    for (std::size_t s = 0; s < k; ++s) set_starts[s + 1] += set_starts[s];
    std::vector<int> members(set_members_.size());
    std::vector<int> cursor(set_starts.begin(), set_starts.end() - 1);
    for (std::size_t p = 0; p < set_members_.size(); ++p)
      members[static_cast<std::size_t>(cursor[static_cast<std::size_t>(set_of_member_[p])]++)] =
          set_members_[p];
    // sets without members are dropped
    std::string kinds;
    std::vector<int> kept_starts{0};
    std::vector<int> kept_members;
    for (std::size_t s = 0; s < k; ++s) {
      if (set_starts[s + 1] == set_starts[s]) continue;
      kinds.push_back(set_types_[s]);  // the set types are the numbers 1 to 4
      kept_members.insert(kept_members.end(), members.begin() + set_starts[s],
                          members.begin() + set_starts[s + 1]);
      kept_starts.push_back(static_cast<int>(kept_members.size()));
    }
    rc = PMloadSETSData(model_, static_cast<int>(kinds.size()), kinds.c_str(), nullptr,
                        kept_starts.data(), kept_members.data());
    if (rc) return rc;
  }

  if (!sc_columns_.empty()) {
    std::vector<double> sc_upper(sc_columns_.size());
    for (std::size_t k = 0; k < sc_columns_.size(); ++k)
      sc_upper[k] = upper_[static_cast<std::size_t>(sc_columns_[k])];
    rc = PMloadSemiContData(model_, static_cast<int>(sc_columns_.size()), sc_columns_.data(),
                            sc_lower_.data(), sc_upper.data());
    if (rc) return rc;
  }

  if (!q_values_.empty()) {
    std::vector<int> qr, qa, qb;
    std::vector<double> qv;
    for (std::size_t k = 0; k < q_values_.size(); ++k) {
      if (q_rows_[k] == kAsideRow) continue;
      qr.push_back(q_rows_[k]);
      qa.push_back(q_first_[k]);
      qb.push_back(q_second_[k]);
      qv.push_back(q_values_[k]);
    }
    if (!qv.empty()) {
      rc = PMloadQCData(model_, static_cast<int>(qv.size()), qr.data(), qa.data(), qb.data(),
                        qv.data());
      if (rc) return rc;
    }
  }

  if (!cones_.empty()) {
    std::vector<int> member_of(n, -1);
    std::string kinds;
    std::vector<double> params;
    std::vector<int> starts_c{0};
    std::vector<int> members;
    for (std::size_t c = 0; c < cones_.size(); ++c) {
      for (int j : cones_[c].members) {
        if (member_of[static_cast<std::size_t>(j)] >= 0) {
          if (print_level_ >= 200) PMlogmod(model_, 1, "\nMPS Reader: Invalid cone mark.");
          error_line_ = 0;
          return PMERR_BAD_MODEL_FILE;
        }
        member_of[static_cast<std::size_t>(j)] = static_cast<int>(c);
        members.push_back(j);
      }
      kinds.push_back(cones_[c].type);
      params.push_back(cones_[c].parameter);
      starts_c.push_back(static_cast<int>(members.size()));
    }
    rc = PMloadConeData(model_, static_cast<int>(cones_.size()), kinds.c_str(), params.data(),
                        starts_c.data(), members.data());
    if (rc) return rc;
    std::vector<char*> cone_names(cones_.size() + 1, nullptr);
    for (std::size_t c = 0; c < cones_.size(); ++c) cone_names[c] = cones_[c].name.data();
    rc = PMloadNameData(model_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                        cone_names.data());
    if (rc) return rc;
  }

  if (!pool_.empty()) {
    // Each entry with a rank becomes a pooled objective; its weight and
    // absolute tolerance go to the objective it became.
    bool failed = false;
    for (std::size_t k = 0; k < pool_.size(); ++k) {
      const PoolEntry& e = pool_[k];
      if (e.rank < 0) continue;
      const int code = PMaddObjPool(model_, e.coefs.data(), e.sense, e.rank, e.reltol);
      if (code) {
        failed = true;
        if (print_level_ >= 1) {
          PMlogmod(model_, 1, "\nWarning: %s failed to add obj %d to pool, error:%d",
                   "MPS reader", static_cast<int>(k), code);
          PMfreeObjPool(model_);
          PMlogmod(model_, 1, "\nWarning: %s removed all objectives in the pool", "MPS reader");
        }
        break;
      }
      const ObjPoolRecord* op = pmi_get_objpool_t(model_);
      const int index = op ? op->count - 1 : 0;
      if (int w = PMsetObjPoolParam(model_, index, 11074, e.weight))
        PMlogmod(model_, 1, "\nWarning: %s failed to set Obj[%d].PM_DINFO_OBJWEIGHT=%g, error:%d",
                 "MPS reader", index, e.weight, w);
      if (int w = PMsetObjPoolParam(model_, index, 11077, e.abstol))
        PMlogmod(model_, 1, "\nWarning: %s failed to set Obj[%d].PM_DINFO_OBJABSTOL=%g, error:%d",
                 "MPS reader", index, e.abstol, w);
    }
    // The first entry's settings go to the model's own objective, when a
    // pool was made.
    if (!failed && pmi_get_objpool_t(model_)) {
      const PoolEntry& first = pool_.front();
      if ((rc = PMsetObjPoolParam(model_, 0, 11077, first.abstol)) != 0) return rc;
      if ((rc = PMsetObjPoolParam(model_, 0, 11076, first.reltol)) != 0) return rc;
      if ((rc = PMsetObjPoolParam(model_, 0, 11074, first.weight)) != 0) return rc;
    }
  }

  if (!ind_rows_.empty()) {
    rc = PMloadIndData(model_, static_cast<int>(ind_rows_.size()), ind_rows_.data(),
                       ind_cols_.data(), ind_values_.data());
    if (rc) return rc;
  }
  return 0;
}

bool ends_in_gz(const char* path) {
  const std::size_t n = std::strlen(path);
  return n >= 4 && path[n - 3] == '.' && (path[n - 2] == 'g' || path[n - 2] == 'G') &&
         (path[n - 1] == 'z' || path[n - 1] == 'Z');
}

// Records the path in the model's three path fields: false when a part does
// not fit (the path is never cut short).
bool record_path(ModelRecord* model, const char* path) {
  const std::size_t n = std::strlen(path) + 2;
  std::vector<char> last_dir(n, '\0'), file(n, '\0'), dir(n, '\0');
  PMbreakPathName(path, last_dir.data(), file.data(), dir.data());
  if (std::strlen(file.data()) >= sizeof model->model_file_name ||
      std::strlen(dir.data()) >= sizeof model->model_dir_name ||
      std::strlen(last_dir.data()) >= sizeof model->model_source)
    return false;
  std::strcpy(model->model_file_name, file.data());
  std::strcpy(model->model_dir_name, dir.data());
  std::strcpy(model->model_source, last_dir.data());
  return true;
}

void set_file_error(ModelRecord* model, long line, const std::string& text) {
  pm_free(&model->read_error_text);
  model->read_error_line = static_cast<int>(line);
  if (CharMalloc(&model->read_error_text, text.size() + 1, PM_HERE) == 0)
    std::memcpy(model->read_error_text, text.c_str(), text.size() + 1);
}

int read_mps(ModelRecord* model, const char* path, int type, int objective_position,
             int free_rows) {
  if (model->n_vars > 0 || model->n_cons > 0) return PMERR_ALREADY_LOADED;
  const auto started = std::chrono::steady_clock::now();
  const int print_level = model->splex_pam ? model->splex_pam->lp_printlevel : 0;
  PMlogmod(model, print_level, "\nReading %s in MPS format (%s)", path,
           type == 1 || type == 3 ? "formatted" : "unformatted");
  pm_free(&model->read_error_text);
  model->read_error_line = 0;

  int rc = 0;
  auto report = [&](int code) {
    char message[PM_MAX_ERRMSG_LENGTH];
    message[0] = '\0';
    PMgetErrorMessage(model->env, code, message);
    PMlogmod(model, 1, "\nMPS Reader: %s", message);
    if (print_level >= 200) PMlogmod(model, 1, "\nMPS Reader:");
    return code;
  };
  if (!record_path(model, path)) return report(PMERR_CANNOT_OPEN_FILE);

  std::FILE* file = nullptr;
  pms_stream* stream = nullptr;
  if (ends_in_gz(path))
    stream = pms_fopen(model->env, path, "r");
  else
    file = std::fopen(path, "rb");
  if (!file && !stream) return report(PMERR_CANNOT_OPEN_FILE);

  {
    MpsLineSource source(model->env, file, stream);
    MpsReader reader(model, type, objective_position, free_rows);
    if (!source.init()) {
      rc = PMERR_OUT_OF_MEMORY;
    } else {
      rc = reader.read(&source);
      // A failing read or block allocation ends the lines early: report it
      // rather than the missing ENDATA it leads to.
      if (source.out_of_memory())
        rc = PMERR_OUT_OF_MEMORY;
      else if (source.read_error())
        rc = PMERR_CANNOT_OPEN_FILE;
      if (rc == 0) {
        rc = reader.load();
        if (rc) clear_model_data(model);
      }
    }
    if (rc == PMERR_BAD_MODEL_FILE) {
      set_file_error(model, reader.error_line(), reader.error_text());
      if (print_level >= 200)
        PMlogmod(model, 1, "\nMPS Reader: Last line processed: %s", reader.error_text().c_str());
    }
    if (rc == 0) {
      const double secs =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      if (print_level >= 200)
        PMlogmod(model, 1, "\nMPS Reader: Completed successfully... (%.2f secs)\n", secs);
      PMlogmod(model, print_level, "\nProcessed %d lines in MPS format (%.2f secs).",
               static_cast<int>(reader.lines()), secs);
    }
  }
  if (stream) pms_fclose(model->env, stream);
  if (file) std::fclose(file);
  if (rc) return report(rc);
  return 0;
}

}  // namespace
}  // namespace pm

extern "C" PM_API int PMreadMPSFileFR(pPMmodel pModel, const char* pszFilename, int nType,
                                      int nObjRowIndex, int nFreeRowFlag) {
  if (!pModel || !pszFilename) return PMERR_NULL_POINTER;
  return pm::api_guard([&] {
    const int rc = pm::read_mps(pModel, pszFilename, nType, nObjRowIndex, nFreeRowFlag);
    if (rc && rc != PMERR_ALREADY_LOADED && (pModel->n_vars > 0 || pModel->n_cons > 0))
      pm::clear_model_data(pModel);
    return rc;
  });
}

extern "C" PM_API int PMreadMPSFile(pPMmodel pModel, const char* pszFilename, int nType) {
  return PMreadMPSFileFR(pModel, pszFilename, nType, 0, 0);
}

// LP-format reader: PMreadLPFile and PMreadLPStream fill an empty model from
// an LP text (objective, constraints, bounds, binaries, generals, integers,
// SOS and end sections), and the life-cycle helpers that the Pemlo readers
// share with it.
//
// The text is read line by line into the row store (text_rowstore.h); the
// model is loaded only after the whole text was accepted, so a failed read
// leaves it empty and readable again.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/alloc.h"
#include "core/api_guard.h"
#include "io/text_readers.h"
#include "io/text_rowstore.h"
#include "io/text_tokens.h"
#include "model/record/model.h"

namespace pm {

int text_print_level(ModelRecord* model) {
  int lp = 0, mip = 0;
  if (PMgetModelIntParameter(model, PM_IPARAM_LP_PRINTLEVEL, &lp)) lp = 0;
  if (PMgetModelIntParameter(model, PM_IPARAM_MIP_PRINTLEVEL, &mip)) mip = 0;
  return std::max({lp, mip, 0});
}

void text_clear_error(ModelRecord* model) {
  pm_free(&model->read_error_text);
  model->read_error_line = 0;
}

void text_record_error(ModelRecord* model, int line, int print_level) {
  char text[64];
  std::snprintf(text, sizeof text, "Error at line %d.", line);
  pm_free(&model->read_error_text);
  model->read_error_line = line;
  const std::size_t n = std::strlen(text) + 1;
  if (CharMalloc(&model->read_error_text, n, PM_HERE) == 0)
    std::memcpy(model->read_error_text, text, n);
  if (print_level > 1) std::printf("\n%s", text);
}

bool text_record_path(ModelRecord* model, const char* path) {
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

namespace {

enum class LpSection { kBefore, kObjective, kConstraints, kBounds, kBinaries, kGenerals, kIntegers, kSos, kEnd };

constexpr TextNameRules kLpNames{LPF_NAME_GOODCHARS, kLpNameTerminators};

// One LP read: the row store, the section, the state of the row being read.
class LpReader {
 public:
  LpReader(ModelRecord* model, int print_level) : model_(model), print_level_(print_level) {}
  // Parses the whole text: 0 or an error code (line() tells where).
  int parse(const char* text, long length);
  int line() const { return line_; }
  const TextReaderRecord& record() const { return reader_; }

 private:
  int do_line(const char* line);
  bool section_keyword(const char** t);
  int do_bounds(const char* t);
  int do_list(const char* t);

  ModelRecord* model_;
  int print_level_;
  TextReaderRecord reader_;
  LpSection section_ = LpSection::kBefore;
  TermState state_;
  bool seen_end_ = false;
  int line_ = 0;
};

int LpReader::parse(const char* text, long length) {
  char buffer[kTextLineBuffer];
  long position = 0;
  while (position < length) {
    const char* got = pmi_sgets(buffer, kTextLineBuffer, text, length, &position);
    ++line_;
    std::size_t n = std::strlen(buffer);
    if (got && n > 0 && buffer[n - 1] == '\n') buffer[--n] = '\0';
    if (!got || n > static_cast<std::size_t>(kTextLineLimit)) {
      if (print_level_ > 1) std::printf("\nLimit of %d chars per line exceeded.", kTextLineLimit);
      return PMERR_BAD_MODEL_FILE;
    }
    if (int rc = do_line(buffer)) return rc;
  }
  if (!seen_end_ && print_level_ > 1) std::printf("\nMissing token 'END'");
  return 0;
}

bool LpReader::section_keyword(const char** t) {
  struct Entry {
    const char* pattern;
    LpSection section;
  };
  static const Entry kKeywords[] = {
      {"bound[s]", LpSection::kBounds},       {"bin[ary]", LpSection::kBinaries},
      {"bin[aries]", LpSection::kBinaries},   {"gen[erals]", LpSection::kGenerals},
      {"int[egers]", LpSection::kIntegers},   {"sos", LpSection::kSos},
      {"end", LpSection::kEnd},
  };
  for (const Entry& e : kKeywords) {
    if (pmi_isKeyword(t, e.pattern)) {
      section_ = e.section;
      if (e.section == LpSection::kEnd) seen_end_ = true;
      return true;
    }
  }
  return false;
}

int LpReader::do_line(const char* raw) {
  std::string line(raw);
  const std::size_t comment = line.find('\\');
  if (comment != std::string::npos) line.resize(comment);
  const char* t = line.c_str();
  while (pmi_isWhite(*t)) ++t;

  // keywords at the start of the line
  if (section_ == LpSection::kBefore) {
    if (pmi_isKeyword(&t, "max[imize]")) {
      reader_.objective_sense = -1;
      section_ = LpSection::kObjective;
    } else if (pmi_isKeyword(&t, "min[imize]")) {
      reader_.objective_sense = 1;
      section_ = LpSection::kObjective;
    } else if (*t) {
      if (print_level_ > 1) std::printf("\nUnexpected or missing token. Invalid LP format. ");
      return PMERR_ERROR_IN_INPUT;
    } else {
      return 0;
    }
  } else if (section_ == LpSection::kObjective) {
    if (pmi_isKeyword(&t, "s[ubject][   ]t[o]") || pmi_isKeyword(&t, "s[uch][    ]t[hat]") ||
        pmi_isKeyword(&t, "s[.][    ]t[.]")) {
      pmi_endObjective(&reader_, &state_);
      pmi_putObjective(&reader_, reader_.objective_sense);
      section_ = LpSection::kConstraints;
    }
  } else {
    const LpSection before = section_;
    if (section_keyword(&t)) {
      // a constraint cut short by a section keyword
      if (before == LpSection::kConstraints &&
          (state_.sense || state_.number || !reader_.terms.empty()))
        return PMERR_ERROR_IN_INPUT;
      if (section_ == LpSection::kEnd) return 0;
    } else if (section_ == LpSection::kEnd) {
      return 0;
    }
  }

  // row names of the objective and the constraints
  if (section_ == LpSection::kObjective || section_ == LpSection::kConstraints) {
    char name[kTextTokenLimit + 1];
    const RowNameResult r = pmi_isRowname(&t, name, nullptr, ':');
    if (r == RowNameResult::kTooLong) return PMERR_ERROR_IN_INPUT;
    if (r == RowNameResult::kFound && section_ == LpSection::kConstraints) state_.row_name = name;
  }

  std::string tokens;
  pmi_compactLine(t, &tokens);
  if (tokens.empty()) return 0;

  switch (section_) {
    case LpSection::kObjective:
      if (pmi_parseTerms(&reader_, tokens.c_str(), true, kLpNames, &state_) == TermOutcome::kError)
        return PMERR_ERROR_IN_INPUT;
      return 0;
    case LpSection::kConstraints: {
      const TermOutcome r = pmi_parseTerms(&reader_, tokens.c_str(), false, kLpNames, &state_);
      if (r == TermOutcome::kError) return PMERR_ERROR_IN_INPUT;
      if (r == TermOutcome::kRowComplete) {
        std::string name = state_.row_name;
        if (name.empty()) {
          char generated[32];
          std::snprintf(generated, sizeof generated, "R%07d",
                        static_cast<int>(reader_.rhs.size()));
          name = generated;
        }
        const char letter = state_.sense == '<' ? 'L' : state_.sense == '>' ? 'G' : 'E';
        pmi_putConstraint(&reader_, letter, name, state_.rhs);
        state_ = TermState();
      }
      return 0;
    }
    case LpSection::kBounds:
      return do_bounds(tokens.c_str());
    case LpSection::kBinaries:
    case LpSection::kGenerals:
    case LpSection::kIntegers:
      return do_list(tokens.c_str());
    case LpSection::kSos:
      if (print_level_ > 1) std::printf("\nSOS: Ignoring unknown tags at line %d. ", line_);
      return 0;
    default:
      return PMERR_ERROR_IN_INPUT;
  }
}

// A bound value: a number or a signed infinity.
bool read_bound_value(const char** t, double* value) {
  if (pmi_isInfinity(*t)) return pmi_readInfinity(t, value);
  const char* c = *t;
  if (*c == '+' || *c == '-') ++c;
  if (!((*c >= '0' && *c <= '9') || (*c == '.' && c[1] >= '0' && c[1] <= '9'))) return false;
  return pmi_readValue(t, value);
}

int LpReader::do_bounds(const char* t) {
  while (*t) {
    pmi_skipWhite(&t);
    if (!*t) break;
    std::string name;
    double lower = 0.0, upper = 0.0;
    bool set_lower = false, set_upper = false;
    double value = 0.0;
    if (read_bound_value(&t, &value)) {
      // value, sense, name [, sense, value]
      pmi_skipWhite(&t);
      const char s1 = pmi_readSense(&t);
      if (!s1) return PMERR_ERROR_IN_INPUT;
      pmi_skipWhite(&t);
      if (!pmi_readName(&t, kLpNames, &name)) return PMERR_ERROR_IN_INPUT;
      if (s1 != '>') set_lower = true, lower = value;
      if (s1 != '<') set_upper = true, upper = value;
      pmi_skipWhite(&t);
      if (pmi_isSense(*t)) {
        const char s2 = pmi_readSense(&t);
        pmi_skipWhite(&t);
        if (!read_bound_value(&t, &value)) return PMERR_ERROR_IN_INPUT;
        if (s2 != '>') set_upper = true, upper = value;
        if (s2 != '<') set_lower = true, lower = value;
      }
    } else {
      // name, sense, value; or name free
      if (!pmi_readName(&t, kLpNames, &name)) return PMERR_ERROR_IN_INPUT;
      pmi_skipWhite(&t);
      if (pmi_isFree(t)) {
        t += 4;
        set_lower = set_upper = true;
        lower = -kTextInfinity;
        upper = kTextInfinity;
      } else {
        const char s = pmi_readSense(&t);
        if (!s) return PMERR_ERROR_IN_INPUT;
        pmi_skipWhite(&t);
        if (!read_bound_value(&t, &value)) return PMERR_ERROR_IN_INPUT;
        if (s != '>') set_upper = true, upper = value;
        if (s != '<') set_lower = true, lower = value;
      }
    }
    const int column = pmi_findColumn(&reader_, name, false);
    if (column < 0) {
      if (print_level_ > 1) std::printf("\nBounds: Ignoring unknown variable at line %d.", line_);
      continue;
    }
    if (set_lower) pmi_putBoundByIndex(&reader_, column, kBoundLower, lower);
    if (set_upper) pmi_putBoundByIndex(&reader_, column, kBoundUpper, upper);
  }
  return 0;
}

int LpReader::do_list(const char* t) {
  while (*t) {
    pmi_skipWhite(&t);
    if (!*t) break;
    std::string name;
    if (!pmi_readName(&t, kLpNames, &name)) return PMERR_ERROR_IN_INPUT;
    const int column = pmi_findColumn(&reader_, name, false);
    if (column < 0) {
      if (section_ == LpSection::kBinaries && print_level_ > 1)
        std::printf("\nBinaries: Ignoring unknown variable at line %d.", line_);
      continue;
    }
    if (section_ == LpSection::kBinaries) {
      pmi_putBoundByIndex(&reader_, column, kBoundLower, 0.0);
      pmi_putBoundByIndex(&reader_, column, kBoundUpper, 1.0);
      pmi_changeVarTypeByIndex(&reader_, column, 'B');
    } else {
      pmi_changeVarTypeByIndex(&reader_, column, 'I');
    }
  }
  return 0;
}

int read_lp_text(ModelRecord* model, const char* text, long length) {
  if (model->n_vars > 0 || model->n_cons > 0) {
    text_record_error(model, 0, 0);
    return PMERR_ALREADY_LOADED;
  }
  const int print_level = text_print_level(model);
  text_clear_error(model);
  LpReader reader(model, print_level);
  int rc = 0;
  if (length < 1) {
    if (print_level > 1) std::printf("\nLP stream is too short.");
    rc = PMERR_BAD_MODEL_FILE;
  } else {
    rc = reader.parse(text, length);
  }
  if (rc == 0) {
    if (reader.record().rows() == 0 && !reader.record().objective_stored) {
      // the objective keyword never came, or the text ended in the objective
      rc = PMERR_ERROR_IN_INPUT;
    }
  }
  int line = reader.line();
  if (rc == 0) {
    if (pmi_repeatedRowName(reader.record())) rc = PMERR_BAD_MODEL_FILE;
  }
  if (rc == 0) {
    char title[64];
    std::snprintf(title, sizeof title, "stream_%p", static_cast<const void*>(text));
    rc = pmi_loadTextModel(model, reader.record(), title);
    if (rc == 0) {
      if (print_level != 0)
        PMlogmod(model, print_level, "\nProcessed %d lines in LP format.", line);
      std::fflush(stdout);
      return 0;
    }
  }
  if (rc != PMERR_OUT_OF_MEMORY) text_record_error(model, line, print_level);
  std::fflush(stdout);
  return rc;
}

}  // namespace

int pmi_readLPFile(ModelRecord* model, const char* text, long length) {
  return read_lp_text(model, text, length);
}

}  // namespace pm

extern "C" PM_API int PMreadLPStream(pPMmodel pModel, const char* pszStream, int nStreamLen) {
  if (!pModel) return PMERR_NULL_POINTER;
  if (!pszStream && nStreamLen > 0) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::pmi_readLPFile(pModel, pszStream ? pszStream : "", nStreamLen); });
}

extern "C" PM_API int PMreadLPFile(pPMmodel pModel, const char* pszFilename) {
  if (!pModel || !pszFilename) return PMERR_NULL_POINTER;
  return pm::api_guard([&]() -> int {
    if (pModel->n_vars > 0 || pModel->n_cons > 0) return PMERR_ALREADY_LOADED;
    std::string text;
    if (int rc = pm::pmi_file2str(pModel->env, pszFilename, &text)) return rc;
    if (text.size() > 0x7fffffffu) return PMERR_OUT_OF_MEMORY;
    return pm::pmi_readLPFile(pModel, text.c_str(), static_cast<long>(text.size()));
  });
}

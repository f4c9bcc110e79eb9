// Hand-written Pemlo text reader: PMreadPEMLOFile (which hands the file to
// the grammar-driven reader instead when bit 0x400 of PM_IPARAM_COPY_MODE is
// set) and PMreadPEMLOStream.
//
// The text: an optional TITLE line, MAX or MIN with the objective, SUBJECT
// TO and the constraints (rows named "name)"), then one-line statements
// FREE name, INT name, GIN name, SLB name value, SUB name value, and END.
// A '!' starts a comment. Terms and senses read as in the LP format.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/api_guard.h"
#include "io/text_readers.h"
#include "io/text_rowstore.h"
#include "io/text_tokens.h"
#include "model/record/model.h"

namespace pm {
namespace {

// Bit of PM_IPARAM_COPY_MODE that selects the grammar-driven reader.
constexpr int kCopyModeGrammarReader = 0x400;

// Names start with a letter or one of these (LPF_NAME_GOODCHARS without
// '!' and ')').
constexpr const char* kPemloNameStart = "\"#$%&(,.;?@_'`{}~";
constexpr TextNameRules kPemloNames{kPemloNameStart, kPemloNameTerminators};

enum class RurState {
  kBefore,
  kTitle,
  kObjective,
  kConstraints,
  kInt,
  kGin,
  kSlb,
  kSub,
  kFree,
  kAfterStatement,
  kEnd
};

class RurReader {
 public:
  explicit RurReader(int print_level) : print_level_(print_level) {}
  int parse(const char* text, long length);
  int line() const { return line_; }
  bool finished_rows() const { return state_ != RurState::kBefore && state_ != RurState::kTitle &&
                                      state_ != RurState::kObjective; }
  TextReaderRecord& record() { return reader_; }

 private:
  int do_line(const char* line);
  bool statement_keyword(const char** t);
  int do_statement(const char* t);
  int unexpected() {
    if (print_level_ > 1) std::printf("\nUnexpected or missing token. Invalid PEMLO format. ");
    return PMERR_ERROR_IN_INPUT;
  }

  int print_level_;
  TextReaderRecord reader_;
  RurState state_ = RurState::kBefore;
  TermState terms_;
  bool seen_end_ = false;
  int line_ = 0;
};

int RurReader::parse(const char* text, long length) {
  char buffer[kTextLineBuffer];
  long position = 0;
  while (position < length) {
    const char* got = pmi_sgets(buffer, kTextLineBuffer, text, length, &position);
    std::size_t n = std::strlen(buffer);
    if (got && n > 0 && buffer[n - 1] == '\n') buffer[--n] = '\0';
    if (!got || n > static_cast<std::size_t>(kTextLineLimit)) {
      ++line_;
      if (print_level_ > 1) std::printf("\nLimit of %d chars per line exceeded.", kTextLineLimit);
      return PMERR_BAD_MODEL_FILE;
    }
    ++line_;
    if (int rc = do_line(buffer)) return rc;
  }
  return 0;
}

bool RurReader::statement_keyword(const char** t) {
  struct Entry {
    const char* word;
    RurState state;
  };
  static const Entry kStatements[] = {
      {"free", RurState::kFree}, {"int", RurState::kInt}, {"gin", RurState::kGin},
      {"slb", RurState::kSlb},   {"sub", RurState::kSub}, {"end", RurState::kEnd},
  };
  for (const Entry& e : kStatements) {
    if (pmi_isKeyword(t, e.word)) {
      state_ = e.state;
      if (e.state == RurState::kEnd) seen_end_ = true;
      return true;
    }
  }
  return false;
}

int RurReader::do_line(const char* raw) {
  std::string line(raw);
  const std::size_t comment = line.find('!');
  if (comment != std::string::npos) line.resize(comment);
  const char* t = line.c_str();
  while (pmi_isWhite(*t)) ++t;

  switch (state_) {
    case RurState::kBefore:
    case RurState::kTitle:
      if (state_ == RurState::kBefore && pmi_isKeyword(&t, "title")) {
        while (pmi_isWhite(*t)) ++t;
        pmi_compactLine(t, &reader_.title);
        reader_.has_title = true;
        state_ = RurState::kTitle;
        return 0;
      }
      if (pmi_isKeyword(&t, "max[imize]")) {
        reader_.objective_sense = -1;
      } else if (pmi_isKeyword(&t, "min[imize]")) {
        reader_.objective_sense = 1;
      } else if (*t && state_ == RurState::kBefore) {
        return unexpected();
      } else {
        return 0;  // empty, or a line after the title
      }
      state_ = RurState::kObjective;
      break;
    case RurState::kObjective:
      if (pmi_isKeyword(&t, "s[ubject][   ]t[o]") || pmi_isKeyword(&t, "s[uch][    ]t[hat]") ||
          pmi_isKeyword(&t, "s[.][    ]t[.]")) {
        if (terms_.after_name == false && terms_.number == false && terms_.coefficient != 1.0)
          return PMERR_ERROR_IN_INPUT;  // a dangling sign
        pmi_endObjective(&reader_, &terms_);
        pmi_putObjective(&reader_, reader_.objective_sense);
        state_ = RurState::kConstraints;
      }
      break;
    case RurState::kConstraints: {
      const bool pending = terms_.sense || terms_.number || !reader_.terms.empty();
      if (statement_keyword(&t)) {
        if (pending) return PMERR_ERROR_IN_INPUT;
        if (state_ == RurState::kEnd) return 0;
      }
      break;
    }
    case RurState::kEnd:
      if (!statement_keyword(&t) || state_ == RurState::kEnd) {
        state_ = RurState::kEnd;
        return 0;
      }
      break;
    case RurState::kAfterStatement:
      if (!*t) return 0;
      if (!statement_keyword(&t)) return unexpected();
      if (state_ == RurState::kEnd) return 0;
      break;
    default:  // a statement kind left open by an unknown name
      if (statement_keyword(&t) && state_ == RurState::kEnd) return 0;
      break;
  }

  if (state_ == RurState::kObjective || state_ == RurState::kConstraints) {
    char name[kTextTokenLimit + 1];
    const RowNameResult r = pmi_isRowname(&t, name, nullptr, ')');
    if (r == RowNameResult::kTooLong) return PMERR_ERROR_IN_INPUT;
    if (r == RowNameResult::kFound && state_ == RurState::kConstraints) terms_.row_name = name;
  }

  std::string tokens;
  if (state_ == RurState::kSlb || state_ == RurState::kSub)
    pmi_collapseSigns(t, &tokens);
  else
    pmi_compactLine(t, &tokens);
  if (tokens.find_first_not_of(" \t\r\n") == std::string::npos) return 0;

  if (state_ == RurState::kObjective) {
    if (pmi_parseTerms(&reader_, tokens.c_str(), true, kPemloNames, &terms_) == TermOutcome::kError)
      return PMERR_ERROR_IN_INPUT;
    return 0;
  }
  if (state_ == RurState::kConstraints) {
    const TermOutcome r = pmi_parseTerms(&reader_, tokens.c_str(), false, kPemloNames, &terms_);
    if (r == TermOutcome::kError) return PMERR_ERROR_IN_INPUT;
    if (r == TermOutcome::kRowComplete) {
      std::string name = terms_.row_name;
      if (name.empty()) {
        char generated[32];
        std::snprintf(generated, sizeof generated, "R%07d", static_cast<int>(reader_.rhs.size()));
        name = generated;
      }
      const char letter = terms_.sense == '<' ? 'L' : terms_.sense == '>' ? 'G' : 'E';
      pmi_putConstraint(&reader_, letter, name, terms_.rhs);
      terms_ = TermState();
    }
    return 0;
  }
  return do_statement(tokens.c_str());
}

int RurReader::do_statement(const char* t) {
  pmi_skipWhite(&t);
  std::string name;
  if (!pmi_readName(&t, kPemloNames, &name)) return PMERR_ERROR_IN_INPUT;
  const int column = pmi_findColumn(&reader_, name, false);
  const char* label = state_ == RurState::kFree ? "FREE" : state_ == RurState::kSlb ? "SLB"
                      : state_ == RurState::kSub ? "SUB" : state_ == RurState::kInt ? "INT" : "GIN";
  if (column < 0) {
    if (print_level_ > 1 && state_ != RurState::kGin)
      std::printf("\n%s: Ignoring unknown variable at line %d.", label, line_);
    // FREE, SLB and SUB stay open for a next statement of their kind
    if (state_ == RurState::kInt || state_ == RurState::kGin) state_ = RurState::kAfterStatement;
    return 0;
  }
  switch (state_) {
    case RurState::kFree:
      pmi_putBoundByIndex(&reader_, column, kBoundLower, -kTextInfinity);
      pmi_putBoundByIndex(&reader_, column, kBoundUpper, kTextInfinity);
      break;
    case RurState::kInt:
      pmi_putBoundByIndex(&reader_, column, kBoundLower, 0.0);
      pmi_putBoundByIndex(&reader_, column, kBoundUpper, 1.0);
      pmi_changeVarTypeByIndex(&reader_, column, 'B');
      break;
    case RurState::kGin:
      pmi_changeVarTypeByIndex(&reader_, column, 'I');
      break;
    default: {  // SLB and SUB
      pmi_skipWhite(&t);
      const char* c = *t == '+' || *t == '-' ? t + 1 : t;
      if (!((*c >= '0' && *c <= '9') || (*c == '.' && c[1] >= '0' && c[1] <= '9')))
        return PMERR_ERROR_IN_INPUT;
      double value = 0.0;
      if (!pmi_readValue(&t, &value)) return PMERR_ERROR_IN_INPUT;
      pmi_putBoundByIndex(&reader_, column, state_ == RurState::kSlb ? kBoundLower : kBoundUpper,
                          value);
      break;
    }
  }
  pmi_skipWhite(&t);
  if (*t) return unexpected();
  state_ = RurState::kAfterStatement;
  return 0;
}

// Reads Pemlo text from `text`; `default_title` names the model when the
// text has no title.
int read_rur_text(ModelRecord* model, const char* text, long length,
                  const std::string& default_title, int print_level) {
  const auto started = std::chrono::steady_clock::now();
  RurReader reader(print_level);
  int rc = reader.parse(text, length);
  if (rc == 0 && (reader.line() == 0 || reader.record().columns() == 0)) rc = PMERR_BAD_MODEL_FILE;
  if (rc == 0 && !reader.finished_rows()) rc = PMERR_ERROR_IN_INPUT;
  if (rc == 0 && pmi_repeatedRowName(reader.record())) rc = PMERR_BAD_MODEL_FILE;
  if (rc == 0) {
    rc = pmi_loadTextModel(model, reader.record(), default_title);
    if (rc == 0) {
      const double secs =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      if (print_level > 1)
        PMlogmod(model, print_level, "\nProcessed %d lines in PEMLO format (%.2f secs).\n",
                 reader.line(), secs);
      std::fflush(stdout);
      return 0;
    }
  }
  if (rc != PMERR_OUT_OF_MEMORY) text_record_error(model, reader.line(), print_level);
  std::fflush(stdout);
  return rc;
}

}  // namespace

int pmi_readRURFile(ModelRecord* model, int mode, const char* source, long length) {
  if (!model) return PMERR_NULL_POINTER;
  if (model->n_vars > 0 || model->n_cons > 0) return PMERR_ALREADY_LOADED;
  const int print_level = text_print_level(model);
  text_clear_error(model);
  if (mode == 0) {
    if (!text_record_path(model, source)) return PMERR_CANNOT_OPEN_FILE;
    std::string text;
    if (int rc = pmi_file2str(model->env, source, &text)) return rc;
    return read_rur_text(model, text.c_str(), static_cast<long>(text.size()), source, print_level);
  }
  if (length < 1) {
    if (print_level > 1) std::printf("\nRUR stream is too short.");
    text_record_error(model, 0, print_level);
    return PMERR_BAD_MODEL_FILE;
  }
  char title[64];
  std::snprintf(title, sizeof title, "stream_%p", static_cast<const void*>(source));
  return read_rur_text(model, source, length, title, print_level);
}

}  // namespace pm

extern "C" PM_API int PMreadPEMLOFile(pPMmodel pModel, const char* pszFilename) {
  if (!pModel || !pszFilename) return PMERR_NULL_POINTER;
  return pm::api_guard([&] {
    PMlogmod(pModel, pm::text_print_level(pModel), "\nReading %s in PEMLO format", pszFilename);
    int copy_mode = 0;
    if (int rc = PMgetModelIntParameter(pModel, PM_IPARAM_COPY_MODE, &copy_mode)) return rc;
    if (copy_mode & pm::kCopyModeGrammarReader) return PMreadPEMLOFileX(pModel, pszFilename);
    return pm::pmi_readRURFile(pModel, 0, pszFilename, 0);
  });
}

extern "C" PM_API int PMreadPEMLOStream(pPMmodel pModel, const char* pszStream, int nStreamLen) {
  if (!pModel) return PMERR_NULL_POINTER;
  if (!pszStream && nStreamLen > 0) return PMERR_NULL_POINTER;
  return pm::api_guard([&] {
    PMlogmod(pModel, pm::text_print_level(pModel), "\nReading from stream at 0x%p in PEMLO format",
             static_cast<const void*>(pszStream));
    return pm::pmi_readRURFile(pModel, 1, pszStream ? pszStream : "", nStreamLen);
  });
}

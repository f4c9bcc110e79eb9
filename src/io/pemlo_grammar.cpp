// Grammar-driven Pemlo text reader: PMreadPEMLOFileX.
//
// A scanner cuts the text into tokens (keywords, signs, numbers without
// exponent, names, row labels "name)", relations) and a parser checks them
// against the grammar
//   model       = [TITLE] problem {declaration}
//   problem     = objective SUBJECT_TO constraint {constraint} [END]
//   objective   = (MAXIMIZE | MINIMIZE) [LABEL] expression
//   constraint  = [LABEL] [expression] RELATION [SIGN] NUMBER
//   expression  = first-term {signed-term}
//   first-term  = NAME | NUMBER NAME | SIGN NAME | SIGN NUMBER NAME
//   signed-term = SIGN NAME | SIGN NUMBER NAME
//   declaration = FREE NAME | GIN (NAME | NUMBER) | INT (NAME | NUMBER)
//               | SUB NAME [SIGN] NUMBER | SLB NAME [SIGN] NUMBER | QCP | TITLE
// and builds the model in the row store of the hand-written readers. In the
// objective a number that no name follows is the objective constant.
//
// All scanner and parser state belongs to one read, so reads on different
// threads do not meet.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/api_guard.h"
#include "io/text_readers.h"
#include "io/text_rowstore.h"
#include "model/record/model.h"

namespace pm {
namespace {

enum class Tok {
  kEndInput,
  kTitle,
  kMaximize,
  kMinimize,
  kSubjectTo,
  kEnd,
  kFree,
  kGin,
  kInt,
  kSub,
  kSlb,
  kQcp,
  kSign,
  kNumber,
  kName,
  kLabel,
  kRelation,
  kTooLong,  // a name or label over the slot size
};

// Longest name or label text (the slots hold 200 bytes with the NUL).
constexpr std::size_t kGrammarTokenLimit = 199;

// Values the scanner leaves for the parser.
struct TokenSlots {
  std::string string;     // text of the last name
  std::string rowstring;  // text of the last label with its ")"
  double number = 0.0;    // value of the last number, negated when `sign` was set
  int sign = 0;           // 1 after "-", 0 after "+"; cleared by the parser
  char ctype = 0;         // 'L', 'G' or 'E' of the last relation
  int ncons = 0;          // rows completed (the objective included)
  int nterms = 0;         // terms read in the current row
};

bool name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }
bool label_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool digit(char c) { return c >= '0' && c <= '9'; }

bool equal_nocase(const char* a, std::size_t n, const char* word) {
  if (std::strlen(word) != n) return false;
  for (std::size_t k = 0; k < n; ++k)
    if (std::toupper(static_cast<unsigned char>(a[k])) != word[k]) return false;
  return true;
}

struct Keyword {
  const char* text;
  Tok token;
};
constexpr Keyword kKeywords[] = {
    {"TITLE", Tok::kTitle},       {"MAX", Tok::kMaximize},      {"MAXI", Tok::kMaximize},
    {"MAXIM", Tok::kMaximize},    {"MAXIMI", Tok::kMaximize},   {"MAXIMIZ", Tok::kMaximize},
    {"MAXIMIZE", Tok::kMaximize}, {"MIN", Tok::kMinimize},      {"MINI", Tok::kMinimize},
    {"MINIM", Tok::kMinimize},    {"MINIMI", Tok::kMinimize},   {"MINIMIZ", Tok::kMinimize},
    {"MINIMIZE", Tok::kMinimize}, {"ST", Tok::kSubjectTo},      {"ST.", Tok::kSubjectTo},
    {"S.T.", Tok::kSubjectTo},    {"END", Tok::kEnd},           {"FREE", Tok::kFree},
    {"GIN", Tok::kGin},           {"INT", Tok::kInt},           {"INTE", Tok::kInt},
    {"INTEG", Tok::kInt},         {"INTEGE", Tok::kInt},        {"INTEGER", Tok::kInt},
    {"SUB", Tok::kSub},           {"SLB", Tok::kSlb},           {"QCP", Tok::kQcp},
};

class PemloScanner {
 public:
  PemloScanner(const std::string& text, TokenSlots* slots) : text_(text), slots_(slots) {}
  Tok lex();

 private:
  char at(std::size_t k) const { return k < text_.size() ? text_[k] : '\0'; }
  const std::string& text_;
  TokenSlots* slots_;
  std::size_t pos_ = 0;
};

Tok PemloScanner::lex() {
  for (;;) {
    if (pos_ >= text_.size()) return Tok::kEndInput;
    const char c = text_[pos_];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++pos_;
      continue;
    }
    if (c == '!') {
      while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      if (pos_ < text_.size()) ++pos_;
      continue;
    }
    if (c == '$') {
      pos_ = text_.size();
      return Tok::kEndInput;
    }
    const std::size_t p = pos_;
    // candidate lengths of the tokens that can start here
    std::size_t name_len = 0, label_len = 0, number_len = 0, subject_len = 0;
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_')
      while (name_char(at(p + name_len))) ++name_len;
    {
      std::size_t k = 0;
      while (label_char(at(p + k))) ++k;
      if (at(p + k) == ')') label_len = k + 1;
    }
    if (digit(c) || c == '.') {
      std::size_t k = 0;
      while (digit(at(p + k))) ++k;
      if (at(p + k) == '.') {
        ++k;
        while (digit(at(p + k))) ++k;
      }
      number_len = k;
    }
    static const char kSubjectTo[] = "SUBJECT TO";
    if (text_.size() - p >= 10 && equal_nocase(text_.data() + p, 10, kSubjectTo)) subject_len = 10;
    Tok keyword = Tok::kName;
    for (const Keyword& k : kKeywords)
      if (name_len && equal_nocase(text_.data() + p, name_len, k.text)) keyword = k.token;
    std::size_t keyword_len = keyword != Tok::kName ? name_len : 0;
    if (subject_len > keyword_len) {
      keyword = Tok::kSubjectTo;
      keyword_len = subject_len;
    }
    // longest match; on equal length the earlier token kind wins
    const std::size_t best = std::max({keyword_len, number_len, name_len, label_len});
    if (best > 0) {
      if (keyword_len == best) {
        pos_ += best;
        if (keyword == Tok::kTitle) {
          while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
          if (pos_ < text_.size()) ++pos_;
        }
        return keyword;
      }
      if (number_len == best) {
        double v = 0.0;
        if (number_len > 1 || c != '.') {
          std::from_chars(text_.data() + p, text_.data() + p + number_len, v);
        }
        slots_->number = slots_->sign == 1 ? -v : v;
        pos_ += best;
        return Tok::kNumber;
      }
      if (best - (name_len == best ? 0 : 1) > kGrammarTokenLimit) return Tok::kTooLong;
      pos_ += best;
      if (name_len == best) {
        slots_->string.assign(text_, p, best);
        return Tok::kName;
      }
      slots_->rowstring.assign(text_, p, best);
      return Tok::kLabel;
    }
    if (c == '+' || c == '-') {
      slots_->sign = c == '-' ? 1 : 0;
      ++pos_;
      return Tok::kSign;
    }
    if (c == '<' || c == '>' || c == '=') {
      const char d = at(p + 1);
      std::size_t len = 1;
      char ctype = c == '<' ? 'L' : c == '>' ? 'G' : 'E';
      if ((c == '<' || c == '>') && d == '=') len = 2;
      if (c == '=' && (d == '<' || d == '>')) {
        len = 2;
        ctype = d == '<' ? 'L' : 'G';
      }
      slots_->ctype = ctype;
      pos_ += len;
      return Tok::kRelation;
    }
    std::fprintf(stderr, "LEX ERROR: %c\n", c);
    ++pos_;
  }
}

// Thrown out of the parser at the first syntax error or refused token.
struct ParseFailure {
  int code;
};

class PemloParser {
 public:
  PemloParser(const std::string& text, TextReaderRecord* reader)
      : scanner_(text, &slots_), reader_(reader) {}
  int parse();

 private:
  Tok peek() {
    if (!have_) {
      la_ = scanner_.lex();
      have_ = true;
    }
    return la_;
  }
  void take() { have_ = false; }
  [[noreturn]] void syntax_error() {
    std::fprintf(stderr, "Parsing Error: %s\n", "parse error");
    std::fprintf(stderr, "Constraint=%d Term=%d\n", slots_.ncons, slots_.nterms);
    throw ParseFailure{PMERR_BAD_MODEL_FILE};
  }
  void expect(Tok t) {
    if (peek() != t) syntax_error();
    take();
  }
  void add_term(double coefficient);
  bool signed_term(bool objective, bool first);
  void expression(bool objective);
  void constraint();
  void declaration();

  TokenSlots slots_;
  PemloScanner scanner_;
  TextReaderRecord* reader_;
  Tok la_ = Tok::kEndInput;
  bool have_ = false;
};

void PemloParser::add_term(double coefficient) {
  const int column = pmi_findColumn(reader_, slots_.string, true);
  pmi_insertTermByIndex(reader_, column, coefficient);
  ++slots_.nterms;
}

// One term; false when the expression has ended (the token after it is
// left as lookahead).
bool PemloParser::signed_term(bool objective, bool first) {
  Tok t = peek();
  if (t == Tok::kTooLong) throw ParseFailure{PMERR_BAD_MODEL_FILE};
  if (t == Tok::kSign) {
    take();
    const int sign = slots_.sign;
    t = peek();
    if (t == Tok::kName) {
      take();
      add_term(sign == 1 ? -1.0 : 1.0);
      slots_.sign = 0;
      return true;
    }
    if (t != Tok::kNumber) syntax_error();
    take();
    const double value = slots_.number;
    slots_.sign = 0;
    if (peek() == Tok::kName) {
      take();
      add_term(value);
      return true;
    }
    if (!objective) syntax_error();
    reader_->objective_constant += value;
    return true;
  }
  if (!first) return false;
  if (t == Tok::kName) {
    take();
    add_term(1.0);
    return true;
  }
  if (t == Tok::kNumber) {
    take();
    const double value = slots_.number;
    if (peek() == Tok::kName) {
      take();
      add_term(value);
      return true;
    }
    if (!objective) syntax_error();
    reader_->objective_constant += value;
    return true;
  }
  syntax_error();
}

void PemloParser::expression(bool objective) {
  signed_term(objective, true);
  while (signed_term(objective, false)) {
  }
}

void PemloParser::constraint() {
  std::string name;
  if (peek() == Tok::kLabel) {
    take();
    name = slots_.rowstring.substr(0, slots_.rowstring.size() - 1);
  }
  if (peek() != Tok::kRelation) expression(false);
  expect(Tok::kRelation);
  const char ctype = slots_.ctype;
  if (peek() == Tok::kSign) take();
  expect(Tok::kNumber);
  ++slots_.ncons;
  slots_.nterms = 0;
  // zero terms are kept as written, as the grammar's row store does
  pmi_putConstraint(reader_, ctype, name, slots_.number);
  slots_.sign = 0;
  slots_.rowstring.clear();
}

void PemloParser::declaration() {
  const Tok kind = peek();
  take();
  switch (kind) {
    case Tok::kQcp:
      throw ParseFailure{PMERR_NOT_SUPPORTED};
    case Tok::kTitle:
      return;
    case Tok::kFree:
    case Tok::kGin:
    case Tok::kInt: {
      const Tok t = peek();
      if (t == Tok::kNumber && kind != Tok::kFree) {
        take();
        if (kind == Tok::kInt) {
          const double v = slots_.number;
          const int count = v >= reader_->columns() ? reader_->columns() : v < 1 ? 0 : static_cast<int>(v);
          for (int j = 0; j < count; ++j) pmi_changeVarTypeByIndex(reader_, j, 'I');
        }
        return;
      }
      if (t == Tok::kTooLong) throw ParseFailure{PMERR_BAD_MODEL_FILE};
      expect(Tok::kName);
      const int column = pmi_findColumn(reader_, slots_.string, false);
      if (column < 0) return;
      if (kind == Tok::kFree) {
        pmi_putBoundByIndex(reader_, column, kBoundLower, -kTextInfinity);
        pmi_putBoundByIndex(reader_, column, kBoundUpper, kTextInfinity);
      } else {
        pmi_changeVarTypeByIndex(reader_, column, kind == Tok::kInt ? 'B' : 'I');
      }
      return;
    }
    default: {  // SUB and SLB
      if (peek() == Tok::kTooLong) throw ParseFailure{PMERR_BAD_MODEL_FILE};
      expect(Tok::kName);
      const int column = pmi_findColumn(reader_, slots_.string, false);
      if (peek() == Tok::kSign) take();
      expect(Tok::kNumber);
      if (column >= 0)
        pmi_putBoundByIndex(reader_, column, kind == Tok::kSub ? kBoundUpper : kBoundLower,
                            slots_.number);
      slots_.sign = 0;
      return;
    }
  }
}

int PemloParser::parse() {
  try {
    if (peek() == Tok::kTitle) take();
    const Tok sense = peek();
    if (sense != Tok::kMaximize && sense != Tok::kMinimize) syntax_error();
    take();
    if (peek() == Tok::kLabel) take();
    expression(true);
    ++slots_.ncons;
    slots_.nterms = 0;
    pmi_putObjective(reader_, sense == Tok::kMaximize ? -1 : 1);
    expect(Tok::kSubjectTo);
    constraint();
    for (;;) {
      const Tok t = peek();
      if (t == Tok::kLabel || t == Tok::kName || t == Tok::kNumber || t == Tok::kSign ||
          t == Tok::kRelation) {
        constraint();
        continue;
      }
      if (t == Tok::kTooLong) throw ParseFailure{PMERR_BAD_MODEL_FILE};
      break;
    }
    if (peek() == Tok::kEnd) take();
    for (;;) {
      const Tok t = peek();
      if (t == Tok::kFree || t == Tok::kGin || t == Tok::kInt || t == Tok::kSub ||
          t == Tok::kSlb || t == Tok::kQcp || t == Tok::kTitle) {
        declaration();
        continue;
      }
      break;
    }
    if (peek() != Tok::kEndInput) syntax_error();
  } catch (const ParseFailure& failure) {
    return failure.code;
  }
  return 0;
}

int read_pemlo_grammar(ModelRecord* model, const char* path) {
  if (model->n_vars > 0 || model->n_cons > 0) return PMERR_ALREADY_LOADED;
  text_clear_error(model);
  if (!text_record_path(model, path)) return PMERR_CANNOT_OPEN_FILE;
  std::FILE* file = std::fopen(path, "r");
  if (!file) return PMERR_CANNOT_OPEN_FILE;
  std::string text;
  char chunk[8192];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) text.append(chunk, n);
  const bool read_error = std::ferror(file) != 0;
  std::fclose(file);
  if (read_error) return PMERR_CANNOT_OPEN_FILE;
  TextReaderRecord reader;
  PemloParser parser(text, &reader);
  if (int rc = parser.parse()) return rc;
  return pmi_loadTextModel(model, reader, path);
}

}  // namespace
}  // namespace pm

extern "C" PM_API int PMreadPEMLOFileX(pPMmodel pModel, const char* pszFilename) {
  if (!pModel || !pszFilename) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::read_pemlo_grammar(pModel, pszFilename); });
}

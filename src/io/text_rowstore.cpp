// Row store of the algebraic text readers (see text_rowstore.h): columns by
// name, rows with repeated columns merged, bounds and type letters, the
// transposition to column-wise form and the load into the model.
#include "io/text_rowstore.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "io/text_tokens.h"
#include "model/record/model.h"

namespace pm {

int pmi_findColumn(TextReaderRecord* reader, std::string_view name, bool add) {
  const auto it = reader->name_index.find(std::string(name));
  if (it != reader->name_index.end()) return it->second;
  if (!add) return -1;
  const int column = reader->columns();
  reader->name_index.emplace(std::string(name), column);
  reader->col_names.emplace_back(name);
  reader->lower.push_back(0.0);
  reader->upper.push_back(kTextInfinity);
  reader->types.push_back('C');
  return column;
}

int pmi_insertTermByIndex(TextReaderRecord* reader, int column, double value) {
  if (column < 0) return -1;
  reader->terms.emplace_back(column, value);
  return 0;
}

namespace {

// Adds up repeated columns of the row being read, keeping the order of
// first occurrence; a sum of 0 stays in the row.
void merge_terms(TextReaderRecord* reader) {
  auto& terms = reader->terms;
  auto& position = reader->merge_position;
  if (position.size() < reader->col_names.size()) position.resize(reader->col_names.size(), 0);
  std::size_t kept = 0;
  for (std::size_t k = 0; k < terms.size(); ++k) {
    const std::size_t column = static_cast<std::size_t>(terms[k].first);
    if (position[column]) {
      terms[static_cast<std::size_t>(position[column]) - 1].second += terms[k].second;
    } else {
      position[column] = static_cast<int>(kept) + 1;
      terms[kept++] = terms[k];
    }
  }
  terms.resize(kept);
  for (const auto& t : terms) position[static_cast<std::size_t>(t.first)] = 0;
}

void append_row(TextReaderRecord* reader) {
  merge_terms(reader);
  for (const auto& t : reader->terms) {
    reader->entry_cols.push_back(t.first);
    reader->entry_values.push_back(t.second);
  }
  reader->row_starts.push_back(static_cast<int>(reader->entry_cols.size()));
  reader->terms.clear();
}

}  // namespace

int pmi_putObjective(TextReaderRecord* reader, int sense) {
  reader->objective_sense = sense;
  reader->objective_stored = true;
  append_row(reader);
  return 0;
}

int pmi_putConstraint(TextReaderRecord* reader, char sense, std::string_view name, double rhs) {
  if (!reader->objective_stored) pmi_putObjective(reader, reader->objective_sense);
  reader->rhs.push_back(rhs);
  reader->senses.push_back(sense);
  reader->row_names.emplace_back(name);
  append_row(reader);
  return 0;
}

int pmi_putBoundByIndex(TextReaderRecord* reader, int column, int kind, double value) {
  if (kind != kBoundLower && kind != kBoundUpper && kind != kBoundSymmetric &&
      kind != kBoundFixed)
    return PMERR_INTERNAL_ERROR;
  if (column < 0 || column >= reader->columns()) return PMERR_VARIABLE_NOT_FOUND;
  const std::size_t j = static_cast<std::size_t>(column);
  switch (kind) {
    case kBoundLower:
      reader->lower[j] = value;
      break;
    case kBoundUpper:
      reader->upper[j] = value;
      break;
    case kBoundSymmetric:
      reader->upper[j] = value;
      reader->lower[j] = -value;
      break;
    default:
      reader->lower[j] = reader->upper[j] = value;
      break;
  }
  return 0;
}

int pmi_changeVarTypeByIndex(TextReaderRecord* reader, int column, char letter) {
  if (column < 0 || column >= reader->columns()) return PMERR_VARIABLE_NOT_FOUND;
  reader->types[static_cast<std::size_t>(column)] = letter;
  return 0;
}

const std::string* pmi_repeatedRowName(const TextReaderRecord& reader) {
  std::unordered_set<std::string_view> seen;
  seen.reserve(reader.row_names.size());
  for (const std::string& name : reader.row_names)
    if (!name.empty() && !seen.insert(name).second) return &name;
  return nullptr;
}

int PMtransposeModel(const TextReaderRecord& reader, TextColumnForm* out) {
  if (pmi_repeatedRowName(reader)) return PMERR_BAD_MODEL_FILE;
  const std::size_t n = reader.col_names.size();
  const int rows = reader.rows();
  out->cost.assign(n, 0.0);
  const int objective_end = rows > 0 ? reader.row_starts[1] : 0;
  for (int p = 0; p < objective_end; ++p)
    out->cost[static_cast<std::size_t>(reader.entry_cols[static_cast<std::size_t>(p)])] +=
        reader.entry_values[static_cast<std::size_t>(p)];
  const std::size_t total = reader.entry_cols.size() - static_cast<std::size_t>(objective_end);
  out->starts.assign(n + 1, 0);
  for (std::size_t p = static_cast<std::size_t>(objective_end); p < reader.entry_cols.size(); ++p)
    ++out->starts[static_cast<std::size_t>(reader.entry_cols[p]) + 1];
  for (std::size_t j = 0; j < n; ++j) out->starts[j + 1] += out->starts[j];
  out->rows.resize(total);
  out->values.resize(total);
  std::vector<int> next(out->starts.begin(), out->starts.end() - 1);
  for (int r = 1; r < rows; ++r) {
    for (int p = reader.row_starts[static_cast<std::size_t>(r)];
         p < reader.row_starts[static_cast<std::size_t>(r) + 1]; ++p) {
      const std::size_t e = static_cast<std::size_t>(p);
      const std::size_t slot =
          static_cast<std::size_t>(next[static_cast<std::size_t>(reader.entry_cols[e])]++);
      out->rows[slot] = r - 1;
      out->values[slot] = reader.entry_values[e];
    }
  }
  return 0;
}

bool pmi_readName(const char** cursor, const TextNameRules& rules, std::string* name) {
  const char* t = *cursor;
  if (!pmi_isColname(*t, rules.start)) return false;
  const char* end = t;
  while (*end && !std::strchr(rules.terminators, *end)) ++end;
  if (end - t > kTextTokenLimit) return false;
  name->assign(t, static_cast<std::size_t>(end - t));
  if (pmi_isWhite(*end)) ++end;
  *cursor = end;
  return true;
}

namespace {

bool starts_number(const char* t) {
  return (*t >= '0' && *t <= '9') || (*t == '.' && t[1] >= '0' && t[1] <= '9');
}

}  // namespace

TermOutcome pmi_parseTerms(TextReaderRecord* reader, const char* tokens, bool objective,
                           const TextNameRules& rules, TermState* state) {
  const char* t = tokens;
  while (*t) {
    if (pmi_isWhite(*t)) {
      ++t;
      continue;
    }
    if (state->sense) {
      // the right-hand side: a plain number
      if (!starts_number(t) && !((*t == '+' || *t == '-') && starts_number(t + 1)))
        return TermOutcome::kError;
      if (!pmi_readValue(&t, &state->rhs)) return TermOutcome::kError;
      return TermOutcome::kRowComplete;
    }
    if (pmi_isSense(*t)) {
      if (objective || state->number) return TermOutcome::kError;
      state->sense = pmi_readSense(&t);
      state->after_name = false;
      continue;
    }
    if (*t == '+' || *t == '-') {
      if (state->number) {
        // a number followed by a sign stands alone: the objective constant
        if (!objective) return TermOutcome::kError;
        reader->objective_constant += state->coefficient;
        state->coefficient = 1.0;
        state->number = false;
      }
      state->after_name = false;
      if (starts_number(t + 1)) {
        double v = 0.0;
        if (!pmi_readValue(&t, &v)) return TermOutcome::kError;
        state->coefficient *= v;
        state->number = true;
      } else {
        if (*t == '-') state->coefficient = -state->coefficient;
        ++t;
      }
      continue;
    }
    if (starts_number(t)) {
      if (state->number) return TermOutcome::kError;
      double v = 0.0;
      if (!pmi_readValue(&t, &v)) return TermOutcome::kError;
      state->coefficient *= v;
      state->number = true;
      state->after_name = false;
      continue;
    }
    if (state->after_name) return TermOutcome::kError;
    std::string name;
    if (!pmi_readName(&t, rules, &name)) return TermOutcome::kError;
    const int column = pmi_findColumn(reader, name, true);
    if (objective || state->coefficient != 0.0)
      pmi_insertTermByIndex(reader, column, state->coefficient);
    state->coefficient = 1.0;
    state->number = false;
    state->after_name = true;
  }
  return TermOutcome::kLineDone;
}

bool pmi_endObjective(TextReaderRecord* reader, TermState* state) {
  if (state->number) reader->objective_constant += state->coefficient;
  *state = TermState();
  return true;
}

int pmi_loadTextModel(ModelRecord* model, const TextReaderRecord& reader,
                      const std::string& default_title) {
  TextColumnForm form;
  if (int rc = PMtransposeModel(reader, &form)) return rc;
  const int m = static_cast<int>(reader.rhs.size());
  const int n = reader.columns();
  std::vector<double> rhs(reader.rhs);
  std::vector<char> senses(reader.senses);
  rhs.push_back(0.0);
  senses.push_back('\0');
  std::vector<double> cost(form.cost), lower(reader.lower), upper(reader.upper);
  cost.push_back(0.0);
  lower.push_back(0.0);
  upper.push_back(0.0);
  form.rows.push_back(0);
  form.values.push_back(0.0);
  const int nnz = static_cast<int>(form.rows.size()) - 1;
  int rc = PMloadLPData(model, m, n, reader.objective_sense, reader.objective_constant,
                        cost.data(), rhs.data(), senses.data(), nnz, form.starts.data(), nullptr,
                        form.values.data(), form.rows.data(), lower.data(), upper.data());
  if (rc == 0) {
    std::vector<char*> row_ptrs(static_cast<std::size_t>(m) + 1, nullptr);
    std::vector<char*> col_ptrs(static_cast<std::size_t>(n) + 1, nullptr);
    std::vector<std::string> row_names(reader.row_names);
    for (int i = 0; i < m; ++i) row_ptrs[static_cast<std::size_t>(i)] = row_names[static_cast<std::size_t>(i)].data();
    std::vector<std::string> col_names(reader.col_names);
    for (int j = 0; j < n; ++j) col_ptrs[static_cast<std::size_t>(j)] = col_names[static_cast<std::size_t>(j)].data();
    const std::string& title = reader.has_title ? reader.title : default_title;
    const bool keep_title = model->title && *model->title;
    rc = PMloadNameData(model, keep_title ? nullptr : title.c_str(), nullptr, nullptr, nullptr,
                        nullptr, m > 0 ? row_ptrs.data() : nullptr,
                        n > 0 ? col_ptrs.data() : nullptr, nullptr);
  }
  if (rc == 0 &&
      std::any_of(reader.types.begin(), reader.types.end(), [](char c) { return c != 'C'; })) {
    std::string types(reader.types.begin(), reader.types.end());
    rc = PMloadVarType(model, types.c_str());
  }
  if (rc == 0) rc = PMsetModelIntParameter(model, PM_IPARAM_NLP_LINEARITY, 1);
  if (rc) clear_model_data(model);
  return rc;
}

}  // namespace pm

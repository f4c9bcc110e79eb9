// The instruction code: word layout of every operator, stack classes,
// number operands, and the code walkers that copy, renumber and pack code.
#include <algorithm>
#include <climits>
#include <cstring>
#include <type_traits>
#include <vector>

#include "core/api_guard.h"
#include "model/record/model.h"
#include "nlp/store/instr_store.h"

namespace pm {

namespace {

struct CodeName {
  int code;
  const char* name;
};

#define PM_CODE_NAME_ENTRY_(code, name) {code, #name},
constexpr CodeName kCodeNames[] = {PM_INSTRUCTION_CODE_TABLE(PM_CODE_NAME_ENTRY_)};
#undef PM_CODE_NAME_ENTRY_

}  // namespace

const char* instr_code_name(int code) {
  for (const CodeName& e : kCodeNames)
    if (e.code == code) return e.name;
  return nullptr;
}

int instr_code_by_name(const char* name) {
  if (!name) return 0;
  for (const CodeName& e : kCodeNames)
    if (std::strcmp(e.name, name) == 0) return e.code;
  return 0;
}

namespace {

bool in(int code, int low, int high) { return code >= low && code <= high; }

}  // namespace

int mult_arg_ok(int c) {
  return in(c, 1054, 1063) || in(c, 1069, 1073) || c == 1076 || c == 1090 || c == 1092 ||
         c == 1138 || c == 1177 || c == 1183 || c == 1187 || c == 1188 || c == 1191;
}

int comp1_arg_ok(int c) { return mult_arg_ok(c) && c != EP_SUMPROD && c != EP_VLOOKUP; }

int comp2_arg_ok(int c) { return c == EP_SUMPROD || c == EP_VLOOKUP; }

int many_arg_ok(int c) {
  return c == EP_VPUSH_NUM || c == EP_VPUSH_VAR || c == EP_VPUSH_STR || c == EP_LSQ ||
         c == EP_POSD || c == EP_SETS || c == EP_CARD || c == EP_ALLDIFF;
}

int argument_count(const int* code, int position, int limit) {
  const int c = code[position];
  if (comp1_arg_ok(c)) return 2;
  if (comp2_arg_ok(c)) return 3;
  if (!many_arg_ok(c)) return 1;
  // counted instructions: a missing or negative count runs past the limit
  const int past = (limit == INT_MAX ? 3 : limit - position + 1);
  auto word = [&](int k, int* out) {
    if (position + k >= limit) return false;
    *out = code[position + k];
    return true;
  };
  int n = 0, m = 0;
  if (!word(1, &n) || n < 0) return std::max(past, 2);
  long long words = 1;
  switch (c) {
    case EP_VPUSH_NUM:
    case EP_VPUSH_VAR:
    case EP_VPUSH_STR:
      words = static_cast<long long>(n) + 2;
      break;
    case EP_ALLDIFF:
      words = static_cast<long long>(n) + 4;
      break;
    case EP_LSQ:
      if (!word(2, &m) || m < 0) return std::max(past, 3);
      words = static_cast<long long>(n) + static_cast<long long>(m) * (n + 1) + 3;
      break;
    case EP_POSD:
      if (!word(2, &m) || m < 0) return std::max(past, 3);
      words = 3LL * m + 3;
      break;
    default:  // EP_SETS, EP_CARD
      if (!word(2, &m) || m < 0) return std::max(past, 3);
      words = static_cast<long long>(m) + 3;
      break;
  }
  return words > INT_MAX / 2 ? INT_MAX / 2 : static_cast<int>(words);
}

int argument_count(const int* code, int position) {
  return argument_count(code, position, INT_MAX);
}

int single_word_pops(int c) {
  if (c == EP_PI || c == EP_FALSE || c == EP_TRUE) return 0;
  if ((in(c, 1014, 1025) && c != 1022) || in(c, 1027, 1030) || in(c, 1035, 1039) || c == 1053 ||
      c == 1064 || in(c, 1077, 1083) || c == 1085 || c == 1086 || c == 1088 || c == 1089 ||
      c == 1096 || c == 1097 || c == 1161 || c == 1162 || c == 1166 || c == 1180 || c == 1189)
    return 1;
  if (in(c, 1001, 1013) || c == 1026 || c == 1031 || in(c, 1040, 1048) || c == 1067 || c == 1084 ||
      c == 1087 || c == 1098 || c == 1105 || c == 1106 || c == 1110 || c == 1111 || c == 1117 ||
      c == 1118 || c == 1128 || c == 1129 || c == 1136 || c == 1142 || c == 1143 || c == 1146 ||
      c == 1150 || c == 1156 || c == 1157 || in(c, 1163, 1165) || in(c, 1171, 1173) || c == 1178 ||
      c == 1179 || c == 1182 || c == 1184 || c == 1190)
    return 2;
  if (c == 1052 || c == 1066 || c == 1114 || c == 1130 || c == 1135 || c == 1148 || c == 1158 ||
      in(c, 1168, 1170))
    return 4;
  if (c == EP_IF || in(c, 1049, 1051) || c == 1065 || c == 1068 || c == 1093 || c == 1094 ||
      in(c, 1100, 1104) || (in(c, 1107, 1155) && c != 1138) || c == 1159 || c == 1160 ||
      c == 1167 || c == 1185 || c == 1186 || c == 1192)
    return 3;
  return -1;
}

long long counted_pops(int c, long long n, long long second) {
  switch (c) {
    case EP_LOGSUMAEXP:
      return 2 * n;
    case EP_POLYNOMIAL:
      return n + 2;
    case EP_QUADPROD:
      return n * (n + 1);
    case EP_SUMIF:
    case EP_VLOOKUP:
      return 2 * n + 1;
    case EP_SUMPROD:
      return n * second;
    default:
      return n;
  }
}

int operator_argument(int c) {
  if (c == 0 || c == EP_USRCOD) return -2;
  if (c == EP_PI || c == EP_FALSE || c == EP_TRUE) return -3;
  if (c == EP_PUSH_NUM || c == EP_PUSH_VAR || c == EP_PUSH_STR || c == EP_PUSH_SPAR) return -4;
  if (c == EP_VPUSH_NUM || c == EP_VPUSH_VAR || c == EP_VPUSH_STR) return -5;
  if (in(c, 1054, 1061) || c == 1069 || in(c, 1071, 1073) || c == 1076 || c == 1177 || c == 1187 ||
      c == 1188 || c == 1191)
    return -6;
  if (in(c, 1099, 1160) || in(c, 1168, 1170) || in(c, 1172, 1176) || c == 1181 || c == 1183)
    return -1;
  const int pops = single_word_pops(c);
  return pops > 0 ? pops : -1;
}

double nums_numval(const NumberVector& numbers, const SpecialConstants& specials, int operand) {
  if (operand >= 0)
    return operand < numbers.count && operand < static_cast<int>(numbers.values.size())
               ? numbers.values[static_cast<std::size_t>(operand)]
               : 0.0;
  switch (operand) {
    case -6:
      return 1.0;
    case -7:
      return -1.0;
    case -8:
      return 0.0;
    default:
      return operand >= -5 ? specials.values[-operand - 1] : 0.0;
  }
}

double inst_numval(const ModelRecord* model, int operand) {
  if (!model || !model->instructions) return 0.0;
  return nums_numval(model->instructions->numbers, model->instructions->specials, operand);
}

void replace_variables(IntVector& dest, const int* code, int begin, int end, const int* map) {
  int count = dest.count;
  for (int p = begin; p < end;) {
    const int c = code[p];
    if (c == 0) {
      ++p;
      continue;
    }
    const int words = std::min(argument_count(code, p, end), end - p);
    if (c == EP_PUSH_VAR && words == 2) {
      const int j = map[code[p + 1]];
      dest.data[static_cast<std::size_t>(count++)] = j < 0 ? EP_PUSH_NUM : EP_PUSH_VAR;
      dest.data[static_cast<std::size_t>(count++)] = j < 0 ? -8 : j;
    } else {
      for (int k = 0; k < words; ++k) dest.data[static_cast<std::size_t>(count++)] = code[p + k];
    }
    p += words;
  }
  dest.count = count;
}

namespace {

// Copies the instructions of one row to `out`, dropping erased words and,
// with `drop_usrcod`, EP_USRCOD instructions.
void copy_row_packed(const std::vector<int>& code, int begin, int end, bool drop_usrcod,
                     std::vector<int>& out) {
  for (int p = begin; p < end;) {
    const int c = code[static_cast<std::size_t>(p)];
    if (c == 0) {
      ++p;
      continue;
    }
    const int words = std::max(1, std::min(argument_count(code.data(), p, end), end - p));
    if (!(drop_usrcod && c == EP_USRCOD))
      out.insert(out.end(), code.begin() + p, code.begin() + p + words);
    p += words;
  }
}

// Rebuilds one set row by row through `emit` (row, its words so far out).
template <class Emit>
void rebuild_set(EquationRecord& e, bool drop_empty, char empty_type, Emit&& emit,
                 const int* order = nullptr, int order_count = -1) {
  const int old_rows = order_count >= 0 ? order_count : e.row_count;
  std::vector<int> code;
  std::vector<int> begin, end, length, nonlinearity, flags, property;
  std::vector<char> types;
  std::vector<int> row;
  for (int r = 0; r < old_rows; ++r) {
    const int i = order ? order[r] : r;
    row.clear();
    emit(i, row);
    if (drop_empty && row.empty()) continue;
    begin.push_back(static_cast<int>(code.size()));
    code.insert(code.end(), row.begin(), row.end());
    end.push_back(static_cast<int>(code.size()));
    length.push_back(static_cast<int>(row.size()));
    auto at = [i](auto& v, auto fallback) {
      return i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)] : fallback;
    };
    types.push_back(at(e.types, '\0'));
    nonlinearity.push_back(at(e.nonlinearity, 0));
    flags.push_back(at(e.row_flags, 0));
    property.push_back(at(e.property, 0));
  }
  if (begin.empty() && drop_empty) {
    begin.push_back(0);
    code.push_back(EP_PUSH_NUM);
    code.push_back(-8);
    end.push_back(2);
    length.push_back(2);
    types.push_back(empty_type);
    nonlinearity.push_back(0);
    flags.push_back(0);
    property.push_back(0);
  }
  const int rows = static_cast<int>(begin.size());
  const auto capacity = static_cast<std::size_t>(std::max(rows, e.row_capacity));
  auto place = [&](auto& target, const auto& source, auto fill) {
    target.assign(capacity + 1, fill);
    std::copy(source.begin(), source.end(), target.begin());
  };
  place(e.begin, begin, 0);
  place(e.end, end, 0);
  place(e.length, length, 0);
  place(e.types, types, '\0');
  place(e.nonlinearity, nonlinearity, 0);
  place(e.row_flags, flags, 0);
  place(e.property, property, 0);
  e.row_capacity = static_cast<int>(capacity);
  e.row_count = rows;
  e.code = std::move(code);
  e.code_length = static_cast<int>(e.code.size());
  e.code_capacity = e.code_length;
  e.begin[static_cast<std::size_t>(rows)] = e.code_length;
}

// Copies the row old[b .. en - 1] to `row` with every variable operand
// renumbered by `map` (a negative result: the variable is gone; its push
// becomes the number 0, and a list operator that loses a member becomes the
// number 0).
template <class Map>
void renumber_row(const std::vector<int>& old, int b, int en, Map&& map, std::vector<int>& row) {
  for (int p = b; p < en;) {
    const int c = old[static_cast<std::size_t>(p)];
    if (c == 0) {
      ++p;
      continue;
    }
    const int words = std::max(1, std::min(argument_count(old.data(), p, en), en - p));
    auto w = [&](int k) { return old[static_cast<std::size_t>(p + k)]; };
    if (c == EP_PUSH_VAR && words == 2) {
      const int j = map(w(1));
      row.push_back(j < 0 ? EP_PUSH_NUM : EP_PUSH_VAR);
      row.push_back(j < 0 ? -8 : j);
    } else if (c == EP_VPUSH_VAR) {
      bool all_kept = true;
      for (int k = 2; k < words; ++k) all_kept = all_kept && map(w(k)) >= 0;
      if (all_kept) {
        row.push_back(c);
        row.push_back(w(1));
        for (int k = 2; k < words; ++k) row.push_back(map(w(k)));
      } else {
        // the same stack effect as single pushes
        for (int k = 2; k < words; ++k) {
          const int j = map(w(k));
          row.push_back(j < 0 ? EP_PUSH_NUM : EP_PUSH_VAR);
          row.push_back(j < 0 ? -8 : j);
        }
      }
    } else if (c == EP_SETS || c == EP_CARD || c == EP_ALLDIFF || c == EP_POSD || c == EP_LSQ) {
      // variable positions inside the list operators
      std::vector<int> positions;
      if (c == EP_SETS || c == EP_CARD)
        for (int k = 3; k < words; ++k) positions.push_back(k);
      else if (c == EP_ALLDIFF)
        for (int k = 4; k < words; ++k) positions.push_back(k);
      else if (c == EP_POSD)
        for (int k = 3; k < words; k += 3) positions.push_back(k);
      else
        for (int k = 3; k < 3 + w(1) && k < words; ++k) positions.push_back(k);
      bool all_kept = true;
      for (int k : positions) all_kept = all_kept && map(w(k)) >= 0;
      if (all_kept || c == EP_LSQ) {
        const std::size_t at = row.size();
        row.insert(row.end(), old.begin() + p, old.begin() + p + words);
        for (int k : positions) {
          const int j = map(w(k));
          // members of a least-squares fit occur nonlinearly, and the
          // deletion keeps such variables; one that is gone anyway leaves
          // a valid index behind
          row[at + static_cast<std::size_t>(k)] = j < 0 ? 0 : j;
        }
      } else {
        row.push_back(EP_PUSH_NUM);
        row.push_back(-8);
      }
    } else {
      row.insert(row.end(), old.begin() + p, old.begin() + p + words);
    }
    p += words;
  }
}

}  // namespace

int PMpackInstruct(ModelRecord* model, int flags) {
  if (!model) return PMERR_NULL_POINTER;
  if (!instructions_loaded(model)) return PMERR_INSTRUCT_NOT_LOADED;
  return api_guard([&]() -> int {
    InstructionRecord& s = *model->instructions;
    const bool drop_empty = flags & 1;
    const bool drop_usrcod = flags & 2;
    for (EquationRecord* e : {s.objectives.get(), s.constraints.get()}) {
      if (!e) continue;
      const std::vector<int> old = e->code;
      const std::vector<int> begins = e->begin, ends = e->end;
      rebuild_set(*e, drop_empty, e == s.objectives.get() ? 'L' : 'E',
                  [&](int i, std::vector<int>& row) {
                    const int b = begins[static_cast<std::size_t>(i)];
                    const int en =
                        std::min(ends[static_cast<std::size_t>(i)], static_cast<int>(old.size()));
                    copy_row_packed(old, b, en, drop_usrcod, row);
                  });
    }
    return 0;
  });
}

int instr_delete_variables(ModelRecord* model, const int* new_index, int old_count) {
  if (!model || !new_index) return PMERR_NULL_POINTER;
  if (!instructions_loaded(model)) return PMERR_INSTRUCT_NOT_LOADED;
  const int rc = api_guard([&]() -> int {
    InstructionRecord& s = *model->instructions;
    VariableTable& t = s.variables;
    const int n = std::min(old_count, t.count);
    // variable table: kept variables move to their new index
    int kept = 0, integers = 0, added = 0;
    auto relocate = [&](auto& v, int from, int to) {
      if (from < static_cast<int>(v.size()))
        v[static_cast<std::size_t>(to)] = v[static_cast<std::size_t>(from)];
    };
    for (int j = 0; j < n; ++j) {
      if (new_index[j] < 0) continue;
      const int to = kept++;
      relocate(t.caller_index, j, to);
      relocate(t.lower, j, to);
      relocate(t.upper, j, to);
      relocate(t.point, j, to);
      relocate(t.gradient_work, j, to);
      relocate(t.types, j, to);
      relocate(t.global_lower, j, to);
      relocate(t.global_upper, j, to);
      relocate(t.priorities, j, to);
      const char type =
          j < static_cast<int>(t.types.size()) ? t.types[static_cast<std::size_t>(to)] : 'C';
      if (type == 'I' || type == 'B') ++integers;
      if (j < static_cast<int>(t.caller_index.size()) &&
          t.caller_index[static_cast<std::size_t>(to)] < 0)
        ++added;
    }
    const int removed = n - kept;
    t.count = kept;
    t.capacity = std::max(t.capacity - removed, kept);
    t.integer_count = integers;
    t.added_count = std::min(t.added_count, added);
    auto shrink = [&](auto& v) {
      if (!v.empty()) v.resize(static_cast<std::size_t>(t.capacity));
    };
    shrink(t.caller_index);
    shrink(t.lower);
    shrink(t.upper);
    shrink(t.point);
    shrink(t.gradient_work);
    shrink(t.types);
    shrink(t.global_lower);
    shrink(t.global_upper);
    shrink(t.priorities);
    auto map = [&](int j) { return j >= 0 && j < n ? new_index[j] : -1; };
    // code: renumber every variable operand; a deleted one becomes the
    // number 0, a list that loses a member is replaced by the number 0
    for (EquationRecord* e : {s.objectives.get(), s.constraints.get()}) {
      if (!e) continue;
      const std::vector<int> old = e->code;
      const std::vector<int> begins = e->begin, ends = e->end;
      rebuild_set(*e, false, 'E', [&](int i, std::vector<int>& row) {
        const int b = begins[static_cast<std::size_t>(i)];
        const int en = std::min(ends[static_cast<std::size_t>(i)], static_cast<int>(old.size()));
        renumber_row(old, b, en, map, row);
        // trailing "+ k * 0" left by a deleted variable (matched on
        // instruction boundaries only)
        while (row.size() > 6) {
          const std::size_t k = row.size() - 6;
          std::size_t q = 0;
          while (q < k)
            q += static_cast<std::size_t>(std::max(
                1, argument_count(row.data(), static_cast<int>(q), static_cast<int>(row.size()))));
          if (q == k && row[k] == EP_PUSH_NUM && row[k + 2] == EP_PUSH_NUM && row[k + 3] == -8 &&
              row[k + 4] == EP_MULTIPLY && row[k + 5] == EP_PLUS)
            row.resize(k);
          else
            break;
        }
      });
    }
    return 0;
  });
  if (rc) return rc;
  return PMpackInstruct(model, 0);
}

int instr_delete_constraints(ModelRecord* model, const int* new_index, int old_count) {
  if (!model || !new_index) return PMERR_NULL_POINTER;
  if (!instructions_loaded(model)) return PMERR_INSTRUCT_NOT_LOADED;
  InstructionRecord& s = *model->instructions;
  if (!s.constraints) return 0;
  return api_guard([&]() -> int {
    const EquationRecord& old = *s.constraints;
    const int rows = old.row_count;
    std::vector<int> kept;
    int appended_gone = 0;  // deleted rows among those appended since the load
    for (int i = 0; i < rows; ++i) {
      if (i >= old_count || new_index[i] >= 0)
        kept.push_back(i);
      else if (i >= rows - old.added_rows)
        ++appended_gone;
    }
    const int kept_count = static_cast<int>(kept.size());
    if (kept_count == rows) return 0;
    // build the new set beside the old one, so that a failure changes nothing
    auto e = std::make_unique<EquationRecord>(old);
    auto keep_rows = [&](auto& v) {
      using Value = typename std::decay_t<decltype(v)>::value_type;
      if (v.size() < static_cast<std::size_t>(rows)) return;
      for (std::size_t r = 0; r < kept.size(); ++r) v[r] = v[static_cast<std::size_t>(kept[r])];
      std::fill(v.begin() + kept_count, v.begin() + rows, Value{});
    };
    keep_rows(e->row_doubles);
    keep_rows(e->row_int);
    keep_rows(e->row_int2);
    rebuild_set(
        *e, false, 'E',
        [&](int i, std::vector<int>& row) {
          const auto k = static_cast<std::size_t>(i);
          const int end = std::min(old.end[k], static_cast<int>(old.code.size()));
          copy_row_packed(old.code, old.begin[k], end, false, row);
        },
        kept.data(), kept_count);
    e->added_rows = std::max(0, old.added_rows - appended_gone);
    if (s.error_row >= 0) {
      const auto at = std::find(kept.begin(), kept.end(), s.error_row);
      s.error_row = at == kept.end() ? -2 : static_cast<int>(at - kept.begin());
    }
    s.constraints = std::move(e);
    return 0;
  });
}

int instr_permute(InstructionRecord& store, const int* row_order, const int* col_order) {
  return api_guard([&]() -> int {
    VariableTable& t = store.variables;
    const int n = t.count;
    const int m = store.constraints ? store.constraints->row_count : 0;
    std::vector<int> new_col(static_cast<std::size_t>(n), -1);
    for (int j = 0; j < n; ++j) {
      const int c = col_order ? col_order[j] : j;
      if (c < 0 || c >= n || new_col[static_cast<std::size_t>(c)] >= 0)
        return PMERR_INDEX_OUT_OF_RANGE;
      new_col[static_cast<std::size_t>(c)] = j;
    }
    std::vector<int> seen(static_cast<std::size_t>(m), 0);
    for (int i = 0; i < m; ++i) {
      const int r = row_order ? row_order[i] : i;
      if (r < 0 || r >= m || seen[static_cast<std::size_t>(r)]++) return PMERR_INDEX_OUT_OF_RANGE;
    }
    auto by_column = [&](auto& v) {
      if (static_cast<int>(v.size()) < n) return;
      auto old = v;
      for (int j = 0; j < n; ++j)
        v[static_cast<std::size_t>(j)] =
            old[static_cast<std::size_t>(col_order ? col_order[j] : j)];
    };
    by_column(t.caller_index);
    by_column(t.lower);
    by_column(t.upper);
    by_column(t.point);
    by_column(t.gradient_work);
    by_column(t.types);
    by_column(t.global_lower);
    by_column(t.global_upper);
    by_column(t.priorities);
    auto map = [&](int j) { return j >= 0 && j < n ? new_col[static_cast<std::size_t>(j)] : -1; };
    for (EquationRecord* e : {store.objectives.get(), store.constraints.get()}) {
      if (!e) continue;
      const std::vector<int> old = e->code;
      const std::vector<int> begins = e->begin, ends = e->end;
      const bool constraints = e == store.constraints.get();
      rebuild_set(
          *e, false, 'E',
          [&](int i, std::vector<int>& row) {
            const int b = begins[static_cast<std::size_t>(i)];
            const int en =
                std::min(ends[static_cast<std::size_t>(i)], static_cast<int>(old.size()));
            renumber_row(old, b, en, map, row);
          },
          constraints ? row_order : nullptr);
    }
    return 0;
  });
}

}  // namespace pm

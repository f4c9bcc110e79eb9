// Operator names of instruction-list model files (see operator_names.h).
// The names come from the one table of operator codes in pemlo.h.
#include "io/operator_names.h"

#include <cstring>
#include <string_view>

#include "pemlo.h"

namespace pm {
namespace {

struct OperatorName {
  std::string_view name;  // "EP_" and the upper-case word
  int code;               // the opcode
};

#ifdef PM_INSTRUCTION_CODE_TABLE
#define PM_OPERATOR_NAME_ENTRY_(code, name) {#name, code},
constexpr OperatorName kOperatorNames[] = {PM_INSTRUCTION_CODE_TABLE(PM_OPERATOR_NAME_ENTRY_)};
#undef PM_OPERATOR_NAME_ENTRY_
#else
constexpr OperatorName kOperatorNames[] = {{"", -1}};
#endif

struct PropertyWord {
  const char* word;
  int code;
};
constexpr PropertyWord kPropertyWords[] = {
    {"CONST", 1}, {"LINEAR", 2}, {"CONVEX", 3}, {"CONCAVE", 4}, {"QUASI_CONVEX", 5}, {"QUASI_CONCAVE", 6},
};

// Stores a code into a result variable; nothing else.
void pmi_set_error(int* result, int code) { *result = code; }

}  // namespace

int str2code(const char* name) {
  if (!name || !*name) return -1;
  const std::string_view text(name);
  for (const OperatorName& op : kOperatorNames)
    if (op.name == text) return op.code;
  return -1;
}

int PMI_DoProperty(const char* word, int index, int* codes) {
  int result = 0;
  if (!word) return result;
  for (const PropertyWord& p : kPropertyWords) {
    if (std::strncmp(word, p.word, std::strlen(p.word)) == 0) {
      codes[index] = p.code;
      return result;
    }
  }
  pmi_set_error(&result, PMERR_BAD_MPI_FILE);
  return result;
}

}  // namespace pm

// Operator names of instruction-list model files: operator name to opcode,
// and row-property word to property code.
#pragma once

namespace pm {

// The opcode of an operator name ("EP_PLUS" -> 1001), matched exactly
// (case and whole text); -1 for any other text.
int str2code(const char* name);
// Stores at codes[index] the property code of `word`: "CONST" 1, "LINEAR"
// 2, "CONVEX" 3, "CONCAVE" 4, "QUASI_CONVEX" 5, "QUASI_CONCAVE" 6, each
// compared over its own length (so CONVEXITY counts as CONVEX). 2008 and
// nothing stored for a word that begins with none of them; 0 and nothing
// stored for a NULL word.
int PMI_DoProperty(const char* word, int index, int* codes);

}  // namespace pm

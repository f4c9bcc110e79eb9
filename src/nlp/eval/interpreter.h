// The door into the interpreter for the library's own callers: the forms an
// expansion leaves behind, and the evaluation itself (PMexecuteInstruct in
// pemlo.h).
#pragma once

#include "pemlo.h"

struct InstructionRecord;

namespace pm {

// Returns the linear and quadratic forms of stack entry 0 that an expansion
// (mode 0) left in the pool.
void instr_release_expansion(InstructionRecord& s);

}  // namespace pm

// Operator family being built: answers 2029 until its operators land.
#include "nlp/eval/eval_internal.h"

namespace pm {

int op_distribution(EvalFrame&, int) { return PMERR_NOT_SUPPORTED; }

}  // namespace pm

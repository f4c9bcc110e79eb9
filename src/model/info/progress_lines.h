// Progress lines that outside-solver drivers print in the library's own
// layout.
#pragma once

#include "model/info/callback_info.h"

struct ModelRecord;

namespace pm {

// Refreshes `record` (callback location 5), takes the elapsed time of the
// running solve (the MIP result's start in the MIP layout, else the
// solution record's) and logs a progress line when `text` is given or the
// print interval has passed, preceded by a header when one is due. `text`
// (or the tag "X<number>") ends the line. A negative header period disables
// printing. Returns the result of the last log call (0 when nothing was
// logged).
int relay_print_banner_as_pemlo(ModelRecord* model, void* log_argument, ProgressRecord* record,
                                const char* text, int number);

}  // namespace pm

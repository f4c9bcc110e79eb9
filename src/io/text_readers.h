// The algebraic text readers (LP format, Pemlo text by hand and by its
// grammar) and the pieces of their life cycle they share: print level,
// error records, path records.
#pragma once

#include <string>

#include "pemlo.h"

struct ModelRecord;

namespace pm {

// The larger of the model's LP and MIP print levels, at least 0.
int text_print_level(ModelRecord* model);
// Records a failed read at `line`: the file-error line and the text
// "Error at line %d.", printed as "\n%s" on standard output at print level
// above 1.
void text_record_error(ModelRecord* model, int line, int print_level);
// Forgets the previous read error of the model.
void text_clear_error(ModelRecord* model);
// Records the path in the model's three path fields: false when a part
// does not fit them (the path is never cut short).
bool text_record_path(ModelRecord* model, const char* path);

// The LP-format parser over an in-memory text: 0 or an error code.
int pmi_readLPFile(ModelRecord* model, const char* text, long length);
// The hand-written Pemlo reader: mode 0 reads the file `source`, mode 1 the
// in-memory text `source` of `length` bytes.
int pmi_readRURFile(ModelRecord* model, int mode, const char* source, long length);
// The grammar-driven Pemlo reader (plain files only) is PMreadPEMLOFileX
// of pemlo.h.

}  // namespace pm

// The bits of the work record's run flags (`GLP::spxflags`) that more than
// one file reads or writes, named once with the values they have.
#pragma once

namespace pm {

// A saved basis was put back (pmi_restore_bas); the next primal pivot clears it.
constexpr int kBasisRestored = 0x1000;
// The objective is held as the record's last row (with z as the last column).
constexpr int kObjRowPresent = 0x2000;
// The model objective is the one installed in the cost vector.
constexpr int kModelObjInstalled = 0x4000;
// The model objective is saved in `objcoef` (restorable after a replacement).
constexpr int kModelObjBackedUp = 0x8000;
// The objective cut on the objective row is in force.
constexpr int kObjCutActive = 0x10000;
// The record's data are scaled (cleared when they are unscaled).
constexpr int kRecordScaled = 0x80000;
// The integer columns are listed (`intmark`, `binlist`; pmi_mark_int ran).
constexpr int kIntegersMarked = 0x100000;

}  // namespace pm

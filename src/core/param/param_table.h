// Parameter tables: rows of `PamItem`, the store behind all parameter access.
//
// A table is an array of rows ended by a row whose `xxx_szid` is NULL. The
// text pointers are shared with the static catalogue (param_catalogue.h) and
// never freed with a table. The first row's `xxx_pos` carries the class mark
// of the table (PM_PARCLASS_ENV for an environment's, PMI_PARCLASS_MODEL for
// a model's); after a sort by name every row's `xxx_pos` is its position.
#pragma once

#include <cstdio>

#include "pemlo.h"

// Class bits of `xxx_class` (PM_PARCLASS_ENV and PM_PARCLASS_TUNPAR are public).
#define PMI_PARCLASS_BITMASK 0x1u   // integer whose bits are independent options
#define PMI_PARCLASS_MULSTEP 0x2u   // the tuner varies the value by powers of the step
#define PMI_PARCLASS_MODEL 0x800u   // settable on a model
#define PMI_PARCLASS_TUNER1 0x1000u // run-time marks of the parameter tuner
#define PMI_PARCLASS_TUNER2 0x2000u

// How a row's live field is read and written (`xxx_local_kind`).
enum PamLocalKind : int {
  PAM_LOCAL_NATIVE = 0,       // an int field for type 4, a double field for type 8
  PAM_LOCAL_INT_VIEW = 1,     // an integer row bound to a double field
};

struct PamItem {
  unsigned int xxx_pos;   // class mark in the first row, else 0 or the sort position
  int xxx_id;
  const char* xxx_szid;   // macro name; NULL ends the table
  const char* xxx_name;   // one-line description
  const char* xxx_help;   // help text
  int xxx_type;           // PM_INT_PARAMETER_TYPE or PM_DOUBLE_PARAMETER_TYPE
  unsigned int xxx_class; // PMI_PARCLASS_* / PM_PARCLASS_* bits
  double xxx_min;
  double xxx_max;
  double xxx_dfl;
  double xxx_val;         // current value (an integer converted to double)
  double xxx_step;        // tuner step; negative when the row is not tunable
  void* xxx_local;        // live field in a parameter block, or NULL
  int xxx_local_kind;     // PamLocalKind of xxx_local
};

namespace pm {

// --- table handling --------------------------------------------------------
int gss_copy_items(const PamItem* source, PamItem** destination);
int gss_copy_items_mask(const PamItem* source, PamItem** destination, unsigned int mask,
                        int* count);
void gss_free_items(PamItem** table);
int gss_count_items(const PamItem* table);
PamItem* gss_getitem_by_id(PamItem* table, int count, int id, int* code);
PamItem* gss_getitem_by_szid(PamItem* table, int count, const int* name_index,
                             const char* name, int* code);
PamItem* gss_getitem_by_pos(PamItem* table, int count, int pos, int* code);
PamItem* gss_getitem_by_name(PamItem* table, const char* name, int* code);
int gss_sort_items_by_szid(PamItem* table, int count);
int gss_fn_comp_szid(const PamItem* a, const PamItem* key);
// Orders two entries of a name index by the macro names of the rows they name.
int gss_fn_comp_szid_index(const PamItem* table, int a, int b);
// Builds the name index of a table: positions 0..count-1 ordered by the
// case-insensitive macro name. 0 or PMERR_OUT_OF_MEMORY (*index stays NULL).
int gss_build_name_index(const PamItem* table, int count, int** index);

// --- typed access ----------------------------------------------------------
int PMI_GetIntPar(PamItem* table, int count, int id, int* value);
int PMI_GetDouPar(PamItem* table, int count, int id, double* value);
int PMI_GetIntParRange(PamItem* table, int count, int id, int* lower, int* upper);
int PMI_GetDouParRange(PamItem* table, int count, int id, double* lower, double* upper);
int PMI_SetIntPar(PamItem* table, int count, int id, int value);
int PMI_SetDouPar(PamItem* table, int count, int id, double value);
int PMI_SetLocalPtr(PamItem* table, int count, int id, void* field);
// Binds an integer row to a double field (the integer views of time and
// iteration limits): reads convert the double, writes store the integer.
int PMI_SetLocalPtrIntView(PamItem* table, int count, int id, double* field);
const char* PMI_GetNamePar(PamItem* table, int count, int id);
const char* PMI_GetHelpPar(PamItem* table, int count, int id);
const char* PMI_GetSzIdPar(PamItem* table, int count, int id);
int PMI_GetIdPar(PamItem* table, int count, const int* name_index, const char* name);
int PMI_GetIntParDlf(PamItem* table, int count, int id, int* value);
int PMI_GetDouParDfl(PamItem* table, int count, int id, double* value);
int PMI_WritePar(const PamItem* table, std::FILE* stream);
int PMI_PrintParSteps(const PamItem* table, int count);
int PMI_ReadParFile(PamItem* table, const char* path);
int PMI_ReadPar(PamItem* table, std::FILE* stream);

// Read conversion of a double field seen through an integer id: truncation
// toward zero saturated to the int range, plus the id's own rule (negative
// time limits read -1, negative unlimited-style limits read 2147483647).
int param_int_view_read(int id, double field);

}  // namespace pm

// Construction and release of the simplex work record GLP: the record
// builder lpini (from a model's column-wise LP), the sub-record builder of
// SPRINT, the array allocation and freeglp.
#pragma once

#include "simplex/record/glp.h"

struct ModelRecord;

namespace pm {

// Builds a work record from column-wise LP data (column j: collen[j]
// entries from colbeg[j] in rowind/val). NULL on failure with the error code
// stored through err (2010 NULL model, 2015 no LP block or a negative
// column length, 2001 out of memory, or the scaler's / LU engine's code).
GLP* lpini(ModelRecord* model, int sense, int m, int n, const double* cost, const int* colbeg,
           const int* collen, const int* rowind, double objconst, const double* val,
           const double* rhs, const double* lb, const double* ub, const char* rtype, int* err);

// Builds a record over the listed variables of `parent` (structural columns
// and logicals, the latter copied as ordinary columns) and all its rows.
// keepscale 0 switches scaling off for the new record.
GLP* pmi_spx_glpsub(GLP* parent, int nrows, const int* rows, int ncols, const int* cols,
                    int dumpseq, int keepscale, int* err);

// Allocates every array of a record whose m, n, nzcap, histon, refactfrq
// and model are set; 0 or 2001 (the caller then frees the record).
int PMI_spx_malloc(GLP* glp);

// Frees a record with everything it owns; NULL is accepted.
void freeglp(GLP* glp);
// Frees a column array: the pools of its first record, and the array.
void freesparsv2(spcol* cols);

// Copies the n+m costs into dst when dst is not NULL; 0.
int pmi_backup_objv(GLP* glp, double* dst);
// Integer marks in vflag, intmark, intlist and binlist; the number of
// integer columns (0 when the mark arrays are not allocated).
int pmi_mark_int(GLP* glp);
// An automatic scaling level (-1) becomes 1.
void pmi_chuz_scal(GLP* glp);

}  // namespace pm

// Structured model data beside the linear part: quadratic terms, cones,
// semidefinite blocks, all-different sets, nonlinear structure, indicator
// constraints, bases, block structures, start points and priorities.
// The exported loaders and getters are declared in pemlo.h; these are the
// internal entry points other parts of the library call.
#pragma once

#include <cstdio>

#include "model/record/model.h"

namespace pm {

// The storing quadratic loader (PMloadQCData without the linearization
// hand-off): 0, 2010, 2030, 2052, 2049, 2001, or the statistics' code.
int PMloadQCData2(ModelRecord* model, int count, const int* rows, const int* first,
                  const int* second, const double* coefs);
// The linearization of products with binary or integer columns before the
// terms are stored (built by the linearization code).
int PMlinearizedQCData(ModelRecord* model, int count, const int* rows, const int* first,
                       const int* second, const double* coefs);

// Frees the quadratic row map and column counts beside the term arrays.
void free_quadratic_bookkeeping(ModelRecord* model);

// Releases one kind of structural data; a model without it is unchanged.
void PMdeleteCONEData(ModelRecord* model);
void PMdeletePOSDData(ModelRecord* model);
void PMdeleteALLDIFFData(ModelRecord* model);
// Indicator constraints: 2010 for a NULL model, else 0.
int PMfreeIndData(ModelRecord* model);
int PMdeleteIndConstraints(ModelRecord* model, int count, const int* rows);

// Replaces the nonlinear objective columns (values replace their costs
// when given): 0, 2010, 2012, 2001.
int PMloadNLPObjectiveData(ModelRecord* model, int count, const int* columns, const double* values);

// Writes the semidefinite blocks as a C source fragment (NULL path:
// standard output; NULL mode: "wt"): 0, 2010, 2002.
int PMI_writePOSDDataSrc(ModelRecord* model, const char* path, const char* mode);

// 0 when a cone of `type` may have `members` members, 2050 when not, 2004
// for an unknown type letter (shared by the cone loader and cone edits).
int check_cone_shape(char type, long long members);

// The data-change reset of the structural loaders, answering the result of
// the solution record's resize (0 when the model has no solution record).
int data_change_reset_result(ModelRecord* model);

// Counts of continuous, binary and integer columns from the type letters.
struct ColumnTypeCounts {
  int continuous;
  int binary;
  int integer;
};
ColumnTypeCounts column_type_counts(const ModelRecord* model);

}  // namespace pm

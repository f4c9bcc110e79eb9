// Debug dumps of the simplex work record: the record turned back into a
// model and written as MPS, text and basis files under counter-based names,
// the LP text written straight from the row-wise copy, and text dumps of
// vectors, matrices and of the simplex state (tableau, right-hand side,
// reduced costs). All files go through dump_fopen (no symbolic links).
#pragma once

#include <cstddef>

#include "simplex/record/glp.h"

struct ModelRecord;

namespace pm {

// ---- work-record export (glp_export.cpp); glp2model is in lp_prep.h and
// fwrite_glp in splex_log.h ----

// Base name of the dump files of `glp` into `out` (size bytes): false when
// it does not fit.
bool glp_dump_base_name(const GLP* glp, const char* prefix, int counter, char* out,
                        std::size_t size);
// Writes "<base>_row.rur" from the row-wise copy: 0, 2010 (no row copy),
// 2002 (file not created), 2007 (objective sense), 2004 (row not
// representable).
int fwrite_glprow(GLP* glp, const char* prefix, int counter);

// ---- text dumps (dump_text.cpp) ----
// A NULL file name writes to standard output (unless said otherwise); the
// result is that of closing (or flushing).
int fwrite_svec(const sparsv* v, int n, const char* file_name, const char* mode);
int fwrite_svec2(const sparsv* a, const sparsv* b, int n, const char* file_name, const char* mode);
// type 'e' doubles, 'd' ints, 'c' chars.
int fwrite_fvec(const void* array, int n, const char* file_name, const char* mode, char type);
int fwrite_dvec(const double* array, int n, const char* file_name, const char* mode);
int fwrite_ivec(const int* array, int n, const char* file_name, const char* mode);
int fwrite_cvec(const char* array, int n, const char* file_name, const char* mode);
// Ten elements a line, each with `format` (NULL: "%9.2e ", "%9d ", "%9c ").
int fwrite_fmat(const void* array, int n, const char* file_name, const char* mode, char type,
                const char* format);
int fwrite_dmat(const double* array, int n, const char* file_name, const char* mode,
                const char* format);
int fwrite_imat(const int* array, int n, const char* file_name, const char* mode,
                const char* format);
int fwrite_cmat(const char* array, int n, const char* file_name, const char* mode,
                const char* format);
int fwrite_string(const char* text, const char* file_name, const char* mode);
// The state reports need a factored basis.
int fwrite_tableau(GLP* glp, const char* file_name, const char* mode);
int fwrite_rhs(GLP* glp, const char* file_name, const char* mode);
void fwrite_rlist(GLP* glp, const char* file_name, const char* mode);
int fwrite_rdc(GLP* glp, const char* file_name, const char* mode);

// Value of variable j by its status (a basic value is held relative to a
// finite lower bound when the record says so).
double glp_value_of(const GLP* glp, int j);
// Basic value at basis position i as the variable's own value.
double glp_basic_value(const GLP* glp, int i);

}  // namespace pm

// The model writer of the library's own text format (".rur"); the model file
// formats provide it.
extern "C" int PMwritePEMLOFile(ModelRecord* model, const char* file_name);

// Norms and extrema of plain arrays and of the simplex work vectors, and the
// sparse accumulation of a matrix column into a work vector.
//
// Plain arrays come as an untyped pointer, a count and a type name, exactly
// "int" or "double"; any other name makes the array count as empty. The
// searches start from -1e50 (maxima) and 1e50 (minima), which are also the
// results when no element counts. None of these routines allocates memory
// or reports an error.
#pragma once

struct GLP;
struct sparsv;
struct spcol;

namespace pm {

// (sum of x_i^p)^(1/p), each element raised with its sign.
double vec_normp(const void* array, int n, const char* type, double p);
// Largest / smallest element (signed).
double vecmax(const void* array, int n, const char* type);
double vecmin(const void* array, int n, const char* type);
// Largest / smallest magnitude; with nonzero_only, zero elements are skipped.
double vec_absmax(const void* array, int n, const char* type, int nonzero_only);
double vec_absmin(const void* array, int n, const char* type, int nonzero_only);
// Over the entries of a work vector: its first n values when it is held
// dense (negative count), its first count entries when packed.
double pmi_spvec_norminf(const sparsv* v, int n);
double pmi_spvec_norm2(const sparsv* v, int n);
// Sum of squares of the entries; with a file name, writes
// "norm=%30.11f\n" of its root to the file (mode "w" when NULL), else
// flushes all output streams.
double dbg_svec_norm(const sparsv* v, int n, const char* file_name, const char* mode);
// a <- a + x * b for a packed a with room for its entries plus b's; uses
// the work record's dense scratch (dwork), which it leaves zeroed.
void dbg_addsp(GLP* glp, sparsv* a, const spcol* b, double x);

}  // namespace pm

// Sorting utilities shared by the whole library.
//
// Key sorts permute parallel arrays in place: the key array (always the
// second array of the argument list in members with several arrays) decides
// the order, every other array of the call is moved along so that entries of
// one position stay together. Member names spell the arrays in argument order
// by element type: I = int, D = 8-byte value (double), F = float, S = string.
//
//   XSP_qsort_*   recursive quicksort over the inclusive range first..last
//                 (pivot: the middle entry; entries equal to it stay right);
//   XSP_nqsort_*  non-recursive quicksort over a count of entries (pivot: the
//                 first entry of each range; a fixed stack of pending ranges);
//   XSP_hsort_*, XSP_heapindex_*, heapsort   heap sorts.
//
// None of them is stable. Every quicksort watches its own progress: a range
// that is already in order is left alone and a strictly descending one is
// reversed (nqsort family), and a range that keeps splitting badly is
// finished by a heap sort, so no input takes quadratic time or deep
// recursion. For inputs that do not degenerate the result, tie order
// included, is that of the plain quicksort (see sort_engine.h).
//
// Index sorts order an array of positions through a caller comparison; rank
// and percentile functions turn values into sorted positions. Merges, bucket
// sorts, order tests and the fixed-width number format complete the set.
//
// Nothing here keeps static state; all functions are re-entrant. Only the
// functions that return an error code allocate (temporary work arrays).
#pragma once

#include <cstddef>
#include <cstdio>

namespace pm {

// Comparison of two index entries: the addresses of two entries of an index
// array and the caller's user data; negative, zero or positive.
using XSP_index_compare = int (*)(const void* a, const void* b, void* user_data);

// Element comparison of the generic heapsort (as for std::qsort).
using XSP_element_compare = int (*)(const void* a, const void* b);

// --- Recursive quicksort over first..last (inclusive) ---------------------
void XSP_qsort_DIII(double* d, int* k1, int* k2, int* k3, int first, int last);
void XSP_qsort_DII(double* d, int* k1, int* k2, int first, int last);
void XSP_qsort_ID(int* a, double* keys, int first, int last);
void XSP_qsort_DI(double* d, int* keys, int first, int last);
void XSP_qsort_II(int* a, int* keys, int first, int last);
void XSP_qsort_DD(double* d, double* keys, int first, int last);

// --- Non-recursive quicksort over positions 0..n-1 ------------------------
void XSP_nqsort_I(int* keys, int n);
void XSP_nqsort_II(int* a, int* keys, int n);
void XSP_nqsort_DD(double* d, double* keys, int n);
void XSP_nqsort_ID(int* a, double* keys, int n);
void XSP_nqsort_DI(double* d, int* keys, int n);
// Sorts by `keys` only; `b` breaks no ties and is moved along with `d`.
void XSP_nqsort_DII(double* d, int* keys, int* b, int n);
// Orders n pointers to vectors of length m by componentwise comparison
// (XSP_vector_GE / XSP_vector_LE); sorted only when the vectors are totally
// ordered componentwise.
void XSP_nqsort_Matrix(double** rows, int n, int m);

// --- Heap sorts -----------------------------------------------------------
void XSP_hsort_I(int* a, int n);
void XSP_hsort_IIx(int* a, int* keys, int n);
void XSP_hsort_II(int* a, int* keys, int n);
// Sifts the entry at `start` down a max-heap on keys over positions
// start..end-1 (children of i: 2i+1, 2i+2), moving both arrays.
void siftDown_II(int* a, int* keys, int start, int end);
// Fill `index` with the 1-based positions 1..n ordered by descending key.
void XSP_heapindex_II(int* index, const int* keys, int n);
void XSP_heapindex_IF(int* index, const float* keys, int n);
void XSP_heapindex_IS(int* index, char* const* keys, int n);  // strcmp order
// Generic heap sort of `count` elements of `size` bytes, ascending by
// `compare`. Returns 0; -1 with errno EINVAL for size 0 (and count >= 2);
// -1 when the temporary element cannot be allocated.
int heapsort(void* base, std::size_t count, std::size_t size,
             XSP_element_compare compare);

// --- Swaps of positions i and j in every named array ----------------------
void XSP_swapIIID(int* a, int* b, int* c, double* d, int i, int j);
void XSP_swapIID(int* a, int* b, double* d, int i, int j);
void XSP_swapID(int* a, double* d, int i, int j);
void XSP_swapII(int* a, int* b, int i, int j);
void XSP_swapDD(double* a, double* b, int i, int j);
void XSP_swapI(int* a, int i, int j);

// --- Comparisons ----------------------------------------------------------
// Index comparisons: user data is the key array; +1 when the key of the first
// index is greater, else -1 (never 0). The _I1 form takes 1-based indices.
int PMI_CompAscend_I(const void* a, const void* b, void* keys);
int PMI_CompAscend_I1(const void* a, const void* b, void* keys);
int PMI_CompAscend_D(const void* a, const void* b, void* keys);
// +1, -1, or 0 when equal or when either double is NaN.
int XSP_compareDoubles(const void* a, const void* b);

// --- Index sorts, ranks and percentiles -----------------------------------
// Sorts entries first..last of an index array that the caller filled.
void XSP_qindex(int* index, int first, int last, XSP_index_compare compare,
                void* user_data);
// Fills index with 0..n-1, then sorts it.
void XSP_nqindex(int* index, int n, XSP_index_compare compare, void* user_data);
// As XSP_nqindex (the comparison sees 1-based entries 1..n while it runs);
// returns 0, or 1 when its stack of 32 pending ranges would overflow (the
// index is then unfinished and still 1-based).
int XSP_nqindex2(int* index, int n, XSP_index_compare compare, void* user_data);

// Ranks are 0-based; order[k] is the position of the value of rank k.
// Results: 0, 2010 (NULL values), 2001 (out of memory).
int XSP_getRank_DI(const double* values, int n, int* order, int* rank);
// Stable (equal values ranked in input order). Values must lie in
// 0..largest_key; largest_key INT_MIN means "use the largest value". Values
// outside that range give 2015 with the arrays unchanged.
int XSP_getRank_II(const int* values, int n, int* order, int* rank, int largest_key);
int XSP_getRank_IIa(const int* values, int n, int* order, int* rank);
// Tied values get the mean of the sorted positions they cover.
int XSP_getRank_DD(const double* values, int n, double* rank);
// Plotting positions (k + 0.5) / n in single precision by ascending value;
// the _II form stores them as whole percent (truncated).
int XSP_getPercentile_ID(const int* values, int n, double* result, int largest_key);
int XSP_getPercentile_II(const int* values, int n, int* result, int largest_key);
// The two best rational approximations of x with denominators not above
// largest_denominator: numerators, denominators and errors (x minus the
// fraction) in entries 0 and 1.
void XSP_frap(int largest_denominator, long* numerators, long* denominators,
              double* errors, double x);

// --- Merges (sorted inputs; outputs strictly increasing) ------------------
// The output holds at most na + nb entries. The count is returned and, when
// `count` is not NULL, stored there.
int XSP_mergeI1I1_no_dups(const int* a, int na, const int* b, int nb, int* c,
                          int* count);
int XSP_mergeI2I2_no_dups(const int* a1, const int* a2, int na, const int* b1,
                          const int* b2, int nb, int* c1, int* c2, int* count);

// --- Stable bucket sorts over keys 0..largest_key -------------------------
// Results 0, 2001 (out of memory) or 2015 (a key outside 0..largest_key, or
// for XSP_bucketindex a position outside 0..n-1 or repeated); the caller's
// arrays are unchanged on failure.
int XSP_bucketindex(int largest_key, int n, const int* keys, int* positions);
int XSP_bucketsort(int largest_key, int n, int* values);
int XSP_bucketsort_II(int* a, int* keys, int n, int largest_key);

// --- Order tests ----------------------------------------------------------
int XSP_isSorted(const int* a, int n, int ascending);
int XSP_vector_GE(const double* a, const double* b, int m);
int XSP_vector_LE(const double* a, const double* b, int m);

// --- Fixed-width numbers (12 characters in the usual case) ----------------
// Character count written; -1 for a NULL stream or buffer. The buffer must
// hold at least XSP_FORMATTED_DOUBLE_BUFSIZE bytes.
inline constexpr int XSP_FORMATTED_DOUBLE_BUFSIZE = 14;
int XSP_printFormattedDouble(std::FILE* stream, double x);
int XSP_sprintFormatDou(char* buffer, double x);

}  // namespace pm

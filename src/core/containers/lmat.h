// The library's general sparse matrix: `nvec` compressed vectors (rows or
// columns, as the owner decides) with room to grow.
//
// Vector k occupies positions adjlist[k] .. adjlist[k+1]-1 of `subs` and
// `vals`; adjlist[0] = 0 and adjlist[nvec] is the number of nonzeros in use.
// An owner may store an index k complemented (-k-1) to mark the entry; the
// transpose and the index check read such a stored value s < 0 as -s-1.
//
// Dense layouts (no adjlist, no subs; nvec is the order n of a square matrix):
//   maxnnz == -1: vals holds n*n + 1 doubles, entry (i, j) at i*n + j;
//   maxnnz == -2: vals holds n*n + n doubles (zero-filled), the upper
//                 triangle packed by columns, entry (i, j), i <= j, at
//                 i + j*(j+1)/2.
//
// The arrays are raw blocks of the allocation helpers (core/alloc.h) because
// owners throughout the library index and fill them directly.
#pragma once

// Field order is part of the record's layout.
struct lmat {
  int nvec;      // vectors in use
  int maxnvec;   // vectors the start array has room for
  int maxnnz;    // nonzero capacity; -1 / -2 mark the dense layouts
  int* adjlist;  // maxnvec + 1 vector starts
  int* subs;     // index of each nonzero
  double* vals;  // value of each nonzero; NULL in a pattern-only matrix
};

namespace pm {

// Dense layout marks stored in maxnnz.
inline constexpr int kLmatDenseFull = -1;
inline constexpr int kLmatDenseUpper = -2;

// A new matrix with zero-filled arrays: for maxnnz >= 0 an adjlist of
// maxnvec + 1 entries and subs/vals of maxnnz + 1 entries; for the dense
// marks only vals; for any other negative maxnnz no arrays. NULL when
// nvec > maxnvec, a count is negative, or an allocation failed.
lmat* lmat_make(int nvec, int maxnvec, int maxnnz);
// As lmat_make with maxnnz >= 0, without the value array.
lmat* lmat_make_novals(int nvec, int maxnvec, int maxnnz);
// Frees the arrays and the record and stores NULL; NULL does nothing.
void lmat_destroy(lmat** matrix);

// 1 when adjlist now has new_maxnvec + 1 entries; 0 (nothing changed) when
// new_maxnvec < nvec, the matrix has no start array, or allocation failed.
int lmat_resize_maxnvec(lmat* matrix, int new_maxnvec);
// 1 when subs and vals now hold exactly `capacity` entries (an absent vals
// is allocated zero-filled) and maxnnz = capacity; 0 (nothing changed) when
// capacity < adjlist[nvec], the matrix is dense, or allocation failed.
int lmat_resize_nnz(lmat* matrix, int capacity);
// 1 when 0 <= count <= maxnvec: adds empty vectors or drops trailing ones;
// 0 otherwise (nothing changed).
int lmat_set_nvec(lmat* matrix, int count);

// Builds in `target` the transpose of `source`. The caller sets target->nvec
// (the index range of source) beforehand; target's nvec and maxnvec stay.
// Every target vector lists its indices in ascending order, unmarked. Values
// are copied when both matrices have them.
// 0 on success; PMERR_INTERNAL_ERROR (2015), with the target untouched, when
// the target's capacity is below the source's nonzero count, a source index
// is outside 0 .. target->nvec-1, or either record is not a sparse matrix.
int lmat_transpose(const lmat* source, lmat* target);

// Drops the entries whose value is 0.0 or -0.0 and shrinks the capacity to
// what is left; the result of lmat_resize_nnz (0 also without vals).
int lmat_compress_a(lmat* matrix);
// Inserts counts[k] free slots (index 0, value 0.0) behind vector k (negative
// counts count as 0); the slots become part of their vectors. 1 on success,
// 0 when the capacity could not grow.
int lmat_insert_emptyspaces_a(lmat* matrix, const int* counts);

// Debugging aids.
// 0 when every read index is below `bound`; PMERR_INTERNAL_ERROR (2015) at
// the first one that is not, or for a record that is not a sparse matrix.
int lmat_check_a(const lmat* matrix, int bound, const char* label);
// Prints the square matrix densely to standard output: 0, PMERR_OUT_OF_MEMORY
// when the dense copy cannot be allocated, PMERR_INTERNAL_ERROR for a record
// whose indices do not fit its order (nothing printed then).
int lmat_dump(const lmat* matrix, const char* label);
// Prints the record's fields and arrays to standard output.
void lmat_dump_raw(const lmat* matrix, const char* label);

}  // namespace pm

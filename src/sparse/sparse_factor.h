// The factor record of symmetric factorizations.
//
// Storage kinds: -1 a dense full n*n column-major triangle, -2 a dense
// packed triangle of n(n+1)/2 values in LAPACK's packed order, 0 or more the
// sparse forms. Only the dense kinds are provided so far; the sparse forms
// come with the sparse LDL' factorization.
#pragma once

#include <vector>

struct SparseFactor {
  int n = 0;                  // dimension
  int kind = 0;               // storage kind (see above)
  int nalloc = 0;             // count of allocated values
  std::vector<double> values; // the factor's values
  std::vector<int> perm;      // permutation of the sparse forms
};

namespace pm {

inline constexpr int kFactorDenseFull = -1;
inline constexpr int kFactorDensePacked = -2;

// Clears the factor (no arrays, sizes 0); returns 0.
int SparseFactor_Initialize(SparseFactor* factor);
// Frees the factor's arrays and clears it.
void SparseFactor_Delete(SparseFactor* factor);
// Sizes the factor for dimension n and the storage kind: kind -1 holds
// n*n values, kind -2 (n + n*n)/2; returns 0. Another negative kind empties
// the factor and returns 2015; memory exhaustion empties it and returns
// 2001. The sparse kinds (0 or more) are not available yet: 2029.
int SparseFactor_Resize(SparseFactor* factor, int with_values, int n, int kind);

}  // namespace pm

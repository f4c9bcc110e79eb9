// Symbolic and numeric passes of the sparse triangular solves: depth-first
// search for the reach of a right-hand side, and the numeric sweep over it.
#include <cmath>

#include "lu/basiclu/lu_internal.h"

namespace pm {

lu_int lu_dfs(lu_int i, const lu_int* begin, const lu_int* end, const lu_int* index, lu_int top,
              lu_int* xi, lu_int* pstack, lu_int* marked, lu_int M) {
  if (marked[i] == M) return top;
  lu_int head = 0;
  xi[0] = i;
  while (head >= 0) {
    const lu_int node = xi[head];
    if (marked[node] != M) {
      marked[node] = M;
      pstack[head] = begin[node];
    }
    bool done = true;
    lu_int pos = pstack[head];
    if (end) {
      const lu_int stop = end[node];
      for (; pos < stop; pos++) {
        const lu_int next = index[pos];
        if (marked[next] == M) continue;
        pstack[head] = pos + 1;
        xi[++head] = next;
        done = false;
        break;
      }
    } else {
      for (; index[pos] >= 0; pos++) {
        const lu_int next = index[pos];
        if (marked[next] == M) continue;
        pstack[head] = pos + 1;
        xi[++head] = next;
        done = false;
        break;
      }
    }
    if (done) {
      head--;
      xi[--top] = node;
    }
  }
  return top;
}

lu_int lu_solve_symbolic(lu_int m, const lu_int* begin, const lu_int* end, const lu_int* index,
                         lu_int nrhs, const lu_int* irhs, lu_int* xi, lu_int* pstack,
                         lu_int* marked, lu_int M) {
  lu_int top = m;
  for (lu_int n = 0; n < nrhs; n++)
    if (marked[irhs[n]] != M) top = lu_dfs(irhs[n], begin, end, index, top, xi, pstack, marked, M);
  return top;
}

lu_int lu_solve_triangular(lu_int nz_symb, const lu_int* pattern_symb, const lu_int* begin,
                           const lu_int* end, const lu_int* index, const double* value,
                           const double* pivot, double droptol, double* lhs, lu_int* pattern,
                           std::int64_t* flops) {
  lu_int nz = 0;
  std::int64_t ops = 0;
  for (lu_int t = 0; t < nz_symb; t++) {
    const lu_int i = pattern_symb[t];
    double x = lhs[i];
    if (x == 0.0) continue;
    if (pivot) {
      x /= pivot[i];
      lhs[i] = x;
      ops++;
    }
    if (end) {
      for (lu_int pos = begin[i]; pos < end[i]; pos++) {
        lhs[index[pos]] -= x * value[pos];
        ops++;
      }
    } else {
      for (lu_int pos = begin[i]; index[pos] >= 0; pos++) {
        lhs[index[pos]] -= x * value[pos];
        ops++;
      }
    }
    if (std::fabs(x) > droptol)
      pattern[nz++] = i;
    else
      lhs[i] = 0.0;
  }
  if (flops) *flops += ops;
  return nz;
}

}  // namespace pm

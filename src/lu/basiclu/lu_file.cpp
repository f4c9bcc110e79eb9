// Line files of the BASICLU kernel: many variable-length lines in one index
// and one value array, each with spare room after it, and a doubly linked
// list of the lines in storage order headed by element nlines.
#include <algorithm>

#include "lu/basiclu/lu_internal.h"

namespace pm {

void lu_file_empty(lu_int nlines, lu_int* begin, lu_int* end, lu_int* next, lu_int* prev,
                   lu_int fmem) {
  for (lu_int i = 0; i < nlines; i++) begin[i] = end[i] = 0;
  begin[nlines] = 0;
  end[nlines] = fmem;
  for (lu_int i = 0; i < nlines; i++) {
    next[i] = i + 1;
    prev[i + 1] = i;
  }
  next[nlines] = 0;
  prev[0] = nlines;
}

void lu_file_reappend(lu_int line, lu_int nlines, lu_int* begin, lu_int* end, lu_int* next,
                      lu_int* prev, lu_int* index, double* value, lu_int extra_space) {
  const lu_int fmem = end[nlines];
  const lu_int ibeg = begin[line];
  const lu_int iend = end[line];
  lu_int pos = begin[nlines];
  assert(fmem - pos >= iend - ibeg);
  (void)fmem;
  begin[line] = pos;
  for (lu_int get = ibeg; get < iend; get++) {
    index[pos] = index[get];
    value[pos++] = value[get];
  }
  end[line] = pos;
  assert(fmem - pos >= extra_space);
  begin[nlines] = pos + extra_space;

  // unlink and append before the head
  next[prev[line]] = next[line];
  prev[next[line]] = prev[line];
  const lu_int last = prev[nlines];
  next[last] = line;
  prev[line] = last;
  next[line] = nlines;
  prev[nlines] = line;
}

lu_int lu_file_compress(lu_int nlines, lu_int* begin, lu_int* end, const lu_int* next,
                        lu_int* index, double* value, double stretch, lu_int pad) {
  lu_int used = 0, allowance = 0, nz = 0;
  for (lu_int i = next[nlines]; i < nlines; i = next[i]) {
    const lu_int ibeg = begin[i];
    const lu_int iend = end[i];
    assert(ibeg >= used);
    const lu_int pos0 = std::min(ibeg, used + allowance);
    lu_int pos = pos0;
    begin[i] = pos;
    if (pos != ibeg) {
      for (lu_int get = ibeg; get < iend; get++) {
        index[pos] = index[get];
        value[pos++] = value[get];
      }
    } else {
      pos = iend;
    }
    end[i] = pos;
    used = pos;
    const lu_int len = iend - ibeg;
    allowance = static_cast<lu_int>(len * stretch + pad);
    nz += len;
  }
  assert(used <= begin[nlines]);
  begin[nlines] = std::min(used + allowance, begin[nlines]);
  return nz;
}

lu_int lu_file_diff(lu_int nlines, const lu_int* begin, const lu_int* end, const lu_int* begin2,
                    const lu_int* end2, const lu_int* index, const double* value) {
  lu_int ndiff = 0;
  for (lu_int i = 0; i < nlines; i++) {
    for (lu_int pos = begin[i]; pos < end[i]; pos++) {
      const lu_int j = index[pos];
      lu_int where = begin2[j];
      while (where < end2[j] && index[where] != i) where++;
      if (where == end2[j] || (value && value[pos] != value[where])) ndiff++;
    }
  }
  return ndiff;
}

}  // namespace pm

#include "lu/lu_dense_solve.h"

#include "lu/lu_interface.h"

namespace pm {

bool lu_solve_dense(GLP* g, const double* rhs, bool transposed,
                    const std::function<void(const sparsv* result)>& use) {
  const int m = g->m;
  sparsv* in = newsparsv(m > 0 ? m : 1, true);
  sparsv* out = newsparsv(m > 0 ? m : 1, true);
  const bool ready = in && out;
  if (ready) {
    for (int i = 0; i < m; ++i) in->val[i] = rhs[i];
    in->nnz = -1;
    out->nnz = -1;
    if (transposed)
      PMI_lu_btran(g, in, out);
    else
      PMI_lu_ftran(g, in, out, 0);
    use(out);
  }
  freesparsv(&in);
  freesparsv(&out);
  return ready;
}

}  // namespace pm

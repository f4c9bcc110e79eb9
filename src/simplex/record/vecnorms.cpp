// Norms, extrema and sparse accumulation over plain arrays and work vectors.
#include "simplex/record/vecnorms.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "simplex/record/glp.h"

namespace pm {
namespace {

// Calls visit(x_i) for each element of a typed array; nothing for an
// unknown type name or n <= 0.
template <typename Visit>
void for_each_element(const void* array, int n, const char* type, Visit visit) {
  if (!array || !type || n <= 0) return;
  if (std::strcmp(type, "int") == 0) {
    const int* a = static_cast<const int*>(array);
    for (int i = 0; i < n; ++i) visit(static_cast<double>(a[i]));
  } else if (std::strcmp(type, "double") == 0) {
    const double* a = static_cast<const double*>(array);
    for (int i = 0; i < n; ++i) visit(a[i]);
  }
}

template <typename Visit>
void for_each_entry(const sparsv* v, int n, Visit visit) {
  if (!v || !v->val) return;
  const int count = v->nnz < 0 ? n : v->nnz;
  for (int k = 0; k < count; ++k) visit(v->val[k]);
}

}  // namespace

double vec_normp(const void* array, int n, const char* type, double p) {
  double sum = 0.0;
  for_each_element(array, n, type, [&](double x) { sum += std::pow(x, p); });
  return std::pow(sum, 1.0 / p);
}

double vecmax(const void* array, int n, const char* type) {
  double best = -1e50;
  for_each_element(array, n, type, [&](double x) { best = std::fmax(best, x); });
  return best;
}

double vecmin(const void* array, int n, const char* type) {
  double best = 1e50;
  for_each_element(array, n, type, [&](double x) { best = std::fmin(best, x); });
  return best;
}

double vec_absmax(const void* array, int n, const char* type, int nonzero_only) {
  double best = -1e50;
  for_each_element(array, n, type, [&](double x) {
    if (!nonzero_only || x != 0.0) best = std::fmax(best, std::fabs(x));
  });
  return best;
}

double vec_absmin(const void* array, int n, const char* type, int nonzero_only) {
  double best = 1e50;
  for_each_element(array, n, type, [&](double x) {
    if (!nonzero_only || x != 0.0) best = std::fmin(best, std::fabs(x));
  });
  return best;
}

double pmi_spvec_norminf(const sparsv* v, int n) {
  double best = 0.0;
  for_each_entry(v, n, [&](double x) { best = std::fmax(best, std::fabs(x)); });
  return best;
}

double pmi_spvec_norm2(const sparsv* v, int n) {
  double sum = 0.0;
  for_each_entry(v, n, [&](double x) { sum += x * x; });
  return std::sqrt(sum);
}

double dbg_svec_norm(const sparsv* v, int n, const char* file_name, const char* mode) {
  double sum = 0.0;
  for_each_entry(v, n, [&](double x) { sum += x * x; });
  std::FILE* file = file_name ? std::fopen(file_name, mode ? mode : "w") : nullptr;
  if (file) {
    std::fprintf(file, "norm=%30.11f\n", std::sqrt(sum));
    std::fflush(file);
    std::fclose(file);
  } else {
    std::fflush(nullptr);
  }
  return sum;
}

void dbg_addsp(GLP* glp, sparsv* a, const spcol* b, double x) {
  if (!glp || !a || !b || a->nnz < 0) return;
  if (a->nnz == 0) {
    for (int k = 0; k < b->len; ++k) {
      a->ind[k] = b->ind[k];
      a->val[k] = x * b->val[k];
    }
    a->nnz = b->len;
    return;
  }
  double* scratch = glp->dwork;
  if (!scratch) return;
  for (int k = 0; k < b->len; ++k) scratch[b->ind[k]] = b->val[k];
  for (int k = 0; k < a->nnz; ++k) {
    double& s = scratch[a->ind[k]];
    if (s != 0.0) {
      a->val[k] += s * x;
      s = 0.0;
    }
  }
  for (int k = 0; k < b->len; ++k) {
    double& s = scratch[b->ind[k]];
    if (s != 0.0) {
      a->ind[a->nnz] = b->ind[k];
      a->val[a->nnz] = s * x;
      ++a->nnz;
      s = 0.0;
    }
  }
}

}  // namespace pm

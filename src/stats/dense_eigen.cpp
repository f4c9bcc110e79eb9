// Eigenvalues and eigenvectors on LAPACK: the symmetric eigen decomposition
// (all eigenvalues, an index range, or with a caller's tolerance) and the
// general eigenproblem.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "core/api_guard.h"
#include "pemlo.h"
#include "stats/dense.h"
#include "stats/lapack_calls.h"

namespace pm {

namespace {

char exchange_uplo(char c) {
  if (c == 'U' || c == 'u') return 'L';
  if (c == 'L' || c == 'l') return 'U';
  return 0;
}

size_t count(long long a, long long b) { return a > 0 && b > 0 ? static_cast<size_t>(a * b) : 0; }

// Work arrays of dsyevr: 134 n doubles and 100 n ints, 2 n for ISUPPZ.
struct SyevrWork {
  std::vector<double> work;
  std::vector<int> isuppz, iwork;
  explicit SyevrWork(int n)
      : work(count(134, n)), isuppz(count(2, n)), iwork(count(100, n)) {}
};

// Copies the row-major triangle so that LAPACK, reading column-major with
// the exchanged letter, sees it: the upper triangle row by row for 'U', the
// lower for 'L'.
void copy_named_triangle(int n, char uplo, const double* a, double* copy) {
  const bool upper = uplo == 'U' || uplo == 'u';
  for (int i = 0; i < n; ++i) {
    const size_t row = static_cast<size_t>(i) * n;
    if (upper)
      std::copy(a + row + i, a + row + n, copy + row + i);
    else
      std::copy(a + row, a + row + i + 1, copy + row);
  }
}

// Copies the row-major upper triangle for either letter: unchanged for
// 'U' (LAPACK reads it as 'L'), transposed for 'L' (read as 'U').
void copy_upper_triangle(int n, char uplo, const double* a, double* copy) {
  const bool upper = uplo == 'U' || uplo == 'u';
  for (int i = 0; i < n; ++i)
    for (int j = i; j < n; ++j) {
      const double v = a[static_cast<size_t>(i) * n + j];
      if (upper)
        copy[static_cast<size_t>(i) * n + j] = v;
      else
        copy[static_cast<size_t>(j) * n + i] = v;
    }
}

}  // namespace

int eigen_value_decomposition(int n, char uplo, const double* a, double* w, double* z) {
  const char letter = exchange_uplo(uplo);
  if (!letter) return -1;
  try {
    std::vector<double> copy(count(n, n));
    SyevrWork ws(n);
    if (n > 0) copy_named_triangle(n, uplo, a, copy.data());
    int found = 0;
    return lapack::dsyevr('V', 'A', letter, n, copy.data(), n, 0, 0, 0.0, &found, w, z, n,
                          ws.isuppz.data(), ws.work.data(), 134 * n, ws.iwork.data(), 100 * n);
  } catch (const std::bad_alloc&) {
    return PMERR_OUT_OF_MEMORY;
  }
}

int eigen_value_range(int n, char uplo, const double* a, int il, int iu, double* w, double* z) {
  const char letter = exchange_uplo(uplo);
  if (!letter) return -1;
  try {
    std::vector<double> block(count(n, n) + static_cast<size_t>(std::max(n, 0)));
    SyevrWork ws(n);
    double* copy = block.data();
    double* values = block.data() + count(n, n);
    if (n > 0) copy_upper_triangle(n, uplo, a, copy);
    int found = 0;
    const int info = lapack::dsyevr('V', 'I', letter, n, copy, n, il, iu, 0.0, &found, values, z, n,
                                    ws.isuppz.data(), ws.work.data(), 134 * n, ws.iwork.data(), 100 * n);
    if (info == 0 && iu >= il) std::copy(values, values + (iu - il + 1), w);
    return info;
  } catch (const std::bad_alloc&) {
    return PMERR_OUT_OF_MEMORY;
  }
}

int cla_EigenVD(int n, char uplo, const double* a, double* w, double* z, int* info, double abstol) {
  const char letter = exchange_uplo(uplo);
  if (!letter) return -1;
  try {
    std::vector<double> copy(count(n, n));
    SyevrWork ws(n);
    if (n > 0) copy_upper_triangle(n, uplo, a, copy.data());
    int found = 0;
    const int result = lapack::dsyevr('V', 'A', letter, n, copy.data(), n, 0, 0, abstol, &found, w, z,
                                      n, ws.isuppz.data(), ws.work.data(), 134 * n, ws.iwork.data(),
                                      100 * n);
    if (info) *info = result;
    return 0;
  } catch (const std::bad_alloc&) {
    return PMERR_OUT_OF_MEMORY;
  }
}

namespace {

constexpr double kRealEigenvalue = 2.220446049250313e-16;  // 2^-52

// Splits dgeev's packed vectors (a complex pair k, k+1 stored as real part
// in block k and imaginary part in block k+1) into real and imaginary blocks.
void split_vectors(int n, const double* wi, double* real, double* imag) {
  const size_t len = static_cast<size_t>(n);
  int i = 0;
  while (i < n) {
    double* re_i = real + i * len;
    double* im_i = imag + i * len;
    if (std::fabs(wi[i]) <= kRealEigenvalue) {
      std::fill(im_i, im_i + len, 0.0);
      i += 1;
      continue;
    }
    if (i + 1 >= n) {  // a lone complex value cannot occur; keep the block real
      std::fill(im_i, im_i + len, 0.0);
      break;
    }
    double* re_next = real + (i + 1) * len;
    double* im_next = imag + (i + 1) * len;
    for (size_t j = 0; j < len; ++j) {
      im_i[j] = re_next[j];
      im_next[j] = -re_next[j];
      re_next[j] = re_i[j];
    }
    i += 2;
  }
}

int general_eigen(int n, char job, const double* a, double* wr, double* wi, double* vr,
                  double* vr_imag, double* vl, double* vl_imag) {
  const bool left = job == 'L' || job == 'B';
  const bool right = job == 'R' || job == 'B';
  if (!a || !wr || !wi) return PMERR_ERROR_IN_INPUT;
  if (left && (!vl || !vl_imag)) return PMERR_ERROR_IN_INPUT;
  if (right && (!vr || !vr_imag)) return PMERR_ERROR_IN_INPUT;
  if (n < 0) return PMERR_ERROR_IN_INPUT;
  std::vector<double> copy(count(n, n)), work(count(8, n));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      copy[static_cast<size_t>(j) * n + i] = a[static_cast<size_t>(i) * n + j];
  const int info = lapack::dgeev(left ? 'V' : 'N', right ? 'V' : 'N', n, copy.data(), n, wr, wi,
                                 left ? vl : nullptr, n, right ? vr : nullptr, n, work.data(), 8 * n);
  if (info < 0) return PMERR_ERROR_IN_INPUT;
  if (info > 0) return PMERR_INTERNAL_ERROR;
  if (left) split_vectors(n, wi, vl, vl_imag);
  if (right) split_vectors(n, wi, vr, vr_imag);
  return 0;
}

}  // namespace

}  // namespace pm

extern "C" {

PM_API int PMgetEigs(int nRows, char chUpLo, const double* padA, double* padW, double* padZ,
                     int* pnInfo) {
  return pm::api_guard([&]() -> int {
    const int result = pm::eigen_value_decomposition(nRows, chUpLo, padA, padW, padZ);
    if (pnInfo) *pnInfo = result;
    if (result == PMERR_OUT_OF_MEMORY) return PMERR_OUT_OF_MEMORY;
    if (result > 0) return PMERR_INTERNAL_ERROR;
    if (result < 0) return PMERR_ERROR_IN_INPUT;
    return 0;
  });
}

PM_API int PMcalcSVDDense(char chUpLo, int nRows, const double* padA, double* padW, double* padZ,
                          int* pnInfo, double dAbsTol) {
  if (!padA || !padW || !padZ) return PMERR_NULL_POINTER;
  return pm::api_guard([&] {
    int info = 0;
    const int result = pm::cla_EigenVD(nRows, chUpLo, padA, padW, padZ, &info, dAbsTol);
    if (result == 0 && pnInfo) *pnInfo = info;
    return result;
  });
}

PM_API int PMgetEigg(int nRows, char chJob, const double* padA, double* padWR, double* padWI,
                     double* padVRr, double* padVRi, double* padVLr, double* padVLi) {
  return pm::api_guard([&] {
    return pm::general_eigen(nRows, chJob, padA, padWR, padWI, padVRr, padVRi, padVLr, padVLi);
  });
}

}  // extern "C"

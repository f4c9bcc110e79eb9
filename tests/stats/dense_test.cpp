// Dense factorizations, solves and eigenvalues: textbook cases and the
// defining identities (P A = L U, A = Q R, A = U S V', A v = lambda v)
// checked by plain matrix products written here.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "core/containers/lmat.h"
#include "pemlo.h"
#include "sparse/sparse_factor.h"
#include "stats/dense.h"

namespace {

using M = std::vector<double>;

// Row-major product of (r x k) and (k x c).
M mul(const M& a, const M& b, int r, int k, int c) {
  M out(static_cast<size_t>(r) * c, 0.0);
  for (int i = 0; i < r; ++i)
    for (int j = 0; j < c; ++j)
      for (int l = 0; l < k; ++l) out[i * c + j] += a[i * k + l] * b[l * c + j];
  return out;
}
M tr(const M& a, int r, int c) {
  M out(a.size());
  for (int i = 0; i < r; ++i)
    for (int j = 0; j < c; ++j) out[j * r + i] = a[i * c + j];
  return out;
}
void expect_near(const M& got, const M& want, double tol, const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tol) << what << " [" << i << "]";
}
M identity(int n) {
  M out(static_cast<size_t>(n) * n, 0.0);
  for (int i = 0; i < n; ++i) out[i * n + i] = 1.0;
  return out;
}

const M kA3 = {4, -2, 1, 3, 6, -4, 2, 1, 8};  // a general 3 x 3 matrix

TEST(DenseFactor, InverseAndSymmetricInverse) {
  M inv(4);
  ASSERT_EQ(PMgetMatrixInverse(2, M{1, 2, 3, 4}.data(), inv.data()), 0);
  expect_near(inv, {-2, 1, 1.5, -0.5}, 1e-14, "inverse");
  EXPECT_EQ(PMgetMatrixInverse(2, M{1, 2, 2, 4}.data(), inv.data()), pm::kErrSingularMatrix);
  EXPECT_EQ(PMgetMatrixInverse(0, nullptr, nullptr), PMERR_ERROR_IN_INPUT);
  EXPECT_EQ(PMgetMatrixInverse(-2, kA3.data(), inv.data()), PMERR_ERROR_IN_INPUT);

  M inv3(9);
  ASSERT_EQ(PMgetMatrixInverse(3, kA3.data(), inv3.data()), 0);
  expect_near(mul(kA3, inv3, 3, 3, 3), identity(3), 1e-14, "A * inverse");

  // Symmetric: only the named triangle is read.
  const M sym = {4, 1, 2, 1, 5, 3, 2, 3, 6};
  M lower_only = sym, upper_only = sym, got(9);
  lower_only[1] = lower_only[2] = lower_only[5] = 99;
  upper_only[3] = upper_only[6] = upper_only[7] = -99;
  M want(9);
  ASSERT_EQ(PMgetMatrixInverse(3, sym.data(), want.data()), 0);
  ASSERT_EQ(PMgetMatrixInverseSY(3, 'L', lower_only.data(), got.data()), 0);
  expect_near(got, want, 1e-14, "inverse SY L");
  ASSERT_EQ(PMgetMatrixInverseSY(3, 'U', upper_only.data(), got.data()), 0);
  expect_near(got, want, 1e-14, "inverse SY U");
  got.assign(9, 7.0);
  EXPECT_EQ(PMgetMatrixInverseSY(3, 'u', sym.data(), got.data()), PMERR_ERROR_IN_INPUT);
  EXPECT_EQ(got, M(9, 7.0));
  EXPECT_EQ(PMgetMatrixInverseSY(2, 'U', M{1, 2, 2, 4}.data(), got.data()), pm::kErrSingularMatrix);
}

TEST(DenseFactor, SolveTransposeDeterminant) {
  M x(3);
  const M b = {1, 2, 3};
  ASSERT_EQ(pm::PMgetMatrixSoln(3, kA3.data(), b.data(), x.data()), 0);
  expect_near(mul(kA3, x, 3, 3, 1), b, 1e-14, "A x = b");

  M t(6, -1.0);
  EXPECT_EQ(PMgetMatrixTranspose(2, 3, M{1, 2, 3, 4, 5, 6}.data(), t.data()), 0);
  EXPECT_EQ(t, (M{1, 4, 2, 5, 3, 6}));
  t.assign(6, -1.0);
  EXPECT_EQ(PMgetMatrixTranspose(0, 3, nullptr, t.data()), 0);
  EXPECT_EQ(t, M(6, -1.0));

  double det = 0;
  ASSERT_EQ(PMgetMatrixDeterminant(2, M{0, 1, 1, 0}.data(), &det), 0);
  EXPECT_EQ(det, -1.0);
  ASSERT_EQ(PMgetMatrixDeterminant(3, kA3.data(), &det), 0);
  // Cofactor expansion of kA3.
  const double want = 4 * (6 * 8 - (-4) * 1) - (-2) * (3 * 8 - (-4) * 2) + 1 * (3 * 1 - 6 * 2);
  EXPECT_NEAR(det, want, 1e-12);
  det = 5;
  ASSERT_EQ(PMgetMatrixDeterminant(2, M{1, 2, 2, 4}.data(), &det), 0);
  EXPECT_EQ(det, 0.0);
  EXPECT_EQ(PMgetMatrixDeterminant(0, nullptr, &det), PMERR_ERROR_IN_INPUT);
}

TEST(DenseFactor, LUFactorShapesAndPivots) {
  struct Case { int m, n; M a; };
  const Case cases[] = {{3, 3, kA3}, {3, 2, {1, 2, 5, 3, 4, 1}}, {2, 3, {1, 2, 3, 7, 5, 6}}};
  for (const Case& c : cases) {
    const int k = std::min(c.m, c.n);
    M l(static_cast<size_t>(c.m) * k), u(static_cast<size_t>(k) * c.n);
    std::vector<int> piv(k);
    int info = -9;
    ASSERT_EQ(PMgetMatrixLUFactor(c.m, c.n, c.a.data(), piv.data(), l.data(), u.data(), &info), 0);
    EXPECT_EQ(info, 0);
    // Apply the 0-based interchanges to A in order: P^-1 A = L U.
    M pa = c.a;
    for (int i = 0; i < k; ++i)
      for (int j = 0; j < c.n; ++j) std::swap(pa[i * c.n + j], pa[piv[i] * c.n + j]);
    expect_near(mul(l, u, c.m, k, c.n), pa, 1e-13, "L U = P^-1 A");
    for (int i = 0; i < c.m; ++i)
      for (int j = 0; j < k; ++j) {
        if (j > i) {
          EXPECT_EQ(l[i * k + j], 0.0);
        }
        if (j == i) {
          EXPECT_EQ(l[i * k + j], 1.0);
        }
      }
    // Without a pivot array L carries the interchanges: A = L U.
    ASSERT_EQ(PMgetMatrixLUFactor(c.m, c.n, c.a.data(), nullptr, l.data(), u.data(), nullptr), 0);
    expect_near(mul(l, u, c.m, k, c.n), c.a, 1e-13, "L' U = A");
  }
  M l(4), u(4);
  ASSERT_EQ(PMgetMatrixLUFactor(2, 2, M{0, 1, 1, 0}.data(), nullptr, l.data(), u.data(), nullptr), 0);
  EXPECT_EQ(l, (M{0, 1, 1, 0}));
  EXPECT_EQ(u, (M{1, 0, 0, 1}));
  int info = 0;
  EXPECT_EQ(PMgetMatrixLUFactor(2, 2, M{1, 2, 2, 4}.data(), nullptr, l.data(), u.data(), &info),
            pm::kErrSingularMatrix);
  EXPECT_EQ(info, 2);
  EXPECT_EQ(PMgetMatrixLUFactor(0, 2, nullptr, nullptr, l.data(), u.data(), &info), PMERR_ERROR_IN_INPUT);
  EXPECT_LT(info, 0);
}

TEST(DenseFactor, QRFactor) {
  for (auto [m, n] : {std::pair{3, 2}, std::pair{3, 3}, std::pair{2, 3}}) {
    M a(static_cast<size_t>(m) * n);
    for (int i = 0; i < m * n; ++i) a[i] = std::sin(1.0 + 3.0 * i);
    M q(static_cast<size_t>(m) * m), r(static_cast<size_t>(m) * n);
    ASSERT_EQ(PMgetMatrixQRFactor(m, n, a.data(), q.data(), r.data()), 0);
    expect_near(mul(q, r, m, m, n), a, 1e-14, "Q R = A");
    expect_near(mul(tr(q, m, m), q, m, m, m), identity(m), 1e-14, "Q'Q = I");
    for (int i = 0; i < m; ++i)
      for (int j = 0; j < std::min(i, n); ++j) EXPECT_EQ(r[i * n + j], 0.0);
  }
  M q(9), r(6);
  EXPECT_EQ(PMgetMatrixQRFactor(3, 0, nullptr, q.data(), r.data()), PMERR_ERROR_IN_INPUT);
}

TEST(DenseFactor, CholeskyFactors) {
  M c(4);
  int info = -5;
  ASSERT_EQ(PMgetMatrixCholFactor(2, 'U', M{4, 2, 2, 3}.data(), c.data(), &info), 0);
  EXPECT_EQ(info, 0);
  expect_near(c, {2, 1, 2, std::sqrt(2.0)}, 1e-15, "upper factor, lower keeps A");
  ASSERT_EQ(PMgetMatrixCholFactor(2, 'l', M{4, 2, 2, 3}.data(), c.data(), &info), 0);
  expect_near(c, {2, 2, 1, std::sqrt(2.0)}, 1e-15, "lower factor, upper keeps A");
  EXPECT_EQ(PMgetMatrixCholFactor(2, 'U', M{1, 2, 2, 1}.data(), c.data(), &info), PMERR_NOT_CONVEX);
  EXPECT_EQ(info, 2);
  EXPECT_EQ(PMgetMatrixCholFactor(2, 'x', M{4, 2, 2, 3}.data(), c.data(), &info), PMERR_ERROR_IN_INPUT);
  EXPECT_EQ(info, -1);
  EXPECT_EQ(pm::cholesky_decomposition(2, 'q', c.data()), -1);

  // Column-major in place: full and packed.
  M full = {4, 2, 2, 3};
  ASSERT_EQ(PMcalcCholDense('u', 2, full.data(), -1, &info), 0);
  EXPECT_EQ(info, 0);
  EXPECT_NEAR(full[3], std::sqrt(2.0), 1e-15);
  M packed = {4, 2, 3};  // upper triangle packed by columns
  ASSERT_EQ(PMcalcCholDense('U', 2, packed.data(), -2, &info), 0);
  expect_near(packed, {2, 1, std::sqrt(2.0)}, 1e-15, "packed factor");
  EXPECT_EQ(PMcalcCholDense('U', 2, packed.data(), -3, &info), PMERR_ERROR_IN_INPUT);
  EXPECT_EQ(PMcalcCholDense('U', 2, packed.data(), -1, nullptr), PMERR_NULL_POINTER);
  EXPECT_EQ(PMcalcCholDense('X', 2, packed.data(), -1, &info), PMERR_ERROR_IN_INPUT);
  // LAPACK's own argument error comes back as info, not as a stopped process.
  ASSERT_EQ(PMcalcCholDense('U', 0, packed.data(), -1, &info), 0);
  EXPECT_EQ(info, -4);
}

TEST(DenseFactor, SVDFactor) {
  const M a = {3, 2, 2, 2, 3, -2};  // 2 x 3
  M u(4), s(2), v(9);
  ASSERT_EQ(PMgetMatrixSVDFactor(2, 3, a.data(), u.data(), s.data(), v.data()), 0);
  EXPECT_NEAR(s[0], 5.0, 1e-14);
  EXPECT_NEAR(s[1], 3.0, 1e-14);
  // U diag(S) V' with the first two columns of V.
  M us = {u[0] * s[0], u[1] * s[1], 0, u[2] * s[0], u[3] * s[1], 0};
  expect_near(mul(us, tr(v, 3, 3), 2, 3, 3), a, 1e-14, "U S V' = A");
  expect_near(mul(tr(v, 3, 3), v, 3, 3, 3), identity(3), 1e-14, "V'V = I");
  EXPECT_EQ(PMgetMatrixSVDFactor(0, 3, a.data(), u.data(), s.data(), v.data()), PMERR_ERROR_IN_INPUT);
}

TEST(DenseFactor, TriangularSolves) {
  const M a = {4, 2, 1, 2, 5, 3, 1, 3, 6};
  M c(9);
  ASSERT_EQ(PMgetMatrixCholFactor(3, 'U', a.data(), c.data(), nullptr), 0);
  const M b = {1, -2, 0.5};
  M y(3), x(3);
  ASSERT_EQ(PMgetMatrixFSolve("U", "N", "N", 3, 1.0, c.data(), b.data(), y.data()), 0);
  ASSERT_EQ(PMgetMatrixBSolve("U", "N", "N", 3, 1.0, c.data(), y.data(), x.data()), 0);
  expect_near(mul(a, x, 3, 3, 1), b, 1e-14, "U'U x = b");
  EXPECT_EQ(PMgetMatrixFSolve(nullptr, "N", "N", 3, 1.0, c.data(), b.data(), x.data()), PMERR_NULL_POINTER);
  x.assign(3, 0.0);
  EXPECT_EQ(PMgetMatrixFSolve("X", "N", "N", 3, 1.0, c.data(), b.data(), x.data()), PMERR_ERROR_IN_INPUT);
  EXPECT_EQ(x, b);
  // A bad trans letter is refused by BLAS itself: x stays b, the result is 0.
  EXPECT_EQ(PMgetMatrixBSolve("U", "Q", "N", 3, 1.0, c.data(), b.data(), x.data()), 0);
  EXPECT_EQ(x, b);
  // Block solve: with side L, the row-major upper factor is read by BLAS as
  // its transpose (lower), so the block X solves U' X = B column by column.
  M block = {1, 2, 3, 4, 5, 6}, out(6);  // column-major 3 x 2
  ASSERT_EQ(PMgetMatrixSolve("L", "U", "N", "N", 3, 2, 1.0, c.data(), 3, block.data(), 3, out.data()), 0);
  for (int col = 0; col < 2; ++col) {
    M rhs(block.begin() + 3 * col, block.begin() + 3 * col + 3), want(3);
    PMgetMatrixFSolve("U", "N", "N", 3, 1.0, c.data(), rhs.data(), want.data());
    expect_near(M(out.begin() + 3 * col, out.begin() + 3 * col + 3), want, 1e-15, "block column");
  }
}

TEST(DenseFactor, RecordHelpers) {
  for (int kind : {-1, -2}) {
    lmat* a = pm::lmat_make(2, 2, kind);
    ASSERT_NE(a, nullptr);
    if (kind == -1) {
      a->vals[0] = 4; a->vals[1] = 2; a->vals[2] = 2; a->vals[3] = 3;
    } else {
      a->vals[0] = 4; a->vals[1] = 2; a->vals[2] = 3;
    }
    SparseFactor f;
    int status = 0;
    ASSERT_EQ(pm::cla_FactorizeCholesky(a, &f, &status), 0);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(f.kind, kind);
    EXPECT_NEAR(f.values[0], 2.0, 1e-15);
    EXPECT_NEAR(f.values[kind == -1 ? 2 : 1], 1.0, 1e-15);
    EXPECT_NEAR(f.values[kind == -1 ? 3 : 2], std::sqrt(2.0), 1e-15);
    M x(2);
    const M b = {2, 3};
    ASSERT_EQ(pm::cla_FactorFSolve(&f, 'U', 'T', x.data(), b.data()), 0);
    expect_near(x, {1, std::sqrt(2.0)}, 1e-15, "U'x = b");
    M back(2);
    ASSERT_EQ(pm::cla_FactorTimesVector(&f, 'U', 'T', x.data(), back.data()), 0);
    expect_near(back, b, 1e-15, "U'x");
    // Not positive definite: result 0, status 1.
    if (kind == -1) {
      a->vals[1] = a->vals[2] = 5;
    } else {
      a->vals[1] = 5;
    }
    ASSERT_EQ(pm::cla_FactorizeCholesky(a, &f, &status), 0);
    EXPECT_EQ(status, 1);
    pm::lmat_destroy(&a);
  }
  SparseFactor sparse;
  sparse.kind = 0;
  sparse.n = 2;
  M x(2), b = {1, 2};
  EXPECT_EQ(pm::cla_FactorFSolve(&sparse, 'U', 'T', x.data(), b.data()), PMERR_INTERNAL_ERROR);
  EXPECT_EQ(x, b);

  lmat* s = pm::lmat_make(2, 2, 4);
  lmat* d = pm::lmat_make(2, 2, -1);
  lmat* c = pm::lmat_make(2, 2, -1);
  c->vals[0] = 42;
  EXPECT_EQ(pm::cla_FactorizeCholesky(s, &sparse, nullptr), PMERR_NOT_SUPPORTED);
  EXPECT_EQ(pm::cla_LMatrixTimesLMatrix(s, "N", d, "N", c), PMERR_NOT_SUPPORTED);
  EXPECT_EQ(c->vals[0], 42);
  // Column-major: A = [[1, 2], [3, 4]], B = [[0, 1], [1, 0]]; A'B.
  d->vals[0] = 1; d->vals[1] = 3; d->vals[2] = 2; d->vals[3] = 4;
  lmat* e = pm::lmat_make(2, 2, -1);
  e->vals[1] = e->vals[2] = 1;
  ASSERT_EQ(pm::cla_LMatrixTimesLMatrix(d, "T", e, "N", c), 0);
  expect_near(M(c->vals, c->vals + 4), {3, 4, 1, 2}, 0, "A'B = [[3, 1], [4, 2]] column-major");
  pm::lmat_destroy(&s);
  pm::lmat_destroy(&d);
  pm::lmat_destroy(&c);
  pm::lmat_destroy(&e);
}

TEST(DenseEigen, SymmetricEigenvalues) {
  M w(2), z(4);
  int info = -3;
  ASSERT_EQ(PMgetEigs(2, 'U', M{2, 1, 1, 2}.data(), w.data(), z.data(), &info), 0);
  EXPECT_EQ(info, 0);
  expect_near(w, {1, 3}, 1e-14, "eigenvalues");
  EXPECT_NEAR(std::fabs(z[0] - z[1]), std::sqrt(2.0), 1e-14);  // +-(0.7071, -0.7071)
  EXPECT_NEAR(std::fabs(z[2] + z[3]), std::sqrt(2.0), 1e-14);  // +-(0.7071, 0.7071)
  EXPECT_EQ(PMgetEigs(2, 'x', M{2, 1, 1, 2}.data(), w.data(), z.data(), &info), PMERR_ERROR_IN_INPUT);
  EXPECT_EQ(info, -1);
  EXPECT_EQ(PMgetEigs(0, 'U', nullptr, w.data(), z.data(), &info), PMERR_ERROR_IN_INPUT);

  // A v = lambda v for every pair; each letter reads only its triangle.
  const M a = {4, 1, -2, 1, 2, 0, -2, 0, 3};
  M upper_only = a, lower_only = a;
  upper_only[3] = upper_only[6] = upper_only[7] = 50;
  lower_only[1] = lower_only[2] = lower_only[5] = 50;
  M w3(3), z3(9), w_ref(3), z_ref(9);
  ASSERT_EQ(pm::eigen_value_decomposition(3, 'U', a.data(), w_ref.data(), z_ref.data()), 0);
  for (int k = 0; k < 3; ++k) {
    M v(z_ref.begin() + 3 * k, z_ref.begin() + 3 * k + 3), av = mul(a, v, 3, 3, 1);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(av[i], w_ref[k] * v[i], 1e-13);
  }
  ASSERT_EQ(pm::eigen_value_decomposition(3, 'U', upper_only.data(), w3.data(), z3.data()), 0);
  expect_near(w3, w_ref, 1e-13, "U ignores the lower triangle");
  ASSERT_EQ(pm::eigen_value_decomposition(3, 'l', lower_only.data(), w3.data(), z3.data()), 0);
  expect_near(w3, w_ref, 1e-13, "L ignores the upper triangle");
  ASSERT_EQ(pm::cla_EigenVD(3, 'L', upper_only.data(), w3.data(), z3.data(), &info, 0.0), 0);
  expect_near(w3, w_ref, 1e-13, "cla_EigenVD reads the upper triangle");
  ASSERT_EQ(PMcalcSVDDense('U', 3, upper_only.data(), w3.data(), z3.data(), &info, 0.0), 0);
  expect_near(w3, w_ref, 1e-13, "PMcalcSVDDense");
  EXPECT_EQ(PMcalcSVDDense('U', 3, nullptr, w3.data(), z3.data(), &info, 0.0), PMERR_NULL_POINTER);
  EXPECT_EQ(PMcalcSVDDense('Q', 3, a.data(), w3.data(), z3.data(), &info, 0.0), -1);
  ASSERT_EQ(pm::cla_EigenVD(0, 'U', nullptr, w3.data(), z3.data(), &info, 0.0), 0);
  EXPECT_EQ(info, -6);

  // The largest eigenvalue alone.
  M top(1), vec(3);
  ASSERT_EQ(pm::eigen_value_range(3, 'U', a.data(), 3, 3, top.data(), vec.data()), 0);
  EXPECT_NEAR(top[0], w_ref[2], 1e-13);
  EXPECT_NEAR(std::fabs(vec[0] * z_ref[6] + vec[1] * z_ref[7] + vec[2] * z_ref[8]), 1.0, 1e-13);
}

TEST(DenseEigen, GeneralEigenvalues) {
  const M rot = {0, -1, 1, 0};
  M wr(2), wi(2), vr(4), vi(4);
  ASSERT_EQ(PMgetEigg(2, 'R', rot.data(), wr.data(), wi.data(), vr.data(), vi.data(), nullptr, nullptr), 0);
  expect_near(wr, {0, 0}, 1e-15, "real parts");
  expect_near(wi, {1, -1}, 1e-15, "imaginary parts");
  EXPECT_EQ(vr[0], vr[2]);
  EXPECT_EQ(vr[1], vr[3]);
  EXPECT_EQ(vi[0], -vi[2]);
  EXPECT_EQ(vi[1], -vi[3]);
  // A v = lambda v in complex arithmetic, for every vector.
  const M a = {1, 2, 0, -3, 1, 1, 0.5, 0, 2};
  M r3(3), i3(3), vr3(9), vi3(9), vl3(9), vli3(9);
  ASSERT_EQ(PMgetEigg(3, 'B', a.data(), r3.data(), i3.data(), vr3.data(), vi3.data(), vl3.data(), vli3.data()), 0);
  for (int k = 0; k < 3; ++k) {
    const std::complex<double> lambda(r3[k], i3[k]);
    for (int i = 0; i < 3; ++i) {
      std::complex<double> av = 0, lv = 0;
      for (int j = 0; j < 3; ++j) {
        av += a[i * 3 + j] * std::complex<double>(vr3[k * 3 + j], vi3[k * 3 + j]);
        // Left vectors: u^H A = lambda u^H, i.e. A' u = conj(lambda) u.
        lv += a[j * 3 + i] * std::complex<double>(vl3[k * 3 + j], vli3[k * 3 + j]);
      }
      EXPECT_NEAR(std::abs(av - lambda * std::complex<double>(vr3[k * 3 + i], vi3[k * 3 + i])), 0.0, 1e-13);
      EXPECT_NEAR(std::abs(lv - std::conj(lambda) * std::complex<double>(vl3[k * 3 + i], vli3[k * 3 + i])), 0.0, 1e-13);
    }
  }
  M untouched(4, 9.0);
  ASSERT_EQ(PMgetEigg(2, 'X', rot.data(), wr.data(), wi.data(), untouched.data(), untouched.data(), nullptr, nullptr), 0);
  EXPECT_EQ(untouched, M(4, 9.0));
  EXPECT_EQ(PMgetEigg(2, 'L', rot.data(), wr.data(), wi.data(), vr.data(), vi.data(), nullptr, vi.data()),
            PMERR_ERROR_IN_INPUT);
  EXPECT_EQ(PMgetEigg(0, 'N', rot.data(), wr.data(), wi.data(), nullptr, nullptr, nullptr, nullptr),
            PMERR_ERROR_IN_INPUT);
}

}  // namespace

// Whole models through the interpreter: Hock-Schittkowski problem 71 in
// its published form, loaded and evaluated at its published optimum, also
// through the function callback the loader installs; and evaluations that
// allocate nothing once the stacks have grown.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "eval_fixture.h"

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

// Every allocation of this test binary is counted.
void* operator new(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
// The no-throw form must come from the same allocator as the replaced
// delete (the sanitizer reports a mismatch otherwise).
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  ++g_allocations;
  return std::malloc(n ? n : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using evaltest::cat;
using evaltest::num;
using evaltest::Row;
using evaltest::var;

Row op(int code) { return {code}; }

class Models : public evaltest::EvalModel {
 protected:
  // min x0 x3 (x0 + x1 + x2) + x2  s.t.  x0 x1 x2 x3 >= 25,  sum of squares = 40,  1 <= x <= 5
  int load_hs071() {
    const Row x0 = var(0), x1 = var(1), x2 = var(2), x3 = var(3);
    const Row objective = cat({x0, x3, op(EP_MULTIPLY), x0, x1, op(EP_PLUS), x2, op(EP_PLUS),
                               op(EP_MULTIPLY), x2, op(EP_PLUS)});
    const Row product = cat({x0, x1, op(EP_MULTIPLY), x2, op(EP_MULTIPLY), x3, op(EP_MULTIPLY),
                             num(0), op(EP_MINUS)});
    Row squares;
    for (int j = 0; j < 4; ++j) {
      squares = cat({squares, var(j), num(2), op(EP_POWER)});
      if (j) squares = cat({squares, op(EP_PLUS)});
    }
    squares = cat({squares, num(1), op(EP_MINUS)});
    std::vector<int> code = objective;
    const int obj_begin = 0, obj_length = static_cast<int>(objective.size());
    const int con_begin[2] = {obj_length, obj_length + static_cast<int>(product.size())};
    const int con_length[2] = {static_cast<int>(product.size()), static_cast<int>(squares.size())};
    code.insert(code.end(), product.begin(), product.end());
    code.insert(code.end(), squares.begin(), squares.end());
    const double numbers[3] = {25, 40, 2};
    const double lower[4] = {1, 1, 1, 1}, upper[4] = {5, 5, 5, 5}, start[4] = {1, 5, 5, 1};
    const int sense = 1;
    n_ = 4;
    return PMloadInstruct(model_, 2, 1, 4, 3, &sense, "GE", nullptr, code.data(),
                          static_cast<int>(code.size()), nullptr, numbers, start, &obj_begin,
                          &obj_length, con_begin, con_length, lower, upper);
  }
};

TEST_F(Models, Hs071AtItsPublishedOptimum) {
  ASSERT_EQ(load_hs071(), 0);
  EXPECT_EQ(model_->status, 14);
  std::vector<double> x = {1.00000000, 4.74299963, 3.82114998, 1.37940829};
  double f = 0;
  ASSERT_EQ(PMexecuteInstruct(model_, 1, 0, 0, 0, 0, 0, x.data(), nullptr, nullptr, &f, nullptr,
                              nullptr, nullptr),
            0);
  EXPECT_NEAR(f, 17.0140173, 1e-6);
  EXPECT_NEAR(value(0, x).value + 25, 25, 1e-6);
  EXPECT_NEAR(value(1, x).value + 40, 40, 1e-6);
  // the callback the loader installs gives the same numbers
  ASSERT_NE(model_->funcalc, nullptr);
  double g = 0;
  EXPECT_EQ(model_->funcalc(model_, model_->funcalc_data, -1, x.data(), 0, 0.0, &g, nullptr), 0);
  EXPECT_EQ(g, f);
  EXPECT_EQ(model_->funcalc(model_, model_->funcalc_data, 1, x.data(), 0, 0.0, &g, nullptr), 0);
  EXPECT_NEAR(g, 0, 1e-6);
  // the gradient of the objective against its closed form
  const double grad[4] = {x[3] * (2 * x[0] + x[1] + x[2]), x[0] * x[3], x[0] * x[3] + 1,
                          x[0] * (x[0] + x[1] + x[2])};
  for (int j = 0; j < 4; ++j) {
    double v = 0, d = 0;
    ASSERT_EQ(PMexecuteInstruct(model_, 2, 0, 0, j, 0, 0, x.data(), nullptr, nullptr, &v, &d,
                                nullptr, nullptr),
              0);
    EXPECT_NEAR(d, grad[j], 1e-12 * std::max(1.0, std::fabs(grad[j])));
  }
  // over the box [1, 5]^4 the objective lies in [1 * 1 * 3 + 1, 5 * 5 * 15 + 5]
  const evaltest::Eval box = enclosure(0, {1, 1, 1, 1}, {5, 5, 5, 5});
  EXPECT_EQ(box.rc, 0);
  const double lo[4] = {1, 1, 1, 1}, hi[4] = {5, 5, 5, 5};
  double l = 0, u = 0;
  ASSERT_EQ(PMexecuteInstruct(model_, 3, 0, 0, 0, 0, 0, nullptr, const_cast<double*>(lo),
                              const_cast<double*>(hi), nullptr, nullptr, &l, &u),
            0);
  EXPECT_LE(l, 4);
  EXPECT_GE(u, 380);
}

TEST_F(Models, EvaluationsAllocateNothingOnceTheStacksHaveGrown) {
  ASSERT_EQ(load_hs071(), 0);
  std::vector<double> x = {1.5, 2.5, 3.5, 4.5}, lo = {1, 1, 1, 1}, hi = {5, 5, 5, 5};
  double v = 0, d = 0, l = 0, u = 0;
  auto run = [&]() {
    for (int set = 0; set < 2; ++set)
      for (int row = 0; row < (set ? 2 : 1); ++row) {
        PMexecuteInstruct(model_, 1, set, row, 0, 0, 0, x.data(), nullptr, nullptr, &v, nullptr,
                          nullptr, nullptr);
        PMexecuteInstruct(model_, 2, set, row, 1, 0, 0, x.data(), nullptr, nullptr, &v, &d,
                          nullptr, nullptr);
        PMexecuteInstruct(model_, 3, set, row, 0, 0, 0, x.data(), lo.data(), hi.data(), &v,
                          nullptr, &l, &u);
      }
  };
  run();
  const long before = g_allocations.load();
  ASSERT_GT(before, 0);  // the counter sees the load
  for (int k = 0; k < 100; ++k) run();
  EXPECT_EQ(g_allocations.load(), before);
}

}  // namespace

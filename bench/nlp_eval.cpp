// Instruction-list evaluation against muParser: random expression trees of
// + - * / ^ exp log sin (and abs) over ten variables (20 to 200 words each), loaded as
// the rows of one model and given to muParser as the same expressions; both
// evaluate every row at the same points in one run (logarithms and
// divisors take |t| + 1 so that every value exists). Prints the seconds of
// each, the ratio (ours / muParser; below 1 is faster) and the largest
// relative difference of the values. Then times the expansion of one SUM of
// 1e4, 1e5 and 1e6 terms (the time per term should stay flat).
// Usage: bench_nlp_eval [rows] [points]   (defaults 10000 and 20)
#include <muParser.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/record/model.h"
#include "nlp/eval/interpreter.h"
#include "pemlo.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

constexpr int kVars = 10;

// One expression as postfix code and as infix text.
struct Expr {
  std::vector<int> code;
  std::string text;
};

class Generator {
 public:
  explicit Generator(unsigned seed) : rng_(seed) {}
  // A tree of about `words` code words; numbers are appended to `numbers`.
  Expr tree(int words, std::vector<double>& numbers) {
    Expr e;
    if (words <= 2) {
      if (pick(2) == 0) {
        const int j = pick(kVars);
        e.code = {EP_PUSH_VAR, j};
        e.text = "x" + std::to_string(j);
      } else {
        const double v = 0.5 + pick(1000) / 1000.0;
        e.code = {EP_PUSH_NUM, static_cast<int>(numbers.size())};
        numbers.push_back(v);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.17g", v);
        e.text = buf;
      }
      return e;
    }
    const int kind = pick(8);
    if (kind >= 5) {  // exp, log, sin of a subtree
      Expr a = tree(words - 1, numbers);
      static const int codes[3] = {EP_EXP, EP_LN, EP_SIN};
      static const char* names[3] = {"exp", "ln", "sin"};
      const int u = kind - 5;
      e.code = a.code;
      if (u == 0) {  // keep exponents small: exp(sin(t))
        e.code.push_back(EP_SIN);
        e.text = "exp(sin(" + a.text + "))";
      } else if (u == 1) {  // a positive argument: ln(|t| + 1)
        e.code.insert(e.code.end(), {EP_ABS, EP_PUSH_NUM, -6, EP_PLUS});
        e.text = "ln(abs(" + a.text + ")+1)";
      } else {
        e.text = std::string(names[u]) + "(" + a.text + ")";
      }
      e.code.push_back(codes[u]);
      return e;
    }
    const int left = 1 + pick(words - 2);
    Expr a = tree(left, numbers), b = tree(words - 1 - left, numbers);
    static const int codes[5] = {EP_PLUS, EP_MINUS, EP_MULTIPLY, EP_DIVIDE, EP_POWER};
    static const char* ops[5] = {"+", "-", "*", "/", "^"};
    e.code = a.code;
    if (kind == 4) {  // a small integer power
      e.code.insert(e.code.end(), {EP_PUSH_NUM, static_cast<int>(numbers.size())});
      numbers.push_back(2.0);
      e.text = "(" + a.text + ")^2";
    } else if (kind == 3) {  // a divisor away from zero: |b| + 1
      e.code.insert(e.code.end(), b.code.begin(), b.code.end());
      e.code.insert(e.code.end(), {EP_ABS, EP_PUSH_NUM, -6, EP_PLUS});
      e.text = "(" + a.text + ")/(abs(" + b.text + ")+1)";
    } else {
      e.code.insert(e.code.end(), b.code.begin(), b.code.end());
      e.text = "(" + a.text + ")" + ops[kind] + "(" + b.text + ")";
    }
    e.code.push_back(codes[kind]);
    return e;
  }

 private:
  int pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
  std::mt19937 rng_;
};

pPMmodel new_model(pPMenv env) {
  int error = 0;
  pPMmodel m = PMcreateModel(env, &error);
  PMsetModelIntParameter(m, PM_IPARAM_INSTRUCT_LOADTYPE, 1);
  return m;
}

int load_rows(pPMmodel m, int n, const std::vector<std::vector<int>>& rows,
              const std::vector<double>& numbers) {
  std::vector<int> code = {EP_PUSH_VAR, 0}, begin, length;
  const int obj_begin = 0, obj_length = 2, sense = 1;
  for (const auto& r : rows) {
    begin.push_back(static_cast<int>(code.size()));
    length.push_back(static_cast<int>(r.size()));
    code.insert(code.end(), r.begin(), r.end());
  }
  const std::string types(rows.size(), 'E');
  std::vector<double> lower(static_cast<std::size_t>(n), -1e30), upper(static_cast<std::size_t>(n), 1e30);
  return PMloadInstruct(m, static_cast<int>(rows.size()), 1, n, static_cast<int>(numbers.size()),
                        &sense, types.c_str(), nullptr, code.data(), static_cast<int>(code.size()),
                        nullptr, numbers.empty() ? nullptr : numbers.data(), nullptr, &obj_begin,
                        &obj_length, begin.data(), length.data(), lower.data(), upper.data());
}

}  // namespace

int run(int argc, char** argv);

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (mu::Parser::exception_type& e) {
    std::printf("muParser: %s in %s\n", e.GetMsg().c_str(), e.GetExpr().substr(0, 200).c_str());
    return 1;
  }
}

int run(int argc, char** argv) {
  const int rows = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int points = argc > 2 ? std::atoi(argv[2]) : 20;
  int error = 0;
  pPMenv env = PMcreateEnv(&error, nullptr);
  Generator gen(20261218);
  std::vector<double> numbers;
  std::vector<std::vector<int>> code;
  std::vector<std::unique_ptr<mu::Parser>> parsers;
  std::vector<double> x(kVars);
  for (int r = 0; r < rows; ++r) {
    const Expr e = gen.tree(10 + r % 90, numbers);
    code.push_back(e.code);
    auto p = std::make_unique<mu::Parser>();
    for (int j = 0; j < kVars; ++j) p->DefineVar("x" + std::to_string(j), &x[static_cast<std::size_t>(j)]);
    p->SetExpr(e.text);
    parsers.push_back(std::move(p));
  }
  pPMmodel m = new_model(env);
  if (int rc = load_rows(m, kVars, code, numbers)) {
    std::printf("load failed: %d\n", rc);
    return 1;
  }
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(-2, 2);
  std::vector<std::vector<double>> at(static_cast<std::size_t>(points), std::vector<double>(kVars));
  for (auto& p : at)
    for (double& v : p) v = u(rng);
  // warm both up once (stacks grow, bytecode compiles)
  double value = 0, checksum_ours = 0, checksum_mu = 0, worst = 0;
  x = at[0];
  for (int r = 0; r < rows; ++r) {
    PMexecuteInstruct(m, 1, 1, r, 0, 0, 0, x.data(), nullptr, nullptr, &value, nullptr, nullptr,
                      nullptr);
    const double theirs = parsers[static_cast<std::size_t>(r)]->Eval();
    if (std::isfinite(theirs) && std::fabs(theirs) < 1e20)
      worst = std::max(worst, std::fabs(value - theirs) / std::max(1.0, std::fabs(theirs)));
  }
  auto start = Clock::now();
  for (const auto& p : at)
    for (int r = 0; r < rows; ++r) {
      PMexecuteInstruct(m, 1, 1, r, 0, 0, 0, const_cast<double*>(p.data()), nullptr, nullptr,
                        &value, nullptr, nullptr, nullptr);
      checksum_ours += value;
    }
  const double ours = seconds_since(start);
  start = Clock::now();
  for (const auto& p : at) {
    x = p;
    for (int r = 0; r < rows; ++r) checksum_mu += parsers[static_cast<std::size_t>(r)]->Eval();
  }
  const double theirs = seconds_since(start);
  std::printf("values: %d rows x %d points: ours %.3f s, muParser %.3f s, ratio %.3f (largest relative difference %.2e; checksums %.6g %.6g)\n",
              rows, points, ours, theirs, ours / theirs, worst, checksum_ours, checksum_mu);
  PMdeleteModel(&m);

  // expansion of one long sum
  for (int terms : {10000, 100000, 1000000}) {
    std::vector<int> row;
    row.reserve(static_cast<std::size_t>(terms) * 5 + 2);
    for (int k = 0; k < terms; ++k) {
      row.insert(row.end(), {EP_PUSH_VAR, k % 1000, EP_PUSH_NUM, -7, EP_MULTIPLY});
    }
    row.insert(row.end(), {EP_SUM, terms});
    pPMmodel s = new_model(env);
    if (int rc = load_rows(s, 1000, {row}, {})) {
      std::printf("sum load failed: %d\n", rc);
      return 1;
    }
    // the first expansion grows the stacks and the pool; the second reuses them
    double t[2];
    int rc = 0;
    for (double& each : t) {
      start = Clock::now();
      rc = PMexecuteInstruct(s, 0, 1, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr);
      each = seconds_since(start);
      pm::instr_release_expansion(*s->instructions);
    }
    std::printf("expansion of a sum of %d terms: first %.4f s, again %.4f s (%.1f ns per term), rc %d\n",
                terms, t[0], t[1], t[1] / terms * 1e9, rc);
    PMdeleteModel(&s);
  }
  PMdeleteEnv(&env);
  return 0;
}

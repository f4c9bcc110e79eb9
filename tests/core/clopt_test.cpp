// The command-line option scanner (against the C library's getopt in POSIX
// mode) and the option dictionary's exported forms.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/env.h"
#include "pemlo.h"

namespace {

struct EnvDeleter {
  void operator()(pPMenv env) const { PMdeleteEnv(&env); }
};
using EnvPtr = std::unique_ptr<EnvRecord, EnvDeleter>;

EnvPtr make_env() {
  int rc = -1;
  EnvPtr env(PMcreateEnvProdCodeMask(&rc, nullptr, nullptr, nullptr, PM_ENVFLAG_NO_ZEFTA));
  EXPECT_EQ(rc, 0);
  return env;
}

// Writable copies of the words, as a main() receives them.
struct Argv {
  std::vector<std::string> words;
  std::vector<char*> pointers;
  explicit Argv(std::vector<std::string> w) : words(std::move(w)) {
    for (std::string& s : words) pointers.push_back(s.data());
    pointers.push_back(nullptr);
  }
  int argc() const { return static_cast<int>(words.size()); }
  char** argv() { return pointers.data(); }
};

struct Step {
  int result;
  std::string optarg;
  int optind;
  bool operator==(const Step&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Step& s) {
  return os << "{" << s.result << ", '" << s.optarg << "', " << s.optind << "}";
}

std::vector<Step> scan_with_library(pPMenv env, Argv args, const char* options) {
  std::vector<Step> steps;
  for (int guard = 0; guard < 50; ++guard) {
    const int c = PMgetCLOpt(env, args.argc(), args.argv(), options);
    char* arg = nullptr;
    int ind = 0;
    PMgetCLOptArg(env, &arg);
    PMgetCLOptInd(env, &ind);
    steps.push_back({c, c != -1 && c != '?' && arg ? arg : "", ind});
    if (c == -1) break;
  }
  return steps;
}

std::vector<Step> scan_with_getopt(Argv args, const std::string& options) {
  std::vector<Step> steps;
  const std::string posix = "+" + options;  // no argument permutation
  optind = 0;                               // full reset of the C library's scanner
  opterr = 0;
  for (int guard = 0; guard < 50; ++guard) {
    const int c = getopt(args.argc(), args.argv(), posix.c_str());
    steps.push_back({c, c != -1 && c != '?' && optarg ? optarg : "", optind});
    if (c == -1) break;
  }
  return steps;
}

TEST(CommandLineOptions, ScansLikePosixGetopt) {
  const std::vector<std::vector<std::string>> cases = {
      {"prog", "-a", "-b", "x", "file"},
      {"prog", "-ab", "x"},
      {"prog", "-bx", "y"},
      {"prog", "-a", "--", "-b", "x"},
      {"prog", "-a", "-", "-b", "x"},
      {"prog", "-z", "-a"},
      {"prog", "-azb"},
      {"prog", "-b"},
      {"prog", "-a:", "-a"},
      {"prog", "file", "-a"},
      {"prog"},
      {"prog", "-aaa", "-b", "--", "rest"},
  };
  for (const auto& words : cases) {
    EnvPtr env = make_env();
    ASSERT_TRUE(env);
    int ind = 0;
    ASSERT_EQ(PMgetCLOptInd(env.get(), &ind), 0);
    EXPECT_EQ(ind, 1);
    testing::internal::CaptureStderr();
    const auto ours = scan_with_library(env.get(), Argv(words), "ab:");
    testing::internal::GetCapturedStderr();
    const auto theirs = scan_with_getopt(Argv(words), "ab:");
    std::string joined;
    for (const auto& w : words) joined += w + " ";
    EXPECT_EQ(ours, theirs) << joined;
  }
}

TEST(CommandLineOptions, OptionsEndAtTheFirstOperand) {
  EnvPtr env = make_env();
  Argv args({"prog", "-a", "-b", "x", "file"});
  char* arg = nullptr;
  int ind = 0;
  EXPECT_EQ(PMgetCLOpt(env.get(), args.argc(), args.argv(), "ab:"), 'a');
  EXPECT_EQ(PMgetCLOpt(env.get(), args.argc(), args.argv(), "ab:"), 'b');
  PMgetCLOptArg(env.get(), &arg);
  EXPECT_EQ(arg, args.argv()[3]);  // points into the caller's vector
  EXPECT_EQ(PMgetCLOpt(env.get(), args.argc(), args.argv(), "ab:"), -1);
  PMgetCLOptInd(env.get(), &ind);
  EXPECT_EQ(ind, 4);
  EXPECT_EQ(PMgetCLOpt(env.get(), args.argc(), args.argv(), "ab:"), -1);  // stays at the operand
}

TEST(CommandLineOptions, ErrorMessages) {
  struct Case {
    std::vector<std::string> words;
    std::string message;
    int offending;
  };
  const Case cases[] = {
      {{"prog", "-z"}, "Error in argument 1, char 2: option not found z\n", 'z'},
      {{"prog", "-a:"}, "Error in argument 1, char 3: : in flags\n", ':'},
      {{"prog", "-ab"}, "Error in argument 1, char 3: no argument for option b\n", 'b'},
  };
  for (const Case& c : cases) {
    EnvPtr env = make_env();
    Argv args(c.words);
    testing::internal::CaptureStderr();
    int result = 0;
    while ((result = PMgetCLOpt(env.get(), args.argc(), args.argv(), "ab:")) != '?' && result != -1) {
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, '?');
    EXPECT_EQ(err, c.message);
    EXPECT_EQ(env->optopt, c.offending);
  }
  // Messages can be switched off; the scan still reports '?'.
  EnvPtr quiet = make_env();
  quiet->opterr = 0;
  Argv args({"prog", "-z"});
  testing::internal::CaptureStderr();
  EXPECT_EQ(PMgetCLOpt(quiet.get(), args.argc(), args.argv(), "ab:"), '?');
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(CommandLineOptions, EnvironmentsScanIndependently) {
  EnvPtr one = make_env(), two = make_env();
  Argv a({"prog", "-ab", "v"}), b({"prog", "-b", "w"});
  EXPECT_EQ(PMgetCLOpt(one.get(), a.argc(), a.argv(), "ab:"), 'a');
  EXPECT_EQ(PMgetCLOpt(two.get(), b.argc(), b.argv(), "ab:"), 'b');
  EXPECT_EQ(PMgetCLOpt(one.get(), a.argc(), a.argv(), "ab:"), 'b');
  char* arg = nullptr;
  PMgetCLOptArg(one.get(), &arg);
  EXPECT_STREQ(arg, "v");
  PMgetCLOptArg(two.get(), &arg);
  EXPECT_STREQ(arg, "w");
}

TEST(CommandLineOptions, NullArguments) {
  char* arg = nullptr;
  int ind = 0;
  EXPECT_EQ(PMgetCLOpt(nullptr, 0, nullptr, "a"), PMERR_NULL_POINTER);
  EXPECT_EQ(PMgetCLOptArg(nullptr, &arg), PMERR_NULL_POINTER);
  EXPECT_EQ(PMgetCLOptInd(nullptr, &ind), PMERR_NULL_POINTER);
  EnvPtr env = make_env();
  EXPECT_EQ(PMgetCLOptArg(env.get(), nullptr), PMERR_NULL_POINTER);
  EXPECT_EQ(PMgetCLOptInd(env.get(), nullptr), PMERR_NULL_POINTER);
  EXPECT_EQ(PMgetCLOpt(env.get(), 3, nullptr, "a"), -1);
}

TEST(CommandLineOptions, Dictionary) {
  EnvPtr env = make_env();
  EXPECT_EQ(PMgetCLOptKVd(env.get(), "never"), -1e30);
  EXPECT_EQ(PMsetCLOptKVd(env.get(), "tol", 2.5), 0);
  EXPECT_EQ(PMgetCLOptKVd(env.get(), "tol"), 2.5);
  EXPECT_EQ(PMsetCLOptKVsz(env.get(), "file", "model.mps"), 0);
  EXPECT_STREQ(PMgetCLOptKVsz(env.get(), "file"), "model.mps");
  EXPECT_EQ(PMgetCLOptKVsz(env.get(), "missing"), nullptr);
  // Storing replaces; Lua's conversions apply across kinds.
  EXPECT_EQ(PMsetCLOptKVsz(env.get(), "tol", "7.25"), 0);
  EXPECT_EQ(PMgetCLOptKVd(env.get(), "tol"), 7.25);
  EXPECT_EQ(PMsetCLOptKVd(env.get(), "n", 3), 0);
  EXPECT_STREQ(PMgetCLOptKVsz(env.get(), "n"), "3");
  EXPECT_EQ(PMgetCLOptKVd(env.get(), "file"), -1e30);

  EXPECT_EQ(PMsetCLOptKVd(nullptr, "k", 1.0), PMERR_NULL_POINTER);
  EXPECT_EQ(PMsetCLOptKVsz(nullptr, "k", "v"), PMERR_NULL_POINTER);
  EXPECT_EQ(PMgetCLOptKVd(nullptr, "k"), -1e30);
  EXPECT_EQ(PMgetCLOptKVsz(nullptr, "k"), nullptr);
  EXPECT_EQ(PMsetCLOptKVsz(env.get(), "k", nullptr), PMERR_NULL_POINTER);
}

}  // namespace

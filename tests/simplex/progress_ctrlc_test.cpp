// Ctrl-C: the SIGINT handler sets the flag, chains to the host's previous
// handler and is removed again when the last holder leaves; the progress
// check reports a Ctrl-C once, only while the model allows it.
#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>

#include "model/record/model.h"
#include "env_model_fixture.h"
#include "pemlo.h"
#include "simplex/record/splex_pam.h"
#include "simplex/entry/timelapsed.h"

namespace {

std::atomic<int> g_host_plain{0};
std::atomic<int> g_host_info{0};

extern "C" void host_plain_handler(int) { g_host_plain.fetch_add(1); }
extern "C" void host_info_handler(int, siginfo_t*, void*) { g_host_info.fetch_add(1); }

// Installs a host disposition for SIGINT for the test and puts the original
// one back afterwards.
class HostSigint {
 public:
  explicit HostSigint(void (*plain)(int)) {
    struct sigaction action {};
    action.sa_handler = plain;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &saved_);
  }
  explicit HostSigint(void (*info)(int, siginfo_t*, void*)) {
    struct sigaction action {};
    action.sa_sigaction = info;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &saved_);
  }
  ~HostSigint() { sigaction(SIGINT, &saved_, nullptr); }

  static struct sigaction current() {
    struct sigaction now {};
    sigaction(SIGINT, nullptr, &now);
    return now;
  }

 private:
  struct sigaction saved_ {};
};

class CtrlC : public pm_test::EnvModelTest<> {
 protected:
  void SetUp() override {
    pm_test::EnvModelTest<>::SetUp();
    if (HasFatalFailure()) return;
    model_->splex_pam->callbackfreq = -1.0;
    pm::PMresetctrlc();
    g_host_plain = 0;
    g_host_info = 0;
  }
  void TearDown() override {
    ASSERT_EQ(pm::pmi_ctrlc_holders(), 0);
    pm_test::EnvModelTest<>::TearDown();
    pm::PMresetctrlc();
  }
  int check() { return pm::timelapsed(model_, pm::lt_get_cputime(), 1, 0, -1.0); }

};

TEST_F(CtrlC, RaiseSetsFlagChainsToPlainHostHandlerAndRestoresIt) {
  HostSigint host(host_plain_handler);
  {
    pm::CtrlcScope scope(model_);
    ASSERT_TRUE(scope.holds());
    EXPECT_NE(HostSigint::current().sa_handler, host_plain_handler);
    raise(SIGINT);
    EXPECT_EQ(pm::PMcheckctrlc(), 1);
    EXPECT_EQ(g_host_plain.load(), 1);
    EXPECT_EQ(check(), -1);  // reported once ...
    EXPECT_EQ(check(), 0);   // ... then cleared, handler still armed
    raise(SIGINT);
    EXPECT_EQ(check(), -1);
    EXPECT_EQ(g_host_plain.load(), 2);
  }
  const struct sigaction after = HostSigint::current();
  EXPECT_FALSE(after.sa_flags & SA_SIGINFO);
  EXPECT_EQ(after.sa_handler, host_plain_handler);
  raise(SIGINT);  // the host's handler alone now
  EXPECT_EQ(g_host_plain.load(), 3);
  EXPECT_EQ(pm::PMcheckctrlc(), 0);
}

TEST_F(CtrlC, ChainsToSiginfoHostHandler) {
  HostSigint host(host_info_handler);
  {
    pm::CtrlcScope scope(model_);
    raise(SIGINT);
    EXPECT_EQ(g_host_info.load(), 1);
    EXPECT_EQ(check(), -1);
  }
  const struct sigaction after = HostSigint::current();
  EXPECT_TRUE(after.sa_flags & SA_SIGINFO);
  EXPECT_EQ(after.sa_sigaction, host_info_handler);
}

TEST_F(CtrlC, IgnoredByHostStillStopsTheSolve) {
  HostSigint host(SIG_IGN);
  {
    pm::CtrlcScope scope(model_);
    raise(SIGINT);
    EXPECT_EQ(check(), -1);
  }
  EXPECT_EQ(HostSigint::current().sa_handler, SIG_IGN);
}

TEST_F(CtrlC, NestedScopesShareOneInstallation) {
  HostSigint host(host_plain_handler);
  {
    pm::CtrlcScope outer(model_);
    {
      pm::CtrlcScope inner(model_);
      EXPECT_EQ(pm::pmi_ctrlc_holders(), 2);
    }
    EXPECT_EQ(pm::pmi_ctrlc_holders(), 1);
    raise(SIGINT);  // still ours after the inner scope left
    EXPECT_EQ(pm::PMcheckctrlc(), 1);
  }
  EXPECT_EQ(HostSigint::current().sa_handler, host_plain_handler);
}

TEST_F(CtrlC, ModelThatDisallowsInterruptionNeitherInstallsNorReports) {
  model_->splex_pam->allow_cntrlbreak = 0;
  HostSigint host(host_plain_handler);
  {
    pm::CtrlcScope scope(model_);
    EXPECT_FALSE(scope.holds());
    EXPECT_EQ(HostSigint::current().sa_handler, host_plain_handler);
  }
  pm::pmi_set_ctrlc();  // as if pressed during an earlier solve
  EXPECT_EQ(check(), 0);
  EXPECT_EQ(pm::PMcheckctrlc(), 1);  // kept for the first check that allows it
  model_->splex_pam->allow_cntrlbreak = 1;
  EXPECT_EQ(check(), -1);
  EXPECT_EQ(check(), 0);
}

TEST_F(CtrlC, TimeLimitAndHostStopOutrankCtrlC) {
  pm::pmi_set_ctrlc();
  EXPECT_EQ(pm::timelapsed(model_, pm::lt_get_cputime(), 1, 0, 0.0), 1);
  EXPECT_EQ(pm::PMcheckctrlc(), 1);  // not consumed by the time-limit answer
  model_->splex_pam->callbackfreq = 0.5;
  PMsetCallback(
      model_, [](pPMmodel, int, void*) { return 2; }, nullptr);
  EXPECT_EQ(pm::timelapsed(model_, pm::lt_get_cputime(), 1, 1, -1.0), -2);
  PMsetCallback(model_, nullptr, nullptr);
  EXPECT_EQ(check(), -1);
}

}  // namespace

// The process-wide Ctrl-C flag and the SIGINT handler that sets it.
#include "simplex/entry/interrupt.h"

#include <signal.h>

#include <atomic>
#include <mutex>

#include "model/record/model.h"
#include "pemlo.h"
#include "simplex/record/splex_pam.h"

namespace pm {

namespace {

std::atomic<int> g_ctrlc{0};

// Installation state; changed only under the mutex, never in the handler.
std::mutex g_handler_mutex;
int g_holders = 0;
// The disposition found when the handler was installed. Written before the
// handler is installed and left alone while it is, so the handler reads a
// complete record.
struct sigaction g_previous;

void chain_previous(int signal_number, siginfo_t* info, void* context) {
  if (g_previous.sa_flags & SA_SIGINFO) {
    if (g_previous.sa_sigaction) g_previous.sa_sigaction(signal_number, info, context);
    return;
  }
  const auto handler = g_previous.sa_handler;
  // The default action would end the host; catching SIGINT is the point.
  if (handler != SIG_DFL && handler != SIG_IGN && handler) handler(signal_number);
}

extern "C" void pm_sigint_action(int signal_number, siginfo_t* info, void* context) {
  PMcheckuserbreak(signal_number);
  chain_previous(signal_number, info, context);
}

bool is_ours(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) && action.sa_sigaction == pm_sigint_action;
}

}  // namespace

int PMcheckctrlc() { return g_ctrlc.load(std::memory_order_relaxed); }
void PMresetctrlc() { g_ctrlc.store(0, std::memory_order_relaxed); }
void PMcheckuserbreak(int /*signal_number*/) { g_ctrlc.store(1, std::memory_order_relaxed); }

void pmi_set_ctrlc() { g_ctrlc.store(1, std::memory_order_relaxed); }
void pmi_clear_ctrlc() { g_ctrlc.store(0, std::memory_order_relaxed); }
int pmi_take_ctrlc() { return g_ctrlc.exchange(0, std::memory_order_relaxed); }

int pmi_ctrlc_install() {
  std::lock_guard<std::mutex> lock(g_handler_mutex);
  if (g_holders == 0) {
    struct sigaction current {};
    if (sigaction(SIGINT, nullptr, &current) != 0) return PMERR_INTERNAL_ERROR;
    if (!is_ours(current)) g_previous = current;
    struct sigaction ours {};
    ours.sa_sigaction = pm_sigint_action;
    ours.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&ours.sa_mask);
    if (sigaction(SIGINT, &ours, nullptr) != 0) return PMERR_INTERNAL_ERROR;
  }
  ++g_holders;
  return 0;
}

void pmi_ctrlc_restore() {
  std::lock_guard<std::mutex> lock(g_handler_mutex);
  if (g_holders == 0) return;
  if (--g_holders > 0) return;
  struct sigaction current {};
  if (sigaction(SIGINT, nullptr, &current) == 0 && is_ours(current))
    sigaction(SIGINT, &g_previous, nullptr);
}

int pmi_ctrlc_holders() {
  std::lock_guard<std::mutex> lock(g_handler_mutex);
  return g_holders;
}

CtrlcScope::CtrlcScope(const ModelRecord* model) {
  if (model && model->splex_pam && model->splex_pam->allow_cntrlbreak)
    held_ = pmi_ctrlc_install() == 0;
}

CtrlcScope::~CtrlcScope() {
  if (held_) pmi_ctrlc_restore();
}

}  // namespace pm

// The process-wide Ctrl-C flag and the SIGINT handler that sets it.
//
// The flag is one atomic int shared by every environment, model and thread.
// The handler is installed with sigaction only while a solve that allows
// interruption runs (CtrlcScope); the host's previous SIGINT disposition is
// kept, called after the flag is set (when it is a function), and put back
// when the last such solve ends. Nested and concurrent scopes share one
// installation.
#pragma once

struct ModelRecord;

namespace pm {

// 1 after a SIGINT reached the handler, until PMresetctrlc clears it.
int PMcheckctrlc();
// Clears the flag. The handler stays armed while a scope holds it.
void PMresetctrlc();
// The SIGINT handler body: sets the flag (the signal number is not used).
void PMcheckuserbreak(int signal_number);

// Direct access to the flag for tests and the progress check.
void pmi_set_ctrlc();
void pmi_clear_ctrlc();
// Reads the flag and clears it in one step.
int pmi_take_ctrlc();

// Installs the handler (first holder) and counts the holder: 0, or 2015
// when the system refuses the handler (nothing is then held).
int pmi_ctrlc_install();
// Releases one holder; the last one puts the host's previous disposition
// back, unless the host has replaced the handler in the meantime.
void pmi_ctrlc_restore();
// Number of holders (0: the host's own SIGINT disposition is in place).
int pmi_ctrlc_holders();

// Holds the handler for the lifetime of a solve on `model` when the model
// allows interruption (PM_IPARAM_ALLOW_CNTRLBREAK); does nothing otherwise.
class CtrlcScope {
 public:
  explicit CtrlcScope(const ModelRecord* model);
  ~CtrlcScope();
  CtrlcScope(const CtrlcScope&) = delete;
  CtrlcScope& operator=(const CtrlcScope&) = delete;
  bool holds() const { return held_; }

 private:
  bool held_ = false;
};

}  // namespace pm

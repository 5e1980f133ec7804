// The privileged runner: one command through sudo -S, answering its password prompt and nothing
// else.
#pragma once

#include <string>
#include <vector>

#include "platform/credential_store.h"
#include "platform/dialogs.h"
#include "platform/process.h"
#include "platform/sudo_dialect.h"

namespace cadencor {

// How long the runner waits for sudo to prompt, complain or end, before its first prompt and
// after each password written; each other line sudo writes meanwhile starts the wait anew.
inline constexpr int AnswerWaitMs = 15000;
// How long the runner waits for sudo's first word (its prompt, a line, or its end): as long as
// the Keychain's question is waited for. macOS's sudo says nothing while its Touch ID sheet is
// open, and a directory service can be as slow; after that first word, AnswerWaitMs holds.
inline constexpr int FirstWordWaitMs = 120000;
// How long the runner waits for sudo to end once the dialogue is over and its input is closed.
inline constexpr int ExitWaitMs = 5000;

struct RunnerServices {
  // The same services under the same names as the program's own (app/program.h).
  ProcessLauncher& processes;
  Dialogs& dialogs;
  // Where a typed password is saved once sudo has taken it.
  CredentialStore& credentials;
  // The program's own command-line parameters: any of them (but a lone "-psn_…") means a dry run.
  const std::vector<std::u16string>& arguments;
  // The sudo started, its prompt, and its environment: the platform value's.
  SudoDialect sudo;
  // AnswerWaitMs, ExitWaitMs, StopGraceMs and FirstWordWaitMs; tests of the bounds shorten them.
  int answerWaitMs = AnswerWaitMs;
  int exitWaitMs = ExitWaitMs;
  int stopGraceMs = StopGraceMs;
  int firstWordWaitMs = FirstWordWaitMs;
};

// How a privileged run ended.
enum class RunOutcome {
  Applied,   // sudo and the command ended with status 0
  Refused,   // the password dialog was cancelled, or sudo gave up after its tries
  Failed,    // sudo could not be started, or sudo or the command failed
  TimedOut,  // sudo neither prompted nor ended in the runner's wait, or did not end after it: stopped
  DryRun,    // a parameter on the command line: nothing was started
};

struct RunResult {
  RunOutcome outcome = RunOutcome::Failed;
  // A password was typed in this run: the one handed in was not the one sudo took last.
  bool passwordTyped = false;
  // sudo did not end when asked and was killed, which does not reach its command: that may still
  // be running, and change the schedule later.
  bool killed = false;
};

// True when the program's own command-line parameters ask for a dry run: any of them, but a lone
// "-psn_…" that macOS may add.
bool DryRunAsked(const std::vector<std::u16string>& commandLine);

// Starts sudo with arguments and, each time it prompts, answers it with password, or with what
// the user types when password is empty; an empty answer ends the dialogue. A sudo that needs no
// password is asked nothing and given nothing. A typed password is saved when sudo took it (the
// run applied, or failed in the command). Tells the user of a refused password, and of a run that
// did not end well; a sudo still running at the end of the waits is stopped.
RunResult RunPrivileged(const RunnerServices& services, const std::u16string& arguments,
                        const std::u16string& password);

}  // namespace cadencor

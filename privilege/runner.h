// The privileged runner: one command through sudo -S, answering its password prompt.
#pragma once

#include <string>
#include <vector>

#include "platform/credential_store.h"
#include "platform/dialogs.h"
#include "platform/process.h"
#include "platform/sudo_dialect.h"

namespace cadencor {

// How long the runner waits, after writing a password, for sudo to prompt again or end; each
// other line sudo writes meanwhile starts the wait anew.
inline constexpr int AnswerWaitMs = 15000;

struct RunnerServices {
  ProcessLauncher& launcher;
  Dialogs& dialogs;
  // Where a typed password is saved once sudo has taken it.
  CredentialStore& credentials;
  // The program's own command-line parameters: any of them (but a lone "-psn_…") means a dry run.
  const std::vector<std::u16string>& commandLine;
  // The sudo started, its prompt and complaint, and its environment.
  SudoDialect dialect;
  // AnswerWaitMs; tests of the bound shorten it.
  int answerWaitMs = AnswerWaitMs;
};

// The pause before the first answer, which lets a prompt or a first line in.
inline constexpr int PassPauseMs = 200;
// How long the runner waits for sudo to end once the dialogue is over and its input is closed.
inline constexpr int ExitWaitMs = 5000;

// How a privileged run ended.
enum class RunOutcome {
  Applied,   // sudo and the command ended with status 0
  Refused,   // the password dialog was cancelled, or sudo gave up after its tries
  Failed,    // sudo could not be started, or sudo or the command failed
  TimedOut,  // sudo or the command was still silent at the end of the runner's wait
  DryRun,    // a parameter on the command line: nothing was started
};

struct RunResult {
  RunOutcome outcome = RunOutcome::Failed;
  // A password was typed in this run: the one handed in was not the one sudo took last.
  bool passwordTyped = false;
};

// Starts sudo with arguments and answers it with password, or with what the user types when
// password is empty; an empty answer ends the dialogue. A typed password is saved when sudo took
// it (the run applied, or failed in the command). Tells the user of a refused password, and of a
// run that did not end well.
RunResult RunPrivileged(const RunnerServices& services, const std::u16string& arguments,
                        const std::u16string& password);

}  // namespace cadencor

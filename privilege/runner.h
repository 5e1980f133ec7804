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
  Refused,   // sudo did not run the command: the password dialog was cancelled, sudo gave up on
             // the password, or the account may not run it
  Failed,    // sudo could not be started, or sudo or the command failed otherwise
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
  // sudo went on to the command, or may have: what it changed is to be read back. False when
  // sudo refused before it, or never started.
  bool commandRan = false;
  // Refused or Failed: why the command did not do its work, in French, with sudo's or the
  // command's own line after it when no French sentence says it. The caller tells the user, once
  // it has read back what the machine holds.
  std::u16string reason{};
};

// True when the program's own command-line parameters ask for a dry run: any of them, but a lone
// "-psn_…" that macOS may add.
bool DryRunAsked(const std::vector<std::u16string>& commandLine);

// Starts sudo with arguments and, each time it prompts, answers it with password, or with what
// the user types when password is empty; an empty answer ends the dialogue. A sudo that needs no
// password is asked nothing and given nothing. A sudo that stopped waiting for the password while
// the user typed it never saw it: it is started once more, and given what was typed. A typed
// password is saved when sudo went on to the command (the run applied, or failed in the command).
// Tells the user of a refused password at once; a sudo still running at the end of the waits is
// stopped.
RunResult RunPrivileged(const RunnerServices& services, const std::u16string& arguments,
                        const std::u16string& password);

}  // namespace cadencor

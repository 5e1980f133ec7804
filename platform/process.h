// Child processes with pipes, serving both the schedule read and the privileged run.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cadencor {

struct StartOptions {
  bool pipeInput = false;  // otherwise standard input is inherited
  bool pipeError = false;  // otherwise standard error is inherited
  // Variables set (or replaced) in the child's environment, UTF-8.
  std::vector<std::pair<std::string, std::string>> environment;
  bool operator==(const StartOptions&) const = default;
};

// What a wait on a child ended with.
enum class ChildProgress {
  ErrorLine,  // a complete standard-error line is waiting
  Prompt,     // no complete line is waiting, and the text after the last one ends with the prompt
  Ended,      // standard output is at its end and the child has exited
  TimedOut,   // none of these came in the time given
};

// What the program does while a wait on a child sleeps: it answers the system (the windows'
// repaints, the desktop's pings, a screen reader's questions) and acts on none of the user's
// input. The process layer calls it between the slices of every wait.
class WhileWaiting {
 public:
  virtual ~WhileWaiting() = default;
  // Handles what is waiting for the program, except the user's input, and returns at once.
  virtual void Answer() = 0;
};

// The longest slice of a wait between two answers: well within the 100 ms in which a desktop or
// a screen reader expects one, and far from the 2 s after which macOS calls a program stuck.
inline constexpr int AnswerEveryMs = 40;

// How long a child asked to end may take before it is killed: sudo passes the request on to its
// command and ends after it, and a SIGKILL would reach sudo alone.
inline constexpr int StopGraceMs = 3000;

class ChildProcess {
 public:
  virtual ~ChildProcess() = default;
  // True while standard output holds unread data or is not at end of file; never waits for the
  // child to exit (WaitForExit does, with a bound).
  virtual bool Running() = 0;
  // True when output can be read without waiting.
  virtual bool OutputAvailable() = 0;
  // Output up to the next line feed or end of output, UTF-8 decoded, without the line feed.
  virtual std::u16string ReadLine() = 0;
  // Next complete standard-error line without waiting, or ""; a partial line is held back.
  virtual std::u16string ReadErrorLine() = 0;
  // Takes the standard-error text received after the last line feed (a prompt), "" when none.
  virtual std::u16string TakePartialErrorLine() = 0;
  // Writes text as UTF-8 and one line feed, flushed; a closed pipe loses the line quietly.
  virtual void WriteLine(const std::u16string& text) = 0;
  // Closes the child's standard input.
  virtual void CloseInput() = 0;
  // Waits up to timeoutMs for the child to end; its exit status (128 + signal when killed).
  virtual std::optional<int> WaitForExit(int timeoutMs) = 0;
  // Sleeps on the child's pipes, up to timeoutMs, until a complete standard-error line is
  // waiting, the partial line ends with prompt (never when prompt is ""), or the child has ended;
  // what arrives on standard output meanwhile is kept. A child that closes its outputs and lives
  // on is waited for no longer than timeoutMs.
  virtual ChildProgress WaitForErrorLineOrEnd(int timeoutMs, const std::u16string& prompt) = 0;
  // Ends a child that still runs: SIGTERM, up to graceMs for it to go, then SIGKILL; reaps it.
  // True when it had to be killed.
  virtual bool Stop(int graceMs) = 0;
  // Closes the pipes and releases the handle; a child still running is reaped later.
  virtual void Close() = 0;
};

class ProcessLauncher {
 public:
  virtual ~ProcessLauncher() = default;
  // Starts program (looked up on the search path when it holds no "/") with the parameter string
  // split by SplitParameters; nullptr when it cannot be found or started.
  virtual std::unique_ptr<ChildProcess> Start(const std::u16string& program, const std::u16string& parameters,
                                              const StartOptions& options) = 0;
};

// Splits at spaces, tabs and line feeds (a run counts as one, leading ones skipped); an argument
// that begins with a double quote runs to the next double quote or line end, without the quotes.
std::vector<std::u16string> SplitParameters(const std::u16string& parameters);

}  // namespace cadencor

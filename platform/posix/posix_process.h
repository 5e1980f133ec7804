// Child processes over posix_spawnp, pipes, poll and waitpid: one implementation for macOS and Linux.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/process.h"

namespace cadencor {

// Children closed while still running; swept with a non-blocking waitpid at every later start
// and when the launcher goes, so none stays a zombie for long.
struct ReapList {
  std::vector<pid_t> pids;
  void Sweep();
};

// What a launcher's children share with it: the children left to reap, and what every wait does
// between its slices.
struct ChildrenShared {
  ReapList reapList;
  WhileWaiting* whileWaiting = nullptr;
  // Answers the system when a slice has passed since the last answer.
  void AnswerIfDue();
  std::chrono::steady_clock::time_point lastAnswer{};
};

// Bytes read from one pipe and not yet handed out.
struct LineBuffer {
  std::string data;
  std::size_t begin = 0;    // first byte not yet handed out
  std::size_t scanned = 0;  // no line feed in [begin, scanned)
  bool atEnd = false;       // the pipe gave end of file (or failed)

  bool Empty() const { return begin == data.size(); }
  // True when a complete line has arrived.
  bool HasLine();
  // The next complete line without its line feed, if one has arrived.
  std::optional<std::string> TakeLine();
  // True when no complete line has arrived and the bytes after the last line feed end with tail.
  bool PartialEndsWith(const std::string& tail);
  // The bytes after the last line feed, taken out; complete lines before them stay.
  std::string TakePartial();
  // Everything not yet handed out.
  std::string TakeRest();
};

class PosixChildProcess : public ChildProcess {
 public:
  PosixChildProcess(pid_t pid, int inFd, int outFd, int errFd, std::shared_ptr<ChildrenShared> shared);
  ~PosixChildProcess() override;
  PosixChildProcess(const PosixChildProcess&) = delete;
  PosixChildProcess& operator=(const PosixChildProcess&) = delete;

  bool Running() override;
  bool OutputAvailable() override;
  std::u16string ReadLine() override;
  std::u16string ReadErrorLine() override;
  std::u16string TakePartialErrorLine() override;
  void WriteLine(const std::u16string& text) override;
  void CloseInput() override;
  std::optional<int> WaitForExit(int timeoutMs) override;
  ChildProgress WaitForErrorLineOrEnd(int timeoutMs, const std::u16string& prompt) override;
  bool Stop(int graceMs) override;
  void Close() override;

  // The child's process id, for tests that check it has been reaped.
  pid_t Pid() const { return pid_; }

 private:
  // Collects the child's status if it has ended, without waiting; true when it has (or cannot
  // be waited for).
  bool Reap();

  pid_t pid_;
  int inFd_;
  int outFd_;
  int errFd_;
  LineBuffer out_;
  LineBuffer err_;
  bool closed_ = false;
  bool reaped_ = false;
  std::optional<int> status_;
  std::shared_ptr<ChildrenShared> shared_;
};

class PosixProcessLauncher : public ProcessLauncher {
 public:
  PosixProcessLauncher();
  ~PosixProcessLauncher() override;
  PosixProcessLauncher(const PosixProcessLauncher&) = delete;
  PosixProcessLauncher& operator=(const PosixProcessLauncher&) = delete;

  std::unique_ptr<ChildProcess> Start(const std::u16string& program, const std::u16string& parameters,
                                      const StartOptions& options) override;

  // From now on, every wait on a child of this launcher, started before or after, stops every
  // AnswerEveryMs to let whileWaiting answer the system; nullptr for waits that only sleep.
  void AnswerWhileWaiting(WhileWaiting* whileWaiting) { shared_->whileWaiting = whileWaiting; }

 private:
  std::shared_ptr<ChildrenShared> shared_;
};

// The termination signals (SIGTERM, SIGINT, SIGHUP) are taken by the program's own thread alone:
// their handler passes them on to the children and waits for their end, and the children's table
// it reads is that thread's. BlockTerminationSignals, first thing in main, blocks them in the
// calling thread, and so in each thread started from it (the toolkit's: the display's queue,
// D-Bus); TakeTerminationSignals, once those have started, unblocks them in the calling thread,
// the one that starts the children. One that still reaches another thread (started after, with
// them unblocked) is handed on to that one.
void BlockTerminationSignals();
void TakeTerminationSignals();

// Has a launcher's waits answer through whileWaiting for as long as it lives, and takes that back
// as it goes. Made just after what answers (the toolkit), it goes just before it: a wait that
// comes later, such as a child's closing as the launchers go, only sleeps.
class AnsweringWhileWaiting {
 public:
  AnsweringWhileWaiting(PosixProcessLauncher& launcher, WhileWaiting& whileWaiting) : launcher_(launcher) {
    launcher_.AnswerWhileWaiting(&whileWaiting);
  }
  ~AnsweringWhileWaiting() { launcher_.AnswerWhileWaiting(nullptr); }
  AnsweringWhileWaiting(const AnsweringWhileWaiting&) = delete;
  AnsweringWhileWaiting& operator=(const AnsweringWhileWaiting&) = delete;

 private:
  PosixProcessLauncher& launcher_;
};

}  // namespace cadencor

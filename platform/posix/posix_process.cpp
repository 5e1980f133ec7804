#include "platform/posix/posix_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "base/text.h"

extern char** environ;

namespace cadencor {

namespace {

constexpr std::size_t ReadChunk = 64 * 1024;
// How long Close waits for a child that usually ends as soon as its pipes are closed.
constexpr int CloseWaitMs = 100;
// How long a killed child may take to be gone; one held up in the kernel is swept later.
constexpr int KillWaitMs = 1000;
using Clock = std::chrono::steady_clock;
using Micros = std::chrono::microseconds;

// The naps between two looks at a child whose outputs are closed, for its exit, which nothing can
// be slept on: the exit follows the closing of the pipes by microseconds as a rule, so the first
// nap is short, and the later ones grow to keep a child that lives on cheap.
constexpr Micros FirstNap{100};
constexpr Micros LongestNap{10000};

// Time left until deadline; zero or less once it has passed.
Micros Left(Clock::time_point deadline) { return std::chrono::ceil<Micros>(deadline - Clock::now()); }

// The next nap of a look that repeats, no longer than what is left.
Micros NextNap(Micros& nap, Micros left) {
  const Micros now = std::min(nap, left);
  nap = std::min(nap * 2, LongestNap);
  return now;
}

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Both ends close on exec: only the ends that the file actions dup2 onto 0, 1 and 2 reach a child.
bool MakePipe(int fds[2]) {
#if defined(__linux__)
  return ::pipe2(fds, O_CLOEXEC) == 0;
#else
  // No pipe2 on macOS; the program has one thread, so nothing can spawn between the two calls.
  if (::pipe(fds) != 0) return false;
  ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  ::fcntl(fds[1], F_SETFD, FD_CLOEXEC);
  return true;
#endif
}

// True when a read on fd would not block (data, end of file or an error waiting).
bool Readable(int fd, int timeoutMs) {
  pollfd entry{fd, POLLIN, 0};
  int ready;
  do {
    ready = ::poll(&entry, 1, timeoutMs);
  } while (ready < 0 && errno == EINTR);
  return ready > 0 && (entry.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// One read into the buffer; blocks when nothing is waiting. End of file or an error ends the pipe.
void ReadOnce(int fd, LineBuffer& buffer) {
  char chunk[ReadChunk];
  ssize_t got;
  do {
    got = ::read(fd, chunk, sizeof chunk);
  } while (got < 0 && errno == EINTR);
  if (got > 0) {
    buffer.data.append(chunk, static_cast<std::size_t>(got));
  } else {
    buffer.atEnd = true;
  }
}

// Writes all bytes with SIGPIPE blocked in this thread. A SIGPIPE raised by this write is taken
// back before unblocking, so a child that closed its input costs only the lost line, whatever
// the program (or a test framework) has installed for that signal.
void WriteAll(int fd, const char* data, std::size_t size) {
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  sigset_t pending;
  sigpending(&pending);
  const bool pendingBefore = sigismember(&pending, SIGPIPE) == 1;
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
  bool broken = false;
  std::size_t written = 0;
  while (written < size) {
    const ssize_t n = ::write(fd, data + written, size - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      broken = errno == EPIPE;
      break;  // the child no longer reads: the line is lost
    }
    written += static_cast<std::size_t>(n);
  }
  if (broken && !pendingBefore) {
    sigpending(&pending);
    int taken = 0;
    if (sigismember(&pending, SIGPIPE) == 1) sigwait(&pipeSignal, &taken);
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

std::optional<int> DecodeStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return std::nullopt;
}

// The children running, for the handler of the termination signals: fixed slots, written by the
// thread that takes those signals (the program's), read by the handler on that same thread. The
// program runs two at most (the schedule's read, sudo); a ninth at once is not started, since a
// signal would not reach it.
constexpr int MaxRunning = 8;
volatile sig_atomic_t running[MaxRunning] = {};

bool RoomForOneMore() {
  for (const volatile sig_atomic_t& slot : running) {
    if (slot == 0) return true;
  }
  return false;
}

void NoteRunning(pid_t pid) {
  for (volatile sig_atomic_t& slot : running) {
    if (slot == 0) {
      slot = static_cast<sig_atomic_t>(pid);
      return;
    }
  }
}

void NoteGone(pid_t pid) {
  for (volatile sig_atomic_t& slot : running) {
    if (slot == static_cast<sig_atomic_t>(pid)) slot = 0;
  }
}

bool AnyRunning() {
  for (const volatile sig_atomic_t& slot : running) {
    if (slot != 0) return true;
  }
  return false;
}

// The termination signals, and the thread that takes them once one has (TakeTerminationSignals,
// or the first start of a child).
constexpr int TerminationSignalList[] = {SIGTERM, SIGINT, SIGHUP};
pthread_t signalThread{};
volatile sig_atomic_t hasSignalThread = 0;

sigset_t TerminationSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : TerminationSignalList) sigaddset(&set, signal);
  return set;
}

void TakeSignalsOnThisThread() {
  signalThread = pthread_self();
  hasSignalThread = 1;
}

// SIGTERM, SIGINT or SIGHUP while sudo and pmset run: passed on to them (sudo passes it on to its
// command), and the program ends only once they have, within the stop grace (past it, a SIGKILL),
// so that no child goes on to change the schedule after the program has gone. Then the signal
// ends the program as it would have. Only async-signal-safe calls.
void EndWithChildren(int signal) {
  // Come to another thread (one started with the signals unblocked): handed on to the one whose
  // table it is, which the other threads leave alone meanwhile.
  if (hasSignalThread != 0 && pthread_equal(pthread_self(), signalThread) == 0) {
    (void)pthread_kill(signalThread, signal);
    return;
  }
  for (const volatile sig_atomic_t& slot : running) {
    if (slot != 0) ::kill(static_cast<pid_t>(slot), signal);
  }
  timespec nap{0, 10 * 1000 * 1000};
  for (int waited = 0; AnyRunning() && waited < StopGraceMs; waited += 10) {
    for (volatile sig_atomic_t& slot : running) {
      if (slot != 0 && ::waitpid(static_cast<pid_t>(slot), nullptr, WNOHANG) != 0) slot = 0;
    }
    if (AnyRunning()) ::nanosleep(&nap, nullptr);
  }
  for (volatile sig_atomic_t& slot : running) {
    if (slot != 0) ::kill(static_cast<pid_t>(slot), SIGKILL);
  }
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  ::sigaction(signal, &standard, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signal);
}

// Installed once, at the first child: a signal that comes while none runs ends the program at once.
void HandleTerminationSignals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  if (hasSignalThread == 0) TakeSignalsOnThisThread();
  for (const int signal : TerminationSignalList) {
    struct sigaction previous {};
    ::sigaction(signal, nullptr, &previous);
    // A signal the program was started ignoring (nohup) stays ignored.
    if (previous.sa_handler == SIG_IGN) continue;
    struct sigaction handler {};
    handler.sa_handler = EndWithChildren;
    handler.sa_mask = TerminationSignals();
    ::sigaction(signal, &handler, nullptr);
  }
}

}  // namespace

void BlockTerminationSignals() {
  const sigset_t set = TerminationSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void TakeTerminationSignals() {
  TakeSignalsOnThisThread();
  const sigset_t set = TerminationSignals();
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

void ChildrenShared::AnswerIfDue() {
  if (whileWaiting == nullptr) return;
  const auto now = Clock::now();
  if (now - lastAnswer < std::chrono::milliseconds(AnswerEveryMs)) return;
  lastAnswer = now;
  whileWaiting->Answer();
}

void ReapList::Sweep() {
  std::erase_if(pids, [](pid_t pid) {
    int status = 0;
    pid_t got;
    do {
      got = ::waitpid(pid, &status, WNOHANG);
    } while (got < 0 && errno == EINTR);
    if (got != 0) NoteGone(pid);
    return got != 0;  // reaped, or no longer ours to wait for
  });
}

bool LineBuffer::HasLine() {
  const std::size_t at = data.find('\n', std::max(begin, scanned));
  if (at != std::string::npos) return true;
  scanned = data.size();
  return false;
}

std::optional<std::string> LineBuffer::TakeLine() {
  const std::size_t at = data.find('\n', std::max(begin, scanned));
  if (at == std::string::npos) {
    scanned = data.size();
    return std::nullopt;
  }
  std::string line = data.substr(begin, at - begin);
  begin = at + 1;
  scanned = begin;
  // Drop what was handed out once it is half the buffer, so a long output costs linear time.
  if (begin >= data.size() / 2) {
    data.erase(0, begin);
    scanned -= begin;
    begin = 0;
  }
  return line;
}

bool LineBuffer::PartialEndsWith(const std::string& tail) {
  if (HasLine()) return false;
  const std::size_t pending = data.size() - begin;
  return pending >= tail.size() && data.compare(data.size() - tail.size(), tail.size(), tail) == 0;
}

std::string LineBuffer::TakePartial() {
  const std::size_t lastFeed = data.rfind('\n');
  const std::size_t from = lastFeed == std::string::npos || lastFeed < begin ? begin : lastFeed + 1;
  std::string partial = data.substr(from);
  data.resize(from);
  scanned = std::min(scanned, data.size());
  return partial;
}

std::string LineBuffer::TakeRest() {
  std::string rest = data.substr(begin);
  data.clear();
  begin = scanned = 0;
  return rest;
}

PosixChildProcess::PosixChildProcess(pid_t pid, int inFd, int outFd, int errFd, std::shared_ptr<ChildrenShared> shared)
    : pid_(pid), inFd_(inFd), outFd_(outFd), errFd_(errFd), shared_(std::move(shared)) {}

PosixChildProcess::~PosixChildProcess() { Close(); }

bool PosixChildProcess::Reap() {
  if (reaped_) return true;
  int status = 0;
  pid_t got;
  do {
    got = ::waitpid(pid_, &status, WNOHANG);
  } while (got < 0 && errno == EINTR);
  if (got == 0) return false;
  reaped_ = true;
  NoteGone(pid_);
  if (got == pid_) status_ = DecodeStatus(status);
  return true;
}

bool PosixChildProcess::Running() {
  if (closed_) return false;
  if (!out_.Empty()) return true;
  if (!out_.atEnd && Readable(outFd_, 0)) ReadOnce(outFd_, out_);
  // The end of output is not the end of the child: one that closes its outputs may live on.
  return !out_.Empty() || !out_.atEnd;
}

bool PosixChildProcess::OutputAvailable() {
  if (!out_.Empty()) return true;
  return !closed_ && !out_.atEnd && Readable(outFd_, 0);
}

std::u16string PosixChildProcess::ReadLine() {
  while (true) {
    if (std::optional<std::string> line = out_.TakeLine()) return FromUtf8(*line);
    if (closed_ || out_.atEnd) return FromUtf8(out_.TakeRest());
    ReadOnce(outFd_, out_);  // waits in the kernel until the child writes or ends
  }
}

std::u16string PosixChildProcess::ReadErrorLine() {
  if (std::optional<std::string> line = err_.TakeLine()) return FromUtf8(*line);
  while (errFd_ >= 0 && !err_.atEnd && Readable(errFd_, 0)) {
    ReadOnce(errFd_, err_);
    if (std::optional<std::string> line = err_.TakeLine()) return FromUtf8(*line);
  }
  return {};  // a partial line stays in the buffer for the next call
}

std::u16string PosixChildProcess::TakePartialErrorLine() { return FromUtf8(err_.TakePartial()); }

void PosixChildProcess::WriteLine(const std::u16string& text) {
  if (inFd_ < 0) return;
  // The text may be a password: encode into one buffer reserved at its largest size (3 bytes per
  // unit), one character at a time so the temporaries stay small and inline, and clear them all.
  std::string bytes;
  bytes.reserve(text.size() * 3 + 1);
  for (std::size_t i = 0; i < text.size();) {
    const bool pair =
        text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    const std::size_t units = pair ? 2 : 1;
    std::u16string piece = text.substr(i, units);
    std::string encoded = ToUtf8(piece);
    bytes += encoded;
    WipeText(piece);
    WipeBytes(encoded.data(), encoded.size());
    i += units;
  }
  bytes.push_back('\n');
  WriteAll(inFd_, bytes.data(), bytes.size());
  WipeBytes(bytes.data(), bytes.size());
}

void PosixChildProcess::CloseInput() { CloseFd(inFd_); }

std::optional<int> PosixChildProcess::WaitForExit(int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
  Micros nap = FirstNap;
  while (!Reap()) {
    const Micros left = Left(deadline);
    if (left <= Micros::zero()) return std::nullopt;
    std::this_thread::sleep_for(NextNap(nap, left));
    shared_->AnswerIfDue();
  }
  return status_;
}

ChildProgress PosixChildProcess::WaitForErrorLineOrEnd(int timeoutMs, const std::u16string& prompt) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
  const std::string promptBytes = ToUtf8(prompt);
  Micros nap = FirstNap;
  while (true) {
    if (err_.HasLine()) return ChildProgress::ErrorLine;
    if (!promptBytes.empty() && err_.PartialEndsWith(promptBytes)) return ChildProgress::Prompt;
    if (closed_) return ChildProgress::Ended;
    if (out_.atEnd && Reap()) return ChildProgress::Ended;
    const Micros left = Left(deadline);
    if (left <= Micros::zero()) return ChildProgress::TimedOut;
    pollfd entries[2] = {{-1, POLLIN, 0}, {-1, POLLIN, 0}};
    nfds_t count = 0;
    if (!out_.atEnd) entries[count++].fd = outFd_;
    const nfds_t errAt = count;
    if (errFd_ >= 0 && !err_.atEnd) entries[count++].fd = errFd_;
    // Once output is over, only the exit is left to see, which no pipe tells: a look at standard
    // error, then a nap. While the program answers the system, no sleep is longer than a slice.
    const long long sliceMs = shared_->whileWaiting != nullptr ? AnswerEveryMs : 60000;
    const long long pollMs = out_.atEnd ? 0 : std::chrono::ceil<std::chrono::milliseconds>(left).count();
    const int ready = count == 0 ? 0 : ::poll(entries, count, static_cast<int>(std::min<long long>(pollMs, sliceMs)));
    if (ready < 0 && errno != EINTR) return ChildProgress::TimedOut;
    if (ready == 0 && out_.atEnd) std::this_thread::sleep_for(NextNap(nap, left));
    shared_->AnswerIfDue();
    if (ready <= 0) continue;
    const auto woke = [](const pollfd& entry) {
      return (entry.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
    };
    if (!out_.atEnd && woke(entries[0])) ReadOnce(outFd_, out_);
    if (count > errAt && woke(entries[errAt])) ReadOnce(errFd_, err_);
  }
}

bool PosixChildProcess::Stop(int graceMs) {
  if (Reap()) return false;
  ::kill(pid_, SIGTERM);
  (void)WaitForExit(graceMs);
  if (reaped_) return false;
  ::kill(pid_, SIGKILL);
  (void)WaitForExit(KillWaitMs);
  return true;
}

void PosixChildProcess::Close() {
  if (closed_) return;
  closed_ = true;
  CloseFd(inFd_);
  CloseFd(outFd_);
  CloseFd(errFd_);
  out_.TakeRest();
  err_.TakeRest();
  // Most children end once their pipes are gone; one that does not is left running and reaped
  // by a later sweep rather than holding up the program.
  WaitForExit(CloseWaitMs);
  if (!reaped_) shared_->reapList.pids.push_back(pid_);
}

PosixProcessLauncher::PosixProcessLauncher() : shared_(std::make_shared<ChildrenShared>()) {}

PosixProcessLauncher::~PosixProcessLauncher() { shared_->reapList.Sweep(); }

std::unique_ptr<ChildProcess> PosixProcessLauncher::Start(const std::u16string& program,
                                                          const std::u16string& parameters,
                                                          const StartOptions& options) {
  shared_->reapList.Sweep();
  if (program.empty() || !RoomForOneMore()) return nullptr;

  std::vector<std::string> arguments{ToUtf8(program)};
  for (const std::u16string& argument : SplitParameters(parameters)) arguments.push_back(ToUtf8(argument));
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  // This process's environment with the requested variables set or replaced.
  std::vector<std::string> variables;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string variable(*entry);
    const bool replaced = std::any_of(options.environment.begin(), options.environment.end(), [&](const auto& set) {
      return variable.size() > set.first.size() && variable.compare(0, set.first.size(), set.first) == 0 &&
             variable[set.first.size()] == '=';
    });
    if (!replaced) variables.push_back(variable);
  }
  for (const auto& [name, value] : options.environment) variables.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);

  int in[2] = {-1, -1};
  int out[2] = {-1, -1};
  int err[2] = {-1, -1};
  const auto closeAll = [&] {
    for (int* fd : {&in[0], &in[1], &out[0], &out[1], &err[0], &err[1]}) CloseFd(*fd);
  };
  if (!MakePipe(out) || (options.pipeInput && !MakePipe(in)) || (options.pipeError && !MakePipe(err))) {
    closeAll();
    return nullptr;
  }

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  // The termination signals are held from just before the spawn until the child is in the table,
  // so that one coming meanwhile is passed on to it too; the child starts with them unblocked.
  const sigset_t termination = TerminationSignals();
  sigset_t held;
  pthread_sigmask(SIG_BLOCK, &termination, &held);
  sigset_t childMask = held;
  for (const int signal : TerminationSignalList) sigdelset(&childMask, signal);
  posix_spawnattr_setsigmask(&attributes, &childMask);
  short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
  if (options.pipeInput) posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  if (options.pipeError) posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    // Descriptors opened elsewhere without close-on-exec must not reach the child either.
#if defined(POSIX_SPAWN_CLOEXEC_DEFAULT)
  flags = static_cast<short>(flags | POSIX_SPAWN_CLOEXEC_DEFAULT);
  if (!options.pipeInput) posix_spawn_file_actions_addinherit_np(&actions, STDIN_FILENO);
  if (!options.pipeError) posix_spawn_file_actions_addinherit_np(&actions, STDERR_FILENO);
#elif defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
#endif
  // Children start with the default SIGPIPE even when this process ignores it (an ignored
  // signal stays ignored across exec), as tools like sudo and pmset expect.
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, flags);

  pid_t pid = -1;
  // glibc and macOS report a failed exec in the child as the error of the call itself.
  const int failed = ::posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);

  CloseFd(in[0]);
  CloseFd(out[1]);
  CloseFd(err[1]);
  if (failed != 0) {
    pthread_sigmask(SIG_SETMASK, &held, nullptr);
    closeAll();
    return nullptr;
  }
  HandleTerminationSignals();
  NoteRunning(pid);
  pthread_sigmask(SIG_SETMASK, &held, nullptr);
  return std::make_unique<PosixChildProcess>(pid, in[1], out[0], err[0], shared_);
}

}  // namespace cadencor

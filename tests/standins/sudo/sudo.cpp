// A stand-in for `sudo -S COMMAND ARGS...`, speaking the password dialogue of the macOS or the
// Debian sudo: the prompt on standard error without a line end, one line read from standard
// input, "Sorry, try again." and a new prompt after a wrong one, three tries. On success it
// runs COMMAND (looked up on PATH) as a child of its own, which reads the rest of standard input,
// passes SIGTERM, SIGINT and SIGHUP on to it, and ends as it ended: with its status, or killed by
// the same signal. A SIGKILL ends the stand-in alone and leaves the command running, as it would
// the real sudo. It writes what those sudos write, never what the program expects, so a program
// that expects the wrong prompt fails against it.
//
// Environment:
//   CADENCOR_SUDO_PASSWORD          the password it accepts (a test value, never a real one)
//   CADENCOR_SUDO_NOPASSWD=1        no prompt: the command runs at once, as under a NOPASSWD rule
//   CADENCOR_SUDO_REJECT_DELAY_MS   pause before each rejection, like PAM's failure delay
//   CADENCOR_SUDO_REPROMPT_DELAY_MS pause between "Sorry, try again." and the next prompt, which
//                                   sudo writes apart: a reader may get them in two reads
//   CADENCOR_SUDO_TRIES             sudoers' passwd_tries, 3 by default
//   CADENCOR_SUDO_PASSWD_TIMEOUT_MS sudoers' passwd_timeout: how long a prompt waits for its line
//                                   before sudo gives up, saying what Debian's sudo 1.9.13 says
//                                   (seen: "timed out reading password", then "a password is
//                                   required", or "1 incorrect password attempt" after a refusal)
//   CADENCOR_SUDO_POLICY            what sudoers says of the account once its password is right:
//                                   "none" (no rule for it), "other" (a rule that does not cover
//                                   the command), "nothing" (allowed nothing); the command runs
//                                   when unset
//   CADENCOR_SUDO_DIALECT=macos|linux  whose dialogue to speak; Debian's when unset
//   CADENCOR_SUDO_CONV_REPL_MAX     the most bytes a password line is read to: 1023 as Debian's
//                                   sudo 1.9.13 and macOS's from 1.9.5p2 read, 255 by default in
//                                   the macOS dialogue, as the sudo 1.8.31 of macOS 11.0 reads
//   SUDO_PROMPT                     read as Debian's sudo reads it; macOS's writes it as given
//   CADENCOR_SUDO_SITE_PROMPT       the prompt a site's sudoers sets (passprompt), which
//                                   SUDO_PROMPT overrides
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr int Tries = 3;
// The signals sudo passes on to its command.
constexpr int Relayed[] = {SIGTERM, SIGINT, SIGHUP};

// The running command, for the signal handler.
volatile sig_atomic_t commandPid = 0;

void PassOn(int signal) {
  if (commandPid > 0) ::kill(static_cast<pid_t>(commandPid), signal);
}

void Say(std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

bool SpeaksMacOs() {
  const char* dialect = std::getenv("CADENCOR_SUDO_DIALECT");
  return dialect != nullptr && std::string_view(dialect) == "macos";
}

std::string Prompt() {
  const bool mac = SpeaksMacOs();
  const char* prompt = std::getenv("SUDO_PROMPT");
  const char* site = std::getenv("CADENCOR_SUDO_SITE_PROMPT");
  if (mac) return prompt != nullptr ? prompt : site != nullptr ? site : "Password:";
  // Debian 12: SUDO_PROMPT=Password: makes sudo hand PAM's own prompt on, trailing space and all;
  // any other value is written as given; without one sudo names the account.
  if (prompt != nullptr)
    return std::string_view(prompt) == "Password:" ? std::string("Password: ") : std::string(prompt);
  if (site != nullptr) return site;
  const char* user = std::getenv("USER");
  return std::string("[sudo] password for ") + (user != nullptr ? user : "root") + ": ";
}

// One password line from standard input as sudo's tgetpass reads it: a byte at a time, so that
// nothing after it is taken from the command, up to a line feed or a carriage return, and at most
// replyMax bytes (SUDO_CONV_REPL_MAX: what follows stays for the next read, the next try). The
// password is what comes before a NUL, as the C string sudo hands on. Nothing when the input is at
// its end before any byte.
std::optional<std::string> ReadLine(int replyMax) {
  std::string line;
  for (int left = replyMax; left > 0; --left) {
    char c = 0;
    ssize_t n = 0;
    do n = ::read(STDIN_FILENO, &c, 1);
    while (n < 0 && errno == EINTR);
    if (n <= 0 && line.empty()) return std::nullopt;
    if (n <= 0 || c == '\n' || c == '\r') break;
    line.push_back(c);
  }
  return line.substr(0, line.find('\0'));
}

// Waits for standard input to have something to read (or to end) for up to ms; false when it
// stays silent that long. A negative ms waits for ever.
bool InputWithin(int ms) {
  if (ms < 0) return true;
  pollfd input{STDIN_FILENO, POLLIN, 0};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    const int ready = ::poll(&input, 1, static_cast<int>(std::max<long long>(left, 0)));
    if (ready > 0) return true;
    if (ready == 0) return false;
    if (errno != EINTR) return true;
  }
}

std::string UserName() {
  const char* user = std::getenv("USER");
  return user != nullptr ? user : "root";
}

std::string HostName() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return "localhost";
  return name;
}

// sudoers' verdict on the account, after its right password: nothing when it may run command.
std::optional<std::string> PolicyRefusal(char** command) {
  const char* policy = std::getenv("CADENCOR_SUDO_POLICY");
  if (policy == nullptr) return std::nullopt;
  const std::string_view kind(policy);
  if (kind == "none") return UserName() + " is not in the sudoers file.\n";
  if (kind == "other") {
    std::string line;
    for (char** word = command; *word != nullptr; ++word) line += (line.empty() ? "" : " ") + std::string(*word);
    return "Sorry, user " + UserName() + " is not allowed to execute '" + line + "' as root on " + HostName() + ".\n";
  }
  if (kind == "nothing") return "Sorry, user " + UserName() + " may not run sudo on " + HostName() + ".\n";
  return std::nullopt;
}

int RunCommand(char** command) {
  // This stand-in cannot grant root rights; it marks what it runs so the pmset stand-in counts
  // the call as privileged, as it would be under the real sudo.
  ::setenv("CADENCOR_STANDIN_SUDO", "1", 1);
  // The signals wait until the command's id is known; the command starts with none blocked and
  // every one at its default.
  sigset_t relayed;
  sigemptyset(&relayed);
  for (const int signal : Relayed) sigaddset(&relayed, signal);
  sigset_t previous;
  sigprocmask(SIG_BLOCK, &relayed, &previous);
  struct sigaction passOn {};
  passOn.sa_handler = PassOn;
  sigemptyset(&passOn.sa_mask);
  for (const int signal : Relayed) sigaction(signal, &passOn, nullptr);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setsigmask(&attributes, &previous);
  posix_spawnattr_setsigdefault(&attributes, &relayed);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  const int failed = ::posix_spawnp(&pid, command[0], nullptr, &attributes, command, environ);
  posix_spawnattr_destroy(&attributes);
  if (failed != 0) {
    Say(std::string("sudo: ") + command[0] + ": command not found\n");
    return 1;
  }
  commandPid = pid;
  sigprocmask(SIG_SETMASK, &previous, nullptr);

  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFSIGNALED(status)) return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
  // Killed by a signal: the stand-in goes the same way, as sudo does.
  const int signal = WTERMSIG(status);
  ::signal(signal, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signal);
  return 128 + signal;
}

std::string Attempts(int failures) {
  return std::to_string(failures) +
         (failures == 1 ? " incorrect password attempt\n" : " incorrect password attempts\n");
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  while (first < argc && argv[first][0] == '-') ++first;  // -S and any other option
  if (first >= argc) {
    Say("usage: sudo -S command [args...]\n");
    return 1;
  }
  char** command = argv + first;

  const char* nopasswd = std::getenv("CADENCOR_SUDO_NOPASSWD");
  if (nopasswd != nullptr && std::strcmp(nopasswd, "1") == 0) return RunCommand(command);

  const char* expected = std::getenv("CADENCOR_SUDO_PASSWORD");
  if (expected == nullptr) {
    Say("sudo stand-in: CADENCOR_SUDO_PASSWORD is not set\n");
    return 1;
  }
  const char* triesText = std::getenv("CADENCOR_SUDO_TRIES");
  const int tries = triesText != nullptr && std::atoi(triesText) > 0 ? std::atoi(triesText) : Tries;
  const char* delay = std::getenv("CADENCOR_SUDO_REJECT_DELAY_MS");
  const int delayMs = delay != nullptr ? std::atoi(delay) : 0;
  const char* reprompt = std::getenv("CADENCOR_SUDO_REPROMPT_DELAY_MS");
  const int repromptMs = reprompt != nullptr ? std::atoi(reprompt) : 0;
  const char* timeoutText = std::getenv("CADENCOR_SUDO_PASSWD_TIMEOUT_MS");
  const int timeoutMs = timeoutText != nullptr && std::atoi(timeoutText) > 0 ? std::atoi(timeoutText) : -1;
  const std::string prompt = Prompt();
  const char* replyMaxText = std::getenv("CADENCOR_SUDO_CONV_REPL_MAX");
  const int replyMax = replyMaxText != nullptr && std::atoi(replyMaxText) > 0 ? std::atoi(replyMaxText)
                       : SpeaksMacOs()                                        ? 255
                                                                              : 1023;

  for (int failures = 0; failures < tries;) {
    Say(prompt);
    // Past passwd_timeout: the line the prompt was left on is ended, then the complaint, and what
    // sudo says of the tries: that a password was needed, or how many were refused.
    if (!InputWithin(timeoutMs)) {
      Say("\nsudo: timed out reading password\n");
      Say(failures > 0 ? "sudo: " + Attempts(failures) : std::string("sudo: a password is required\n"));
      return 1;
    }
    const std::optional<std::string> line = ReadLine(replyMax);
    if (!line) {
      Say("sudo: no password was provided\n");
      if (failures > 0) Say("sudo: " + Attempts(failures));
      return 1;
    }
    if (*line == expected) {
      if (const std::optional<std::string> refusal = PolicyRefusal(command)) {
        Say(*refusal);
        return 1;
      }
      return RunCommand(command);
    }
    ++failures;
    if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    if (failures < tries) {
      Say("Sorry, try again.\n");
      if (repromptMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(repromptMs));
    }
  }
  Say("sudo: " + Attempts(tries));
  return 1;
}

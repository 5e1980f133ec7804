#include "privilege/runner.h"

#include <chrono>
#include <optional>
#include <thread>

#include "base/text.h"
#include "platform/sudo_dialect.h"
#include "privilege/password_store.h"

namespace cadencor {

namespace {

constexpr std::u16string_view DryRunTitle = u"Hello";
constexpr std::u16string_view DryRunText = u"Code correct";
constexpr std::u16string_view PasswordTitle = u"Mot de passe";
constexpr std::u16string_view PasswordMessage = u"Indiquer le mot de passe de la session";
constexpr std::u16string_view RejectedText = u"Mot de passe erroné";
constexpr std::u16string_view NotChangedTitle = u"Programmation non modifiée";
constexpr std::u16string_view NotChangedText = u"La programmation n'a pas été modifiée.";
constexpr std::u16string_view NotStartedText = u"La programmation n'a pas été modifiée : sudo n'a pas pu être lancé.";
constexpr std::u16string_view ProcessSerialPrefix = u"-psn_";

// The parameters after the program's name, less the process serial number macOS may add first.
std::size_t ParameterCount(const std::vector<std::u16string>& commandLine) {
  std::size_t count = commandLine.size();
  if (count > 0 && commandLine.front().starts_with(ProcessSerialPrefix)) --count;
  return count;
}

// sudo's prompt has no line end on a pipe, so whatever comes next lands on its line; the user is
// shown the message without it.
std::u16string WithoutPrompt(std::u16string line, const std::u16string& prompt) {
  while (!prompt.empty() && line.starts_with(prompt)) line.erase(0, prompt.size());
  return line;
}

// Clears the runner's copies of the password on every way out.
struct Wiper {
  std::u16string& a;
  std::u16string& b;
  ~Wiper() {
    WipeText(a);
    WipeText(b);
  }
};

// What sudo did after a password was written.
enum class Reply { Refused, Ended, Silent };

// Sleeps on sudo's pipes until it prompts again after a refusal or ends. A refusal never comes
// at once (PAM's failure delay, a directory service), so no quiet moment is taken as an answer.
// Other lines (the command's complaints) are noted and the wait goes on; a wait in which
// nothing at all happens ends it.
Reply AwaitReply(ChildProcess& child, const RunnerServices& services, std::u16string& lastError) {
  while (true) {
    const ChildProgress progress = child.WaitForErrorLineOrEnd(services.answerWaitMs, std::u16string());
    if (progress == ChildProgress::Ended) return Reply::Ended;
    if (progress == ChildProgress::TimedOut) return Reply::Silent;
    const std::u16string line = child.ReadErrorLine();
    if (!line.empty()) lastError = line;
    if (line == services.dialect.rejectionLine) return Reply::Refused;
  }
}

// sudo's own failures and pmset's look alike but for their text, and only the exit status tells
// them from success. After a cancelled password dialog the user is told only that nothing changed.
RunOutcome Finish(ChildProcess& child, const RunnerServices& services, std::u16string lastError, bool cancelled) {
  child.CloseInput();
  const std::optional<int> status = child.WaitForExit(ExitWaitMs);
  for (std::u16string line = child.ReadErrorLine(); !line.empty(); line = child.ReadErrorLine()) {
    lastError = line;
  }
  // Still running: what it will do is unknown, so nothing is claimed.
  if (!status) return RunOutcome::TimedOut;
  if (*status == 0) return RunOutcome::Applied;
  std::u16string text(NotChangedText);
  lastError = WithoutPrompt(std::move(lastError), services.dialect.prompt);
  if (!cancelled && !lastError.empty()) text += u"\n" + lastError;
  services.dialogs.Message(std::u16string(NotChangedTitle), text);
  const bool gaveUp = lastError.find(SudoGaveUp) != std::u16string::npos;
  return cancelled || gaveUp ? RunOutcome::Refused : RunOutcome::Failed;
}

}  // namespace

RunResult RunPrivileged(const RunnerServices& services, const std::u16string& arguments,
                        const std::u16string& password) {
  Dialogs& dialogs = services.dialogs;
  if (ParameterCount(services.commandLine) != 0) {
    dialogs.Message(std::u16string(DryRunTitle), std::u16string(DryRunText));
    return {RunOutcome::DryRun, false};
  }

  const SudoDialect& dialect = services.dialect;
  StartOptions options;
  options.pipeInput = true;
  options.pipeError = true;
  options.environment = dialect.environment;
  const std::unique_ptr<ChildProcess> child = services.launcher.Start(dialect.sudo, arguments, options);
  if (!child) {
    dialogs.Message(std::u16string(NotChangedTitle), std::u16string(NotStartedText));
    return {RunOutcome::Failed, false};
  }

  std::u16string ownPassword = password;
  std::u16string answer;
  const Wiper wiper{ownPassword, answer};
  std::u16string lastError;
  bool typed = false;
  bool cancelled = false;
  // sudo went on to the command after the last answer written: it neither complained nor gave up.
  bool answerTaken = false;

  if (child->Running()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(PassPauseMs));
    if (std::u16string line = child->ReadErrorLine(); !line.empty()) lastError = std::move(line);

    // A sudo that needed no password (a NOPASSWD rule) may be done already: nothing to ask.
    while (child->Running()) {
      WipeText(answer);
      if (ownPassword.empty()) {
        answer = dialogs.AskPassword(std::u16string(PasswordTitle), std::u16string(PasswordMessage), u"");
        // Escape, the close box or OK on an empty entry: the user gives no password. sudo is
        // told so by the end of its input, and nothing is saved over the remembered one.
        if (answer.empty()) {
          cancelled = true;
          break;
        }
        typed = true;
      } else {
        answer = ownPassword;
      }
      if (!child->Running()) break;
      child->WriteLine(answer);
      const Reply reply = AwaitReply(*child, services, lastError);
      answerTaken = reply == Reply::Ended && lastError.find(SudoGaveUp) == std::u16string::npos;
      if (reply != Reply::Refused) break;
      dialogs.Message(u"", std::u16string(RejectedText));
      // A remembered password that sudo refuses is stale (the session password changed, or a
      // mistyped one was saved): sending it again would only count more failed attempts. It is
      // forgotten for the rest of the run, and the one typed next is saved in its place.
      WipeText(ownPassword);
    }
  }

  const RunOutcome outcome = Finish(*child, services, std::move(lastError), cancelled);
  // A typed password is kept only once sudo has shown that it took it: a refused one (or another
  // secret typed by mistake) must not stay in the store, to be sent again at the next run. A run
  // that timed out tells nothing: a slow check and a slow pmset look the same.
  if (typed && answerTaken && !answer.empty() && (outcome == RunOutcome::Applied || outcome == RunOutcome::Failed)) {
    (void)SavePassword(services.credentials, answer);
  }
  return {outcome, typed};
}

}  // namespace cadencor

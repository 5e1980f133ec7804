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
// shown the message without it. The prompt is what precedes the complaint in a rejection line.
std::u16string WithoutPrompt(std::u16string line) {
  constexpr std::u16string_view complaint = u"Sorry, try again.";
  const std::u16string& rejection = SudoRejectionLine();
  if (!rejection.ends_with(complaint)) return line;
  const std::u16string_view prompt = std::u16string_view(rejection).substr(0, rejection.size() - complaint.size());
  while (!prompt.empty() && std::u16string_view(line).starts_with(prompt)) line.erase(0, prompt.size());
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

// The dialogue loop ends on the first quiet pass after a write, which is also what a refusal that
// comes late, sudo giving up, or pmset refusing look like. Only the exit status tells them apart.
void ReportFailure(ChildProcess& child, Dialogs& dialogs, std::u16string lastError) {
  child.CloseInput();
  const std::optional<int> status = child.WaitForExit(ExitWaitMs);
  for (std::u16string line = child.ReadErrorLine(); !line.empty(); line = child.ReadErrorLine()) {
    lastError = line;
  }
  // Still running: what it will do is unknown, so nothing is claimed.
  if (!status || *status == 0) return;
  std::u16string text(NotChangedText);
  lastError = WithoutPrompt(std::move(lastError));
  if (!lastError.empty()) text += u"\n" + lastError;
  dialogs.Message(std::u16string(NotChangedTitle), text);
}

}  // namespace

void RunPrivileged(const RunnerServices& services, const std::u16string& arguments, const std::u16string& password) {
  Dialogs& dialogs = services.dialogs;
  if (ParameterCount(services.commandLine) != 0) {
    dialogs.Message(std::u16string(DryRunTitle), std::u16string(DryRunText));
    return;
  }

  StartOptions options;
  options.pipeInput = true;
  options.pipeError = true;
  options.environment = SudoEnvironment();
  const std::unique_ptr<ChildProcess> child = services.launcher.Start(services.program, arguments, options);
  if (!child) {
    dialogs.Message(std::u16string(NotChangedTitle), std::u16string(NotStartedText));
    return;
  }

  std::u16string ownPassword = password;
  std::u16string answer;
  const Wiper wiper{ownPassword, answer};
  std::u16string lastError;
  bool passwordWritten = false;

  while (child->Running()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(PassPauseMs));
    const std::u16string lastLine = child->ReadErrorLine();
    if (!lastLine.empty()) lastError = lastLine;
    if (lastLine == SudoRejectionLine()) {
      dialogs.Message(u"", std::u16string(RejectedText));
    } else if (passwordWritten) {
      break;
    }

    WipeText(answer);
    if (ownPassword.empty()) {
      answer = dialogs.AskPassword(std::u16string(PasswordTitle), std::u16string(PasswordMessage), u"");
      SavePassword(services.credentials, answer);
    } else {
      answer = ownPassword;
    }

    passwordWritten = false;
    if (child->Running()) {
      child->WriteLine(answer);
      passwordWritten = true;
    }
  }

  ReportFailure(*child, dialogs, std::move(lastError));
}

}  // namespace cadencor

#include "privilege/runner.h"

#include <optional>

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
constexpr std::u16string_view NotStartedText =
    u"La programmation n'a pas été modifiée\u00A0: sudo n'a pas pu être lancé.";
constexpr std::u16string_view ProcessSerialPrefix = u"-psn_";
constexpr std::u16string_view LineBreakText =
    u"Un mot de passe ne peut pas contenir de retour à la ligne\u00A0: le taper de nouveau, sur une seule ligne.";

// sudo -S reads the password as one line: a line feed would end it there and hand the rest to the
// command's standard input, as root; a carriage return or a NUL cannot be part of one either.
bool Sendable(const std::u16string& password) {
  return password.find_first_of(std::u16string_view(u"\n\r\0", 3)) == std::u16string::npos;
}

// The parameters after the program's name, less the process serial number macOS may add first.
std::size_t ParameterCount(const std::vector<std::u16string>& commandLine) {
  std::size_t count = commandLine.size();
  if (count > 0 && commandLine.front().starts_with(ProcessSerialPrefix)) --count;
  return count;
}

// sudo's prompt has no line end on a pipe, so whatever comes after a prompt left unanswered lands
// on its line; the user is shown the message without it.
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

bool GaveUp(const std::u16string& line) { return line.find(SudoGaveUp) != std::u16string::npos; }

// How the dialogue with sudo ended.
enum class Dialogue {
  Ended,      // sudo ended, prompting or not
  Cancelled,  // the password dialog gave no password
  Silent,     // sudo neither prompted again nor ended after an answer
  Unheard,    // sudo neither prompted nor ended before any answer
};

struct Ending {
  RunOutcome outcome;
  bool killed = false;
};

// sudo's own failures and pmset's look alike but for their text, and only the exit status tells
// them from success. After a cancelled password dialog the user is told only that nothing changed.
// A sudo still running is asked to end, which it passes on to its command; what either did by
// then is unknown, so nothing is claimed.
Ending Finish(ChildProcess& child, const RunnerServices& services, std::u16string lastError, Dialogue dialogue) {
  // One that never answered is not waited for again; an answered one may still be at work.
  if (dialogue == Dialogue::Unheard) return {RunOutcome::TimedOut, child.Stop(services.stopGraceMs)};
  child.CloseInput();
  const std::optional<int> status = child.WaitForExit(services.exitWaitMs);
  if (!status) return {RunOutcome::TimedOut, child.Stop(services.stopGraceMs)};
  for (std::u16string line = child.ReadErrorLine(); !line.empty(); line = child.ReadErrorLine()) {
    lastError = line;
  }
  if (*status == 0) return {RunOutcome::Applied};
  const bool cancelled = dialogue == Dialogue::Cancelled;
  std::u16string text(NotChangedText);
  lastError = WithoutPrompt(std::move(lastError), services.sudo.prompt);
  if (!cancelled && !lastError.empty()) text += u"\n" + lastError;
  services.dialogs.Message(std::u16string(NotChangedTitle), text);
  return {cancelled || GaveUp(lastError) ? RunOutcome::Refused : RunOutcome::Failed};
}

}  // namespace

bool DryRunAsked(const std::vector<std::u16string>& commandLine) { return ParameterCount(commandLine) != 0; }

RunResult RunPrivileged(const RunnerServices& services, const std::u16string& arguments,
                        const std::u16string& password) {
  Dialogs& dialogs = services.dialogs;
  if (DryRunAsked(services.arguments)) {
    dialogs.Message(std::u16string(DryRunTitle), std::u16string(DryRunText));
    return {RunOutcome::DryRun, false};
  }

  const SudoDialect& dialect = services.sudo;
  StartOptions options;
  options.pipeInput = true;
  options.pipeError = true;
  options.environment = dialect.environment;
  const std::unique_ptr<ChildProcess> child =
      services.processes.Start(dialect.sudo, SudoParameters(dialect.pmset, arguments), options);
  if (!child) {
    dialogs.Message(std::u16string(NotChangedTitle), std::u16string(NotStartedText));
    return {RunOutcome::Failed, false};
  }

  std::u16string ownPassword = password;
  std::u16string answer;
  const Wiper wiper{ownPassword, answer};
  // A remembered password that cannot be a line (kept by an earlier version) is never sent.
  if (!Sendable(ownPassword)) WipeText(ownPassword);
  std::u16string lastError;
  bool typed = false;
  // A password was written and sudo has neither complained nor prompted since.
  bool answerPending = false;
  // sudo went on to the command after the last answer written: it neither prompted again nor
  // gave up.
  bool answerTaken = false;

  // Each wait sleeps on sudo's pipes until it prompts, writes a line or ends, within the bound. A
  // refusal never comes at once (PAM's failure delay, a directory service), so no quiet moment is
  // taken as an answer; other lines (a first-use lecture, the command's complaints) are noted and
  // the wait goes on. A sudo that needs no password (a NOPASSWD rule, credentials it still holds)
  // ends without prompting, and is asked nothing.
  Dialogue dialogue = Dialogue::Ended;
  bool heard = false;  // sudo has said something, or ended
  while (true) {
    const ChildProgress progress =
        child->WaitForErrorLineOrEnd(heard ? services.answerWaitMs : services.firstWordWaitMs, dialect.prompt);
    if (progress != ChildProgress::TimedOut) heard = true;
    if (progress == ChildProgress::ErrorLine) {
      const std::u16string line = child->ReadErrorLine();
      if (!line.empty()) lastError = line;
      if (!answerPending || line != SudoComplaint) continue;
      answerPending = false;
      dialogs.Message(u"", std::u16string(RejectedText));
      // A remembered password that sudo refuses is stale (the session password changed, or a
      // mistyped one was saved): sending it again would only count more failed attempts. It is
      // forgotten for the rest of the run, and the one typed next is saved in its place.
      WipeText(ownPassword);
      continue;
    }
    if (progress == ChildProgress::Ended) {
      answerTaken = answerPending && !GaveUp(lastError);
      break;
    }
    if (progress == ChildProgress::TimedOut) {
      dialogue = answerPending ? Dialogue::Silent : Dialogue::Unheard;
      break;
    }

    // sudo prompts: for the first time, or again after a refusal.
    answerPending = false;
    WipeText(answer);
    if (ownPassword.empty()) {
      answer = dialogs.AskPassword(std::u16string(PasswordTitle), std::u16string(PasswordMessage), u"");
      // A text pasted over several lines is refused, and asked for again: sudo sees none of it.
      while (!answer.empty() && !Sendable(answer)) {
        WipeText(answer);
        dialogs.Message(u"", std::u16string(LineBreakText));
        answer = dialogs.AskPassword(std::u16string(PasswordTitle), std::u16string(PasswordMessage), u"");
      }
      // Escape, the close box or OK on an empty entry: the user gives no password. sudo is
      // told so by the end of its input, and nothing is saved over the remembered one.
      if (answer.empty()) {
        dialogue = Dialogue::Cancelled;
        break;
      }
      typed = true;
    } else {
      answer = ownPassword;
    }
    // sudo may have given up while the dialog was open (a limit of its own): it read nothing.
    if (child->WaitForExit(0)) break;
    (void)child->TakePartialErrorLine();  // the prompt, answered
    child->WriteLine(answer);
    answerPending = true;
    // What sudo said before its prompt (a lecture) is no complaint about what comes next.
    lastError.clear();
  }

  const Ending ending = Finish(*child, services, std::move(lastError), dialogue);
  // A typed password is kept only once sudo has shown that it took it: a refused one (or another
  // secret typed by mistake) must not stay in the store, to be sent again at the next run. A run
  // that timed out tells nothing: a slow check and a slow pmset look the same.
  const bool outcomeTells = ending.outcome == RunOutcome::Applied || ending.outcome == RunOutcome::Failed;
  if (typed && answerTaken && !answer.empty() && outcomeTells) (void)SavePassword(services.credentials, answer);
  return {ending.outcome, typed, ending.killed};
}

}  // namespace cadencor

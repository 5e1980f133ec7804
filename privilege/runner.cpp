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
// Why a run did not change the schedule, for the caller to show under its title.
// The title already says that the schedule did not change: the text says why.
constexpr std::u16string_view CancelledText = u"Aucun mot de passe n'a été donné\u00A0: rien n'a été lancé.";
constexpr std::u16string_view NotStartedText =
    u"La programmation n'a pas été modifiée\u00A0: sudo n'a pas pu être lancé.";
constexpr std::u16string_view NotAdministratorText =
    u"Ce compte ne peut pas modifier la programmation de ce Mac\u00A0: il n'est pas administrateur.";
constexpr std::u16string_view CommandNotAllowedText =
    u"Ce compte ne peut pas modifier la programmation de ce Mac\u00A0: les règles de sudo ne lui permettent pas "
    u"de lancer pmset.";
constexpr std::u16string_view NothingAllowedText =
    u"Ce compte ne peut pas modifier la programmation de ce Mac\u00A0: les règles de sudo ne lui permettent "
    u"aucune commande d'administrateur.";
constexpr std::u16string_view GaveUpText =
    u"Le mot de passe a été refusé trop de fois\u00A0: sudo a cessé de le demander.";
constexpr std::u16string_view PasswordTimedOutText =
    u"sudo a cessé d'attendre le mot de passe avant de le recevoir\u00A0: appuyer de nouveau sur "
    u"«\u00A0Appliquer\u00A0» "
    u"pour le donner.";
constexpr std::u16string_view CommandRefusedText = u"pmset a refusé la programmation demandée.";
constexpr std::u16string_view SudoFailedText = u"sudo a signalé une erreur.";
constexpr std::u16string_view SilentFailureText = u"La modification a échoué sans explication.";
constexpr std::u16string_view ProcessSerialPrefix = u"-psn_";
constexpr std::u16string_view LineBreakText =
    u"Un mot de passe ne peut pas contenir de retour à la ligne\u00A0: le taper de nouveau, sur une seule ligne.";
constexpr std::u16string_view NulText =
    u"Un mot de passe ne peut pas contenir de caractère nul\u00A0: le taper de nouveau.";
constexpr std::u16string_view TooLongText =
    u"Ce mot de passe est plus long que ce que sudo peut lire\u00A0: le taper de nouveau, sans rien de plus.";

// Why sudo -S cannot be given password, as the user is told; empty when it can. It reads the
// password as one line: a line feed or a carriage return would end it there and hand the rest to
// the command's standard input, as root; a NUL would end the password it checks; and it reads
// past the longest line it takes as another try, counted as one more failed attempt.
std::u16string_view Unsendable(const std::u16string& password, const SudoDialect& dialect) {
  if (password.find_first_of(u"\n\r") != std::u16string::npos) return LineBreakText;
  if (password.find(u'\0') != std::u16string::npos) return NulText;
  if (Utf8Size(password) + 1 > dialect.passwordLineBytes) return TooLongText;
  return {};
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

// How the dialogue with sudo ended.
enum class Dialogue {
  Ended,      // sudo ended, prompting or not
  Cancelled,  // the password dialog gave no password
  Silent,     // sudo neither prompted again nor ended after an answer
  Unheard,    // sudo neither prompted nor ended before any answer
};

// What one sudo was told and said. The passwords outlive one sudo: a second one, started after
// the first stopped waiting, is given what was typed for the first.
struct Conversation {
  std::u16string ownPassword;  // the remembered password, or the one typed, while it may be sent
  std::u16string answer;       // the last one written, or typed to be
  bool typed = false;          // a password was typed in this run
  // Per sudo started, since the last answer written:
  std::u16string lastError;
  // sudo said it stopped waiting for the password: whatever it says after (how many tries it
  // refused), it never read the last one.
  bool passwordTimedOut = false;
  Dialogue dialogue = Dialogue::Ended;
  // A password was written and sudo has neither complained nor prompted since.
  bool answerPending = false;
};

// Why sudo did not run the command, as the user is told it; empty when it ran or may have.
std::u16string_view RefusalText(SudoRefusal refusal) {
  switch (refusal) {
    case SudoRefusal::NotInSudoers:
      return NotAdministratorText;
    case SudoRefusal::CommandNotAllowed:
      return CommandNotAllowedText;
    case SudoRefusal::NothingAllowed:
      return NothingAllowedText;
    case SudoRefusal::GaveUp:
      return GaveUpText;
    case SudoRefusal::PasswordTimedOut:
      return PasswordTimedOutText;
    case SudoRefusal::None:
      break;
  }
  return {};
}

// Notes a line sudo wrote: the last one, shown without the prompt whose line it may have landed
// on, and whether it said it stopped waiting for the password.
void Note(Conversation& talk, const std::u16string& line, const std::u16string& prompt) {
  std::u16string text = WithoutPrompt(line, prompt);
  if (text.empty()) return;
  if (SudoRefusalOf(text) == SudoRefusal::PasswordTimedOut) talk.passwordTimedOut = true;
  talk.lastError = std::move(text);
}

// Talks with one sudo until it ends, the user gives no password, or a wait runs out.
void Converse(ChildProcess& child, const RunnerServices& services, Conversation& talk) {
  Dialogs& dialogs = services.dialogs;
  const SudoDialect& dialect = services.sudo;
  talk.lastError.clear();
  talk.passwordTimedOut = false;
  talk.dialogue = Dialogue::Ended;
  talk.answerPending = false;
  // Each wait sleeps on sudo's pipes until it prompts, writes a line or ends, within the bound. A
  // refusal never comes at once (PAM's failure delay, a directory service), so no quiet moment is
  // taken as an answer; other lines (a first-use lecture, the command's complaints) are noted and
  // the wait goes on. A sudo that needs no password (a NOPASSWD rule, credentials it still holds)
  // ends without prompting, and is asked nothing.
  bool heard = false;  // sudo has said something, or ended
  while (true) {
    const ChildProgress progress =
        child.WaitForErrorLineOrEnd(heard ? services.answerWaitMs : services.firstWordWaitMs, dialect.prompt);
    if (progress != ChildProgress::TimedOut) heard = true;
    if (progress == ChildProgress::ErrorLine) {
      const std::u16string line = child.ReadErrorLine();
      Note(talk, line, dialect.prompt);
      if (!talk.answerPending || line != SudoComplaint) continue;
      talk.answerPending = false;
      dialogs.Message(u"", std::u16string(RejectedText));
      // A remembered password that sudo refuses is stale (the session password changed, or a
      // mistyped one was saved): sending it again would only count more failed attempts. It is
      // forgotten for the rest of the run, and the one typed next is saved in its place. A
      // refused answer is never given again either, not even to a sudo started once more after
      // this one stopped waiting (while the message was open, say).
      WipeText(talk.ownPassword);
      WipeText(talk.answer);
      continue;
    }
    if (progress == ChildProgress::Ended) return;
    if (progress == ChildProgress::TimedOut) {
      talk.dialogue = talk.answerPending ? Dialogue::Silent : Dialogue::Unheard;
      return;
    }

    // sudo prompts: for the first time, or again after a refusal.
    talk.answerPending = false;
    WipeText(talk.answer);
    if (talk.ownPassword.empty()) {
      talk.answer = dialogs.AskPassword(std::u16string(PasswordTitle), std::u16string(PasswordMessage), u"");
      // A text pasted over several lines, or one longer than sudo reads, is refused, and asked for
      // again: sudo sees none of it.
      for (std::u16string_view why = Unsendable(talk.answer, dialect); !talk.answer.empty() && !why.empty();
           why = Unsendable(talk.answer, dialect)) {
        WipeText(talk.answer);
        dialogs.Message(u"", std::u16string(why));
        talk.answer = dialogs.AskPassword(std::u16string(PasswordTitle), std::u16string(PasswordMessage), u"");
      }
      // Escape, the close box or OK on an empty entry: the user gives no password. sudo is
      // told so by the end of its input, and nothing is saved over the remembered one.
      if (talk.answer.empty()) {
        talk.dialogue = Dialogue::Cancelled;
        return;
      }
      talk.typed = true;
    } else {
      talk.answer = talk.ownPassword;
    }
    // sudo may have given up while the dialog was open (its passwd_timeout): it read nothing.
    if (child.WaitForExit(0)) return;
    (void)child.TakePartialErrorLine();  // the prompt, answered
    child.WriteLine(talk.answer);
    talk.answerPending = true;
    // What sudo said before its prompt (a lecture) is no complaint about what comes next.
    talk.lastError.clear();
    talk.passwordTimedOut = false;
  }
}

struct Ending {
  RunOutcome outcome = RunOutcome::Failed;
  bool killed = false;
  bool commandRan = false;
  std::u16string reason{};
  SudoRefusal refusal = SudoRefusal::None;
};

// sudo's own failures and pmset's look alike but for their text, and only the exit status tells
// them from success. After a cancelled password dialog the user is told only that nothing changed.
// A sudo still running is asked to end, which it passes on to its command; what either did by
// then is unknown, so nothing is claimed.
Ending Finish(ChildProcess& child, const RunnerServices& services, Conversation& talk) {
  // One that never answered is not waited for again; an answered one may still be at work.
  if (talk.dialogue == Dialogue::Unheard) {
    return {.outcome = RunOutcome::TimedOut, .killed = child.Stop(services.stopGraceMs), .commandRan = true};
  }
  child.CloseInput();
  const std::optional<int> status = child.WaitForExit(services.exitWaitMs);
  if (!status) return {.outcome = RunOutcome::TimedOut, .killed = child.Stop(services.stopGraceMs), .commandRan = true};
  for (std::u16string line = child.ReadErrorLine(); !line.empty(); line = child.ReadErrorLine()) {
    Note(talk, line, services.sudo.prompt);
  }
  const std::u16string& line = talk.lastError;
  const SudoRefusal refusal = talk.passwordTimedOut ? SudoRefusal::PasswordTimedOut : SudoRefusalOf(line);
  if (*status == 0) return {.outcome = RunOutcome::Applied, .commandRan = true};
  if (talk.dialogue == Dialogue::Cancelled)
    return {.outcome = RunOutcome::Refused, .reason = std::u16string(CancelledText)};
  if (refusal != SudoRefusal::None) {
    return {.outcome = RunOutcome::Refused, .reason = std::u16string(RefusalText(refusal)), .refusal = refusal};
  }
  // A line of sudo's own that says nothing listed, or the command's: the line after a French
  // sentence. sudo says such things before the command, which it then did not run.
  if (line.empty())
    return {.outcome = RunOutcome::Failed, .commandRan = true, .reason = std::u16string(SilentFailureText)};
  const bool sudos = line.starts_with(SudoOwnLine);
  return {.outcome = RunOutcome::Failed,
          .commandRan = !sudos,
          .reason = std::u16string(sudos ? SudoFailedText : CommandRefusedText) + u"\n" + line};
}

}  // namespace

bool DryRunAsked(const std::vector<std::u16string>& commandLine) { return ParameterCount(commandLine) != 0; }

RunResult RunPrivileged(const RunnerServices& services, const std::u16string& arguments,
                        const std::u16string& password) {
  Dialogs& dialogs = services.dialogs;
  if (DryRunAsked(services.arguments)) {
    dialogs.Message(std::u16string(DryRunTitle), std::u16string(DryRunText));
    return {.outcome = RunOutcome::DryRun};
  }

  const SudoDialect& dialect = services.sudo;
  StartOptions options;
  options.pipeInput = true;
  options.pipeError = true;
  options.environment = dialect.environment;
  Conversation talk;
  talk.ownPassword = password;
  const Wiper wiper{talk.ownPassword, talk.answer};
  // A remembered password that sudo could not take (kept by an earlier version) is never sent.
  if (!Unsendable(talk.ownPassword, dialect).empty()) WipeText(talk.ownPassword);

  Ending ending;
  for (int start = 0; start < 2; ++start) {
    const std::unique_ptr<ChildProcess> child =
        services.processes.Start(dialect.sudo, SudoParameters(dialect.pmset, arguments), options);
    if (!child) {
      return {.outcome = RunOutcome::Failed, .passwordTyped = talk.typed, .reason = std::u16string(NotStartedText)};
    }
    Converse(*child, services, talk);
    ending = Finish(*child, services, talk);
    // sudo stopped waiting while the password was being typed, and never read it: it is started
    // once more, and given it at its prompt. The first refused before running anything, so the
    // command still runs at most once.
    if (ending.refusal != SudoRefusal::PasswordTimedOut || talk.answer.empty()) break;
    talk.ownPassword = talk.answer;
  }
  // A typed password is kept only once sudo has shown that it took it and went on to the
  // command: a refused one (or another secret typed by mistake), or one whose account may not
  // run the command, must not stay in the store, to be sent again at the next run. A run that
  // timed out tells nothing: a slow check and a slow pmset look the same.
  const bool wentOn =
      ending.outcome == RunOutcome::Applied || (ending.outcome == RunOutcome::Failed && ending.commandRan);
  if (talk.typed && talk.answerPending && !talk.answer.empty() && wentOn) {
    (void)SavePassword(services.credentials, talk.answer);
  }
  return {.outcome = ending.outcome,
          .passwordTyped = talk.typed,
          .killed = ending.killed,
          .commandRan = ending.commandRan,
          .reason = std::move(ending.reason)};
}

}  // namespace cadencor

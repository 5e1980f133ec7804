#include "app/shell.h"

#include "app/checks.h"
#include "app/identifiers.h"
#include "app/main_window.h"
#include "app/main_window_texts.h"
#include "base/text.h"
#include "privilege/password_store.h"
#include "privilege/runner.h"
#include "schedule/profile.h"
#include "schedule/read_back.h"
#include "schedule/reader.h"
#include "schedule/writer.h"
#include "secondary_windows/about_window.h"
#include "secondary_windows/settings_window.h"

#include <utility>

namespace cadencor {

namespace {

// The program's reverse-DNS name, as the macOS bundle carries it.
constexpr std::u16string_view BundleIdentifier = u"" CADENCOR_BUNDLE_IDENTIFIER;

// The credential store is asked only once a run needs the password, so a slow or silent store
// holds up "Appliquer" (under the wait cursor), never the window.
const std::u16string& RememberedPassword(Program& program) {
  if (!program.passwordRead) {
    Services& services = program.services;
    PasswordSource source = PasswordSource::None;
    program.rememberedPassword =
        LoadPassword(services.credentials, services.files, program.configFile, ConfigMask(), &source);
    program.passwordFromConfigFile = source == PasswordSource::ConfigFile;
    program.passwordRead = true;
  }
  return program.rememberedPassword;
}

// The program's copy of the remembered password, dropped for the rest of the run and settled, so
// that no later read of the store brings it back: after the erase button, and after a run that
// pmset never saw (the next "Appliquer" then asks rather than sending again what sudo has just
// been given; the stored entry stays until sudo takes a typed one).
void DropRememberedPassword(Program& program) {
  WipeText(program.rememberedPassword);
  program.passwordRead = true;
  program.passwordFromConfigFile = false;
}

// The wait cursor for the whole apply path. Dialogs are shown with the usual pointer, and the
// wait cursor comes back once each is dismissed, as the run goes on.
class BusyApply final : public Dialogs {
 public:
  BusyApply(Toolkit& toolkit, Dialogs& dialogs) : toolkit_(toolkit), dialogs_(dialogs) { toolkit_.SetBusy(true); }
  ~BusyApply() override { toolkit_.SetBusy(false); }
  BusyApply(const BusyApply&) = delete;
  BusyApply& operator=(const BusyApply&) = delete;

  void Message(const std::u16string& title, const std::u16string& text) override {
    toolkit_.SetBusy(false);
    dialogs_.Message(title, text);
    toolkit_.SetBusy(true);
  }
  std::u16string AskPassword(const std::u16string& title, const std::u16string& message,
                             const std::u16string& initial) override {
    toolkit_.SetBusy(false);
    std::u16string answer = dialogs_.AskPassword(title, message, initial);
    toolkit_.SetBusy(true);
    return answer;
  }
  int Ask(const Question& question) override {
    toolkit_.SetBusy(false);
    const int answer = dialogs_.Ask(question);
    toolkit_.SetBusy(true);
    return answer;
  }
  std::optional<std::u16string> AskSavePath(const std::u16string& title, const std::u16string& fileName) override {
    toolkit_.SetBusy(false);
    std::optional<std::u16string> path = dialogs_.AskSavePath(title, fileName);
    toolkit_.SetBusy(true);
    return path;
  }

 private:
  Toolkit& toolkit_;
  Dialogs& dialogs_;
};

// What the window's three boxes hold; the type counts only while its row is ticked.
BoxChoices ReadBoxes(Program& program) {
  BoxChoices boxes{BoxDays(program, GadgetWakeDays), BoxDays(program, GadgetOffDays), {}};
  if (program.schedule.offEnabled) boxes.offType = program.services.toolkit.Text(GadgetOffType);
  return boxes;
}

// pmset, and macOS's stored schedule behind its "Some days".
ScheduleSources SourcesOf(Services& services) {
  return {services.processes, services.platform.sudo.pmset, services.storedSchedule,
          services.platform.storedSchedulePath};
}

// The window as the checks before "Appliquer" and "Exporter" see it.
WindowChoices ChoicesOf(const Program& program, const BoxChoices& boxes) {
  return {program.schedule, boxes, program.wakeTimeValid, program.offTimeValid, program.scheduleReadable};
}

// False, once the user has been told what is wrong, when the command cannot go on.
bool Check(Program& program, WindowAction action, const BoxChoices& boxes) {
  const std::optional<WindowProblem> problem = FindProblem(action, ChoicesOf(program, boxes));
  if (!problem) return true;
  TellProblem(program.services.dialogs, *problem);
  // Back in the window, the focus is where the user has to mend it.
  if (const std::optional<ObjectId> gadget = GadgetToMend(*problem)) program.services.toolkit.SetFocus(*gadget);
  return false;
}

std::u16string WriteFailureText(const WriteError& error) {
  switch (error.failure) {
    case WriteFailure::NoPermission:
      return main_texts::NoPermissionText;
    case WriteFailure::ReadOnlyFile:
      return main_texts::ReadOnlyFileText;
    case WriteFailure::ReadOnlyVolume:
      return main_texts::ReadOnlyVolumeText;
    case WriteFailure::DiskFull:
      return main_texts::DiskFullText;
    case WriteFailure::NameTooLong:
      return main_texts::NameTooLongText;
    case WriteFailure::NoFolder:
      return main_texts::NoFolderText;
    case WriteFailure::Other:
      break;
  }
  return error.systemText;
}

// The window's rows as "Appliquer" would send them, saved as a configuration profile for other
// Macs; nothing runs, and this Mac is not changed.
void ExportProfile(Program& program) {
  Services& services = program.services;
  const BoxChoices boxes = ReadBoxes(program);
  if (!Check(program, WindowAction::Export, boxes)) return;
  const std::optional<std::u16string> path =
      services.dialogs.AskSavePath(main_texts::ExportDialogTitle, std::u16string(ProfileFileName));
  if (!path) return;
  ScheduleState exported = program.schedule;
  TakeBoxes(boxes, exported);
  const ProfileIds ids{std::u16string(BundleIdentifier), services.uuids.New(), services.uuids.New()};
  if (const std::optional<WriteError> failure = services.files.WriteWhole(*path, BuildProfile(exported, ids))) {
    services.dialogs.Message(main_texts::ExportFailedTitle, main_texts::ExportFailedText + WriteFailureText(*failure));
  }
}

void AddLine(std::u16string& text, std::u16string_view line) {
  if (!text.empty()) text += u'\n';
  text += line;
}

// After a run that may have changed the machine, from pmset's listing read again: the user is told
// whether it holds what was asked, and what it holds now.
void TellWhatHolds(Program& program, const ScheduleState& written, Dialogs& dialogs, const RunResult& run,
                   const CollectedSchedule& read, const ScheduleState& held) {
  Services& services = program.services;
  const bool timedOut = run.outcome == RunOutcome::TimedOut;
  std::u16string title;
  std::u16string text = run.reason;
  if (timedOut) {
    title = main_texts::NotVerifiedTitle;
    // A killed sudo leaves its command running: what is read now may change again.
    AddLine(text, run.killed ? main_texts::KilledText : main_texts::TimedOutText);
  }
  if (!read.readable) {
    title = main_texts::NotVerifiedTitle;
    AddLine(text, main_texts::NotReadBackText);
    if (!read.lastError.empty()) AddLine(text, read.lastError);
  } else {
    if (!timedOut) {
      const bool holds = HoldsWritten(written, held);
      title = holds ? main_texts::SavedTitle : main_texts::NotAppliedTitle;
      if (!holds) AddLine(text, main_texts::NotAppliedText);
    }
    for (const std::u16string& line : ScheduleLines(held, services.dates.Now())) AddLine(text, line);
    // Nothing is refused for it: the user may mean it.
    if (const Days missed = MissedStartDays(held)) {
      AddLine(text, main_texts::MissedStartText + TimeText(held.wakeHour, held.wakeMinute) +
                        main_texts::MissedStartTextEnd + DaysInWords(missed) + main_texts::MissedStartTextClose);
    }
  }
  dialogs.Message(title, text);
}

// Asks "Revenir" (the default, and the close box) or "Remplacer"; true for "Remplacer".
bool AskReplace(Dialogs& dialogs, std::u16string title, std::u16string text) {
  const Question question{std::move(title),
                          std::move(text),
                          {std::u16string(main_texts::GoBack), std::u16string(main_texts::ReplaceType)},
                          0,
                          0};
  return dialogs.Ask(question) == 1;
}

// Reads the Mac's schedule again just before the run and, when it is no longer the one the
// window was built from (set meanwhile in a terminal, by another program or a second copy of
// Cadencor), asks whether to replace it, naming what it holds now; true to go on. "Revenir" keeps
// the window as the user left it, and the next press compares with what the Mac now holds.
// "Remplacer" reads once more: a schedule changed again while the question was open is asked
// about again, naming what it has become. A schedule that cannot be read is said, and asked
// about too. before is what the Mac held just before the run, when it could be read.
bool AskIfChangedMeanwhile(Program& program, Dialogs& dialogs, std::optional<ScheduleState>& before) {
  Services& services = program.services;
  if (!program.scheduleReadable || DryRunAsked(services.arguments)) return true;
  ScheduleState named = program.scheduleRead;
  for (;;) {
    ScheduleState now;
    const CollectedSchedule read = ReadSchedule(SourcesOf(services), now);
    if (!read.readable) {
      before.reset();
      std::u16string text(main_texts::NotReadAgainText);
      if (!read.lastError.empty()) AddLine(text, read.lastError);
      text += main_texts::NotReadAgainChoice;
      return AskReplace(dialogs, main_texts::NotReadAgainTitle, text);
    }
    before = now;
    if (SameSchedule(now, named)) return true;
    std::u16string text(main_texts::ChangedMeanwhileText);
    for (const std::u16string& line : ScheduleLines(now, std::nullopt)) AddLine(text, line);
    text += main_texts::ChangedMeanwhileChoice;
    if (!AskReplace(dialogs, main_texts::ChangedMeanwhileTitle, text)) {
      program.scheduleRead = now;
      return false;
    }
    named = now;
  }
}

// After a run that was refused or failed, from pmset's listing read again: when the Mac holds what
// it held before the run, or sudo never ran pmset, the user is told why nothing changed, and
// gets the window back as they left it (true); a schedule that another changed meanwhile is named,
// and the next press compares with it. Otherwise pmset may have done part of its work: false,
// and the user is to be told what holds now.
bool TellIfNothingChanged(Program& program, const std::optional<ScheduleState>& before, Dialogs& dialogs,
                          const RunResult& run, bool readable, const ScheduleState& held) {
  const bool same = readable && before && SameSchedule(held, *before);
  if (!same && run.commandRan) return false;
  std::u16string text = run.reason;
  if (readable && before) {
    if (!same) {
      AddLine(text, main_texts::NowHoldsText);
      for (const std::u16string& line : ScheduleLines(held, std::nullopt)) AddLine(text, line);
    }
    program.scheduleRead = held;
  }
  dialogs.Message(main_texts::NotChangedTitle, text);
  return true;
}

// The apply path; false sends the user back to the window as it was, edits kept.
bool Apply(Program& program) {
  Services& services = program.services;
  Toolkit& toolkit = services.toolkit;
  const BoxChoices boxes = ReadBoxes(program);
  if (!Check(program, WindowAction::Apply, boxes)) return false;
  const ApplyAnswers answers = ConfirmApply(services.dialogs, ChoicesOf(program, boxes));
  if (!answers.go) return false;
  BusyApply dialogs(toolkit, services.dialogs);
  std::optional<ScheduleState> before;
  if (!AskIfChangedMeanwhile(program, dialogs, before)) return false;
  const RunnerServices runner{services.processes, dialogs, services.credentials, services.arguments,
                              services.platform.sudo};
  // The window keeps its own record until the run has changed something.
  ScheduleState written = program.schedule;
  if (answers.replaceWakeType) written.wakeKeyword = WakeKeywordWritten;
  RunResult run;
  ApplySchedule(boxes, written, [&](const std::u16string& arguments) {
    run = RunPrivileged(runner, arguments, RememberedPassword(program));
  });
  // The password dialog was ended, sudo refused the password or the account: pmset never ran,
  // and the program's copy of the password is not sent again. The user may try again.
  if (run.outcome == RunOutcome::Refused) DropRememberedPassword(program);
  // sudo took the password of the old scrambled file: it goes into the store, and the file goes.
  if (run.outcome == RunOutcome::Applied && !run.passwordTyped && program.passwordFromConfigFile &&
      !program.rememberedPassword.empty()) {
    MovePasswordToStore(services.credentials, services.files, program.configFile, program.rememberedPassword);
  }
  // A dry run has said so already, and changed nothing. Any other is checked: pmset lists the
  // schedule again.
  if (run.outcome == RunOutcome::DryRun) return true;
  ScheduleState held;
  const CollectedSchedule read = ReadSchedule(SourcesOf(services), held);
  // A refusal, or a run that changed nothing: the reason, then the window as it was.
  if ((run.outcome == RunOutcome::Refused || run.outcome == RunOutcome::Failed) &&
      TellIfNothingChanged(program, before, dialogs, run, read.readable, held)) {
    return false;
  }
  TellWhatHolds(program, written, dialogs, run, read, held);
  return true;
}

int EndSequence(Program& program) {
  program.services.toolkit.End();
  return 0;
}

void DispatchClose(Program& program, ObjectId window);

void DispatchMenu(Program& program, ObjectId item) {
  Services& services = program.services;
  if (item == MenuAbout) {
    OpenAboutWindow(services.toolkit, services.dates);  // nothing later needs its handles
  } else if (item == MenuSettings) {
    program.erasePasswordButtons.insert(
        OpenSettingsWindow(services.toolkit, services.platform.credentialStore).erasePassword);
  } else if (item == MenuExportProfile) {
    ExportProfile(program);
  } else if (item == MenuClose) {
    DispatchClose(program, services.toolkit.ActiveWindow());
  } else if (item == MenuQuit) {
    program.quitFlag = true;
  }
}

// The window whose close button was pressed, which need not be the active one: on macOS a
// window in the background can be closed without being brought forward.
void DispatchClose(Program& program, ObjectId window) {
  Toolkit& toolkit = program.services.toolkit;
  if (window == NoWindow) window = toolkit.ActiveWindow();
  if (program.daysWindow && window == program.daysWindow->handles.window) {
    CloseDaysWindow(program, false);
  } else if (window == WindowMain) {
    program.quitFlag = true;
  } else if (window != NoWindow) {
    toolkit.CloseWindow(window);
  }
}

bool DispatchGadget(Program& program, const Event& event) {
  const ObjectId gadget = event.object;
  if (HandleDaysWindow(program, gadget)) return true;
  if (program.erasePasswordButtons.count(gadget) != 0) {
    Services& services = program.services;
    ForgetPassword(services.dialogs, services.credentials, services.files, program.configFile,
                   program.rememberedPassword);
    DropRememberedPassword(program);
  } else if (gadget == GadgetApply) {
    return false;
  } else if (gadget == GadgetCancel) {
    program.quitFlag = true;
  } else if (gadget == GadgetWakeEnable) {
    ToggleWakeEvent(program);
  } else if (gadget == GadgetOffEnable) {
    ToggleOffEvent(program);
  } else if (gadget == GadgetWakeTime) {
    HandleWakeTime(program, event.type);
  } else if (gadget == GadgetOffTime) {
    HandleOffTime(program, event.type);
  } else if (gadget == GadgetWakeDays || gadget == GadgetOffDays) {
    HandleDayBox(program, gadget);
  }
  return true;
}

}  // namespace

bool DispatchEvent(Program& program, const Event& event) {
  switch (event.kind) {
    case EventKindMenu:
      DispatchMenu(program, event.object);
      break;
    case EventKindClose:
      DispatchClose(program, event.object);
      break;
    case EventKindGadget:
      return DispatchGadget(program, event);
    default:
      break;
  }
  return true;
}

int RunProgram(Program& program) {
  Services& services = program.services;
  program.configFile = SetUpConfigPaths(services.files);
  program.quitFlag = false;
  const CollectedSchedule read = ReadSchedule(SourcesOf(services), program.schedule);
  program.scheduleReadable = read.readable;
  program.scheduleRead = program.schedule;
  // Both rows would show unticked, and "Appliquer" would replace whatever the machine has.
  if (!read.readable) {
    std::u16string text(main_texts::UnreadableText);
    if (!read.lastError.empty()) text += u"\n" + read.lastError;
    services.dialogs.Message(main_texts::UnreadableTitle, text);
  }
  if (!OpenMainWindow(program)) return EndSequence(program);

  while (!program.quitFlag) {
    const Event event = services.toolkit.WaitEvent();
    if (DispatchEvent(program, event)) continue;
    if (Apply(program)) {
      services.toolkit.CloseWindow(WindowMain);
      program.quitFlag = true;
    }
  }
  return EndSequence(program);
}

}  // namespace cadencor

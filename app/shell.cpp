#include "app/shell.h"

#include "app/identifiers.h"
#include "app/main_window.h"
#include "app/main_window_texts.h"
#include "privilege/password_store.h"
#include "privilege/runner.h"
#include "schedule/reader.h"
#include "schedule/writer.h"
#include "windows/about_window.h"
#include "windows/settings_window.h"

namespace cadencor {

namespace {

// The credential store is asked only once a run needs the password, so a slow or silent store
// holds up "Appliquer" (under the wait cursor), never the window.
const std::u16string& RememberedPassword(Program& program) {
  if (!program.passwordRead) {
    Services& services = program.services;
    program.rememberedPassword = LoadPassword(services.credentials, services.files, program.configFile, ConfigMask());
    program.passwordRead = true;
  }
  return program.rememberedPassword;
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

 private:
  Toolkit& toolkit_;
  Dialogs& dialogs_;
};

// The apply path; false sends the user back to the window without running anything.
bool Apply(Program& program) {
  if (!CheckTypedTimes(program)) return false;
  Services& services = program.services;
  Toolkit& toolkit = services.toolkit;
  BoxLabels boxes{toolkit.Text(GadgetWakeDays), toolkit.Text(GadgetOffDays), {}};
  if (program.schedule.offEnabled) boxes.offType = toolkit.Text(GadgetOffType);
  BusyApply dialogs(toolkit, services.dialogs);
  const RunnerServices runner{services.processes, dialogs, services.credentials, services.arguments,
                              services.platform.sudo};
  const bool ran = ApplySchedule(boxes, program.schedule, runner.dialect.pmset, [&](const std::u16string& arguments) {
    RunPrivileged(runner, arguments, RememberedPassword(program));
  });
  if (!ran) dialogs.Message(main_texts::NoTypeTitle, main_texts::NoTypeText);
  return ran;
}

int EndSequence(Program& program) {
  program.services.toolkit.End();
  return 0;
}

void DispatchMenu(Program& program, ObjectId item) {
  Services& services = program.services;
  if (item == MenuAbout) {
    OpenAboutWindow(services.toolkit, services.dates);  // nothing later needs its handles
  } else if (item == MenuSettings) {
    program.erasePasswordButton = OpenSettingsWindow(services.toolkit, services.platform.credentialStore).erasePassword;
  } else if (item == MenuQuit) {
    program.quitFlag = true;
  }
}

void DispatchClose(Program& program) {
  Toolkit& toolkit = program.services.toolkit;
  const ObjectId active = toolkit.ActiveWindow();
  if (active == WindowMain) {
    program.quitFlag = true;
  } else if (active != NoWindow) {
    toolkit.CloseWindow(active);
  }
}

bool DispatchGadget(Program& program, const Event& event) {
  const ObjectId gadget = event.object;
  if (program.erasePasswordButton && gadget == *program.erasePasswordButton) {
    ForgetPassword(program.services.dialogs, program.rememberedPassword);
    program.passwordRead = true;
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
      DispatchClose(program);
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
  const CollectedSchedule read = ReadSchedule(services.processes, services.platform.sudo.pmset, program.schedule);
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

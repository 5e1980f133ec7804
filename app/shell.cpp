#include "app/shell.h"

#include "app/identifiers.h"
#include "app/main_window.h"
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
  Services& services = program.services;
  BusyApply dialogs(services.toolkit, services.dialogs);
  const RunnerServices runner{services.processes, dialogs, services.credentials, services.arguments};
  return ApplySchedule(services.toolkit, dialogs, program.schedule, [&](const std::u16string& arguments) {
    RunPrivileged(runner, arguments, RememberedPassword(program));
  });
}

int EndSequence(Program& program) {
  program.services.toolkit.End();
  return 0;
}

void DispatchMenu(Program& program, ObjectId item) {
  if (item == MenuAbout) {
    OpenAboutWindow(program);
  } else if (item == MenuSettings) {
    OpenSettingsWindow(program);
  } else if (item == MenuQuit) {
    program.quitFlag = 1;
  }
}

void DispatchClose(Program& program) {
  Toolkit& toolkit = program.services.toolkit;
  const ObjectId active = toolkit.ActiveWindow();
  if (active == WindowMain) {
    program.quitFlag = 1;
  } else if (active != NoWindow) {
    toolkit.CloseWindow(active);
  }
}

bool DispatchGadget(Program& program, ObjectId gadget) {
  if (program.erasePasswordButton && gadget == *program.erasePasswordButton) {
    ForgetPassword(program.services.dialogs, program.rememberedPassword);
    program.passwordRead = true;
  } else if (gadget == GadgetApply) {
    return false;
  } else if (gadget == GadgetCancel) {
    program.quitFlag = 1;
  } else if (gadget == GadgetWakeEnable) {
    ToggleWakeEvent(program);
  } else if (gadget == GadgetOffEnable) {
    ToggleOffEvent(program);
  } else if (gadget == GadgetWakeTime) {
    HandleWakeTime(program, program.event.type);
  } else if (gadget == GadgetOffTime) {
    HandleOffTime(program, program.event.type);
  }
  return true;
}

}  // namespace

bool DispatchEvent(Program& program, const Event& event) {
  program.event = event;
  switch (event.kind) {
    case EventKindMenu:
      DispatchMenu(program, event.object);
      break;
    case EventKindClose:
      DispatchClose(program);
      break;
    case EventKindGadget:
      return DispatchGadget(program, event.object);
    default:
      break;
  }
  return true;
}

int RunProgram(Program& program) {
  Services& services = program.services;
  SetUpConfigPaths(services.files, program.configDirectory, program.configFile);
  program.rowBaseY = 50;
  program.quitFlag = 0;
  ReadSchedule(services.processes, program.schedule);
  if (!OpenMainWindow(program)) return EndSequence(program);

  while (program.quitFlag != 1) {
    const Event event = services.toolkit.WaitEvent();
    if (DispatchEvent(program, event)) continue;
    if (Apply(program)) {
      services.toolkit.CloseWindow(WindowMain);
      program.quitFlag = 1;
    }
  }
  return EndSequence(program);
}

}  // namespace cadencor

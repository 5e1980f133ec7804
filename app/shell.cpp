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

constexpr std::u16string_view UnreadableTitle = u"Programmation illisible";
constexpr std::u16string_view UnreadableText = u"La programmation actuelle n'a pas pu être lue.";

// The apply path; false sends the user back to the window without running anything.
bool Apply(Program& program) {
  if (!CheckTypedTimes(program)) return false;
  Services& services = program.services;
  const RunnerServices runner{services.processes, services.dialogs, services.credentials, services.arguments,
                              services.platform.sudo};
  return ApplySchedule(services.toolkit, services.dialogs, program.schedule, runner.dialect.pmset,
                       [&](const std::u16string& arguments) {
                         RunPrivileged(runner, arguments, program.rememberedPassword);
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
  program.rememberedPassword = LoadPassword(services.credentials, services.files, program.configFile, ConfigMask());
  const CollectedSchedule read = ReadSchedule(services.processes, services.platform.sudo.pmset, program.schedule);
  // Both rows would show unticked, and "Appliquer" would replace whatever the machine has.
  if (!read.readable) {
    std::u16string text(UnreadableText);
    if (!read.lastError.empty()) text += u"\n" + read.lastError;
    services.dialogs.Message(std::u16string(UnreadableTitle), text);
  }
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

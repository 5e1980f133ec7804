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

// The apply path; false sends the user back to the window without running anything.
bool Apply(Program& program) {
  if (!CheckTypedTimes(program)) return false;
  Services& services = program.services;
  Toolkit& toolkit = services.toolkit;
  BoxLabels boxes{toolkit.Text(GadgetWakeDays), toolkit.Text(GadgetOffDays), {}};
  if (program.schedule.offEnabled) boxes.offType = toolkit.Text(GadgetOffType);
  const RunnerServices runner{services.processes, services.dialogs, services.credentials, services.arguments,
                              ThisSystemSudoDialect()};
  const bool ran = ApplySchedule(boxes, program.schedule, runner.dialect.pmset, [&](const std::u16string& arguments) {
    RunPrivileged(runner, arguments, program.rememberedPassword);
  });
  if (!ran) services.dialogs.Message(main_texts::NoTypeTitle, main_texts::NoTypeText);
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
    program.erasePasswordButton = OpenSettingsWindow(services.toolkit).erasePassword;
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
  program.rememberedPassword = LoadPassword(services.credentials, services.files, program.configFile, ConfigMask());
  const CollectedSchedule read = ReadSchedule(services.processes, ThisSystemSudoDialect().pmset, program.schedule);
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

// The program-wide values of one run and the platform services it works through.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/credential_store.h"
#include "platform/dates.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/process.h"
#include "platform/toolkit.h"
#include "schedule/schedule_state.h"

namespace cadencor {

struct Services {
  Toolkit& toolkit;
  Dialogs& dialogs;
  ProcessLauncher& processes;
  Files& files;
  CredentialStore& credentials;
  Dates& dates;
  // The parameters after the program's name, UTF-16.
  std::vector<std::u16string> arguments;
  // The system's differences: the sudo dialect, the store the Settings window names.
  Platform platform;
};

struct AboutHandles {
  ObjectId window = NoWindow;
  ObjectId title = NoWindow;
  ObjectId version = NoWindow;
  ObjectId link = NoWindow;
};

struct Program {
  explicit Program(Services s) : services(std::move(s)) {}

  Services services;

  ScheduleState schedule;
  // 1 while a time field's text, as last read, names a time; "Appliquer" refuses a ticked row
  // whose field does not. An arrow click writes a time into the field again.
  std::int64_t wakeTimeValid = 1;
  std::int64_t offTimeValid = 1;
  std::u16string rememberedPassword;
  std::u16string configDirectory;
  std::u16string configFile;

  std::int64_t quitFlag = 0;
  std::int64_t rowBaseY = 0;
  Event event;

  AboutHandles about;
  ObjectId settingsWindow = NoWindow;
  // Empty until a Settings window has been opened: no gadget event carries it then.
  std::optional<ObjectId> erasePasswordButton;
};

}  // namespace cadencor

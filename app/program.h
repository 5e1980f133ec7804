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
  std::u16string rememberedPassword;
  // Whether rememberedPassword is settled: read from the store, which waits until a run needs it,
  // or emptied by the erase button first, so that no later read brings back what it dropped.
  bool passwordRead = false;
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

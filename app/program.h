// The program-wide values of one run and the platform services it works through.
#pragma once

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

struct Program {
  explicit Program(Services s) : services(std::move(s)) {}

  Services services;

  ScheduleState schedule;
  // True while a time field's text, as last read, names a time; "Appliquer" refuses a ticked row
  // whose field does not. An arrow click writes a time into the field again.
  bool wakeTimeValid = true;
  bool offTimeValid = true;
  std::u16string rememberedPassword;
  // Whether rememberedPassword is settled: read from the store, which waits until a run needs it,
  // or emptied by the erase button first, so that no later read brings back what it dropped.
  bool passwordRead = false;
  std::u16string configFile;

  bool quitFlag = false;

  // The newest Settings window's erase button; empty until one has been opened, so that no
  // gadget event carries it then. Older windows' buttons match nothing and do nothing.
  std::optional<ObjectId> erasePasswordButton;
};

}  // namespace cadencor

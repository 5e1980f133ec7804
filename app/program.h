// The program-wide values of one run and the platform services it works through.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/credential_store.h"
#include "platform/dates.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/process.h"
#include "platform/toolkit.h"
#include "platform/uuids.h"
#include "schedule/schedule_state.h"

namespace cadencor {

struct Services {
  Toolkit& toolkit;
  Dialogs& dialogs;
  ProcessLauncher& processes;
  Files& files;
  CredentialStore& credentials;
  Dates& dates;
  Uuids& uuids;
  // The parameters after the program's name, UTF-16.
  std::vector<std::u16string> arguments;
  // The system's differences: the sudo dialect, the store the Settings window names.
  Platform platform;
};

struct Program {
  explicit Program(Services s) : services(std::move(s)) {}

  Services services;

  ScheduleState schedule;
  // False when pmset's listing could not be read at start-up: the unticked rows then say nothing
  // of what the machine holds, and "Appliquer" must not cancel it.
  bool scheduleReadable = true;
  // True while a time field's text, as last read, names a time; "Appliquer" refuses a ticked row
  // whose field does not. An arrow click writes a time into the field again.
  bool wakeTimeValid = true;
  bool offTimeValid = true;
  std::u16string rememberedPassword;
  // Whether rememberedPassword is settled: read from the store, which waits until a run needs it,
  // or emptied by the erase button first, so that no later read brings back what it dropped.
  bool passwordRead = false;
  // rememberedPassword came from the old Config file: it moves into the store once sudo has
  // taken it.
  bool passwordFromConfigFile = false;
  std::u16string configFile;

  bool quitFlag = false;

  // The erase buttons of every Settings window opened; none until one has been opened, so that
  // no gadget event matches then. The toolkit never gives a closed window's identifiers again.
  std::set<ObjectId> erasePasswordButtons;
};

}  // namespace cadencor

// The program-wide values of one run and the platform services it works through.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/credential_store.h"
#include "platform/dates.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/process.h"
#include "platform/stored_schedule.h"
#include "platform/toolkit.h"
#include "platform/uuids.h"
#include "schedule/schedule_state.h"
#include "secondary_windows/days_window.h"

namespace cadencor {

struct Services {
  Toolkit& toolkit;
  Dialogs& dialogs;
  ProcessLauncher& processes;
  Files& files;
  CredentialStore& credentials;
  Dates& dates;
  Uuids& uuids;
  // Reads macOS's stored schedule, where the platform value says it lies.
  StoredScheduleReader& storedSchedule;
  // The parameters after the program's name, UTF-16.
  std::vector<std::u16string> arguments;
  // The system's differences: the sudo dialect, the store the Settings window names, where the
  // stored schedule lies.
  Platform platform;
};

struct Program {
  explicit Program(Services s) : services(std::move(s)) {}

  Services services;

  ScheduleState schedule;
  // The schedule as pmset last listed it when it was compared: at start-up, then each time
  // "Appliquer" found it changed and the user went back. A run is checked against it first.
  ScheduleState scheduleRead;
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

  // What a day box holds besides its ten choices.
  struct DayBox {
    // The set shown as the item before "Autres jours…"; 0 while there is none.
    Days extra = 0;
    // The box's choice before "Autres jours…" was chosen, which the "Jours" window starts from
    // and "Annuler" goes back to; 0 for none.
    Days chosen = 0;
  };
  DayBox wakeDayBox;
  DayBox offDayBox;
  // The "Jours" window while it is open, and the day box it chooses for.
  struct DaysWindow {
    DaysHandles handles;
    ObjectId box;
  };
  std::optional<DaysWindow> daysWindow;

  // The erase buttons of every Settings window opened; none until one has been opened, so that
  // no gadget event matches then. The toolkit never gives a closed window's identifiers again.
  std::set<ObjectId> erasePasswordButtons;
};

}  // namespace cadencor

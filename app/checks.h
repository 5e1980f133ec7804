// What "Appliquer" and "Exporter" look at in the window before anything runs or is written: one
// closed list of problems, each with its message, and the questions "Appliquer" asks after them.
#pragma once

#include <optional>

#include "platform/dialogs.h"
#include "platform/toolkit.h"
#include "schedule/schedule_state.h"
#include "schedule/writer.h"

namespace cadencor {

// Which command is checked: they share every check but the first.
enum class WindowAction { Apply, Export };

enum class WindowProblem {
  // "Appliquer" only: both rows unticked would cancel a schedule that could not be read.
  NothingToApply,
  // "Exporter" only: a profile without an event sets nothing.
  NothingToExport,
  // A ticked row's time field names no time: the wake row's, the power-off row's.
  InvalidWakeTime,
  InvalidOffTime,
  // A ticked row's day box has no choice: pmset would refuse the whole call.
  NoDays,
  // The power-off row is ticked with no type chosen.
  NoType,
};

// The window as the checks see it.
struct WindowChoices {
  const ScheduleState& schedule;  // the ticks and times
  const BoxChoices& boxes;
  // Whether each time field's text, as last read, names a time.
  bool wakeTimeValid = true;
  bool offTimeValid = true;
  // False when pmset's listing could not be read at start-up.
  bool scheduleReadable = true;
};

// The first problem, in the order of the list; nothing when the command may go on.
std::optional<WindowProblem> FindProblem(WindowAction action, const WindowChoices& window);
// Shows the problem's message.
void TellProblem(Dialogs& dialogs, WindowProblem problem);
// The gadget to mend once the message is read, which then takes the focus; nothing for a problem
// of the whole window.
std::optional<ObjectId> GadgetToMend(WindowProblem problem);

// What "Appliquer" goes on with once its questions are answered.
struct ApplyAnswers {
  // False when the user goes back to the window.
  bool go = true;
  // The kept wake-type word gives way to "wakeorpoweron", which both wakes and starts the Mac.
  bool replaceWakeType = false;
  bool operator==(const ApplyAnswers&) const = default;
};

// The questions "Appliquer" asks once no problem is found, before anything runs, in this order:
// an unread schedule that one unticked row would erase, then a kept wake-type event that macOS
// will not fire after the power-off type chosen ("wake" after a shut-down or restart, "poweron"
// after a sleep). Each is asked at every press while its case holds.
ApplyAnswers ConfirmApply(Dialogs& dialogs, const WindowChoices& window);

}  // namespace cadencor

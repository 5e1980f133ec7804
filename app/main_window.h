// The main window: two rows of controls kept in step with the schedule record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "app/main_window_layout.h"
#include "app/program.h"

namespace cadencor {

// Builds and shows the window from the schedule record; false when the window cannot be opened.
bool OpenMainWindow(Program& program);
void ToggleWakeEvent(Program& program);
void ToggleOffEvent(Program& program);
void HandleWakeTime(Program& program, GadgetEventType type);
void HandleOffTime(Program& program, GadgetEventType type);
void ShowWakeTime(Program& program);
void ShowOffTime(Program& program);

// Shows days in a day box: one of the ten choices, or the item before "Autres jours…", made or
// relabelled for them; no choice when no day is known. The box's choice to go back to is then these days.
void ShowDays(Program& program, ObjectId box, Days days);
// The days a day box's choice stands for; 0 for none.
Days BoxDays(Program& program, ObjectId box);
// A day box's choice changed: "Autres jours…" opens the "Jours" window.
void HandleDayBox(Program& program, ObjectId box);
// A gadget event of the open "Jours" window; false when the gadget is none of its own.
bool HandleDaysWindow(Program& program, ObjectId gadget);
// Closes the "Jours" window: with "OK", its box shows the days ticked; otherwise the choice it had.
void CloseDaysWindow(Program& program, bool ok);

}  // namespace cadencor

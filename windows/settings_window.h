// The Settings window: the erase-password button and where to reach the author.
#pragma once

#include "app/program.h"

namespace cadencor {

// Opens one more Settings window, in front of any earlier one at the same place, and returns at
// once. Several may be open: only the newest one's erase button is recorded, so the event loop
// takes its presses alone; the buttons of older windows still shown report events that match
// nothing and do nothing.
void OpenSettingsWindow(Program& program);

}  // namespace cadencor

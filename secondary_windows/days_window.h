// The "Jours" window: any set of days, one check box a day, for a day box's "Autres jours…".
#pragma once

#include <array>
#include <string_view>

#include "platform/toolkit.h"

namespace cadencor {

struct DaysHandles {
  ObjectId window = NoWindow;
  std::array<ObjectId, 7> days{};  // Monday first
  ObjectId cancel = NoWindow;
  ObjectId ok = NoWindow;
};

inline constexpr int DaysContentWidth = 220;
inline constexpr int DaysContentHeight = 250;

// Opens the window, modal over the program's others, with the days of the bitmap ticked (Monday
// 1 ... Sunday 64) and the keyboard on the first box; names are the days' labels, Monday first.
// "OK" is the default button (Return) and is enabled only while a day is ticked; Escape is
// "Annuler". Returns at once; the caller handles its events and closes it.
DaysHandles OpenDaysWindow(Toolkit& toolkit, const std::array<std::u16string_view, 7>& names, int ticked);
// The days ticked, as a bitmap.
int TickedDays(Toolkit& toolkit, const DaysHandles& handles);
// After a box was ticked or unticked: "OK" only while a day is ticked, and its description says
// why while it is not.
void DayTicked(Toolkit& toolkit, const DaysHandles& handles);

}  // namespace cadencor

// The main window: two rows of controls kept in step with the schedule record.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "app/program.h"

namespace cadencor {

inline constexpr int MainContentWidth = 450;
inline constexpr int MainContentHeight = 200;
// The wake row's top; the power-off row lies 40 points lower.
inline constexpr int RowBaseY = 50;

// Builds and shows the window from the schedule record; false when the window cannot be opened.
bool OpenMainWindow(Program& program);
void ToggleWakeEvent(Program& program);
void ToggleOffEvent(Program& program);
void HandleWakeTime(Program& program, GadgetEventType type);
void HandleOffTime(Program& program, GadgetEventType type);
void ShowWakeTime(Program& program);
void ShowOffTime(Program& program);

// "HH:MM", each part padded with one "0" when 9 or less.
std::u16string TimeText(std::int64_t hour, std::int64_t minute);
// Hour from the first two characters, minute from the last two; no range check.
std::pair<std::int64_t, std::int64_t> ParseTimeText(const std::u16string& text);

}  // namespace cadencor

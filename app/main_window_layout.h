// Where the main window's gadgets lie, in points from its content's top left: the one table the
// window is built from, its tests check and the scripts that click on it read (the build writes it
// out beside the program as main_window_places.sh).
#pragma once

#include <array>
#include <string_view>

#include "app/identifiers.h"
#include "platform/toolkit.h"

namespace cadencor {

struct GadgetPlace {
  ObjectId id;
  std::string_view name;  // the scripts' name for the gadget: letters and underscores
  Rect rect;
};

// The content area's size.
inline constexpr int MainContentWidth = 450;
inline constexpr int MainContentHeight = 200;

// The wake row's top; the power-off row lies 40 points lower.
inline constexpr int RowBaseY = 50;
inline constexpr int OffRowY = RowBaseY + 40;

inline constexpr std::array MainWindowPlaces{
    GadgetPlace{GadgetCancel, "cancel", {270, 165, 90, 25}},
    GadgetPlace{GadgetApply, "apply", {355, 165, 90, 25}},
    GadgetPlace{GadgetWakeEnable, "wake_enable", {10, RowBaseY, 150, 25}},
    GadgetPlace{GadgetWakeDays, "wake_days", {170, RowBaseY + 2, 160, 21}},
    GadgetPlace{GadgetWakeAt, "wake_at", {332, RowBaseY + 2, 30, 25}},
    GadgetPlace{GadgetWakeTime, "wake_time", {350, RowBaseY, 80, 25}},
    GadgetPlace{GadgetOffEnable, "off_enable", {10, OffRowY, 20, 25}},
    GadgetPlace{GadgetOffType, "off_type", {30, OffRowY + 2, 140, 21}},
    GadgetPlace{GadgetOffDays, "off_days", {170, OffRowY + 2, 160, 21}},
    GadgetPlace{GadgetOffAt, "off_at", {332, OffRowY + 2, 30, 25}},
    GadgetPlace{GadgetOffTime, "off_time", {350, OffRowY, 80, 25}},
};

// The gadget's rectangle; an empty one for an identifier the table does not hold.
constexpr Rect PlaceOf(ObjectId id) {
  for (const GadgetPlace& place : MainWindowPlaces) {
    if (place.id == id) return place.rect;
  }
  return {};
}

}  // namespace cadencor

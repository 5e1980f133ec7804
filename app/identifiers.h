// Fixed identifiers of the main window, its gadgets and menu entries.
#pragma once

#include "platform/toolkit.h"

namespace cadencor {

inline constexpr ObjectId WindowMain = 0;

// PlaceOf returns the first table entry whose id matches, so two gadgets given the same number
// would land on one rectangle. The number 4 is not taken here.
inline constexpr ObjectId GadgetApply = 1;
inline constexpr ObjectId GadgetCancel = 2;
inline constexpr ObjectId GadgetWakeEnable = 3;
inline constexpr ObjectId GadgetWakeDays = 5;
inline constexpr ObjectId GadgetWakeAt = 6;
inline constexpr ObjectId GadgetOffEnable = 7;
inline constexpr ObjectId GadgetOffDays = 8;
inline constexpr ObjectId GadgetOffType = 9;
inline constexpr ObjectId GadgetOffAt = 10;
inline constexpr ObjectId GadgetWakeTime = 11;
inline constexpr ObjectId GadgetOffTime = 12;

inline constexpr ObjectId MenuMain = 30;
inline constexpr ObjectId MenuSettings = -2;
inline constexpr ObjectId MenuAbout = -3;
// Takes its value from the platform's MenuItemQuit instead of a number of its own, so the two
// cannot drift apart.
inline constexpr ObjectId MenuQuit = MenuItemQuit;
// The "Fichier" menu's entries.
inline constexpr ObjectId MenuExportProfile = 31;
inline constexpr ObjectId MenuClose = 32;

}  // namespace cadencor

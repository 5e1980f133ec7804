// The About window: what the program does, who wrote it, its version and release date.
#pragma once

#include <cstdint>

#include "platform/dates.h"
#include "platform/toolkit.h"

namespace cadencor {

// This version came out at 1738617880 seconds after 1970-01-01, read as is: 3 February 2025.
inline constexpr std::int64_t ReleaseDate = 1738617880;

struct AboutHandles {
  ObjectId window = NoWindow;
  ObjectId title = NoWindow;
  ObjectId version = NoWindow;
  ObjectId link = NoWindow;
};

// Opens one more About window, in front of any earlier one at the same place, and gives its
// handles. Returns at once.
AboutHandles OpenAboutWindow(Toolkit& toolkit, Dates& dates);

}  // namespace cadencor

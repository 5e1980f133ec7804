// The About window: what the program does, who wrote it, its version and release date.
#pragma once

#include "platform/dates.h"
#include "platform/toolkit.h"
#include "secondary_windows/release.h"

namespace cadencor {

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

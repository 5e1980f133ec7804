// The About window: what the program does, who wrote it, its version and release date.
#pragma once

#include <cstdint>

#include "app/program.h"

namespace cadencor {

// Version 1.3 came out at 1738617880 seconds after 1970-01-01, read as is: 3 February 2025.
inline constexpr std::int64_t ReleaseDate = 1738617880;

// Opens one more About window, in front of any earlier one at the same place, and records its
// handles in program.about (an earlier window lives on without them). Returns at once.
void OpenAboutWindow(Program& program);

}  // namespace cadencor

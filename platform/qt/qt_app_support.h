// The user's application-support directory as the desktop reports it.
#pragma once

#include <string>

namespace cadencor {

// ~/Library/Application Support on macOS, the XDG data home on Linux; "" when there is none.
std::u16string UserAppSupportDirectory();

}  // namespace cadencor

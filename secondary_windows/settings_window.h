// The Settings window: the erase-password button and where to reach the author.
#pragma once

#include "platform/platform.h"
#include "platform/toolkit.h"

namespace cadencor {

struct SettingsHandles {
  ObjectId window = NoWindow;
  ObjectId erasePassword = NoWindow;
};

// Opens one more Settings window, in front of any earlier one at the same place, naming the store
// the password is kept in, and gives its handles. Returns at once.
SettingsHandles OpenSettingsWindow(Toolkit& toolkit, CredentialStoreKind store);

}  // namespace cadencor

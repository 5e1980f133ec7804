#include "platform/platform.h"

#include <cstdlib>

#include "base/text.h"

namespace cadencor {

namespace {

// The folder the system's files are looked for under, without a final "/".
std::u16string SystemRoot() {
  const char* root = std::getenv("CADENCOR_SYSTEM_ROOT");
  std::u16string path = root != nullptr ? FromUtf8(root) : std::u16string();
  while (!path.empty() && path.back() == u'/') path.pop_back();
  return path;
}

}  // namespace

Platform MacPlatform() {
  return {.menuBar = MenuBarStyle::SharedWithRoles,
          .dialogTitleIsHeadline = true,
          .sudo = MacSudoDialect(),
          .credentialStore = CredentialStoreKind::Keychain,
          // After an update or a rebuild macOS asks the user whether the program may use its
          // item, and the read waits for that answer: giving up sooner would open the
          // program's own password dialog over the question.
          .credentialWaitMs = 120000,
          .workInBundleContents = true,
          .fitCheckBoxLabels = false,
          .setsWindowIcon = false,
          .timeFieldIsSpinBox = false,
          .choiceBoxHasValue = true,
          // Always the system's own: nothing in the environment moves it.
          .storedSchedulePath = StoredScheduleFile};
}

std::u16string SettingsEntryOfMacOs(int majorVersion) { return majorVersion >= 13 ? u"Réglages…" : u""; }

Platform LinuxPlatform() {
  return {.menuBar = MenuBarStyle::InWindow,
          .dialogTitleIsHeadline = false,
          .sudo = LinuxSudoDialect(),
          .credentialStore = CredentialStoreKind::SessionKeyring,
          .credentialWaitMs = SessionKeyringWaitMs,
          .workInBundleContents = false,
          .fitCheckBoxLabels = true,
          .setsWindowIcon = true,
          .timeFieldIsSpinBox = true,
          .choiceBoxHasValue = false,
          .storedSchedulePath = SystemRoot() + StoredScheduleFile};
}

}  // namespace cadencor

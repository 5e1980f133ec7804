#include "platform/platform.h"

namespace cadencor {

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
          .setsWindowIcon = false};
}

Platform LinuxPlatform() {
  return {.menuBar = MenuBarStyle::InWindow,
          .dialogTitleIsHeadline = false,
          .sudo = LinuxSudoDialect(),
          .credentialStore = CredentialStoreKind::SessionKeyring,
          .credentialWaitMs = SessionKeyringWaitMs,
          .workInBundleContents = false,
          .fitCheckBoxLabels = true,
          .setsWindowIcon = true};
}

}  // namespace cadencor

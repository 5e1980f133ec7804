#include "platform/platform.h"

namespace cadencor {

Platform MacPlatform() {
  return {.menuBar = MenuBarStyle::SharedWithRoles,
          .dialogTitleIsHeadline = true,
          .sudo = MacSudoDialect(),
          .credentialStore = CredentialStoreKind::Keychain,
          .workInBundleContents = true,
          .fitCheckBoxLabels = false,
          .setsWindowIcon = false};
}

Platform LinuxPlatform() {
  return {.menuBar = MenuBarStyle::InWindow,
          .dialogTitleIsHeadline = false,
          .sudo = LinuxSudoDialect(),
          .credentialStore = CredentialStoreKind::SessionKeyring,
          .workInBundleContents = false,
          .fitCheckBoxLabels = true,
          .setsWindowIcon = true};
}

}  // namespace cadencor

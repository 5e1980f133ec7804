// What differs between macOS and Linux, as one value chosen once at start-up and handed to
// whoever needs it: both variants compile everywhere, so the Linux suite runs the macOS ones too.
#pragma once

#include <string>

#include "platform/sudo_dialect.h"

namespace cadencor {

enum class MenuBarStyle {
  // One bar without parent, shared by every window; its entries go where their roles say.
  SharedWithRoles,
  // A bar of the main window's own, above its content.
  InWindow,
};

// The credential store the password is kept in, as the Settings window names it.
enum class CredentialStoreKind { Keychain, SessionKeyring };

// How long a session keyring may take to answer before it counts as unreachable: one that keeps
// silent is at fault.
inline constexpr int SessionKeyringWaitMs = 3000;

struct Platform {
  // Where the application menu lives.
  MenuBarStyle menuBar;
  // A message dialog's title becomes its headline, the text goes under it (macOS alerts show no title).
  bool dialogTitleIsHeadline;
  // The sudo and pmset run, with sudo's prompt, complaint and environment.
  SudoDialect sudo;
  // The store the Settings window says the password is kept in.
  CredentialStoreKind credentialStore;
  // How long a read or a save in that store may take before it counts as unreachable. The
  // Keychain may be waiting on the user's answer to its own question; a Secret Service that
  // keeps silent is at fault.
  int credentialWaitMs;
  // A run's working directory becomes the bundle's Contents folder.
  bool workInBundleContents;
  // Check-box labels shrink until they fit: the layout was made for the Mac's narrower system font.
  bool fitCheckBoxLabels;
  // The program gives its windows its icon itself; macOS takes it from the bundle.
  bool setsWindowIcon;
  // A time field is a spin box to assistive tools, whose value changes with its time: Orca speaks
  // a changed value only for an object with one. VoiceOver hears a text field's new value, and
  // would read a Mac spin box's number.
  bool timeFieldIsSpinBox;
  // A combo box offers its item as a value, through a value interface: Qt's Cocoa bridge makes a
  // box a menu button, whose value VoiceOver reads, and takes an element's value only from such an
  // interface. Orca reads the item from the box's text, and would read the value as a number.
  bool choiceBoxHasValue;
  // macOS's stored repeating schedule, which holds the days behind pmset's "Some days".
  std::u16string storedSchedulePath;
  // The application menu's entry for the Settings window where the system's own name differs
  // from Qt's French one; "" keeps Qt's.
  std::u16string settingsEntry = {};
};

// Apple's French name of the application menu's settings entry on that macOS: "Réglages…" since
// macOS 13, which renamed Preferences to Settings; "" (Qt's "Préférences…") before.
std::u16string SettingsEntryOfMacOs(int majorVersion);

// Where macOS keeps the repeating schedule, from the system's root.
inline constexpr char16_t StoredScheduleFile[] = u"/Library/Preferences/SystemConfiguration/com.apple.AutoWake.plist";

Platform MacPlatform();
// The stored schedule lies under the folder CADENCOR_SYSTEM_ROOT names ("/" when unset), where a
// stand-in pmset keeps it.
Platform LinuxPlatform();

}  // namespace cadencor

#include "secondary_windows/settings_window.h"

#include "secondary_windows/author.h"
#include "secondary_windows/settings_texts.h"

namespace cadencor {

SettingsHandles OpenSettingsWindow(Toolkit& toolkit, CredentialStoreKind store) {
  const ObjectId window = toolkit.OpenWindow(AutoId, {20, 20, 410, 370}, false, u"");

  toolkit.CreateText(window, AutoId, {80, 200, 310, 20}, settings_texts::SourceNotice);
  toolkit.CreateText(window, AutoId, {30, 30, 370, 25}, settings_texts::Description);
  toolkit.CreateText(window, AutoId, {150, 230, 180, 25}, author::Name);
  toolkit.CreateLinkText(window, AutoId, {150, 260, 130, 25}, author::Email);
  const settings_texts::StorageLines storage = settings_texts::Storage(store);
  toolkit.CreateText(window, AutoId, {70, 110, 290, 25}, storage.first);
  toolkit.CreateText(window, AutoId, {70, 130, 310, 25}, storage.second);
  // Square bezel: the rounded style is meant for buttons 25 points high.
  const ObjectId erasePassword =
      toolkit.CreateButton(window, AutoId, {40, 70, 100, 20}, settings_texts::EraseButton, ButtonStyle::SquareBezel);
  toolkit.CreateText(window, AutoId, {160, 70, 230, 25}, settings_texts::EraseLabel);
  toolkit.CreateText(window, AutoId, {30, 300, 380, 25}, settings_texts::AntiSpamNotice());
  toolkit.SetAccessibleName(erasePassword, settings_texts::EraseButtonName);
  toolkit.SetAccessibleDescription(erasePassword, settings_texts::EraseLabel);
  toolkit.SetReadingOrder(window);
  toolkit.SetWindowAccessibleName(window, settings_texts::WindowName);
  toolkit.SetPanel(window);
  // The button is the window's only control: with the focus on it, a Space given as the window
  // opens would erase the password.
  toolkit.SetWindowFocus(window);
  return {window, erasePassword};
}

}  // namespace cadencor

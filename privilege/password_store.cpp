#include "privilege/password_store.h"

#include <cerrno>
#include <cstdlib>

#include "base/text.h"

namespace cadencor {

std::optional<std::uint8_t> ParseConfigMask(const char* text) {
  if (text == nullptr || *text == '\0') return std::nullopt;
  const bool hex = text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const char* digits = hex ? text + 2 : text;
  // strtoul would accept signs and leading spaces; only plain digits name a byte here.
  if (*digits < '0' || *digits > (hex ? 'f' : '9')) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const unsigned long value = std::strtoul(digits, &end, hex ? 16 : 10);
  if (errno != 0 || end == digits || *end != '\0' || value > 0xFF) return std::nullopt;
  return static_cast<std::uint8_t>(value);
}

std::uint8_t ConfigMask() {
  return ParseConfigMask(std::getenv(ConfigMaskVariable)).value_or(DefaultConfigMask);
}

std::u16string SetUpConfigPaths(Files& files) {
  std::u16string directory = files.AppSupportDirectory();
  if (!directory.empty() && directory.back() != u'/') directory += u'/';
  directory += u"pmset";
  if (!files.CanOpenDirectory(directory)) (void)files.CreateDirectory(directory);
  return directory + u"/Config";
}

std::u16string LoadPassword(CredentialStore& store, Files& files, const std::u16string& configFile,
                            std::uint8_t mask) {
  if (std::optional<std::u16string> entry = store.Find()) return std::move(*entry);
  const std::unique_ptr<UnitReader> reader = files.OpenForReading(configFile);
  if (!reader) return {};
  std::u16string password;
  while (!reader->AtEnd()) {
    const auto unit = static_cast<char16_t>(reader->ReadUnit() ^ mask);
    if (unit != 0) password += unit;
  }
  return password;
}

void SavePassword(CredentialStore& store, const std::u16string& password) { store.Store(password); }

void ForgetPassword(Dialogs& dialogs, std::u16string& rememberedPassword) {
  WipeText(rememberedPassword);
  dialogs.Message(u"Mot de passe", u"Effacement enregistré");
}

}  // namespace cadencor

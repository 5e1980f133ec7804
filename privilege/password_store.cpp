/*
 * Finds, saves, moves and deletes the remembered password, kept in the credential store or in an
 * older masked file. LoadPassword asks the store first and opens the file only when there is no
 * entry. MovePasswordToStore goes through SavePassword, so both refuse an empty text. The
 * functions keep no state of their own: services, path and mask are passed in by the caller.
 */
#include "privilege/password_store.h"

#include <cerrno>
#include <cstdlib>

#include "base/text.h"

namespace cadencor {

namespace {

constexpr std::u16string_view ForgetTitle = u"Mot de passe";
constexpr std::u16string_view ForgottenText = u"Effacement enregistré";
constexpr std::u16string_view EntryKeptText = u"Le mot de passe enregistré n'a pas pu être effacé du trousseau.";
constexpr std::u16string_view FileKeptText =
    u"Le mot de passe enregistré n'a pas pu être effacé de l'ancien fichier de réglages.";

}  // namespace

std::optional<std::uint8_t> ParseConfigMask(const char* text) {
  if (text == nullptr || *text == '\0') return std::nullopt;
  const bool hex = text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const char* digits = hex ? text + 2 : text;
  // strtoul would accept signs and leading spaces; only plain digits name a byte here.
  if (*digits < '0' || *digits > (hex ? 'f' : '9')) return std::nullopt;
  // strtoul reports overflow only through errno, which it never resets itself, so a stale value
  // would reject good text. "0x1F" gives 31, while "256" and "12a" give nothing.
  errno = 0;
  char* end = nullptr;
  const unsigned long value = std::strtoul(digits, &end, hex ? 16 : 10);
  if (errno != 0 || end == digits || *end != '\0' || value > 0xFF) return std::nullopt;
  return static_cast<std::uint8_t>(value);
}

std::uint8_t ConfigMask() { return ParseConfigMask(std::getenv(ConfigMaskVariable)).value_or(DefaultConfigMask); }

std::u16string SetUpConfigPaths(Files& files) {
  std::u16string directory = files.AppSupportDirectory();
  // The separator is added only when missing, so "/A" and "/A/" both lead to "/A/pmset/Config".
  // The path is returned even if the directory could not be created.
  if (!directory.empty() && directory.back() != u'/') directory += u'/';
  directory += u"pmset";
  if (!files.CanOpenDirectory(directory)) (void)files.CreateDirectory(directory);
  return directory + u"/Config";
}

std::u16string LoadPassword(CredentialStore& store, Files& files, const std::u16string& configFile, std::uint8_t mask,
                            PasswordSource* source) {
  PasswordSource found = PasswordSource::None;
  std::u16string password;
  // An entry that exists but is empty still counts as found, and the file is then left unread.
  if (std::optional<std::u16string> entry = store.Find()) {
    found = PasswordSource::Store;
    password = std::move(*entry);
  } else if (const std::unique_ptr<UnitReader> reader = files.OpenForReading(configFile)) {
    found = PasswordSource::ConfigFile;
    while (!reader->AtEnd()) {
      // XOR with the mask undoes itself: with mask 0xA5, a stored 0xC4 becomes 0x61, "a". Units
      // equal to the mask become zero and are dropped.
      const auto unit = static_cast<char16_t>(reader->ReadUnit() ^ mask);
      if (unit != 0) password += unit;
    }
  }
  if (source != nullptr) *source = found;
  return password;
}

bool SavePassword(CredentialStore& store, const std::u16string& password) {
  // An empty answer is no password: saving it would only hide the one remembered.
  return !password.empty() && store.Store(password);
}

void ForgetPassword(Dialogs& dialogs, CredentialStore& store, Files& files, const std::u16string& configFile,
                    std::u16string& rememberedPassword) {
  WipeText(rememberedPassword);
  // Both are tried, whatever the first gives: what can be deleted is.
  const bool entryGone = store.Remove();
  const bool fileGone = files.Erase(configFile);
  // One message covers both deletions; if both fail, only the store's failure is shown.
  const std::u16string_view text = !entryGone ? EntryKeptText : !fileGone ? FileKeptText : ForgottenText;
  dialogs.Message(std::u16string(ForgetTitle), std::u16string(text));
}

void MovePasswordToStore(CredentialStore& store, Files& files, const std::u16string& configFile,
                         const std::u16string& password) {
  // The order matters: erasing before a successful save could lose the only copy. A file that
  // cannot be erased is ignored, since LoadPassword prefers the entry.
  if (SavePassword(store, password)) (void)files.Erase(configFile);
}

}  // namespace cadencor

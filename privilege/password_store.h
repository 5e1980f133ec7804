// The remembered password: one entry in the credential store, and the scrambled file of earlier
// runs, which is read when the entry is absent, never written, and erased once its password has
// moved into the store.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/credential_store.h"
#include "platform/dialogs.h"
#include "platform/files.h"

namespace cadencor {

// The byte the old Config file was scrambled with, when nothing else is said.
inline constexpr std::uint8_t DefaultConfigMask = 0xA5;
// The variable that names another mask, for files written with one.
inline constexpr const char* ConfigMaskVariable = "CADENCOR_CONFIG_MASK";

// One byte written in decimal or with "0x" in hexadecimal; nothing for anything else.
std::optional<std::uint8_t> ParseConfigMask(const char* text);
// The mask named by CADENCOR_CONFIG_MASK, or DefaultConfigMask when it is unset or not one byte.
std::uint8_t ConfigMask();

// Settles the configuration directory ("pmset" under the application-support directory, created
// with permissions 700 when missing) and gives the path of the Config file inside it.
std::u16string SetUpConfigPaths(Files& files);

// Where a remembered password was found.
enum class PasswordSource { None, Store, ConfigFile };

// The stored entry's text; without one, the Config file unscrambled; "" when neither gives one.
// source, when given, tells which of the two gave it.
std::u16string LoadPassword(CredentialStore& store, Files& files, const std::u16string& configFile, std::uint8_t mask,
                            PasswordSource* source = nullptr);
// Adds or replaces the entry. An empty text is never saved. False when nothing was saved.
bool SavePassword(CredentialStore& store, const std::u16string& password);
// Drops the password for the rest of the run and deletes the stored entry and the old Config
// file; confirms it, or says that the store or the file kept it.
void ForgetPassword(Dialogs& dialogs, CredentialStore& store, Files& files, const std::u16string& configFile,
                    std::u16string& rememberedPassword);
// A password read from the old Config file, once sudo has taken it, goes into the store, and the
// file is erased; when the store cannot save it, the file stays as it is.
void MovePasswordToStore(CredentialStore& store, Files& files, const std::u16string& configFile,
                         const std::u16string& password);

}  // namespace cadencor

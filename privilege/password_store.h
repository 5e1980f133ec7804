// The remembered password: one entry in the credential store, and the scrambled file of earlier
// runs, which is read when the entry is absent and never written.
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
// The stored entry's text; without one, the Config file unscrambled; "" when neither gives one.
std::u16string LoadPassword(CredentialStore& store, Files& files, const std::u16string& configFile,
                            std::uint8_t mask);
// Adds or replaces the entry, also with the empty text; failures are ignored.
void SavePassword(CredentialStore& store, const std::u16string& password);
// Drops the password for the rest of the run and confirms it; the stored entry stays.
void ForgetPassword(Dialogs& dialogs, std::u16string& rememberedPassword);


}  // namespace cadencor

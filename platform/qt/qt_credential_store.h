// The remembered-password entry in the Keychain (macOS) or the Secret Service (Linux).
#pragma once

#include <qt6keychain/keychain.h>

#include <optional>
#include <string>

#include "platform/credential_store.h"
#include "platform/platform.h"

namespace cadencor {

// Whether a delete job that ended with error leaves no entry behind: a missing entry (what the
// Keychain reports for one already gone) counts as deleted.
bool EntryGoneAfter(QKeychain::Error error);

class QtCredentialStore final : public CredentialStore {
 public:
  // The longest a store may take to answer before it counts as unreachable; the platform value
  // says how long for each system.
  static constexpr int DefaultWaitMs = SessionKeyringWaitMs;

  explicit QtCredentialStore(int waitMs = DefaultWaitMs);

  std::optional<std::u16string> Find() override;
  bool Store(const std::u16string& text) override;
  bool Remove() override;

 private:
  int waitMs_;
};

}  // namespace cadencor

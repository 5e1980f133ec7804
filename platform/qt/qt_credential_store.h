// The remembered-password entry in the Keychain (macOS) or the Secret Service (Linux).
#pragma once

#include <optional>
#include <string>

#include "platform/credential_store.h"

namespace cadencor {

class QtCredentialStore final : public CredentialStore {
 public:
  // The longest a store may take to answer before it counts as unreachable.
  static constexpr int DefaultWaitMs = 3000;

  explicit QtCredentialStore(int waitMs = DefaultWaitMs);

  std::optional<std::u16string> Find() override;
  bool Store(const std::u16string& text) override;
  bool Remove() override;

 private:
  int waitMs_;
};

}  // namespace cadencor

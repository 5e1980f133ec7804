// The platform's credential store, holding the one remembered-password entry.
#pragma once

#include <optional>
#include <string>

namespace cadencor {

class CredentialStore {
 public:
  virtual ~CredentialStore() = default;
  // The entry's text, or nothing when it is absent or the store cannot be reached.
  virtual std::optional<std::u16string> Find() = 0;
  // Adds or replaces the entry; false when the store could not be reached or refused it.
  virtual bool Store(const std::u16string& text) = 0;
  // Deletes the entry; true when none is left, also when there was none.
  virtual bool Remove() = 0;
};

}  // namespace cadencor

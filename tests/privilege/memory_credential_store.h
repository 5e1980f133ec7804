// A credential store held in memory: the entry, and every text stored, in order.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/credential_store.h"

namespace cadencor::test {

class MemoryCredentialStore final : public CredentialStore {
 public:
  std::optional<std::u16string> entry;
  std::vector<std::u16string> stored;

  std::optional<std::u16string> Find() override { return entry; }
  void Store(const std::u16string& text) override {
    entry = text;
    stored.push_back(text);
  }
};

}  // namespace cadencor::test

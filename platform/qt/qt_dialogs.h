#pragma once

#include "platform/dialogs.h"

namespace cadencor {

class QtDialogs final : public Dialogs {
 public:
  void Message(const std::u16string& title, const std::u16string& text) override;
  std::u16string AskPassword(const std::u16string& title, const std::u16string& message,
                             const std::u16string& initial) override;
};

}  // namespace cadencor

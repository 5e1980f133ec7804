#pragma once

#include "platform/dialogs.h"
#include "platform/platform.h"

namespace cadencor {

class QtDialogs final : public Dialogs {
 public:
  // Takes from platform whether a message's title becomes its headline.
  explicit QtDialogs(const Platform& platform);
  void Message(const std::u16string& title, const std::u16string& text) override;
  std::u16string AskPassword(const std::u16string& title, const std::u16string& message,
                             const std::u16string& initial) override;
  int Ask(const Question& question) override;
  std::optional<std::u16string> AskSavePath(const std::u16string& title, const std::u16string& fileName) override;

 private:
  bool titleIsHeadline_;
};

}  // namespace cadencor

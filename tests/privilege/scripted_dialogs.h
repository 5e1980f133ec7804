// Dialogs that answer password prompts from a script and record everything shown.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace cadencor::test {

class ScriptedDialogs final : public Dialogs {
 public:
  struct Shown {
    std::u16string kind;  // u"message" or u"password"
    std::u16string title;
    std::u16string text;     // the message's text, or the password dialog's message
    std::u16string initial;  // the password dialog's initial text
    bool operator==(const Shown&) const = default;
  };

  // Typed into the password dialogs in turn; once used up, the close box is taken ("").
  std::deque<std::u16string> answers;
  std::vector<Shown> shown;

  void Message(const std::u16string& title, const std::u16string& text) override {
    shown.push_back({u"message", title, text, {}});
  }
  std::u16string AskPassword(const std::u16string& title, const std::u16string& message,
                             const std::u16string& initial) override {
    shown.push_back({u"password", title, message, initial});
    if (answers.empty()) return {};
    std::u16string answer = answers.front();
    answers.pop_front();
    return answer;
  }
  // The texts of the messages alone, in order.
  std::vector<std::u16string> Messages() const {
    std::vector<std::u16string> texts;
    for (const Shown& s : shown) {
      if (s.kind == u"message") texts.push_back(s.text);
    }
    return texts;
  }
  int PasswordDialogs() const {
    int count = 0;
    for (const Shown& s : shown) count += s.kind == u"password" ? 1 : 0;
    return count;
  }
};

}  // namespace cadencor::test

#ifdef QTEST_H
// Readable failures when what was shown differs.
namespace QTest {
template <>
inline char* toString(const std::vector<cadencor::test::ScriptedDialogs::Shown>& shown) {
  QString text;
  for (const auto& s : shown) {
    text += QString::fromStdU16String(s.kind + u" [" + s.title + u"] " + s.text + u" {" + s.initial + u"}; ");
  }
  return QTest::toString(text);
}
}  // namespace QTest
#endif

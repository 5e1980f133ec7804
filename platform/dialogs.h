// Modal dialogs; each returns when dismissed and gives the focus back to the window that had it.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace cadencor {

// A question with two answers, each a button; the index of an answer is 0 or 1.
struct Question {
  std::u16string title;
  std::u16string text;
  std::array<std::u16string, 2> answers;
  // Taken by Return: the button drawn as the default.
  int defaultAnswer = 0;
  // Taken by Escape and the close box, which need not be the default.
  int escapeAnswer = 0;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // A title (may be empty) and a text, one OK button.
  virtual void Message(const std::u16string& title, const std::u16string& text) = 0;
  // Masked one-line entry, OK as default button, close box and no Cancel; the close box gives "".
  virtual std::u16string AskPassword(const std::u16string& title, const std::u16string& message,
                                     const std::u16string& initial) = 0;
  // Asks the question; the index of the answer chosen.
  virtual int Ask(const Question& question) = 0;
  // The platform's own save dialog, opened in the user's documents folder and proposing
  // fileName; the path chosen, or nothing when it is cancelled.
  virtual std::optional<std::u16string> AskSavePath(const std::u16string& title, const std::u16string& fileName) = 0;
};

}  // namespace cadencor

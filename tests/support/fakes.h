// Dumb stand-ins for the services a test does not exercise, and a dialogs object that answers
// from a script and records what was shown.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/credential_store.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/stored_schedule.h"

namespace cadencor::testing {

class ScriptedDialogs final : public Dialogs {
 public:
  struct Shown {
    std::u16string kind;  // u"message", u"password", u"question" or u"save"
    std::u16string title;
    std::u16string text;     // the message's or question's text, the password dialog's message, the name proposed
    std::u16string initial;  // the password dialog's initial text; a question's answers, "default|other"
    bool operator==(const Shown&) const = default;
  };

  // Typed into the password dialogs in turn; once used up, the close box is taken ("").
  std::deque<std::u16string> answers;
  // The answers (0 or 1) chosen in the questions in turn; once used up, the close box is taken.
  std::deque<int> choices;
  // Chosen in the save dialogs in turn; nothing is Cancel, as once they are used up.
  std::deque<std::optional<std::u16string>> savePaths;
  std::vector<Shown> shown;
  // The answer each question gave to Escape and the close box.
  std::vector<int> escapes;
  // Called as each message is shown, for tests that look at the program at that moment.
  std::function<void()> onMessage;
  // Called as each password dialog is shown, before it answers: a user who takes a while.
  std::function<void()> onPassword;
  // Called as each question is shown, before it answers: what happens while it is open.
  std::function<void()> onQuestion;
  // When set, questions are recorded and then asked there, in the real dialog.
  Dialogs* realQuestions = nullptr;

  void Message(const std::u16string& title, const std::u16string& text) override {
    shown.push_back({u"message", title, text, {}});
    if (onMessage) onMessage();
  }
  std::u16string AskPassword(const std::u16string& title, const std::u16string& message,
                             const std::u16string& initial) override {
    shown.push_back({u"password", title, message, initial});
    if (onPassword) onPassword();
    if (answers.empty()) return {};
    std::u16string answer = answers.front();
    answers.pop_front();
    return answer;
  }
  int Ask(const Question& question) override {
    const auto other = static_cast<std::size_t>(1 - question.defaultAnswer);
    shown.push_back(
        {u"question", question.title, question.text,
         question.answers[static_cast<std::size_t>(question.defaultAnswer)] + u"|" + question.answers[other]});
    escapes.push_back(question.escapeAnswer);
    if (onQuestion) onQuestion();
    if (realQuestions != nullptr) return realQuestions->Ask(question);
    if (choices.empty()) return question.escapeAnswer;
    const int choice = choices.front();
    choices.pop_front();
    return choice;
  }
  std::optional<std::u16string> AskSavePath(const std::u16string& title, const std::u16string& fileName) override {
    shown.push_back({u"save", title, fileName, {}});
    if (savePaths.empty()) return std::nullopt;
    std::optional<std::u16string> path = savePaths.front();
    savePaths.pop_front();
    return path;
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

// Starts no child and records each start as its program and parameter string.
class NoProcesses final : public ProcessLauncher {
 public:
  std::unique_ptr<ChildProcess> Start(const std::u16string& program, const std::u16string& parameters,
                                      const StartOptions&) override {
    started.push_back(program + parameters);
    return nullptr;
  }
  std::vector<std::u16string> started;
};

class NoFiles final : public Files {
 public:
  std::u16string AppSupportDirectory() override { return {}; }
  bool CanOpenDirectory(const std::u16string&) override { return false; }
  bool CreateDirectory(const std::u16string&) override { return false; }
  std::unique_ptr<UnitReader> OpenForReading(const std::u16string&) override { return nullptr; }
  bool Erase(const std::u16string& path) override {
    erased.push_back(path);
    return erasable;
  }
  std::optional<WriteError> WriteWhole(const std::u16string&, const std::string&) override {
    return WriteError{WriteFailure::Other, u"no files here"};
  }
  // False: a file that stays whatever is done to it.
  bool erasable = true;
  std::vector<std::u16string> erased;
};

// A Mac whose stored schedule cannot be read: "Some days" stays unnamed. Records each path asked.
class NoStoredSchedule final : public StoredScheduleReader {
 public:
  std::optional<StoredSchedule> Read(const std::u16string& path) override {
    asked.push_back(path);
    return std::nullopt;
  }
  std::vector<std::u16string> asked;
};

class MemoryCredentialStore final : public CredentialStore {
 public:
  std::optional<std::u16string> entry;
  std::vector<std::u16string> stored;
  int finds = 0;
  int removals = 0;
  // False: a store that cannot be written (locked, or refusing): saving and deleting fail.
  bool writable = true;

  std::optional<std::u16string> Find() override {
    ++finds;
    return entry;
  }
  bool Store(const std::u16string& text) override {
    if (!writable) return false;
    entry = text;
    stored.push_back(text);
    return true;
  }
  bool Remove() override {
    ++removals;
    if (!writable) return false;
    entry.reset();
    return true;
  }
};

}  // namespace cadencor::testing

#ifdef QTEST_H
// Readable failures when what was shown differs.
namespace QTest {
template <>
inline char* toString(const std::vector<cadencor::testing::ScriptedDialogs::Shown>& shown) {
  QString text;
  for (const auto& s : shown) {
    text += QString::fromStdU16String(s.kind + u" [" + s.title + u"] " + s.text + u" {" + s.initial + u"}; ");
  }
  return QTest::toString(text);
}
}  // namespace QTest
#endif

// Dumb stand-ins for the services a test does not exercise, and a dialogs object that answers
// from a script and records what was shown.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/credential_store.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/process.h"

namespace cadencor::testing {

struct ShownDialog {
  std::u16string kind;  // u"message" or u"password"
  std::u16string title;
  std::u16string text;
};

class ScriptedDialogs final : public Dialogs {
 public:
  void Message(const std::u16string& title, const std::u16string& text) override {
    shown.push_back({u"message", title, text});
  }
  std::u16string AskPassword(const std::u16string& title, const std::u16string& message,
                             const std::u16string& initial) override {
    (void)initial;
    shown.push_back({u"password", title, message});
    if (answers.empty()) return {};
    std::u16string answer = answers.front();
    answers.pop_front();
    return answer;
  }

  std::deque<std::u16string> answers;  // next password answers; "" (the close box) once exhausted
  std::vector<ShownDialog> shown;
};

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
};

class MemoryCredentials final : public CredentialStore {
 public:
  std::optional<std::u16string> Find() override { return entry; }
  void Store(const std::u16string& text) override {
    entry = text;
    ++stores;
  }
  std::optional<std::u16string> entry;
  int stores = 0;
};

}  // namespace cadencor::testing

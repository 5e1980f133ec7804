// A toolkit that only holds gadget texts, for code that reads the window back.
#pragma once

#include <map>

#include "platform/toolkit.h"

namespace cadencor::testing {

class FakeToolkit final : public Toolkit {
 public:
  std::map<ObjectId, std::u16string> texts;
  // Gadgets whose text was asked for, in order.
  std::vector<ObjectId> read;

  ObjectId OpenWindow(ObjectId id, const Rect&, bool, const std::u16string&, bool) override { return id; }
  void ShowWindow(ObjectId) override {}
  void CloseWindow(ObjectId) override {}
  ObjectId ActiveWindow() override { return NoWindow; }
  void SetWindowBackground(ObjectId, Rgb) override {}
  void CreateMenuBar(ObjectId, ObjectId) override {}
  void RegisterMenuItem(ObjectId, AppMenuEntry, ObjectId, const std::u16string&) override {}
  ObjectId CreateButton(ObjectId, ObjectId id, const Rect&, const std::u16string&, ButtonStyle) override { return id; }
  ObjectId CreateCheckBox(ObjectId, ObjectId id, const Rect&, const std::u16string&) override { return id; }
  ObjectId CreateText(ObjectId, ObjectId id, const Rect&, const std::u16string&) override { return id; }
  ObjectId CreateComboBox(ObjectId, ObjectId id, const Rect&) override { return id; }
  ObjectId CreateTimeField(ObjectId, ObjectId id, const Rect&) override { return id; }
  ObjectId CreateLinkText(ObjectId, ObjectId id, const Rect&, const std::u16string&) override { return id; }
  void AddItem(ObjectId, const std::u16string&) override {}
  void SetText(ObjectId gadget, const std::u16string& text) override { texts[gadget] = text; }
  std::u16string Text(ObjectId gadget) override {
    read.push_back(gadget);
    const auto found = texts.find(gadget);
    return found == texts.end() ? std::u16string() : found->second;
  }
  void SetChecked(ObjectId, bool) override {}
  bool Checked(ObjectId) override { return false; }
  void SetEnabled(ObjectId, bool) override {}
  bool Enabled(ObjectId) override { return true; }
  void SetTextColour(ObjectId, Rgb) override {}
  void SetFont(ObjectId, const std::u16string&, int) override {}
  void SetAccessibleName(ObjectId, const std::u16string&) override {}
  void SetTabOrder(const std::vector<ObjectId>&) override {}
  void SetBusy(bool) override {}
  Event WaitEvent() override { return {}; }
  void End() override {}
};

}  // namespace cadencor::testing

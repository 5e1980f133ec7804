#include "app/main_window.h"

#include "app/identifiers.h"
#include "app/main_window_texts.h"
#include "schedule/text.h"

namespace cadencor {

namespace {

void SetRowEnabled(Toolkit& toolkit, std::initializer_list<ObjectId> gadgets, bool enabled) {
  for (const ObjectId gadget : gadgets) toolkit.SetEnabled(gadget, enabled);
}

void CreateComboBox(Toolkit& toolkit, ObjectId id, const Rect& r, const char16_t* name) {
  toolkit.CreateComboBox(WindowMain, id, r);
  toolkit.SetAccessibleName(id, name);
}

void AddDayItems(Toolkit& toolkit, ObjectId box) {
  for (const auto& day : DayChoices) toolkit.AddItem(box, std::u16string(day.label));
  toolkit.SetEnabled(box, false);
}

void CreateTimeField(Toolkit& toolkit, ObjectId id, const Rect& r, const char16_t* name) {
  toolkit.CreateTimeField(WindowMain, id, r);
  toolkit.SetAccessibleName(id, name);
  toolkit.SetText(id, main_texts::NoTime);
  toolkit.SetEnabled(id, false);
}

// The arrows step whole hours and wrap within 0..23; any other event re-reads the typed text.
void HandleTime(Toolkit& toolkit, ObjectId field, std::int64_t type, std::int64_t& hour, std::int64_t& minute) {
  if (type == GadgetEventDown) {
    hour = hour < 1 ? 23 : hour - 1;
  } else if (type == GadgetEventUp) {
    hour = hour > 22 ? 0 : hour + 1;
  } else {
    std::tie(hour, minute) = ParseTimeText(toolkit.Text(field));
    return;
  }
  toolkit.SetText(field, TimeText(hour, minute));
}

}  // namespace

std::u16string TimeText(std::int64_t hour, std::int64_t minute) {
  const auto part = [](std::int64_t value) { return (value <= 9 ? u"0" : u"") + DecimalText(value); };
  return part(hour) + u":" + part(minute);
}

std::pair<std::int64_t, std::int64_t> ParseTimeText(const std::u16string& text) {
  return {IntegerOfText(First(text, 2)), IntegerOfText(Last(text, 2))};
}

bool OpenMainWindow(Program& program) {
  Toolkit& toolkit = program.services.toolkit;
  ScheduleState& state = program.schedule;
  const int y = static_cast<int>(program.rowBaseY);

  // Kept off the screen until it is built: its first frame shows the schedule, never an empty window.
  if (toolkit.OpenWindow(WindowMain, {0, 0, MainContentWidth, MainContentHeight}, true, main_texts::Title, false) ==
      NoWindow) {
    return false;
  }
  toolkit.CreateMenuBar(MenuMain, WindowMain);
  toolkit.RegisterMenuItem(MenuMain, AppMenuEntry::About, MenuAbout, main_texts::MenuAboutText);
  toolkit.RegisterMenuItem(MenuMain, AppMenuEntry::Preferences, MenuSettings, main_texts::MenuSettingsText);

  toolkit.CreateButton(WindowMain, GadgetCancel, {270, 165, 90, 25}, main_texts::Cancel);
  toolkit.CreateButton(WindowMain, GadgetApply, {355, 165, 90, 25}, main_texts::Apply);
  toolkit.CreateCheckBox(WindowMain, GadgetWakeEnable, {10, y, 150, 25}, main_texts::WakeEnable);
  CreateComboBox(toolkit, GadgetWakeDays, {170, y + 2, 160, 21}, main_texts::WakeDaysName);
  AddDayItems(toolkit, GadgetWakeDays);
  toolkit.CreateText(WindowMain, GadgetWakeAt, {332, y + 2, 30, 25}, main_texts::At);
  CreateTimeField(toolkit, GadgetWakeTime, {350, y, 80, 25}, main_texts::WakeTimeName);
  toolkit.CreateCheckBox(WindowMain, GadgetOffEnable, {10, y + 40, 20, 25}, u"");
  toolkit.SetAccessibleName(GadgetOffEnable, main_texts::OffEnableName);
  CreateComboBox(toolkit, GadgetOffType, {30, y + 42, 140, 21}, main_texts::OffTypeName);
  for (const auto& type : PowerOffTypes) toolkit.AddItem(GadgetOffType, std::u16string(type.label));
  toolkit.SetEnabled(GadgetOffType, false);
  CreateComboBox(toolkit, GadgetOffDays, {170, y + 42, 160, 21}, main_texts::OffDaysName);
  AddDayItems(toolkit, GadgetOffDays);
  toolkit.CreateText(WindowMain, GadgetOffAt, {332, y + 42, 30, 25}, main_texts::At);
  CreateTimeField(toolkit, GadgetOffTime, {350, y + 40, 80, 25}, main_texts::OffTimeName);
  toolkit.SetTabOrder({GadgetWakeEnable, GadgetWakeDays, GadgetWakeTime, GadgetOffEnable, GadgetOffType,
                       GadgetOffDays, GadgetOffTime, GadgetCancel, GadgetApply});

  if (state.wakeEnabled == 1) {
    toolkit.SetChecked(GadgetWakeEnable, true);
    SetRowEnabled(toolkit, {GadgetWakeDays, GadgetWakeTime}, true);
  }
  toolkit.SetText(GadgetWakeDays, state.wakeDayLabel);
  ShowWakeTime(program);

  if (state.offEnabled == 1) {
    toolkit.SetChecked(GadgetOffEnable, true);
    SetRowEnabled(toolkit, {GadgetOffDays, GadgetOffType, GadgetOffTime}, true);
    toolkit.SetText(GadgetOffType, OffLabelOfFlags(state));
  }
  toolkit.SetText(GadgetOffDays, state.offDayLabel);
  ShowOffTime(program);
  toolkit.ShowWindow(WindowMain);
  return true;
}

void ToggleWakeEvent(Program& program) {
  ScheduleState& state = program.schedule;
  const bool enable = state.wakeEnabled != 1;
  SetRowEnabled(program.services.toolkit, {GadgetWakeDays, GadgetWakeTime}, enable);
  state.wakeEnabled = enable ? 1 : 0;
}

void ToggleOffEvent(Program& program) {
  ScheduleState& state = program.schedule;
  const bool enable = state.offEnabled != 1;
  SetRowEnabled(program.services.toolkit, {GadgetOffDays, GadgetOffType, GadgetOffTime}, enable);
  state.offEnabled = enable ? 1 : 0;
}

void HandleWakeTime(Program& program, std::int64_t type) {
  HandleTime(program.services.toolkit, GadgetWakeTime, type, program.schedule.wakeHour, program.schedule.wakeMinute);
}

void HandleOffTime(Program& program, std::int64_t type) {
  HandleTime(program.services.toolkit, GadgetOffTime, type, program.schedule.offHour, program.schedule.offMinute);
}

void ShowWakeTime(Program& program) {
  program.services.toolkit.SetText(GadgetWakeTime, TimeText(program.schedule.wakeHour, program.schedule.wakeMinute));
}

void ShowOffTime(Program& program) {
  program.services.toolkit.SetText(GadgetOffTime, TimeText(program.schedule.offHour, program.schedule.offMinute));
}

}  // namespace cadencor

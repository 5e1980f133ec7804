/*
 * Builds the main window from the schedule record and carries later gadget events back into it.
 * OpenMainWindow creates both rows disabled, then enables the ticked ones; the toggle and time
 * handlers write ticks and times straight into program.schedule. Days take another path: each day
 * box keeps its last choice, and at most one set beyond the fixed choices, in its own DayBox.
 * "Autres jours…" opens a second window, whose handles and originating box stay in
 * program.daysWindow until CloseDaysWindow hands a set back through ShowDays.
 */
#include "app/main_window.h"

#include <algorithm>
#include <array>

#include "app/identifiers.h"
#include "app/main_window_layout.h"
#include "app/main_window_texts.h"
#include "base/text.h"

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
  // The fixed choices must come first and the command item right after them: ExtraDaysItem, which
  // is DayChoices.size(), is the index between the two.
  for (const auto& day : DayChoices) toolkit.AddItem(box, std::u16string(day.label));
  toolkit.AddCommandItem(box, std::u16string(main_texts::OtherDays));
  toolkit.SetEnabled(box, false);
}

// The item a set beyond the ten choices takes: after them, before "Autres jours…".
constexpr int ExtraDaysItem = static_cast<int>(DayChoices.size());

// Any id other than GadgetWakeDays gets the power-off row's record, so callers must pass one of
// the two day boxes.
Program::DayBox& DayBoxOf(Program& program, ObjectId box) {
  return box == GadgetWakeDays ? program.wakeDayBox : program.offDayBox;
}

void CreateTimeField(Toolkit& toolkit, ObjectId id, const Rect& r, const char16_t* name, const char16_t* later,
                     const char16_t* earlier) {
  toolkit.CreateTimeField(WindowMain, id, r, later, earlier);
  toolkit.SetAccessibleName(id, name);
  toolkit.SetAccessibleDescription(id, main_texts::TimeDescription);
  // A placeholder: OpenMainWindow later overwrites it with the record's time, whether or not the
  // row is ticked.
  toolkit.SetText(id, main_texts::NoTime);
  toolkit.SetEnabled(id, false);
}

// The arrows step whole hours and wrap within 0..23; any other event re-reads the typed text,
// which sets the time only when it names one.
void HandleTime(Toolkit& toolkit, ObjectId field, GadgetEventType type, std::int64_t& hour, std::int64_t& minute,
                bool& valid) {
  // A step starts from the stored hour, not from the field's text, and keeps the minutes: with 8
  // and 30 stored, an up event gives 9 and 30 even over unreadable text, and the field counts as
  // valid again.
  if (type == GadgetEventDown) {
    hour = hour < 1 ? 23 : hour - 1;
  } else if (type == GadgetEventUp) {
    hour = hour > 22 ? 0 : hour + 1;
  } else {
    const auto time = ParseTimeText(toolkit.Text(field));
    // Text that names no time leaves the last good hour and minute in the record; the flag alone
    // tells that the field and the record now differ.
    if (time) std::tie(hour, minute) = *time;
    valid = time.has_value();
    return;
  }
  toolkit.SetText(field, TimeText(hour, minute));
  valid = true;
}

}  // namespace

bool OpenMainWindow(Program& program) {
  Toolkit& toolkit = program.services.toolkit;
  ScheduleState& state = program.schedule;

  // Kept off the screen until it is built: its first frame shows the schedule, never an empty window.
  if (toolkit.OpenWindow(WindowMain, {0, 0, MainContentWidth, MainContentHeight}, true, main_texts::Title, false) ==
      NoWindow) {
    return false;
  }
  toolkit.CreateMenuBar(MenuMain, WindowMain, main_texts::AppMenuTitle, main_texts::QuitEntry);
  toolkit.RegisterMenuItem(MenuMain, AppMenuEntry::About, MenuAbout, main_texts::MenuAboutText);
  toolkit.RegisterMenuItem(MenuMain, AppMenuEntry::Preferences, MenuSettings, main_texts::MenuSettingsText);
  // Command-W, the Mac's own; the front window's close request.
  toolkit.AddMenu(MenuMain, main_texts::FileMenuTitle, MenuClose, main_texts::CloseEntry, 'W', false);
  // Shift-Command-E: Command-E alone is the Mac's "Use Selection for Find".
  toolkit.AddMenu(MenuMain, main_texts::FileMenuTitle, MenuExportProfile, main_texts::ExportEntry, 'E', true);

  toolkit.CreateButton(WindowMain, GadgetCancel, PlaceOf(GadgetCancel), main_texts::Cancel);
  toolkit.CreateButton(WindowMain, GadgetApply, PlaceOf(GadgetApply), main_texts::Apply);
  toolkit.CreateCheckBox(WindowMain, GadgetWakeEnable, PlaceOf(GadgetWakeEnable),
                         std::u16string(main_texts::WakeEnable));
  CreateComboBox(toolkit, GadgetWakeDays, PlaceOf(GadgetWakeDays), main_texts::WakeDaysName);
  AddDayItems(toolkit, GadgetWakeDays);
  toolkit.CreateText(WindowMain, GadgetWakeAt, PlaceOf(GadgetWakeAt), main_texts::At);
  CreateTimeField(toolkit, GadgetWakeTime, PlaceOf(GadgetWakeTime), main_texts::WakeTimeName, main_texts::WakeLaterName,
                  main_texts::WakeEarlierName);
  // No caption: the box is only 20 points wide and the type list starts right beside it, so its
  // name is given to screen readers instead.
  toolkit.CreateCheckBox(WindowMain, GadgetOffEnable, PlaceOf(GadgetOffEnable), u"");
  toolkit.SetAccessibleName(GadgetOffEnable, main_texts::OffEnableName);
  CreateComboBox(toolkit, GadgetOffType, PlaceOf(GadgetOffType), main_texts::OffTypeName);
  for (const auto& type : PowerOffTypes) toolkit.AddItem(GadgetOffType, std::u16string(type.label));
  toolkit.SetEnabled(GadgetOffType, false);
  CreateComboBox(toolkit, GadgetOffDays, PlaceOf(GadgetOffDays), main_texts::OffDaysName);
  AddDayItems(toolkit, GadgetOffDays);
  toolkit.CreateText(WindowMain, GadgetOffAt, PlaceOf(GadgetOffAt), main_texts::At);
  CreateTimeField(toolkit, GadgetOffTime, PlaceOf(GadgetOffTime), main_texts::OffTimeName, main_texts::OffLaterName,
                  main_texts::OffEarlierName);
  // Follows the rows from left to right, type before days, and puts the buttons last although they
  // were created first.
  toolkit.SetTabOrder({GadgetWakeEnable, GadgetWakeDays, GadgetWakeTime, GadgetOffEnable, GadgetOffType, GadgetOffDays,
                       GadgetOffTime, GadgetCancel, GadgetApply});

  // The row's gadgets were created disabled, so an unticked row needs nothing here. Its days and
  // time are still filled in below, ready for when it is ticked.
  if (state.wakeEnabled) {
    toolkit.SetChecked(GadgetWakeEnable, true);
    SetRowEnabled(toolkit, {GadgetWakeDays, GadgetWakeTime}, true);
  }
  ShowDays(program, GadgetWakeDays, state.wakeDays);
  ShowWakeTime(program);

  if (state.offEnabled) {
    toolkit.SetChecked(GadgetOffEnable, true);
    SetRowEnabled(toolkit, {GadgetOffDays, GadgetOffType, GadgetOffTime}, true);
    // Unlike the days and time, the type is taken from the record only when the row is ticked.
    toolkit.SetText(GadgetOffType, OffLabelOf(state));
  }
  ShowDays(program, GadgetOffDays, state.offDays);
  ShowOffTime(program);
  // The first row's box, not the first button created: a Space pressed at once must not quit.
  toolkit.SetFocus(GadgetWakeEnable);
  toolkit.ShowWindow(WindowMain);
  return true;
}

void ShowDays(Program& program, ObjectId box, Days days) {
  Toolkit& toolkit = program.services.toolkit;
  Program::DayBox& dayBox = DayBoxOf(program, box);
  const std::u16string label = DayBoxLabel(days);
  if (IsDaySet(days) && DayChoiceOf(days) == nullptr) {
    // One extra item at most: a second set takes the first one's place.
    if (dayBox.extra == 0) {
      toolkit.InsertItem(box, ExtraDaysItem, label);
    } else {
      toolkit.SetItemText(box, ExtraDaysItem, label);
    }
    dayBox.extra = days;
  }
  // Comes after the insert or relabel, so that a set beyond the fixed choices already has its item
  // in the list.
  toolkit.SetText(box, label);
  dayBox.chosen = IsDaySet(days) ? days : 0;
}

// Works back from the box's text, not an item index: the fixed labels first, then the extra set.
// ShowDays and this comparison must both use DayBoxLabel, or an extra set would read back as 0.
Days BoxDays(Program& program, ObjectId box) {
  const std::u16string label = program.services.toolkit.Text(box);
  if (const Days days = DaysOfLabel(label)) return days;
  const Days extra = DayBoxOf(program, box).extra;
  return extra != 0 && label == DayBoxLabel(extra) ? extra : 0;
}

void HandleDayBox(Program& program, ObjectId box) {
  Toolkit& toolkit = program.services.toolkit;
  Program::DayBox& dayBox = DayBoxOf(program, box);
  if (toolkit.Text(box) != main_texts::OtherDays) {
    dayBox.chosen = BoxDays(program, box);
    return;
  }
  // One "Jours" window serves both boxes: opening another would overwrite the handles and the box
  // needed to close the first. The chosen days are left alone here, as they preset the window and
  // are what a cancel restores.
  if (program.daysWindow) return;
  program.daysWindow = Program::DaysWindow{OpenDaysWindow(toolkit, WeekdayNames(), dayBox.chosen), box};
}

bool HandleDaysWindow(Program& program, ObjectId gadget) {
  if (!program.daysWindow) return false;
  // Refers into program.daysWindow, which CloseDaysWindow resets, so it must not be used after
  // either call below.
  const DaysHandles& handles = program.daysWindow->handles;
  Toolkit& toolkit = program.services.toolkit;
  if (gadget == handles.ok) {
    CloseDaysWindow(program, true);
  } else if (gadget == handles.cancel) {
    CloseDaysWindow(program, false);
  } else if (std::find(handles.days.begin(), handles.days.end(), gadget) != handles.days.end()) {
    DayTicked(toolkit, handles);
  } else {
    return false;
  }
  return true;
}

void CloseDaysWindow(Program& program, bool ok) {
  if (!program.daysWindow) return;
  Toolkit& toolkit = program.services.toolkit;
  // A copy, because the reset below destroys the original while its handles and box are still
  // needed. The ticks are read before the window that holds them is closed.
  const Program::DaysWindow open = *program.daysWindow;
  const Days ticked = TickedDays(toolkit, open.handles);
  program.daysWindow.reset();
  toolkit.CloseWindow(open.handles.window);
  // A set among the ten selects that choice; Annuler puts back the one the box had.
  ShowDays(program, open.box, ok && ticked != 0 ? ticked : DayBoxOf(program, open.box).chosen);
}

// Flips the record without reading the check box. The two start equal in OpenMainWindow and stay
// so only if this runs exactly once for each change of the tick.
void ToggleWakeEvent(Program& program) {
  ScheduleState& state = program.schedule;
  const bool enable = !state.wakeEnabled;
  SetRowEnabled(program.services.toolkit, {GadgetWakeDays, GadgetWakeTime}, enable);
  state.wakeEnabled = enable;
}

void ToggleOffEvent(Program& program) {
  ScheduleState& state = program.schedule;
  const bool enable = !state.offEnabled;
  SetRowEnabled(program.services.toolkit, {GadgetOffDays, GadgetOffType, GadgetOffTime}, enable);
  // Only the tick changes: the row's days, type and time are kept while it is disabled and come
  // back with it.
  state.offEnabled = enable;
}

// The record's fields and the valid flag go by reference, so HandleTime updates them in place.
void HandleWakeTime(Program& program, GadgetEventType type) {
  HandleTime(program.services.toolkit, GadgetWakeTime, type, program.schedule.wakeHour, program.schedule.wakeMinute,
             program.wakeTimeValid);
}

void HandleOffTime(Program& program, GadgetEventType type) {
  HandleTime(program.services.toolkit, GadgetOffTime, type, program.schedule.offHour, program.schedule.offMinute,
             program.offTimeValid);
}

// Sets the text only; wakeTimeValid is left as it was.
void ShowWakeTime(Program& program) {
  program.services.toolkit.SetText(GadgetWakeTime, TimeText(program.schedule.wakeHour, program.schedule.wakeMinute));
}

void ShowOffTime(Program& program) {
  program.services.toolkit.SetText(GadgetOffTime, TimeText(program.schedule.offHour, program.schedule.offMinute));
}

}  // namespace cadencor

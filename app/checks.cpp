#include "app/checks.h"

#include "app/main_window_texts.h"

namespace cadencor {

std::optional<WindowProblem> FindProblem(WindowAction action, const WindowChoices& window) {
  const ScheduleState& state = window.schedule;
  const bool none = !state.wakeEnabled && !state.offEnabled;
  switch (action) {
    case WindowAction::Apply:
      if (none && !window.scheduleReadable) return WindowProblem::NothingToApply;
      break;
    case WindowAction::Export:
      if (none) return WindowProblem::NothingToExport;
      break;
  }
  // The flags follow every change of the fields, so the window need not be read again here.
  if ((state.wakeEnabled && !window.wakeTimeValid) || (state.offEnabled && !window.offTimeValid)) {
    return WindowProblem::InvalidTime;
  }
  // A group without days, or without a type word, makes pmset refuse the call, or read the day
  // code as the type.
  if ((state.wakeEnabled && DayCodeOfLabel(window.boxes.wakeDays).empty()) ||
      (state.offEnabled && DayCodeOfLabel(window.boxes.offDays).empty())) {
    return WindowProblem::NoDays;
  }
  if (state.offEnabled && OffTypeOfLabel(window.boxes.offType) == nullptr) return WindowProblem::NoType;
  return std::nullopt;
}

void TellProblem(Dialogs& dialogs, WindowProblem problem) {
  // No default: a problem added to the list without its message does not build.
  switch (problem) {
    case WindowProblem::NothingToApply:
      dialogs.Message(main_texts::NothingToApplyTitle, main_texts::NothingToApplyText);
      return;
    case WindowProblem::NothingToExport:
      dialogs.Message(main_texts::NothingToExportTitle, main_texts::NothingToExportText);
      return;
    case WindowProblem::InvalidTime:
      dialogs.Message(main_texts::InvalidTimeTitle, main_texts::InvalidTimeText);
      return;
    case WindowProblem::NoDays:
      dialogs.Message(main_texts::NoDaysTitle, main_texts::NoDaysText);
      return;
    case WindowProblem::NoType:
      dialogs.Message(main_texts::NoTypeTitle, main_texts::NoTypeText);
      return;
  }
}

bool ConfirmApply(Dialogs& dialogs, const WindowChoices& window) {
  const ScheduleState& state = window.schedule;
  // pmset replaces the whole schedule: an unticked row deletes the Mac's event of that kind, and
  // with the schedule unread nobody has seen whether there is one.
  if (!window.scheduleReadable && state.wakeEnabled != state.offEnabled) {
    const std::u16string row(state.wakeEnabled ? std::u16string_view(main_texts::OffRowName) : main_texts::WakeEnable);
    const Question question{main_texts::UnreadErasesTitle,
                            main_texts::UnreadErasesText + row + main_texts::UnreadErasesTextEnd,
                            {main_texts::GoBack, main_texts::Apply},
                            0,
                            0};
    if (dialogs.Ask(question) != 1) return false;
  }
  return true;
}

}  // namespace cadencor

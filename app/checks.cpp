#include "app/checks.h"

#include "app/identifiers.h"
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
  if (state.wakeEnabled && !window.wakeTimeValid) return WindowProblem::InvalidWakeTime;
  if (state.offEnabled && !window.offTimeValid) return WindowProblem::InvalidOffTime;
  // A group without days, or without a type word, makes pmset refuse the call, or read the day
  // code as the type.
  if ((state.wakeEnabled && !IsDaySet(window.boxes.wakeDays)) ||
      (state.offEnabled && !IsDaySet(window.boxes.offDays))) {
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
    case WindowProblem::InvalidWakeTime:
      dialogs.Message(main_texts::InvalidTimeTitle, main_texts::InvalidWakeTimeText);
      return;
    case WindowProblem::InvalidOffTime:
      dialogs.Message(main_texts::InvalidTimeTitle, main_texts::InvalidOffTimeText);
      return;
    case WindowProblem::NoDays:
      dialogs.Message(main_texts::NoDaysTitle, main_texts::NoDaysText);
      return;
    case WindowProblem::NoType:
      dialogs.Message(main_texts::NoTypeTitle, main_texts::NoTypeText);
      return;
  }
}

std::optional<ObjectId> GadgetToMend(WindowProblem problem) {
  switch (problem) {
    case WindowProblem::InvalidWakeTime:
      return GadgetWakeTime;
    case WindowProblem::InvalidOffTime:
      return GadgetOffTime;
    default:
      return std::nullopt;
  }
}

namespace {

// The question for a kept wake-type word that the chosen power-off type leaves without effect;
// nothing when the row writes one that fires.
std::optional<Question> KeptTypeQuestion(const WindowChoices& window) {
  const ScheduleState& state = window.schedule;
  const PowerOffType* off = OffTypeOfLabel(window.boxes.offType);
  if (!state.wakeEnabled || !state.offEnabled || off == nullptr) return std::nullopt;
  const std::u16string keyword = WakeKeywordOf(state);
  const std::u16string type(off->label);
  std::u16string text;
  if (keyword == u"wake" && (off->flag == OffFlag::Shutdown || off->flag == OffFlag::Restart)) {
    text = main_texts::KeptWakeText + type + main_texts::KeptWakeTextEnd;
  } else if (keyword == u"poweron" && off->flag == OffFlag::Sleep) {
    text = main_texts::KeptPowerOnText + type + main_texts::KeptPowerOnTextEnd;
  } else {
    return std::nullopt;
  }
  // "Remplacer" is the default; Escape and the close box keep the Mac's word, as before.
  return Question{main_texts::KeptWakeTypeTitle,
                  text + main_texts::KeptTypeChoice,
                  {main_texts::ReplaceType, main_texts::KeepType},
                  0,
                  1};
}

}  // namespace

ApplyAnswers ConfirmApply(Dialogs& dialogs, const WindowChoices& window) {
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
    if (dialogs.Ask(question) != 1) return {false, false};
  }
  if (const std::optional<Question> question = KeptTypeQuestion(window)) {
    return {true, dialogs.Ask(*question) == 0};
  }
  return {true, false};
}

}  // namespace cadencor

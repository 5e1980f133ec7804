#include "secondary_windows/days_window.h"

#include <string>
#include <vector>

#include "secondary_windows/days_texts.h"

namespace cadencor {

DaysHandles OpenDaysWindow(Toolkit& toolkit, const std::array<std::u16string_view, 7>& names, int ticked) {
  DaysHandles days;
  // Hidden until it is modal, so that no click reaches the main window in between.
  days.window = toolkit.OpenWindow(AutoId, {0, 0, DaysContentWidth, DaysContentHeight}, true, days_texts::Title, false);
  std::vector<ObjectId> order;
  for (std::size_t day = 0; day < names.size(); ++day) {
    const int top = 15 + static_cast<int>(day) * 26;
    days.days[day] = toolkit.CreateCheckBox(days.window, AutoId, {30, top, 160, 22}, std::u16string(names[day]));
    toolkit.SetChecked(days.days[day], (ticked & (1 << day)) != 0);
    order.push_back(days.days[day]);
  }
  days.cancel = toolkit.CreateButton(days.window, AutoId, {20, 210, 90, 25}, days_texts::Cancel);
  days.ok = toolkit.CreateButton(days.window, AutoId, {115, 210, 90, 25}, days_texts::Ok);
  order.push_back(days.cancel);
  order.push_back(days.ok);
  toolkit.SetTabOrder(order);
  toolkit.SetDialogButtons(days.window, days.ok, days.cancel);
  DayTicked(toolkit, days);
  toolkit.SetFocus(days.days[0]);
  toolkit.ShowWindow(days.window);
  return days;
}

int TickedDays(Toolkit& toolkit, const DaysHandles& handles) {
  int days = 0;
  for (std::size_t day = 0; day < handles.days.size(); ++day) {
    if (toolkit.Checked(handles.days[day])) days |= 1 << day;
  }
  return days;
}

void DayTicked(Toolkit& toolkit, const DaysHandles& handles) {
  const bool some = TickedDays(toolkit, handles) != 0;
  toolkit.SetEnabled(handles.ok, some);
  // A disabled button is silent about why: its description says it.
  toolkit.SetAccessibleDescription(handles.ok, some ? u"" : days_texts::OkNeedsADay);
}

}  // namespace cadencor

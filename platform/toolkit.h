// The GUI toolkit as the program sees it: windows and gadgets by identifier, one event at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cadencor {

using ObjectId = std::int64_t;

// Asks the toolkit to choose an identifier (never 0, never 1 to 12).
inline constexpr ObjectId AutoId = -1000;
// ActiveWindow() when none of the program's windows has the focus.
inline constexpr ObjectId NoWindow = -1001;
// The application menu's Quit entry, always present; a quit request from the system reports it too.
inline constexpr ObjectId MenuItemQuit = -4;

// The application-menu entries the program registers.
enum class AppMenuEntry { About, Preferences };

enum EventKind : std::int64_t { EventKindNone = 0, EventKindMenu = 1, EventKindClose = 2, EventKindGadget = 3 };
enum GadgetEventType : std::int64_t {
  GadgetEventAction = 0,
  GadgetEventUp = 4,
  GadgetEventDown = 5,
  GadgetEventChange = 768,
};

struct Event {
  EventKind kind = EventKindNone;
  ObjectId object = 0;
  GadgetEventType type = GadgetEventAction;
};

struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

struct Rgb {
  int red = 0;
  int green = 0;
  int blue = 0;
};

enum class ButtonStyle { Standard, SquareBezel };

class Toolkit {
 public:
  virtual ~Toolkit() = default;

  // Opens a window with a close button only, fixed content size, shown in front and made active.
  // centred: the whole window on the main screen's available area, its top-left corner kept on
  // it when the window is larger; otherwise its outer frame's top-left at x, y.
  // shown false keeps it off the screen until ShowWindow, so that it appears with its gadgets.
  // id is fixed or AutoId; gives the window's identifier, or NoWindow on failure.
  virtual ObjectId OpenWindow(ObjectId id, const Rect& frame, bool centred, const std::u16string& title,
                              bool shown = true) = 0;
  // Makes a window opened hidden a dialog: modal over the program's other windows until it
  // closes, Return clicking defaultButton (drawn as the default) while it is enabled, Escape
  // clicking escapeButton. Its close button reports a close event, as any window's.
  virtual void SetDialogButtons(ObjectId window, ObjectId defaultButton, ObjectId escapeButton) = 0;
  // Makes a window a panel, as About and Settings are: Escape, when none of its gadgets takes it,
  // is its close request, as its close button is, and to a screen reader it is a dialog, whose
  // texts it reads out as the window opens and by its read-all command.
  virtual void SetPanel(ObjectId window) = 0;
  // Shows a window opened hidden, in front, and makes it active.
  virtual void ShowWindow(ObjectId window) = 0;
  // Closes a window and its gadgets; the window active when it opened becomes active again.
  virtual void CloseWindow(ObjectId window) = 0;
  // The identifier of the program's window holding the focus, or NoWindow.
  virtual ObjectId ActiveWindow() = 0;
  virtual void SetWindowBackground(ObjectId window, Rgb colour) = 0;

  // Gives a window the menu bar `menu` (the application menu on macOS).
  // appMenuTitle names the application menu where the program draws it; quitText is its Quit
  // entry's, where the system gives none of its own.
  virtual void CreateMenuBar(ObjectId menu, ObjectId window, const std::u16string& appMenuTitle,
                             const std::u16string& quitText) = 0;
  // Registers the application menu's About or Preferences entry, reporting `item` when chosen.
  virtual void RegisterMenuItem(ObjectId menu, AppMenuEntry entry, ObjectId item, const std::u16string& text) = 0;
  // Adds an entry that reports `item` to the menu titled title of the bar `menu`, after its
  // entries so far; the menu is added after the ones already in the bar when it is not there yet.
  // key is the upper-case letter of its shortcut, with Command on macOS and Ctrl elsewhere, and
  // Shift too when shift says so. The entry stays where it is put: no role moves it.
  virtual void AddMenu(ObjectId menu, const std::u16string& title, ObjectId item, const std::u16string& text, char key,
                       bool shift) = 0;

  // Gadgets at content coordinates of `window`; id is fixed or AutoId; each gives its identifier.
  virtual ObjectId CreateButton(ObjectId window, ObjectId id, const Rect& r, const std::u16string& text,
                                ButtonStyle style = ButtonStyle::Standard) = 0;
  virtual ObjectId CreateCheckBox(ObjectId window, ObjectId id, const Rect& r, const std::u16string& text) = 0;
  virtual ObjectId CreateText(ObjectId window, ObjectId id, const Rect& r, const std::u16string& text) = 0;
  virtual ObjectId CreateComboBox(ObjectId window, ObjectId id, const Rect& r) = 0;
  // An editable text with up and down arrows at its right that report events and change nothing.
  // laterName and earlierName are what a screen reader says of the up and down arrows.
  virtual ObjectId CreateTimeField(ObjectId window, ObjectId id, const Rect& r, const std::u16string& laterName,
                                   const std::u16string& earlierName) = 0;
  // Read-only selectable text in black, pointing-hand pointer; a click reports an event, opens nothing.
  virtual ObjectId CreateLinkText(ObjectId window, ObjectId id, const Rect& r, const std::u16string& text) = 0;

  // Appends an item to a combo box without selecting it.
  virtual void AddItem(ObjectId gadget, const std::u16string& text) = 0;
  // Appends an item that opens something rather than names a value, without selecting it: it
  // reports a change when chosen from the open list, or when Space or Return is pressed while
  // it is shown, never when the arrow keys, Home, End, the Page keys or the wheel step onto it.
  virtual void AddCommandItem(ObjectId gadget, const std::u16string& text) = 0;
  // Inserts an item before a combo box's index-th (from 0) without changing which is selected.
  virtual void InsertItem(ObjectId gadget, int index, const std::u16string& text) = 0;
  // Relabels a combo box's index-th item (from 0), selected or not.
  virtual void SetItemText(ObjectId gadget, int index, const std::u16string& text) = 0;
  // Text of a gadget; for a combo box it selects the item with exactly that label, or none.
  virtual void SetText(ObjectId gadget, const std::u16string& text) = 0;
  // Text of a gadget; for a combo box the selected label or the empty text.
  virtual std::u16string Text(ObjectId gadget) = 0;
  virtual void SetChecked(ObjectId gadget, bool checked) = 0;
  virtual bool Checked(ObjectId gadget) = 0;
  virtual void SetEnabled(ObjectId gadget, bool enabled) = 0;
  virtual bool Enabled(ObjectId gadget) = 0;
  virtual void SetTextColour(ObjectId gadget, Rgb colour) = 0;
  // Loads family at points (regular), the system font at points where the family is missing.
  virtual void SetFont(ObjectId gadget, const std::u16string& family, int points) = 0;
  // The name a screen reader speaks for a gadget; a combo box keeps it whatever item it shows.
  virtual void SetAccessibleName(ObjectId gadget, const std::u16string& name) = 0;
  // What a screen reader adds after the name: what the gadget holds, how to change it.
  virtual void SetAccessibleDescription(ObjectId gadget, const std::u16string& description) = 0;
  // The name a screen reader speaks for a window, in place of its title, which stays as it is.
  virtual void SetWindowAccessibleName(ObjectId window, const std::u16string& name) = 0;
  // Orders a window's gadgets for a screen reader as a person reads them, top to bottom, then
  // left to right, whatever order they were created in.
  virtual void SetReadingOrder(ObjectId window) = 0;
  // Keyboard focus order of a window's gadgets.
  virtual void SetTabOrder(const std::vector<ObjectId>& gadgets) = 0;
  // Gives a gadget the keyboard focus of its window, now or once the window is shown.
  virtual void SetFocus(ObjectId gadget) = 0;
  // Gives the keyboard focus to the window itself, none of its gadgets, now or once it is shown:
  // a key pressed as it opens presses nothing. Tab still reaches the gadgets.
  virtual void SetWindowFocus(ObjectId window) = 0;

  // Shows the platform's wait cursor over all of the program's windows while the program works
  // without handling events, or the usual pointer again.
  virtual void SetBusy(bool busy) = 0;

  // Blocks without time-out until the next event of ours; uses no processor time while idle.
  virtual Event WaitEvent() = 0;
  // Releases every window; the caller then ends the process.
  virtual void End() = 0;
};

}  // namespace cadencor

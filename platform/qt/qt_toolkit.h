// The toolkit on Qt Widgets: windows and gadgets by identifier, events queued for the program's loop.
#pragma once

#include <QKeySequence>
#include <QPointer>

#include <deque>
#include <map>
#include <vector>

#include "platform/platform.h"
#include "platform/process.h"
#include "platform/toolkit.h"

class QEventLoop;
class QKeyEvent;
class QPoint;
class QRect;
class QMenu;
class QMenuBar;
class QAction;
class QWidget;

namespace cadencor {

// Where a window's outer top-left corner goes for the window to be centred in area; a window
// larger than the area has its top-left corner on the area's.
QPoint CentredIn(const QRect& area, const QRect& outer);
// Where a window's outer top-left corner goes for the window, placed at outer, to be whole on area.
QPoint KeptIn(const QRect& area, const QRect& outer);

class QuitFilter;

// While a child is waited on, it keeps the windows answering the system: repaints, the window
// system's requests (the desktop's pings), a screen reader's questions, and the system's quit
// request, which waits in the queue; no input of the user's is acted on while the program is busy,
// then or later, and nothing reaches the program's own queue meanwhile.
class QtToolkit final : public Toolkit, public WhileWaiting {
 public:
  // Needs a QApplication; takes over the application's quit requests. Takes from platform the
  // menu-bar style and the check-box fitting, and moves to the bundle's Contents folder if it says so.
  explicit QtToolkit(const Platform& platform);
  ~QtToolkit() override;
  QtToolkit(const QtToolkit&) = delete;
  QtToolkit& operator=(const QtToolkit&) = delete;

  ObjectId OpenWindow(ObjectId id, const Rect& frame, bool centred, const std::u16string& title,
                      bool shown = true) override;
  void SetDialogButtons(ObjectId window, ObjectId defaultButton, ObjectId escapeButton) override;
  void SetPanel(ObjectId window) override;
  void ShowWindow(ObjectId window) override;
  void CloseWindow(ObjectId window) override;
  ObjectId ActiveWindow() override;
  void SetWindowBackground(ObjectId window, Rgb colour) override;
  void CreateMenuBar(ObjectId menu, ObjectId window, const std::u16string& appMenuTitle,
                     const std::u16string& quitText) override;
  void RegisterMenuItem(ObjectId menu, AppMenuEntry entry, ObjectId item, const std::u16string& text) override;
  void AddMenu(ObjectId menu, const std::u16string& title, ObjectId item, const std::u16string& text, char key,
               bool shift) override;
  ObjectId CreateButton(ObjectId window, ObjectId id, const Rect& r, const std::u16string& text,
                        ButtonStyle style) override;
  ObjectId CreateCheckBox(ObjectId window, ObjectId id, const Rect& r, const std::u16string& text) override;
  ObjectId CreateText(ObjectId window, ObjectId id, const Rect& r, const std::u16string& text) override;
  ObjectId CreateComboBox(ObjectId window, ObjectId id, const Rect& r) override;
  ObjectId CreateTimeField(ObjectId window, ObjectId id, const Rect& r, const std::u16string& laterName,
                           const std::u16string& earlierName) override;
  ObjectId CreateLinkText(ObjectId window, ObjectId id, const Rect& r, const std::u16string& text) override;
  void AddItem(ObjectId gadget, const std::u16string& text) override;
  void AddCommandItem(ObjectId gadget, const std::u16string& text) override;
  void InsertItem(ObjectId gadget, int index, const std::u16string& text) override;
  void SetItemText(ObjectId gadget, int index, const std::u16string& text) override;
  void SetText(ObjectId gadget, const std::u16string& text) override;
  std::u16string Text(ObjectId gadget) override;
  void SetChecked(ObjectId gadget, bool checked) override;
  bool Checked(ObjectId gadget) override;
  void SetEnabled(ObjectId gadget, bool enabled) override;
  bool Enabled(ObjectId gadget) override;
  void SetTextColour(ObjectId gadget, Rgb colour) override;
  void SetFont(ObjectId gadget, const std::u16string& family, int points) override;
  void SetAccessibleName(ObjectId gadget, const std::u16string& name) override;
  void SetAccessibleDescription(ObjectId gadget, const std::u16string& description) override;
  void SetWindowAccessibleName(ObjectId window, const std::u16string& name) override;
  void SetReadingOrder(ObjectId window) override;
  void SetTabOrder(const std::vector<ObjectId>& gadgets) override;
  void SetFocus(ObjectId gadget) override;
  void SetWindowFocus(ObjectId window) override;
  void SetBusy(bool busy) override;
  Event WaitEvent() override;
  void End() override;
  void Answer() override;

  // True from SetBusy(true) to SetBusy(false): the user's input is dropped, and only a quit
  // request is queued.
  bool Busy() const { return busy_; }

  // While one lives, the program itself changes its controls: they report none of it.
  class ProgramChange {
   public:
    explicit ProgramChange(QtToolkit& toolkit) : toolkit_(toolkit) { ++toolkit_.programChanging_; }
    ~ProgramChange() { --toolkit_.programChanging_; }
    ProgramChange(const ProgramChange&) = delete;
    ProgramChange& operator=(const ProgramChange&) = delete;

   private:
    QtToolkit& toolkit_;
  };
  bool ProgramChanging() const { return programChanging_ > 0; }

  // Called by a window when a modal dialog starts or stops covering it: a covered window has its
  // gadgets and its own menu bar disabled, so that nothing acts on them, a screen reader's actions
  // included (Qt's accessible actions do nothing on a disabled widget); the focus comes back to
  // where it was. (While the program is busy, the windows stay as they are, under the wait cursor:
  // what is given then is dropped, and a change of value is put back.)
  void SetCoveredByDialog(ObjectId window, bool covered);

  // For tests and screenshots: the top-level window, its content area and a gadget's widget.
  QWidget* WindowWidget(ObjectId window) const;
  QWidget* ContentWidget(ObjectId window) const;
  QWidget* GadgetWidget(ObjectId gadget) const;
  // A window's gadgets in the order of their identifiers: the order they were created in, for
  // identifiers the toolkit chose.
  std::vector<QWidget*> GadgetWidgets(ObjectId window) const;
  // True when an event is waiting for WaitEvent.
  bool HasPendingEvent() const { return !queue_.empty(); }

  // Called by the widgets: queues an event and wakes WaitEvent.
  void Post(const Event& event);
  // True when the key pressed is the shortcut of one of the menus added.
  bool IsMenuShortcut(const QKeyEvent& event) const;
  // Called by a window for a key none of its gadgets took: Return and Escape in a dialog click
  // its buttons, and Escape is the close request of a window that says so. True when the key was
  // used.
  bool DialogKey(ObjectId window, int key);

 private:
  struct Window {
    QWidget* frame = nullptr;
    QWidget* content = nullptr;
    QMenuBar* menuBar = nullptr;  // a bar in the window: the window's own, above the content
    ObjectId opener = NoWindow;
    bool centred = false;
    ObjectId defaultButton = NoWindow;  // a dialog's, for Return
    ObjectId escapeButton = NoWindow;   // a dialog's, for Escape
    bool escapeCloses = false;          // Escape is the close request
    bool covered = false;               // by a modal dialog
    QPointer<QWidget> focus;            // what had the focus when the window was blocked
  };

  ObjectId ChooseId(ObjectId requested);
  QWidget* Content(ObjectId window) const;
  template <typename W>
  W* Gadget(ObjectId gadget) const;
  ObjectId Place(ObjectId window, ObjectId id, QWidget* widget, const Rect& r);
  void FitMenuBar(Window& window);
  // Disables a window's gadgets while a dialog covers it, and enables them, with the focus where it
  // was, once none does.
  void Block(Window& window);
  // Whether an event comes from a window that takes none now: one that a dialog covers, a gadget
  // that is disabled (a button's animated click ends after 100 ms, when a dialog may be open), a
  // menu entry under a dialog.
  bool FromBlocked(const Event& event) const;

  MenuBarStyle menuBarStyle_;
  bool fitCheckBoxLabels_;
  std::map<ObjectId, Window> windows_;
  std::map<ObjectId, QWidget*> gadgets_;
  std::map<ObjectId, ObjectId> gadgetWindow_;
  std::deque<Event> queue_;
  QEventLoop* waiting_ = nullptr;
  bool busy_ = false;
  bool answering_ = false;
  bool answeredWhileBusy_ = false;  // some input may wait in Qt's queue
  int programChanging_ = 0;
  ObjectId nextId_ = 1000;
  ObjectId lastEventWindow_ = NoWindow;  // the window of the last gadget event
  QMenu* appMenu_ = nullptr;
  QAction* quitAction_ = nullptr;
  QMenuBar* sharedMenuBar_ = nullptr;  // a shared bar: the one bar of the application
  std::vector<QKeySequence> menuShortcuts_;
  QuitFilter* quitFilter_ = nullptr;
};

}  // namespace cadencor

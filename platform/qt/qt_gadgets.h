// The widgets and the filter behind the toolkit's windows and gadgets: each turns what Qt does
// into the toolkit's events, posted to the toolkit, and decides nothing itself.
//
// A control's value may change by a click, a key, the wheel, or an assistive tool (a screen
// reader's or voice control's action, its text interface), which sends no input event: each
// control reports every change of its value, whatever its source, as one event, and none that the
// program makes itself (QtToolkit::ProgramChange). A control that is not enabled (a disabled
// row, a window that a dialog covers), or any while the program waits on a child, takes no
// change: one that comes anyway, from a tool that does not ask, is put back.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QWidget>

#include "platform/toolkit.h"

class QCloseEvent;
class QEvent;
class QKeyEvent;
class QMouseEvent;
class QToolButton;
class QWheelEvent;

namespace cadencor {

class QtToolkit;

// A window whose close button only reports a close request; the program decides. Return and
// Escape that none of its gadgets took go to the toolkit, for a dialog's buttons.
class WindowFrame final : public QWidget {
 public:
  WindowFrame(QtToolkit& toolkit, ObjectId id);

 protected:
  // Tells the toolkit when a modal dialog starts or stops covering the window.
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QtToolkit& toolkit_;
  ObjectId id_;
};

// A check box that reports each change of its tick.
class CheckBox final : public QCheckBox {
 public:
  CheckBox(QtToolkit& toolkit, ObjectId id, const QString& text, QWidget* parent);

 private:
  void Toggled(bool checked);

  QtToolkit& toolkit_;
  ObjectId id_;
  bool kept_ = false;  // the tick the program last set or the user last gave
};

// The text of a time field: each change of its text is reported, the Up and Down keys report like
// the arrows and change nothing, and a menu's shortcut goes to the menu even where a text field
// would take the key. Entered by the keyboard, it selects its whole time once the focus is told.
class TimeEdit final : public QLineEdit {
 public:
  TimeEdit(QtToolkit& toolkit, ObjectId id, QWidget* parent);

 protected:
  bool event(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Changed(const QString& text);

  QtToolkit& toolkit_;
  ObjectId id_;
  QString kept_;  // the text the program last set or the user last gave
};

// An editable text with a pair of arrow buttons at its right. Each arrow reports its own
// direction, whatever was clicked before.
class TimeField final : public QWidget {
 public:
  // The arrows' width, out of the field's own.
  static constexpr int ArrowWidth = 20;

  TimeField(QtToolkit& toolkit, ObjectId id, const Rect& r, QWidget* parent);

  QLineEdit* edit;
  QToolButton* up;
  QToolButton* down;
};

// A combo box of the program's: each change of its item is reported. Its command items (the day
// boxes' "Autres jours…") open something: chosen from the open list, or with Space or Return while
// shown, they report a change, but the arrow keys, Home, End, the Page keys and the wheel only step
// onto them.
class ChoiceBox final : public QComboBox {
 public:
  ChoiceBox(QtToolkit& toolkit, ObjectId id, QWidget* parent);

  // Makes the index-th item (from 0) one that opens something.
  void MarkCommandItem(int index);
  bool IsCommandItem(int index) const;
  // Opens the list, unless the program is busy.
  void showPopup() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void IndexChanged(int index);
  void Activated(int index);

  QtToolkit& toolkit_;
  ObjectId id_;
  bool stepping_ = false;  // within a key or wheel event that steps through the items
  int kept_ = -1;          // the item the program last chose or the user last did
};

// WCAG's contrast ratio of two colours, from 1 (the same) to 21 (black and white).
double ContrastRatio(const QColor& a, const QColor& b);
// Black or white, whichever reads better on background.
QColor TextColourOn(const QColor& background);

// Text that looks like a plain line but reacts to the pointer like a link; a click only reports.
class LinkText final : public QLabel {
 public:
  LinkText(QtToolkit& toolkit, ObjectId id, const QString& text, QWidget* parent);

  // Black, as the windows are drawn, where black reads on the window behind; the palette's text
  // colour where it does not (a dark appearance).
  void Recolour();

 protected:
  void changeEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QtToolkit& toolkit_;
  ObjectId id_;
};

// Quit requests from the system (log-out, the Dock, Command-Q) become the Quit menu item; the
// user's input is dropped while the program is busy.
class QuitFilter final : public QObject {
 public:
  explicit QuitFilter(QtToolkit& toolkit);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QtToolkit& toolkit_;
};

}  // namespace cadencor

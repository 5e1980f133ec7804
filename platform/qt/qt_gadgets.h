// The widgets and the filter behind the toolkit's windows and gadgets: each turns what Qt does
// into the toolkit's events, posted to the toolkit, and decides nothing itself.
#pragma once

#include <QAccessibleWidget>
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
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QtToolkit& toolkit_;
  ObjectId id_;
};

// The text of a time field: the Up and Down keys report like the arrows and change nothing, and a
// menu's shortcut goes to the menu even where a text field would take the key.
class TimeEdit final : public QLineEdit {
 public:
  TimeEdit(QtToolkit& toolkit, ObjectId id, QWidget* parent);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QtToolkit& toolkit_;
  ObjectId id_;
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

// A combo box of the program's. Its command items (the day boxes' "Autres jours…") open
// something: chosen from the open list, or with Space or Return while shown, they report a
// change, but the arrow keys, Home, End, the Page keys and the wheel only step onto them.
class ChoiceBox final : public QComboBox {
 public:
  ChoiceBox(QtToolkit& toolkit, ObjectId id, QWidget* parent);

  // Makes the index-th item (from 0) one that opens something.
  void MarkCommandItem(int index);
  bool IsCommandItem(int index) const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void Activated(int index);

  QtToolkit& toolkit_;
  ObjectId id_;
  bool stepping_ = false;  // within a key or wheel event that steps through the items
};

// What a screen reader is told of a ChoiceBox: the program's name for it whatever it shows (Qt's
// own interface names a box after its current item on macOS and Linux), its item as its value.
class ChoiceBoxAccessible final : public QAccessibleWidget {
 public:
  explicit ChoiceBoxAccessible(ChoiceBox* box);
  QString text(QAccessible::Text kind) const override;
  QStringList actionNames() const override;
  void doAction(const QString& action) override;

  // Qt's accessibility factory for the program's boxes, installed once.
  static QAccessibleInterface* Factory(const QString& className, QObject* object);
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

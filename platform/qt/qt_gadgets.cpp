#include "platform/qt/qt_gadgets.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "platform/qt/qt_accessible.h"
#include "platform/qt/qt_toolkit.h"

namespace cadencor {

namespace {

// Whether a change of a control's value that the program did not make may stand: a control that is
// disabled, or in a window that a dialog covers or while the program waits on a child, takes
// none, and restore puts its value back once the change is over, out of the code making it.
bool Takes(QtToolkit& toolkit, QWidget* control, std::function<void()> restore) {
  if (control->isEnabled() && !toolkit.Busy()) return true;
  QMetaObject::invokeMethod(
      control,
      [&toolkit, restore = std::move(restore)] {
        const QtToolkit::ProgramChange change(toolkit);
        restore();
      },
      Qt::QueuedConnection);
  return false;
}

}  // namespace

WindowFrame::WindowFrame(QtToolkit& toolkit, ObjectId id)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      toolkit_(toolkit),
      id_(id) {}

bool WindowFrame::event(QEvent* event) {
  if (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked) {
    toolkit_.SetCoveredByDialog(id_, event->type() == QEvent::WindowBlocked);
  }
  return QWidget::event(event);
}

void WindowFrame::closeEvent(QCloseEvent* event) {
  event->ignore();
  toolkit_.Post({EventKindClose, id_, GadgetEventAction});
}

void WindowFrame::keyPressEvent(QKeyEvent* event) {
  if (toolkit_.DialogKey(id_, event->key())) {
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

CheckBox::CheckBox(QtToolkit& toolkit, ObjectId id, const QString& text, QWidget* parent)
    : QCheckBox(text, parent), toolkit_(toolkit), id_(id) {
  QObject::connect(this, &QCheckBox::toggled, this, [this](bool checked) { Toggled(checked); });
}

void CheckBox::Toggled(bool checked) {
  if (!toolkit_.ProgramChanging() && !Takes(toolkit_, this, [this] { setChecked(kept_); })) return;
  kept_ = checked;
  if (!toolkit_.ProgramChanging()) toolkit_.Post({EventKindGadget, id_, GadgetEventAction});
}

TimeEdit::TimeEdit(QtToolkit& toolkit, ObjectId id, QWidget* parent) : QLineEdit(parent), toolkit_(toolkit), id_(id) {
  // Typing, deleting, pasting, undoing, and an assistive tool's text interface, which sets the
  // text without any input event.
  QObject::connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { Changed(text); });
}

void TimeEdit::Changed(const QString& text) {
  if (!toolkit_.ProgramChanging() && !Takes(toolkit_, this, [this] { setText(kept_); })) return;
  kept_ = text;
  // The arrows' step is the program's own change: a screen reader hears the new time.
  TimeFieldAccessible::ValueChanged(this);
  if (!toolkit_.ProgramChanging()) toolkit_.Post({EventKindGadget, id_, GadgetEventChange});
}

// A text field takes some Ctrl keys for itself (Ctrl+E is "end of line" on Linux) before any
// shortcut sees them: a menu's own shortcut is let through, whatever has the focus.
bool TimeEdit::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride && toolkit_.IsMenuShortcut(*static_cast<QKeyEvent*>(event))) {
    event->ignore();
    return true;
  }
  return QLineEdit::event(event);
}

// Entered by Tab, a line edit selects its text before Qt tells assistive tools of the focus: a
// screen reader then hears a selection in a field it has not yet entered ("08:00 selected"), and
// then the field itself. The selection is made just after, once the focus has been told: the
// reader, entering, finds the time selected, and says the field and its time once.
void TimeEdit::focusInEvent(QFocusEvent* event) {
  const Qt::FocusReason reason = event->reason();
  if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && reason != Qt::ShortcutFocusReason) {
    QLineEdit::focusInEvent(event);
    return;
  }
  QFocusEvent unselected(QEvent::FocusIn, Qt::OtherFocusReason);
  QLineEdit::focusInEvent(&unselected);
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (hasFocus() && !hasSelectedText()) selectAll();
      },
      Qt::QueuedConnection);
}

void TimeEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
    toolkit_.Post({EventKindGadget, id_, event->key() == Qt::Key_Up ? GadgetEventUp : GadgetEventDown});
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

TimeField::TimeField(QtToolkit& toolkit, ObjectId id, const Rect& r, QWidget* parent) : QWidget(parent) {
  edit = new TimeEdit(toolkit, id, this);
  up = new QToolButton(this);
  down = new QToolButton(this);
  edit->setGeometry(0, 0, r.w - ArrowWidth, r.h);
  up->setGeometry(r.w - ArrowWidth, 0, ArrowWidth, r.h / 2);
  down->setGeometry(r.w - ArrowWidth, r.h / 2, ArrowWidth, r.h - r.h / 2);
  up->setArrowType(Qt::UpArrow);
  down->setArrowType(Qt::DownArrow);
  for (QToolButton* arrow : {up, down}) {
    arrow->setAutoRepeat(true);
    arrow->setFocusPolicy(Qt::NoFocus);
  }
  setFocusProxy(edit);
  QObject::connect(up, &QToolButton::clicked, this, [&toolkit, id] {
    toolkit.Post({EventKindGadget, id, GadgetEventUp});
  });
  QObject::connect(down, &QToolButton::clicked, this, [&toolkit, id] {
    toolkit.Post({EventKindGadget, id, GadgetEventDown});
  });
  QObject::connect(edit, &QLineEdit::returnPressed, this, [&toolkit, id] {
    toolkit.Post({EventKindGadget, id, GadgetEventAction});
  });
}

namespace {

// Marks a combo box's item as one that opens something.
constexpr int CommandRole = Qt::UserRole + 1;

}  // namespace

ChoiceBox::ChoiceBox(QtToolkit& toolkit, ObjectId id, QWidget* parent) : QComboBox(parent), toolkit_(toolkit), id_(id) {
  setEditable(false);
  QObject::connect(this, &QComboBox::currentIndexChanged, this, [this](int index) { IndexChanged(index); });
  QObject::connect(this, &QComboBox::activated, this, [this](int index) { Activated(index); });
}

void ChoiceBox::MarkCommandItem(int index) { setItemData(index, true, CommandRole); }

bool ChoiceBox::IsCommandItem(int index) const { return itemData(index, CommandRole).toBool(); }

void ChoiceBox::IndexChanged(int index) {
  if (!toolkit_.ProgramChanging() && !Takes(toolkit_, this, [this] { setCurrentIndex(kept_); })) return;
  kept_ = index;
  ChoiceBoxAccessible::ItemChanged(this);
  // A command item reports when it is chosen (Activated), not when it becomes the one shown.
  if (!toolkit_.ProgramChanging() && !IsCommandItem(index)) toolkit_.Post({EventKindGadget, id_, GadgetEventChange});
}

void ChoiceBox::Activated(int index) {
  // Stepping onto a command item selects it and opens nothing: the user is still on the way. A
  // value item has reported its change already, and one chosen again changes nothing.
  if (stepping_ || !IsCommandItem(index)) return;
  toolkit_.Post({EventKindGadget, id_, GadgetEventChange});
}

void ChoiceBox::showPopup() {
  // An assistive tool may ask while the program waits on a child, when nothing may be chosen.
  if (toolkit_.Busy()) return;
  QComboBox::showPopup();
}

void ChoiceBox::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && IsCommandItem(currentIndex())) {
    toolkit_.Post({EventKindGadget, id_, GadgetEventChange});
    event->accept();
    return;
  }
  stepping_ = true;
  QComboBox::keyPressEvent(event);
  stepping_ = false;
}

void ChoiceBox::wheelEvent(QWheelEvent* event) {
  stepping_ = true;
  QComboBox::wheelEvent(event);
  stepping_ = false;
}

namespace {

// WCAG 2.1's relative luminance of an sRGB colour.
double Luminance(const QColor& colour) {
  const auto channel = [](double value) {
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// What WCAG asks of text: 4.5 to 1.
constexpr double ReadableContrast = 4.5;

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor TextColourOn(const QColor& background) {
  return ContrastRatio(Qt::black, background) >= ContrastRatio(Qt::white, background) ? QColor(Qt::black)
                                                                                      : QColor(Qt::white);
}

LinkText::LinkText(QtToolkit& toolkit, ObjectId id, const QString& text, QWidget* parent)
    : QLabel(text, parent), toolkit_(toolkit), id_(id) {}

void LinkText::Recolour() {
  const QWidget* behind = parentWidget() != nullptr ? parentWidget() : this;
  const QPalette around = behind->palette();
  const QColor black(Qt::black);
  const QColor wanted = ContrastRatio(black, around.color(QPalette::Window)) >= ReadableContrast
                            ? black
                            : around.color(QPalette::WindowText);
  // Setting the palette sends a palette change of its own: only a different colour is set.
  if (palette().color(QPalette::WindowText) == wanted && palette().isBrushSet(QPalette::Active, QPalette::WindowText)) {
    return;
  }
  QPalette own = palette();
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    own.setColor(group, QPalette::WindowText, wanted);
    own.setColor(group, QPalette::Text, wanted);
  }
  setPalette(own);
}

void LinkText::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) Recolour();
}

void LinkText::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton) toolkit_.Post({EventKindGadget, id_, GadgetEventAction});
  setCursor(Qt::PointingHandCursor);
}

void LinkText::mouseMoveEvent(QMouseEvent* event) {
  QLabel::mouseMoveEvent(event);
  setCursor(Qt::PointingHandCursor);  // selection handling would turn it into a text beam
}

QuitFilter::QuitFilter(QtToolkit& toolkit) : toolkit_(toolkit) {}

namespace {

// What the user gives with the keyboard, the mouse, a trackpad or a pen.
bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::InputMethod:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool QuitFilter::eventFilter(QObject* watched, QEvent* event) {
  if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) {
    event->ignore();
    toolkit_.Post({EventKindMenu, MenuItemQuit, GadgetEventAction});
    return true;
  }
  // One run at a time: what the user gives while the program works is dropped.
  return toolkit_.Busy() && IsUserInput(event->type());
}

}  // namespace cadencor

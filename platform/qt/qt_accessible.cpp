#include "platform/qt/qt_accessible.h"

#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMessageBox>

#include "platform/qt/qt_gadgets.h"

namespace cadencor {

namespace {

// The bullet macOS and Qt's own bridge show for each character of a password.
constexpr QChar Bullet(0x2022);

bool timeFieldsAreSpinBoxes = false;
bool choiceBoxesHaveValue = false;

QAccessibleInterface* Factory(const QString& className, QObject* object) {
  (void)className;
  if (auto* box = dynamic_cast<ChoiceBox*>(object)) return new ChoiceBoxAccessible(box);
  if (auto* time = dynamic_cast<TimeEdit*>(object); time != nullptr && timeFieldsAreSpinBoxes) {
    return new TimeFieldAccessible(time);
  }
  if (auto* frame = dynamic_cast<WindowFrame*>(object)) return new WindowAccessible(frame);
  if (auto* dialog = qobject_cast<QDialog*>(object)) return new WindowAccessible(dialog);
  // Made masked before anything asks for its interface, the password dialog's field included.
  auto* edit = qobject_cast<QLineEdit*>(object);
  if (edit != nullptr && edit->echoMode() != QLineEdit::Normal) return new SecretTextAccessible(edit);
  return nullptr;
}

}  // namespace

void InstallAccessibleInterfaces() {
  static const bool installed = [] {
    QAccessible::installFactory(Factory);
    // Qt's AT-SPI bridge warns at each move of the caret in a field with no text interface, the
    // password field's, with every key typed there while a screen reader listens.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.accessibility.atspi.warning=false"));
    return true;
  }();
  (void)installed;
}

void SetTimeFieldsAreSpinBoxes(bool spinBoxes) { timeFieldsAreSpinBoxes = spinBoxes; }

void SetChoiceBoxesHaveValue(bool value) { choiceBoxesHaveValue = value; }

ChoiceBoxAccessible::ChoiceBoxAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

QComboBox* ChoiceBoxAccessible::box() const { return static_cast<QComboBox*>(widget()); }

QString ChoiceBoxAccessible::text(QAccessible::Text kind) const {
  const QComboBox* box = this->box();
  if (kind == QAccessible::Name && !box->accessibleName().isEmpty()) return box->accessibleName();
  if (kind == QAccessible::Name || kind == QAccessible::Value) return box->currentText();
  return QAccessibleWidget::text(kind);
}

QStringList ChoiceBoxAccessible::actionNames() const {
  return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
}

void ChoiceBoxAccessible::doAction(const QString& action) {
  // A disabled box, or one in a window that waits or that a dialog covers, opens nothing.
  if (!widget()->isEnabled()) return;
  if (action == showMenuAction() || action == pressAction()) {
    box()->showPopup();
  } else {
    QAccessibleWidget::doAction(action);
  }
}

WindowAccessible::WindowAccessible(QWidget* window) : QAccessibleWidget(window) {}

QAccessible::Role WindowAccessible::role() const {
  if (qobject_cast<const QMessageBox*>(widget()) != nullptr) return QAccessible::AlertMessage;
  return widget()->isModal() || widget()->property(PanelProperty).toBool() ? QAccessible::Dialog : QAccessible::Window;
}

QAccessible::State WindowAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.modal = widget()->isModal();
  return state;
}

QString WindowAccessible::text(QAccessible::Text kind) const {
  const auto* box = qobject_cast<const QMessageBox*>(widget());
  if (box == nullptr) return QAccessibleWidget::text(kind);
  // As Qt's own interface for a message box says it: its title, else its text, as its name; its
  // text as its value, its smaller text as its help.
  switch (kind) {
    case QAccessible::Name: {
      const QString name = QAccessibleWidget::text(kind);
      return name.isEmpty() ? box->text() : name;
    }
    case QAccessible::Description:
      return box->accessibleDescription();
    case QAccessible::Value:
      return box->text();
    case QAccessible::Help:
      return box->informativeText();
    default:
      return {};
  }
}

void* ChoiceBoxAccessible::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  if (type == QAccessible::ValueInterface && choiceBoxesHaveValue) return static_cast<QAccessibleValueInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

// The item's whole text is selected, as the text of a box that one chooses rather than types:
// a screen reader speaks a new item inserted selected.
void ChoiceBoxAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = 0;
  *endOffset = selectionIndex == 0 ? characterCount() : 0;
}

int ChoiceBoxAccessible::selectionCount() const { return characterCount() > 0 ? 1 : 0; }

void ChoiceBoxAccessible::addSelection(int startOffset, int endOffset) {
  (void)startOffset;
  (void)endOffset;
}

void ChoiceBoxAccessible::removeSelection(int selectionIndex) { (void)selectionIndex; }

void ChoiceBoxAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
  (void)selectionIndex;
  (void)startOffset;
  (void)endOffset;
}

int ChoiceBoxAccessible::cursorPosition() const { return 0; }

void ChoiceBoxAccessible::setCursorPosition(int position) { (void)position; }

QString ChoiceBoxAccessible::text(int startOffset, int endOffset) const {
  const QString shown = box()->currentText();
  if (startOffset < 0 || endOffset < startOffset) return {};
  return shown.mid(startOffset, endOffset - startOffset);
}

int ChoiceBoxAccessible::characterCount() const { return static_cast<int>(box()->currentText().size()); }

QRect ChoiceBoxAccessible::characterRect(int offset) const {
  (void)offset;
  return {};
}

int ChoiceBoxAccessible::offsetAtPoint(const QPoint& point) const {
  (void)point;
  return -1;
}

void ChoiceBoxAccessible::scrollToSubstring(int startIndex, int endIndex) {
  (void)startIndex;
  (void)endIndex;
}

QString ChoiceBoxAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
  *startOffset = offset;
  *endOffset = offset;
  return {};
}

QVariant ChoiceBoxAccessible::currentValue() const { return box()->currentText(); }

void ChoiceBoxAccessible::setCurrentValue(const QVariant& value) { (void)value; }

QVariant ChoiceBoxAccessible::maximumValue() const { return {}; }

QVariant ChoiceBoxAccessible::minimumValue() const { return {}; }

QVariant ChoiceBoxAccessible::minimumStepSize() const { return {}; }

void ChoiceBoxAccessible::ItemChanged(QComboBox* box) {
  // The new item as inserted text, not as a replacement: the removal of a selected text is told
  // as a deletion of the selection.
  if (!QAccessible::isActive() || box->currentText().isEmpty()) return;
  QAccessibleTextInsertEvent event(box, 0, box->currentText());
  QAccessible::updateAccessibility(&event);
}

TimeFieldAccessible::TimeFieldAccessible(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::SpinBox) {}

QLineEdit* TimeFieldAccessible::edit() const { return static_cast<QLineEdit*>(widget()); }

QAccessible::State TimeFieldAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.editable = !edit()->isReadOnly();
  state.selectableText = true;
  return state;
}

QString TimeFieldAccessible::text(QAccessible::Text kind) const {
  if (kind == QAccessible::Value) return edit()->text();
  return QAccessibleWidget::text(kind);
}

void TimeFieldAccessible::setText(QAccessible::Text kind, const QString& text) {
  if (kind == QAccessible::Value) edit()->setText(text);
}

void* TimeFieldAccessible::interface_cast(QAccessible::InterfaceType type) {
  switch (type) {
    case QAccessible::TextInterface:
      return static_cast<QAccessibleTextInterface*>(this);
    case QAccessible::EditableTextInterface:
      return static_cast<QAccessibleEditableTextInterface*>(this);
    case QAccessible::ValueInterface:
      return static_cast<QAccessibleValueInterface*>(this);
    default:
      return QAccessibleWidget::interface_cast(type);
  }
}

void TimeFieldAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = 0;
  *endOffset = 0;
  if (selectionIndex != 0 || !edit()->hasSelectedText()) return;
  *startOffset = edit()->selectionStart();
  *endOffset = *startOffset + static_cast<int>(edit()->selectedText().size());
}

int TimeFieldAccessible::selectionCount() const { return edit()->hasSelectedText() ? 1 : 0; }

void TimeFieldAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void TimeFieldAccessible::removeSelection(int selectionIndex) {
  if (selectionIndex == 0) edit()->deselect();
}

void TimeFieldAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (selectionIndex == 0) edit()->setSelection(startOffset, endOffset - startOffset);
}

int TimeFieldAccessible::cursorPosition() const { return edit()->cursorPosition(); }

void TimeFieldAccessible::setCursorPosition(int position) { edit()->setCursorPosition(position); }

QString TimeFieldAccessible::text(int startOffset, int endOffset) const {
  if (startOffset < 0 || endOffset < startOffset) return {};
  return edit()->text().mid(startOffset, endOffset - startOffset);
}

int TimeFieldAccessible::characterCount() const { return static_cast<int>(edit()->text().size()); }

QRect TimeFieldAccessible::characterRect(int offset) const {
  const QString shown = edit()->text();
  if (offset < 0 || offset >= shown.size()) return {};
  const QFontMetrics metrics(edit()->font());
  const QRect inside = edit()->contentsRect().marginsRemoved(edit()->textMargins());
  const int x = inside.x() + metrics.horizontalAdvance(shown.left(offset));
  const QRect character(x, inside.y(), metrics.horizontalAdvance(shown.at(offset)), metrics.height());
  return character.translated(edit()->mapToGlobal(QPoint(0, 0)));
}

int TimeFieldAccessible::offsetAtPoint(const QPoint& point) const {
  return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
}

void TimeFieldAccessible::scrollToSubstring(int startIndex, int endIndex) {
  edit()->setCursorPosition(endIndex);
  edit()->setCursorPosition(startIndex);
}

QString TimeFieldAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
  *startOffset = offset;
  *endOffset = offset;
  return {};
}

void TimeFieldAccessible::deleteText(int startOffset, int endOffset) {
  edit()->setText(edit()->text().remove(startOffset, endOffset - startOffset));
}

void TimeFieldAccessible::insertText(int offset, const QString& text) {
  edit()->setText(edit()->text().insert(offset, text));
}

void TimeFieldAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
  edit()->setText(edit()->text().replace(startOffset, endOffset - startOffset, text));
}

QVariant TimeFieldAccessible::currentValue() const {
  // "HH:MM" as the field shows it: its minutes from midnight.
  const QStringList parts = edit()->text().split(QLatin1Char(':'));
  bool hourRead = false;
  bool minuteRead = false;
  const int hour = parts.size() == 2 ? parts[0].toInt(&hourRead) : 0;
  const int minute = parts.size() == 2 ? parts[1].toInt(&minuteRead) : 0;
  if (!hourRead || !minuteRead) return -1;
  return hour * 60 + minute;
}

void TimeFieldAccessible::setCurrentValue(const QVariant& value) {
  // A value given in minutes, as currentValue gives it.
  const int minutes = value.toInt();
  if (minutes < 0 || minutes >= 24 * 60) return;
  edit()->setText(
      QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0')));
}

QVariant TimeFieldAccessible::maximumValue() const { return 24 * 60 - 1; }

QVariant TimeFieldAccessible::minimumValue() const { return 0; }

QVariant TimeFieldAccessible::minimumStepSize() const { return 60; }

void TimeFieldAccessible::ValueChanged(QLineEdit* edit) {
  if (!QAccessible::isActive() || !timeFieldsAreSpinBoxes) return;
  QAccessibleValueChangeEvent event(edit, edit->text());
  QAccessible::updateAccessibility(&event);
}

SecretTextAccessible::SecretTextAccessible(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

QString SecretTextAccessible::text(QAccessible::Text kind) const {
  const auto* edit = static_cast<const QLineEdit*>(widget());
  switch (kind) {
    case QAccessible::Name:
    case QAccessible::Description:
      return QAccessibleWidget::text(kind);
    case QAccessible::Value:
      return QString(edit->text().size(), Bullet);
    default:
      return {};
  }
}

void SecretTextAccessible::setText(QAccessible::Text kind, const QString& text) {
  // A secret is typed by its owner, never set by another program.
  (void)kind;
  (void)text;
}

QAccessible::State SecretTextAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.passwordEdit = true;
  state.editable = true;
  state.focusable = true;
  return state;
}

}  // namespace cadencor

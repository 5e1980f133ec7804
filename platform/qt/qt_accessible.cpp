#include "platform/qt/qt_accessible.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMessageBox>

#include "platform/qt/qt_gadgets.h"

namespace cadencor {

namespace {

// The bullet macOS and Qt's own bridge show for each character of a password.
constexpr QChar Bullet(0x2022);

QAccessibleInterface* Factory(const QString& className, QObject* object) {
  (void)className;
  if (auto* box = dynamic_cast<ChoiceBox*>(object)) return new ChoiceBoxAccessible(box);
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

ChoiceBoxAccessible::ChoiceBoxAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

QString ChoiceBoxAccessible::text(QAccessible::Text kind) const {
  const auto* box = static_cast<const QComboBox*>(widget());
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
    static_cast<QComboBox*>(widget())->showPopup();
  } else {
    QAccessibleWidget::doAction(action);
  }
}

WindowAccessible::WindowAccessible(QWidget* window) : QAccessibleWidget(window) {}

QAccessible::Role WindowAccessible::role() const {
  if (qobject_cast<const QMessageBox*>(widget()) != nullptr) return QAccessible::AlertMessage;
  return widget()->isModal() ? QAccessible::Dialog : QAccessible::Window;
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
  const QString shown = static_cast<const QComboBox*>(widget())->currentText();
  if (startOffset < 0 || endOffset < startOffset) return {};
  return shown.mid(startOffset, endOffset - startOffset);
}

int ChoiceBoxAccessible::characterCount() const {
  return static_cast<int>(static_cast<const QComboBox*>(widget())->currentText().size());
}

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

void ChoiceBoxAccessible::ItemChanged(QComboBox* box) {
  // The new item as inserted text, not as a replacement: the removal of a selected text is told
  // as a deletion of the selection.
  if (!QAccessible::isActive() || box->currentText().isEmpty()) return;
  QAccessibleTextInsertEvent event(box, 0, box->currentText());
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

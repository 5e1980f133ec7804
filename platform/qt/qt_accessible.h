// What the program's widgets tell assistive tools (a screen reader, voice control) through Qt's
// accessibility interfaces, which Qt's bridges hand on: AT-SPI on Linux, VoiceOver's on a Mac.
#pragma once

#include <QAccessibleWidget>

class QComboBox;
class QLineEdit;
class QWidget;

namespace cadencor {

// Installs, once for the process, the interfaces below in place of Qt's own for the widgets they
// are for. Called by every part that makes such widgets; later calls do nothing.
void InstallAccessibleInterfaces();
// Whether the time fields made from now on get TimeFieldAccessible (the platform says).
void SetTimeFieldsAreSpinBoxes(bool spinBoxes);
// Whether the combo boxes offer their item through a value interface as well (the platform says).
void SetChoiceBoxesHaveValue(bool value);

// What a screen reader is told of the program's combo boxes: the program's name for it whatever
// it shows (Qt's own interface names a box after its current item on macOS and Linux), its item
// as its value and as its read-only text, which is where Orca reads a box's value from (Qt 6.4's
// AT-SPI bridge has no selection to give it). Its actions open the list, and do nothing while the
// box is disabled. ItemChanged tells assistive tools of a new item. Where the platform says so,
// the item is also the value of a value interface, where VoiceOver reads it from; a value set
// there changes nothing (the list is for choosing).
class ChoiceBoxAccessible final : public QAccessibleWidget,
                                  public QAccessibleTextInterface,
                                  public QAccessibleValueInterface {
 public:
  explicit ChoiceBoxAccessible(QComboBox* box);
  QString text(QAccessible::Text kind) const override;
  QStringList actionNames() const override;
  void doAction(const QString& action) override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  // The text interface: the item shown, read-only.
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

  // The value interface: the item shown, as text.
  QVariant currentValue() const override;
  void setCurrentValue(const QVariant& value) override;
  QVariant maximumValue() const override;
  QVariant minimumValue() const override;
  QVariant minimumStepSize() const override;

  // Tells assistive tools of the item the box shows now, as a text's change.
  static void ItemChanged(QComboBox* box);

 private:
  QComboBox* box() const;
};

// The dynamic property of a window that is a panel (About, Settings): a dialog to a screen reader.
inline constexpr char PanelProperty[] = "cadencorPanel";

// The program's windows and dialogs: a window, or a dialog when it is modal (the "Jours" window, a
// message, the password dialog, a question, the save panel), and then in the modal state, which
// Qt's own interfaces leave out; a message keeps the texts Qt's own gives. A panel is a dialog
// too, not modal: Orca reads a dialog's texts, where it reads only a window's name.
class WindowAccessible final : public QAccessibleWidget {
 public:
  explicit WindowAccessible(QWidget* window);
  QAccessible::Role role() const override;
  QAccessible::State state() const override;
  QString text(QAccessible::Text kind) const override;
};

// A time field's text as a spin box: the text field it is (its text to read and to edit, as Qt's
// own line edit gives it) with a value, the time's minutes from midnight (-1 for a text that names
// no time), which ValueChanged tells assistive tools of at each change of its text.
class TimeFieldAccessible final : public QAccessibleWidget,
                                  public QAccessibleTextInterface,
                                  public QAccessibleEditableTextInterface,
                                  public QAccessibleValueInterface {
 public:
  explicit TimeFieldAccessible(QLineEdit* edit);
  QAccessible::State state() const override;
  QString text(QAccessible::Text kind) const override;
  void setText(QAccessible::Text kind, const QString& text) override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

  void deleteText(int startOffset, int endOffset) override;
  void insertText(int offset, const QString& text) override;
  void replaceText(int startOffset, int endOffset, const QString& text) override;

  QVariant currentValue() const override;
  void setCurrentValue(const QVariant& value) override;
  QVariant maximumValue() const override;
  QVariant minimumValue() const override;
  QVariant minimumStepSize() const override;

  // Tells assistive tools of the field's value after a change of its text.
  static void ValueChanged(QLineEdit* edit);

 private:
  QLineEdit* edit() const;
};

// A masked text field, such as the password dialog's: a password field to assistive tools, with
// its name and description, and nothing of what it holds but one bullet a character as its value.
// It offers no text interface: Qt's line edit sends what is typed, pasted, deleted or cleared with
// its text events, and the bridges send those events on only for an interface with text.
class SecretTextAccessible final : public QAccessibleWidget {
 public:
  explicit SecretTextAccessible(QLineEdit* edit);
  QString text(QAccessible::Text kind) const override;
  void setText(QAccessible::Text kind, const QString& text) override;
  QAccessible::State state() const override;
};

}  // namespace cadencor

#include "platform/qt/qt_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/qt/qt_accessible.h"
#include "platform/qt/qt_text.h"

namespace cadencor {

namespace {

// Gives the focus back to the window that had it before a modal dialog.
class FocusKeeper {
 public:
  FocusKeeper() : previous_(QApplication::activeWindow()) {}
  ~FocusKeeper() {
    if (previous_ != nullptr && previous_->isVisible()) {
      previous_->raise();
      previous_->activateWindow();
    }
  }
  QWidget* previous() const { return previous_; }

 private:
  QPointer<QWidget> previous_;
};

// How wide Qt lets a message box grow on a screen this wide: the screen on small ones, else 480
// points less, and never more than 1000.
int WidestMessageBox(int screenWidth) { return screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000); }

// Qt wraps a message at about 500 points; lines that each say one thing (an event and its next
// date) are kept whole where the box has room for them. A longer line wraps inside the box: a
// label wider than the box would run past its edge, cut off.
void KeepLinesWhole(QMessageBox& box, const char* labelName) {
  auto* label = box.findChild<QLabel*>(QLatin1String(labelName));
  if (label == nullptr) return;
  label->ensurePolished();
  int longest = 0;
  for (const QString& line : label->text().split(QLatin1Char('\n'))) {
    longest = std::max(longest, label->fontMetrics().horizontalAdvance(line));
  }
  const QScreen* screen = QGuiApplication::primaryScreen();
  const int screenWidth = screen != nullptr ? screen->availableGeometry().width() : 0;
  // The icon and the margins take about 100 points of the box.
  const int room = screen != nullptr ? std::min(screenWidth * 4 / 5, WidestMessageBox(screenWidth)) - 100 : longest;
  // A label whose text can be selected lays it out in a document with margins of 4 points.
  label->setMinimumWidth(std::min(longest + 12, room));
}

}  // namespace

QtDialogs::QtDialogs(const Platform& platform) : titleIsHeadline_(platform.dialogTitleIsHeadline) {
  InstallAccessibleInterfaces();
}

void QtDialogs::Message(const std::u16string& title, const std::u16string& text) {
  FocusKeeper focus;
  QMessageBox box(QMessageBox::Information, Q(title), Q(text), QMessageBox::Ok, focus.previous());
  box.setObjectName(QStringLiteral("cadencorMessage"));
  if (titleIsHeadline_ && !title.empty()) {
    // macOS shows no window titles on alerts: the title becomes the headline.
    box.setText(Q(title));
    box.setInformativeText(Q(text));
  }
  box.setDefaultButton(QMessageBox::Ok);
  KeepLinesWhole(box, titleIsHeadline_ && !title.empty() ? "qt_msgbox_informativelabel" : "qt_msgbox_label");
  box.exec();
}

std::u16string QtDialogs::AskPassword(const std::u16string& title, const std::u16string& message,
                                      const std::u16string& initial) {
  FocusKeeper focus;
  // A dialog of our own: the standard input dialog cannot drop its Cancel button.
  QDialog dialog(focus.previous(),
                 Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  dialog.setObjectName(QStringLiteral("cadencorPassword"));
  dialog.setWindowTitle(Q(title));
  dialog.setModal(true);
  auto* layout = new QVBoxLayout(&dialog);
  auto* label = new QLabel(Q(message), &dialog);
  // Masked before it holds anything: assistive tools then get the password field's own interface,
  // which passes on no character of it.
  auto* entry = new QLineEdit(&dialog);
  entry->setEchoMode(QLineEdit::Password);
  entry->setAccessibleName(Q(message));
  entry->setText(Q(initial));
  label->setBuddy(entry);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  ok->setDefault(true);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  layout->addWidget(label);
  layout->addWidget(entry);
  layout->addWidget(buttons);
  dialog.setMinimumWidth(320);
  entry->setFocus();
  const bool accepted = dialog.exec() == QDialog::Accepted;
  std::u16string answer = accepted ? entry->text().toStdU16String() : std::u16string();
  entry->clear();
  return answer;
}

int QtDialogs::Ask(const Question& question) {
  FocusKeeper focus;
  QMessageBox box(QMessageBox::Question, Q(question.title), Q(question.text), QMessageBox::NoButton, focus.previous());
  box.setObjectName(QStringLiteral("cadencorQuestion"));
  if (titleIsHeadline_ && !question.title.empty()) {
    box.setText(Q(question.title));
    box.setInformativeText(Q(question.text));
  }
  // The answers in the order given, left to right: roles that Qt would reorder are not used.
  std::array<QPushButton*, 2> buttons{};
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    buttons[i] = box.addButton(Q(question.answers[i]), QMessageBox::ActionRole);
  }
  box.setDefaultButton(buttons[static_cast<std::size_t>(question.defaultAnswer)]);
  // Escape and the close box both press the escape button.
  box.setEscapeButton(buttons[static_cast<std::size_t>(question.escapeAnswer)]);
  box.exec();
  return box.clickedButton() == buttons[1] ? 1 : box.clickedButton() == buttons[0] ? 0 : question.escapeAnswer;
}

std::optional<std::u16string> QtDialogs::AskSavePath(const std::u16string& title, const std::u16string& fileName) {
  FocusKeeper focus;
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // A session without a documents folder (a fresh account, a server) starts at home instead.
  if (!QDir(folder).exists()) folder = QDir::homePath();
  const QString proposed = QDir(folder).filePath(Q(fileName));
  const QString suffix = QFileInfo(proposed).suffix();
  QFileDialog dialog(focus.previous(), Q(title), proposed);
  dialog.setObjectName(QStringLiteral("cadencorSave"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  if (!suffix.isEmpty()) {
    dialog.setNameFilter(QStringLiteral("*.") + suffix);
    // As a Mac save panel does: a name typed without an extension gets the proposed one, and the
    // question about replacing a file is asked for the name with it.
    dialog.setDefaultSuffix(suffix);
  }
  dialog.selectFile(proposed);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const QString chosen = dialog.selectedFiles().constFirst();
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.toStdU16String();
}

}  // namespace cadencor

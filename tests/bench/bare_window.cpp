// Reference for the start-up benchmark: an empty Qt window of the main window's size, and nothing
// else. Runs until killed.
#include <QApplication>
#include <QScreen>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  window.setWindowTitle(QStringLiteral("Bare"));
  window.setFixedSize(450, 200);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  window.move(area.center() - window.rect().center());
  window.show();
  return QApplication::exec();
}

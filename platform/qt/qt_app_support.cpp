#include "platform/qt/qt_app_support.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QStandardPaths>
#include <QString>
#include <QTranslator>
#include <QWindow>

#include <utility>

#include "platform/qt/qt_text.h"

namespace cadencor {

std::u16string UserAppSupportDirectory() {
  // GenericDataLocation, not AppDataLocation: the folder itself, without the program's name added.
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdU16String();
}

QTranslator* LoadQtFrench() { return LoadQtFrench(QLibraryInfo::path(QLibraryInfo::TranslationsPath)); }

QTranslator* LoadQtFrench(const QString& folder) {
  // Only Qt's base catalogue: the program uses no other Qt module with texts of its own, and one
  // small file keeps the start quick.
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(QStringLiteral("qtbase_fr"), folder) || !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return nullptr;
  }
  return translator;
}

namespace {

// Qt names the application menu's entries from its own texts, context MAC_APPLICATION_MENU.
class SettingsEntryTranslator final : public QTranslator {
 public:
  SettingsEntryTranslator(QObject* parent, QString name) : QTranslator(parent), name_(std::move(name)) {}

  QString translate(const char* context, const char* source, const char* disambiguation, int n) const override {
    (void)disambiguation;
    (void)n;
    if (qstrcmp(context, "MAC_APPLICATION_MENU") == 0 && qstrcmp(source, "Preferences...") == 0) return name_;
    return {};
  }
  bool isEmpty() const override { return false; }

 private:
  QString name_;
};

}  // namespace

QTranslator* UseSettingsEntryName(const Platform& platform) {
  if (platform.settingsEntry.empty()) return nullptr;
  auto* translator = new SettingsEntryTranslator(QCoreApplication::instance(), Q(platform.settingsEntry));
  QCoreApplication::installTranslator(translator);
  return translator;
}

QIcon ProgramIcon() {
  // The icon set's pictures up to 128 pixels, the largest that fits the X11 window property
  // beside the smaller ones. Qt reads each picture as it is added.
  struct Picture {
    const char* file;
    int side;
  };
  static constexpr Picture pictures[] = {
      {"icon_16x16.png", 16}, {"icon_32x32.png", 32}, {"icon_32x32@2x.png", 64}, {"icon_128x128.png", 128}};
  QIcon icon;
  for (const Picture& picture : pictures) {
    icon.addFile(QStringLiteral(":/icon/") + QLatin1String(picture.file), QSize(picture.side, picture.side));
  }
  return icon;
}

namespace {

// Waits for the first window to be exposed, then gives the icon once that window has drawn its
// frame: finding Qt's image readers and decoding the pictures would otherwise come first.
class IconAfterFirstFrame final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && watched->isWindowType() && static_cast<QWindow*>(watched)->isExposed()) {
      QCoreApplication::instance()->removeEventFilter(this);
      // Queued: the window paints while it handles this event, and the icon follows.
      QMetaObject::invokeMethod(
          this,
          [this] {
            QGuiApplication::setWindowIcon(ProgramIcon());
            deleteLater();
          },
          Qt::QueuedConnection);
    }
    return false;
  }
};

}  // namespace

void UseProgramIcon(const Platform& platform) {
  if (!platform.setsWindowIcon) return;
  QCoreApplication* application = QCoreApplication::instance();
  application->installEventFilter(new IconAfterFirstFrame(application));
}

}  // namespace cadencor

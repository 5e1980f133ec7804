#include "platform/qt/qt_app_support.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QStandardPaths>
#include <QString>
#include <QTranslator>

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

void UseProgramIcon(const Platform& platform) {
  if (!platform.setsWindowIcon) return;
  // The icon set's pictures up to 128 pixels, the largest that fits the X11 window property
  // beside the smaller ones; each is read only when a window shows it.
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
  QGuiApplication::setWindowIcon(icon);
}

}  // namespace cadencor

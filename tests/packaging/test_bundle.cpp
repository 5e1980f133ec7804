// The macOS bundle's description as the build makes it, and the version it states.
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTest>
#include <QVariant>
#include <QXmlStreamReader>

#include <string>

#include "platform/qt/qt_text.h"
#include "secondary_windows/author.h"

using cadencor::Q;

namespace {

// The top-level dictionary of a property list: strings, booleans and arrays of strings, which
// is all the bundle's description uses. Empty, with the reason in error, when it does not read.
QMap<QString, QVariant> ReadPlist(const QString& path, QString& error) {
  QMap<QString, QVariant> keys;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    error = file.errorString();
    return {};
  }
  QXmlStreamReader xml(&file);
  if (!xml.readNextStartElement() || xml.name() != u"plist" || !xml.readNextStartElement() || xml.name() != u"dict") {
    error = QStringLiteral("no <plist><dict>");
    return {};
  }
  while (xml.readNextStartElement()) {
    if (xml.name() != u"key") {
      error = QStringLiteral("<%1> where a <key> belongs").arg(xml.name());
      return {};
    }
    const QString key = xml.readElementText();
    if (!xml.readNextStartElement()) {
      error = QStringLiteral("no value for ") + key;
      return {};
    }
    if (xml.name() == u"string") {
      keys.insert(key, xml.readElementText());
    } else if (xml.name() == u"true" || xml.name() == u"false") {
      keys.insert(key, xml.name() == u"true");
      xml.skipCurrentElement();
    } else if (xml.name() == u"array") {
      QStringList items;
      while (xml.readNextStartElement()) items << xml.readElementText();
      keys.insert(key, items);
    } else {
      error = QStringLiteral("<%1> for %2").arg(xml.name(), key);
      return {};
    }
  }
  if (xml.hasError()) {
    error = xml.errorString();
    return {};
  }
  return keys;
}

// "https://cadencor.test" gives "test.cadencor".
QString ReverseDomain(const QString& address) {
  QStringList parts = address.section(QStringLiteral("://"), 1).section(u'/', 0, 0).split(u'.');
  std::reverse(parts.begin(), parts.end());
  return parts.join(u'.');
}

}  // namespace

class TestBundle : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase();
  void keys_data();
  void keys();
  void copyrightNamesTheAuthor();
  void iconFileIsShipped();

 private:
  QMap<QString, QVariant> plist_;
};

void TestBundle::initTestCase() {
  QString error;
  plist_ = ReadPlist(QStringLiteral(CADENCOR_INFO_PLIST), error);
  QVERIFY2(error.isEmpty(), qPrintable(QStringLiteral(CADENCOR_INFO_PLIST ": ") + error));
}

void TestBundle::keys_data() {
  const QString version = QStringLiteral(CADENCOR_VERSION);
  QTest::addColumn<QString>("key");
  QTest::addColumn<QVariant>("value");
  QTest::newRow("identifier: the About window's domain, reversed")
      << QStringLiteral("CFBundleIdentifier")
      << QVariant(ReverseDomain(Q(cadencor::author::WebAddress)) + QStringLiteral(".Cadencor"));
  QTest::newRow("name") << QStringLiteral("CFBundleName") << QVariant(QStringLiteral("Cadencor"));
  QTest::newRow("display name") << QStringLiteral("CFBundleDisplayName") << QVariant(QStringLiteral("Cadencor"));
  QTest::newRow("executable") << QStringLiteral("CFBundleExecutable") << QVariant(QStringLiteral("Cadencor"));
  QTest::newRow("package type") << QStringLiteral("CFBundlePackageType") << QVariant(QStringLiteral("APPL"));
  QTest::newRow("short version") << QStringLiteral("CFBundleShortVersionString") << QVariant(version);
  QTest::newRow("version") << QStringLiteral("CFBundleVersion") << QVariant(version);
  QTest::newRow("icon") << QStringLiteral("CFBundleIconFile") << QVariant(QStringLiteral("Cadencor.icns"));
  QTest::newRow("description format") << QStringLiteral("CFBundleInfoDictionaryVersion")
                                      << QVariant(QStringLiteral("6.0"));
  QTest::newRow("development region") << QStringLiteral("CFBundleDevelopmentRegion") << QVariant(QStringLiteral("fr"));
  QTest::newRow("localizations") << QStringLiteral("CFBundleLocalizations")
                                 << QVariant(QStringList{QStringLiteral("fr")});
  QTest::newRow("oldest macOS: the build's")
      << QStringLiteral("LSMinimumSystemVersion") << QVariant(QStringLiteral(CADENCOR_MACOS_MINIMUM));
  QTest::newRow("category") << QStringLiteral("LSApplicationCategoryType")
                            << QVariant(QStringLiteral("public.app-category.utilities"));
  QTest::newRow("high resolution") << QStringLiteral("NSHighResolutionCapable") << QVariant(true);
  QTest::newRow("principal class") << QStringLiteral("NSPrincipalClass") << QVariant(QStringLiteral("NSApplication"));
  QTest::newRow("either graphics processor")
      << QStringLiteral("NSSupportsAutomaticGraphicsSwitching") << QVariant(true);
}

void TestBundle::keys() {
  QFETCH(QString, key);
  QFETCH(QVariant, value);
  QVERIFY2(plist_.contains(key), qPrintable(key + QStringLiteral(" is missing")));
  QCOMPARE(plist_.value(key), value);
}

void TestBundle::copyrightNamesTheAuthor() {
  const QString copyright = plist_.value(QStringLiteral("NSHumanReadableCopyright")).toString();
  QCOMPARE(copyright, QStringLiteral("© 2025 ") + Q(cadencor::author::Name));
}

void TestBundle::iconFileIsShipped() {
  const QString icon = plist_.value(QStringLiteral("CFBundleIconFile")).toString();
  QVERIFY(!icon.isEmpty());
  QVERIFY2(QFileInfo(QStringLiteral(CADENCOR_ICON_FOLDER "/") + icon).isFile(), qPrintable(icon));
}

QTEST_APPLESS_MAIN(TestBundle)
#include "test_bundle.moc"

// Files through POSIX calls, on real files in a scratch folder.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <cerrno>

#include "platform/posix/posix_files.h"
#include "platform/qt/qt_text.h"
#include "tests/u16_printing.h"

using namespace cadencor;

namespace {

QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Sets the process's umask for as long as it lives.
class Umask {
 public:
  explicit Umask(mode_t mask) : previous_(::umask(mask)) {}
  ~Umask() { ::umask(previous_); }
  Umask(const Umask&) = delete;
  Umask& operator=(const Umask&) = delete;

 private:
  mode_t previous_;
};

}  // namespace

Q_DECLARE_METATYPE(WriteFailure)

class TestPosixFiles : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void openForReading_data();
  void openForReading();
  void writtenFilePermissions_data();
  void writtenFilePermissions();
  void longNameTheFolderTakes();
  void failedWriteKeepsTheOldFile();
  void replacingWhatIsThere_data();
  void replacingWhatIsThere();
  void writeErrorCauses_data();
  void writeErrorCauses();
};

void TestPosixFiles::openForReading_data() {
  QTest::addColumn<QString>("kind");  // what lies at the path
  QTest::addColumn<bool>("opened");
  QTest::newRow("regular file") << QStringLiteral("file") << true;
  QTest::newRow("nothing") << QStringLiteral("none") << false;
  QTest::newRow("directory") << QStringLiteral("directory") << false;
  // Opening it the usual way would wait for a writer for ever.
  QTest::newRow("named pipe, no writer") << QStringLiteral("fifo") << false;
}

void TestPosixFiles::openForReading() {
  QFETCH(QString, kind);
  QFETCH(bool, opened);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Config"));
  if (kind == QLatin1String("file")) QVERIFY(Write(path, QByteArray("ab")));
  if (kind == QLatin1String("directory")) QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Config")));
  if (kind == QLatin1String("fifo")) QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
  PosixFiles files(U16(dir.path()));
  const std::unique_ptr<UnitReader> reader = files.OpenForReading(U16(path));
  QCOMPARE(reader != nullptr, opened);
  if (reader) {
    QCOMPARE(int(reader->ReadUnit()), int('a' | ('b' << 8)));
    QVERIFY(reader->AtEnd());
  }
}

void TestPosixFiles::writtenFilePermissions_data() {
  QTest::addColumn<int>("umask");
  QTest::addColumn<int>("old");  // the mode of the file written over, or 0 for none
  QTest::addColumn<int>("mode");
  QTest::newRow("private umask, new file: for all to read") << 077 << 0 << 0644;
  QTest::newRow("no umask, new file: for all to read") << 0 << 0 << 0644;
  QTest::newRow("private umask, writing over a private file: kept private") << 077 << 0600 << 0600;
  QTest::newRow("usual umask, writing over a private file: kept private") << 022 << 0600 << 0600;
  QTest::newRow("writing over a file the group may write: kept so") << 022 << 0664 << 0664;
}

// A new profile is handed on: readable by all, written by its owner, whatever the umask says. A
// file written over keeps the permissions its owner gave it.
void TestPosixFiles::writtenFilePermissions() {
  QFETCH(int, umask);
  QFETCH(int, old);
  QFETCH(int, mode);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("profile.mobileconfig"));
  if (old != 0) {
    QVERIFY(Write(path, QByteArray("old")));
    QVERIFY(::chmod(QFile::encodeName(path).constData(), static_cast<mode_t>(old)) == 0);
  }
  const Umask mask(static_cast<mode_t>(umask));
  PosixFiles files(u"");
  QCOMPARE(files.WriteWhole(U16(path), "new").has_value(), false);
  struct stat status {};
  QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
  QCOMPARE(int(status.st_mode & 07777), mode);
  QCOMPARE(Contents(path), QByteArray("new"));
  QCOMPARE(Entries(dir.path()), QStringList{QStringLiteral("profile.mobileconfig")});
}

// A name as long as the folder takes is written: the temporary file has a short name of its own.
void TestPosixFiles::longNameTheFolderTakes() {
  QTemporaryDir dir;
  const QString name = QString(255 - 13, QLatin1Char('p')) + QStringLiteral(".mobileconfig");
  QCOMPARE(name.size(), 255);
  PosixFiles files(u"");
  const auto failure = files.WriteWhole(U16(dir.filePath(name)), "profile");
  QVERIFY2(!failure, failure ? qPrintable(Q(failure->systemText)) : "");
  QCOMPARE(Entries(dir.path()), QStringList{name});
  // One more and the file system refuses the name itself, which is said so.
  const auto tooLong = files.WriteWhole(U16(dir.filePath(name + QLatin1Char('x'))), "profile");
  QVERIFY(tooLong.has_value());
  QCOMPARE(int(tooLong->failure), int(WriteFailure::NameTooLong));
  QCOMPARE(Entries(dir.path()), QStringList{name});
}

// A write that fails midway (here past a file-size limit) replaces nothing: the old file is as it
// was, and no temporary file is left beside it.
void TestPosixFiles::failedWriteKeepsTheOldFile() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("profile.mobileconfig"));
  QVERIFY(Write(path, QByteArray("the old profile")));
  QProcess child;
  child.start(QStringLiteral(CADENCOR_WRITE_WHOLE_CHILD), {path, QStringLiteral("200000"), QStringLiteral("65536")});
  QVERIFY(child.waitForFinished(10000));
  QCOMPARE(child.exitCode(), 0);
  const QString said = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
  QVERIFY2(said.startsWith(QStringLiteral("failed: ")), qPrintable(said));
  QCOMPARE(Contents(path), QByteArray("the old profile"));
  QCOMPARE(Entries(dir.path()), QStringList{QStringLiteral("profile.mobileconfig")});
}

void TestPosixFiles::replacingWhatIsThere_data() {
  QTest::addColumn<QString>("there");  // what is at the path: a file of a mode, or links to one
  QTest::addColumn<int>("mode");       // the file's, or 0 for none
  QTest::addColumn<bool>("written");
  QTest::newRow("a file of the user's: replaced, its permissions kept") << QStringLiteral("file") << 0600 << true;
  // Its permissions say no, whoever the user is (root too, whom the system would let through).
  QTest::newRow("a read-only file: left as it is") << QStringLiteral("file") << 0444 << false;
  QTest::newRow("a link: written through, the link stays") << QStringLiteral("link") << 0644 << true;
  QTest::newRow("a link to a read-only file: left as it is") << QStringLiteral("link") << 0444 << false;
  QTest::newRow("a link to a link: written through both") << QStringLiteral("link to link") << 0600 << true;
  QTest::newRow("a link relative to its folder, elsewhere: written through")
      << QStringLiteral("relative link") << 0644 << true;
  QTest::newRow("a link to no file yet: the file it names made, the link stays")
      << QStringLiteral("dangling link") << 0 << true;
  QTest::newRow("links in a loop: refused, nothing made") << QStringLiteral("loop") << 0 << false;
}

// What the save panel's "replace?" leads to: a file replaced in place, one the user may not
// write refused, a link followed to the file it names, never replaced by a file of its own.
void TestPosixFiles::replacingWhatIsThere() {
  QFETCH(QString, there);
  QFETCH(int, mode);
  QFETCH(bool, written);
  QTemporaryDir dir;
  QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("elsewhere")));
  const QString file =
      dir.filePath(there == QLatin1String("relative link") ? QStringLiteral("elsewhere/profile.mobileconfig")
                                                           : QStringLiteral("profile.mobileconfig"));
  if (mode != 0) {
    QVERIFY(Write(file, QByteArray("the old profile")));
    QVERIFY(::chmod(QFile::encodeName(file).constData(), static_cast<mode_t>(mode)) == 0);
  }
  const QString path = there == QLatin1String("file") ? file : dir.filePath(QStringLiteral("shortcut.mobileconfig"));
  const auto link = [](const QString& target, const QString& at) {
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()) == 0;
  };
  if (there == QLatin1String("link") || there == QLatin1String("dangling link")) QVERIFY(link(file, path));
  if (there == QLatin1String("link to link")) {
    QVERIFY(link(file, dir.filePath(QStringLiteral("middle"))));
    QVERIFY(link(QStringLiteral("middle"), path));
  }
  if (there == QLatin1String("relative link")) QVERIFY(link(QStringLiteral("elsewhere/profile.mobileconfig"), path));
  if (there == QLatin1String("loop")) {
    QVERIFY(link(QStringLiteral("other"), path));
    QVERIFY(link(QStringLiteral("shortcut.mobileconfig"), dir.filePath(QStringLiteral("other"))));
  }
  const QStringList before = Entries(dir.path());
  PosixFiles files(u"");
  const std::optional<WriteError> error = files.WriteWhole(U16(path), "the new profile");
  QCOMPARE(!error.has_value(), written);
  if (!written && there != QLatin1String("loop")) QCOMPARE(error->failure, WriteFailure::ReadOnlyFile);
  if (there != QLatin1String("loop")) {
    QCOMPARE(Contents(file), QByteArray(written ? "the new profile" : "the old profile"));
    struct stat status {};
    QVERIFY(::stat(QFile::encodeName(file).constData(), &status) == 0);
    QCOMPARE(static_cast<int>(status.st_mode & 07777), mode != 0 ? mode : 0644);
  }
  if (path != file) {
    QVERIFY(QFileInfo(path).isSymLink());
  }
  // Nothing else made beside them: no temporary file, no file in a link's place.
  QStringList after = Entries(dir.path());
  if (there == QLatin1String("dangling link")) after.removeOne(QStringLiteral("profile.mobileconfig"));
  QCOMPARE(after, before);
}

void TestPosixFiles::writeErrorCauses_data() {
  QTest::addColumn<int>("error");
  QTest::addColumn<WriteFailure>("failure");
  QTest::newRow("permission") << EACCES << WriteFailure::NoPermission;
  QTest::newRow("not permitted") << EPERM << WriteFailure::NoPermission;
  QTest::newRow("read-only volume") << EROFS << WriteFailure::ReadOnlyVolume;
  QTest::newRow("disk full") << ENOSPC << WriteFailure::DiskFull;
  QTest::newRow("quota") << EDQUOT << WriteFailure::DiskFull;
  QTest::newRow("name too long") << ENAMETOOLONG << WriteFailure::NameTooLong;
  QTest::newRow("folder missing") << ENOENT << WriteFailure::NoFolder;
  QTest::newRow("a file where a folder should be") << ENOTDIR << WriteFailure::NoFolder;
  QTest::newRow("anything else: the system's words") << EFBIG << WriteFailure::Other;
}

void TestPosixFiles::writeErrorCauses() {
  QFETCH(int, error);
  QFETCH(WriteFailure, failure);
  const WriteError got = WriteErrorOf(error);
  QCOMPARE(int(got.failure), int(failure));
  QVERIFY(!got.systemText.empty());
}

QTEST_GUILESS_MAIN(TestPosixFiles)
#include "test_posix_files.moc"

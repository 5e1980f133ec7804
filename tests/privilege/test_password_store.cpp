/*
 * Checks where the remembered password is read from, saved to, moved and erased, and how the mask
 * for the old Config file is chosen. A fake credential store stands in for the system's, while
 * most tests that touch files use the real PosixFiles in a temporary directory of their own. The
 * helpers write a scrambled file byte by byte, so the expected format is stated here independently
 * of the code that reads it. Where a failure must be provoked, the fakes' writable and erasable
 * switches do it.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "platform/posix/posix_files.h"
#include "platform/qt/qt_text.h"
#include "privilege/password_store.h"
#include "tests/support/fakes.h"
#include "tests/u16_printing.h"

using namespace cadencor;

// QFETCH and addColumn need these declared before they can hold such values.
Q_DECLARE_METATYPE(std::u16string)
Q_DECLARE_METATYPE(std::optional<std::u16string>)

namespace {

// The file bytes of a password scrambled with mask, two little-endian bytes per unit.
QByteArray Scrambled(const std::u16string& password, std::uint8_t mask) {
  QByteArray bytes;
  for (const char16_t unit : password) {
    // Only the low byte is masked. With mask 0x3C, U+0416 has the low byte 0x16, written as 0x2A,
    // and then its high byte 0x04 unchanged. Masking both bytes would no longer match files
    // already written.
    bytes.append(char((unit & 0xFF) ^ mask));
    bytes.append(char(unit >> 8));
  }
  return bytes;
}

QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray bytes;
  // The cast keeps the low eight bits, so values above 127 can be given as plain ints.
  for (const int value : values) bytes.append(char(value));
  return bytes;
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // Comparing the count catches a short write. The file is closed, and so flushed, when it goes
  // out of scope.
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

int Permissions(const QString& path) {
  struct stat status {};
  if (::stat(QFile::encodeName(path).constData(), &status) != 0) return -1;
  // Drops the file type bits and keeps the permission, setuid, setgid and sticky bits. The -1
  // given when stat fails equals no mode, so a missing path fails the comparison.
  return int(status.st_mode & 07777);
}

}  // namespace

class TestPasswordStore : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void loadPassword_data();
  void loadPassword();
  void directoryAtConfigPath();
  void setUpConfigPaths_data();
  void setUpConfigPaths();
  void existingDirectoryKept();
  void relativeWithoutAppSupport();
  void savePassword();
  void forgetPassword_data();
  void forgetPassword();
  void eraseFile_data();
  void eraseFile();
  void movePasswordToStore_data();
  void movePasswordToStore();
  void parseConfigMask_data();
  void parseConfigMask();
  void configMaskSetting_data();
  void configMaskSetting();
};

// Two optionals keep "absent" apart from "empty" on both sides: an absent entry lets the file be
// read, an empty one does not, and an absent file differs from an empty file in the source
// reported.
void TestPasswordStore::loadPassword_data() {
  QTest::addColumn<std::optional<std::u16string>>("entry");
  QTest::addColumn<std::optional<QByteArray>>("file");  // nothing: no file at all
  QTest::addColumn<int>("mask");
  QTest::addColumn<std::u16string>("password");
  const auto none = std::optional<std::u16string>();
  const auto noFile = std::optional<QByteArray>();
  const int m = DefaultConfigMask;

  QTest::newRow("neither entry nor file") << none << noFile << m << std::u16string();
  QTest::newRow("empty file") << none << std::optional(QByteArray()) << m << std::u16string();
  QTest::newRow("file") << none << std::optional(Scrambled(u"s3cret", m)) << m << std::u16string(u"s3cret");
  QTest::newRow("high byte stored as is") << none << std::optional(Scrambled(u"éłЖ", m)) << m << std::u16string(u"éłЖ");
  // The character is two units, D83D and DE00. The second has a zero low byte but is not a zero
  // unit, so it must survive decoding.
  QTest::newRow("surrogate pair, each unit scrambled")
      << none << std::optional(Scrambled(u"a\U0001F600b", m)) << m << std::u16string(u"a\U0001F600b");
  // Five bytes: two whole units and a lone low byte, whose high byte counts as zero. The last
  // letter is therefore kept, not cut off.
  QTest::newRow("odd length: last byte is a low byte")
      << none << std::optional(Scrambled(u"ab", m) + char('c' ^ m)) << m << std::u16string(u"abc");
  // The low byte m masked with m gives 0, and the high byte is 0 too. The whole unit is dropped,
  // so the result is "ab" with no null between the letters.
  QTest::newRow("unit decoding to zero is skipped")
      << none << std::optional(Scrambled(u"a", m) + Bytes({m, 0}) + Scrambled(u"b", m)) << m << std::u16string(u"ab");
  QTest::newRow("another mask") << none << std::optional(Scrambled(u"pass", 0x3C)) << 0x3C << std::u16string(u"pass");
  QTest::newRow("mask zero") << none << std::optional(Scrambled(u"pass", 0)) << 0 << std::u16string(u"pass");
  QTest::newRow("entry wins over file") << std::optional<std::u16string>(u"stored")
                                        << std::optional(Scrambled(u"old", m)) << m << std::u16string(u"stored");
  // An entry that exists counts even when empty, so the old file must not be used in its place.
  QTest::newRow("empty entry hides file")
      << std::optional<std::u16string>(u"") << std::optional(Scrambled(u"old", m)) << m << std::u16string();
  QTest::newRow("entry beyond the basic plane")
      << std::optional<std::u16string>(u"mot\U0001F511") << noFile << m << std::u16string(u"mot\U0001F511");
}

void TestPasswordStore::loadPassword() {
  QFETCH(std::optional<std::u16string>, entry);
  QFETCH(std::optional<QByteArray>, file);
  QFETCH(int, mask);
  QFETCH(std::u16string, password);

  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("Config"));
  // With no file in the row nothing is written, and the path stays missing.
  if (file) QVERIFY(WriteFile(path, *file));
  testing::MemoryCredentialStore store;
  store.entry = entry;
  PosixFiles files(U16(dir.path()));
  PasswordSource source = PasswordSource::Store;
  QCOMPARE(LoadPassword(store, files, U16(path), std::uint8_t(mask), &source), password);
  // Loading only reads: copying the password from the file to the store is left to
  // MovePasswordToStore.
  QVERIFY(store.stored.empty());
  // The file is what gave it whenever the store had no entry and a file was there, even empty.
  const PasswordSource expected = entry  ? PasswordSource::Store
                                  : file ? PasswordSource::ConfigFile
                                         : PasswordSource::None;
  QCOMPARE(int(source), int(expected));
}

// A directory where the file should be reads as no password rather than as an error.
void TestPasswordStore::directoryAtConfigPath() {
  QTemporaryDir dir;
  QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Config")));
  testing::MemoryCredentialStore store;
  PosixFiles files(U16(dir.path()));
  QCOMPARE(LoadPassword(store, files, U16(dir.filePath(QStringLiteral("Config"))), DefaultConfigMask),
           std::u16string());
}

void TestPasswordStore::setUpConfigPaths_data() {
  QTest::addColumn<QString>("suffix");  // how the app-support path is reported
  QTest::newRow("without trailing slash") << QString();
  QTest::newRow("with trailing slash") << QStringLiteral("/");
}

// Both spellings of the support path must give the same result, with no doubled slash before
// "pmset". The directory is created on the way, open to its owner alone.
void TestPasswordStore::setUpConfigPaths() {
  QFETCH(QString, suffix);
  QTemporaryDir dir;
  PosixFiles files(U16(dir.path() + suffix));
  const std::u16string file = SetUpConfigPaths(files);
  const QString expected = dir.path() + QStringLiteral("/pmset");
  QCOMPARE(file, U16(expected + QStringLiteral("/Config")));
  QVERIFY(QFileInfo(expected).isDir());
  QCOMPARE(Permissions(expected), 0700);
}

// A directory that is already there keeps its mode: 0755 is not tightened to 0700, and the Config
// file inside it stays readable under the path returned.
void TestPasswordStore::existingDirectoryKept() {
  QTemporaryDir dir;
  const QString existing = dir.filePath(QStringLiteral("pmset"));
  QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("pmset")));
  QVERIFY(::chmod(QFile::encodeName(existing).constData(), 0755) == 0);
  QVERIFY(WriteFile(existing + QStringLiteral("/Config"), Scrambled(u"kept", DefaultConfigMask)));
  PosixFiles files(U16(dir.path()));
  const std::u16string file = SetUpConfigPaths(files);
  QCOMPARE(Permissions(existing), 0755);
  testing::MemoryCredentialStore store;
  QCOMPARE(LoadPassword(store, files, file, DefaultConfigMask), std::u16string(u"kept"));
}

// With an empty support path the result is relative, so the directory lands in whatever the
// current directory is. That is why the test moves into its own temporary directory first.
void TestPasswordStore::relativeWithoutAppSupport() {
  QTemporaryDir dir;
  const QString before = QDir::currentPath();
  QVERIFY(QDir::setCurrent(dir.path()));
  PosixFiles files(u"");
  const std::u16string file = SetUpConfigPaths(files);
  const bool created = QFileInfo(dir.filePath(QStringLiteral("pmset"))).isDir();
  // Goes back before the comparisons, since a failing one returns at once and would leave later
  // tests in a directory that is deleted with dir.
  QDir::setCurrent(before);
  QCOMPARE(file, std::u16string(u"pmset/Config"));
  QVERIFY(created);
}

void TestPasswordStore::savePassword() {
  testing::MemoryCredentialStore store;
  PosixFiles files(u"");
  QVERIFY(SavePassword(store, u"first"));
  QVERIFY(SavePassword(store, u"second"));
  // The path given does not exist, so the password can only have come from the store, and the
  // later save has replaced the earlier.
  QCOMPARE(LoadPassword(store, files, u"/nonexistent/Config", DefaultConfigMask), std::u16string(u"second"));
  // An empty answer is no password: it never replaces the one stored.
  QVERIFY(!SavePassword(store, u""));
  QCOMPARE(store.entry, std::optional<std::u16string>(u"second"));
  // The list shows that the empty password never reached the store, not merely that the entry
  // ended up unchanged.
  QCOMPARE(store.stored, (std::vector<std::u16string>{u"first", u"second"}));
  // A store that cannot be written says so.
  store.writable = false;
  QVERIFY(!SavePassword(store, u"third"));
  QCOMPARE(store.entry, std::optional<std::u16string>(u"second"));
}

void TestPasswordStore::forgetPassword_data() {
  QTest::addColumn<std::u16string>("remembered");
  QTest::addColumn<bool>("storeWritable");
  QTest::addColumn<bool>("fileErasable");
  QTest::addColumn<QString>("told");
  const QString erased = QStringLiteral("Effacement enregistré");
  const QString inStore = QStringLiteral("Le mot de passe enregistré n'a pas pu être effacé du trousseau.");
  const QString inFile =
      QStringLiteral("Le mot de passe enregistré n'a pas pu être effacé de l'ancien fichier de réglages.");
  QTest::newRow("a password remembered") << std::u16string(u"s3cret") << true << true << erased;
  QTest::newRow("nothing remembered") << std::u16string() << true << true << erased;
  QTest::newRow("the store cannot delete it") << std::u16string(u"s3cret") << false << true << inStore;
  QTest::newRow("the old file stays") << std::u16string(u"s3cret") << true << false << inFile;
  // When both removals fail only one message is shown, and it speaks of the store.
  QTest::newRow("neither goes: the store is named") << std::u16string(u"s3cret") << false << false << inStore;
}

// The run's copy, the store's entry and the old file all go; the user is told which one stayed.
void TestPasswordStore::forgetPassword() {
  QFETCH(std::u16string, remembered);
  QFETCH(bool, storeWritable);
  QFETCH(bool, fileErasable);
  QFETCH(QString, told);
  testing::ScriptedDialogs dialogs;
  testing::MemoryCredentialStore store;
  // The store holds an entry in every row, also where the run itself remembers nothing.
  store.entry = u"stored";
  store.writable = storeWritable;
  testing::NoFiles files;
  files.erasable = fileErasable;
  ForgetPassword(dialogs, store, files, u"/support/pmset/Config", remembered);
  // ForgetPassword empties the caller's own string through a reference, and does so even when the
  // store or the file could not be cleared.
  QCOMPARE(remembered, std::u16string());
  QCOMPARE(store.removals, 1);
  QCOMPARE(store.entry.has_value(), !storeWritable);
  // The file is tried whether or not the store let go of its entry, so one failure does not stop
  // the other removal.
  QCOMPARE(files.erased, std::vector<std::u16string>{u"/support/pmset/Config"});
  QCOMPARE(dialogs.shown, (std::vector<testing::ScriptedDialogs::Shown>{{u"message", u"Mot de passe", U16(told), {}}}));
}

// Erase answers whether no password file is left at the path, so a missing file and a directory
// both count as true. The rows differ in what remains on disk afterwards.
void TestPasswordStore::eraseFile_data() {
  QTest::addColumn<QString>("kind");  // what sits at the Config path
  QTest::addColumn<bool>("gone");     // Erase's answer
  QTest::newRow("a file: zeroed, then deleted") << QStringLiteral("file") << true;
  QTest::newRow("an empty file") << QStringLiteral("empty") << true;
  QTest::newRow("a read-only file is deleted all the same") << QStringLiteral("read-only") << true;
  QTest::newRow("nothing there") << QStringLiteral("none") << true;
  QTest::newRow("a link: removed, its target untouched") << QStringLiteral("link") << true;
  QTest::newRow("a directory is left alone") << QStringLiteral("directory") << true;
}

void TestPasswordStore::eraseFile() {
  QFETCH(QString, kind);
  QFETCH(bool, gone);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Config"));
  // A second name of the same file shows what was written into it before it was deleted.
  const QString second = dir.filePath(QStringLiteral("second-name"));
  const QString target = dir.filePath(QStringLiteral("target"));
  const QByteArray scrambled = Scrambled(u"s3cret", DefaultConfigMask);
  if (kind == QLatin1String("file") || kind == QLatin1String("read-only") || kind == QLatin1String("empty")) {
    QVERIFY(WriteFile(path, kind == QLatin1String("empty") ? QByteArray() : scrambled));
    // A hard link shares the file's data, so whatever Erase wrote can still be read under the
    // second name once the first is gone.
    QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(second).constData()) == 0);
    if (kind == QLatin1String("read-only")) QVERIFY(::chmod(QFile::encodeName(path).constData(), 0400) == 0);
  } else if (kind == QLatin1String("link")) {
    QVERIFY(WriteFile(target, scrambled));
    // The first argument is the target, the second the symbolic link created at the Config path.
    QVERIFY(QFile::link(target, path));
  } else if (kind == QLatin1String("directory")) {
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Config")));
  }
  PosixFiles files(U16(dir.path()));
  QCOMPARE(files.Erase(U16(path)), gone);
  // This case ends here because the directory is meant to stay, which the checks below would
  // reject.
  if (kind == QLatin1String("directory")) {
    QVERIFY(QFileInfo(path).isDir());
    return;
  }
  // exists() follows links and is false for one whose target is missing, so the link itself is
  // looked for separately.
  QVERIFY(!QFileInfo::exists(path) && !QFileInfo(path).isSymLink());
  // For a link the target is read, to show that Erase did not write through it; otherwise the
  // second name is read. In the "none" case neither exists, hence the return before opening.
  QFile left(kind == QLatin1String("link") ? target : second);
  if (kind == QLatin1String("none")) return;
  QVERIFY(left.open(QIODevice::ReadOnly));
  const QByteArray bytes = left.readAll();
  if (kind == QLatin1String("link")) {
    QCOMPARE(bytes, scrambled);
  } else if (kind == QLatin1String("file")) {
    // Root writes a read-only file too; anyone else deletes it unwritten.
    QCOMPARE(bytes, QByteArray(scrambled.size(), '\0'));
  }
}

void TestPasswordStore::movePasswordToStore_data() {
  QTest::addColumn<bool>("storeWritable");
  QTest::newRow("the store saves it: the file goes") << true;
  QTest::newRow("the store cannot save it: the file stays") << false;
}

// Follows an old file through a start: load it, move it, load again. The file may go only once the
// store has saved the password, since until then it is the only copy.
void TestPasswordStore::movePasswordToStore() {
  QFETCH(bool, storeWritable);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Config"));
  QVERIFY(WriteFile(path, Scrambled(u"from file", DefaultConfigMask)));
  testing::MemoryCredentialStore store;
  store.writable = storeWritable;
  PosixFiles files(U16(dir.path()));
  // Set to None first, so ConfigFile can only have come from LoadPassword.
  PasswordSource source = PasswordSource::None;
  const std::u16string password = LoadPassword(store, files, U16(path), DefaultConfigMask, &source);
  QCOMPARE(int(source), int(PasswordSource::ConfigFile));
  MovePasswordToStore(store, files, U16(path), password);
  QCOMPARE(QFileInfo::exists(path), !storeWritable);
  QCOMPARE(store.entry, storeWritable ? std::optional<std::u16string>(u"from file") : std::nullopt);
  // The next start reads the same password, from wherever it now is.
  QCOMPARE(LoadPassword(store, files, U16(path), DefaultConfigMask, &source), std::u16string(u"from file"));
  QCOMPARE(int(source), int(storeWritable ? PasswordSource::Store : PasswordSource::ConfigFile));
}

// The column uses -1 for "refused". A parsed mask is an unsigned byte and can't be negative, so no
// accepted value can be mistaken for it.
void TestPasswordStore::parseConfigMask_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<int>("mask");  // -1: not a byte
  QTest::newRow("decimal") << QByteArray("90") << 90;
  QTest::newRow("zero") << QByteArray("0") << 0;
  QTest::newRow("largest") << QByteArray("255") << 255;
  QTest::newRow("hex") << QByteArray("0x5a") << 0x5A;
  QTest::newRow("hex capitals") << QByteArray("0XFF") << 0xFF;
  QTest::newRow("too large") << QByteArray("256") << -1;
  QTest::newRow("hex too large") << QByteArray("0x100") << -1;
  QTest::newRow("negative") << QByteArray("-1") << -1;
  // The C library's strtol family would accept a plus sign or a leading space, so these two rows
  // demand a stricter parser.
  QTest::newRow("plus sign") << QByteArray("+5") << -1;
  QTest::newRow("leading space") << QByteArray(" 5") << -1;
  QTest::newRow("trailing text") << QByteArray("5x") << -1;
  // A conversion that stops early could read this as 0, which is a valid mask; it has to be
  // refused instead.
  QTest::newRow("bare 0x") << QByteArray("0x") << -1;
  QTest::newRow("word") << QByteArray("mask") << -1;
  QTest::newRow("empty") << QByteArray("") << -1;
  // Too large for 64 bits, so it must be refused and not wrapped or cut down to some byte.
  QTest::newRow("huge") << QByteArray("99999999999999999999999") << -1;
}

void TestPasswordStore::parseConfigMask() {
  QFETCH(QByteArray, text);
  QFETCH(int, mask);
  const std::optional<std::uint8_t> parsed = ParseConfigMask(text.constData());
  QCOMPARE(parsed ? int(*parsed) : -1, mask);
}

void TestPasswordStore::configMaskSetting_data() {
  QTest::addColumn<std::optional<QByteArray>>("value");
  QTest::addColumn<int>("mask");
  QTest::newRow("unset: built-in default") << std::optional<QByteArray>() << int(DefaultConfigMask);
  QTest::newRow("set") << std::optional(QByteArray("0x3c")) << 0x3C;
  // 300 is over 255, and a value that cannot be parsed counts as if the variable were not set.
  QTest::newRow("invalid: built-in default") << std::optional(QByteArray("300")) << int(DefaultConfigMask);
}

void TestPasswordStore::configMaskSetting() {
  QFETCH(std::optional<QByteArray>, value);
  QFETCH(int, mask);
  if (value) {
    qputenv(ConfigMaskVariable, *value);
  } else {
    // Removes a value the test run may have inherited, which would otherwise decide the "unset"
    // row.
    qunsetenv(ConfigMaskVariable);
  }
  const int got = ConfigMask();
  // Cleared before the comparison, because a failing QCOMPARE returns and the variable would stay
  // set for the whole process.
  qunsetenv(ConfigMaskVariable);
  QCOMPARE(got, mask);
}

// Gives the tests a QCoreApplication without any GUI, so no display is needed.
QTEST_GUILESS_MAIN(TestPasswordStore)
#include "test_password_store.moc"

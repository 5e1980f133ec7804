/*
 * Checks how SplitParameters cuts one parameter string into the argument list a child process
 * gets. A single table pairs each input with the words expected, and one test runs every row. The
 * rows fix the separators, the quoting rules and what happens to unfinished quotes.
 */
#include <QTest>

#include "platform/process.h"

using namespace cadencor;

// QFETCH and addColumn carry values in QVariant, which needs these types declared; Words is an
// alias of the second.
Q_DECLARE_METATYPE(std::u16string)
Q_DECLARE_METATYPE(std::vector<std::u16string>)

using Words = std::vector<std::u16string>;

namespace {

// QStringList lets QCOMPARE report the index and text of the first word that differs.
QStringList ToList(const Words& words) {
  QStringList list;
  for (const std::u16string& word : words) list << QString::fromStdU16String(word);
  return list;
}

}  // namespace

class TestSplitParameters : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void split_data();
  void split();
};

void TestSplitParameters::split_data() {
  QTest::addColumn<std::u16string>("parameters");
  QTest::addColumn<Words>("arguments");
  QTest::newRow("schedule read") << std::u16string(u" -g sched") << Words{u"-g", u"sched"};
  QTest::newRow("privileged run") << std::u16string(u" -S pmset Repeat wakeorpoweron MTWRF 08:00:00")
                                  << Words{u"-S", u"pmset", u"Repeat", u"wakeorpoweron", u"MTWRF", u"08:00:00"};
  QTest::newRow("empty") << std::u16string() << Words{};
  QTest::newRow("separators only") << std::u16string(u" \t\n  ") << Words{};
  QTest::newRow("runs count as one") << std::u16string(u"a  \t\n b\n\nc") << Words{u"a", u"b", u"c"};
  QTest::newRow("trailing separators") << std::u16string(u"a \t") << Words{u"a"};
  QTest::newRow("carriage return is no separator") << std::u16string(u"a\rb c\r") << Words{u"a\rb", u"c\r"};
  QTest::newRow("quoted keeps spaces and tabs") << std::u16string(u"\"a b\tc\" d") << Words{u"a b\tc", u"d"};
  // A line feed ends the quoted argument even without a closing quote, whereas a tab inside quotes
  // is kept.
  QTest::newRow("quote ends at line end") << std::u16string(u"\"a b\nc") << Words{u"a b", u"c"};
  QTest::newRow("unclosed quote at end") << std::u16string(u"x \"a b") << Words{u"x", u"a b"};
  QTest::newRow("empty quotes give an empty argument") << std::u16string(u"a \"\" b") << Words{u"a", u"", u"b"};
  // A quote opens an argument only at its start: ab"cd is one word, quote included.
  QTest::newRow("quote inside a word stays") << std::u16string(u"ab\"cd e") << Words{u"ab\"cd", u"e"};
  QTest::newRow("text after a closing quote starts a new argument")
      << std::u16string(u"\"ab\"cd") << Words{u"ab", u"cd"};
  QTest::newRow("backslash is no escape") << std::u16string(u"a\\ b \"c\\\" d") << Words{u"a\\", u"b", u"c\\", u"d"};
  QTest::newRow("non-ASCII") << std::u16string(u"été \"mot de passe\"") << Words{u"été", u"mot de passe"};
}

void TestSplitParameters::split() {
  QFETCH(std::u16string, parameters);
  QFETCH(Words, arguments);
  QCOMPARE(ToList(SplitParameters(parameters)), ToList(arguments));
}

QTEST_APPLESS_MAIN(TestSplitParameters)
#include "test_split_parameters.moc"

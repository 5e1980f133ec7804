/*
 * Checks the text functions on UTF-16 strings: reading integers, searching and cutting, converting
 * to and from UTF-8, and wiping a string in place. Qt Test runs each slot whose name ends in _data
 * first, then calls its partner once per row, where QFETCH picks the cells up by column name. The
 * rows for searching, cutting, stripping and writing decimals share one table, and a dispatcher
 * turns the operation's name into the call. A failed QCOMPARE returns from the slot at once, so
 * later checks in a slot can rely on earlier ones.
 */
#include <QTest>

#include <limits>

#include "base/text.h"
#include "tests/u16_printing.h"

using namespace cadencor;

// Makes std::u16string known to Qt's meta-type system, through which addColumn stores a cell and
// QFETCH reads it back.
Q_DECLARE_METATYPE(std::u16string)

namespace {

// One call of the text operation named, its result written out: a position in decimal.
QString Call(const QString& operation, const std::u16string& text, const std::u16string& word, qint64 a, qint64 b) {
  // Every result becomes a QString, so one result column serves operations that return text as
  // well as those that return a number.
  const auto shown = [](const std::u16string& result) { return QString::fromStdU16String(result); };
  // The position counts from 1, which leaves 0 free to mean "not found": "ca" in "abcabc" gives 3.
  if (operation == QLatin1String("Search")) return QString::number(Search(text, word));
  if (operation == QLatin1String("First")) return shown(First(text, a));
  if (operation == QLatin1String("Last")) return shown(Last(text, a));
  if (operation == QLatin1String("Slice")) return shown(Slice(text, a, b));
  if (operation == QLatin1String("Strip")) return shown(Strip(text));
  if (operation == QLatin1String("DecimalText")) return shown(DecimalText(a));
  // qFatal ends the program, so a misspelt operation in a row stops the whole run instead of
  // failing that row. It does not return, which is why no value follows it.
  qFatal("unknown operation %s", qPrintable(operation));
}

}  // namespace

class TestText : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void integerOfText_data();
  void integerOfText();
  void textOperations_data();
  void textOperations();
  void utf8RoundTrip_data();
  void utf8RoundTrip();
  void brokenUtf8_data();
  void brokenUtf8();
  void loneSurrogateToUtf8();
  void wipeTextClearsEveryUnit_data();
  void wipeTextClearsEveryUnit();
};

// The rows fix a lenient grammar: spaces and tabs, then a sign, then "$" for hexadecimal or "%"
// for binary, then digits up to the first character that is none. Text without a usable digit
// gives 0, so callers cannot tell it from a written zero.
void TestText::integerOfText_data() {
  QTest::addColumn<std::u16string>("text");
  QTest::addColumn<qint64>("value");
  QTest::newRow("empty") << std::u16string() << qint64(0);
  QTest::newRow("decimal") << std::u16string(u"42") << qint64(42);
  QTest::newRow("stops at colon") << std::u16string(u"8:") << qint64(8);
  QTest::newRow("leading zeros") << std::u16string(u"00") << qint64(0);
  // Without the "$" prefix a hexadecimal letter ends the number, so "0A" is 0 and not 10.
  QTest::newRow("decimal stops at hex letter") << std::u16string(u"0A") << qint64(0);
  QTest::newRow("plus") << std::u16string(u"+17") << qint64(17);
  QTest::newRow("minus") << std::u16string(u"-17") << qint64(-17);
  QTest::newRow("spaces and tabs") << std::u16string(u" \t 12x") << qint64(12);
  QTest::newRow("space after sign stops") << std::u16string(u"- 5") << qint64(0);
  QTest::newRow("line feed is not skipped") << std::u16string(u"\n5") << qint64(0);
  QTest::newRow("hex") << std::u16string(u"$1f") << qint64(31);
  QTest::newRow("hex upper") << std::u16string(u"$FF") << qint64(255);
  QTest::newRow("hex stops at g") << std::u16string(u"$1g") << qint64(1);
  QTest::newRow("negative hex") << std::u16string(u"-$10") << qint64(-16);
  QTest::newRow("binary") << std::u16string(u"%101") << qint64(5);
  // Reading stops at the 2, which leaves "10" in binary, so the value is 2 and the final 1 is
  // ignored.
  QTest::newRow("binary stops at 2") << std::u16string(u"%1021") << qint64(2);
  QTest::newRow("dollar alone") << std::u16string(u"$") << qint64(0);
  QTest::newRow("sign alone") << std::u16string(u"-") << qint64(0);
  QTest::newRow("letters") << std::u16string(u"abc") << qint64(0);
  // U+FF11 is a digit to Unicode, so a general "is digit" test would accept it; only ASCII digits
  // may count here.
  QTest::newRow("full-width digit is no digit") << std::u16string(u"\uFF11") << qint64(0);
  QTest::newRow("int64 max") << std::u16string(u"9223372036854775807") << std::numeric_limits<qint64>::max();
  // The magnitude is one more than the int64 maximum, so reading it as a positive int64 and
  // negating it afterwards would miss this value.
  QTest::newRow("int64 min") << std::u16string(u"-9223372036854775808") << std::numeric_limits<qint64>::min();
  QTest::newRow("overflow saturates") << std::u16string(u"99999999999999999999999")
                                      << std::numeric_limits<qint64>::max();
  QTest::newRow("negative overflow saturates")
      << std::u16string(u"-99999999999999999999") << std::numeric_limits<qint64>::min();
  // Eighteen F digits make 72 bits. The result must stop at the maximum, where plain wrapping
  // would leave -1.
  QTest::newRow("hex overflow saturates")
      << std::u16string(u"$FFFFFFFFFFFFFFFFFF") << std::numeric_limits<qint64>::max();
  QTest::newRow("binary overflow saturates")
      << std::u16string(u"%" + std::u16string(70, u'1')) << std::numeric_limits<qint64>::max();
}

void TestText::integerOfText() {
  QFETCH(std::u16string, text);
  QFETCH(qint64, value);
  QCOMPARE(IntegerOfText(text), value);
}

void TestText::textOperations_data() {
  QTest::addColumn<QString>("operation");
  QTest::addColumn<std::u16string>("text");
  QTest::addColumn<std::u16string>("word");  // for Search
  QTest::addColumn<qint64>("a");             // First, Last: n; Slice: start; DecimalText: value
  QTest::addColumn<qint64>("b");             // Slice: n
  QTest::addColumn<QString>("result");
  // The cells are streamed in the order the columns were added, and their types must match the
  // columns'. This helper keeps both right, and its std::u16string parameters let the rows pass
  // plain literals.
  const auto row = [](const char* name, const char* operation, std::u16string text, std::u16string word, qint64 a,
                      qint64 b, const QString& result) {
    QTest::newRow(name) << QString::fromLatin1(operation) << text << word << a << b << result;
  };
  row("search finds the first occurrence", "Search", u"abcabc", u"ca", 0, 0, QStringLiteral("3"));
  row("search for an absent word", "Search", u"abc", u"x", 0, 0, QStringLiteral("0"));
  row("search in the empty text", "Search", u"", u"a", 0, 0, QStringLiteral("0"));
  row("search for the empty word", "Search", u"abc", u"", 0, 0, QStringLiteral("0"));
  row("search is case-sensitive", "Search", u"Weekdays", u"weekdays", 0, 0, QStringLiteral("0"));
  // A null QString compares equal to an empty one, so QString() stands for an empty result in
  // these rows.
  row("first of a negative count", "First", u"abc", u"", -1, 0, QString());
  row("first beyond the end", "First", u"abc", u"", 9, 0, QStringLiteral("abc"));
  row("last two", "Last", u"abc", u"", 2, 0, QStringLiteral("bc"));
  row("last beyond the end", "Last", u"abc", u"", 9, 0, QStringLiteral("abc"));
  row("last of a negative count", "Last", u"abc", u"", -3, 0, QString());
  // Positions count from 1. A start of 0 is moved to 1 without shortening the count, so two
  // characters still come back.
  row("slice from before the start", "Slice", u"abcdef", u"", 0, 2, QStringLiteral("ab"));
  // Position 5 of "abcdef" is "e"; the count of 7 is cut to the two characters left.
  row("slice past the end", "Slice", u"abcdef", u"", 5, 7, QStringLiteral("ef"));
  row("slice beyond the end", "Slice", u"abcdef", u"", 7, 1, QString());
  row("slice of a negative count", "Slice", u"abcdef", u"", 2, -1, QString());
  // Only spaces are stripped. The last space goes, but the tab before it stays and also shields
  // the space in front of it.
  row("strip keeps inner spaces and tabs", "Strip", u"  a b \t ", u"", 0, 0, QStringLiteral("a b \t"));
  row("strip of spaces alone", "Strip", u"   ", u"", 0, 0, QString());
  row("decimal of a negative value", "DecimalText", u"", u"", -5, 0, QStringLiteral("-5"));
  row("decimal of zero", "DecimalText", u"", u"", 0, 0, QStringLiteral("0"));
}

void TestText::textOperations() {
  QFETCH(QString, operation);
  QFETCH(std::u16string, text);
  QFETCH(std::u16string, word);
  QFETCH(qint64, a);
  QFETCH(qint64, b);
  QFETCH(QString, result);
  QCOMPARE(Call(operation, text, word, a, b), result);
}

void TestText::utf8RoundTrip_data() {
  QTest::addColumn<QByteArray>("utf8");
  QTest::addColumn<std::u16string>("text");
  QTest::newRow("ascii") << QByteArray("abc") << std::u16string(u"abc");
  QTest::newRow("accents") << QByteArray("\xc3\xa9t\xc3\xa9") << std::u16string(u"été");
  // One character beyond U+FFFF takes two UTF-16 units and four UTF-8 bytes, so neither direction
  // can work unit by unit.
  QTest::newRow("astral") << QByteArray("\xf0\x9f\x94\x91") << std::u16string(u"\U0001F511");
  QTest::newRow("euro") << QByteArray("\xe2\x82\xac") << std::u16string(u"€");
}

void TestText::utf8RoundTrip() {
  QFETCH(QByteArray, utf8);
  QFETCH(std::u16string, text);
  QCOMPARE(FromUtf8(utf8.toStdString()), text);
  QCOMPARE(QByteArray::fromStdString(ToUtf8(text)), utf8);
  // Utf8Size must agree with the number of bytes ToUtf8 writes, not with the number of UTF-16
  // units: the euro sign is one unit and three bytes.
  QCOMPARE(Utf8Size(text), static_cast<std::size_t>(utf8.size()));
}

void TestText::brokenUtf8_data() {
  QTest::addColumn<QByteArray>("utf8");
  QTest::addColumn<std::u16string>("text");
  // Each byte that starts no whole sequence gives a replacement character, never a crash.
  QTest::newRow("lead byte at the end") << QByteArray("\xc3") << std::u16string(u"\uFFFD");
  // E2 82 correctly begins the euro sign, yet it gives two replacement characters: one per byte,
  // not one for the whole cut sequence.
  QTest::newRow("sequence cut short") << QByteArray("\xe2\x82") << std::u16string(u"\uFFFD\uFFFD");
  // Forms the standard forbids: overlong encodings (a "/" hidden in two, three or four bytes),
  // surrogates, values past U+10FFFF. Each byte of them is a replacement character.
  QTest::newRow("overlong, two bytes") << QByteArray("\xc0\xaf") << std::u16string(u"\uFFFD\uFFFD");
  QTest::newRow("overlong, three bytes") << QByteArray("\xe0\x80\xaf") << std::u16string(u"\uFFFD\uFFFD\uFFFD");
  QTest::newRow("overlong, four bytes") << QByteArray("\xf0\x80\x80\xaf")
                                        << std::u16string(u"\uFFFD\uFFFD\uFFFD\uFFFD");
  // The largest value each shorter form holds, given the longer form: the minimums themselves.
  QTest::newRow("overlong, three bytes for U+07FF")
      << QByteArray("\xe0\x9f\xbf") << std::u16string(u"\uFFFD\uFFFD\uFFFD");
  // The payload bits of F0 8F BF BF are 0, 001111, 111111 and 111111, which is U+FFFF. Three bytes
  // can hold that, so the four-byte form is refused.
  QTest::newRow("overlong, four bytes for U+FFFF")
      << QByteArray("\xf0\x8f\xbf\xbf") << std::u16string(u"\uFFFD\uFFFD\uFFFD\uFFFD");
  QTest::newRow("three bytes, the smallest they hold: U+0800")
      << QByteArray("\xe0\xa0\x80") << std::u16string(u"\u0800");
  // The literal is split because a hexadecimal escape takes every hexadecimal digit after it:
  // "\x80b" would be read as a single escape.
  QTest::newRow("overlong NUL") << QByteArray(
                                       "a\xc0\x80"
                                       "b")
                                << std::u16string(u"a\uFFFD\uFFFDb");
  QTest::newRow("high surrogate") << QByteArray("\xed\xa0\x80") << std::u16string(u"\uFFFD\uFFFD\uFFFD");
  QTest::newRow("low surrogate") << QByteArray("\xed\xbf\xbf") << std::u16string(u"\uFFFD\uFFFD\uFFFD");
  // ED A0 BD is D83D and ED B4 91 is DD11, together U+1F511. That character is accepted as four
  // bytes in the round trip, but here all six bytes are replaced.
  QTest::newRow("surrogate pair encoded as two sequences")
      << QByteArray("\xed\xa0\xbd\xed\xb4\x91") << std::u16string(6, u'\uFFFD');
  // F4 90 80 80 works out to 0x110000, the first value past the limit.
  QTest::newRow("past U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << std::u16string(u"\uFFFD\uFFFD\uFFFD\uFFFD");
  // U+D7FF is the last value before the surrogates and U+10FFFF the last of all, so a bound set
  // one too low fails here.
  QTest::newRow("last allowed forms kept")
      << QByteArray("\xed\x9f\xbf\xf4\x8f\xbf\xbf") << std::u16string(u"\uD7FF\U0010FFFF");
}

void TestText::brokenUtf8() {
  QFETCH(QByteArray, utf8);
  QFETCH(std::u16string, text);
  QCOMPARE(FromUtf8(utf8.toStdString()), text);
}

void TestText::loneSurrogateToUtf8() {
  // A lone surrogate has no UTF-8 form: it is written as the replacement character.
  QCOMPARE(QByteArray::fromStdString(ToUtf8(std::u16string(1, char16_t{0xD800}) + u"a")), QByteArray("\xef\xbf\xbd"
                                                                                                     "a"));
  // The replacement character takes three bytes and the "a" one, so the size has to count the
  // replacement too.
  QCOMPARE(Utf8Size(std::u16string(1, char16_t{0xD800}) + u"a"), std::size_t{4});
}

void TestText::wipeTextClearsEveryUnit_data() {
  QTest::addColumn<int>("length");
  QTest::newRow("in the string's own buffer") << 5;
  QTest::newRow("on the heap, past the short-string buffer") << 64;
  // 1001 units are 2002 bytes, not a multiple of 4 or 8, so a wipe in larger blocks would have a
  // remainder to clear.
  QTest::newRow("long, odd length") << 1001;
}

// Every unit the secret held is zero afterwards, in the same buffer: the string keeps its storage
// when cleared, so what it held can be read where it was.
void TestText::wipeTextClearsEveryUnit() {
  QFETCH(int, length);
  std::u16string secret;
  // Each unit is a letter from a to z and hence not zero, so any unit left unwiped is counted
  // below.
  for (int i = 0; i < length; ++i) secret.push_back(static_cast<char16_t>(u'a' + i % 26));
  // Taken only after the string is filled, since push_back may move the text to a new buffer as it
  // grows.
  const char16_t* units = secret.data();
  const std::size_t capacity = secret.capacity();
  WipeText(secret);
  QVERIFY(secret.empty());
  // If the string had changed buffers, this check leaves the slot before the loop reads through
  // the old pointer.
  QCOMPARE(secret.data(), units);
  QCOMPARE(secret.capacity(), capacity);
  int left = 0;
  for (int i = 0; i < length; ++i) left += units[i] != 0 ? 1 : 0;
  QCOMPARE(left, 0);
}

// Runs the slots without creating an application object. The moc output is included after it
// because a class with Q_OBJECT is defined in this source file.
QTEST_APPLESS_MAIN(TestText)
#include "test_text.moc"

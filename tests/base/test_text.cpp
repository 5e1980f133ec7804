#include <QTest>

#include <limits>

#include "base/text.h"

using namespace cadencor;

Q_DECLARE_METATYPE(std::u16string)

class TestText : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void integerOfText_data();
  void integerOfText();
  void textOperations();
  void utf8RoundTrip_data();
  void utf8RoundTrip();
};

void TestText::integerOfText_data() {
  QTest::addColumn<std::u16string>("text");
  QTest::addColumn<qint64>("value");
  QTest::newRow("empty") << std::u16string() << qint64(0);
  QTest::newRow("decimal") << std::u16string(u"42") << qint64(42);
  QTest::newRow("stops at colon") << std::u16string(u"8:") << qint64(8);
  QTest::newRow("leading zeros") << std::u16string(u"00") << qint64(0);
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
  QTest::newRow("binary stops at 2") << std::u16string(u"%1021") << qint64(2);
  QTest::newRow("dollar alone") << std::u16string(u"$") << qint64(0);
  QTest::newRow("sign alone") << std::u16string(u"-") << qint64(0);
  QTest::newRow("letters") << std::u16string(u"abc") << qint64(0);
  QTest::newRow("full-width digit is no digit") << std::u16string(u"\uFF11") << qint64(0);
  QTest::newRow("int64 max") << std::u16string(u"9223372036854775807") << std::numeric_limits<qint64>::max();
  QTest::newRow("int64 min") << std::u16string(u"-9223372036854775808") << std::numeric_limits<qint64>::min();
  QTest::newRow("overflow saturates") << std::u16string(u"99999999999999999999999") << std::numeric_limits<qint64>::max();
  QTest::newRow("negative overflow saturates") << std::u16string(u"-99999999999999999999") << std::numeric_limits<qint64>::min();
  QTest::newRow("hex overflow saturates") << std::u16string(u"$FFFFFFFFFFFFFFFFFF") << std::numeric_limits<qint64>::max();
  QTest::newRow("binary overflow saturates") << std::u16string(u"%" + std::u16string(70, u'1')) << std::numeric_limits<qint64>::max();
}

void TestText::integerOfText() {
  QFETCH(std::u16string, text);
  QFETCH(qint64, value);
  QCOMPARE(IntegerOfText(text), value);
}

void TestText::textOperations() {
  QCOMPARE(Search(u"abcabc", u"ca"), 3);
  QCOMPARE(Search(u"abc", u"x"), 0);
  QCOMPARE(Search(u"", u"a"), 0);
  QCOMPARE(Search(u"abc", u""), 0);
  QCOMPARE(Search(u"Weekdays", u"weekdays"), 0);
  QVERIFY(First(u"abc", -1).empty());
  QVERIFY(First(u"abc", 9) == u"abc");
  QVERIFY(Last(u"abc", 2) == u"bc");
  QVERIFY(Last(u"abc", 9) == u"abc");
  QVERIFY(Last(u"abc", -3).empty());
  QVERIFY(Slice(u"abcdef", 0, 2) == u"ab");
  QVERIFY(Slice(u"abcdef", 5, 7) == u"ef");
  QVERIFY(Slice(u"abcdef", 7, 1).empty());
  QVERIFY(Slice(u"abcdef", 2, -1).empty());
  QVERIFY(Strip(u"  a b \t ") == u"a b \t");
  QVERIFY(Strip(u"   ").empty());
  QVERIFY(DecimalText(-5) == u"-5");
  QVERIFY(DecimalText(0) == u"0");
}

void TestText::utf8RoundTrip_data() {
  QTest::addColumn<QByteArray>("utf8");
  QTest::addColumn<std::u16string>("text");
  QTest::newRow("ascii") << QByteArray("abc") << std::u16string(u"abc");
  QTest::newRow("accents") << QByteArray("\xc3\xa9t\xc3\xa9") << std::u16string(u"été");
  QTest::newRow("astral") << QByteArray("\xf0\x9f\x94\x91") << std::u16string(u"\U0001F511");
  QTest::newRow("euro") << QByteArray("\xe2\x82\xac") << std::u16string(u"€");
}

void TestText::utf8RoundTrip() {
  QFETCH(QByteArray, utf8);
  QFETCH(std::u16string, text);
  QVERIFY(FromUtf8(utf8.toStdString()) == text);
  QCOMPARE(QByteArray::fromStdString(ToUtf8(text)), utf8);
  // Broken input gives a replacement character, never a crash.
  QVERIFY(FromUtf8("\xc3") == u"\uFFFD");
  QVERIFY(FromUtf8("\xe2\x82") == u"\uFFFD\uFFFD");
}

QTEST_APPLESS_MAIN(TestText)
#include "test_text.moc"

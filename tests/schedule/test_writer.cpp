/*
 * Checks the exact text handed to sudo for a schedule, down to its spaces. One table starts from a
 * finished ScheduleState and tests how it is written out; the other starts from a state plus the
 * values chosen in the boxes, and also tests what ApplySchedule leaves in the state. Both pass the
 * result through SudoParameters with the Linux or macOS pmset, so the expected strings hold the
 * whole parameter text.
 */
#include <QTest>

#include <limits>

#include "platform/sudo_dialect.h"
#include "schedule/writer.h"
#include "tests/u16_printing.h"

using namespace cadencor;

Q_DECLARE_METATYPE(std::u16string)
Q_DECLARE_METATYPE(cadencor::ScheduleState)

namespace {

// Days are given as letters and turned into bits, so their order in the argument is lost. Times
// are stored unchecked, which lets rows hold values no clock has. The wake keyword keeps its
// default, which the rows expect to be written as wakeorpoweron.
ScheduleState Record(bool wakeEnabled, std::u16string wakeCode, std::int64_t wakeHour, std::int64_t wakeMinute,
                     bool offEnabled, std::optional<OffFlag> type, std::u16string offCode, std::int64_t offHour,
                     std::int64_t offMinute) {
  ScheduleState state;
  state.wakeEnabled = wakeEnabled;
  state.wakeDays = WeekdayBits(wakeCode);
  state.wakeHour = wakeHour;
  state.wakeMinute = wakeMinute;
  state.offEnabled = offEnabled;
  state.offType = type;
  state.offDays = WeekdayBits(offCode);
  state.offHour = offHour;
  state.offMinute = offMinute;
  return state;
}

// Works on its own copy of the state, so it can wrap a Record call inside a table row.
ScheduleState WithWakeKeyword(ScheduleState state, std::u16string keyword) {
  state.wakeKeyword = std::move(keyword);
  return state;
}

// The expected texts spell the program out, pmset or /usr/bin/pmset, so the rows check these two
// values as well.
const std::u16string LinuxPmset = LinuxSudoDialect().pmset;
const std::u16string MacPmset = MacSudoDialect().pmset;

}  // namespace

class TestWriter : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void buildRepeatArguments_data();
  void buildRepeatArguments();
  void applySchedule_data();
  void applySchedule();
};

// Each event is written as keyword, day letters and time, with the wake event first and seconds
// fixed at 00. An unticked event is left out whatever its fields hold, and with both unticked the
// command becomes cancel.
void TestWriter::buildRepeatArguments_data() {
  QTest::addColumn<ScheduleState>("state");
  QTest::addColumn<std::u16string>("pmset");
  QTest::addColumn<std::u16string>("arguments");
  constexpr auto big = std::numeric_limits<std::int64_t>::max();
  constexpr auto least = std::numeric_limits<std::int64_t>::min();

  QTest::newRow("weekday wake and daily shutdown")
      << Record(1, u"MTWRF", 8, 0, 1, OffFlag::Shutdown, u"MTWRFSU", 23, 30) << LinuxPmset
      << std::u16string(u" -S pmset Repeat wakeorpoweron MTWRF 08:00:00 shutdown MTWRFSU 23:30:00");
  QTest::newRow("sleep on Saturday, wake row unticked")
      << Record(0, u"MTWRF", 8, 0, 1, OffFlag::Sleep, u"S", 22, 5) << LinuxPmset
      << std::u16string(u" -S pmset Repeat sleep S 22:05:00");
  // Midnight is an ordinary time here: hour 0 and minute 0 must not be taken for an unset event.
  QTest::newRow("wake only at midnight on Sunday")
      << Record(1, u"U", 0, 0, 0, OffFlag::Restart, u"SU", 9, 9) << LinuxPmset
      << std::u16string(u" -S pmset Repeat wakeorpoweron U 00:00:00");
  // Any set, letters in pmset's order whatever the order given.
  QTest::newRow("other days: Monday, Wednesday, Friday")
      << Record(1, u"FWM", 7, 0, 1, OffFlag::Sleep, u"SRWTM", 22, 30) << LinuxPmset
      << std::u16string(u" -S pmset Repeat wakeorpoweron MWF 07:00:00 sleep MTWRS 22:30:00");
  QTest::newRow("two digits a field, minutes and hours alike")
      << Record(1, u"U", 9, 9, 1, OffFlag::Restart, u"M", 10, 5) << LinuxPmset
      << std::u16string(u" -S pmset Repeat wakeorpoweron U 09:09:00 restart M 10:05:00");
  QTest::newRow("neither, whatever the fields hold") << Record(0, u"MTWRF", 8, 5, 0, OffFlag::Shutdown, u"SU", 23, 30)
                                                     << LinuxPmset << std::u16string(u" -S pmset Repeat cancel");
  // The spaces around the day code are written even when the code is empty, so one stands before
  // it and one after it.
  QTest::newRow("kept on purpose: an empty wake code leaves two spaces")
      << Record(1, u"", 7, 30, 0, std::nullopt, u"", 0, 0) << LinuxPmset
      << std::u16string(u" -S pmset Repeat wakeorpoweron  07:30:00");
  // Three spaces come before 22:00:00: one parts the two events, one follows the empty keyword and
  // one follows the empty code.
  QTest::newRow("kept on purpose: an empty keyword and code in both")
      << Record(1, u"", 6, 0, 1, std::nullopt, u"", 22, 0) << LinuxPmset
      << std::u16string(u" -S pmset Repeat wakeorpoweron  06:00:00   22:00:00");
  QTest::newRow("kept on purpose: out-of-range times copied as given")
      << Record(1, u"F", 99, 75, 1, OffFlag::Restart, u"M", 24, 60) << LinuxPmset
      << std::u16string(u" -S pmset Repeat wakeorpoweron F 99:75:00 restart M 24:60:00");
  // Padding fills a field up to two characters, so 9 becomes 09 while -1 already has two and stays
  // as it is.
  QTest::newRow("kept on purpose: negative numbers copied as given")
      << Record(0, u"", 0, 0, 1, OffFlag::Shutdown, u"W", -1, -30) << LinuxPmset
      << std::u16string(u" -S pmset Repeat shutdown W -1:-30:00");
  // The least 64-bit value has no positive counterpart in its type, so code that dropped the sign
  // by negating it would overflow. This row pins its full digits.
  QTest::newRow("kept on purpose: extreme numbers copied as given")
      << Record(1, u"R", big, least, 0, std::nullopt, u"", 0, 0) << LinuxPmset
      << std::u16string(u" -S pmset Repeat wakeorpoweron R 9223372036854775807:-9223372036854775808:00");

  // The wake-type word read from the machine is written back as it was.
  QTest::newRow("wake read as wakepoweron")
      << WithWakeKeyword(Record(1, u"MTWRF", 7, 0, 0, std::nullopt, u"", 0, 0), u"wakeorpoweron") << LinuxPmset
      << std::u16string(u" -S pmset Repeat wakeorpoweron MTWRF 07:00:00");
  QTest::newRow("wake read as wake, with a power-off event")
      << WithWakeKeyword(Record(1, u"MTWRF", 7, 0, 1, OffFlag::Sleep, u"MTWRFSU", 22, 0), u"wake") << LinuxPmset
      << std::u16string(u" -S pmset Repeat wake MTWRF 07:00:00 sleep MTWRFSU 22:00:00");
  QTest::newRow("wake read as poweron") << WithWakeKeyword(Record(1, u"S", 9, 0, 0, std::nullopt, u"", 0, 0),
                                                           u"poweron")
                                        << LinuxPmset << std::u16string(u" -S pmset Repeat poweron S 09:00:00");
  // The tick decides, not the keyword: a stored wake word must not bring back an event that is
  // switched off.
  QTest::newRow("wake word kept but the row unticked")
      << WithWakeKeyword(Record(0, u"S", 9, 0, 1, OffFlag::Shutdown, u"U", 23, 0), u"poweron") << LinuxPmset
      << std::u16string(u" -S pmset Repeat shutdown U 23:00:00");

  // macOS hands sudo the system's own pmset, whatever the search path holds.
  QTest::newRow("macOS, both")
      << Record(1, u"MTWRF", 8, 0, 1, OffFlag::Shutdown, u"MTWRFSU", 23, 30) << MacPmset
      << std::u16string(u" -S /usr/bin/pmset Repeat wakeorpoweron MTWRF 08:00:00 shutdown MTWRFSU 23:30:00");
  QTest::newRow("macOS, wake kept as wake")
      << WithWakeKeyword(Record(1, u"MTWRF", 7, 0, 0, std::nullopt, u"", 0, 0), u"wake") << MacPmset
      << std::u16string(u" -S /usr/bin/pmset Repeat wake MTWRF 07:00:00");
  QTest::newRow("macOS, neither") << Record(0, u"", 0, 0, 0, std::nullopt, u"", 0, 0) << MacPmset
                                  << std::u16string(u" -S /usr/bin/pmset Repeat cancel");
}

void TestWriter::buildRepeatArguments() {
  QFETCH(ScheduleState, state);
  QFETCH(std::u16string, pmset);
  QFETCH(std::u16string, arguments);
  // sudo is handed pmset's arguments after its own part, which the runner adds.
  QCOMPARE(SudoParameters(pmset, BuildRepeatArguments(state)), arguments);
}

// Day boxes hold bits, from 1 for Monday up to 64 for Sunday: 31 is MTWRF, 96 is 32 + 64 or SU,
// and 127 is the whole week. Most records start with no days, so the letters in the expected text
// can only come from the boxes.
void TestWriter::applySchedule_data() {
  QTest::addColumn<ScheduleState>("state");
  QTest::addColumn<int>("wakeBox");
  QTest::addColumn<int>("offBox");
  QTest::addColumn<std::u16string>("typeBox");
  QTest::addColumn<std::u16string>("arguments");
  QTest::addColumn<QString>("keyword");  // of the type the record holds afterwards; "" for none
  QTest::addColumn<std::u16string>("pmset");

  QTest::newRow("weekday wake and daily shutdown")
      << Record(1, u"", 8, 0, 1, std::nullopt, u"", 23, 30) << Days(31) << Days(127) << std::u16string(u"Eteindre")
      << std::u16string(u" -S pmset Repeat wakeorpoweron MTWRF 08:00:00 shutdown MTWRFSU 23:30:00")
      << QStringLiteral("shutdown") << LinuxPmset;
  // The record starts with Shutdown and the box says "Suspendre", so the label must replace the
  // stored type before the text is built.
  QTest::newRow("sleep on Saturday") << Record(0, u"", 8, 0, 1, OffFlag::Shutdown, u"", 22, 5) << Days(31) << Days(32)
                                     << std::u16string(u"Suspendre")
                                     << std::u16string(u" -S pmset Repeat sleep S 22:05:00") << QStringLiteral("sleep")
                                     << LinuxPmset;
  QTest::newRow("restart at weekends") << Record(0, u"", 0, 0, 1, std::nullopt, u"", 6, 15) << Days(0) << Days(96)
                                       << std::u16string(u"Redémarrer")
                                       << std::u16string(u" -S pmset Repeat restart SU 06:15:00")
                                       << QStringLiteral("restart") << LinuxPmset;
  // With the power-off row unticked, neither the old Restart nor the label's type may remain in
  // the record, so the keyword ends up empty.
  QTest::newRow("off row unticked: type label ignored, type cleared")
      << Record(1, u"", 7, 0, 0, OffFlag::Restart, u"", 0, 0) << Days(64) << Days(1) << std::u16string(u"Eteindre")
      << std::u16string(u" -S pmset Repeat wakeorpoweron U 07:00:00") << QString() << LinuxPmset;
  QTest::newRow("macOS pmset, wake kept as poweron")
      << WithWakeKeyword(Record(1, u"", 9, 0, 0, std::nullopt, u"", 0, 0), u"poweron") << Days(32) << Days(0)
      << std::u16string() << std::u16string(u" -S /usr/bin/pmset Repeat poweron S 09:00:00") << QString() << MacPmset;
  // 21 is 1 + 4 + 16, that is Monday, Wednesday and Friday, a set that is none of the fixed
  // choices.
  QTest::newRow("other days from the Jours window")
      << Record(1, u"", 7, 0, 0, std::nullopt, u"", 0, 0) << Days(21) << Days(0) << std::u16string()
      << std::u16string(u" -S pmset Repeat wakeorpoweron MWF 07:00:00") << QString() << LinuxPmset;
  // Unticked rows still take over their days, here 1 and 2, although the command is only cancel.
  QTest::newRow("neither") << Record(0, u"", 1, 2, 0, std::nullopt, u"", 3, 4) << Days(1) << Days(2)
                           << std::u16string(u"Suspendre") << std::u16string(u" -S pmset Repeat cancel") << QString()
                           << LinuxPmset;
}

// ApplySchedule changes the state it is given. QFETCH makes a copy of the cell, so the row itself
// stays as written.
void TestWriter::applySchedule() {
  QFETCH(ScheduleState, state);
  QFETCH(int, wakeBox);
  QFETCH(int, offBox);
  QFETCH(std::u16string, typeBox);
  QFETCH(std::u16string, arguments);
  QFETCH(QString, keyword);
  QFETCH(std::u16string, pmset);

  // Collects each command in place of running it. The callback must be called before ApplySchedule
  // returns, since the list is compared right after.
  std::vector<std::u16string> runs;
  ApplySchedule({wakeBox, offBox, typeBox}, state,
                [&](const std::u16string& a) { runs.push_back(SudoParameters(pmset, a)); });

  // Comparing the whole list checks the count too: exactly one run, even when both events are off
  // and the command is cancel.
  QCOMPARE(runs, std::vector<std::u16string>{arguments});
  QCOMPARE(state.wakeDays, wakeBox);
  QCOMPARE(state.offDays, offBox);
  // Rows without a type hold a null QString, which Qt treats as equal to an empty one, so an empty
  // keyword matches it.
  QCOMPARE(QString::fromStdU16String(OffKeyword(state)), keyword);
}

// No application object is created, as the tests need neither an event loop nor windows.
QTEST_APPLESS_MAIN(TestWriter)
#include "test_writer.moc"

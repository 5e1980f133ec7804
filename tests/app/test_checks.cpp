// The checks before "Appliquer" and "Exporter", and the question "Appliquer" asks after them, on
// the window's values alone.
#include <QTest>

#include "app/checks.h"
#include "app/identifiers.h"
#include "app/main_window_texts.h"
#include "tests/support/fakes.h"
#include "tests/u16_printing.h"

using namespace cadencor;

// Runs the window's checks without opening a window. Each test builds a small record of ticks, day
// labels and flags, turns it into a ScheduleState and box choices, and hands these to FindProblem
// or ConfirmApply. Qt Test calls a function ending in _data first, then runs the test of the same
// base name once per row. Questions and messages go to a ScriptedDialogs, which answers from a
// list filled beforehand and records what was shown, so a test can check both the result and the
// wording.
Q_DECLARE_METATYPE(std::optional<WindowProblem>)

namespace {

// The rows ticked ("wake", "off", "both" or ""), the boxes and what else the window knows.
struct Window {
  // The rows below fill this struct by position, so a field added or moved in the middle shifts
  // their values. Fields left out at the end keep their defaults: both times valid and the
  // schedule readable.
  QString ticked;
  std::u16string wakeDays;
  std::u16string offDays;
  std::u16string offType;
  bool wakeTimeValid = true;
  bool offTimeValid = true;
  bool readable = true;
};

// Sets the two ticks and nothing else; a word other than the three leaves both rows unticked. The
// wake-type word keeps its default, so keptTypeAsked sets it on the result.
ScheduleState TicksOf(const Window& window) {
  ScheduleState state;
  state.wakeEnabled = window.ticked == QLatin1String("wake") || window.ticked == QLatin1String("both");
  state.offEnabled = window.ticked == QLatin1String("off") || window.ticked == QLatin1String("both");
  return state;
}

}  // namespace

// The macro specialises a Qt template, so it has to stand outside the unnamed namespace and after
// the full definition of Window.
Q_DECLARE_METATYPE(Window)

class TestChecks : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void problems_data();
  void problems();
  // Has no _data partner, so it runs once and loops over the problems itself.
  void everyProblemHasItsMessage();
  void unreadScheduleAsksFirst_data();
  void unreadScheduleAsksFirst();
  void keptTypeAsked_data();
  void keptTypeAsked();
  void frenchSpacing_data();
  void frenchSpacing();
};

void TestChecks::problems_data() {
  QTest::addColumn<Window>("window");
  QTest::addColumn<std::optional<WindowProblem>>("apply");
  QTest::addColumn<std::optional<WindowProblem>>("exportProblem");
  using P = std::optional<WindowProblem>;
  // An empty optional: the check finds nothing to complain about.
  const P none;
  const P noDays = WindowProblem::NoDays;
  const P noType = WindowProblem::NoType;
  const P badWakeTime = WindowProblem::InvalidWakeTime;
  const P badOffTime = WindowProblem::InvalidOffTime;
  QTest::newRow("both rows ready") << Window{QStringLiteral("both"), u"lundi", u"Tous les jours", u"Eteindre"} << none
                                   << none;
  // P(...) wraps the bare enumerator because a test row refuses a value whose type is not exactly
  // that of its column, here the optional.
  QTest::newRow("nothing ticked, schedule read: Appliquer cancels, Exporter has nothing")
      << Window{QString(), {}, {}, {}} << none << P(WindowProblem::NothingToExport);
  // The last value, false, is the readable flag. It is all that differs from the row above, and it
  // changes the answer for Apply only.
  QTest::newRow("nothing ticked, schedule unread: Appliquer must not cancel it")
      << Window{QString(), {}, {}, {}, true, true, false} << P(WindowProblem::NothingToApply)
      << P(WindowProblem::NothingToExport);
  QTest::newRow("nothing ticked: a bad time in an unticked row plays no part")
      << Window{QString(), {}, {}, {}, false, false} << none << P(WindowProblem::NothingToExport);
  QTest::newRow("wake ticked, no day chosen") << Window{QStringLiteral("wake"), {}, {}, {}} << noDays << noDays;
  // The label lookup minds the case: "Lundi" ends as NoDays, where "lundi" in the first row
  // passes.
  QTest::newRow("wake ticked, a label in another case is no day")
      << Window{QStringLiteral("wake"), u"Lundi", {}, {}} << noDays << noDays;
  // The wake row holds "lundi" but is not ticked, so its day does not stand in for the one the
  // power-off row lacks.
  QTest::newRow("power-off ticked, no day chosen")
      << Window{QStringLiteral("off"), u"lundi", {}, u"Suspendre"} << noDays << noDays;
  QTest::newRow("power-off ticked, no type")
      << Window{QStringLiteral("both"), u"lundi", u"mardi", {}} << noType << noType;
  // Both are missing and a single problem comes back, which fixes the order of these two checks.
  QTest::newRow("no day and no type: the days come first")
      << Window{QStringLiteral("off"), {}, {}, {}} << noDays << noDays;
  QTest::newRow("unticked row without a day or type is not looked at")
      << Window{QStringLiteral("wake"), u"samedi", {}, {}} << none << none;
  // Days and type are missing as well, so this row fails if the time is checked after them.
  QTest::newRow("ticked row's time names no time: before the days")
      << Window{QStringLiteral("off"), {}, {}, {}, true, false} << badOffTime << badOffTime;
  QTest::newRow("both rows' times name no time: the wake row's first")
      << Window{QStringLiteral("both"), u"lundi", u"mardi", u"Eteindre", false, false} << badWakeTime << badWakeTime;
  // The fifth value marks the wake time as invalid, but only the power-off row is ticked, and that
  // one is complete.
  QTest::newRow("unticked row's time names no time")
      << Window{QStringLiteral("off"), {}, u"lundi", u"Eteindre", false} << none << none;
}

// One problem, the first in the list's order, the same for both commands but the first check.
void TestChecks::problems() {
  QFETCH(Window, window);
  QFETCH(std::optional<WindowProblem>, apply);
  QFETCH(std::optional<WindowProblem>, exportProblem);
  const ScheduleState state = TicksOf(window);
  // The labels go through DaysOfLabel here, so a label it does not know shows up as a missing day
  // in the result.
  const BoxChoices boxes{DaysOfLabel(window.wakeDays), DaysOfLabel(window.offDays), window.offType};
  const WindowChoices choices{state, boxes, window.wakeTimeValid, window.offTimeValid, window.readable};
  // Both commands get the same choices, so a difference between the two results comes from the
  // action alone.
  QCOMPARE(FindProblem(WindowAction::Apply, choices), apply);
  QCOMPARE(FindProblem(WindowAction::Export, choices), exportProblem);
}

// Each problem shows a message of its own.
void TestChecks::everyProblemHasItsMessage() {
  testing::ScriptedDialogs dialogs;
  // The order matters: the checks on shown[2] and shown[3] below count on the two time problems
  // being third and fourth. A new problem has to be added by hand to be covered.
  const std::vector<WindowProblem> problems{WindowProblem::NothingToApply,  WindowProblem::NothingToExport,
                                            WindowProblem::InvalidWakeTime, WindowProblem::InvalidOffTime,
                                            WindowProblem::NoDays,          WindowProblem::NoType};
  for (const WindowProblem problem : problems) TellProblem(dialogs, problem);
  QCOMPARE(dialogs.shown.size(), problems.size());
  QStringList messages;
  for (const auto& shown : dialogs.shown) {
    QCOMPARE(shown.kind, std::u16string(u"message"));
    QVERIFY(!shown.text.empty());
    // Title and text are joined, so two messages may share a title as long as their texts differ.
    messages << QString::fromStdU16String(shown.title + u"|" + shown.text);
  }
  // Two equal messages would collapse into one here and leave fewer than there are problems.
  messages.removeDuplicates();
  QCOMPARE(messages.size(), qsizetype(problems.size()));
  // A bad time's message names its row, as the field is named.
  QVERIFY(dialogs.shown[2].text.starts_with(main_texts::WakeTimeName));
  QVERIFY(dialogs.shown[3].text.starts_with(main_texts::OffTimeName));
  // The field to go back to must be the one the message names.
  QCOMPARE(GadgetToMend(WindowProblem::InvalidWakeTime), std::optional<ObjectId>(GadgetWakeTime));
  QCOMPARE(GadgetToMend(WindowProblem::InvalidOffTime), std::optional<ObjectId>(GadgetOffTime));
}

void TestChecks::unreadScheduleAsksFirst_data() {
  QTest::addColumn<QString>("ticked");
  QTest::addColumn<bool>("readable");
  // An answer is the index of a button in "Revenir|Appliquer": 0 goes back, 1 goes on.
  QTest::addColumn<QList<int>>("choices");  // the answers given; none is the close box or Escape
  QTest::addColumn<QString>("erased");      // the row the question names; empty when none is asked
  QTest::addColumn<bool>("goesOn");
  const QString wakeRow = QStringLiteral("Démarrer ou réactiver");
  const QString offRow = QStringLiteral("Suspendre, redémarrer ou éteindre");
  QTest::newRow("read: nothing asked") << QStringLiteral("wake") << true << QList<int>() << QString() << true;
  QTest::newRow("unread, both ticked: the whole schedule is set, nothing asked")
      << QStringLiteral("both") << false << QList<int>() << QString() << true;
  // With only the wake row ticked, the power-off row is the one that would be erased, so the
  // question names that one.
  QTest::newRow("unread, wake alone: Appliquer") << QStringLiteral("wake") << false << QList<int>{1} << offRow << true;
  QTest::newRow("unread, wake alone: Revenir") << QStringLiteral("wake") << false << QList<int>{0} << offRow << false;
  QTest::newRow("unread, power-off alone: closed")
      << QStringLiteral("off") << false << QList<int>() << wakeRow << false;
  QTest::newRow("unread, power-off alone: Appliquer")
      << QStringLiteral("off") << false << QList<int>{1} << wakeRow << true;
}

// With the schedule unread, one unticked row would delete an event nobody saw: "Revenir" is the
// default and what Escape and the close box mean.
void TestChecks::unreadScheduleAsksFirst() {
  QFETCH(QString, ticked);
  QFETCH(bool, readable);
  QFETCH(QList<int>, choices);
  QFETCH(QString, erased);
  QFETCH(bool, goesOn);
  testing::ScriptedDialogs dialogs;
  for (const int choice : choices) dialogs.choices.push_back(choice);
  // Both rows are filled in whichever is ticked, so the rows of this test differ only in ticks,
  // readability and answers.
  Window window{ticked, u"lundi", u"lundi", u"Eteindre"};
  window.readable = readable;
  const ScheduleState state = TicksOf(window);
  const BoxChoices boxes{DaysOfLabel(window.wakeDays), DaysOfLabel(window.offDays), window.offType};
  // Only the go part is compared; the replace answer belongs to keptTypeAsked.
  QCOMPARE(ConfirmApply(dialogs, {state, boxes, true, true, readable}).go, goesOn);
  if (erased.isEmpty()) {
    QCOMPARE(dialogs.shown.size(), std::size_t(0));
    // Stops here because there is no question to look at: front() on an empty list is undefined.
    return;
  }
  QCOMPARE(dialogs.shown.size(), std::size_t(1));
  const auto& question = dialogs.shown.front();
  QCOMPARE(question.kind, std::u16string(u"question"));
  QCOMPARE(question.initial, std::u16string(u"Revenir|Appliquer"));  // the default first
  QCOMPARE(dialogs.escapes, std::vector<int>{0});                    // Escape is "Revenir"
  const QString text = QString::fromStdU16String(question.text);
  QVERIFY2(text.contains(QStringLiteral("n'a pas pu être lue")), qPrintable(text));
  // The name is looked for with its guillemets and no-break spaces, so the row must be quoted
  // whole, not merely mentioned.
  QVERIFY2(text.contains(QStringLiteral("«\u00A0") + erased + QStringLiteral("\u00A0»")), qPrintable(text));
}

// A kept wake-type word that macOS does not fire after the power-off type chosen: asked at each
// "Appliquer", after the unread-schedule question; "Remplacer" is the default, Escape "Garder".
void TestChecks::keptTypeAsked_data() {
  QTest::addColumn<QString>("keyword");  // the wake-type word read from the Mac
  QTest::addColumn<QString>("ticked");
  QTest::addColumn<QString>("offType");
  QTest::addColumn<QList<int>>("choices");  // none: the close box or Escape
  QTest::addColumn<QString>("asked");       // a part of the question; "" when none is asked
  QTest::addColumn<bool>("replace");
  // Ends just after the opening guillemet so that a row can add the type it expects, such as
  // "Eteindre" and the closing guillemet.
  const QString wakeText = QStringLiteral("ne démarre pas un Mac éteint. Après «\u00A0");
  const QString powerOnText = QStringLiteral("ne réactive pas un Mac en veille. Après «\u00A0Suspendre\u00A0»");
  // Takes plain literals to keep the rows short. The type is read as UTF-8 because "Redémarrer"
  // has an accent; the keyword and the ticks are plain ASCII.
  const auto row = [](const char* name, const char* keyword, const char* ticked, const char* type,
                      const QList<int>& choices, const QString& asked, bool replace) {
    QTest::newRow(name) << QString::fromLatin1(keyword) << QString::fromLatin1(ticked) << QString::fromUtf8(type)
                        << choices << asked << replace;
  };
  row("wake, shut-down: Remplacer", "wake", "both", "Eteindre", {0}, wakeText + QStringLiteral("Eteindre\u00A0»"),
      true);
  row("wake, restart: Garder", "wake", "both", "Redémarrer", {1}, wakeText + QStringLiteral("Redémarrer\u00A0»"),
      false);
  // No scripted answer means the question was closed, which counts as "Garder": replace stays
  // false.
  row("wake, shut-down: the close box", "wake", "both", "Eteindre", {}, wakeText, false);
  row("poweron, sleep: Remplacer", "poweron", "both", "Suspendre", {0}, powerOnText, true);
  row("poweron, sleep: the close box", "poweron", "both", "Suspendre", {}, powerOnText, false);
  row("wake, sleep: it fires", "wake", "both", "Suspendre", {}, QString(), false);
  row("poweron, shut-down: it fires", "poweron", "both", "Eteindre", {}, QString(), false);
  row("wakeorpoweron does both", "wakeorpoweron", "both", "Eteindre", {}, QString(), false);
  row("no word read: wakeorpoweron is written", "", "both", "Eteindre", {}, QString(), false);
  // The pair wake and "Eteindre" would raise the question if both rows were ticked; this row and
  // the next untick one each.
  row("power-off row unticked", "wake", "wake", "Eteindre", {}, QString(), false);
  row("wake row unticked", "wake", "off", "Eteindre", {}, QString(), false);
}

void TestChecks::keptTypeAsked() {
  QFETCH(QString, keyword);
  QFETCH(QString, ticked);
  QFETCH(QString, offType);
  QFETCH(QList<int>, choices);
  QFETCH(QString, asked);
  QFETCH(bool, replace);
  Window window{ticked, u"lundi", u"lundi", offType.toStdU16String()};
  ScheduleState state = TicksOf(window);
  // Set after TicksOf, which does not fill in the word.
  state.wakeKeyword = keyword.toStdU16String();
  const BoxChoices boxes{DaysOfLabel(window.wakeDays), DaysOfLabel(window.offDays), window.offType};
  // Each press gets new dialogs with the same answers, so the second pass fails if the first
  // answer were remembered.
  for (int press = 0; press < 2; ++press) {  // asked again at the next press
    testing::ScriptedDialogs dialogs;
    for (const int choice : choices) dialogs.choices.push_back(choice);
    // The go part is true in every row, even when the question is closed: this question decides
    // what becomes of the word, not whether to apply. The schedule is passed as readable, which
    // keeps the other question out.
    QCOMPARE(ConfirmApply(dialogs, {state, boxes, true, true, true}), (ApplyAnswers{true, replace}));
    if (asked.isEmpty()) {
      QCOMPARE(dialogs.shown.size(), std::size_t(0));
      // Goes on to the second press instead of returning, so that silence is checked twice too.
      continue;
    }
    QCOMPARE(dialogs.shown.size(), std::size_t(1));
    const auto& question = dialogs.shown.front();
    QCOMPARE(question.title, std::u16string(u"Démarrage non garanti"));
    QCOMPARE(question.initial, std::u16string(u"Remplacer|Garder"));
    // Escape gives 1, "Garder", although the default button is 0; in the unread-schedule question
    // both are 0.
    QCOMPARE(dialogs.escapes, std::vector<int>{1});
    QVERIFY2(QString::fromStdU16String(question.text).contains(asked),
             qPrintable(QString::fromStdU16String(question.text)));
  }
}

void TestChecks::frenchSpacing_data() {
  QTest::addColumn<QString>("text");
  using namespace main_texts;
  // A text cut in two around an inserted name has a row for each piece, so a space at the cut is
  // checked as well. A new message is covered only once it is added here.
  const std::pair<const char*, const char16_t*> texts[] = {
      {"export failed", ExportFailedText},
      {"nothing to apply", NothingToApplyText},
      {"unread, erased", UnreadErasesText},
      {"unread, erased: end", UnreadErasesTextEnd},
      {"kept wake", KeptWakeText},
      {"kept wake: end", KeptWakeTextEnd},
      {"kept poweron", KeptPowerOnText},
      {"kept poweron: end", KeptPowerOnTextEnd},
      {"kept type: the choice", KeptTypeChoice},
      {"missed start-up", MissedStartText},
      {"timed out", TimedOutText},
      {"killed", KilledText},
      {"time field", TimeDescription},
      {"changed meanwhile, after a refusal", NowHoldsText},
  };
  for (const auto& [name, text] : texts) QTest::newRow(name) << QString::fromUtf16(text);
}

// French puts a space before ":" and ";" and inside guillemets: a no-break one, so that no line
// of a message starts with ":" or ends with "«".
void TestChecks::frenchSpacing() {
  QFETCH(QString, text);
  // These pairs hold an ordinary space. A no-break space is another character, so a text spaced
  // correctly does not match.
  for (const char* breakable : {" :", " ;", "« ", " »"}) {
    QVERIFY2(!text.contains(QString::fromUtf8(breakable)),
             qPrintable(QStringLiteral("\"%1\" in: %2").arg(QString::fromUtf8(breakable), text)));
  }
}

// Creates no application object, so the code tested here must not need one, as widgets would.
QTEST_APPLESS_MAIN(TestChecks)
#include "test_checks.moc"

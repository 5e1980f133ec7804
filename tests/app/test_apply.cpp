// "Appliquer" from start-up on: the schedule the pmset stand-in reports, the window's choices and
// the one sudo call they make, through the sudo and pmset stand-ins as real children.
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

#include "app/identifiers.h"
#include "app/shell.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_text.h"
#include "platform/sudo_dialect.h"
#include "privilege/password_store.h"
#include "schedule/reader.h"
#include "tests/app/standin_program.h"
#include "tests/app/typed_keys.h"
#include "tests/support/plist_files.h"
#include "tests/u16_printing.h"

using namespace cadencor;
using namespace cadencor::testing;

class TestApply : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase();
  void appliesTheWindowOnce_data();
  void appliesTheWindowOnce();
  void toldWhatTheMacHolds_data();
  void toldWhatTheMacHolds();
  void someDaysMustBeChosen();
  void someDaysFromTheMac_data();
  void someDaysFromTheMac();
  void otherDaysChosen_data();
  void otherDaysChosen();
  void keptTypeAsked_data();
  void keptTypeAsked();
  void attentionInTheRealMessage();
  void changedMeanwhileAsksFirst_data();
  void changedMeanwhileAsksFirst();
  void askedUntilWhatItNamesHolds_data();
  void askedUntilWhatItNamesHolds();
  void inputDuringTheWaitIsDropped_data();
  void inputDuringTheWaitIsDropped();
  void refusedRunKeepsTheWindow_data();
  void refusedRunKeepsTheWindow();
  void commandRefusalKeepsTheWindow_data();
  void commandRefusalKeepsTheWindow();
  void configFilePasswordMovesToTheStore_data();
  void configFilePasswordMovesToTheStore();
  void exportsTheWindow_data();
  void exportsTheWindow();
  void twoExportsDifferInTheirUuidsAlone();
};

namespace {

// The "Fichier" menu's entry, chosen as the user would, in the window's own bar or the shared one.
void ChooseExport(StandInProgram& run) {
  auto* bar = run.toolkit.WindowWidget(WindowMain)->findChild<QMenuBar*>();
  if (bar == nullptr) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* shared = qobject_cast<QMenuBar*>(widget)) bar = shared;
    }
  }
  QVERIFY(bar != nullptr && bar->actions().size() == 2);
  QMenu* file = bar->actions().at(1)->menu();
  QCOMPARE(file->title(), QStringLiteral("Fichier"));
  for (QAction* entry : file->actions()) {
    if (entry->text() == QStringLiteral("Exporter un profil de configuration…")) {
      entry->trigger();
      return;
    }
  }
  QFAIL("no export entry");
}

// The weekdays of each event of an exported profile, as plistlib reads them: "on off".
QString ExportedWeekdays(const QString& path) {
  const QJsonObject profile = QJsonDocument::fromJson(ReadPlist(path)).object();
  const QJsonObject schedule =
      profile[QStringLiteral("PayloadContent")][0][QStringLiteral("com.apple.EnergySaver.desktop.Schedule")].toObject();
  const auto days = [&](const char* key) {
    return QString::number(schedule[QLatin1String(key)][QStringLiteral("weekdays")].toInt());
  };
  return days("RepeatingPowerOn") + QLatin1Char(' ') + days("RepeatingPowerOff");
}

QPushButton* Button(StandInProgram& run, ObjectId id) {
  return dynamic_cast<QPushButton*>(run.toolkit.GadgetWidget(id));
}

// Clicks the button if its window is still there: after a run that gave the window back.
void ClickIfThere(StandInProgram& run, ObjectId id) {
  if (QPushButton* button = Button(run, id)) QTest::mouseClick(button, Qt::LeftButton);
}

// A shell script named name in dir, which runs body; its path, for a program to run in another's place.
std::u16string Script(const QTemporaryDir& dir, const char* name, const QByteArray& body) {
  const QString path = dir.filePath(QLatin1String(name));
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write("#!/bin/sh\n" + body);
  file.close();
  file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return path.toStdU16String();
}

// Counts the Backspace presses that reach the object it filters. On the application, it sees them
// before the program's own filter does.
class BackspaceCounter final : public QObject {
 public:
  int presses = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace) ++presses;
    return false;
  }
};

QStringList FilesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System); }

}  // namespace

void TestApply::initTestCase() {
  qputenv("PATH", QByteArray(CADENCOR_STANDIN_DIR) + ':' + qgetenv("PATH"));
  qputenv("CADENCOR_SUDO_PASSWORD", "cadencor");  // what the sudo stand-in accepts
}

void TestApply::appliesTheWindowOnce_data() {
  QTest::addColumn<QByteArray>("stateFile");
  QTest::addColumn<bool>("untickWake");
  QTest::addColumn<QString>("sudoLine");
  QTest::addColumn<QString>("scheduleAfter");  // as the program reads it back
  QTest::addColumn<QString>("told");           // what the message after the run says

  // The clock: Wednesday 16 December 2026 at noon.
  const QByteArray weekdayWakeDailyShutdown("repeat wakepoweron MTWRF 8 0\nrepeat shutdown MTWRFSU 23 30\n");
  const QString wakeLine =
      QStringLiteral("Démarrer ou réactiver\u00A0: jours de la semaine à 08:00 (prochaine fois\u00A0: demain à 08:00)");
  const QString shutdownLine =
      QStringLiteral("Eteindre\u00A0: tous les jours à 23:30 (prochaine fois\u00A0: aujourd'hui à 23:30)");
  QTest::newRow("weekday wake and daily shutdown, applied as read")
      << weekdayWakeDailyShutdown << false
      << QStringLiteral("sudo -S pmset Repeat wakeorpoweron MTWRF 08:00:00 shutdown MTWRFSU 23:30:00")
      << QStringLiteral("Repeating power events:  wakepoweron at 8:00AM weekdays only  shutdown at 11:30PM every day")
      << wakeLine + QLatin1Char('\n') + shutdownLine;
  QTest::newRow("wake row unticked before applying")
      << weekdayWakeDailyShutdown << true << QStringLiteral("sudo -S pmset Repeat shutdown MTWRFSU 23:30:00")
      << QStringLiteral("Repeating power events:  shutdown at 11:30PM every day") << shutdownLine;
  QTest::newRow("sleep on Saturday at noon, applied as read")
      << QByteArray("repeat sleep S 12 0\n") << false << QStringLiteral("sudo -S pmset Repeat sleep S 12:00:00")
      << QStringLiteral("Repeating power events:  sleep at 12:00PM Saturday")
      << QStringLiteral("Suspendre\u00A0: samedi à 12:00 (prochaine fois\u00A0: samedi 19 décembre à 12:00)");
  // Both every day: the start-up five minutes after midnight follows the shut-down at 23:55.
  QTest::newRow("a start-up the shut-down's countdown overlaps: Attention")
      << QByteArray("repeat wakepoweron MTWRFSU 0 5\nrepeat shutdown MTWRFSU 23 55\n") << false
      << QStringLiteral("sudo -S pmset Repeat wakeorpoweron MTWRFSU 00:05:00 shutdown MTWRFSU 23:55:00")
      << QStringLiteral("Repeating power events:  wakepoweron at 0:05AM every day  shutdown at 11:55PM every day")
      << QStringLiteral(
             "Démarrer ou réactiver\u00A0: tous les jours à 00:05\n"
             "Eteindre\u00A0: tous les jours à 23:55 (prochaine fois\u00A0: aujourd'hui à 23:55)\n"
             "Attention\u00A0: le Mac ne s'arrête qu'environ dix minutes après l'heure choisie, à la fin d'un "
             "compte à rebours\u00A0; le démarrage de 00:05 tombe avant et sera manqué (tous les jours).");
  QTest::newRow("nothing scheduled, one-time events kept: the call cancels")
      << QByteArray("once restart at 12/20/26 03:00:00 by 'com.apple.example'\n") << false
      << QStringLiteral("sudo -S pmset Repeat cancel") << QString()
      << QStringLiteral("Aucun événement répétitif n'est programmé.");
}

void TestApply::appliesTheWindowOnce() {
  QFETCH(QByteArray, stateFile);
  QFETCH(bool, untickWake);
  QFETCH(QString, sudoLine);
  QFETCH(QString, scheduleAfter);
  QFETCH(QString, told);
  StandInProgram run(stateFile);
  run.credentials.entry = u"cadencor";

  QTimer::singleShot(0, [&] {
    QVERIFY(QTest::qWaitForWindowActive(run.toolkit.WindowWidget(WindowMain)));
    if (untickWake)
      QTest::mouseClick(dynamic_cast<QCheckBox*>(run.toolkit.GadgetWidget(GadgetWakeEnable)), Qt::LeftButton);
    QTest::mouseClick(dynamic_cast<QPushButton*>(run.toolkit.GadgetWidget(GadgetApply)), Qt::LeftButton);
  });
  QCOMPARE(RunProgram(run.program), 0);

  QVERIFY(run.toolkit.WindowWidget(WindowMain) == nullptr);
  // The start-up read, the read just before the run, exactly one sudo call with the window's
  // choices, and the read that checks it.
  QCOMPARE(run.processes.started, (std::vector<std::u16string>{u"pmset -g sched", u"pmset -g sched",
                                                               sudoLine.toStdU16String(), u"pmset -g sched"}));
  // The remembered password was taken; the one message says what the machine now holds.
  QCOMPARE(
      run.dialogs.shown,
      (std::vector<ScriptedDialogs::Shown>{{u"message", u"Programmation enregistrée", told.toStdU16String(), {}}}));
  PosixProcessLauncher launcher;
  QCOMPARE(QString::fromStdU16String(CollectScheduleText(launcher, LinuxSudoDialect().pmset).text), scheduleAfter);
}

void TestApply::toldWhatTheMacHolds_data() {
  QTest::addColumn<QString>("course");
  QTest::addColumn<QStringList>("started");  // after the start-up read
  QTest::addColumn<QString>("title");        // of the last message; "" when none is shown after the run's own
  QTest::addColumn<QString>("text");
  const QString wakeLine =
      QStringLiteral("Démarrer ou réactiver\u00A0: jours de la semaine à 08:00 (prochaine fois\u00A0: demain à 08:00)");
  const QString shutdownLine =
      QStringLiteral("Eteindre\u00A0: tous les jours à 23:30 (prochaine fois\u00A0: aujourd'hui à 23:30)");
  const QString both = QStringLiteral("sudo -S pmset Repeat wakeorpoweron MTWRF 08:00:00 shutdown MTWRFSU 23:30:00");
  const QString read = QStringLiteral("pmset -g sched");
  const QString notApplied = QStringLiteral("Programmation non appliquée");
  const QString tookOther = QStringLiteral("Le Mac n'a pas pris la programmation demandée.\n");
  QTest::newRow("the Mac keeps only the first group")
      << QStringLiteral("first") << QStringList{both, read} << notApplied << tookOther + wakeLine;
  QTest::newRow("the Mac keeps its old schedule")
      << QStringLiteral("old") << QStringList{QStringLiteral("sudo -S pmset Repeat shutdown MTWRFSU 23:30:00"), read}
      << notApplied << tookOther + wakeLine + QLatin1Char('\n') + shutdownLine;
  QTest::newRow("the second read fails")
      << QStringLiteral("unreadable") << QStringList{both, read} << QStringLiteral("Programmation non vérifiée")
      << QStringLiteral(
             "La programmation a été envoyée, mais n'a pas pu être relue.\npmset: Unable to get the schedule");
  QTest::newRow("sudo still silent at the end of the wait")
      << QStringLiteral("silent sudo") << QStringList{both, read} << QStringLiteral("Programmation non vérifiée")
      << QStringLiteral("sudo n'a pas répondu à temps\u00A0: la programmation n'a peut-être pas été modifiée.\n") +
             wakeLine + QLatin1Char('\n') + shutdownLine;
  // Its outputs closed, it is no more answering than a silent one; and a sudo that has to be
  // killed leaves its command running.
  QTest::newRow("sudo closes its outputs, lives on and is deaf to the request to end")
      << QStringLiteral("deaf sudo") << QStringList{both, read} << QStringLiteral("Programmation non vérifiée")
      << QStringLiteral(
             "sudo n'a pas répondu à temps et a dû être arrêté de force\u00A0: la programmation peut encore être "
             "modifiée.\n") +
             wakeLine + QLatin1Char('\n') + shutdownLine;
  // Read back too: the Mac holds what it held, so the reason is all the user is told.
  const QString notChanged = QStringLiteral("Programmation non modifiée");
  QTest::newRow("refused password") << QStringLiteral("refused") << QStringList{both, read} << notChanged
                                    << QStringLiteral("Aucun mot de passe n'a été donné\u00A0: rien n'a été lancé.");
  QTest::newRow("pmset fails") << QStringLiteral("failed") << QStringList{both, read} << notChanged
                               << QStringLiteral(
                                      "pmset a refusé la programmation demandée.\n"
                                      "pmset: Must be run as root to modify settings");
  // pmset failed after changing part of the schedule: what holds now, after the reason.
  QTest::newRow("pmset fails, the schedule changed all the same")
      << QStringLiteral("failed half-way") << QStringList{both, read} << notApplied
      << QStringLiteral("pmset a refusé la programmation demandée.\npmset: cannot write the stored schedule\n") +
             tookOther + wakeLine;
  QTest::newRow("dry run") << QStringLiteral("dry run") << QStringList() << QString() << QString();
}

// pmset is asked again after a run that may have changed the machine, and the message says what
// holds, through the sudo and pmset stand-ins.
void TestApply::toldWhatTheMacHolds() {
  QFETCH(QString, course);
  QFETCH(QStringList, started);
  QFETCH(QString, title);
  QFETCH(QString, text);
  const QByteArray stateFile("repeat wakepoweron MTWRF 8 0\nrepeat shutdown MTWRFSU 23 30\n");
  StandInProgram run(stateFile);
  run.credentials.entry = u"cadencor";
  QTemporaryDir scripts;
  const auto script = [&](const char* name, const char* body) { return Script(scripts, name, body); };
  if (course == QLatin1String("first") || course == QLatin1String("old")) {
    qputenv("CADENCOR_PMSET_REPEAT_STORES", course.toLatin1());
  } else if (course == QLatin1String("unreadable")) {
    // The third: the read that checks the run (the second is the one just before it).
    run.processes.instead[{u"pmset", 3}] = script("pmset", "echo 'pmset: Unable to get the schedule' >&2; exit 1\n");
  } else if (course == QLatin1String("silent sudo")) {
    // Takes the password, then neither answers nor ends for longer than the runner waits.
    run.processes.instead[{u"sudo", 1}] =
        script("sudo", "printf 'Password: ' >&2; read -r line; exec 0<&-; exec sleep 25\n");
  } else if (course == QLatin1String("deaf sudo")) {
    // An ignored signal stays ignored across exec.
    run.processes.instead[{u"sudo", 1}] =
        script("sudo", "printf 'Password: ' >&2; read -r line; exec 0<&- 1>&- 2>&-; trap '' TERM; exec sleep 25\n");
  } else if (course == QLatin1String("refused")) {
    run.credentials.entry = u"wrong";  // then the close box: no more tries
  } else if (course == QLatin1String("failed")) {
    run.processes.instead[{u"sudo", 1}] = script("sudo",
                                                 "printf 'Password: ' >&2; read -r line; "
                                                 "echo 'pmset: Must be run as root to modify settings' >&2; exit 1\n");
  } else if (course == QLatin1String("failed half-way")) {
    run.processes.instead[{u"sudo", 1}] = script(
        "sudo",
        "printf 'Password: ' >&2; read -r line; printf 'repeat wakepoweron MTWRF 8 0\\n' > \"$CADENCOR_PMSET_STATE\"; "
        "echo 'pmset: cannot write the stored schedule' >&2; exit 1\n");
  } else if (course == QLatin1String("dry run")) {
    run.program.services.arguments = {u"dry"};
  }
  QObject scope;  // gone before run: a click still pending then is dropped
  QTimer::singleShot(0, &scope, [&] {
    QVERIFY(QTest::qWaitForWindowActive(run.toolkit.WindowWidget(WindowMain)));
    if (course == QLatin1String("old")) {
      QTest::mouseClick(dynamic_cast<QCheckBox*>(run.toolkit.GadgetWidget(GadgetWakeEnable)), Qt::LeftButton);
    }
    QTest::mouseClick(dynamic_cast<QPushButton*>(run.toolkit.GadgetWidget(GadgetApply)), Qt::LeftButton);
    // A run pmset never saw leaves the window open: the user then leaves.
    QTimer::singleShot(0, &scope, [&] { ClickIfThere(run, GadgetCancel); });
  });
  QCOMPARE(RunProgram(run.program), 0);
  qunsetenv("CADENCOR_PMSET_REPEAT_STORES");

  QStringList ran;
  for (const std::u16string& line : run.processes.started) ran << QString::fromStdU16String(line);
  // The start-up read, then, but for a dry run, the read just before the run.
  const QStringList reads = course == QLatin1String("dry run")
                                ? QStringList{QStringLiteral("pmset -g sched")}
                                : QStringList{QStringLiteral("pmset -g sched"), QStringLiteral("pmset -g sched")};
  QCOMPARE(ran, reads + started);
  QVERIFY(!run.dialogs.shown.empty());
  const ScriptedDialogs::Shown& last = run.dialogs.shown.back();
  if (title.isEmpty()) {
    for (const char16_t* readBackTitle :
         {u"Programmation enregistrée", u"Programmation non appliquée", u"Programmation non vérifiée"}) {
      QVERIFY(last.title != readBackTitle);
    }
  } else {
    QCOMPARE(last, (ScriptedDialogs::Shown{u"message", title.toStdU16String(), text.toStdU16String(), {}}));
  }
}

// An event set in a terminal on days the boxes have no choice for: the row opens ticked with no
// day, and "Appliquer" asks for one before anything runs.
void TestApply::someDaysMustBeChosen() {
  StandInProgram run("repeat wake MWF 19 45\n");
  run.credentials.entry = u"cadencor";
  QByteArray stateOnRefusal;
  std::size_t startedOnRefusal = 0;
  QTimer::singleShot(0, [&] {
    QVERIFY(QTest::qWaitForWindowActive(run.toolkit.WindowWidget(WindowMain)));
    QVERIFY(run.toolkit.Checked(GadgetWakeEnable));
    QCOMPARE(run.toolkit.Text(GadgetWakeDays), std::u16string());
    QTest::mouseClick(dynamic_cast<QPushButton*>(run.toolkit.GadgetWidget(GadgetApply)), Qt::LeftButton);
    QTimer::singleShot(0, [&] {
      stateOnRefusal = run.State();
      startedOnRefusal = run.processes.started.size();
      run.toolkit.SetText(GadgetWakeDays, u"lundi");
      QTest::mouseClick(dynamic_cast<QPushButton*>(run.toolkit.GadgetWidget(GadgetApply)), Qt::LeftButton);
    });
  });
  QCOMPARE(RunProgram(run.program), 0);
  QCOMPARE(run.dialogs.shown,
           (std::vector<ScriptedDialogs::Shown>{
               {u"message", u"Jours à choisir", u"Choisir les jours de chaque événement coché.", {}},
               {u"message",
                u"Programmation enregistrée",
                u"Démarrer ou réactiver\u00A0: lundi à 19:45 (prochaine fois\u00A0: lundi 21 décembre à 19:45)",
                {}}}));
  QCOMPARE(stateOnRefusal, QByteArray("repeat wake MWF 19 45\n"));
  QCOMPARE(startedOnRefusal, std::size_t{1});
  QCOMPARE(run.processes.started.at(2), std::u16string(u"sudo -S pmset Repeat wake M 19:45:00"));
  QCOMPARE(run.State(), QByteArray("repeat wake M 19 45\n"));
}

// A Mac set in a terminal to a gym wake (Monday, Wednesday, Friday) and a daily sleep: pmset lists
// "Some days", and macOS's stored schedule says which. On both variants, with the file Python's
// plistlib wrote in either format, and with it missing, unreadable or disagreeing.
void TestApply::someDaysFromTheMac_data() {
  QTest::addColumn<bool>("mac");
  QTest::addColumn<QString>("stored");  // "binary", "xml", "missing", "unreadable", "disagreeing"
  for (const bool mac : {false, true}) {
    for (const char* stored : {"binary", "xml", "missing", "unreadable", "disagreeing"}) {
      QTest::addRow("%s, %s", PlatformName(mac), stored) << mac << QString::fromLatin1(stored);
    }
  }
}

void TestApply::someDaysFromTheMac() {
  QFETCH(bool, mac);
  QFETCH(QString, stored);
  const QByteArray stateFile("repeat wake MWF 7 0\nrepeat sleep MTWRFSU 22 30\n");
  StandInProgram run(stateFile, mac);
  run.credentials.entry = u"cadencor";
  const QString file = run.StoredPath();
  QVERIFY(QDir().mkpath(QFileInfo(file).path()));
  const QByteArray gym = StoredJson("wake", 420, 21, "sleep", 1350, 127);
  if (stored == QLatin1String("binary")) QVERIFY(WritePlist(file, gym, PlistFormat::Binary));
  if (stored == QLatin1String("xml")) QVERIFY(WritePlist(file, gym, PlistFormat::Xml));
  if (stored == QLatin1String("disagreeing"))
    QVERIFY(WritePlist(file, StoredJson("wake", 450, 21), PlistFormat::Binary));
  if (stored == QLatin1String("unreadable")) {
    QFile garbage(file);
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    garbage.write("bplist00 cut short");
  }
  const bool known = stored == QLatin1String("binary") || stored == QLatin1String("xml");
  QTemporaryDir folder;
  const QString profile = folder.filePath(QStringLiteral("gym.mobileconfig"));
  run.dialogs.savePaths.push_back(profile.toStdU16String());

  QStringList items;
  QString shown;
  QTimer::singleShot(0, [&] {
    QVERIFY(QTest::qWaitForWindowActive(run.toolkit.WindowWidget(WindowMain)));
    auto* box = dynamic_cast<QComboBox*>(run.toolkit.GadgetWidget(GadgetWakeDays));
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    shown = box->currentText();
    ChooseExport(run);
    QTest::mouseClick(Button(run, GadgetApply), Qt::LeftButton);
    // Days unknown: "Appliquer" refused, the window stays; the user leaves.
    QTimer::singleShot(0, [&] { ClickIfThere(run, GadgetCancel); });
  });
  QCOMPARE(RunProgram(run.program), 0);

  const QStringList ten{QStringLiteral("Jours de la semaine"),
                        QStringLiteral("Week-ends"),
                        QStringLiteral("Tous les jours"),
                        QStringLiteral("lundi"),
                        QStringLiteral("mardi"),
                        QStringLiteral("mercredi"),
                        QStringLiteral("jeudi"),
                        QStringLiteral("vendredi"),
                        QStringLiteral("samedi"),
                        QStringLiteral("dimanche")};
  const QString other = QStringLiteral("Autres jours…");
  if (!known) {
    // As without the file: an empty day box, and "Appliquer" asks for days; nothing is run or written.
    const QStringList plain = ten + QStringList{other};
    QCOMPARE(items, plain);
    QCOMPARE(shown, QString());
    QCOMPARE(run.processes.started, std::vector<std::u16string>{u"pmset -g sched"});
    QCOMPARE(
        run.dialogs.shown.back(),
        (ScriptedDialogs::Shown{u"message", u"Jours à choisir", u"Choisir les jours de chaque événement coché.", {}}));
    QVERIFY(!QFile::exists(profile));
    return;
  }
  const QStringList withExtra = ten + QStringList{QStringLiteral("lun., mer., ven."), other};
  QCOMPARE(items, withExtra);
  QCOMPARE(shown, QStringLiteral("lun., mer., ven."));
  QCOMPARE(ExportedWeekdays(profile), QStringLiteral("21 127"));
  // Kept type, kept days; the stand-in then writes the file anew, which the read-back reads.
  const std::vector<std::u16string> ran{u"pmset -g sched", u"pmset -g sched",
                                        u"sudo -S pmset Repeat wake MWF 07:00:00 sleep MTWRFSU 22:30:00",
                                        u"pmset -g sched"};
  QCOMPARE(run.processes.started, ran);
  QCOMPARE(run.dialogs.shown.back(),
           (ScriptedDialogs::Shown{
               u"message",
               u"Programmation enregistrée",
               u"Démarrer ou réactiver\u00A0: lundi, mercredi et vendredi à 07:00 (prochaine fois\u00A0: "
               u"vendredi 18 décembre à 07:00)\n"
               u"Suspendre\u00A0: tous les jours à 22:30 (prochaine fois\u00A0: aujourd'hui à 22:30)",
               {}}));
  QCOMPARE(ReadPlist(file),
           QByteArray(R"({"RepeatingPowerOff": {"eventtype": "sleep", "time": 1350, "weekdays": 127}, )"
                      R"("RepeatingPowerOn": {"eventtype": "wake", "time": 420, "weekdays": 21}})"));
}

// "Autres jours…" through the real widgets: the "Jours" window's boxes ticked by click and Space,
// OK by click or Return; the set is kept in the box, applied, read back and exported.
void TestApply::otherDaysChosen_data() {
  QTest::addColumn<bool>("mac");
  QTest::addColumn<QString>("ok");  // "click" or "return"
  for (const bool mac : {false, true}) {
    QTest::addRow("%s, OK clicked", PlatformName(mac)) << mac << QStringLiteral("click");
    QTest::addRow("%s, Return", PlatformName(mac)) << mac << QStringLiteral("return");
  }
}

void TestApply::otherDaysChosen() {
  QFETCH(bool, mac);
  QFETCH(QString, ok);
  StandInProgram run("repeat wakepoweron MTWRF 8 0\nrepeat shutdown MTWRFSU 23 30\n", mac);
  run.credentials.entry = u"cadencor";
  QTemporaryDir folder;
  const QString profile = folder.filePath(QStringLiteral("other.mobileconfig"));
  run.dialogs.savePaths.push_back(profile.toStdU16String());
  QString shown;
  QTimer::singleShot(0, [&] {
    QVERIFY(QTest::qWaitForWindowActive(run.toolkit.WindowWidget(WindowMain)));
    auto* box = dynamic_cast<QComboBox*>(run.toolkit.GadgetWidget(GadgetWakeDays));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_End);  // the last item, "Autres jours…", which stepping onto opens nothing
    QTest::keyClick(box, Qt::Key_Space);
    QTimer::singleShot(0, [&] {
      QVERIFY(run.program.daysWindow.has_value());
      const DaysHandles days = run.program.daysWindow->handles;
      QVERIFY(QTest::qWaitForWindowActive(run.toolkit.WindowWidget(days.window)));
      // Ticked as the box's choice was: Monday to Friday. Untick Tuesday and Thursday.
      QCOMPARE(TickedDays(run.toolkit, days), 31);
      auto* tuesday = dynamic_cast<QCheckBox*>(run.toolkit.GadgetWidget(days.days[1]));
      QTest::mouseClick(tuesday, Qt::LeftButton, {}, QPoint(8, tuesday->height() / 2));  // on the box itself
      auto* thursday = dynamic_cast<QCheckBox*>(run.toolkit.GadgetWidget(days.days[3]));
      thursday->setFocus();
      QTest::keyClick(thursday, Qt::Key_Space);
      if (ok == QLatin1String("click")) {
        QTest::mouseClick(dynamic_cast<QPushButton*>(run.toolkit.GadgetWidget(days.ok)), Qt::LeftButton);
      } else {
        QTest::keyClick(run.toolkit.WindowWidget(days.window)->focusWidget(), Qt::Key_Return);
      }
      QTimer::singleShot(0, [&] {
        shown = QString::fromStdU16String(run.toolkit.Text(GadgetWakeDays));
        ChooseExport(run);
        QTest::mouseClick(Button(run, GadgetApply), Qt::LeftButton);
      });
    });
  });
  QCOMPARE(RunProgram(run.program), 0);
  QCOMPARE(shown, QStringLiteral("lun., mer., ven."));
  QCOMPARE(ExportedWeekdays(profile), QStringLiteral("21 127"));
  QCOMPARE(run.processes.started.at(2),
           std::u16string(u"sudo -S pmset Repeat wakeorpoweron MWF 08:00:00 shutdown MTWRFSU 23:30:00"));
  QCOMPARE(run.dialogs.shown.back().title, std::u16string(u"Programmation enregistrée"));
  QCOMPARE(QString::fromStdU16String(run.dialogs.shown.back().text).section(QLatin1Char('\n'), 0, 0),
           QStringLiteral(
               "Démarrer ou réactiver\u00A0: lundi, mercredi et vendredi à 08:00 (prochaine fois\u00A0: vendredi 18 "
               "décembre à 08:00)"));
}

// A kept "wake" with a shut-down or restart, a kept "poweron" with a sleep: "Appliquer" asks in
// the real question dialog, on both variants; the pmset call each answer sends.
void TestApply::keptTypeAsked_data() {
  QTest::addColumn<bool>("mac");
  QTest::addColumn<QByteArray>("stateFile");
  QTest::addColumn<QString>("answer");  // "Remplacer", "Garder", "Escape", "close box", "Return"
  QTest::addColumn<QString>("sudoLine");
  const QByteArray wakeShutdown("repeat wake MTWRF 7 0\nrepeat shutdown MTWRFSU 23 30\n");
  const QByteArray powerOnSleep("repeat poweron SU 9 0\nrepeat sleep MTWRFSU 22 0\n");
  const QString replaced =
      QStringLiteral("sudo -S pmset Repeat wakeorpoweron MTWRF 07:00:00 shutdown MTWRFSU 23:30:00");
  const QString kept = QStringLiteral("sudo -S pmset Repeat wake MTWRF 07:00:00 shutdown MTWRFSU 23:30:00");
  for (const bool mac : {false, true}) {
    const char* name = PlatformName(mac);
    QTest::addRow("%s, wake, Remplacer", name) << mac << wakeShutdown << QStringLiteral("Remplacer") << replaced;
    QTest::addRow("%s, wake, Return", name) << mac << wakeShutdown << QStringLiteral("Return") << replaced;
    QTest::addRow("%s, wake, Garder", name) << mac << wakeShutdown << QStringLiteral("Garder") << kept;
    QTest::addRow("%s, wake, Escape", name) << mac << wakeShutdown << QStringLiteral("Escape") << kept;
    QTest::addRow("%s, wake, close box", name) << mac << wakeShutdown << QStringLiteral("close box") << kept;
    QTest::addRow("%s, poweron, Remplacer", name)
        << mac << powerOnSleep << QStringLiteral("Remplacer")
        << QStringLiteral("sudo -S pmset Repeat wakeorpoweron SU 09:00:00 sleep MTWRFSU 22:00:00");
    QTest::addRow("%s, poweron, close box", name)
        << mac << powerOnSleep << QStringLiteral("close box")
        << QStringLiteral("sudo -S pmset Repeat poweron SU 09:00:00 sleep MTWRFSU 22:00:00");
  }
}

void TestApply::keptTypeAsked() {
  QFETCH(bool, mac);
  QFETCH(QByteArray, stateFile);
  QFETCH(QString, answer);
  QFETCH(QString, sudoLine);
  StandInProgram run(stateFile, mac);
  run.credentials.entry = u"cadencor";
  QtDialogs real(run.platform);
  run.dialogs.realQuestions = &real;
  QString questionText;
  QString defaultButton;
  QTimer::singleShot(0, [&] {
    QVERIFY(QTest::qWaitForWindowActive(run.toolkit.WindowWidget(WindowMain)));
    // The question is modal: answer it once it is up.
    QTimer::singleShot(0, [&] {
      QMessageBox* box = nullptr;
      QTRY_VERIFY((box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) != nullptr);
      questionText = box->windowTitle() + QLatin1Char('|') + box->text() + QLatin1Char('|') + box->informativeText();
      defaultButton = box->defaultButton() != nullptr ? box->defaultButton()->text() : QString();
      if (answer == QLatin1String("Return")) {
        QTest::keyClick(box, Qt::Key_Return);
      } else if (answer == QLatin1String("Escape")) {
        QTest::keyClick(box, Qt::Key_Escape);
      } else if (answer == QLatin1String("close box")) {
        box->close();
      } else {
        for (QAbstractButton* button : box->buttons()) {
          if (button->text() == answer) button->click();
        }
      }
    });
    QTest::mouseClick(Button(run, GadgetApply), Qt::LeftButton);
  });
  QCOMPARE(RunProgram(run.program), 0);
  QCOMPARE(defaultButton, QStringLiteral("Remplacer"));
  QVERIFY2(questionText.contains(QStringLiteral("Démarrage non garanti")), qPrintable(questionText));
  QCOMPARE(run.processes.started, (std::vector<std::u16string>{u"pmset -g sched", u"pmset -g sched",
                                                               sudoLine.toStdU16String(), u"pmset -g sched"}));
  // The read-back expects what was written: wakepoweron after Remplacer.
  QCOMPARE(run.dialogs.shown.back().title, std::u16string(u"Programmation enregistrée"));
}

// The closing message as the real dialog shows it, "Attention" line under the event lines.
void TestApply::attentionInTheRealMessage() {
  StandInProgram run("repeat wakepoweron MWF 22 10\nrepeat restart MTWRFSU 22 0\n");
  run.credentials.entry = u"cadencor";
  QVERIFY(QDir().mkpath(QFileInfo(run.StoredPath()).path()));
  QVERIFY(WritePlist(run.StoredPath(), StoredJson("wakepoweron", 1330, 21, "restart", 1320, 127), PlistFormat::Binary));
  QtDialogs real(run.platform);
  QString shown;
  run.dialogs.onMessage = [&] {
    // Shown again in the real dialog, read and closed as the user would with Return.
    QTimer::singleShot(0, [&] {
      QMessageBox* box = nullptr;
      QTRY_VERIFY((box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) != nullptr);
      shown = box->text();
      QTest::keyClick(box, Qt::Key_Return);
    });
    const ScriptedDialogs::Shown& last = run.dialogs.shown.back();
    real.Message(last.title, last.text);
  };
  QTimer::singleShot(0, [&] {
    QVERIFY(QTest::qWaitForWindowActive(run.toolkit.WindowWidget(WindowMain)));
    QTest::mouseClick(Button(run, GadgetApply), Qt::LeftButton);
  });
  QCOMPARE(RunProgram(run.program), 0);
  const QStringList lines = shown.split(QLatin1Char('\n'));
  QCOMPARE(lines.size(), 3);
  QVERIFY2(lines.at(0).startsWith(QStringLiteral("Démarrer ou réactiver\u00A0: lundi, mercredi et vendredi à 22:10")),
           qPrintable(shown));
  QCOMPARE(lines.at(2),
           QStringLiteral("Attention\u00A0: le Mac ne s'arrête qu'environ dix minutes après l'heure choisie, à la "
                          "fin d'un compte à rebours\u00A0; le démarrage de 22:10 tombe avant et sera manqué "
                          "(lundi, mercredi et vendredi)."));
}

void TestApply::refusedRunKeepsTheWindow_data() {
  QTest::addColumn<bool>("mac");              // the macOS variant, its sudo's dialogue
  QTest::addColumn<QString>("remembered");    // the store's entry at start; "" for none
  QTest::addColumn<QByteArray>("firstSudo");  // the environment of the first press's sudo stand-in
  QTest::addColumn<QStringList>("answers");   // typed in the password dialogs, "" the close box
  QTest::addColumn<QStringList>("firstRun");  // what the refused run showed
  const QString ask = QStringLiteral("password");
  const QString wrong = QStringLiteral("Mot de passe erroné");
  const QString unchanged = QStringLiteral("Aucun mot de passe n'a été donné\u00A0: rien n'a été lancé.");
  const QString notAdministrator =
      QStringLiteral("Ce compte ne peut pas modifier la programmation de ce Mac\u00A0: il n'est pas administrateur.");
  const QByteArray noRule("CADENCOR_SUDO_POLICY=none");
  QTest::newRow("password dialog closed")
      << false << QString() << QByteArray() << QStringList{QString(), QStringLiteral("cadencor")}
      << QStringList{ask, unchanged};
  QTest::newRow("three passwords refused")
      << false << QString() << QByteArray()
      << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("cadencor")}
      << QStringList{
             ask, wrong,
             ask, wrong,
             ask, QStringLiteral("Le mot de passe a été refusé trop de fois\u00A0: sudo a cessé de le demander.")};
  // The stale one is sent once; after the refused run the next press asks at once.
  QTest::newRow("remembered password refused, then the dialog closed")
      << false << QStringLiteral("stale") << QByteArray() << QStringList{QString(), QStringLiteral("cadencor")}
      << QStringList{wrong, ask, unchanged};
  // The password is right, and sudo refuses the account: it is neither kept nor sent again.
  QTest::newRow("an account that is not an administrator, its password typed")
      << false << QString() << noRule << QStringList{QStringLiteral("cadencor"), QStringLiteral("cadencor")}
      << QStringList{ask, notAdministrator};
  QTest::newRow("an account that is not an administrator, its password remembered")
      << false << QStringLiteral("cadencor") << noRule << QStringList{QStringLiteral("cadencor")}
      << QStringList{notAdministrator};
  QTest::newRow("macOS: an account that is not an administrator, its password typed")
      << true << QString() << noRule << QStringList{QStringLiteral("cadencor"), QStringLiteral("cadencor")}
      << QStringList{ask, notAdministrator};
}

// A run that pmset never saw: the message, then the window as the user left it, edits and all.
// The next "Appliquer" asks for the password, sends the edits, and only then is a typed one kept.
void TestApply::refusedRunKeepsTheWindow() {
  QFETCH(bool, mac);
  QFETCH(QString, remembered);
  QFETCH(QByteArray, firstSudo);
  QFETCH(QStringList, answers);
  QFETCH(QStringList, firstRun);
  StandInProgram run("repeat wakepoweron MTWRF 8 0\nrepeat shutdown MTWRFSU 23 30\n", mac);
  if (!remembered.isEmpty()) run.credentials.entry = remembered.toStdU16String();
  QTemporaryDir scripts;
  if (!firstSudo.isEmpty()) {
    // The stand-in found on the search path, as a sudo whose sudoers says this of the account.
    run.processes.instead[{u"sudo", 1}] = Script(scripts, "sudo", "export " + firstSudo + "\nexec sudo \"$@\"\n");
  }
  for (const QString& answer : answers) run.dialogs.answers.push_back(answer.toStdU16String());
  QStringList onRefusal;  // the window's rows when the run has been refused
  QStringList beforeApply;
  std::size_t shownAtRefusal = 0;
  std::vector<std::u16string> storedAtRefusal;
  const auto rows = [&run] {
    Toolkit& t = run.toolkit;
    return QStringList{QString::number(t.Checked(GadgetWakeEnable)),
                       Q(t.Text(GadgetWakeDays)),
                       Q(t.Text(GadgetWakeTime)),
                       QString::number(t.Checked(GadgetOffEnable)),
                       Q(t.Text(GadgetOffType)),
                       Q(t.Text(GadgetOffDays)),
                       Q(t.Text(GadgetOffTime))};
  };
  QObject scope;
  QTimer::singleShot(0, &scope, [&] {
    QVERIFY(QTest::qWaitForWindowActive(run.toolkit.WindowWidget(WindowMain)));
    // The user's edits: Saturday, and a restart instead of the shut-down.
    run.toolkit.SetText(GadgetWakeDays, u"samedi");
    run.toolkit.SetText(GadgetOffType, u"Redémarrer");
    beforeApply = rows();
    QTest::mouseClick(dynamic_cast<QPushButton*>(run.toolkit.GadgetWidget(GadgetApply)), Qt::LeftButton);
  });
  // Timers fire only while the loop waits for the user: once the refused run has said so.
  QTimer again;
  again.setInterval(10);
  QObject::connect(&again, &QTimer::timeout, &scope, [&] {
    if (run.dialogs.shown.size() < static_cast<std::size_t>(firstRun.size())) return;
    again.stop();
    QVERIFY(run.toolkit.WindowWidget(WindowMain) != nullptr);
    onRefusal = rows();
    shownAtRefusal = run.dialogs.shown.size();
    storedAtRefusal = run.credentials.stored;
    QTest::mouseClick(dynamic_cast<QPushButton*>(run.toolkit.GadgetWidget(GadgetApply)), Qt::LeftButton);
  });
  again.start();
  QCOMPARE(RunProgram(run.program), 0);

  QCOMPARE(onRefusal, beforeApply);
  QStringList shown;
  for (std::size_t i = 0; i < shownAtRefusal; ++i) {
    const ScriptedDialogs::Shown& s = run.dialogs.shown[i];
    shown << (s.kind == u"password" ? QStringLiteral("password") : Q(s.text));
  }
  QCOMPARE(shown, firstRun);
  // Nothing the refused run was given is kept.
  QVERIFY(storedAtRefusal.empty());
  // The second press: asked at once, the remembered one not sent again; then the edits applied.
  QCOMPARE(run.dialogs.shown.at(shownAtRefusal).kind, std::u16string(u"password"));
  QCOMPARE(run.dialogs.shown.back().title, std::u16string(u"Programmation enregistrée"));
  QCOMPARE(run.processes.started,
           (std::vector<std::u16string>{u"pmset -g sched", u"pmset -g sched",
                                        u"sudo -S pmset Repeat wakeorpoweron S 08:00:00 restart MTWRFSU 23:30:00",
                                        u"pmset -g sched", u"pmset -g sched",
                                        u"sudo -S pmset Repeat wakeorpoweron S 08:00:00 restart MTWRFSU 23:30:00",
                                        u"pmset -g sched"}));
  QCOMPARE(run.State(), QByteArray("repeat wakepoweron S 8 0\nrepeat restart MTWRFSU 23 30\n"));
  QCOMPARE(run.credentials.stored, std::vector<std::u16string>{u"cadencor"});
}

void TestApply::commandRefusalKeepsTheWindow_data() {
  QTest::addColumn<QByteArray>("sudo");  // what the first press's sudo does once it has the password
  QTest::addColumn<bool>("windowBack");
  QTest::newRow("pmset refuses, the Mac as it was: the reason, then the window as it was")
      << QByteArray("echo 'Error: badly formatted repeating power event' >&2; exit 1") << true;
  QTest::newRow("pmset fails having changed part of it: told what holds, the program ends")
      << QByteArray("printf 'repeat wakepoweron MTWRF 8 0\\n' > \"$CADENCOR_PMSET_STATE\"; exit 1") << false;
}

// pmset refused what it was given, and the read-back shows the Mac's schedule as it was: the
// reason, then the window with the user's edits; the next press sends them again. A run that
// changed something all the same ends as a run that applied does, saying what holds.
void TestApply::commandRefusalKeepsTheWindow() {
  QFETCH(QByteArray, sudo);
  QFETCH(bool, windowBack);
  const QByteArray schedule("repeat wakepoweron MTWRF 8 0\nrepeat shutdown MTWRFSU 23 30\n");
  StandInProgram run(schedule);
  run.credentials.entry = u"cadencor";
  QTemporaryDir scripts;
  run.processes.instead[{u"sudo", 1}] =
      Script(scripts, "sudo", "printf 'Password: ' >&2; read -r line; " + sudo + "\n");
  QString editedDays;
  QString daysWhenBack;
  QObject scope;
  QTimer::singleShot(0, &scope, [&] {
    QVERIFY(QTest::qWaitForWindowActive(run.toolkit.WindowWidget(WindowMain)));
    run.toolkit.SetText(GadgetWakeDays, u"samedi");
    editedDays = Q(run.toolkit.Text(GadgetWakeDays));
    QTest::mouseClick(Button(run, GadgetApply), Qt::LeftButton);
  });
  // Fires only once the loop waits for the user again, after the run's last message.
  QTimer back;
  back.setInterval(10);
  QObject::connect(&back, &QTimer::timeout, &scope, [&] {
    if (run.dialogs.shown.empty() || run.dialogs.shown.back().kind != u"message") return;
    back.stop();
    daysWhenBack = Q(run.toolkit.Text(GadgetWakeDays));
    QTest::mouseClick(Button(run, GadgetApply), Qt::LeftButton);
  });
  back.start();
  QCOMPARE(RunProgram(run.program), 0);

  QVERIFY(!run.dialogs.shown.empty());
  const ScriptedDialogs::Shown& first = run.dialogs.shown.front();
  if (windowBack) {
    QCOMPARE(first, (ScriptedDialogs::Shown{u"message",
                                            u"Programmation non modifiée",
                                            u"pmset a refusé la programmation demandée.\n"
                                            u"Error: badly formatted repeating power event",
                                            {}}));
    QCOMPARE(daysWhenBack, editedDays);
    // The second press: the edits sent, and this time taken.
    QCOMPARE(run.dialogs.shown.back().title, std::u16string(u"Programmation enregistrée"));
    QCOMPARE(run.State(), QByteArray("repeat wakepoweron S 8 0\nrepeat shutdown MTWRFSU 23 30\n"));
  } else {
    QCOMPARE(run.dialogs.shown.size(), std::size_t{1});
    QCOMPARE(first.title, std::u16string(u"Programmation non appliquée"));
    QVERIFY(daysWhenBack.isEmpty());
    QCOMPARE(run.State(), QByteArray("repeat wakepoweron MTWRF 8 0\n"));
    QCOMPARE(run.processes.started,
             (std::vector<std::u16string>{u"pmset -g sched", u"pmset -g sched",
                                          u"sudo -S pmset Repeat wakeorpoweron S 08:00:00 shutdown MTWRFSU 23:30:00",
                                          u"pmset -g sched"}));
  }
}

void TestApply::configFilePasswordMovesToTheStore_data() {
  QTest::addColumn<QString>("filePassword");
  QTest::addColumn<bool>("storeWritable");
  QTest::addColumn<bool>("fileStays");
  QTest::addColumn<QStringList>("stored");  // what the store was given, in order
  QTest::newRow("taken by sudo: into the store, the file erased")
      << QStringLiteral("cadencor") << true << false << QStringList{QStringLiteral("cadencor")};
  QTest::newRow("taken by sudo, the store cannot save it: the file stays")
      << QStringLiteral("cadencor") << false << true << QStringList();
  // A refused one is not moved: the password typed in its place is what the store keeps.
  QTest::newRow("refused by sudo: the typed one is saved, the file left as it is")
      << QStringLiteral("old") << true << true << QStringList{QStringLiteral("cadencor")};
}

void TestApply::configFilePasswordMovesToTheStore() {
  QFETCH(QString, filePassword);
  QFETCH(bool, storeWritable);
  QFETCH(bool, fileStays);
  QFETCH(QStringList, stored);
  StandInProgram run("repeat sleep S 12 0\n");
  run.credentials.writable = storeWritable;
  run.dialogs.answers = {u"cadencor"};
  QVERIFY(QDir(run.dir.path()).mkpath(QStringLiteral("support/pmset")));
  QByteArray scrambled;
  for (const QChar c : filePassword) scrambled.append(char(c.unicode() ^ DefaultConfigMask)).append('\0');
  QFile config(run.ConfigPath());
  QVERIFY(config.open(QIODevice::WriteOnly) && config.write(scrambled) == scrambled.size());
  config.close();
  QTimer::singleShot(0, [&] {
    QVERIFY(QTest::qWaitForWindowActive(run.toolkit.WindowWidget(WindowMain)));
    QTest::mouseClick(dynamic_cast<QPushButton*>(run.toolkit.GadgetWidget(GadgetApply)), Qt::LeftButton);
  });
  QCOMPARE(RunProgram(run.program), 0);
  QCOMPARE(run.processes.started.at(2), std::u16string(u"sudo -S pmset Repeat sleep S 12:00:00"));
  QCOMPARE(QFile::exists(run.ConfigPath()), fileStays);
  QStringList given;
  for (const std::u16string& text : run.credentials.stored) given << QString::fromStdU16String(text);
  QCOMPARE(given, stored);
}

void TestApply::exportsTheWindow_data() {
  QTest::addColumn<QByteArray>("stateFile");
  QTest::addColumn<QString>("change");  // what the user does to the window first
  QTest::addColumn<QString>("answer");  // in the save dialog: "save", "cancel", "missing folder"
  QTest::addColumn<QString>("title");   // of the message shown; "" for none
  QTest::addColumn<QString>("text");
  const QByteArray both("repeat wakepoweron MTWRF 8 0\nrepeat shutdown MTWRFSU 23 30\n");
  QTest::newRow("both rows: the profile is written")
      << both << QString() << QStringLiteral("save") << QString() << QString();
  QTest::newRow("no row ticked") << QByteArray() << QString() << QStringLiteral("save")
                                 << QStringLiteral("Rien à exporter")
                                 << QStringLiteral("Cocher au moins un événement pour l'exporter.");
  QTest::newRow("a ticked power-off row without a type")
      << both << QStringLiteral("no type") << QStringLiteral("save") << QStringLiteral("Type d'arrêt")
      << QStringLiteral("Choisir Suspendre, Redémarrer ou Eteindre pour l'arrêt.");
  QTest::newRow("a ticked row without days")
      << both << QStringLiteral("no days") << QStringLiteral("save") << QStringLiteral("Jours à choisir")
      << QStringLiteral("Choisir les jours de chaque événement coché.");
  QTest::newRow("a time that is no time")
      << both << QStringLiteral("bad time") << QStringLiteral("save") << QStringLiteral("Heure invalide")
      << QStringLiteral("Heure de l'arrêt\u00A0: l'indiquer sous la forme 08:30, de 00:00 à 23:59.");
  QTest::newRow("the dialog cancelled") << both << QString() << QStringLiteral("cancel") << QString() << QString();
  // The save panel asked "replace?"; the file's permissions keep it.
  QTest::newRow("over a read-only file: kept, and said why")
      << both << QString() << QStringLiteral("read-only file") << QStringLiteral("Exportation impossible")
      << QStringLiteral(
             "Le profil n'a pas pu être enregistré\u00A0: le fichier existant est en lecture seule\u00A0; "
             "Cadencor ne le remplace pas.");
  QTest::newRow("a folder that cannot be written")
      << both << QString() << QStringLiteral("missing folder") << QStringLiteral("Exportation impossible")
      << QStringLiteral("Le profil n'a pas pu être enregistré\u00A0: le dossier n'existe pas.");
}

// Only the window's rows go into the file, after the checks "Appliquer" makes; nothing runs.
void TestApply::exportsTheWindow() {
  QFETCH(QByteArray, stateFile);
  QFETCH(QString, change);
  QFETCH(QString, answer);
  QFETCH(QString, title);
  QFETCH(QString, text);
  StandInProgram run(stateFile);
  run.credentials.entry = u"cadencor";
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("Programmation Cadencor.mobileconfig"));
  if (answer == QLatin1String("save")) run.dialogs.savePaths.push_back(path.toStdU16String());
  if (answer == QLatin1String("missing folder")) {
    run.dialogs.savePaths.push_back(folder.filePath(QStringLiteral("missing/profile.mobileconfig")).toStdU16String());
  }
  if (answer == QLatin1String("read-only file")) {
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("the old profile");
    old.close();
    QVERIFY(old.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    run.dialogs.savePaths.push_back(path.toStdU16String());
  }
  const bool refused = !title.isEmpty() && answer == QLatin1String("save");
  QTimer::singleShot(0, [&] {
    QVERIFY(QTest::qWaitForWindowActive(run.toolkit.WindowWidget(WindowMain)));
    if (change == QLatin1String("no type")) run.toolkit.SetText(GadgetOffType, u"");
    if (change == QLatin1String("no days")) run.toolkit.SetText(GadgetWakeDays, u"");
    if (change == QLatin1String("bad time")) {
      auto* edit = run.toolkit.GadgetWidget(GadgetOffTime)->findChild<QLineEdit*>();
      edit->selectAll();
      QTest::keyClicks(edit, QStringLiteral("25:99"));
    }
    QTimer::singleShot(0, [&] {
      ChooseExport(run);
      QTimer::singleShot(0, [&] {
        QTest::mouseClick(dynamic_cast<QPushButton*>(run.toolkit.GadgetWidget(GadgetCancel)), Qt::LeftButton);
      });
    });
  });
  QCOMPARE(RunProgram(run.program), 0);
  // Nothing was run as root, and this Mac's schedule is as it was.
  QCOMPARE(run.processes.started, std::vector<std::u16string>{u"pmset -g sched"});
  QCOMPARE(run.State(), stateFile);
  std::vector<ScriptedDialogs::Shown> expected;
  if (!refused)
    expected.push_back({u"save", u"Exporter un profil de configuration", u"Programmation Cadencor.mobileconfig", {}});
  if (!title.isEmpty()) expected.push_back({u"message", title.toStdU16String(), text.toStdU16String(), {}});
  QCOMPARE(run.dialogs.shown, expected);
  const bool written = answer == QLatin1String("save") && title.isEmpty();
  const bool kept = answer == QLatin1String("read-only file");
  QCOMPARE(FilesIn(folder.path()), written || kept ? QStringList{QFileInfo(path).fileName()} : QStringList());
  if (kept) {
    QFile old(path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("the old profile"));
  }
  if (!written) return;
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray profile = file.readAll();
  QVERIFY(profile.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist"));
  QVERIFY(profile.contains("<key>RepeatingPowerOn</key>") && profile.contains("<key>RepeatingPowerOff</key>"));
  QVERIFY(
      profile.contains("<string>Démarrer ou réactiver\u00A0: jours de la semaine à 08:00\n"
                       "Eteindre\u00A0: tous les jours à 23:30</string>"));
}

void TestApply::twoExportsDifferInTheirUuidsAlone() {
  StandInProgram run("repeat wakepoweron MTWRF 8 0\nrepeat sleep SU 22 15\n");
  QTemporaryDir folder;
  const QString first = folder.filePath(QStringLiteral("first.mobileconfig"));
  const QString second = folder.filePath(QStringLiteral("second.mobileconfig"));
  run.dialogs.savePaths = {first.toStdU16String(), second.toStdU16String()};
  QTimer::singleShot(0, [&] {
    QVERIFY(QTest::qWaitForWindowActive(run.toolkit.WindowWidget(WindowMain)));
    ChooseExport(run);
    ChooseExport(run);
    QTimer::singleShot(0, [&] {
      QTest::mouseClick(dynamic_cast<QPushButton*>(run.toolkit.GadgetWidget(GadgetCancel)), Qt::LeftButton);
    });
  });
  QCOMPARE(RunProgram(run.program), 0);
  const auto read = [](const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  };
  const QString a = read(first);
  const QString b = read(second);
  const QRegularExpression uuid(QStringLiteral("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}"));
  QStringList uuidsA;
  QStringList uuidsB;
  for (const auto& match : uuid.globalMatch(a)) uuidsA << match.captured();
  for (const auto& match : uuid.globalMatch(b)) uuidsB << match.captured();
  uuidsA.removeDuplicates();
  uuidsB.removeDuplicates();
  // The profile's and the payload's, each different from the other and from the other file's.
  QCOMPARE(uuidsA.size(), 2);
  QCOMPARE(uuidsB.size(), 2);
  for (const QString& id : uuidsA) QVERIFY(!uuidsB.contains(id));
  QString sameA = a;
  QString sameB = b;
  QCOMPARE(sameA.replace(uuid, QStringLiteral("UUID")), sameB.replace(uuid, QStringLiteral("UUID")));
  QVERIFY(a.contains(QStringLiteral("<string>sleep</string>")));
}

void TestApply::changedMeanwhileAsksFirst_data() {
  QTest::addColumn<int>("choice");  // in the question; -1: the close box
  QTest::addColumn<bool>("replaced");
  QTest::newRow("Remplacer: the window's schedule applied") << 1 << true;
  QTest::newRow("Revenir: nothing run, the window kept; the next press compares anew") << 0 << false;
  QTest::newRow("the close box: as Revenir") << -1 << false;
}

// The schedule changed in a terminal after the window was built: "Appliquer" reads it again
// and, before writing over it, asks, naming what the Mac now holds.
void TestApply::changedMeanwhileAsksFirst() {
  QFETCH(int, choice);
  QFETCH(bool, replaced);
  StandInProgram run("repeat wakepoweron MTWRF 8 0\n");
  run.credentials.entry = u"cadencor";
  if (choice >= 0) run.dialogs.choices.push_back(choice);
  QObject scope;  // gone before run: a click still pending then is dropped
  QTimer::singleShot(0, &scope, [&] {
    QVERIFY(QTest::qWaitForWindowActive(run.toolkit.WindowWidget(WindowMain)));
    // Set meanwhile, as `pmset repeat shutdown MTWRFSU 23:00:00` in a terminal would.
    run.SetState("repeat wakepoweron MTWRF 8 0\nrepeat shutdown MTWRFSU 23 0\n");
    QTest::mouseClick(Button(run, GadgetApply), Qt::LeftButton);
    QTimer::singleShot(0, &scope, [&] {
      // Still open after Revenir: a second press compares with what the Mac now holds, and runs.
      ClickIfThere(run, GadgetApply);
      // A window given back once more: the user leaves, and the counts below say why.
      QTimer::singleShot(0, &scope, [&] { ClickIfThere(run, GadgetCancel); });
    });
  });
  QCOMPARE(RunProgram(run.program), 0);
  QVERIFY(!run.dialogs.shown.empty());
  const ScriptedDialogs::Shown& question = run.dialogs.shown.front();
  QCOMPARE(question.kind, std::u16string(u"question"));
  QCOMPARE(question.title, std::u16string(u"Programmation modifiée entre-temps"));
  QVERIFY2(question.text.find(u"Eteindre\u00A0: tous les jours à 23:00") != std::u16string::npos,
           qPrintable(QString::fromStdU16String(question.text)));
  QCOMPARE(question.initial, std::u16string(u"Revenir|Remplacer"));
  const std::u16string sudoLine = u"sudo -S pmset Repeat wakeorpoweron MTWRF 08:00:00";
  if (replaced) {
    // "Remplacer" reads once more, and finds what the question named.
    QCOMPARE(run.processes.started, (std::vector<std::u16string>{u"pmset -g sched", u"pmset -g sched",
                                                                 u"pmset -g sched", sudoLine, u"pmset -g sched"}));
  } else {
    // Nothing run at the question: the second press read again, found what it compares with now,
    // asked nothing more and ran once.
    QCOMPARE(run.processes.started, (std::vector<std::u16string>{u"pmset -g sched", u"pmset -g sched",
                                                                 u"pmset -g sched", sudoLine, u"pmset -g sched"}));
    QCOMPARE(std::count_if(run.dialogs.shown.begin(), run.dialogs.shown.end(),
                           [](const ScriptedDialogs::Shown& shown) { return shown.kind == u"question"; }),
             1);
  }
  // The window's schedule is what the Mac holds in the end.
  QCOMPARE(run.State(), QByteArray("repeat wakepoweron MTWRF 8 0\n"));
}

void TestApply::askedUntilWhatItNamesHolds_data() {
  QTest::addColumn<QByteArrayList>("whileAsked");  // the schedule set as each question opens; "" leaves it
  QTest::addColumn<int>("failingRead");            // the pmset read that fails (1 at start-up); 0 for none
  QTest::addColumn<QList<int>>("choices");
  QTest::addColumn<QStringList>("questions");  // each question's title, then the event line it must name
  QTest::addColumn<int>("reads");              // pmset reads before sudo runs, or before the user leaves
  QTest::addColumn<bool>("ran");
  const QString changed = QStringLiteral("Programmation modifiée entre-temps");
  const QString notRead = QStringLiteral("Programmation non relue");
  const QString at23 = QStringLiteral("Eteindre\u00A0: tous les jours à 23:00");
  const QString at22 = QStringLiteral("Suspendre\u00A0: tous les jours à 22:00");
  const QString error = QStringLiteral("pmset: Unable to get the schedule");
  const QByteArray again("repeat wakepoweron MTWRF 8 0\nrepeat sleep MTWRFSU 22 0\n");
  QTest::newRow("changed again while asked, Remplacer twice: asked again, naming the newest")
      << QByteArrayList{again, ""} << 0 << QList<int>{1, 1} << QStringList{changed, at23, changed, at22} << 4 << true;
  QTest::newRow("changed again while asked, then Revenir: nothing run")
      << QByteArrayList{again, ""} << 0 << QList<int>{1, 0} << QStringList{changed, at23, changed, at22} << 3 << false;
  QTest::newRow("the read before the run fails, Remplacer: said, asked, run")
      << QByteArrayList{} << 2 << QList<int>{1} << QStringList{notRead, error} << 2 << true;
  QTest::newRow("the read before the run fails, Revenir: nothing run")
      << QByteArrayList{} << 2 << QList<int>{0} << QStringList{notRead, error} << 2 << false;
  QTest::newRow("the read after Remplacer fails: said and asked again")
      << QByteArrayList{""} << 3 << QList<int>{1, 1} << QStringList{changed, at23, notRead, error} << 3 << true;
}

// What "Remplacer" writes over is what the question named: a schedule changed again while it was
// open is asked about again, and one that cannot be read is said and asked about, never skipped.
void TestApply::askedUntilWhatItNamesHolds() {
  QFETCH(QByteArrayList, whileAsked);
  QFETCH(int, failingRead);
  QFETCH(QList<int>, choices);
  QFETCH(QStringList, questions);
  QFETCH(int, reads);
  QFETCH(bool, ran);
  StandInProgram run("repeat wakepoweron MTWRF 8 0\n");
  run.credentials.entry = u"cadencor";
  for (int choice : choices) run.dialogs.choices.push_back(choice);
  int asked = 0;
  run.dialogs.onQuestion = [&] {
    const qsizetype index = asked++;
    if (index < whileAsked.size() && !whileAsked.at(index).isEmpty()) run.SetState(whileAsked.at(index));
  };
  QTemporaryDir scripts;
  if (failingRead > 0) {
    run.processes.instead[{u"pmset", failingRead}] =
        Script(scripts, "pmset", "echo 'pmset: Unable to get the schedule' >&2; exit 1\n");
  }
  QObject scope;
  QTimer::singleShot(0, &scope, [&] {
    QVERIFY(QTest::qWaitForWindowActive(run.toolkit.WindowWidget(WindowMain)));
    // Set in a terminal after the window was built.
    if (failingRead != 2) run.SetState("repeat wakepoweron MTWRF 8 0\nrepeat shutdown MTWRFSU 23 0\n");
    QTest::mouseClick(Button(run, GadgetApply), Qt::LeftButton);
    // A window given back: the user leaves.
    QTimer::singleShot(0, &scope, [&] { ClickIfThere(run, GadgetCancel); });
  });
  QCOMPARE(RunProgram(run.program), 0);

  QStringList asks;
  for (const ScriptedDialogs::Shown& shown : run.dialogs.shown) {
    if (shown.kind != u"question") continue;
    QCOMPARE(shown.initial, std::u16string(u"Revenir|Remplacer"));
    asks << QString::fromStdU16String(shown.title);
    const QString text = QString::fromStdU16String(shown.text);
    // The line each names, the error or the event, stands alone.
    const QString named = questions.value(asks.size() * 2 - 1);
    QVERIFY2(text.split(QLatin1Char('\n')).contains(named), qPrintable(text));
  }
  QStringList titles;
  for (qsizetype i = 0; i < questions.size(); i += 2) titles << questions.at(i);
  QCOMPARE(asks, titles);
  std::vector<std::u16string> started(static_cast<std::size_t>(reads), u"pmset -g sched");
  if (ran) {
    started.push_back(u"sudo -S pmset Repeat wakeorpoweron MTWRF 08:00:00");
    started.push_back(u"pmset -g sched");
  }
  QCOMPARE(run.processes.started, started);
  // The Mac holds the window's schedule in the end.
  if (ran) QCOMPARE(run.State(), QByteArray("repeat wakepoweron MTWRF 8 0\n"));
}

void TestApply::inputDuringTheWaitIsDropped_data() {
  QTest::addColumn<QString>("given");
  QTest::addColumn<bool>("endsAfterTheRun");
  // Backspace in the wake time field, which the field acts on by itself: through Qt's queue, and
  // typed on the X server, whose input waits in the toolkit's queue while the program only
  // answers the system.
  QTest::newRow("a key posted to the time field") << QStringLiteral("key") << false;
  QTest::newRow("a key typed on the display") << QStringLiteral("typed key") << false;
  QTest::newRow("the close box") << QStringLiteral("close") << false;
  // The system's quit request (the Dock's Quitter, logging out) is kept for the end of the run.
  QTest::newRow("a quit request") << QStringLiteral("quit") << true;
}

// While sudo says nothing for a second and a half, the user gives something to the window: none
// of it is acted on, then or once the run has given the window back, but a quit request, which
// ends the program once the run has said why nothing changed.
void TestApply::inputDuringTheWaitIsDropped() {
  QFETCH(QString, given);
  QFETCH(bool, endsAfterTheRun);
  const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
  if (given == QLatin1String("typed key") && !x11) QSKIP("typed on an X server: run on one");
  StandInProgram run("repeat wakepoweron MTWRF 8 0\n");
  // The waits answer the system, as the program's do.
  const AnsweringWhileWaiting answering(run.processes.Launcher(), run.toolkit);
  run.credentials.entry = u"cadencor";
  QTemporaryDir scripts;
  // Silent, then refused by pmset: the run gives the window back.
  run.processes.instead[{u"sudo", 1}] = Script(scripts, "sudo",
                                               "sleep 1.5; printf 'Password: ' >&2; read -r line; "
                                               "echo 'pmset: Must be run as root to modify settings' >&2; exit 1\n");
  BackspaceCounter givenKeys;
  QCoreApplication::instance()->installEventFilter(&givenKeys);
  BackspaceCounter reachedTheField;
  QObject scope;
  bool openAfterTheRun = false;
  QString timeAfterTheRun;
  const auto field = [&] { return run.toolkit.GadgetWidget(GadgetWakeTime)->findChild<QLineEdit*>(); };
  // Once the run is over and the program back in its loop, the window is still there unless the
  // run ended the program. Whatever the toolkit still held is handed out meanwhile.
  std::function<void()> afterTheRun = [&] {
    if (run.toolkit.Busy()) {
      QTimer::singleShot(50, &scope, afterTheRun);
      return;
    }
    openAfterTheRun = true;
    QTest::qWait(100);
    timeAfterTheRun = field()->text();
    QTest::mouseClick(Button(run, GadgetCancel), Qt::LeftButton);
  };
  run.dialogs.onMessage = [&] { QTimer::singleShot(300, &scope, afterTheRun); };
  // The start-up's read answers the system too: the window may not be there yet.
  std::function<void()> start = [&] {
    QWidget* window = run.toolkit.WindowWidget(WindowMain);
    if (window == nullptr) {
      QTimer::singleShot(20, &scope, start);
      return;
    }
    QVERIFY(QTest::qWaitForWindowActive(window));
    QLineEdit* time = field();
    time->installEventFilter(&reachedTheField);
    time->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(time->hasFocus());
    QTimer::singleShot(500, &scope, [&, window, time] {
      QVERIFY(run.toolkit.Busy());
      if (given == QLatin1String("key")) {
        QCoreApplication::postEvent(time, new QKeyEvent(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier));
        QCoreApplication::postEvent(time, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Backspace, Qt::NoModifier));
      } else if (given == QLatin1String("typed key")) {
        TypeOnTheDisplay("BackSpace");
      } else if (given == QLatin1String("close")) {
        QCoreApplication::postEvent(window, new QCloseEvent);
      } else {
        QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
      }
    });
    // Pressed without taking the focus from the field.
    Button(run, GadgetApply)->click();
  };
  QTimer::singleShot(0, &scope, start);
  QCOMPARE(RunProgram(run.program), 0);
  // The run went to its end, and said so.
  QVERIFY(!run.dialogs.Messages().empty());
  QCOMPARE(run.dialogs.shown.back().title, std::u16string(u"Programmation non modifiée"));
  QCOMPARE(openAfterTheRun, !endsAfterTheRun);
  if (openAfterTheRun) QCOMPARE(timeAfterTheRun, QStringLiteral("08:00"));
  // A key reached the program, and never the field.
  if (given.endsWith(QLatin1String("key"))) QCOMPARE(givenKeys.presses, 1);
  QCOMPARE(reachedTheField.presses, 0);
}

QTEST_MAIN(TestApply)
#include "test_apply.moc"

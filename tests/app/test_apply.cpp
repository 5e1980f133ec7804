// "Appliquer" from start-up on: the schedule the pmset stand-in reports, the window's choices and
// the one sudo call they make, through the sudo and pmset stand-ins as real children.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/identifiers.h"
#include "app/shell.h"
#include "platform/qt/qt_text.h"
#include "platform/sudo_dialect.h"
#include "privilege/password_store.h"
#include "schedule/reader.h"
#include "tests/app/standin_program.h"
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
  void refusedRunKeepsTheWindow_data();
  void refusedRunKeepsTheWindow();
  void configFilePasswordMovesToTheStore_data();
  void configFilePasswordMovesToTheStore();
  void exportsTheWindow_data();
  void exportsTheWindow();
  void twoExportsDifferInTheirUuidsAlone();
};

namespace {

// The "Fichier" menu's entry, chosen as the user would, in the window's own bar.
void ChooseExport(StandInProgram& run) {
  auto* bar = run.toolkit.WindowWidget(WindowMain)->findChild<QMenuBar*>();
  QVERIFY(bar != nullptr && bar->actions().size() == 2);
  QMenu* file = bar->actions().at(1)->menu();
  QCOMPARE(file->title(), QStringLiteral("Fichier"));
  file->actions().first()->trigger();
}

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
      QStringLiteral("Démarrer ou réactiver : jours de la semaine à 08:00 (prochaine fois : demain à 08:00)");
  const QString shutdownLine =
      QStringLiteral("Eteindre : tous les jours à 23:30 (prochaine fois : aujourd'hui à 23:30)");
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
      << QStringLiteral("Suspendre : samedi à 12:00 (prochaine fois : samedi 19 décembre à 12:00)");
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
  // The start-up read, exactly one sudo call with the window's choices, and the read that checks it.
  QCOMPARE(run.processes.started,
           (std::vector<std::u16string>{u"pmset -g sched", sudoLine.toStdU16String(), u"pmset -g sched"}));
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
      QStringLiteral("Démarrer ou réactiver : jours de la semaine à 08:00 (prochaine fois : demain à 08:00)");
  const QString shutdownLine =
      QStringLiteral("Eteindre : tous les jours à 23:30 (prochaine fois : aujourd'hui à 23:30)");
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
      << QStringLiteral("sudo n'a pas répondu à temps : la programmation n'a peut-être pas été modifiée.\n") +
             wakeLine + QLatin1Char('\n') + shutdownLine;
  // No read-back: what the runner said stands.
  QTest::newRow("refused password") << QStringLiteral("refused") << QStringList{both} << QString() << QString();
  QTest::newRow("pmset fails") << QStringLiteral("failed") << QStringList{both} << QString() << QString();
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
  const auto script = [&](const char* name, const char* body) {
    const QString path = scripts.filePath(QLatin1String(name));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(QByteArray("#!/bin/sh\n") + body);
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path.toStdU16String();
  };
  if (course == QLatin1String("first") || course == QLatin1String("old")) {
    qputenv("CADENCOR_PMSET_REPEAT_STORES", course.toLatin1());
  } else if (course == QLatin1String("unreadable")) {
    run.processes.instead[{u"pmset", 2}] = script("pmset", "echo 'pmset: Unable to get the schedule' >&2; exit 1\n");
  } else if (course == QLatin1String("silent sudo")) {
    // Takes the password, then neither answers nor ends for longer than the runner waits.
    run.processes.instead[{u"sudo", 1}] =
        script("sudo", "printf 'Password: ' >&2; read -r line; exec 0<&-; sleep 25\n");
  } else if (course == QLatin1String("refused")) {
    run.credentials.entry = u"wrong";  // then the close box: no more tries
  } else if (course == QLatin1String("failed")) {
    run.processes.instead[{u"sudo", 1}] = script("sudo",
                                                 "printf 'Password: ' >&2; read -r line; "
                                                 "echo 'pmset: Must be run as root to modify settings' >&2; exit 1\n");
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
    QTimer::singleShot(0, &scope, [&] {
      if (QWidget* cancel = run.toolkit.GadgetWidget(GadgetCancel)) {
        QTest::mouseClick(dynamic_cast<QPushButton*>(cancel), Qt::LeftButton);
      }
    });
  });
  QCOMPARE(RunProgram(run.program), 0);
  qunsetenv("CADENCOR_PMSET_REPEAT_STORES");

  QStringList ran;
  for (const std::u16string& line : run.processes.started) ran << QString::fromStdU16String(line);
  QCOMPARE(ran, QStringList{QStringLiteral("pmset -g sched")} + started);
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
                u"Démarrer ou réactiver : lundi à 19:45 (prochaine fois : lundi 21 décembre à 19:45)",
                {}}}));
  QCOMPARE(stateOnRefusal, QByteArray("repeat wake MWF 19 45\n"));
  QCOMPARE(startedOnRefusal, std::size_t{1});
  QCOMPARE(run.processes.started.at(1), std::u16string(u"sudo -S pmset Repeat wake M 19:45:00"));
  QCOMPARE(run.State(), QByteArray("repeat wake M 19 45\n"));
}

void TestApply::refusedRunKeepsTheWindow_data() {
  QTest::addColumn<QString>("remembered");    // the store's entry at start; "" for none
  QTest::addColumn<QStringList>("answers");   // typed in the password dialogs, "" the close box
  QTest::addColumn<QStringList>("firstRun");  // what the refused run showed
  const QString ask = QStringLiteral("password");
  const QString wrong = QStringLiteral("Mot de passe erroné");
  const QString unchanged = QStringLiteral("La programmation n'a pas été modifiée.");
  QTest::newRow("password dialog closed")
      << QString() << QStringList{QString(), QStringLiteral("cadencor")} << QStringList{ask, unchanged};
  QTest::newRow("three passwords refused")
      << QString()
      << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("cadencor")}
      << QStringList{ask, wrong, ask, wrong, ask, unchanged + QStringLiteral("\nsudo: 3 incorrect password attempts")};
  // The stale one is sent once; after the refused run the next press asks at once.
  QTest::newRow("remembered password refused, then the dialog closed")
      << QStringLiteral("stale") << QStringList{QString(), QStringLiteral("cadencor")}
      << QStringList{wrong, ask, unchanged};
}

// A run that pmset never saw: the message, then the window as the user left it, edits and all.
// The next "Appliquer" asks for the password, sends the edits, and only then is a typed one kept.
void TestApply::refusedRunKeepsTheWindow() {
  QFETCH(QString, remembered);
  QFETCH(QStringList, answers);
  QFETCH(QStringList, firstRun);
  StandInProgram run("repeat wakepoweron MTWRF 8 0\nrepeat shutdown MTWRFSU 23 30\n");
  if (!remembered.isEmpty()) run.credentials.entry = remembered.toStdU16String();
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
           (std::vector<std::u16string>{
               u"pmset -g sched", u"sudo -S pmset Repeat wakeorpoweron S 08:00:00 restart MTWRFSU 23:30:00",
               u"sudo -S pmset Repeat wakeorpoweron S 08:00:00 restart MTWRFSU 23:30:00", u"pmset -g sched"}));
  QCOMPARE(run.State(), QByteArray("repeat wakepoweron S 8 0\nrepeat restart MTWRFSU 23 30\n"));
  QCOMPARE(run.credentials.stored, std::vector<std::u16string>{u"cadencor"});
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
  QCOMPARE(run.processes.started.at(1), std::u16string(u"sudo -S pmset Repeat sleep S 12:00:00"));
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
      << QStringLiteral("Indiquer l'heure sous la forme 08:30, de 00:00 à 23:59.");
  QTest::newRow("the dialog cancelled") << both << QString() << QStringLiteral("cancel") << QString() << QString();
  QTest::newRow("a folder that cannot be written")
      << both << QString() << QStringLiteral("missing folder") << QStringLiteral("Exportation impossible")
      << QStringLiteral("Le profil n'a pas pu être enregistré : No such file or directory");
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
  QCOMPARE(FilesIn(folder.path()), written ? QStringList{QFileInfo(path).fileName()} : QStringList());
  if (!written) return;
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray profile = file.readAll();
  QVERIFY(profile.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist"));
  QVERIFY(profile.contains("<key>RepeatingPowerOn</key>") && profile.contains("<key>RepeatingPowerOff</key>"));
  QVERIFY(
      profile.contains("<string>Démarrer ou réactiver : jours de la semaine à 08:00\n"
                       "Eteindre : tous les jours à 23:30</string>"));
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

QTEST_MAIN(TestApply)
#include "test_apply.moc"

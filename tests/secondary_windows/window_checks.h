// Checks and steps both information windows' tests share: placement, style, background, and
// opening a window from the application menu.
#pragma once

#include <QColor>
#include <QPoint>
#include <QSize>
#include <QTest>
#include <QWidget>

#include "app/shell.h"
#include "tests/support/test_program.h"

namespace cadencor::testing {

// Chooses a menu entry as the user would and gives the window it opened, once it has the focus.
inline ObjectId ChooseMenu(TestProgram& t, ObjectId item) {
  const ObjectId before = t.toolkit.ActiveWindow();
  [&] { QVERIFY(DispatchEvent(t.program, {EventKindMenu, item, GadgetEventAction})); }();
  [&] { QTRY_VERIFY(t.toolkit.ActiveWindow() != before); }();
  return t.toolkit.ActiveWindow();
}

// Outer frame at framePos on the main screen, a fixed content area of contentSize, an empty
// title and a close button only.
inline void CheckPlacementAndStyle(QWidget* frame, QWidget* content, QPoint framePos, QSize contentSize) {
  QVERIFY(frame);
  QVERIFY(content);
  QVERIFY(frame->isVisible());
  QCOMPARE(frame->frameGeometry().topLeft(), framePos);
  QCOMPARE(content->size(), contentSize);
  QCOMPARE(frame->minimumSize(), frame->maximumSize());
  QCOMPARE(frame->size(), contentSize);
  QCOMPARE(frame->windowTitle(), QString());
  const Qt::WindowFlags flags = frame->windowFlags();
  QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
  QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
  QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
  QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
}

// The colour a window paints where no gadget covers it.
inline QColor PixelAt(QWidget* widget, QPoint at) { return widget->grab().toImage().pixelColor(at); }

}  // namespace cadencor::testing

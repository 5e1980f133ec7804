#include "platform/qt/qt_toolkit.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStyleHints>
#include <QToolButton>

#include <algorithm>

#include "platform/qt/qt_accessible.h"
#include "platform/qt/qt_gadgets.h"
#include "platform/qt/qt_text.h"

namespace cadencor {

QtToolkit::QtToolkit(const Platform& platform)
    : menuBarStyle_(platform.menuBar), fitCheckBoxLabels_(platform.fitCheckBoxLabels) {
  QApplication::setQuitOnLastWindowClosed(false);
  InstallAccessibleInterfaces();
  SetTimeFieldsAreSpinBoxes(platform.timeFieldIsSpinBox);
  SetChoiceBoxesHaveValue(platform.choiceBoxHasValue);
  quitFilter_ = new QuitFilter(*this);
  QCoreApplication::instance()->installEventFilter(quitFilter_);
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
  // A change of appearance while the program runs: the palette changes with it, which the link
  // texts follow; where Qt says so apart, they follow that too.
  QObject::connect(QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, quitFilter_, [this] {
    for (const auto& [id, widget] : gadgets_) {
      if (auto* link = dynamic_cast<LinkText*>(widget)) link->Recolour();
    }
  });
#endif
  if (platform.workInBundleContents) {
    // The bundle's Contents folder is the working directory of a run.
    QDir::setCurrent(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
  }
}

QtToolkit::~QtToolkit() {
  End();
  delete quitFilter_;
}

void QtToolkit::Post(const Event& event) {
  // While the program works, the loop is stopped and nothing but a quit request waits for it: a
  // close box clicked meanwhile is not acted on afterwards either. Nor is anything from a window
  // that a dialog covers.
  const bool quit = event.kind == EventKindMenu && event.object == MenuItemQuit;
  if (!quit && (busy_ || FromBlocked(event))) return;
  if (event.kind == EventKindGadget) {
    const auto window = gadgetWindow_.find(event.object);
    if (window != gadgetWindow_.end()) lastEventWindow_ = window->second;
  }
  queue_.push_back(event);
  if (waiting_ != nullptr) waiting_->quit();
}

bool QtToolkit::FromBlocked(const Event& event) const {
  switch (event.kind) {
    case EventKindGadget: {
      const QWidget* widget = GadgetWidget(event.object);
      const auto owner = gadgetWindow_.find(event.object);
      const auto window = owner != gadgetWindow_.end() ? windows_.find(owner->second) : windows_.end();
      return widget == nullptr || !widget->isEnabled() || (window != windows_.end() && window->second.covered);
    }
    case EventKindClose: {
      const auto window = windows_.find(event.object);
      return window != windows_.end() && window->second.covered;
    }
    case EventKindMenu:
      return QApplication::activeModalWidget() != nullptr;
    default:
      return false;
  }
}

void QtToolkit::SetCoveredByDialog(ObjectId window, bool covered) {
  const auto it = windows_.find(window);
  if (it == windows_.end()) return;
  it->second.covered = covered;
  Block(it->second);
}

void QtToolkit::Block(Window& window) {
  const bool blocked = window.covered;
  if (blocked == !window.content->isEnabled()) return;
  if (blocked) {
    // Disabling takes the focus away from what had it; it comes back with the window.
    QWidget* focus = window.frame->focusWidget();
    window.focus =
        focus != nullptr && (focus == window.content || window.content->isAncestorOf(focus)) ? focus : nullptr;
  }
  window.content->setEnabled(!blocked);
  if (window.menuBar != nullptr) window.menuBar->setEnabled(!blocked);
  if (!blocked && window.focus != nullptr) {
    if (window.focus->isEnabled()) window.focus->setFocus(Qt::OtherFocusReason);
    window.focus = nullptr;
  }
}

ObjectId QtToolkit::ChooseId(ObjectId requested) {
  if (requested != AutoId) return requested;
  return nextId_++;
}

QWidget* QtToolkit::WindowWidget(ObjectId window) const {
  const auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : it->second.frame;
}

QWidget* QtToolkit::ContentWidget(ObjectId window) const { return Content(window); }

QWidget* QtToolkit::Content(ObjectId window) const {
  const auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : it->second.content;
}

QWidget* QtToolkit::GadgetWidget(ObjectId gadget) const {
  const auto it = gadgets_.find(gadget);
  return it == gadgets_.end() ? nullptr : it->second;
}

std::vector<QWidget*> QtToolkit::GadgetWidgets(ObjectId window) const {
  std::vector<QWidget*> widgets;
  for (const auto& [gadget, owner] : gadgetWindow_) {
    if (owner == window) widgets.push_back(GadgetWidget(gadget));
  }
  return widgets;
}

template <typename W>
W* QtToolkit::Gadget(ObjectId gadget) const {
  return dynamic_cast<W*>(GadgetWidget(gadget));
}

namespace {

// The boxes are laid out for the Mac's system font; wider Linux fonts shrink a little rather
// than lose the end of the label.
void FitLabel(QCheckBox* box) {
  QFont font = box->font();
  while (box->sizeHint().width() > box->width() && font.pointSizeF() > 7.0) {
    font.setPointSizeF(font.pointSizeF() - 0.5);
    box->setFont(font);
  }
}

QRect AvailableArea(const QSize& fallback) {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : QRect(QPoint(0, 0), fallback);
}

}  // namespace

QPoint KeptIn(const QRect& area, const QRect& outer) {
  // As far as it must to stay on the area, no further; a window larger than the area keeps its
  // top-left corner, with its title bar, on it.
  const int x = std::max(area.x(), std::min(outer.x(), area.x() + area.width() - outer.width()));
  const int y = std::max(area.y(), std::min(outer.y(), area.y() + area.height() - outer.height()));
  return {x, y};
}

QPoint CentredIn(const QRect& area, const QRect& outer) {
  // A window larger than the area keeps its top-left corner, with its menu bar and title bar, on it.
  return {area.x() + std::max(0, (area.width() - outer.width()) / 2),
          area.y() + std::max(0, (area.height() - outer.height()) / 2)};
}

ObjectId QtToolkit::OpenWindow(ObjectId id, const Rect& frame, bool centred, const std::u16string& title, bool shown) {
  if (id != AutoId && windows_.count(id) != 0) return NoWindow;
  const ObjectId window = ChooseId(id);
  Window w;
  // A combo box's list may still be the active window when its choice opens this one.
  w.opener = ActiveWindow() != NoWindow ? ActiveWindow() : lastEventWindow_;
  w.centred = centred;
  w.frame = new WindowFrame(*this, window);
  w.frame->setWindowTitle(Q(title));
  w.content = new QWidget(w.frame);
  w.content->setGeometry(0, 0, frame.w, frame.h);
  w.content->setFixedSize(frame.w, frame.h);
  w.frame->setFixedSize(frame.w, frame.h);
  // A centred window is placed by ShowWindow, once its size is final.
  if (!centred) {
    const QRect area = AvailableArea({frame.w, frame.h});
    w.frame->move(KeptIn(area, QRect(area.x() + frame.x, area.y() + frame.y, frame.w, frame.h)));
  }
  windows_[window] = w;
  if (shown) ShowWindow(window);
  return window;
}

void QtToolkit::SetDialogButtons(ObjectId window, ObjectId defaultButton, ObjectId escapeButton) {
  const auto it = windows_.find(window);
  if (it == windows_.end()) return;
  it->second.frame->setWindowModality(Qt::ApplicationModal);
  it->second.defaultButton = defaultButton;
  it->second.escapeButton = escapeButton;
  if (auto* button = Gadget<QPushButton>(defaultButton)) button->setDefault(true);
}

void QtToolkit::SetPanel(ObjectId window) {
  const auto it = windows_.find(window);
  if (it == windows_.end()) return;
  it->second.escapeCloses = true;
  it->second.frame->setProperty(PanelProperty, true);
}

bool QtToolkit::DialogKey(ObjectId window, int key) {
  const auto it = windows_.find(window);
  if (it == windows_.end()) return false;
  if (key == Qt::Key_Escape && it->second.escapeCloses) {
    Post({EventKindClose, window, GadgetEventAction});
    return true;
  }
  ObjectId pressed = NoWindow;
  if (key == Qt::Key_Return || key == Qt::Key_Enter) pressed = it->second.defaultButton;
  if (key == Qt::Key_Escape) pressed = it->second.escapeButton;
  auto* button = Gadget<QPushButton>(pressed);
  if (button == nullptr) return false;
  button->click();  // does nothing while the button is disabled
  return true;
}

void QtToolkit::ShowWindow(ObjectId window) {
  const auto it = windows_.find(window);
  if (it == windows_.end()) return;
  QWidget* frame = it->second.frame;
  // Centred at its final size, a bar in the window included, before it goes on the screen: a
  // window moved once mapped is seen to jump.
  if (it->second.centred) frame->move(CentredIn(AvailableArea(frame->size()), frame->frameGeometry()));
  frame->show();
  // Measuring a label loads its font: done once the window is on its way to the screen, before
  // its first frame is drawn, which needs that font anyway.
  if (fitCheckBoxLabels_) {
    for (QCheckBox* box : it->second.content->findChildren<QCheckBox*>()) FitLabel(box);
  }
  // Once shown, the frame's decorations may be known, as on macOS: centre the whole window, title
  // bar included, or keep it all on the screen where it was placed (a small screen, a scale of
  // 2). An X11 window manager adds them later; the window stays where it was put.
  const QRect outer = frame->frameGeometry();
  const QRect area = AvailableArea(frame->size());
  const QPoint wanted = it->second.centred ? CentredIn(area, outer) : KeptIn(area, outer);
  if (wanted != outer.topLeft()) frame->move(wanted);
  frame->raise();
  frame->activateWindow();
}

void QtToolkit::CloseWindow(ObjectId window) {
  const auto it = windows_.find(window);
  if (it == windows_.end()) return;
  const bool wasActive = QApplication::activeWindow() == it->second.frame;
  const ObjectId opener = it->second.opener;
  for (auto g = gadgetWindow_.begin(); g != gadgetWindow_.end();) {
    if (g->second == window) {
      gadgets_.erase(g->first);
      g = gadgetWindow_.erase(g);
    } else {
      ++g;
    }
  }
  if (it->second.menuBar != nullptr) {
    appMenu_ = nullptr;  // goes with the window's own bar
    quitAction_ = nullptr;
  }
  delete it->second.frame;
  windows_.erase(it);
  if (!wasActive) return;
  const auto back = windows_.find(opener);
  if (back != windows_.end() && back->second.frame->isVisible()) {
    back->second.frame->raise();
    back->second.frame->activateWindow();
  }
}

ObjectId QtToolkit::ActiveWindow() {
  const QWidget* active = QApplication::activeWindow();
  for (const auto& [id, w] : windows_) {
    if (w.frame == active) return id;
  }
  return NoWindow;
}

void QtToolkit::SetWindowBackground(ObjectId window, Rgb colour) {
  QWidget* content = Content(window);
  if (content == nullptr) return;
  QPalette palette = content->palette();
  const QColor background(colour.red, colour.green, colour.blue);
  palette.setColor(QPalette::Window, background);
  // A fixed background comes with its fixed text colour: the palette's would be white on white in
  // a dark appearance.
  const QColor text = TextColourOn(background);
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::WindowText, text);
    palette.setColor(group, QPalette::Text, text);
  }
  content->setPalette(palette);
  content->setAutoFillBackground(true);
}

void QtToolkit::FitMenuBar(Window& window) {
  if (window.menuBar == nullptr) return;
  const QSize content = window.content->size();
  const int height = window.menuBar->sizeHint().height();
  window.menuBar->setGeometry(0, 0, content.width(), height);
  window.content->move(0, height);
  window.frame->setFixedSize(content.width(), content.height() + height);
}

void QtToolkit::CreateMenuBar(ObjectId menu, ObjectId window, const std::u16string& appMenuTitle,
                              const std::u16string& quitText) {
  (void)menu;
  const auto it = windows_.find(window);
  if (it == windows_.end() || appMenu_ != nullptr) return;
  const bool shared = menuBarStyle_ == MenuBarStyle::SharedWithRoles;
  if (shared) {
    // One bar without parent is shared by every window, so it stays while an About window is active.
    sharedMenuBar_ = new QMenuBar(nullptr);
    appMenu_ = sharedMenuBar_->addMenu(Q(appMenuTitle));
  } else {
    // No application menu here: the window gets a bar of its own above its content.
    it->second.menuBar = new QMenuBar(it->second.frame);
    appMenu_ = it->second.menuBar->addMenu(Q(appMenuTitle));
  }
  // Only the three entries below move by role; Qt's guess from a title must move nothing else.
  appMenu_->menuAction()->setMenuRole(QAction::NoRole);
  quitAction_ = appMenu_->addAction(Q(quitText));
  quitAction_->setMenuRole(QAction::QuitRole);
  quitAction_->setShortcut(QKeySequence::Quit);
  quitAction_->setShortcutContext(Qt::ApplicationShortcut);
  QObject::connect(quitAction_, &QAction::triggered, quitAction_, [this] {
    Post({EventKindMenu, MenuItemQuit, GadgetEventAction});
  });
  if (!shared) {
    appMenu_->insertSeparator(quitAction_)->setMenuRole(QAction::NoRole);
    it->second.menuBar->show();
    FitMenuBar(it->second);
  }
}

void QtToolkit::RegisterMenuItem(ObjectId menu, AppMenuEntry entry, ObjectId item, const std::u16string& text) {
  (void)menu;
  if (appMenu_ == nullptr) return;
  auto* action = new QAction(Q(text), appMenu_);
  if (entry == AppMenuEntry::About) {
    action->setMenuRole(QAction::AboutRole);
  } else {
    action->setMenuRole(QAction::PreferencesRole);
    action->setShortcut(QKeySequence::Preferences);
  }
  QObject::connect(action, &QAction::triggered, action, [this, item] {
    Post({EventKindMenu, item, GadgetEventAction});
  });
  QAction* before = quitAction_;
  if (menuBarStyle_ == MenuBarStyle::InWindow) {
    const QList<QAction*> actions = appMenu_->actions();
    before = actions.at(actions.size() - 2);  // the separator above Quit
  }
  appMenu_->insertAction(before, action);
}

void QtToolkit::AddMenu(ObjectId menu, const std::u16string& title, ObjectId item, const std::u16string& text, char key,
                        bool shift) {
  (void)menu;
  // The application menu's bar: the shared one, or the main window's own.
  auto* bar = appMenu_ != nullptr ? qobject_cast<QMenuBar*>(appMenu_->parent()) : nullptr;
  if (bar == nullptr) return;
  QMenu* added = nullptr;
  for (QAction* entry : bar->actions()) {
    if (entry->menu() != nullptr && entry->menu() != appMenu_ && entry->text() == Q(title)) added = entry->menu();
  }
  if (added == nullptr) {
    added = bar->addMenu(Q(title));
    added->menuAction()->setMenuRole(QAction::NoRole);
  }
  auto* action = added->addAction(Q(text));
  action->setMenuRole(QAction::NoRole);
  // Qt reads Ctrl as Command on macOS.
  // Qt's letter keys are their ASCII codes.
  const QKeySequence shortcut((shift ? Qt::CTRL | Qt::SHIFT : Qt::CTRL) | static_cast<Qt::Key>(key));
  action->setShortcut(shortcut);
  menuShortcuts_.push_back(shortcut);
  action->setShortcutContext(Qt::ApplicationShortcut);
  QObject::connect(action, &QAction::triggered, action, [this, item] {
    Post({EventKindMenu, item, GadgetEventAction});
  });
}

bool QtToolkit::IsMenuShortcut(const QKeyEvent& event) const {
  const QKeySequence pressed(event.keyCombination());
  return std::find(menuShortcuts_.begin(), menuShortcuts_.end(), pressed) != menuShortcuts_.end();
}

ObjectId QtToolkit::Place(ObjectId window, ObjectId id, QWidget* widget, const Rect& r) {
  const ObjectId gadget = ChooseId(id);
  widget->setGeometry(r.x, r.y, r.w, r.h);
  widget->show();
  gadgets_[gadget] = widget;
  gadgetWindow_[gadget] = window;
  return gadget;
}

ObjectId QtToolkit::CreateButton(ObjectId window, ObjectId id, const Rect& r, const std::u16string& text,
                                 ButtonStyle style) {
  QWidget* content = Content(window);
  if (content == nullptr) return NoWindow;
  auto* button = new QPushButton(Q(text), content);
  button->setAutoDefault(false);
  button->setDefault(false);
  // A bezel other than the rounded one; the macOS style picks it from this property and the height.
  button->setProperty("bezelStyle",
                      style == ButtonStyle::SquareBezel ? QStringLiteral("square") : QStringLiteral("rounded"));
  const ObjectId gadget = Place(window, id, button, r);
  QObject::connect(button, &QPushButton::clicked, button, [this, gadget] {
    Post({EventKindGadget, gadget, GadgetEventAction});
  });
  return gadget;
}

ObjectId QtToolkit::CreateCheckBox(ObjectId window, ObjectId id, const Rect& r, const std::u16string& text) {
  QWidget* content = Content(window);
  if (content == nullptr) return NoWindow;
  const ObjectId gadget = ChooseId(id);
  auto* box = new CheckBox(*this, gadget, Q(text), content);
  Place(window, gadget, box, r);
  // In a window not yet on the screen, ShowWindow fits it.
  if (fitCheckBoxLabels_ && content->isVisible()) FitLabel(box);
  return gadget;
}

ObjectId QtToolkit::CreateText(ObjectId window, ObjectId id, const Rect& r, const std::u16string& text) {
  QWidget* content = Content(window);
  if (content == nullptr) return NoWindow;
  auto* label = new QLabel(Q(text), content);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label->setTextFormat(Qt::PlainText);
  return Place(window, id, label, r);
}

ObjectId QtToolkit::CreateComboBox(ObjectId window, ObjectId id, const Rect& r) {
  QWidget* content = Content(window);
  if (content == nullptr) return NoWindow;
  const ObjectId gadget = ChooseId(id);
  auto* box = new ChoiceBox(*this, gadget, content);
  return Place(window, gadget, box, r);
}

ObjectId QtToolkit::CreateTimeField(ObjectId window, ObjectId id, const Rect& r, const std::u16string& laterName,
                                    const std::u16string& earlierName) {
  QWidget* content = Content(window);
  if (content == nullptr) return NoWindow;
  const ObjectId gadget = ChooseId(id);
  auto* field = new TimeField(*this, gadget, r, content);
  field->up->setAccessibleName(Q(laterName));
  field->down->setAccessibleName(Q(earlierName));
  return Place(window, gadget, field, r);
}

ObjectId QtToolkit::CreateLinkText(ObjectId window, ObjectId id, const Rect& r, const std::u16string& text) {
  QWidget* content = Content(window);
  if (content == nullptr) return NoWindow;
  const ObjectId gadget = ChooseId(id);
  auto* link = new LinkText(*this, gadget, Q(text), content);
  link->setTextFormat(Qt::PlainText);
  link->setTextInteractionFlags(Qt::TextSelectableByMouse);
  link->setAutoFillBackground(false);
  link->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  link->Recolour();  // black, or the palette's text on a dark window; again at each change of appearance
  link->setCursor(Qt::PointingHandCursor);
  return Place(window, gadget, link, r);
}

void QtToolkit::AddItem(ObjectId gadget, const std::u16string& text) {
  auto* box = Gadget<QComboBox>(gadget);
  if (box == nullptr) return;
  const ProgramChange change(*this);
  const int selected = box->currentIndex();
  box->addItem(Q(text));
  box->setCurrentIndex(selected);  // Qt selects the first item of an empty box: appending selects nothing
}

void QtToolkit::AddCommandItem(ObjectId gadget, const std::u16string& text) {
  auto* box = Gadget<ChoiceBox>(gadget);
  if (box == nullptr) return;
  AddItem(gadget, text);
  box->MarkCommandItem(box->count() - 1);
}

void QtToolkit::InsertItem(ObjectId gadget, int index, const std::u16string& text) {
  auto* box = Gadget<QComboBox>(gadget);
  if (box == nullptr) return;
  const ProgramChange change(*this);
  const int selected = box->currentIndex();
  box->insertItem(index, Q(text));
  // The selection follows its item; an empty box selects nothing either.
  box->setCurrentIndex(selected < 0 ? -1 : selected + (index <= selected ? 1 : 0));
}

void QtToolkit::SetItemText(ObjectId gadget, int index, const std::u16string& text) {
  const ProgramChange change(*this);
  if (auto* box = Gadget<QComboBox>(gadget)) box->setItemText(index, Q(text));
}

void QtToolkit::SetText(ObjectId gadget, const std::u16string& text) {
  const ProgramChange change(*this);
  QWidget* widget = GadgetWidget(gadget);
  if (auto* box = dynamic_cast<QComboBox*>(widget)) {
    box->setCurrentIndex(text.empty() ? -1 : box->findText(Q(text), Qt::MatchExactly | Qt::MatchCaseSensitive));
  } else if (auto* field = dynamic_cast<TimeField*>(widget)) {
    field->edit->setText(Q(text));
  } else if (auto* button = dynamic_cast<QAbstractButton*>(widget)) {
    button->setText(Q(text));
  } else if (auto* label = dynamic_cast<QLabel*>(widget)) {
    label->setText(Q(text));
  }
}

std::u16string QtToolkit::Text(ObjectId gadget) {
  QWidget* widget = GadgetWidget(gadget);
  if (auto* box = dynamic_cast<QComboBox*>(widget)) {
    return box->currentIndex() < 0 ? std::u16string() : box->currentText().toStdU16String();
  }
  if (auto* field = dynamic_cast<TimeField*>(widget)) return field->edit->text().toStdU16String();
  if (auto* button = dynamic_cast<QAbstractButton*>(widget)) return button->text().toStdU16String();
  if (auto* label = dynamic_cast<QLabel*>(widget)) return label->text().toStdU16String();
  return {};
}

void QtToolkit::SetChecked(ObjectId gadget, bool checked) {
  const ProgramChange change(*this);
  if (auto* box = Gadget<QCheckBox>(gadget)) box->setChecked(checked);
}

bool QtToolkit::Checked(ObjectId gadget) {
  const auto* box = Gadget<QCheckBox>(gadget);
  return box != nullptr && box->isChecked();
}

void QtToolkit::SetEnabled(ObjectId gadget, bool enabled) {
  if (QWidget* widget = GadgetWidget(gadget)) widget->setEnabled(enabled);
}

bool QtToolkit::Enabled(ObjectId gadget) {
  // The gadget's own state, whether or not its window is blocked for a while.
  const QWidget* widget = GadgetWidget(gadget);
  return widget != nullptr && widget->isEnabledTo(widget->parentWidget());
}

void QtToolkit::SetTextColour(ObjectId gadget, Rgb colour) {
  QWidget* widget = GadgetWidget(gadget);
  if (widget == nullptr) return;
  QPalette palette = widget->palette();
  const QColor c(colour.red, colour.green, colour.blue);
  palette.setColor(QPalette::WindowText, c);
  palette.setColor(QPalette::Text, c);
  palette.setColor(QPalette::ButtonText, c);
  widget->setPalette(palette);
}

void QtToolkit::SetFont(ObjectId gadget, const std::u16string& family, int points) {
  QWidget* widget = GadgetWidget(gadget);
  if (widget == nullptr) return;
  QFont font;
  if (QFontDatabase::families().contains(Q(family), Qt::CaseInsensitive)) {
    font = QFont(Q(family));
  } else {
    font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  }
  font.setPointSize(points);
  font.setWeight(QFont::Normal);
  font.setItalic(false);
  widget->setFont(font);
}

void QtToolkit::SetAccessibleName(ObjectId gadget, const std::u16string& name) {
  QWidget* widget = GadgetWidget(gadget);
  if (widget == nullptr) return;
  widget->setAccessibleName(Q(name));
  if (auto* field = dynamic_cast<TimeField*>(widget)) field->edit->setAccessibleName(Q(name));
}

void QtToolkit::SetAccessibleDescription(ObjectId gadget, const std::u16string& description) {
  QWidget* widget = GadgetWidget(gadget);
  if (widget == nullptr) return;
  widget->setAccessibleDescription(Q(description));
  if (auto* field = dynamic_cast<TimeField*>(widget)) field->edit->setAccessibleDescription(Q(description));
}

void QtToolkit::SetWindowAccessibleName(ObjectId window, const std::u16string& name) {
  if (QWidget* frame = WindowWidget(window)) frame->setAccessibleName(Q(name));
}

void QtToolkit::SetReadingOrder(ObjectId window) {
  QWidget* content = Content(window);
  if (content == nullptr) return;
  // A screen reader goes through a widget's children in the order of children(), which raise()
  // changes: raising each in reading order leaves them in that order. The gadgets do not overlap,
  // so what is drawn stays the same.
  QList<QWidget*> gadgets = content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  std::stable_sort(gadgets.begin(), gadgets.end(), [](const QWidget* a, const QWidget* b) {
    return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
  });
  for (QWidget* gadget : gadgets) gadget->raise();
}

void QtToolkit::SetTabOrder(const std::vector<ObjectId>& gadgets) {
  for (std::size_t i = 1; i < gadgets.size(); ++i) {
    QWidget* before = GadgetWidget(gadgets[i - 1]);
    QWidget* after = GadgetWidget(gadgets[i]);
    if (before != nullptr && after != nullptr) QWidget::setTabOrder(before, after);
  }
}

void QtToolkit::SetFocus(ObjectId gadget) {
  if (QWidget* widget = GadgetWidget(gadget)) widget->setFocus(Qt::OtherFocusReason);
}

void QtToolkit::SetWindowFocus(ObjectId window) {
  QWidget* content = Content(window);
  if (content == nullptr) return;
  // Otherwise Qt gives the focus to the first gadget that takes it when the window is activated.
  content->setFocusPolicy(Qt::ClickFocus);
  content->setFocus(Qt::OtherFocusReason);
}

void QtToolkit::SetBusy(bool busy) {
  if (busy == busy_) return;
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The program handles no events of its own while it works: the window system must have the
    // change now. What was given before the work began is handled as it comes.
    QGuiApplication::sync();
    busy_ = true;
    return;
  }
  // What the user gave while the program answered the system waits in Qt's queue: handed out
  // now, while the filter still drops it, so that none of it lands on the window or a dialog
  // afterwards. Timers wait for the loop. (A wait that never answered left nothing queued.)
  if (answeredWhileBusy_) {
    QGuiApplication::sync();
    // X11's held-back input goes out only when the event dispatcher is woken, and what woke it
    // last may be long past: woken here, it hands that input out now rather than at the next
    // event from the window system, when the filter no longer drops it.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->wakeUp();
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::X11ExcludeTimers);
    answeredWhileBusy_ = false;
  }
  busy_ = false;
  QApplication::restoreOverrideCursor();
  QGuiApplication::sync();
}

void QtToolkit::Answer() {
  if (answering_) return;
  answering_ = true;
  if (busy_) answeredWhileBusy_ = true;
  // Paint, the window system's and D-Bus's requests, timers; the user's input stays queued, and
  // SetBusy(false) drops it.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  answering_ = false;
}

Event QtToolkit::WaitEvent() {
  // Qt's own loop runs until one of our widgets queues an event: no timer, nothing polled.
  while (queue_.empty()) {
    QEventLoop loop;
    waiting_ = &loop;
    loop.exec();
    waiting_ = nullptr;
  }
  const Event event = queue_.front();
  queue_.pop_front();
  return event;
}

void QtToolkit::End() {
  SetBusy(false);
  gadgets_.clear();
  gadgetWindow_.clear();
  for (auto& [id, w] : windows_) delete w.frame;
  windows_.clear();
  delete sharedMenuBar_;
  sharedMenuBar_ = nullptr;
  appMenu_ = nullptr;
  quitAction_ = nullptr;
  queue_.clear();
}

}  // namespace cadencor

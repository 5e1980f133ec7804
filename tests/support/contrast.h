// How readable a window's texts are, measured on its pixels: for each text, the colour it sits on
// (the most frequent in its place) against the one of its pixels that stands out most from it,
// as WCAG 2.1 counts contrast. And the palettes macOS gives Qt in its light and dark appearances.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace cadencor::testing {

// The system palette as Qt's macOS theme makes it from the appearance's colours: the window's
// background for buttons too, labels drawn at 85% opacity, as AppKit's label colour is.
inline QPalette MacPalette(bool dark) {
  const QColor window = dark ? QColor(50, 50, 50) : QColor(236, 236, 236);
  const QColor base = dark ? QColor(30, 30, 30) : QColor(255, 255, 255);
  const QColor button = window;
  const QColor label = dark ? QColor(255, 255, 255, 217) : QColor(0, 0, 0, 217);
  const QColor faint = dark ? QColor(255, 255, 255, 64) : QColor(0, 0, 0, 64);
  QPalette palette(button, window);
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::Window, window);
    palette.setColor(group, QPalette::WindowText, label);
    palette.setColor(group, QPalette::Base, base);
    palette.setColor(group, QPalette::AlternateBase, dark ? QColor(40, 40, 40) : QColor(244, 245, 245));
    palette.setColor(group, QPalette::Text, label);
    palette.setColor(group, QPalette::Button, button);
    palette.setColor(group, QPalette::ButtonText, label);
    palette.setColor(group, QPalette::BrightText, dark ? QColor(Qt::white) : QColor(Qt::black));
    palette.setColor(group, QPalette::Highlight, dark ? QColor(0, 88, 208) : QColor(179, 215, 255));
    palette.setColor(group, QPalette::HighlightedText, dark ? QColor(Qt::white) : QColor(Qt::black));
    palette.setColor(group, QPalette::PlaceholderText, faint);
    palette.setColor(group, QPalette::ToolTipBase, window);
    palette.setColor(group, QPalette::ToolTipText, label);
  }
  palette.setColor(QPalette::Disabled, QPalette::WindowText, faint);
  palette.setColor(QPalette::Disabled, QPalette::Text, faint);
  palette.setColor(QPalette::Disabled, QPalette::ButtonText, faint);
  return palette;
}

inline double RelativeLuminance(QRgb rgb) {
  const auto channel = [](int value) {
    const double v = value / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

inline double Contrast(QRgb a, QRgb b) {
  const double la = RelativeLuminance(a);
  const double lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of the text drawn in rect of image: the most frequent colour there is taken for
// the background; 1 when nothing stands out from it.
inline double TextContrast(const QImage& image, const QRect& rect) {
  QHash<QRgb, int> counts;
  const QRect inside = rect.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) ++counts[image.pixel(x, y) | 0xff000000];
  }
  QRgb background = 0;
  int most = -1;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
    if (it.value() > most) {
      most = it.value();
      background = it.key();
    }
  }
  double best = 1.0;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) best = std::max(best, Contrast(it.key(), background));
  return best;
}

// Where a widget draws its text, in its own coordinates: a button's or box's label area, so that
// a frame or an indicator is not taken for text.
inline QRect TextArea(QWidget* widget) {
  QStyle* style = widget->style();
  if (auto* box = qobject_cast<QCheckBox*>(widget)) {
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    return style->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
  }
  if (auto* button = qobject_cast<QPushButton*>(widget)) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    return style->subElementRect(QStyle::SE_PushButtonContents, &option, button).adjusted(2, 2, -2, -2);
  }
  if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    return style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
  }
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->rect().adjusted(3, 3, -3, -3);
  return widget->rect();
}

// Whether a widget shows text of its own, readable when it is enabled (a disabled control's text
// is exempt, as WCAG has it).
inline QString TextOf(QWidget* widget) {
  if (!widget->isVisible() || !widget->isEnabled()) return {};
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
  if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->currentText();
  if (auto* edit = qobject_cast<QLineEdit*>(widget))
    return edit->echoMode() == QLineEdit::Normal ? edit->text() : QString();
  return {};
}

// Every text of the window below its WCAG minimum, measured on the window's pixels: 4.5:1, and
// 3:1 for large text (18 points, or 14 bold). Each as "text: measured".
inline QStringList UnreadableTexts(QWidget* window) {
  const QImage image = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const double scale = image.width() / static_cast<double>(window->width());
  QStringList unreadable;
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    const QString text = TextOf(widget);
    if (text.trimmed().isEmpty()) continue;
    const QRect area = TextArea(widget);
    const QRect inWindow(widget->mapTo(window, area.topLeft()) * scale, area.size() * scale);
    const QFont font = widget->font();
    const bool large = font.pointSizeF() >= 18 || (font.bold() && font.pointSizeF() >= 14);
    const double measured = TextContrast(image, inWindow);
    if (measured < (large ? 3.0 : 4.5)) {
      unreadable << QStringLiteral("\"%1\": %2").arg(text.left(40)).arg(measured, 0, 'f', 2);
    }
  }
  return unreadable;
}

// Sets the application's palette for the lifetime of the object, as a change of appearance does.
class PaletteScope {
 public:
  explicit PaletteScope(const QPalette& palette) : saved_(QApplication::palette()) {
    QApplication::setPalette(palette);
  }
  ~PaletteScope() { QApplication::setPalette(saved_); }
  PaletteScope(const PaletteScope&) = delete;
  PaletteScope& operator=(const PaletteScope&) = delete;

 private:
  QPalette saved_;
};

}  // namespace cadencor::testing

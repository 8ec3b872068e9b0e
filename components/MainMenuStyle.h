#pragma once

#include "components/MenuHighlightStyle.h"

// How the main menu's submenus draw their items: a column as wide as the images on the left with the item's
// picture, or for a ticked item without one a check mark in a sunken box; the caption; the shortcut text
// right-aligned. A disabled item is embossed: caption and picture in the button-highlight colour one pixel
// down and right, under the same in the button-shadow colour. Grayed items take the highlight as in every menu.
class MainMenuStyle : public MenuHighlightStyle {
  Q_OBJECT

 public:
  // One style per image size, living as long as the Qt application.
  static MainMenuStyle* For(const QSize& imageSize);

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                         const QWidget* widget) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;

  static constexpr int kMargin = 2;
  static constexpr int kShortCutGap = 16;
  static constexpr int kArrowWidth = 12;
  int ColumnWidth() const { return imageSize_.width() + 2 * kMargin; }

 private:
  explicit MainMenuStyle(const QSize& imageSize);
  void DrawItem(const class QStyleOptionMenuItem& item, QPainter& painter) const;
  void DrawSeparator(const QStyleOptionMenuItem& item, QPainter& painter) const;
  void DrawCheckBox(const QRect& column, const QPalette& palette, QPainter& painter) const;
  void DrawArrow(const QRect& rect, const QColor& colour, QPainter& painter) const;

  QSize imageSize_;
};

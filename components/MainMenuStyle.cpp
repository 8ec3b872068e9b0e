/*
 * Measures and paints menu items itself and leaves other elements to the style it wraps. An item
 * is a picture column, a text area and a strip for the submenu arrow; sizeFromContents reserves
 * these widths and DrawItem cuts the rectangle by the same constants, so the two must change
 * together. Styles are shared, one for each image size.
 */
#include "components/MainMenuStyle.h"

#include <QApplication>
#include <QBitmap>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionMenuItem>
#include <map>

namespace {
// The picture reduced to one colour wherever it is not transparent.
QPixmap Silhouette(const QPixmap& picture, const QColor& colour) {
  // SourceIn keeps the transparency of what is already drawn and replaces its colour, so a
  // half-transparent red pixel becomes a half-transparent pixel of `colour`. The pixmap must start
  // out transparent, or the fill would cover the whole rectangle.
  QPixmap result(picture.size());
  result.fill(Qt::transparent);
  QPainter p(&result);
  p.drawPixmap(0, 0, picture);
  p.setCompositionMode(QPainter::CompositionMode_SourceIn);
  p.fillRect(result.rect(), colour);
  return result;
}

struct Parts {
  QString caption;
  QString shortCut;
};

// Qt puts a tab between an item's caption and its shortcut: "Save", a tab and "Ctrl+S" come apart
// into those two. Without a tab the whole text is the caption and the shortcut is empty.
Parts Split(const QString& text) {
  const qsizetype tab = text.indexOf(u'\t');
  if (tab < 0) return {text, {}};
  return {text.left(tab), text.mid(tab + 1)};
}
}  // namespace

MainMenuStyle::MainMenuStyle(const QSize& imageSize) : imageSize_(imageSize) {}

MainMenuStyle* MainMenuStyle::For(const QSize& imageSize) {
  static std::map<std::pair<int, int>, QPointer<MainMenuStyle>> styles;
  // Menus with equal image sizes get the same object, so a caller must not treat it as its own. If
  // it is deleted elsewhere, the pointer turns null and the next call makes a new one.
  QPointer<MainMenuStyle>& style = styles[{imageSize.width(), imageSize.height()}];
  if (!style) style = new MainMenuStyle(imageSize);
  return style;
}

int MainMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  // Fixed values keep the menu's frame and margins the same whatever the wrapped style would use.
  switch (metric) {
    case PM_MenuHMargin:
    case PM_MenuVMargin:
      return 1;
    case PM_MenuPanelWidth:
      return 2;
    default:
      return QProxyStyle::pixelMetric(metric, option, widget);
  }
}

QSize MainMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                                      const QWidget* widget) const {
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (type != CT_MenuItem || !item) return QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
  // Two pixels for the pair of lines that DrawSeparator draws, with a margin above and below.
  if (item->menuItemType == QStyleOptionMenuItem::Separator) return {contentsSize.width(), 2 * kMargin + 2};
  // The taller of text and picture decides: 14 pixels of text beside a 16-pixel picture give 16
  // plus the two margins.
  const int height = std::max(contentsSize.height(), imageSize_.height()) + 2 * kMargin;
  return {ColumnWidth() + kMargin + contentsSize.width() + kShortCutGap + kArrowWidth, height};
}

void MainMenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const {
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (element != CE_MenuItem || !item) {
    QProxyStyle::drawControl(element, option, painter, widget);
    return;
  }
  // The helpers change the pen, brush and font without putting them back, so the painter's state
  // is restored here for whoever draws next.
  painter->save();
  if (item->menuItemType == QStyleOptionMenuItem::Separator) {
    DrawSeparator(*item, *painter);
  } else {
    DrawItem(*item, *painter);
  }
  painter->restore();
}

void MainMenuStyle::DrawSeparator(const QStyleOptionMenuItem& item, QPainter& painter) const {
  // A dark line with a light one right below it reads as an engraved groove.
  const int y = item.rect.center().y();
  painter.fillRect(item.rect, item.palette.button());
  painter.setPen(item.palette.color(QPalette::Mid));
  painter.drawLine(item.rect.left() + 1, y, item.rect.right() - 1, y);
  painter.setPen(item.palette.color(QPalette::Light));
  painter.drawLine(item.rect.left() + 1, y + 1, item.rect.right() - 1, y + 1);
}

void MainMenuStyle::DrawCheckBox(const QRect& column, const QPalette& palette, QPainter& painter) const {
  const QRect box = column.adjusted(kMargin, kMargin, -kMargin, -kMargin);
  painter.fillRect(box, palette.color(QPalette::Light));
  // Sunken: shadow along the top and left, highlight along the bottom and right.
  painter.setPen(palette.color(QPalette::Mid));
  painter.drawLine(box.topLeft(), box.topRight());
  painter.drawLine(box.topLeft(), box.bottomLeft());
  // The box is already filled with Light, so its far edges need a lighter tone to show; where
  // Light is white they merge with the fill.
  painter.setPen(palette.color(QPalette::Light).lighter(120));
  painter.drawLine(box.bottomLeft(), box.bottomRight());
  painter.drawLine(box.topRight(), box.bottomRight());
  const QPoint c = box.center();
  painter.setPen(QPen(palette.color(QPalette::WindowText), 2));
  // Around a centre of (10, 10) the tick goes from (7, 10) down to (9, 12) and up to (13, 8).
  const QPoint tick[] = {c + QPoint(-3, 0), c + QPoint(-1, 2), c + QPoint(3, -2)};
  painter.drawPolyline(tick, 3);
}

void MainMenuStyle::DrawArrow(const QRect& rect, const QColor& colour, QPainter& painter) const {
  // The centre of the strip kept free at the right edge; the triangle around it points right.
  const QPoint c(rect.right() - kArrowWidth / 2, rect.center().y());
  const QPoint triangle[] = {c + QPoint(-2, -4), c + QPoint(2, 0), c + QPoint(-2, 4)};
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawPolygon(triangle, 3);
}

// Paints from back to front: the background, then the check box or picture, then the texts and the
// arrow. Colours depend on the item being enabled, selected or both.
void MainMenuStyle::DrawItem(const QStyleOptionMenuItem& item, QPainter& painter) const {
  const bool enabled = item.state & State_Enabled;
  const bool selected = item.state & State_Selected;
  const QPalette& palette = item.palette;
  // A grayed item's palette is the disabled one, whose highlight is gray: the highlight is the enabled one's.
  painter.fillRect(item.rect, selected ? palette.brush(QPalette::Active, QPalette::Highlight) : palette.button());
  const QRect column(item.rect.left(), item.rect.top(), ColumnWidth(), item.rect.height());
  // The extra 1 makes up for center() rounding down at even heights: in a row of 22 pixels from 0
  // the centre is 10, so a 16-pixel picture starts at 3 and leaves 3 pixels above and below.
  const QRect picture(QPoint(column.left() + kMargin, column.center().y() - imageSize_.height() / 2 + 1), imageSize_);
  const QPixmap pixmap = item.icon.isNull() ? QPixmap() : item.icon.pixmap(imageSize_);
  const Parts parts = Split(item.text);
  // The arrow's strip is left free even in items without a submenu, so that the right-aligned
  // shortcuts line up.
  const QRect text = item.rect.adjusted(ColumnWidth() + kMargin, 0, -kArrowWidth, 0);
  const int flags = Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextSingleLine;
  painter.setFont(item.font);

  // Draws the picture, caption, shortcut and arrow once, moved by `offset`. With `flat` null they
  // have their normal colours; otherwise all take that one colour, the picture as a silhouette.
  auto drawFace = [&](const QPoint& offset, const QColor* flat) {
    if (!pixmap.isNull()) {
      painter.drawPixmap(picture.topLeft() + offset, flat ? Silhouette(pixmap, *flat) : pixmap);
    }
    const QColor colour = flat ? *flat : palette.color(selected ? QPalette::HighlightedText : QPalette::ButtonText);
    painter.setPen(colour);
    painter.drawText(text.translated(offset), flags | Qt::AlignLeft, parts.caption);
    if (!parts.shortCut.isEmpty()) painter.drawText(text.translated(offset), flags | Qt::AlignRight, parts.shortCut);
    if (item.menuItemType == QStyleOptionMenuItem::SubMenu) DrawArrow(item.rect.translated(offset), colour, painter);
  };

  // A checked item that has a picture shows the picture and no check box.
  if (pixmap.isNull() && item.checked) DrawCheckBox(column, palette, painter);
  const QColor light = palette.color(QPalette::Light);
  const QColor shadow = palette.color(QPalette::Mid);
  if (enabled) {
    drawFace({0, 0}, nullptr);
  } else if (selected) {
    drawFace({0, 0}, &shadow);  // grayed on the highlight, where an embossed face would not show
  } else {
    // The light copy goes first, one pixel down and to the right, so the shadow copy covers all
    // but its edge and the face looks embossed. In the other order the light copy would overwrite
    // the shadow.
    drawFace({1, 1}, &light);
    drawFace({0, 0}, &shadow);
  }
}

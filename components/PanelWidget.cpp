/*
 * Paints a panel from the outside in, each bevel inside what the one before left over and the
 * caption in the remainder, with the setters storing values and scheduling a repaint.
 */
#include "components/PanelWidget.h"

#include <QPainter>
#include <qdrawutil.h>

namespace {
// Draws one bevel inside `rect` and returns what it leaves inside.
QRect DrawBevel(QPainter& painter, const QRect& rect, const QPalette& palette, TBevelCut cut, int width) {
  // An absent bevel takes no room, so the next one starts at the same edge.
  if (cut == TBevelCut::bvNone || width <= 0) return rect;
  qDrawShadePanel(&painter, rect, palette, cut == TBevelCut::bvLowered, width);
  // With both bevels 2 wide, a 100x40 panel leaves 96x36 for the inner bevel and 92x32 for the
  // caption.
  return rect.adjusted(width, width, -width, -width);
}
}  // namespace

// paintEvent draws no background, so Qt has to fill it beforehand.
PanelWidget::PanelWidget() { setAutoFillBackground(true); }

void PanelWidget::SetBevels(TBevelCut outer, TBevelCut inner, int width) {
  outer_ = outer;
  inner_ = inner;
  bevelWidth_ = width;
  update();
}

void PanelWidget::SetCaption(const QString& caption) {
  caption_ = caption;
  update();
}

void PanelWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QRect rest = DrawBevel(painter, rect(), palette(), outer_, bevelWidth_);
  rest = DrawBevel(painter, rest, palette(), inner_, bevelWidth_);
  if (!caption_.isEmpty()) painter.drawText(rest, Qt::AlignCenter, caption_);
}

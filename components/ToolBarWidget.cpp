/*
 * Fills the background first, then draws a Mid line with a Light one directly below, forming the
 * groove.
 */
#include "components/ToolBarWidget.h"

#include <QPainter>

void ToolBarWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().button());
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawLine(0, 0, width() - 1, 0);
  painter.setPen(palette().color(QPalette::Light));
  painter.drawLine(0, 1, width() - 1, 1);
}

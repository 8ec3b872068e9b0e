/*
 * Sets up the tip's look once in the constructor, after which ShowAt can reuse the window for one
 * text after another.
 */
#include "components/ToolTipWindow.h"

#include <QApplication>

ToolTipWindow::ToolTipWindow() : QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setMargin(1);
  setFont(QApplication::font("QTipLabel"));
  QPalette colours = palette();
  // The label paints with the Window and WindowText roles, so the tool-tip colours are copied into
  // those.
  colours.setColor(QPalette::Window, QApplication::palette().color(QPalette::ToolTipBase));
  colours.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::ToolTipText));
  setPalette(colours);
  setAutoFillBackground(true);
}

void ToolTipWindow::ShowAt(const QString& text, const QPoint& globalPos) {
  setText(text);
  // Without this a reused window would keep the size of its former text.
  adjustSize();
  move(globalPos);
  show();
  raise();
}

/*
 * Listens for the window being blocked or unblocked and adjusts its native handle, letting the
 * events pass on as usual.
 */
#include "components/TopBandFilter.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

TopBandFilter::TopBandFilter(QWidget& window) : QObject(&window), window_(window) { window.installEventFilter(this); }

bool TopBandFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::WindowBlocked) Apply(true);
  if (event->type() == QEvent::WindowUnblocked) Apply(false);
  return QObject::eventFilter(watched, event);
}

void TopBandFilter::Apply(bool blocked) {
  QWindow* handle = window_.windowHandle();
  const Qt::WindowFlags flags = window_.windowFlags();
  if (!handle || !(flags & Qt::WindowStaysOnTopHint)) return;
  // The widget's flags still hold the hint, so unblocking can restore them from there without a
  // saved copy.
  handle->setFlags(blocked ? flags & ~Qt::WindowStaysOnTopHint : flags);
}

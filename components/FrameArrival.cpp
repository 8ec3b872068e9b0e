#include "components/FrameArrival.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {
// The events after which the frame may be known: a framing window manager moves, resizes, or activates the
// window, and it paints once mapped.
bool Arrives(QEvent::Type type) {
  return type == QEvent::Move || type == QEvent::Resize || type == QEvent::WindowActivate || type == QEvent::Paint;
}
}  // namespace

QRect FrameArrival::OuterGeometry(const QWidget& window) {
  const QWindow* handle = window.windowHandle();
  return handle ? handle->frameGeometry() : window.frameGeometry();
}

// While the window manager is still framing a window, the window system can report margins that are no frame
// (negative ones, from a window not yet at its place): only margins of a real frame count.
bool FrameArrival::Framed(const QWidget& window) {
  const QWindow* handle = window.windowHandle();
  if (!handle) return window.frameGeometry().size() != window.size();
  const QMargins m = handle->frameMargins();
  return !m.isNull() && m.left() >= 0 && m.top() >= 0 && m.right() >= 0 && m.bottom() >= 0;
}

FrameArrival::FrameArrival(QWidget& window, std::function<void()> framed)
    : QObject(&window), window_(window), framed_(std::move(framed)) {
  window.installEventFilter(this);
}

void FrameArrival::End() {
  window_.removeEventFilter(this);
  framed_ = nullptr;
  deleteLater();
}

bool FrameArrival::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &window_ || !framed_) return QObject::eventFilter(watched, event);
  if (event->type() == QEvent::Hide) {
    End();
  } else if (Arrives(event->type()) && Framed(window_)) {
    const std::function<void()> framed = framed_;
    End();
    framed();
  }
  return QObject::eventFilter(watched, event);
}

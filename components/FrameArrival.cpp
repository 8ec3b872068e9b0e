#include "components/FrameArrival.h"

#include <QEvent>
#include <QWidget>

namespace {
// The events after which the frame may be known: a framing window manager moves, resizes, or activates the
// window, and it paints once mapped.
bool Arrives(QEvent::Type type) {
  return type == QEvent::Move || type == QEvent::Resize || type == QEvent::WindowActivate || type == QEvent::Paint;
}
}  // namespace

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
  } else if (Arrives(event->type()) && window_.frameGeometry().size() != window_.size()) {
    const std::function<void()> framed = framed_;
    End();
    framed();
  }
  return QObject::eventFilter(watched, event);
}

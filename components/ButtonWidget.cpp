/*
 * Clicks the default button from an event filter on its window. The filter sees a key press once
 * it reaches the window itself, so a child that accepts Enter, such as a multi-line editor, keeps
 * it.
 */
#include "components/ButtonWidget.h"

#include <QApplication>
#include <QKeyEvent>

void ButtonWidget::WatchWindow() {
  if (watched_) watched_->removeEventFilter(this);
  watched_ = window();
  // A button without a parent is its own window and gets no filter.
  if (watched_ != this) watched_->installEventFilter(this);
}

bool ButtonWidget::TakesEnter() const {
  if (!isDefault() || !isEnabled() || !isVisible()) return false;
  const QWidget* focus = QApplication::focusWidget();
  return !qobject_cast<const QPushButton*>(focus) || focus == this;
}

bool ButtonWidget::eventFilter(QObject* watched, QEvent* event) {
  if (watched == watched_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Enter on the keypad carries KeypadModifier, which must not count as a modifier here.
    if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && TakesEnter()) {
      click();
      return true;
    }
  }
  return QPushButton::eventFilter(watched, event);
}

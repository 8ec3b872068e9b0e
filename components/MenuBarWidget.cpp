/*
 * Offers a lone letter or digit to `pick_` first, and leaves the key to QMenuBar when Ctrl or Meta
 * is held, no callback is set or the callback declines.
 */
#include "components/MenuBarWidget.h"

#include <QKeyEvent>

void MenuBarWidget::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  const bool plainCharacter = text.size() == 1 && text[0].isLetterOrNumber() &&
                              !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
  if (plainCharacter && pick_ && pick_(text[0])) {
    event->accept();
    return;
  }
  QMenuBar::keyPressEvent(event);
}

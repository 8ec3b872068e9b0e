/*
 * Clicks a button when the letter underlined in its text is pressed on a watched button. The
 * pressed key is looked up among the buttons under the same parent; a match swallows the key, and
 * otherwise it goes on to the focused button.
 */
#include "components/ButtonMnemonics.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QKeySequence>

void ButtonMnemonics::Watch(QAbstractButton& button) { button.installEventFilter(this); }

bool ButtonMnemonics::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<const QKeyEvent*>(event);
  // Shift still gives the letter; any other modifier makes it another key, Alt's the button's own shortcut.
  if ((key->modifiers() & ~Qt::ShiftModifier) != Qt::NoModifier) return false;
  QAbstractButton* button = ButtonFor(key->key(), watched);
  if (!button) return false;
  button->click();
  return true;
}

QAbstractButton* ButtonMnemonics::ButtonFor(int key, const QObject* near) const {
  const QObject* box = near->parent();
  if (!box) return nullptr;
  for (QAbstractButton* button : box->findChildren<QAbstractButton*>()) {
    // The mnemonic of "&No" is Alt+N; key() drops the Alt, leaving N to compare. If two buttons
    // share a letter, the first one found wins.
    const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
    if (!mnemonic.isEmpty() && (mnemonic[0].key() == key) && button->isEnabled() && button->isVisible()) return button;
  }
  return nullptr;
}

/*
 * Turns typed characters into MenuAccelerator picks and carries them out on the menu.
 * keyPressEvent filters out the plain characters, and TypeCharacter hands a fresh list from
 * Entries to PickFor. Entries keeps separators and hidden items as unselectable rows, because the
 * index that comes back is used directly on actions().
 */
#include "components/MenuWidget.h"

#include <QKeyEvent>

#include "components/MenuHighlightStyle.h"

MenuWidget::MenuWidget() { setStyle(MenuHighlightStyle::Shared()); }

std::vector<MenuAccelerator::Entry> MenuWidget::Entries() const {
  std::vector<MenuAccelerator::Entry> entries;
  for (const QAction* a : actions()) {
    // The shortcut text after the tab is no part of the caption.
    entries.push_back({a->text().section(u'\t', 0, 0), a->isEnabled(), !a->isSeparator() && a->isVisible()});
  }
  return entries;
}

bool MenuWidget::TypeCharacter(QChar typed) {
  const QList<QAction*> all = actions();
  // indexOf gives -1 when no item is active, which makes stepping start at the first match.
  const int current = static_cast<int>(all.indexOf(activeAction()));
  const MenuAccelerator::Pick pick = MenuAccelerator::PickFor(Entries(), typed, current);
  switch (pick.outcome) {
    case MenuAccelerator::Outcome::Nothing:
      return false;
    case MenuAccelerator::Outcome::Close:
      close();
      return true;
    case MenuAccelerator::Outcome::Select:
      setActiveAction(all[pick.index]);
      return true;
    case MenuAccelerator::Outcome::Activate: {
      // Return acts on the active item, so the pick must be made active before the key is sent.
      setActiveAction(all[pick.index]);
      // Return runs the item or opens its submenu, as the menu does for the highlighted item.
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QMenu::keyPressEvent(&enter);
      return true;
    }
  }
  return false;
}

void MenuWidget::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  const bool plainCharacter = text.size() == 1 && text[0].isPrint() && !text[0].isSpace() &&
                              !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
  if (plainCharacter) {
    // The result is ignored on purpose of the rule that characters end here: one that matches
    // nothing is accepted too, and Qt's own mnemonic search does not see it.
    TypeCharacter(text[0]);
    event->accept();
    return;
  }
  QMenu::keyPressEvent(event);
}

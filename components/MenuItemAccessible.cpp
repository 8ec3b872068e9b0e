/*
 * Answers accessibility queries from the live QAction and the widget that shows it, so captions
 * and states are read afresh at each call. Both are held by weak pointers that become null when Qt
 * deletes the object, which is why the methods check them before use. The widget may be a QMenuBar
 * or a QMenu, and geometry, active item and submenu opening go through whichever cast succeeds.
 * Pressing and opening a submenu are separate action names: actionNames offers the one that fits
 * the item, and key bindings are reported for pressing alone.
 */
#include "components/MenuItemAccessible.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

MenuItemAccessible::MenuItemAccessible(QWidget* menu, QAction* action) : menu_(menu), action_(action) {}

QString MenuItemAccessible::Caption(const QString& text) {
  const QString caption = text.section('\t', 0, 0);
  QString out;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;  // "&&" is one "&"
    out += caption[i];
  }
  return out;
}

// Takes everything after the first tab, later tabs included: "Open\tCtrl+O" gives "Ctrl+O".
QString MenuItemAccessible::ShortCutText(const QString& text) {
  return text.contains('\t') ? text.section('\t', 1) : QString();
}

bool MenuItemAccessible::isValid() const { return menu_ && action_; }
QObject* MenuItemAccessible::object() const { return action_; }
// The handle belongs to the top-level window around the menu, and is null until Qt has created the
// native window.
QWindow* MenuItemAccessible::window() const { return menu_ ? menu_->window()->windowHandle() : nullptr; }

QAccessibleInterface* MenuItemAccessible::parent() const { return QAccessible::queryAccessibleInterface(menu_); }

// The submenu is the only child an item can have, so index 0 is the only valid one, in step with
// childCount and indexOfChild.
QAccessibleInterface* MenuItemAccessible::child(int index) const {
  if (index != 0 || !action_ || !action_->menu()) return nullptr;
  return QAccessible::queryAccessibleInterface(action_->menu());
}

int MenuItemAccessible::childCount() const { return action_ && action_->menu() ? 1 : 0; }

int MenuItemAccessible::indexOfChild(const QAccessibleInterface* child) const {
  return child && action_ && child->object() == action_->menu() ? 0 : -1;
}

QAccessibleInterface* MenuItemAccessible::childAt(int, int) const { return nullptr; }

QString MenuItemAccessible::text(QAccessible::Text t) const {
  if (!action_) return {};
  switch (t) {
    case QAccessible::Name:
      return Caption(action_->text());
    case QAccessible::Accelerator: {
      // A real key binding comes before the mnemonic. Without one, "&File" reports its Alt
      // combination; the part after the tab is cut off first so that only the caption can supply
      // the letter.
      const QStringList bindings = keyBindingsForAction(pressAction());
      if (!bindings.isEmpty()) return bindings.front();
      const QKeySequence mnemonic = QKeySequence::mnemonic(action_->text().section('\t', 0, 0));
      return mnemonic.isEmpty() ? QString() : mnemonic.toString(QKeySequence::NativeText);
    }
    case QAccessible::Description:
      return action_->statusTip();
    default:
      return {};
  }
}

QRect MenuItemAccessible::rect() const {
  QRect local;
  // At most one of the two casts succeeds. If neither does, or the menu gives the action no
  // geometry, `local` stays null and the result is an empty rectangle.
  if (auto* bar = qobject_cast<QMenuBar*>(menu_.data())) local = bar->actionGeometry(action_);
  if (auto* menu = qobject_cast<QMenu*>(menu_.data())) local = menu->actionGeometry(action_);
  if (!menu_ || local.isNull()) return {};
  // actionGeometry is relative to the menu widget, while accessibility clients expect screen
  // coordinates.
  return QRect(menu_->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::Role MenuItemAccessible::role() const {
  if (!action_) return QAccessible::NoRole;
  return action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
}

// A lost action or menu yields only the invalid flag, since nothing else can be read then.
QAccessible::State MenuItemAccessible::state() const {
  QAccessible::State s;
  if (!action_ || !menu_) {
    s.invalid = true;
    return s;
  }
  s.focusable = !action_->isSeparator();
  s.disabled = !action_->isEnabled();
  s.invisible = !action_->isVisible() || !menu_->isVisible();
  s.checkable = action_->isCheckable();
  s.checked = action_->isChecked();
  s.hasPopup = action_->menu() != nullptr;
  const QAction* active = nullptr;
  if (auto* bar = qobject_cast<QMenuBar*>(menu_.data())) active = bar->activeAction();
  if (auto* menu = qobject_cast<QMenu*>(menu_.data())) active = menu->activeAction();
  // `action_` is not null here, so a menu with no active item, where `active` is null, never marks
  // this item as focused.
  s.focused = s.selected = active == action_;
  return s;
}

void* MenuItemAccessible::interface_cast(QAccessible::InterfaceType type) {
  // The cast must come before the conversion to void*: the action interface is the second base
  // class and generally sits at another address than the object itself, and void* carries no type
  // by which to adjust it later.
  return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

// A grayed item keeps its action, so that its key binding is still read out.
QStringList MenuItemAccessible::actionNames() const {
  if (!action_ || action_->isSeparator()) return {};
  return {action_->menu() ? showMenuAction() : pressAction()};
}

// As a click would: an item runs its command through the menu, an entry opens its menu.
void MenuItemAccessible::doAction(const QString& actionName) {
  // Disabled items are refused here although actionNames still lists an action for them.
  if (!action_ || !menu_ || !action_->isEnabled()) return;
  if (actionName == showMenuAction() && action_->menu()) {
    if (auto* bar = qobject_cast<QMenuBar*>(menu_.data())) bar->setActiveAction(action_);
    if (auto* menu = qobject_cast<QMenu*>(menu_.data())) menu->setActiveAction(action_);
  } else if (actionName == pressAction()) {
    // Later, from the event loop: the command may open a modal window, and the caller waits for our answer.
    QMetaObject::invokeMethod(
        action_, [action = action_] { if (action) action->activate(QAction::Trigger); }, Qt::QueuedConnection);
  }
}

// The action's own shortcut wins over the text after the tab. An action without one whose text is
// "Save\tCtrl+S" still reports "Ctrl+S".
QStringList MenuItemAccessible::keyBindingsForAction(const QString& actionName) const {
  if (!action_ || actionName != pressAction()) return {};
  if (!action_->shortcut().isEmpty()) return {action_->shortcut().toString(QKeySequence::NativeText)};
  const QString shortCut = ShortCutText(action_->text());
  return shortCut.isEmpty() ? QStringList() : QStringList{shortCut};
}

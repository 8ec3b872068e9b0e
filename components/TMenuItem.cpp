/*
 * Represents a menu entry by a QAction and, once it has children, a submenu. Its state_ is the
 * source of truth: layout properties, SetChecked and changes in a linked TAction alter it, and
 * Refresh copies it to Qt. Clicks and submenu openings come from Qt signals and run inside
 * Application->Guard. Loaded has to come after references are resolved, since it merges the
 * command's state into the item's.
 */
#include "components/TMenuItem.h"

#include <QAction>
#include <QMenu>

#include "components/Hint.h"
#include "components/MenuWidget.h"
#include "components/TAction.h"
#include "components/TApplication.h"
#include "components/TImageList.h"
#include "components/TLayoutReader.h"
#include "components/TMenu.h"

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), qtAction_(new QAction()) {
  // Qt flips a checkable action by itself; the item's own state decides, so put it back before the click.
  QObject::connect(qtAction_, &QAction::triggered, qtAction_, [this] {
    qtAction_->setChecked(state_.checked);
    Application->Guard([this] { Click(); });
  });
  QObject::connect(qtAction_, &QAction::hovered, qtAction_, [this] {
    // Looked up at the time of hovering, because the item has no menu yet when it is constructed.
    const TMenu* menu = Menu();
    Application->SetHint(menu && menu->ShowsWholeHints() ? state_.hint : Hint::LongPart(state_.hint));
  });
}

TMenuItem::~TMenuItem() {
  // Undoes the AddClient made when the Action reference was set, so the command does not notify a
  // destroyed item.
  if (action_) action_->RemoveClient(this);
  delete submenu_.data();
  delete qtAction_.data();
}

// Climbs to the top item, which holds the menu pointer. The result is null while the chain is not
// attached to a menu.
TMenu* TMenuItem::Menu() const {
  const TMenuItem* top = this;
  while (top->parentItem_) top = top->parentItem_;
  return top->menu_;
}

void TMenuItem::SetChecked(bool checked) {
  state_.checked = checked;
  Refresh();
}

// A linked command takes precedence: with one set, onClick_ is not called.
void TMenuItem::Click() {
  Application->ToolTips().Cancel();
  if (action_) {
    action_->Execute();
  } else if (onClick_) {
    onClick_(this);
  }
}

// Covers the direct children; deeper levels are refreshed when their own submenu opens or when
// TMenu::IsShortCut walks down the path.
void TMenuItem::UpdateItemActions() {
  for (TMenuItem* item : items_) {
    if (item->action_) item->action_->Update();
  }
}

// Searches depth first and does not test this item itself; the caller has done that.
TMenuItem* TMenuItem::FindShortCut(TShortCut shortCut) {
  for (TMenuItem* item : items_) {
    if (item->state_.shortCut == shortCut) return item;
    if (TMenuItem* found = item->FindShortCut(shortCut)) return found;
  }
  return nullptr;
}

// Created on first use, so an item without children has no submenu and opens nothing.
QMenu* TMenuItem::Submenu() {
  if (!submenu_) {
    submenu_ = new MenuWidget();
    qtAction_->setMenu(submenu_.data());
    // The commands are refreshed before the submenu appears, so it shows their current state.
    QObject::connect(submenu_, &QMenu::aboutToShow, submenu_, [this] {
      Application->Guard([this] { UpdateItemActions(); });
    });
    QObject::connect(submenu_, &QMenu::aboutToHide, submenu_, [] { Application->SetHint({}); });
  }
  return submenu_;
}

void TMenuItem::InsertChild(TComponent& child, TLayoutReader& reader) {
  auto* item = dynamic_cast<TMenuItem*>(&child);
  if (!item) {
    TComponent::InsertChild(child, reader);
    return;
  }
  item->parentItem_ = this;
  items_.push_back(item);
  Submenu()->addAction(item->qtAction_);
}

void TMenuItem::ReadProperty(const std::string& name, const TLayoutValue& value, TLayoutReader& reader) {
  // The table is static and shared by all items, which is why its functions take the item as a
  // parameter.
  static const PropertyTable<TMenuItem> table{
      {"OnClick", [](TMenuItem& m, const TLayoutValue& v, TLayoutReader& r) { m.onClick_ = r.Handler(v, "OnClick"); }},
      {"Action", [](TMenuItem& m, const TLayoutValue& v, TLayoutReader& r) {
         r.Reference<TAction>(v, "Action", [&m](TAction* a) {
           m.action_ = a;
           a->AddClient(&m);
         });
       }},
  };
  // The properties shared with commands are tried first, then the table, then the base class.
  if (ReadActionStateProperty(state_, name, value, reader) || Apply(table, *this, name, value, reader)) return;
  TComponent::ReadProperty(name, value, reader);
}

void TMenuItem::Loaded() {
  BindAction();
  Refresh();
  const TMenu* menu = Menu();
  // The style is chosen here because it can depend on the menu's image list, itself a reference
  // that is set late.
  if (submenu_ && menu && menu->SubmenuStyle()) submenu_->setStyle(menu->SubmenuStyle());
}

void TMenuItem::BindAction() {
  if (!action_) return;
  // The item takes from its command only what it leaves at the defaults.
  const TActionState& command = action_->State();
  // Serves as the yardstick for "not set". A layout value equal to the default cannot be told from
  // an absent one, so the command's value replaces it too.
  const TActionState defaults;
  if (state_.caption.empty()) state_.caption = command.caption;
  if (state_.hint.empty()) state_.hint = command.hint;
  if (state_.shortCut == defaults.shortCut) state_.shortCut = command.shortCut;
  if (state_.imageIndex == defaults.imageIndex) state_.imageIndex = command.imageIndex;
  if (state_.enabled == defaults.enabled) state_.enabled = command.enabled;
  if (state_.checked == defaults.checked) state_.checked = command.checked;
  if (state_.visible == defaults.visible) state_.visible = command.visible;
}

// The old state is passed along with the new one so that each field can be compared with what the
// command had before. Using |= rather than || makes all seven calls run even after one has
// reported a change.
void TMenuItem::ActionChanged(const TActionState& before, const TActionState& after) {
  bool changed = Follow(state_.caption, before.caption, after.caption);
  changed |= Follow(state_.hint, before.hint, after.hint);
  changed |= Follow(state_.shortCut, before.shortCut, after.shortCut);
  changed |= Follow(state_.imageIndex, before.imageIndex, after.imageIndex);
  changed |= Follow(state_.enabled, before.enabled, after.enabled);
  changed |= Follow(state_.visible, before.visible, after.visible);
  changed |= Follow(state_.checked, before.checked, after.checked);
  if (changed) Refresh();
}

void TMenuItem::Refresh() {
  // A caption of "-" makes a separator, which needs none of the settings below.
  if (state_.caption == "-") {
    qtAction_->setSeparator(true);
    return;
  }
  QString text = QString::fromStdString(state_.caption);
  const std::string shortCut = ShortCut::ToText(state_.shortCut);
  // Text after a tab is drawn right-aligned as the shortcut; Qt's own shortcut machinery is never told.
  if (!shortCut.empty()) text += '\t' + QString::fromStdString(shortCut);
  qtAction_->setText(text);
  // The submenu's title is the caption alone, without the shortcut text.
  if (submenu_) submenu_->setTitle(QString::fromStdString(state_.caption));
  qtAction_->setEnabled(state_.enabled);
  qtAction_->setVisible(state_.visible);
  // An item is checkable only while it is checked, so Qt can flip just a checked one on a click,
  // and the triggered handler puts that back.
  qtAction_->setCheckable(state_.checked);
  qtAction_->setChecked(state_.checked);
  const TMenu* menu = Menu();
  const TImageList* images = menu ? menu->Images() : nullptr;
  // Items directly on the menu, with no parent item, get no picture even when there is an image
  // list.
  qtAction_->setIcon(images && parentItem_ ? images->Icon(state_.imageIndex) : QIcon());
}

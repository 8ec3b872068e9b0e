/*
 * Keeps a menu's top-level items and finds the item for a shortcut. Items are attached by
 * InsertChild while the layout is read; a shortcut search then goes down through them and walks
 * back up by ParentItem.
 */
#include "components/TMenu.h"

#include "components/TAction.h"
#include "components/TImageList.h"
#include "components/TLayoutReader.h"
#include "components/TMenuItem.h"

bool TMenu::IsShortCut(TShortCut shortCut, bool execute) {
  TMenuItem* found = nullptr;
  for (TMenuItem* item : items_) {
    found = item->ShortCut() == shortCut ? item : item->FindShortCut(shortCut);
    if (found) break;
  }
  if (!found) return false;
  std::vector<TMenuItem*> path;
  // Inserting at the front puts the topmost menu first, so commands are refreshed from the top
  // down.
  for (TMenuItem* m = found->ParentItem(); m; m = m->ParentItem()) path.insert(path.begin(), m);
  UpdateTopActions();
  for (TMenuItem* m : path) m->UpdateItemActions();
  if (!execute) return true;
  // Read after the refresh, which may have changed whether the item or a menu above it is enabled.
  bool enabled = found->Enabled();
  for (TMenuItem* m : path) enabled = enabled && m->Enabled();
  if (enabled) found->Click();
  return true;
}

void TMenu::UpdateTopActions() {
  for (TMenuItem* item : items_) {
    if (item->Action()) item->Action()->Update();
  }
}

void TMenu::ReadProperty(const std::string& name, const TLayoutValue& value, TLayoutReader& reader) {
  if (name == "Images") {
    // Runs after the whole layout has been read, so Images() is null until then.
    reader.Reference<TImageList>(value, name, [this](TImageList* images) { images_ = images; });
    return;
  }
  TComponent::ReadProperty(name, value, reader);
}

void TMenu::InsertChild(TComponent& child, TLayoutReader& reader) {
  auto* item = dynamic_cast<TMenuItem*>(&child);
  if (!item) {
    TComponent::InsertChild(child, reader);
    return;
  }
  // Top items alone get the menu pointer; deeper items reach it through their parents.
  item->SetMenu(this);
  items_.push_back(item);
  AddTopItem(*item);
}

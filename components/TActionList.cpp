/*
 * Gathers the actions that a layout places in the list and looks a shortcut up among them in the
 * order they were inserted.
 */
#include "components/TActionList.h"

#include "components/TAction.h"
#include "components/TImageList.h"
#include "components/TLayoutReader.h"

bool TActionList::IsShortCut(TShortCut shortCut, bool execute) {
  for (TAction* action : actions_) {
    if (action->ShortCut() != shortCut) continue;
    action->Update();
    // The search ends at the first match even when it is disabled, so a later action with the same
    // shortcut is not tried.
    if (!action->Enabled()) return false;
    if (execute) action->Execute();
    return true;
  }
  return false;
}

void TActionList::ReadProperty(const std::string& name, const TLayoutValue& value, TLayoutReader& reader) {
  if (name == "Images") {
    reader.Reference<TImageList>(value, name, [this](TImageList* images) { images_ = images; });
    return;
  }
  TComponent::ReadProperty(name, value, reader);
}

void TActionList::InsertChild(TComponent& child, TLayoutReader& reader) {
  auto* action = dynamic_cast<TAction*>(&child);
  // Children of other types go to the base class and stay out of the shortcut search.
  if (!action) {
    TComponent::InsertChild(child, reader);
    return;
  }
  action->SetActionList(this);
  actions_.push_back(action);
}

#pragma once

#include <vector>

#include "components/ShortCut.h"
#include "components/TComponent.h"

class QStyle;
class QWidget;
class TImageList;
class TMenuItem;

// What the main menu and the pop-up menu share: their items, their pictures and shortcut matching.
class TMenu : public TComponent {
 public:
  using TComponent::TComponent;

  const std::vector<TMenuItem*>& Items() const { return items_; }
  TImageList* Images() const { return images_; }
  // Whether a highlighted item puts its whole hint in the status bar rather than the long part.
  virtual bool ShowsWholeHints() const { return false; }
  // The style the submenus draw their items with; null: the system's.
  virtual QStyle* SubmenuStyle() const { return nullptr; }

  // Finds the first item with the shortcut, searching each item's submenu before the next item. When there is
  // one, the menus on the way refresh their items' commands and (when `execute`) the item runs if it and
  // every menu above it are enabled. The key counts as taken whenever such an item exists.
  bool IsShortCut(TShortCut shortCut, bool execute);

  void ReadProperty(const std::string& name, const TLayoutValue& value, TLayoutReader& reader) override;
  void InsertChild(TComponent& child, TLayoutReader& reader) override;

 protected:
  // Adds a top item's Qt action to the menu's own widget.
  virtual void AddTopItem(TMenuItem& item) = 0;
  void UpdateTopActions();

 private:
  std::vector<TMenuItem*> items_;
  TImageList* images_ = nullptr;
};

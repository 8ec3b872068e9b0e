#pragma once

#include <QPointer>
#include <vector>

#include "components/TActionState.h"
#include "components/THandlerTable.h"
#include "components/TComponent.h"

#include <QAction>
#include <QMenu>
class TAction;
class TMenu;

// One entry of a menu: a command item, a separator ("-") or a submenu holding further items.
class TMenuItem : public TComponent, public TActionClient {
 public:
  explicit TMenuItem(TComponent* owner);
  ~TMenuItem() override;
  std::string ClassName() const override { return "TMenuItem"; }

  QAction* QtAction() const { return qtAction_; }
  const std::vector<TMenuItem*>& Items() const { return items_; }
  TMenuItem* ParentItem() const { return parentItem_; }
  TMenu* Menu() const;
  void SetMenu(TMenu* menu) { menu_ = menu; }

  const std::string& Caption() const { return state_.caption; }
  const std::string& Hint() const { return state_.hint; }
  TShortCut ShortCut() const { return state_.shortCut; }
  int ImageIndex() const { return state_.imageIndex; }
  bool Enabled() const { return state_.enabled; }
  bool Visible() const { return state_.visible; }
  bool Checked() const { return state_.checked; }
  void SetChecked(bool checked);
  TAction* Action() const { return action_; }

  // What choosing the item does: runs its command, or else its own click handler with the item as sender.
  void Click();
  // Refreshes the enabled state of the commands of the items this submenu holds.
  void UpdateItemActions();
  // Finds the first item with `shortCut`, depth first; see TMenu::IsShortCut.
  TMenuItem* FindShortCut(TShortCut shortCut);

  void ReadProperty(const std::string& name, const TLayoutValue& value, TLayoutReader& reader) override;
  void InsertChild(TComponent& child, TLayoutReader& reader) override;
  void Loaded() override;
  void ActionChanged(const TActionState& before, const TActionState& after) override;
  void ActionDestroyed() override { action_ = nullptr; }

 private:
  void BindAction();
  void Refresh();
  QMenu* Submenu();

  TActionState state_;
  TAction* action_ = nullptr;
  TNotifyEvent onClick_;
  TMenuItem* parentItem_ = nullptr;
  TMenu* menu_ = nullptr;
  std::vector<TMenuItem*> items_;
  QPointer<QAction> qtAction_;
  QPointer<QMenu> submenu_;
};

#pragma once

#include <vector>

#include "components/TActionState.h"
#include "components/THandlerTable.h"
#include "components/TComponent.h"

class TActionList;

// A command of a form's command list. Items and buttons bound to it mirror its state; running it runs its
// handler with the command as sender, under the application's error guard.
class TAction : public TComponent {
 public:
  explicit TAction(TComponent* owner) : TComponent(owner) {}
  ~TAction() override;
  std::string ClassName() const override { return "TAction"; }

  const TActionState& State() const { return state_; }
  bool Enabled() const { return state_.enabled; }
  void SetEnabled(bool enabled);
  void SetChecked(bool checked);
  void SetVisible(bool visible);
  TShortCut ShortCut() const { return state_.shortCut; }
  int ImageIndex() const { return state_.imageIndex; }
  void SetOnExecute(TNotifyEvent handler) { onExecute_ = std::move(handler); }
  TActionList* ActionList() const { return list_; }
  void SetActionList(TActionList* list) { list_ = list; }

  // Re-evaluates the enabled state; only commands that depend on the focus or the clipboard change it.
  virtual void Update() {}
  // Updates, then runs when enabled; false when the command was disabled.
  virtual bool Execute();

  void AddClient(TActionClient* client);
  void RemoveClient(TActionClient* client);

  void ReadProperty(const std::string& name, const TLayoutValue& value, TLayoutReader& reader) override;

 protected:
  void Change(const TActionState& next);

 private:
  TActionState state_;
  TNotifyEvent onExecute_;
  TActionList* list_ = nullptr;
  std::vector<TActionClient*> clients_;
};

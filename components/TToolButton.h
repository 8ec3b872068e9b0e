#pragma once

#include "components/TActionState.h"
#include "components/TControl.h"

class TAction;
class ToolButtonWidget;

// A button of a tool bar, showing its picture only; or, with the separator style, an empty gap.
class TToolButton : public TControl, public TActionClient {
 public:
  explicit TToolButton(TComponent* owner);
  ~TToolButton() override;
  std::string ClassName() const override { return "TToolButton"; }

  bool IsSeparator() const { return separator_; }
  TAction* Action() const { return action_; }
  int ImageIndex() const { return state_.imageIndex; }
  const std::string& Caption() const { return state_.caption; }
  // The shortcut of the bound command, shown in the tool tip.
  TShortCut ShortCut() const { return state_.shortCut; }
  // Whether the button can be seen: itself, its tool bar and the form are all shown.
  bool ShownOnScreen() const;
  // Presses the button: runs its command.
  void Click();

  void SetHint(std::string hint) override;
  void ReadProperty(const std::string& name, const TLayoutValue& value, TLayoutReader& reader) override;
  void Loaded() override;
  void ActionChanged(const TActionState& before, const TActionState& after) override;
  void ActionDestroyed() override { action_ = nullptr; }

 private:
  ToolButtonWidget& Button() const;
  void Refresh();

  TActionState state_;
  TAction* action_ = nullptr;
  bool separator_ = false;
};

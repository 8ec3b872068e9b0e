#pragma once

#include <vector>

#include "components/ShortCut.h"
#include "components/TComponent.h"

class TAction;
class TImageList;

// A form's command list, in list order.
class TActionList : public TComponent {
 public:
  explicit TActionList(TComponent* owner) : TComponent(owner) {}
  std::string ClassName() const override { return "TActionList"; }

  const std::vector<TAction*>& Actions() const { return actions_; }
  TImageList* Images() const { return images_; }
  // The first command whose shortcut matches runs if it is enabled (when `execute`); a disabled one lets the
  // key pass on. True when a command took the key.
  bool IsShortCut(TShortCut shortCut, bool execute);

  void ReadProperty(const std::string& name, const TLayoutValue& value, TLayoutReader& reader) override;
  void InsertChild(TComponent& child, TLayoutReader& reader) override;

 private:
  std::vector<TAction*> actions_;
  TImageList* images_ = nullptr;
};

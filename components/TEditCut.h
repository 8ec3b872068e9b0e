#pragma once

#include "components/TEditAction.h"

// Moves the selection to the clipboard; enabled while something is selected.
class TEditCut : public TEditAction {
 public:
  using TEditAction::TEditAction;
  std::string ClassName() const override { return "TEditCut"; }

 protected:
  bool CanAct(const TCustomEdit& edit) const override;
  void Act(TCustomEdit& edit) override;
};

#pragma once

#include "components/TEditAction.h"

// Copies the selection to the clipboard; enabled while something is selected.
class TEditCopy : public TEditAction {
 public:
  using TEditAction::TEditAction;
  std::string ClassName() const override { return "TEditCopy"; }

 protected:
  bool CanAct(const TCustomEdit& edit) const override;
  void Act(TCustomEdit& edit) override;
};

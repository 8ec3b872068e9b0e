#pragma once

#include "components/TEditAction.h"

// Pastes at the caret; enabled while the clipboard offers plain text.
class TEditPaste : public TEditAction {
 public:
  using TEditAction::TEditAction;
  std::string ClassName() const override { return "TEditPaste"; }

 protected:
  bool CanAct(const TCustomEdit& edit) const override;
  void Act(TCustomEdit& edit) override;
};

#pragma once

#include "components/TAction.h"

class TCustomEdit;

// A standard edit command: it has no handler of the program's own and acts on the edit control that holds the
// keyboard focus, whatever control that is. With none it does nothing and turns disabled.
class TEditAction : public TAction {
 public:
  using TAction::TAction;
  void Update() override;
  bool Execute() override;

 protected:
  virtual bool CanAct(const TCustomEdit& edit) const = 0;
  virtual void Act(TCustomEdit& edit) = 0;

 private:
  static TCustomEdit* Target();
};

/*
 * Finds the focused edit anew on each call, so nothing is cached between Update and Execute.
 */
#include "components/TEditAction.h"

#include "components/TApplication.h"
#include "components/TControl.h"
#include "components/TCustomEdit.h"

TCustomEdit* TEditAction::Target() { return dynamic_cast<TCustomEdit*>(Application->FocusedControl()); }

void TEditAction::Update() {
  const TCustomEdit* edit = Target();
  SetEnabled(edit && CanAct(*edit));
}

bool TEditAction::Execute() {
  // Focus or selection may have changed since the last update, so the state is refreshed before
  // acting.
  Update();
  TCustomEdit* edit = Target();
  if (!Enabled() || !edit) return false;
  Application->Guard([&] { Act(*edit); });
  return true;
}

/*
 * Same condition as copying, but the edit also removes the text.
 */
#include "components/TEditCut.h"

#include "components/TCustomEdit.h"

bool TEditCut::CanAct(const TCustomEdit& edit) const { return edit.SelLength() > 0; }

void TEditCut::Act(TCustomEdit& edit) { edit.CutToClipboard(); }

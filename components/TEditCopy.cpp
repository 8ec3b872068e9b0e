/*
 * Needs a non-empty selection; the edit itself does the copying.
 */
#include "components/TEditCopy.h"

#include "components/TCustomEdit.h"

bool TEditCopy::CanAct(const TCustomEdit& edit) const { return edit.SelLength() > 0; }

void TEditCopy::Act(TCustomEdit& edit) { edit.CopyToClipboard(); }

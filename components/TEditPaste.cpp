/*
 * Asks the clipboard, not the edit, so the selection plays no part.
 */
#include "components/TEditPaste.h"

#include "components/TClipboard.h"
#include "components/TCustomEdit.h"

bool TEditPaste::CanAct(const TCustomEdit&) const { return TClipboard::HasText(); }

void TEditPaste::Act(TCustomEdit& edit) { edit.PasteFromClipboard(); }

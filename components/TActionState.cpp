/*
 * Stores one named layout value in the matching field of an action state, converted to the type
 * that field needs.
 */
#include "components/TActionState.h"

#include "components/TLayoutReader.h"

bool ReadActionStateProperty(TActionState& state, const std::string& name, const TLayoutValue& value,
                             TLayoutReader& reader) {
  const std::string where = reader.Where(name);
  if (name == "Caption") {
    state.caption = value.AsString(where);
  } else if (name == "Hint") {
    state.hint = value.AsString(where);
  } else if (name == "ShortCut") {
    state.shortCut = static_cast<TShortCut>(value.AsInt(where));
  } else if (name == "ImageIndex") {
    state.imageIndex = value.AsInt(where);
  } else if (name == "Enabled") {
    state.enabled = value.AsBool(where);
  } else if (name == "Visible") {
    state.visible = value.AsBool(where);
  } else if (name == "Checked") {
    state.checked = value.AsBool(where);
  } else {
    // An unknown name leaves the state as it was, and false tells the caller that the property is
    // still to be handled.
    return false;
  }
  return true;
}

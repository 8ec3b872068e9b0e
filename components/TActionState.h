#pragma once

#include <string>

#include "components/ShortCut.h"

// What a command shares with the items and buttons bound to it.
struct TActionState {
  std::string caption;
  std::string hint;
  TShortCut shortCut = ShortCut::None;
  int imageIndex = -1;
  bool enabled = true;
  bool visible = true;
  bool checked = false;
  bool operator==(const TActionState&) const = default;
};

class TLayoutReader;
class TLayoutValue;

// Reads one of the state's properties from a layout (Caption, Hint, ShortCut, ImageIndex, Enabled, Visible,
// Checked); false when `name` is none of them. Commands and menu items read them alike.
bool ReadActionStateProperty(TActionState& state, const std::string& name, const TLayoutValue& value,
                             TLayoutReader& reader);

// An item or button bound to a command. A change of the command's state reaches it for each property whose
// value in the item still equals the command's value from before the change.
class TActionClient {
 public:
  virtual ~TActionClient() = default;
  virtual void ActionChanged(const TActionState& before, const TActionState& after) = 0;
  // The command is going away before the client; the client forgets it.
  virtual void ActionDestroyed() = 0;

 protected:
  // Moves `mine` along with a change of the command's value, when it still follows the command.
  template <class T>
  static bool Follow(T& mine, const T& before, const T& after) {
    if (before == after || mine != before) return false;
    mine = after;
    return true;
  }
};

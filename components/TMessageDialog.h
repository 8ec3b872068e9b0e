#pragma once

#include <initializer_list>
#include <string>

#include "components/TForm.h"

enum class TMsgDlgType { mtConfirmation };
enum class TMsgDlgBtn { mbYes, mbNo, mbCancel };

inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;

// The library's message box: the kind's title and icon at the left, `text` word-wrapped within half the
// screen's width, and the buttons left to right, centred, in the order given; the first is the default and has
// the focus. Esc and the close box answer mrCancel. Modal through the focused-form record, so that closing it
// runs no activation event of the form underneath.
class TMessageDialog {
 public:
  static int Execute(const std::string& text, TMsgDlgType type, std::initializer_list<TMsgDlgBtn> buttons);
};

// Shows the message box and returns the answer: mrYes, mrNo or mrCancel.
inline int MessageDlg(const std::string& text, TMsgDlgType type, std::initializer_list<TMsgDlgBtn> buttons) {
  return TMessageDialog::Execute(text, type, buttons);
}

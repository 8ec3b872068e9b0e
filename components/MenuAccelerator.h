#pragma once

#include <QChar>
#include <QString>
#include <vector>

// What a typed character does in an open menu. The items whose accelerator letter (the one after "&") it is,
// case ignored, are the candidates; when no item has that accelerator, the items whose caption begins with
// the character are. One enabled candidate is run or opened; several are stepped through, from the one after
// the current item; disabled candidates alone close the menu; no candidate leaves the menu as it is.
namespace MenuAccelerator {
struct Entry {
  QString caption;  // with "&" before the accelerator letter and "&&" for a literal "&"
  bool enabled = true;
  bool selectable = true;  // false for separators and hidden items
};

enum class Outcome { Nothing, Close, Select, Activate };

struct Pick {
  Outcome outcome = Outcome::Nothing;
  int index = -1;
  bool operator==(const Pick&) const = default;
};

// The accelerator letter of a caption, or a null character when it has none.
QChar LetterOf(const QString& caption);
Pick PickFor(const std::vector<Entry>& entries, QChar typed, int current);
}  // namespace MenuAccelerator

#pragma once

#include <vector>

#include "rtf/ControlWord.h"
#include "rtf/Format.h"

namespace rtf {

// The tracked changes of a document's runs, each distinct one once: a group's state carries only its number, so
// that the state every group copies and compares stays small.
class RevisionTable {
 public:
  // The number of the change that `number` becomes by one of the tracked-change words; 0 is no change.
  int apply(int number, Action action, int value, bool on);
  const Revision& revision(int number) const;

 private:
  int numberOf(const Revision& revision);
  std::vector<Revision> revisions_{Revision{}};
};

}  // namespace rtf

#include "rtf/RevisionTable.h"

#include <algorithm>
#include <cstdint>

namespace rtf {
namespace {

// Bounds what a hostile file can make us keep; real documents have a few changes per author and time.
constexpr std::size_t kMaxRevisions = 4096;

// An entry of \revtbl; no table has more.
std::int16_t author(int value) { return static_cast<std::int16_t>(std::clamp(value, 0, 32767)); }

}  // namespace

int RevisionTable::apply(int number, Action action, int value, bool on) {
  Revision r = revision(number);
  switch (action) {
    case Action::Inserted: r.inserted = on; break;
    case Action::Deleted: r.deleted = on; break;
    case Action::RevisionAuthor: r.author = author(value); break;
    case Action::RevisionDate: r.date = value; break;
    case Action::DeletionAuthor: r.deletionAuthor = author(value); break;
    case Action::DeletionDate: r.deletionDate = value; break;
    case Action::FormatAuthor: r.formatAuthor = author(value); break;
    case Action::FormatDate: r.formatDate = value; break;
    default: return number;
  }
  return numberOf(r);
}

const Revision& RevisionTable::revision(int number) const {
  return revisions_[number > 0 && static_cast<std::size_t>(number) < revisions_.size() ? static_cast<std::size_t>(number) : 0];
}

// The most recent changes are the likeliest to come again.
int RevisionTable::numberOf(const Revision& revision) {
  for (std::size_t i = revisions_.size(); i-- > 0;)
    if (revisions_[i] == revision) return static_cast<int>(i);
  if (revisions_.size() >= kMaxRevisions) return static_cast<int>(revisions_.size() - 1);
  revisions_.push_back(revision);
  return static_cast<int>(revisions_.size() - 1);
}

}  // namespace rtf

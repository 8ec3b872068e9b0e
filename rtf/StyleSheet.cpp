/*
 * Builds each style in one scratch entry, which beginEntry clears and endEntry files under its
 * kind and number. The maps hold positions in the vector rather than pointers, so they survive its
 * growth; a replacement reuses its position, which keeps both maps right.
 */
#include "rtf/StyleSheet.h"

#include "rtf/Utf8.h"

namespace rtf {
namespace {

constexpr std::size_t kMaxNameBytes = 256;
constexpr std::size_t kMaxEntries = 4096;  // more than any word processor defines; a hostile sheet stops here

}  // namespace

void StyleSheet::beginEntry() {
  entry_ = Entry{};
  open_ = true;
}

void StyleSheet::setKind(StyleKind kind, int number) {
  entry_.kind = kind;
  entry_.number = number;
}

void StyleSheet::appendToName(char32_t c) {
  if (!open_ || entry_.name.size() >= kMaxNameBytes || c < 0x20 || (c >= 0xD800 && c <= 0xDFFF) || c > 0xFFFF) return;
  if (c == ' ' && entry_.name.empty()) return;
  Utf8::append(entry_.name, c);
}

void StyleSheet::endEntry(const Formatting& formatting) {
  if (!open_) return;
  open_ = false;
  while (!entry_.name.empty() && entry_.name.back() == ' ') entry_.name.pop_back();
  entry_.formatting = formatting;
  entry_.formatting.paragraph.style = entry_.kind == StyleKind::Paragraph ? entry_.number : 0;
  entry_.formatting.paragraph.tableDepth = 0;
  // The cast to unsigned keeps a negative number from spreading its sign into the kind's half:
  // kind 1 with number -1 gives 0x1FFFFFFFF.
  const long long key = static_cast<long long>(entry_.kind) << 32 | static_cast<unsigned>(entry_.number);
  if (auto it = index_.find(key); it != index_.end()) {
    entries_[it->second] = entry_;
    return;
  }
  // Tested after the lookup, so a full sheet still takes replacements.
  if (entries_.size() >= kMaxEntries) return;
  index_.emplace(key, entries_.size());
  if (entry_.kind == StyleKind::Paragraph) paragraphStyles_[entry_.number] = entries_.size();
  entries_.push_back(entry_);
}

const StyleSheet::Entry* StyleSheet::paragraphStyle(int number) const {
  auto it = paragraphStyles_.find(number);
  return it == paragraphStyles_.end() ? nullptr : &entries_[it->second];
}

}  // namespace rtf

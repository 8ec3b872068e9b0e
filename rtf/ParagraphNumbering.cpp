/*
 * Turns the older \pn numbering groups into list items. A begin call picks the paragraph's level
 * or one of the nine section levels as the target, and the setters after it fill that target.
 * item() then merges the paragraph's level with its section level, completeFromSection() repeats
 * the merge with the section's state at the paragraph's end, and paragraphEnd() gives the run of
 * like items its list number.
 */
#include "rtf/ParagraphNumbering.h"

#include <algorithm>

#include "rtf/TokenRecorder.h"
#include "rtf/Utf8.h"

namespace rtf {
namespace {

constexpr std::size_t kMaxText = 32;  // bounds what a hostile group can make every item carry
constexpr int kBullet = 23;           // as \levelnfc numbers a bullet

bool isOutline(int kind) { return kind >= 1 && kind <= 9; }

}  // namespace

void ParagraphNumbering::beginParagraphGroup() {
  paragraph_ = Level{};
  target_ = &paragraph_;
  // Characters are dropped until beginText picks a text, so none reach the text of an earlier
  // group.
  text_ = nullptr;
}

void ParagraphNumbering::beginSectionLevel(int level) {
  // Keeps the index below inside the nine levels, whatever number the file gives.
  level = std::clamp(level, 1, 9);
  sectionLevels_[level - 1] = Level{};
  sectionLevels_[level - 1].kind = level;
  target_ = &sectionLevels_[level - 1];
  text_ = nullptr;
}

void ParagraphNumbering::setKind(int kind) {
  // A section level keeps the kind that beginSectionLevel gave it, its own number.
  if (target_ == &paragraph_) paragraph_.kind = std::clamp(kind, 1, int(NumberingKind::Continued));
}

void ParagraphNumbering::setFormat(int format) {
  target_->format = format;
  // Tells a format of 0 that the group states from one it leaves out, which item() takes from the
  // section.
  target_->hasFormat = true;
}

void ParagraphNumbering::setStart(int start) {
  target_->start = std::max(start, 0);
  target_->hasStart = true;
}

void ParagraphNumbering::setFont(int font, std::string_view word) {
  target_->font = font;
  std::string fontWord(1, '\\');
  fontWord.append(word.data(), word.size());
  fontWord += std::to_string(font);
  // A font word that is not empty makes item() strip the \pnf words from the group.
  target_->fontWord = std::move(fontWord);
}

void ParagraphNumbering::beginText(bool before) {
  text_ = before ? &target_->before : &target_->after;
  text_->clear();
  (before ? target_->hasBefore : target_->hasAfter) = true;
}

void ParagraphNumbering::appendText(char32_t c) {
  // The limit is in bytes and checked before the append, so the last character may pass it by up
  // to three bytes.
  if (text_ && text_->size() < kMaxText && c >= 0x20) Utf8::append(*text_, c);
}

bool ParagraphNumbering::continued() const { return paragraph_.kind == int(NumberingKind::Continued); }

ListItem ParagraphNumbering::item(std::string group, Font font) const {
  Level level = paragraph_;
  std::uint8_t fromSection = 0;
  if (isOutline(level.kind)) {
    const Level& section = sectionLevels_[level.kind - 1];
    // Remembers which values the group left out, for completeFromSection. A group that states only
    // its format gives kStart + kBefore + kAfter, 14. Body items and bullets have no section
    // level, so theirs stays 0.
    fromSection = (level.hasFormat ? 0 : kFormat) | (level.hasStart ? 0 : kStart) | (level.hasBefore ? 0 : kBefore) |
                  (level.hasAfter ? 0 : kAfter);
    if (!level.hasFormat) level.format = section.format;
    if (!level.hasStart) level.start = section.start;
    if (!level.hasBefore) level.before = section.before;
    if (!level.hasAfter) level.after = section.after;
  }
  ListItem item;
  // Outline levels count from 1 and list levels from 0: \pnlvl3 becomes level 2.
  item.level = isOutline(level.kind) ? level.kind - 1 : 0;
  item.numbering = level.kind == int(NumberingKind::Bullet) ? kBullet : level.format;
  item.start = level.start;
  NumberingGroup kept;
  kept.rtf = paragraph_.fontWord.empty() ? std::move(group) : withoutFontWords(group);
  kept.font = std::move(font);
  if (item.numbering != kBullet) {
    kept.before = std::move(level.before);
    kept.after = std::move(level.after);
  }
  if (fromSection != 0) {
    kept.sectionLevel = static_cast<std::uint8_t>(level.kind);
    kept.fromSection = fromSection;
  }
  item.group = std::make_shared<const NumberingGroup>(std::move(kept));
  return item;
}

// The group less its \pnfN words (the writer gives it the one of its font): a group may hold several, and a
// space the word took from text after it is as the group would be recorded without it.
std::string ParagraphNumbering::withoutFontWords(std::string_view group) {
  std::string out;
  std::size_t copied = 0;
  for (std::size_t at = group.find("\\pnf"); at != std::string_view::npos; at = group.find("\\pnf", at + 1)) {
    // An odd number of backslashes before this one means it is the second half of an escaped
    // backslash, so "pnf" is plain text.
    std::size_t backslashes = 0;
    while (at > backslashes && group[at - backslashes - 1] == '\\') ++backslashes;
    std::size_t end = at + 4;
    if (end < group.size() && group[end] == '-') ++end;
    const std::size_t digits = end;
    while (end < group.size() && group[end] >= '0' && group[end] <= '9') ++end;
    // A letter directly after "\pnf" makes a longer word, such as \pnfs20, which stays. After
    // digits, as in \pnf2a, the word has ended and the letter is text.
    const bool letterAfter = end < group.size() && ((group[end] >= 'a' && group[end] <= 'z') || (group[end] >= 'A' && group[end] <= 'Z'));
    if (backslashes % 2 != 0 || (end == digits && letterAfter)) continue;  // text, or another word
    if (end < group.size() && group[end] == ' ') ++end;
    out += group.substr(copied, at - copied);
    copied = end;
  }
  // Nothing was cut, so the group goes back byte for byte, without recording it anew.
  if (copied == 0) return std::string(group);
  out += group.substr(copied);
  return TokenRecorder::recorded(out);
}

// An outline item's group names its level (\pnlvlN); the items of all levels make one list.
bool ParagraphNumbering::outline(const ListItem& item) {
  if (!item.group) return false;
  const std::string& group = item.group->rtf;
  for (std::size_t at = group.find("\\pnlvl"); at != std::string::npos; at = group.find("\\pnlvl", at + 1))
    if (at + 6 < group.size() && group[at + 6] >= '1' && group[at + 6] <= '9') return true;
  return false;
}

// Body items and bullets make one list of each look.
bool ParagraphNumbering::sameList(const ListItem& a, const ListItem& b) {
  const bool outlineA = outline(a);
  if (outlineA != outline(b)) return false;
  // Outline items match whatever their level or format. Others need the same format and texts; a
  // different start does not split a list.
  return outlineA || (a.numbering == b.numbering && a.group && b.group && a.group->before == b.group->before &&
                      a.group->after == b.group->after);
}

void ParagraphNumbering::completeFromSection(ListItem& item) const {
  if (!item.group || item.group->sectionLevel == 0) return;
  const NumberingGroup& group = *item.group;
  const Level& section = sectionLevels_[group.sectionLevel - 1];
  const int numbering = group.fromSection & kFormat ? section.format : item.numbering;
  const int start = group.fromSection & kStart ? section.start : item.start;
  const std::string& before = group.fromSection & kBefore ? section.before : group.before;
  const std::string& after = group.fromSection & kAfter ? section.after : group.after;
  // Leaves the shared group as it is when nothing changed, which saves a copy.
  if (numbering == item.numbering && start == item.start && before == group.before && after == group.after) return;
  // The group is const and may be shared, so a copy is changed. `before` and `after` may refer
  // into the old group, which is why item.group is replaced last.
  NumberingGroup completed = group;
  completed.before = before;
  completed.after = after;
  item.numbering = numbering;
  item.start = start;
  item.group = std::make_shared<const NumberingGroup>(std::move(completed));
}

int ParagraphNumbering::paragraphEnd(const ListItem& item) {
  if (!item.group) {
    // A paragraph without a group ends the run, so even an equal item after it starts a new list.
    if (last_.number != 0) last_ = ListItem{};
    return 0;
  }
  // The remainder keeps the sum within int: at most 0x40000000 + 0x3FFFFFFF, which is 0x7FFFFFFF.
  // Two like items, a plain paragraph and another like item get 0x40000000 twice, 0 and
  // 0x40000001.
  if (last_.number == 0 || !sameList(last_, item)) last_.number = kFirstList + lists_++ % kFirstList;
  const int number = last_.number;
  last_ = item;
  // The copy brought the item's own number along, so the list's is put back for the next
  // comparison.
  last_.number = number;
  return number;
}

}  // namespace rtf

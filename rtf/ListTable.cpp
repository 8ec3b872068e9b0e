#include "rtf/ListTable.h"

#include <algorithm>

#include "rtf/CodePage.h"
#include "rtf/Utf8.h"

namespace rtf {
namespace {

// Bounds what hostile tables can make us keep.
constexpr std::size_t kMaxLevelText = 64;
constexpr std::size_t kMaxLists = 1024;  // keeps rebuilding the index after a change cheap

enum NumberFormat {
  kDecimal = 0,
  kUpperRoman = 1,
  kLowerRoman = 2,
  kUpperLetter = 3,
  kLowerLetter = 4,
  kLeadingZero = 22,
  kBullet = 23,
  kNone = 255,
};

void appendRoman(std::string& out, int value, bool upper) {
  static const struct {
    int value;
    const char* upper;
    const char* lower;
  } kDigits[] = {{1000, "M", "m"}, {900, "CM", "cm"}, {500, "D", "d"},  {400, "CD", "cd"}, {100, "C", "c"},
                 {90, "XC", "xc"}, {50, "L", "l"},    {40, "XL", "xl"}, {10, "X", "x"},    {9, "IX", "ix"},
                 {5, "V", "v"},    {4, "IV", "iv"},   {1, "I", "i"}};
  value %= 4000;
  for (const auto& digit : kDigits) {
    while (value >= digit.value) {
      out += upper ? digit.upper : digit.lower;
      value -= digit.value;
    }
  }
}

void appendLetters(std::string& out, int value, char first) {
  // 1 = a, 26 = z, 27 = aa, 28 = bb, as word processors count.
  const int repeat = (value - 1) / 26 + 1;
  out.append(static_cast<std::size_t>(std::min(repeat, 8)), static_cast<char>(first + (value - 1) % 26));
}

}  // namespace

void ListTable::beginList() {
  if (lists_.size() >= kMaxLists) return;
  lists_.emplace_back();
  indexed_ = false;
}

void ListTable::setListId(int id) {
  indexed_ = false;
  if (!lists_.empty()) lists_.back().id = id;
}

void ListTable::beginLevel() {
  if (!lists_.empty() && lists_.back().levels.size() < kMaxLevels) lists_.back().levels.emplace_back();
}

ListTable::Level* ListTable::currentLevel() {
  if (lists_.empty() || lists_.back().levels.empty()) return nullptr;
  return &lists_.back().levels.back();
}

void ListTable::setLevelFormat(int format) {
  if (Level* level = currentLevel()) level->format = format;
}

void ListTable::setLevelStart(int start) {
  if (Level* level = currentLevel()) level->start = start;
}

void ListTable::appendLevelText(char32_t c) {
  Level* level = currentLevel();
  if (level && level->text.size() < kMaxLevelText) level->text += c;
}

void ListTable::beginOverride() {
  if (overrides_.size() >= kMaxLists) return;
  overrides_.emplace_back();
  indexed_ = false;
}

void ListTable::setOverrideListId(int id) {
  indexed_ = false;
  if (!overrides_.empty()) overrides_.back().listId = id;
}

void ListTable::setOverrideNumber(int number) {
  indexed_ = false;
  if (!overrides_.empty()) overrides_.back().number = number;
}

ListTable::List* ListTable::listOf(int listNumber) {
  if (!indexed_) {
    std::unordered_map<int, std::size_t> indexOfId;
    for (std::size_t i = 0; i < lists_.size(); ++i) indexOfId.try_emplace(lists_[i].id, i);
    listOfNumber_.clear();
    for (const Override& o : overrides_) {
      auto it = indexOfId.find(o.listId);
      if (it != indexOfId.end()) listOfNumber_.try_emplace(o.number, it->second);
    }
    indexed_ = true;
  }
  auto it = listOfNumber_.find(listNumber);
  return it == listOfNumber_.end() ? nullptr : &lists_[it->second];
}

void ListTable::appendNumber(std::string& out, int value, int format) {
  switch (format) {
    case kUpperRoman: appendRoman(out, value, true); break;
    case kLowerRoman: appendRoman(out, value, false); break;
    case kUpperLetter:
      if (value > 0) appendLetters(out, value, 'A');
      break;
    case kLowerLetter:
      if (value > 0) appendLetters(out, value, 'a');
      break;
    case kLeadingZero:
      if (value >= 0 && value < 10) out += '0';
      out += std::to_string(value);
      break;
    case kBullet:
    case kNone: break;
    default: out += std::to_string(value); break;
  }
}

ListItem ListTable::item(int listNumber, int level) {
  const List* list = listOf(listNumber);
  if (!list || list->levels.empty()) return {};
  const int at = std::clamp(level, 0, static_cast<int>(list->levels.size()) - 1);
  const Level& l = list->levels[static_cast<std::size_t>(at)];
  ListItem item;
  item.number = listNumber;
  item.level = std::clamp(level, 0, kMaxLevels - 1);
  item.numbering = l.format;
  item.start = l.start;
  return item;
}

std::string ListTable::nextLabel(int listNumber, int level) {
  List* list = listOf(listNumber);
  if (!list || level < 0 || level >= static_cast<int>(list->levels.size())) return {};
  const auto at = static_cast<std::size_t>(level);
  list->counters[at] = list->counted[at] ? list->counters[at] + 1 : list->levels[at].start;
  list->counted[at] = true;
  for (int deeper = level + 1; deeper < kMaxLevels; ++deeper) list->counted[deeper] = false;

  const std::u32string& text = list->levels[at].text;
  std::string label;
  // The first character is the length of what follows.
  const std::size_t length = text.empty() ? 0 : std::min<std::size_t>(text[0], text.size() - 1);
  for (std::size_t i = 1; i <= length; ++i) {
    const char32_t c = text[i];
    if (c < kMaxLevels) {
      const auto other = static_cast<std::size_t>(c);
      if (other < list->levels.size())
        appendNumber(label, list->counted[other] ? list->counters[other] : list->levels[other].start,
                     list->levels[other].format);
    } else if (c >= 0xF000 && c <= 0xF0FF &&
               CodePage::decode(CodePage::upperHalf(CodePage::kSymbol), static_cast<unsigned char>(c & 0xFF)) !=
                   0xFFFD) {
      // Symbol-font bullets, which Word writes in the private use area.
      Utf8::append(label,
                   CodePage::decode(CodePage::upperHalf(CodePage::kSymbol), static_cast<unsigned char>(c & 0xFF)));
    } else {
      Utf8::append(label, c);
    }
  }
  if (label.empty()) return {};
  label += '\t';
  return label;
}

}  // namespace rtf

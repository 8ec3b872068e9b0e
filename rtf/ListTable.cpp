/*
 * Collects an RTF file's lists and overrides and numbers their items. Each begin call adds an
 * entry and the setters after it fill the newest one, so the calls must follow the order of the
 * words. Lookups go from \lsN through an override to a list, by an index that is rebuilt after
 * entries, ids or numbers change. The counters live in the list, so numbers that lead to the same
 * list count on together.
 */
#include "rtf/ListTable.h"

#include <algorithm>


namespace rtf {
namespace {

// Bounds what hostile tables can make us keep.
constexpr std::size_t kMaxLevelText = 64;
constexpr std::size_t kMaxLists = 1024;  // keeps rebuilding the index after a change cheap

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
  if (!lists_.empty() && lists_.back().levels->levels.size() < kMaxLevels)
    lists_.back().levels->levels.emplace_back();
}

// Null until the newest list has a level, so level words that come too early are dropped.
ListTable::Level* ListTable::currentLevel() {
  if (lists_.empty() || lists_.back().levels->levels.empty()) return nullptr;
  return &lists_.back().levels->levels.back();
}

void ListTable::setLevelFormat(int format) {
  if (Level* level = currentLevel()) level->format = format;
}

void ListTable::setLevelStart(int start) {
  if (Level* level = currentLevel()) level->start = start;
}

void ListTable::setLevelLeftIndent(int twips) {
  if (Level* level = currentLevel()) level->leftIndent = twips;
}

void ListTable::setLevelFirstLineIndent(int twips) {
  if (Level* level = currentLevel()) level->firstLineIndent = twips;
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
    // try_emplace keeps the first entry: of two lists with one id the earlier wins, as does the
    // earlier of two overrides with one number below. An override whose id has no list adds
    // nothing.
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

ListItem ListTable::item(int listNumber, int level) {
  const List* list = listOf(listNumber);
  if (!list || list->levels->levels.empty()) return {};
  // A level deeper than the list defines borrows the format and start of its deepest one, while
  // item.level keeps the asked depth within kMaxLevels.
  const int at = std::clamp(level, 0, static_cast<int>(list->levels->levels.size()) - 1);
  const Level& l = list->levels->levels[static_cast<std::size_t>(at)];
  ListItem item;
  item.number = listNumber;
  item.level = std::clamp(level, 0, kMaxLevels - 1);
  item.numbering = l.format;
  item.start = l.start;
  item.levels = list->levels;
  return item;
}

std::string ListTable::nextLabel(int listNumber, int level) {
  List* list = listOf(listNumber);
  if (!list || level < 0 || level >= static_cast<int>(list->levels->levels.size())) return {};
  const auto at = static_cast<std::size_t>(level);
  // The first item takes the level's start and later ones add 1. Clearing the deeper flags
  // restarts those levels: after items 1 and 2 of a sublevel, a new parent item makes the next
  // subitem begin at its start again.
  list->counters[at] = list->counted[at] ? list->counters[at] + 1 : list->levels->start(level);
  list->counted[at] = true;
  for (int deeper = level + 1; deeper < kMaxLevels; ++deeper) list->counted[deeper] = false;

  int numbers[kMaxLevels];
  // A level with no item yet shows its start but stays uncounted, so its own first item still gets
  // that number.
  for (int i = 0; i < kMaxLevels; ++i) numbers[i] = list->counted[i] ? list->counters[i] : list->levels->start(i);
  std::string label = list->levels->label(level, numbers);
  if (label.empty()) return {};
  label += '\t';
  return label;
}

}  // namespace rtf

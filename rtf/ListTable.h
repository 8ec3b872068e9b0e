#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "rtf/Format.h"
#include "rtf/ListLevels.h"

namespace rtf {

// The lists of \listtable and \listoverridetable, and the numbering of their items, for paragraphs whose
// visible number or bullet the document leaves out.
class ListTable {
 public:
  static constexpr int kMaxLevels = ListLevels::kMaxLevels;

  // \listtable, in the order the words come
  void beginList();
  void setListId(int id);
  void beginLevel();
  void setLevelFormat(int format);  // \levelnfcN
  void setLevelStart(int start);    // \levelstartatN
  void setLevelLeftIndent(int twips);       // \liN
  void setLevelFirstLineIndent(int twips);  // \fiN
  // A character of \leveltext: its first is the text's length, those below 9 stand for a level's number.
  void appendLevelText(char32_t c);

  // \listoverridetable
  void beginOverride();
  void setOverrideListId(int id);
  void setOverrideNumber(int number);  // \lsN

  // The label of the next item of list \lsN at `level`, in UTF-8 and followed by a tab, and advances the
  // numbering; empty when the list or level is unknown.
  std::string nextLabel(int listNumber, int level);
  // The item of list \lsN at `level`; number 0 when the list is unknown.
  ListItem item(int listNumber, int level);
  bool empty() const { return lists_.empty(); }

 private:
  using Level = ListLevels::Level;
  struct List {
    int id = 0;
    // Shared with the list's items, which make their labels from them.
    std::shared_ptr<ListLevels> levels = std::make_shared<ListLevels>();
    int counters[kMaxLevels] = {};
    bool counted[kMaxLevels] = {};
  };
  struct Override {
    int listId = 0;
    int number = 0;
  };

  Level* currentLevel();
  List* listOf(int listNumber);

  std::vector<List> lists_;
  std::vector<Override> overrides_;
  // \lsN to its list's index in lists_, built when first needed after the tables change.
  std::unordered_map<int, std::size_t> listOfNumber_;
  bool indexed_ = false;
};

}  // namespace rtf

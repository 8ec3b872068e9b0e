#pragma once

#include <QTextFormat>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "rtf/Format.h"
#include "rtf/ListLevels.h"

class QTextBlock;
class QTextDocument;
class QTextList;

// The lists of the text document: each level of an RTF list (\lsN, \ilvlN) is a Qt list, which shows its items'
// numbers or bullets and numbers them again as they are edited. An item of a level ends the lists of the deeper
// levels of its list, so that their numbering starts again, as in the file.
class DocumentLists {
 public:
  explicit DocumentLists(QTextDocument& document) : document_(document) {}
  void add(const QTextBlock& block, const rtf::ListItem& item);
  // The list item a block is, number 0 when none.
  static rtf::ListItem item(const QTextBlock& block);
  // Qt's lists number from 1 only, with one number and a bullet of three shapes. A list whose labels Qt cannot
  // draw (numbers from elsewhere than 1, the numbers of the levels above, other characters) shows none; this is
  // the label of its item `block`, as the file makes it, from the list's start and the item's place in it (empty
  // for other blocks), which ListLabels draws.
  static QString ownLabel(const QTextBlock& block);
  // Whether the document has had such a list.
  static bool hasOwnLabels(const QTextDocument& document);
  // Puts each item into the Qt list that a reading of the document's RTF would put it in, where editing left it
  // in another: a pasted item in a list of its own, beside the items of its list.
  static void joinAsRead(QTextDocument& document);

  // The lists of the paragraphs that an edit of the text from `from` to `to` can change, and of those on either
  // side, as they stand: taken before the edit and after it, they tell which lists the edit touched.
  struct Near {
    std::set<int> numbers;  // of the lists of a list table
    bool olderNumbering = false;
    int paragraphs = 0, first = 0;   // the document's paragraphs; the first one near
    std::vector<const QTextList*> lists;  // of the paragraphs near, from the first
  };
  static Near near(const QTextDocument& document, int from, int to);
  // After an edit: as joinAsRead, for the lists near the edit before it and after it only (a list's items
  // elsewhere too); nothing when the paragraphs near it are the same and in the same lists.
  static void joinAfterEdit(QTextDocument& document, const Near& before, const Near& after);

  // The numbers (\lsN) of the document's lists that a list table numbers, for a paste that brings them.
  static std::set<int> tableListNumbers(const QTextDocument& document);
  // Gives those lists the numbers that `numbers` maps theirs to.
  static void renumberTableLists(QTextDocument& document, const std::map<int, int>& numbers);
  // Labels of lists pasted from `pasted` show in `target` as they showed there.
  static void showLabelsOf(const QTextDocument& pasted, QTextDocument& target);

 private:
  static constexpr int kNumberProperty = QTextFormat::UserProperty + 0x5321;
  static constexpr int kLevelProperty = QTextFormat::UserProperty + 0x5322;
  static constexpr int kNumberingProperty = QTextFormat::UserProperty + 0x5323;
  static constexpr int kStartProperty = QTextFormat::UserProperty + 0x5324;
  // The older paragraph numbering's group of the list's items (rtf::NumberingGroup).
  static constexpr int kNumberingGroupProperty = QTextFormat::UserProperty + 0x5325;
  // The levels of a list table's list (rtf::ListLevels), from which its labels are made.
  static constexpr int kLevelsProperty = QTextFormat::UserProperty + 0x5326;
  static constexpr char kOwnLabels[] = "skriptaListsWithOwnLabels";

  static void join(QTextDocument& document, const std::function<bool(const QTextList&)>& wanted);
  static int numberOf(const QTextList& list, const QTextBlock& block);
  // The numbers each level of `list`'s list stands at before its first item, for the levels above `level`,
  // as the items before it tell; the others at their starts.
  static void levelNumbers(const QTextList& list, int level, const rtf::ListLevels& levels,
                           int (&numbers)[rtf::ListLevels::kMaxLevels]);

  QTextDocument& document_;
  std::map<std::pair<int, int>, QTextList*> open_;
};

#include "richedit/DocumentLists.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "richedit/RichTextFormat.h"
#include "rtf/ListLevels.h"
#include "rtf/ParagraphNumbering.h"

Q_DECLARE_METATYPE(rtf::NumberingGroup)
Q_DECLARE_METATYPE(std::shared_ptr<const rtf::ListLevels>)

namespace {

QTextListFormat::Style qtStyle(int numbering, int level) {
  switch (numbering) {
    case 0: return QTextListFormat::ListDecimal;
    case 1: return QTextListFormat::ListUpperRoman;
    case 2: return QTextListFormat::ListLowerRoman;
    case 3: return QTextListFormat::ListUpperAlpha;
    case 4: return QTextListFormat::ListLowerAlpha;
    case 255: return QTextListFormat::ListStyleUndefined;
    case 23:
    default:
      static constexpr QTextListFormat::Style kBullets[] = {QTextListFormat::ListDisc, QTextListFormat::ListCircle,
                                                           QTextListFormat::ListSquare};
      return kBullets[level % 3];
  }
}

// The bullet Qt draws for a label of one character, if it draws one like it.
QTextListFormat::Style bulletStyle(char32_t c) {
  switch (c) {
    case U'\u2022':
    case U'\u00B7':
    case U'\u25CF': return QTextListFormat::ListDisc;
    case U'o':
    case U'\u25E6':
    case U'\u25CB': return QTextListFormat::ListCircle;
    case U'\u25AA':
    case U'\u25A0': return QTextListFormat::ListSquare;
    default: return QTextListFormat::ListStyleUndefined;
  }
}

// How Qt shows the labels of a list: in a style of its own between two texts, or not at all, leaving them to
// ListLabels (ownLabels).
struct QtLabels {
  QTextListFormat::Style style = QTextListFormat::ListStyleUndefined;
  QString before, after;
  bool ownLabels = false;
};

QtLabels qtLabels(const rtf::ListItem& item) {
  const bool numbered = item.numbering >= 0 && item.numbering <= 4;
  const rtf::ListLevels* levels = item.levels.get();
  if (!levels) {
    // The older numbering, or a list whose table is unknown.
    QtLabels labels{qtStyle(item.numbering, item.level), numbered ? "." : "", "", numbered && item.start != 1};
    if (labels.ownLabels) labels.style = QTextListFormat::ListStyleUndefined;
    if (const rtf::NumberingGroup* group = item.group.get()) {
      labels.before = QString::fromStdString(group->before);
      labels.after = QString::fromStdString(group->after);
    }
    return labels;
  }
  std::string before, after;
  if (numbered && item.start == 1 && levels->isNumberBetween(item.level, before, after))
    return {qtStyle(item.numbering, item.level), QString::fromStdString(before), QString::fromStdString(after)};
  if (!numbered && levels->character(item.level)) {
    const QTextListFormat::Style bullet = bulletStyle(levels->character(item.level));
    if (bullet != QTextListFormat::ListStyleUndefined) return {bullet, {}, {}};
  }
  const int numbers[rtf::ListLevels::kMaxLevels] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  return {QTextListFormat::ListStyleUndefined, {}, {}, !levels->label(item.level, numbers).empty()};
}

}  // namespace

void DocumentLists::add(const QTextBlock& block, const rtf::ListItem& item) {
  for (auto it = open_.lower_bound({item.number, item.level + 1}); it != open_.end() && it->first.first == item.number;)
    it = open_.erase(it);
  QTextList*& list = open_[{item.number, item.level}];
  if (list) {
    list->add(block);
    return;
  }
  const QtLabels labels = qtLabels(item);
  QTextListFormat format;
  format.setStyle(labels.style);
  if (labels.ownLabels) document_.setProperty(kOwnLabels, true);
  // Items that state their own indent show at it; Qt's indent of a level is for those that do not.
  format.setIndent(RichTextFormat::hasOwnListIndent(block.blockFormat()) ? 0 : item.level + 1);
  format.setNumberPrefix(labels.before);
  format.setNumberSuffix(labels.after);
  format.setProperty(kNumberProperty, item.number);
  format.setProperty(kLevelProperty, item.level);
  format.setProperty(kNumberingProperty, item.numbering);
  format.setProperty(kStartProperty, item.start);
  if (const rtf::NumberingGroup* group = item.group.get())
    format.setProperty(kNumberingGroupProperty, QVariant::fromValue(*group));
  if (item.levels) format.setProperty(kLevelsProperty, QVariant::fromValue(item.levels));
  QTextCursor cursor(block);
  list = cursor.createList(format);
}

rtf::ListItem DocumentLists::item(const QTextBlock& block) {
  const QTextList* list = block.textList();
  if (!list) return {};
  const QTextListFormat format = list->format();
  if (!format.hasProperty(kNumberProperty)) return {};
  rtf::ListItem item;
  item.number = format.intProperty(kNumberProperty);
  item.level = format.intProperty(kLevelProperty);
  item.numbering = format.intProperty(kNumberingProperty);
  item.start = format.intProperty(kStartProperty);
  if (format.hasProperty(kNumberingGroupProperty)) {
    item.group = std::make_shared<const rtf::NumberingGroup>(
        format.property(kNumberingGroupProperty).value<rtf::NumberingGroup>());
  }
  if (format.hasProperty(kLevelsProperty))
    item.levels = format.property(kLevelsProperty).value<std::shared_ptr<const rtf::ListLevels>>();
  return item;
}

// The number of `block`, an item of `list`, as its list counts.
int DocumentLists::numberOf(const QTextList& list, const QTextBlock& block) {
  return list.format().intProperty(kStartProperty) + list.itemNumber(block);
}

void DocumentLists::levelNumbers(const QTextList& list, int level, const rtf::ListLevels& levels,
                                 int (&numbers)[rtf::ListLevels::kMaxLevels]) {
  for (int i = 0; i < rtf::ListLevels::kMaxLevels; ++i) numbers[i] = levels.start(i);
  const int number = list.format().intProperty(kNumberProperty);
  // The levels above `level` not known yet: the nearest item before at each is its number, unless an item at a
  // level higher still came between, which started it again.
  int unknown = level;
  for (QTextBlock before = list.item(0).previous(); unknown > 0 && before.isValid(); before = before.previous()) {
    const QTextList* other = before.textList();
    if (!other || other->format().intProperty(kNumberProperty) != number) continue;
    const int at = other->format().intProperty(kLevelProperty);
    if (at < 0 || at >= unknown) continue;
    numbers[at] = numberOf(*other, before);
    unknown = at;
  }
}

QString DocumentLists::ownLabel(const QTextBlock& block) {
  QTextList* list = block.textList();
  if (!list) return {};
  const QTextListFormat format = list->format();
  if (format.style() != QTextListFormat::ListStyleUndefined || !format.hasProperty(kStartProperty)) return {};
  const int numbering = format.intProperty(kNumberingProperty);
  if (format.hasProperty(kLevelsProperty)) {
    const auto levels = format.property(kLevelsProperty).value<std::shared_ptr<const rtf::ListLevels>>();
    const int level = std::clamp(format.intProperty(kLevelProperty), 0, rtf::ListLevels::kMaxLevels - 1);
    int numbers[rtf::ListLevels::kMaxLevels];
    levelNumbers(*list, level, *levels, numbers);
    numbers[level] = numberOf(*list, block);
    return QString::fromStdString(levels->label(level, numbers));
  }
  if (numbering < 0 || numbering > 4) return {};
  std::string number;
  rtf::ListLevels::appendNumber(number, numberOf(*list, block), numbering);
  return format.numberPrefix() + QString::fromStdString(number) + format.numberSuffix();
}

bool DocumentLists::hasOwnLabels(const QTextDocument& document) { return document.property(kOwnLabels).toBool(); }

namespace {

// The document's lists, from its formats: a document's paragraphs are many more.
std::vector<QTextList*> listsOf(const QTextDocument& document) {
  std::set<int> seen;
  std::vector<QTextList*> lists;
  for (const QTextFormat& format : document.allFormats()) {
    const int index = format.isBlockFormat() ? format.objectIndex() : -1;
    if (index < 0 || !seen.insert(index).second) continue;
    if (auto* list = qobject_cast<QTextList*>(document.object(index))) lists.push_back(list);
  }
  return lists;
}

// The blocks of the document's lists that carry a list item, in the document's order; of the lists that `wanted`
// takes only.
std::vector<QTextBlock> itemBlocks(QTextDocument& document, const std::function<bool(const QTextList&)>& wanted) {
  std::vector<QTextBlock> blocks;
  for (const QTextList* list : listsOf(document)) {
    if (!wanted(*list)) continue;
    for (int i = 0; i < list->count(); ++i) blocks.push_back(list->item(i));
  }
  std::sort(blocks.begin(), blocks.end(), [](const QTextBlock& a, const QTextBlock& b) { return a.position() < b.position(); });
  return blocks;
}

}  // namespace

// As the reading makes the lists (add()): the items of one list and level make one Qt list until an item of a
// higher level of that list comes. The older numbering's items make one list while they follow each other and
// look alike; their list numbers come from the reading and are not kept on a save.
void DocumentLists::joinAsRead(QTextDocument& document) {
  join(document, [](const QTextList&) { return true; });
}

DocumentLists::Near DocumentLists::near(const QTextDocument& document, int from, int to) {
  Near near;
  near.paragraphs = document.blockCount();
  QTextBlock block = document.findBlock(from);
  if (block.previous().isValid()) block = block.previous();
  near.first = block.blockNumber();
  QTextBlock last = document.findBlock(to);
  if (last.next().isValid()) last = last.next();
  for (; block.isValid() && block.blockNumber() <= last.blockNumber(); block = block.next()) {
    const QTextList* list = block.textList();
    near.lists.push_back(list);
    if (!list) continue;
    const QTextListFormat format = list->format();
    if (format.hasProperty(kNumberingGroupProperty)) near.olderNumbering = true;
    else if (format.hasProperty(kNumberProperty)) near.numbers.insert(format.intProperty(kNumberProperty));
  }
  return near;
}

// Items join only items of their own list (or, of the older numbering, such items next to them): the lists that
// an edit did not touch stay as they are.
void DocumentLists::joinAfterEdit(QTextDocument& document, const Near& before, const Near& after) {
  if (before.paragraphs == after.paragraphs && before.first == after.first && before.lists == after.lists) return;
  std::set<int> numbers = before.numbers;
  numbers.insert(after.numbers.begin(), after.numbers.end());
  const bool older = before.olderNumbering || after.olderNumbering;
  if (numbers.empty() && !older) return;
  join(document, [&](const QTextList& list) {
    const QTextListFormat format = list.format();
    if (format.hasProperty(kNumberingGroupProperty)) return older;
    return numbers.count(format.intProperty(kNumberProperty)) > 0;
  });
}

void DocumentLists::join(QTextDocument& document, const std::function<bool(const QTextList&)>& wanted) {
  std::map<std::pair<int, int>, QTextList*> open;
  std::set<const QTextList*> taken;
  QTextBlock previous;
  rtf::ListItem previousItem;
  int olderLists = 0, number = 0;
  for (const QTextBlock& block : itemBlocks(document, wanted)) {
    const rtf::ListItem item = DocumentLists::item(block);
    if (item.number == 0) continue;
    if (!item.group) {
      number = item.number;
    } else if (!(previous.isValid() && previous.next() == block && previousItem.group &&
                 rtf::ParagraphNumbering::sameList(previousItem, item))) {
      number = -++olderLists;
    }
    previous = block;
    previousItem = item;
    for (auto it = open.lower_bound({number, item.level + 1}); it != open.end() && it->first.first == number;)
      it = open.erase(it);
    QTextList*& list = open[{number, item.level}];
    QTextList* own = block.textList();
    if (list) {
      if (own != list) list->add(block);
    } else if (taken.insert(own).second) {
      list = own;
    } else {
      QTextCursor cursor(block);
      list = cursor.createList(own->format());
      taken.insert(list);
    }
  }
}

std::set<int> DocumentLists::tableListNumbers(const QTextDocument& document) {
  std::set<int> numbers;
  for (const QTextList* list : listsOf(document)) {
    const QTextListFormat format = list->format();
    if (format.hasProperty(kNumberProperty) && !format.hasProperty(kNumberingGroupProperty) && list->count() > 0)
      numbers.insert(format.intProperty(kNumberProperty));
  }
  numbers.erase(0);
  return numbers;
}

void DocumentLists::renumberTableLists(QTextDocument& document, const std::map<int, int>& numbers) {
  for (QTextList* list : listsOf(document)) {
    QTextListFormat format = list->format();
    if (!format.hasProperty(kNumberProperty) || format.hasProperty(kNumberingGroupProperty)) continue;
    const auto it = numbers.find(format.intProperty(kNumberProperty));
    if (it == numbers.end() || it->second == it->first) continue;
    format.setProperty(kNumberProperty, it->second);
    list->setFormat(format);
  }
}

void DocumentLists::showLabelsOf(const QTextDocument& pasted, QTextDocument& target) {
  if (hasOwnLabels(pasted)) target.setProperty(kOwnLabels, true);
}

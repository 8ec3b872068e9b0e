#include "richedit/DocumentLists.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>

#include "rtf/ListTable.h"

Q_DECLARE_METATYPE(rtf::NumberingGroup)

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

}  // namespace

void DocumentLists::add(const QTextBlock& block, const rtf::ListItem& item) {
  for (auto it = open_.lower_bound({item.number, item.level + 1}); it != open_.end() && it->first.first == item.number;)
    it = open_.erase(it);
  QTextList*& list = open_[{item.number, item.level}];
  if (list) {
    list->add(block);
    return;
  }
  QTextListFormat format;
  const bool numbered = item.numbering >= 0 && item.numbering <= 4;
  const bool ownLabels = numbered && item.start != 1;
  format.setStyle(ownLabels ? QTextListFormat::ListStyleUndefined : qtStyle(item.numbering, item.level));
  if (ownLabels) document_.setProperty(kOwnLabels, true);
  format.setIndent(item.level + 1);
  format.setNumberSuffix(numbered ? "." : "");
  format.setProperty(kNumberProperty, item.number);
  format.setProperty(kLevelProperty, item.level);
  format.setProperty(kNumberingProperty, item.numbering);
  format.setProperty(kStartProperty, item.start);
  if (const rtf::NumberingGroup* group = item.group.get()) {
    format.setNumberPrefix(QString::fromStdString(group->before));
    format.setNumberSuffix(QString::fromStdString(group->after));
    format.setProperty(kNumberingGroupProperty, QVariant::fromValue(*group));
  }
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
  return item;
}

QString DocumentLists::ownLabel(const QTextBlock& block) {
  QTextList* list = block.textList();
  if (!list) return {};
  const QTextListFormat format = list->format();
  if (format.style() != QTextListFormat::ListStyleUndefined || !format.hasProperty(kStartProperty)) return {};
  const int numbering = format.intProperty(kNumberingProperty);
  if (numbering < 0 || numbering > 4) return {};
  std::string number;
  rtf::ListTable::appendNumber(number, format.intProperty(kStartProperty) + list->itemNumber(block), numbering);
  return format.numberPrefix() + QString::fromStdString(number) + format.numberSuffix();
}

bool DocumentLists::hasOwnLabels(const QTextDocument& document) { return document.property(kOwnLabels).toBool(); }
